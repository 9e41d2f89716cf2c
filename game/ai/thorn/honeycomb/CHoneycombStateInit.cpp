/*
 * Stops an activated honeycomb and passes it on at the first check: to Dead or Hurt after a hit,
 * to Idle otherwise. The change function never returns null.
 */
#include "ai/thorn/honeycomb/CHoneycombStateInit.h"

#include "ai/thorn/honeycomb/CHoneycomb.h"
#include "ai/thorn/honeycomb/CHoneycombStateDead.h"
#include "ai/thorn/honeycomb/CHoneycombStateHurt.h"
#include "ai/thorn/honeycomb/CHoneycombStateIdle.h"

bool CHoneycombStateInit::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CHoneycombStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CHoneycombStateInit::Enter(CStateMachine* machine)
{
    CHoneycomb::CastPointer(machine)->SetV(0.0f, 0.0f);
}

CState* CHoneycombStateInit::ChangeFun_NextState(CStateMachine* machine)
{
    CHoneycomb* comb = CHoneycomb::CastPointer(machine);
    // Only hits are looked for here; CanHatch is left to Idle, so no hatch starts straight from
    // this state.
    if (comb->CheckAttack())
        return comb->GetHP() <= 0 ? static_cast<CState*>(CHoneycombStateDead::GetSingletonPtr())
                                  : CHoneycombStateHurt::GetSingletonPtr();
    return CHoneycombStateIdle::GetSingletonPtr();
}
