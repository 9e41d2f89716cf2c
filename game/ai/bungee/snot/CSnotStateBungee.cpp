/*
 * Steers the opponent in the round where its chases lead to one fixed column, CSnot::HOME_X, so
 * only the height varies. The ends of spins and bumps and the leaving of a phase lead to Chase;
 * UpdateChase then watches for arrival and matches the height.
 */
#include "ai/bungee/snot/CSnotStateBungee.h"

#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/IActorLevel.h"

#include <cstdlib>

float CSnotStateBungee::ChaseHeight(CSnot&, CBungeeWorm&, float)
{
    const IActorLevel* level = IActorLevel::Current();
    return (level ? level->GetCameraCentre().Y : 0.0f) + 50.0f;
}

void CSnotStateBungee::Chase(CSnot& snot, CBungeeWorm&, float ty)
{
    snot.StartChasing(CSnot::HOME_X, ty);
}

void CSnotStateBungee::OnSpinEnd(CSnot& snot, CBungeeWorm& hero, float ty)
{
    Chase(snot, hero, ty);
}

void CSnotStateBungee::OnBumpEnd(CSnot& snot, CBungeeWorm& hero, float ty)
{
    if (!CSnot::IsOutPhase(snot.m_nPhase))
        Chase(snot, hero, ty);
}

void CSnotStateBungee::UpdateChase(CSnot& snot, CBungeeWorm& hero, float ty)
{
    // Sideways motion stops near the column even when Arrive returns false; the height is then
    // still matched.
    if (std::abs(static_cast<int>(snot.m_pos.X - CSnot::HOME_X)) <= CHASE_NEAR) {
        if (Arrive(snot, hero, ty))
            return;
        snot.m_v.X = 0.0f;
    }
    MatchHeight(snot, hero, ty, true);
}

void CSnotStateBungee::BeforeLeavingPhase(CSnot& snot, CBungeeWorm& hero, int phase, float ty)
{
    if (phase == BUNGEE_PHASE_FALL && std::abs(static_cast<int>(ty - snot.m_pos.Y)) > CHASE_FAR)
        Chase(snot, hero, ty);
}
