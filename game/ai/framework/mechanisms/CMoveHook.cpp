/*
 * Holds the hook's anchor, mailbox and corner tests for a rectangular trip; the state class sets
 * the velocity and asks the MoveTo methods when a side is finished. Activate must run before those
 * tests mean anything, since it records the anchor they measure from. Messages gather in the
 * mailbox between updates, where the state looks for the companion's answer. Speed and ranges are
 * globals shared by every hook.
 */
#include "ai/framework/mechanisms/CMoveHook.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/mechanisms/CMoveHookStateInit.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"

float MOVEHOOK_MOVE_SPEED = 150.0f;
float MOVEHOOK_MOVE_RANGE_UP = 300.0f;
float MOVEHOOK_MOVE_RANGE_RIGHT = 600.0f;

namespace {

void ReadMoveHookTuning()
{
    MOVEHOOK_MOVE_SPEED = getConfigValue<float>("MOVEHOOK_MOVE_SPEED", "movehook_params");
    MOVEHOOK_MOVE_RANGE_UP = getConfigValue<float>("MOVEHOOK_MOVE_RANGE_UP", "movehook_params");
}

} // namespace

CMoveHook::CMoveHook() : m_mailbox(nullptr), m_anchorX(0.0f), m_anchorY(0.0f), m_phase(PHASE_WAIT)
{
    m_type = TQ_MESSAGE_TAG_MOVE_HOOK;
    m_classId = 81;
    Init();
}

CMoveHook::~CMoveHook()
{
    CMoveHook::Release();
}

CMoveHook* CMoveHook::CastPointer(CStateMachine* machine)
{
    return CActor::CastPointer<CMoveHook>(machine, TQ_MESSAGE_TAG_MOVE_HOOK, __FILE__, __LINE__, __PRETTY_FUNCTION__);
}

bool CMoveHook::Init()
{
    m_visible = true;
    m_autoAimMask = 0;
    // A second Init starts from an empty mailbox instead of leaking the first.
    SAFE_DELETE(m_mailbox);
    m_mailbox = new CMessagePool();
    RefreshLua();
    SetRangeRightFromRecord();
    return true;
}

bool CMoveHook::Release()
{
    SAFE_DELETE(m_mailbox);
    return true;
}

void CMoveHook::RefreshLua()
{
    // Without the scripts the compiled-in values stay until they run.
    if (!L)
        return;
    static bool loaded = false;
    ReadClassTuning(loaded, ReadMoveHookTuning);
}

void CMoveHook::SetRangeRightFromRecord()
{
    const short rightEnd = m_params[RECORD_RIGHT_END];
    MOVEHOOK_MOVE_RANGE_RIGHT = rightEnd == 0 ? DEFAULT_RANGE_RIGHT : static_cast<float>(rightEnd);
}

void CMoveHook::Activate()
{
    CActor::Activate();
    m_anchorX = m_pos.X;
    m_anchorY = m_pos.Y;
    // Set again here because another hook may have changed the shared width since this one was
    // made.
    SetRangeRightFromRecord();
    ChangeState(CMoveHookStateInit::GetSingletonPtr());
}

bool CMoveHook::CheckActivate(float, float)
{
    if (m_bActive || m_bRemoved)
        return false;
    const IActorLevel* level = IActorLevel::Current();
    return level && level->GetCompanion();
}

void CMoveHook::Update()
{
    CActor::Update();
    // Emptied after the actor's update and not before it, or answers that came in since the last
    // frame would be lost unread.
    if (m_mailbox)
        m_mailbox->CleanMsgPool();
}

void CMoveHook::ReceiveMsg(TQ_MESSAGE_PACK& pack)
{
    if (m_mailbox)
        m_mailbox->ReceiveMsg(pack);
}

bool CMoveHook::IsCollisionWithWoffel(CActor* companion)
{
    return companion && GetActorColBoxInWorld().isRectCollided(companion->GetActorColBoxInWorld());
}

bool CMoveHook::MoveToUp()
{
    // Up is toward smaller y: an anchor at 500 with a range of 300 puts the corner at 200, and a
    // hook that has run on to 197 is set back to 200.
    const float top = m_anchorY - MOVEHOOK_MOVE_RANGE_UP;
    if (m_pos.Y > top)
        return false;
    SetPosition(m_pos.X, top, 0.0f);
    return true;
}

bool CMoveHook::MoveToRight()
{
    const float right = m_anchorX + MOVEHOOK_MOVE_RANGE_RIGHT;
    if (m_pos.X < right)
        return false;
    SetPosition(right, m_pos.Y, 0.0f);
    return true;
}

bool CMoveHook::MoveToDown()
{
    if (m_pos.Y < m_anchorY)
        return false;
    SetPosition(m_pos.X, m_anchorY, 0.0f);
    return true;
}

bool CMoveHook::MoveToLeft()
{
    if (m_pos.X > m_anchorX)
        return false;
    // The last corner is the anchor's own x, so overshoot does not add up from one loop to the
    // next.
    SetPosition(m_anchorX, m_pos.Y, 0.0f);
    return true;
}
