/*
 * Drives the living machine: Enter starts it rolling left under gravity, and Update runs the
 * machine's own steps before the general state update.
 */
#include "ai/planet/machine/CMachineInit.h"

#include "ai/planet/machine/CMachine.h"
#include "ai/planet/machine/CMachineDead.h"

namespace {

// Its own gravity, px/s^2.
const float MACHINE_GRAVITY = 2000.0f;

} // namespace

bool CMachineInit::Init()
{
    m_checkFuncs = {ChangeFunctionToDead};
    return true;
}

void CMachineInit::Enter(CStateMachine* machine)
{
    CMachine* m = CMachine::CastPointer(machine);
    m->SetAnimation(CMachine::ANIM_ROLL, -1, true);
    m->SetV(-CMachine::MOVE_SPEED, 0.0f);
    m->SetA(0.0f, MACHINE_GRAVITY);
    m->SetFace2(true);
}

void CMachineInit::Update(CStateMachine* machine)
{
    CMachine* m = CMachine::CastPointer(machine);
    // Damage comes first, so the hit points are up to date when CActorState::Update runs. A
    // machine whose last hit point goes here still hurts the heroes it touches in this frame.
    m->TakeDamage();
    m->AttackHeroes();
    m->NeedReturn();
    CActorState::Update(machine);
}

CState* CMachineInit::ChangeFunctionToDead(CStateMachine* machine)
{
    return CMachine::CastPointer(machine)->IsDead() ? CMachineDead::GetSingletonPtr() : nullptr;
}
