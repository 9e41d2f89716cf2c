/*
 * Chooses between taking a hit, hatching and staying as it is, in that order. A hit returns before
 * CanHatch is asked, so the hatch clock is not restarted for nothing.
 */
#include "ai/thorn/honeycomb/CHoneycombStateIdle.h"

#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/honeycomb/CHoneycombStateDead.h"
#include "ai/thorn/honeycomb/CHoneycombStateHatch.h"
#include "ai/thorn/honeycomb/CHoneycombStateHurt.h"

bool CHoneycombStateIdle::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CHoneycombStateIdle::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CHoneycombStateIdle::Enter(CStateMachine* machine)
{
    CHoneycomb::CastPointer(machine)->SetAnimation(CHoneycomb::ANIM_IDLE, -1, true);
}

CState* CHoneycombStateIdle::ChangeFun_NextState(CStateMachine* machine)
{
    CHoneycomb* comb = CHoneycomb::CastPointer(machine);
    // From 10 HP, a hit of 10 leaves 0 and leads to Dead, while one of 4 leaves 6 and leads to
    // Hurt.
    if (comb->CheckAttack())
        return comb->GetHP() <= 0 ? static_cast<CState*>(CHoneycombStateDead::GetSingletonPtr())
                                  : CHoneycombStateHurt::GetSingletonPtr();
    return comb->CanHatch() ? CHoneycombStateHatch::GetSingletonPtr() : nullptr;
}
