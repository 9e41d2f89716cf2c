#include "ai/planet/companion/CWoffelBye.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/planet/companion/CWoffel.h"

namespace {

const int ACHIEVEMENT_COMPANION = 9;
// The level's end: the heroes' end animation, the progress saved.
const int END_ANIMATION = 1;

// The door's message that it has closed: its tag with sub exactly 2.
TQ_MESSAGE_PACK* DoorClosed(CWoffel* woffel)
{
    TQ_MESSAGE_PACK* msg = nullptr;
    for (int i = 0; woffel->m_pMsgPool && (msg = woffel->m_pMsgPool->GetMsg(i, TQ_MESSAGE_TAG_WOFFEL_DOOR, -1)); ++i)
        if (msg->sub == CWoffel::SUB_DOOR_CLOSED)
            return msg;
    return nullptr;
}

} // namespace

bool CWoffelBye::Init()
{
    m_checkFuncs.clear();
    return true;
}

void CWoffelBye::Enter(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    woffel->SetV(0.0f, 0.0f);
    woffel->SetA(0.0f, 0.0f);
    woffel->m_autoAimMask = 0;
    woffel->m_bGroundCheck = false;
    woffel->m_visible = false;
    // Granted on arrival; the level ends only after the goodbye.
    if (IActorLevel* level = IActorLevel::Current())
        level->SaveGameAchievement(0, ACHIEVEMENT_COMPANION, -1, -1, true, false);
}

void CWoffelBye::Update(CStateMachine* machine)
{
    CWoffel* woffel = CWoffel::CastPointer(machine);
    if (woffel->m_curAnim == CWoffel::ANIM_BYE_APPEAR && woffel->HasEnded()) {
        woffel->SetAnimation(CWoffel::ANIM_BYE_LEAVE, 1, true);
    } else if (woffel->m_curAnim == CWoffel::ANIM_BYE_LEAVE && woffel->HasEnded()) {
        // Looping, it never ends again: the level ends once.
        woffel->SetAnimation(CWoffel::ANIM_BYE_LEAVE, -1, true);
        if (IActorLevel* level = IActorLevel::Current())
            level->EndLevel(level->GetCurLevelId() + 1, END_ANIMATION, true);
    } else if (TQ_MESSAGE_PACK* msg = woffel->m_visible ? nullptr : DoorClosed(woffel)) {
        if (CActor* door = CWoffel::SenderOf(msg))
            woffel->SetPosition(door->m_pos.X + WOFFEL_BYE_POS_X, door->m_pos.Y + WOFFEL_BYE_POS_Y, 0.0f);
        woffel->m_visible = true;
        woffel->SetAnimation(CWoffel::ANIM_BYE_APPEAR, 1, true);
    }
    CActorState::Update(machine);
}
