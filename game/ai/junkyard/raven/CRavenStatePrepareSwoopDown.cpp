/*
 * Winds up the swoop. Enter gives a starting speed and an opposing acceleration, which together
 * bend the path, and the animation's length decides when the dive begins.
 */
#include "ai/junkyard/raven/CRavenStatePrepareSwoopDown.h"

#include "ai/junkyard/raven/CRaven.h"
#include "ai/junkyard/raven/CRavenStateSwoopDown.h"

namespace {

const int ANIM_PREPARE = 0;

} // namespace

bool CRavenStatePrepareSwoopDown::Init()
{
    m_checkFuncs.push_back(ChangeFun_SwoopDown);
    m_checkFuncs.push_back(ChangeFun_HurtOrDead);
    return true;
}

void CRavenStatePrepareSwoopDown::Enter(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->SetAnimation(ANIM_PREPARE, 1, true);
    // Backwards and up, accelerated forwards and down.
    const float back = raven->IsFace2Right() ? -1.0f : 1.0f;
    raven->SetV(back * RAVEN_PREPARE_SWOOP_DOWN_SPEED_X, -RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y);
    // Facing right, back is -1: the speed points left and the acceleration right. At 100 px/s and
    // 200 px/s^2, say, the drawing back ends after 0.5 s.
    raven->SetA(-back * RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X, RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y);
}

void CRavenStatePrepareSwoopDown::Update(CStateMachine* machine)
{
    CRaven::CastPointer(machine)->TryToAttack();
    CActorState::Update(machine);
}

void CRavenStatePrepareSwoopDown::Exit(CStateMachine* machine)
{
    // An acceleration left on would bend the flight of the state that follows.
    CRaven::CastPointer(machine)->SetA(0.0f, 0.0f);
}

CState* CRavenStatePrepareSwoopDown::ChangeFun_SwoopDown(CStateMachine* machine)
{
    return CRaven::CastPointer(machine)->HasEnded() ? CRavenStateSwoopDown::GetSingletonPtr() : nullptr;
}

CState* CRavenStatePrepareSwoopDown::ChangeFun_HurtOrDead(CStateMachine* machine)
{
    return CRaven::CastPointer(machine)->CheckAttack();
}
