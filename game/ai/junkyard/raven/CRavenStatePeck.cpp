/*
 * Holds the raven on the hero for RAVEN_PECK_TIME ms. Enter seats it, deals the damage once and
 * starts the clock; Update adds the frame time and seats it anew, since the hero may have moved.
 */
#include "ai/junkyard/raven/CRavenStatePeck.h"

#include "ai/hero/CWorm.h"
#include "ai/junkyard/raven/CRaven.h"
#include "ai/junkyard/raven/CRavenStateFlyAway.h"

namespace {

const int ANIM_PECK = 3;

} // namespace

bool CRavenStatePeck::Init()
{
    // Asked before the hit check: in the frame the time runs out, the flight wins and a hit is not
    // taken.
    m_checkFuncs.push_back(ChangeFun_FlyAway);
    m_checkFuncs.push_back(ChangeFun_HurtOrDead);
    return true;
}

CWorm* CRavenStatePeck::GetPeckedHero()
{
    return CWorm::CastPointer(CRaven::GetHero());
}

void CRavenStatePeck::SitOnHero(CRaven* raven, CWorm* hero)
{
    // Y grows downwards, so a positive RAVEN_PECK_OFFSET_Y lifts the raven above the target point.
    raven->SetPosition(hero->m_pos.X + RAVEN_PECK_OFFSET_X, CRaven::GetTarget(hero).Y - RAVEN_PECK_OFFSET_Y, 0.0f);
}

void CRavenStatePeck::Enter(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->SetAnimation(ANIM_PECK, -1, true);
    CWorm* hero = GetPeckedHero();
    SitOnHero(raven, hero);
    raven->SetFace2(hero->IsFace2Right());
    raven->m_stateTime = 0.0f;
    raven->SetV(0.0f, 0.0f);
    // The hero's hurt of this kind keeps it pecked for the peck's length.
    raven->DealPeck(hero);
}

void CRavenStatePeck::Update(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->m_stateTime += static_cast<float>(raven->FrameTime());
    SitOnHero(raven, GetPeckedHero());
    CActorState::Update(machine);
}

CState* CRavenStatePeck::ChangeFun_FlyAway(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    return raven->m_stateTime >= RAVEN_PECK_TIME ? CRavenStateFlyAway::GetSingletonPtr() : nullptr;
}

CState* CRavenStatePeck::ChangeFun_HurtOrDead(CStateMachine* machine)
{
    return CRaven::CastPointer(machine)->CheckAttack();
}
