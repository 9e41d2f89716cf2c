/*
 * Holds the fish still in its hovering loop, with ChangeState2Dead as its one exit check.
 */
#include "ai/intestine/fish/CIronFishFloating.h"

#include "ai/intestine/fish/CIronFish.h"
#include "ai/intestine/fish/CIronFishdDead.h"

bool CIronFishFloating::Init()
{
    // This appends, so Init is meant to run once; a second run would list the check twice.
    m_checkFuncs.push_back(ChangeState2Dead);
    return true;
}

void CIronFishFloating::Enter(CStateMachine* machine)
{
    if (!machine)
        return;
    CIronFish* fish = CIronFish::CastPointer(machine);
    fish->SetAnimation(CIronFish::ANIM_FLOAT, -1, true);
    // Speed and acceleration are both cleared, since a leftover acceleration would set the fish
    // moving again.
    fish->SetV(0.0f, 0.0f);
    fish->SetA(0.0f, 0.0f);
}

void CIronFishFloating::Update(CStateMachine* machine)
{
    if (!machine)
        return;
    // Done before the base update, so a hero touched in this step is hurt whatever that update
    // does.
    CIronFish::CastPointer(machine)->HurtTouchedHeroes();
    CActorState::Update(machine);
}

CState* CIronFishFloating::ChangeState2Dead(CStateMachine* machine)
{
    return CIronFish::CastPointer(machine)->HasAttacker() ? CIronFishdDead::GetSingletonPtr() : nullptr;
}
