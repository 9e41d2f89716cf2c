/*
 * Drops a dead honeycomb at a fixed speed and waits for the ground. CheckCollision sets m_bLanded
 * on landing, and the change function answers that with Burst.
 */
#include "ai/thorn/honeycomb/CHoneycombStateDead.h"

#include "ai/thorn/honeycomb/CHoneycomb.h"

bool CHoneycombStateDead::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CHoneycombStateDead::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CHoneycombStateDead::Enter(CStateMachine* machine)
{
    CHoneycomb* comb = CHoneycomb::CastPointer(machine);
    comb->SetAnimation(CHoneycomb::ANIM_IDLE, -1, true);
    // CHoneycomb::Init set the acceleration to 0, so this speed does not grow during the fall.
    comb->SetV(0.0f, HONEYCOMB_DROP_SPEED);
}

void CHoneycombStateDead::Exit(CStateMachine* machine)
{
    CHoneycomb::CastPointer(machine)->CleanAttackerInfo();
}

// It never leaves: the burst takes it out of play.
CState* CHoneycombStateDead::ChangeFun_NextState(CStateMachine* machine)
{
    CHoneycomb* comb = CHoneycomb::CastPointer(machine);
    if (comb->m_bLanded)
        comb->Burst();
    return nullptr;
}
