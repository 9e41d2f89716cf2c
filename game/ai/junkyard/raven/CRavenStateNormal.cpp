#include "ai/junkyard/raven/CRavenStateNormal.h"

#include "ai/junkyard/raven/CRaven.h"
#include "ai/junkyard/raven/CRavenStatePeck.h"
#include "ai/junkyard/raven/CRavenStatePrepareSwoopDown.h"

namespace {

// Its horizontal speed: towards a hero beyond the turning band, else on
// along its course.
float ChaseSpeedX(CRaven* raven, float heroX)
{
    if (heroX <= raven->m_pos.X - RAVEN_TURN_DISTANCE)
        raven->SetFace2(false);
    else if (heroX >= raven->m_pos.X + RAVEN_TURN_DISTANCE)
        raven->SetFace2(true);
    return raven->IsFace2Right() ? RAVEN_FLY_SPEED_X : -RAVEN_FLY_SPEED_X;
}

} // namespace

bool CRavenStateNormal::Init()
{
    m_checkFuncs.push_back(ChangeFun_Peck);
    m_checkFuncs.push_back(ChangeFun_PrepareSwoopDown);
    // Last: a hit in a frame that starts a peck or a swoop is lost.
    m_checkFuncs.push_back(ChangeFun_HurtOrDead);
    return true;
}

void CRavenStateNormal::Enter(CStateMachine* machine)
{
    CRaven::CastPointer(machine)->SetAnimation(CRaven::ANIM_FLY, -1, true);
}

void CRavenStateNormal::Update(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    CActor* hero = CRaven::GetHero();
    if (!hero)
        return;
    const float vx = ChaseSpeedX(raven, hero->m_pos.X);
    // It climbs until it is high enough above the target point.
    const float vy = raven->m_pos.Y + RAVEN_FLY_UP_Y_DISTANCE < CRaven::GetTarget(hero).Y ? 0.0f : -RAVEN_FLY_SPEED_Y;
    raven->SetV(vx, vy);
    raven->TryToAttack();
    CActorState::Update(machine);
}

CState* CRavenStateNormal::ChangeFun_Peck(CStateMachine* machine)
{
    return CRaven::CastPointer(machine)->CanPeck() ? CRavenStatePeck::GetSingletonPtr() : nullptr;
}

CState* CRavenStateNormal::ChangeFun_PrepareSwoopDown(CStateMachine* machine)
{
    return CRaven::CastPointer(machine)->CanStartSwoop() ? CRavenStatePrepareSwoopDown::GetSingletonPtr() : nullptr;
}

CState* CRavenStateNormal::ChangeFun_HurtOrDead(CStateMachine* machine)
{
    return CRaven::CastPointer(machine)->CheckAttack();
}
