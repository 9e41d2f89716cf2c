/*
 * Hatches a swarm in its Update and is left at the next check, since its change function has a
 * follower for every case. Idle enters it only after CanHatch has found a free swarm and restarted
 * the clock.
 */
#include "ai/thorn/honeycomb/CHoneycombStateHatch.h"

#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/honeycomb/CHoneycombStateDead.h"
#include "ai/thorn/honeycomb/CHoneycombStateHurt.h"
#include "ai/thorn/honeycomb/CHoneycombStateIdle.h"

bool CHoneycombStateHatch::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CHoneycombStateHatch::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CHoneycombStateHatch::Enter(CStateMachine* machine)
{
    CHoneycomb::CastPointer(machine)->SetAnimation(CHoneycomb::ANIM_IDLE, -1, true);
}

void CHoneycombStateHatch::Update(CStateMachine* machine)
{
    CHoneycomb::CastPointer(machine)->Hatch();
    CActorState::Update(machine);
}

CState* CHoneycombStateHatch::ChangeFun_NextState(CStateMachine* machine)
{
    CHoneycomb* comb = CHoneycomb::CastPointer(machine);
    // A hit goes before the return to Idle, and CheckAttack has already taken the damage when
    // GetHP is read.
    if (comb->CheckAttack())
        return comb->GetHP() <= 0 ? static_cast<CState*>(CHoneycombStateDead::GetSingletonPtr())
                                  : CHoneycombStateHurt::GetSingletonPtr();
    return CHoneycombStateIdle::GetSingletonPtr();
}
