/*
 * Starts a steady climb the way the raven already faces; this class registers no check, and its
 * exit gives the aim mask back in full.
 */
#include "ai/junkyard/raven/CRavenStateFlyAway.h"

#include "ai/junkyard/raven/CRaven.h"

void CRavenStateFlyAway::Enter(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->SetAnimation(CRaven::ANIM_FLY, -1, true);
    raven->SetV(raven->IsFace2Right() ? RAVEN_FLY_AWAY_SPEED_X : -RAVEN_FLY_AWAY_SPEED_X, -RAVEN_FLY_AWAY_SPEED_Y);
    raven->SetA(0.0f, 0.0f);
    raven->m_autoAimMask = 0;
}

void CRavenStateFlyAway::Exit(CStateMachine* machine)
{
    CRaven::CastPointer(machine)->m_autoAimMask = -1;
}
