/*
 * Waits for the companion's touch and then goes through its closing one time per activation. Two
 * flags hold the progress: m_bTriggered from the touch on, m_bClosed once the closing has played,
 * and Activate clears both. The level is asked for the companion at each test and message, so no
 * pointer to it is kept.
 */
#include "ai/planet/door/CWoffelDoor.h"

#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/planet/door/CWoffelDoorInit.h"

namespace {
const int DOOR_MAX_HP = 1;
} // namespace

CWoffelDoor::CWoffelDoor() : m_bTriggered(false), m_bClosed(false)
{
    m_type = TQ_MESSAGE_TAG_WOFFEL_DOOR;
    m_classId = CLASS_ID;
    CWoffelDoor::Init();
}

CWoffelDoor::~CWoffelDoor()
{
    CWoffelDoor::Release();
}

bool CWoffelDoor::Init()
{
    m_bTriggered = m_bClosed = false;
    m_maxHP = DOOR_MAX_HP;
    SetHP(DOOR_MAX_HP);
    m_playing = true;
    return true;
}

bool CWoffelDoor::Release()
{
    return true;
}

void CWoffelDoor::Update()
{
    if (!m_bClosed) {
        if (m_bTriggered) {
            // The touch is handled in the other branch, so the end of ANIM_CLOSE is first looked
            // for on a later frame than the one that started it.
            if (HasEnded() && m_curAnim == ANIM_CLOSE) {
                PostToWoffel(SUB_CLOSED);
                m_bClosed = true;
                playSound("SFX/CLOSE2", true, false, false, 0);
            }
        } else if (IsCollisionWithWoffel()) {
            PostToWoffel(SUB_REACHED);
            SetAnimation(ANIM_CLOSE, 1, true);
            m_bTriggered = true;
        }
    }
    CActor::Update();
}

void CWoffelDoor::Activate()
{
    m_bTriggered = m_bClosed = false;
    CActor::Activate();
    SetAnimation(ANIM_OPEN, 1, true);
    ChangeState(CWoffelDoorInit::GetSingletonPtr());
}

bool CWoffelDoor::IsCollisionWithWoffel()
{
    const IActorLevel* level = IActorLevel::Current();
    CActor* woffel = level ? level->GetCompanion() : nullptr;
    if (!woffel)
        return false;
    return GetAttackBoxInWorld().isRectCollided(woffel->GetActorColBoxInWorld());
}

void CWoffelDoor::PostToWoffel(int sub)
{
    const IActorLevel* level = IActorLevel::Current();
    CActor* woffel = level ? level->GetCompanion() : nullptr;
    // Without a companion the message is dropped, but Update still sets its flags and goes on.
    if (!woffel)
        return;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_WOFFEL_DOOR;
    pack.sub = sub;
    pack.sender = this;
    woffel->ReceiveMsg(pack);
}
