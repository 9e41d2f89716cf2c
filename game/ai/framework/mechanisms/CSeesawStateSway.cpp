/*
 * Drives the sway plank through four phases: resting at either tilt and swinging towards either
 * one. Each Update reads which riders are on and on which side of the centre they are, and the
 * hero's side starts or reverses a swing. Otherwise Swing moves the angle by one frame and reports
 * arrival, which changes the phase to rest. Angle, speed, phase and bounce flag are kept in
 * CSeesaw, as the state is a singleton.
 */
#include "ai/framework/mechanisms/CSeesawStateSway.h"

#include "ai/framework/mechanisms/CSeesaw.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

#include <cmath>
#include <cstdlib>

namespace {

const char* const SWING_SOUND = "SFX/CLOSE2";

// Changes only the phase and plays the sound; the plank itself first moves in the next Update,
// when the switch reaches the new phase.
void StartSwing(CSeesaw* seesaw, int phase)
{
    seesaw->playSound(SWING_SOUND, false, true, true, 0);
    seesaw->m_swayPhase = phase;
}

} // namespace

void CSeesawStateSway::Enter(CStateMachine* machine)
{
    CSeesaw* seesaw = CSeesaw::CastPointer(machine);
    // An angle of exactly zero counts as the negative rest.
    seesaw->m_swayPhase = seesaw->m_seesawAngle > 0.0f ? CSeesaw::SWAY_REST_POSITIVE : CSeesaw::SWAY_REST_NEGATIVE;
    seesaw->ResetSwayState();
}

bool CSeesawStateSway::Swing(CSeesaw* seesaw, bool towardsPositive, float p, float dt)
{
    const float target = towardsPositive ? p : -p;
    // The step is not clamped, so the angle may pass the target. With a target of -20, an angle of
    // -19.9 and a step of 0.5 it reaches -20.4; the next call takes no step and goes on to the
    // bounce or the final snap to -20.
    if (towardsPositive ? seesaw->m_curAngle < target : target < seesaw->m_curAngle) {
        // Always towards the tilt it is heading for: a hero at the very centre
        // gives the speed the sign of neither half.
        const float step = std::fabs(seesaw->m_swaySpeed) * dt;
        seesaw->m_curAngle += towardsPositive ? step : -step;
        seesaw->CalcAndSetSway(seesaw->m_curAngle);
        return false;
    }
    if (seesaw->m_bFlitter) {
        // Bounces back and swings on to arrive a second time.
        seesaw->m_curAngle = towardsPositive ? target - SEESAW_SWAY_FLITTER_ANGLE : target + SEESAW_SWAY_FLITTER_ANGLE;
        seesaw->m_bFlitter = false;
        return false;
    }
    seesaw->ResetSwayState();
    seesaw->m_curAngle = target;
    seesaw->CalcAndSetSway(seesaw->m_curAngle);
    return true;
}

void CSeesawStateSway::Update(CStateMachine* machine)
{
    CSeesaw* seesaw = CSeesaw::CastPointer(machine);
    // Milliseconds to seconds: a frame of 16 gives 0.016.
    const float dt = static_cast<float>(FrameIntervalTime()) / 1000.0f;
    const float dH = seesaw->DisBetweenActorAndCenter(CSeesaw::RIDER_HERO);
    const float dC = seesaw->DisBetweenActorAndCenter(CSeesaw::RIDER_COMPANION);
    const bool heroOn = seesaw->m_bHeroOn;
    const bool companionOn = seesaw->m_bCompanionOn;
    // Whole degrees without sign: -22.7 gives 22, so swings end at 22 or -22 whichever way the
    // plank was first tilted.
    const float p = static_cast<float>(std::abs(vuz::core::truncateSaturated<int>(seesaw->m_seesawAngle)));

    // With the hero off, the last speed stays, so a swing already begun carries on to its end.
    if (heroOn)
        seesaw->m_swaySpeed = dH > 0.0f ? SEESAW_SWAY_SPEED_ANGLE : -SEESAW_SWAY_SPEED_ANGLE;

    switch (seesaw->m_swayPhase) {
    case CSeesaw::SWAY_REST_POSITIVE:
        if (heroOn && dH < 0.0f) {
            StartSwing(seesaw, CSeesaw::SWAY_TO_NEGATIVE);
            if (companionOn && dC > 0.0f)
                seesaw->SendMsgToWoffel();
        }
        break;
    case CSeesaw::SWAY_TO_NEGATIVE:
        if (heroOn && dH > 0.0f) {
            StartSwing(seesaw, CSeesaw::SWAY_TO_POSITIVE);
            // The bounce may already have been used up in the swing being cut short; the new one
            // gets its own.
            seesaw->m_bFlitter = true;
            if (companionOn && dC < 0.0f)
                seesaw->SendMsgToWoffel();
        } else if (Swing(seesaw, false, p, dt)) {
            seesaw->m_swayPhase = CSeesaw::SWAY_REST_NEGATIVE;
        }
        break;
    case CSeesaw::SWAY_TO_POSITIVE:
        if (heroOn && dH < 0.0f) {
            StartSwing(seesaw, CSeesaw::SWAY_TO_NEGATIVE);
            seesaw->m_bFlitter = true;
            if (companionOn && dC > 0.0f)
                seesaw->SendMsgToWoffel();
        } else if (Swing(seesaw, true, p, dt)) {
            seesaw->m_swayPhase = CSeesaw::SWAY_REST_POSITIVE;
            if (companionOn && dC < 0.0f)
                seesaw->SendMsgToWoffel();
        }
        break;
    case CSeesaw::SWAY_REST_NEGATIVE:
        if (heroOn && dH > 0.0f) {
            StartSwing(seesaw, CSeesaw::SWAY_TO_POSITIVE);
            if (companionOn && dC < 0.0f)
                seesaw->SendMsgToWoffel();
        }
        break;
    default:
        break;
    }
    // Comes last, once the phase logic has used this frame's rider flags and distances.
    seesaw->ClearCollideState();
}
