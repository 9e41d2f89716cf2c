/*
 * Drives the rat while it moves, with m_stage deciding what an update does. Enter turns the stage
 * left by Wait into an animation and a speed. From there the stage changes inside the rat's own
 * methods, while this state stays current; the one way out is back to Wait at the end of the
 * walk-out.
 */
#include "ai/underwater/rat/CBigMouseStateMove.h"

#include "ai/framework/IActorLevel.h"
#include "ai/underwater/rat/CBigMouse.h"
#include "ai/underwater/rat/CBigMouseStateWait.h"

bool CBigMouseStateMove::Init()
{
    m_checkFuncs.push_back(ChangeState2Wait);
    return true;
}

void CBigMouseStateMove::Enter(CStateMachine* machine)
{
    CBigMouse* rat = CBigMouse::CastPointer(machine);
    if (rat->m_stage == CBigMouse::STAGE_RIDDEN) {
        if (IActorLevel* level = IActorLevel::Current())
            level->SetPadButtonMode(CBigMouse::PAD_MODE_RIDE);
        rat->SetAnimation(CBigMouse::ANIM_RIDE, -1, true);
    } else if (rat->m_stage == CBigMouse::STAGE_BEHIND_DOOR) {
        // The stage moves on here, so Wait's door test cannot pass a second time after the
        // walk-out.
        rat->SetAnimation(CBigMouse::ANIM_WALK, -1, true);
        rat->m_stage = CBigMouse::STAGE_WALK_OUT;
    }
    rat->SetSpeedByFacing(static_cast<float>(BIGMOUSE_MOVE_SPEED));
}

void CBigMouseStateMove::Update(CStateMachine* machine)
{
    CBigMouse* rat = CBigMouse::CastPointer(machine);
    switch (rat->m_stage) {
    case CBigMouse::STAGE_WALK_OUT:
        // At the spot it stands until it is on the ground.
        if (rat->MoveToRightRange())
            rat->ResetVX();
        break;
    case CBigMouse::STAGE_RIDDEN:
        rat->UpdateRide();
        break;
    case CBigMouse::STAGE_AFTER_CRASH:
        if (rat->MoveToLeftRange())
            rat->ChangeToLeavingState();
        break;
    // Running off needs no work: the speed was set when the rat turned.
    default:
        break;
    }
    CActorState::Update(machine);
}

CState* CBigMouseStateMove::ChangeState2Wait(CStateMachine* machine)
{
    CBigMouse* rat = CBigMouse::CastPointer(machine);
    // With the anchor at 3000 and a length of 500, the rat must be left of 2500 and also on the
    // ground.
    if (rat->m_stage != CBigMouse::STAGE_WALK_OUT || !rat->MoveToRightRange() || !rat->m_bOnGround)
        return nullptr;
    // This check changes the rat as well as answering: Wait offers rides only in this stage, so it
    // is set before the switch.
    rat->m_stage = CBigMouse::STAGE_WAIT_RIDER;
    return CBigMouseStateWait::GetSingletonPtr();
}
