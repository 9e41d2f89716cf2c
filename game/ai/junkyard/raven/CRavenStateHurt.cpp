/*
 * Throws the raven straight away from the hero for RAVEN_HURT_TIME ms and then returns it to the
 * chase. That timed return is the one check this class registers, so CheckAttack is not asked here
 * and further hits go unanswered.
 */
#include "ai/junkyard/raven/CRavenStateHurt.h"

#include "ai/junkyard/raven/CRaven.h"
#include "ai/junkyard/raven/CRavenStateNormal.h"

namespace {

const int ANIM_HURT = 4;

} // namespace

bool CRavenStateHurt::Init()
{
    m_checkFuncs.push_back(ChangeFun_Normal);
    return true;
}

void CRavenStateHurt::Enter(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    CActor* hero = CRaven::GetHero();
    if (!hero)
        return;
    raven->ShedFeathers(0, FEATHER_HURT_NUM);
    raven->m_bHurtFeathersLaunched = true;
    raven->SetV(0.0f, 0.0f);
    raven->SetA(0.0f, 0.0f);
    raven->SetAnimation(ANIM_HURT, 1, true);
    raven->m_stateTime = 0.0f;
    vuz::core::vector2df away(raven->m_pos.X - hero->m_pos.X, raven->m_pos.Y - hero->m_pos.Y);
    away.normalize();
    raven->SetV(away * RAVEN_HURT_SPEED);
    // Turned against its own motion: with the raven at x 100 and the hero at 160, away.X is
    // negative, and it faces right towards the hero.
    raven->SetFace2(away.X < 0.0f);
}

void CRavenStateHurt::Update(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->m_stateTime += static_cast<float>(raven->FrameTime());
    CActorState::Update(machine);
}

void CRavenStateHurt::Exit(CStateMachine* machine)
{
    CRaven::CastPointer(machine)->CleanAttackerInfo();
}

CState* CRavenStateHurt::ChangeFun_Normal(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    return raven->m_stateTime >= RAVEN_HURT_TIME ? CRavenStateNormal::GetSingletonPtr() : nullptr;
}
