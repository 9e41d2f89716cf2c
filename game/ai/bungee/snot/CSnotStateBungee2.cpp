/*
 * Steers the opponent in the round where it goes after the hero's own column. Chase stores that
 * column in m_vChaseTarget, and UpdateChase steers by the stored value, so the hero's later
 * sideways moves don't shift a chase under way.
 */
#include "ai/bungee/snot/CSnotStateBungee2.h"

#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/IActorLevel.h"

#include <cstdlib>

float CSnotStateBungee2::ChaseHeight(CSnot&, CBungeeWorm& hero, float vy0)
{
    // Y grows downwards: with a downward vy0 and budget left, a hero at 3000 gives 3100, a point
    // below it; otherwise 3000.
    return vy0 > 0.0f && hero.m_fCameraOffset > 0.0f ? hero.m_pos.Y + 100.0f : hero.m_pos.Y;
}

void CSnotStateBungee2::Chase(CSnot& snot, CBungeeWorm& hero, float ty)
{
    snot.m_vChaseTarget = vuz::core::vector2df(hero.m_pos.X, ty);
    snot.StartChasing(hero.m_pos.X, ty);
}

void CSnotStateBungee2::OnSpinEnd(CSnot& snot, CBungeeWorm& hero, float ty)
{
    const float vy = snot.m_v.Y;
    const float y = snot.m_pos.Y;
    // A new chase starts only if the current motion already leads towards a hero more than
    // CHASE_FAR away.
    if ((vy > 0.0f && y < hero.m_pos.Y - CHASE_FAR) || (vy < 0.0f && y > hero.m_pos.Y + CHASE_FAR))
        Chase(snot, hero, ty);
}

void CSnotStateBungee2::OnBumpEnd(CSnot& snot, CBungeeWorm& hero, float ty)
{
    snot.m_v.X = 0.0f;
    snot.m_a.X = 0.0f;
    if (CSnot::IsOutPhase(snot.m_nPhase))
        return;
    if (std::abs(static_cast<int>(ty - snot.m_pos.Y)) > CHASE_FAR) {
        // Back to the middle first; the hero's column is kept for later.
        snot.m_vChaseTarget = vuz::core::vector2df(hero.m_pos.X, ty);
        snot.StartChasing(CSnot::HOME_X, ty);
    }
}

void CSnotStateBungee2::UpdateChase(CSnot& snot, CBungeeWorm& hero, float ty)
{
    const float tx = snot.m_vChaseTarget.X;
    const float x = snot.m_pos.X;
    if (std::abs(static_cast<int>(x - tx)) <= CHASE_NEAR) {
        if (Arrive(snot, hero, ty))
            return;
        snot.m_v.X = 0.0f;
        snot.m_a.X = 0.0f;
    } else if ((x > tx && snot.m_v.X > 0.0f) || (x < tx && snot.m_v.X < 0.0f)) {
        // Moving away from the target column, as after overshooting it, cancels the sideways
        // motion.
        snot.m_v.X = 0.0f;
        snot.m_a.X = 0.0f;
    }
    MatchHeight(snot, hero, ty, false);
}

void CSnotStateBungee2::AfterLeavingPhase(CSnot& snot, CBungeeWorm& hero, int phase, float ty)
{
    switch (phase) {
    case BUNGEE_PHASE_FALL:
    case BUNGEE_PHASE_COAST:
    case BUNGEE_PHASE_CLIMB:
    case BUNGEE_PHASE_RISE:
        Chase(snot, hero, ty);
        break;
    case BUNGEE_PHASE_TOP: {
        const IActorLevel* level = IActorLevel::Current();
        // Only with exactly two main players is there another hero to switch to: index 0 picks
        // player 1, any other index picks player 0.
        if (level && level->GetMainPlayerCount() == 2) {
            snot.m_pTarget = level->GetMainPlayer(hero.GetPlayerIndex() == 0 ? 1 : 0);
            snot.CheckHero();
        }
        break;
    }
    default:
        break;
    }
}
