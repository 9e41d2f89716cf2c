/*
 * Dives in the direction the raven faces at the start; the course is not corrected towards the
 * hero. Speed and acceleration share their signs, so with positive tuning the dive keeps gaining
 * speed. It ends in a peck, a hit or a return to the chase.
 */
#include "ai/junkyard/raven/CRavenStateSwoopDown.h"

#include "ai/junkyard/raven/CRaven.h"
#include "ai/junkyard/raven/CRavenStateNormal.h"
#include "ai/junkyard/raven/CRavenStatePeck.h"

namespace {

const int ANIM_SWOOP = 1;

} // namespace

bool CRavenStateSwoopDown::Init()
{
    // The order decides ties: a peck beats a hit in the same frame, and a hit beats the return to
    // the chase.
    m_checkFuncs.push_back(ChangeFun_Peck);
    m_checkFuncs.push_back(ChangeFun_HurtOrDead);
    m_checkFuncs.push_back(ChangeFun_Normal);
    return true;
}

void CRavenStateSwoopDown::Enter(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->SetAnimation(ANIM_SWOOP, -1, true);
    raven->m_stateTime = 0.0f;
    const float ahead = raven->IsFace2Right() ? 1.0f : -1.0f;
    raven->SetV(ahead * RAVEN_SWOOP_DOWN_SPEED_X, RAVEN_SWOOP_DOWN_SPEED_Y);
    raven->SetA(ahead * RAVEN_SWOOP_DOWN_ACCELERATE_X, RAVEN_SWOOP_DOWN_ACCELERATE_Y);
}

void CRavenStateSwoopDown::Update(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->m_stateTime += static_cast<float>(raven->FrameTime());
    raven->TryToAttack();
    CActorState::Update(machine);
}

void CRavenStateSwoopDown::Exit(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->SetV(0.0f, 0.0f);
    raven->SetA(0.0f, 0.0f);
}

CState* CRavenStateSwoopDown::ChangeFun_Peck(CStateMachine* machine)
{
    return CRaven::CastPointer(machine)->CanPeck() ? CRavenStatePeck::GetSingletonPtr() : nullptr;
}

CState* CRavenStateSwoopDown::ChangeFun_HurtOrDead(CStateMachine* machine)
{
    return CRaven::CastPointer(machine)->CheckAttack();
}

CState* CRavenStateSwoopDown::ChangeFun_Normal(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    CActor* hero = CRaven::GetHero();
    // With a stop distance of 40 and the target at y 320, the dive goes on at y 270 (310) and ends
    // at 300 (340).
    if (!hero || !(raven->m_pos.Y + RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE > CRaven::GetTarget(hero).Y))
        return nullptr;
    return CRavenStateNormal::GetSingletonPtr();
}
