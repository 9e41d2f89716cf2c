/*
 * Keeps the rat standing in two different stages, behind the door and at the waiting spot. Update
 * looks for a rider's answer first and then makes offers, and ChangeState2Move picks the reason to
 * leave from the stage.
 */
#include "ai/underwater/rat/CBigMouseStateWait.h"

#include "ai/underwater/rat/CBigMouse.h"
#include "ai/underwater/rat/CBigMouseStateMove.h"
#include "common/runtime/Root.h"

bool CBigMouseStateWait::Init()
{
    m_checkFuncs.push_back(ChangeState2Move);
    return true;
}

void CBigMouseStateWait::Enter(CStateMachine* machine)
{
    CBigMouse* rat = CBigMouse::CastPointer(machine);
    rat->SetAnimation(CBigMouse::ANIM_WAIT, -1, true);
    rat->ResetVX();
    // IsAvaliable refuses heroes while an actor is bound, so a former rider has to be forgotten
    // here.
    rat->m_boundActor = nullptr;
}

void CBigMouseStateWait::Update(CStateMachine* machine)
{
    CBigMouse* rat = CBigMouse::CastPointer(machine);
    // Taking a rider changes the stage to ridden, so no offer goes out in the same update.
    rat->TakeRider();
    if (rat->m_stage == CBigMouse::STAGE_WAIT_RIDER)
        rat->OfferRide();
    CActorState::Update(machine);
}

CState* CBigMouseStateWait::ChangeState2Move(CStateMachine* machine)
{
    CBigMouse* rat = CBigMouse::CastPointer(machine);
    if (rat->m_stage == CBigMouse::STAGE_RIDDEN)
        return CBigMouseStateMove::GetSingletonPtr();
    if (!rat->m_bTriggered || rat->m_stage != CBigMouse::STAGE_BEHIND_DOOR)
        return nullptr;
    // Both in whole milliseconds.
    const long long waited = FrameCurrentTime() - rat->m_triggerTime;
    // The delay must be exceeded: with 1000 ms, the rat still waits at 1000 and leaves at 1001.
    return waited > static_cast<long long>(BIGMOUSE_MOVE_AFTER_DOOROPEN_TIME) ? CBigMouseStateMove::GetSingletonPtr()
                                                                              : nullptr;
}
