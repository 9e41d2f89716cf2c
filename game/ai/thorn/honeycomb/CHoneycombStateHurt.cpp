/*
 * Holds a honeycomb in its wince for a set time, then returns it to Idle. The elapsed time is kept
 * on the honeycomb because the state object is shared. CheckAttack is not called here, so hits
 * cost nothing meanwhile.
 */
#include "ai/thorn/honeycomb/CHoneycombStateHurt.h"

#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/honeycomb/CHoneycombStateIdle.h"
#include "common/runtime/Root.h"

bool CHoneycombStateHurt::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CHoneycombStateHurt::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CHoneycombStateHurt::Enter(CStateMachine* machine)
{
    CHoneycomb* comb = CHoneycomb::CastPointer(machine);
    comb->SetAnimation(CHoneycomb::ANIM_HURT, 1, true);
    comb->m_hurtTime = 0.0f;
}

void CHoneycombStateHurt::Update(CStateMachine* machine)
{
    CHoneycomb::CastPointer(machine)->m_hurtTime += static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

void CHoneycombStateHurt::Exit(CStateMachine* machine)
{
    // Keeps a hit collected during the wince from being charged by Idle afterwards.
    CHoneycomb::CastPointer(machine)->CleanAttackerInfo();
}

CState* CHoneycombStateHurt::ChangeFun_NextState(CStateMachine* machine)
{
    const CHoneycomb* comb = CHoneycomb::CastPointer(machine);
    // With a hurt time of 500 ms and frames of 16 ms, 31 frames give 496 and the 32nd, at 512,
    // ends it.
    return comb->m_hurtTime >= HONEYCOMB_HURT_TIME ? CHoneycombStateIdle::GetSingletonPtr() : nullptr;
}
