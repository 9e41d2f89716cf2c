/*
 * Flies the rival frame by frame while nothing touches it. Update integrates speed into distance
 * first, then sweeps the angle, stamps the arrival, and ends with the pose and projection, which
 * depend on the new angle and distance. Acceleration doubles as the mode: its exact value tells a
 * boost from ordinary acceleration. CheckChange2Collide picks the rocket for a bump and passes it
 * on through m_target.
 */
#include "ai/space/rival/states/CSpaceMindRookStateFlyNormal.h"

#include "ai/framework/IActorLevel.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyCollide.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"

#include <cmath>

bool CSpaceMindRookStateFlyNormal::Init()
{
    m_checkFuncs.push_back(CheckChange2Collide);
    return true;
}

bool CSpaceMindRookStateFlyNormal::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSpaceMindRookStateFlyNormal::Enter(CStateMachine* machine)
{
    CSpaceMindRook* rook = CSpaceMindRook::CastPointer(machine);
    rook->SetAnimation(CSpaceMindRook::ANIM_FAR, -1, true);
    // The projection replaces this in the same frame.
    const vuz::core::vector2df centre = CFlyWorm::CameraCentre();
    const float radius = static_cast<float>(SCREEN_HEIGHT) / 2.0f;
    rook->SetPosition(centre.X + radius * std::cos(rook->m_trackAngle),
                      centre.Y + radius * std::sin(rook->m_trackAngle), 0.0f);
}

void CSpaceMindRookStateFlyNormal::UpdateSpeed(CSpaceMindRook* rook, float seconds)
{
    // Speeds are negative: "<= max" is "at the cap or faster".
    const float oldSpeed = rook->m_speed;
    const float a = rook->m_acceleration;
    const float max = SPACE_MINDROOK_MAX_SPEED;
    const float v = oldSpeed + a * seconds;
    // The exact comparison works as a mode flag. While boosted, the speed may exceed the cap; once
    // it drops below, the acceleration becomes 0 and the next frame returns to normal
    // acceleration.
    const bool boosted = a == -SPACE_WORM_ACCEBALL_DECELERATE;
    if (v <= max) {
        if (boosted) {
            rook->m_speed = v;
        } else if (a == SPACE_MINDROOK_NORMAL_ACCELERATE) {
            rook->m_speed = max;
            rook->m_acceleration = 0.0f;
        } else {
            rook->m_acceleration = SPACE_MINDROOK_NORMAL_ACCELERATE;
            rook->m_speed = v;
        }
    } else {
        rook->m_acceleration = boosted ? 0.0f : SPACE_MINDROOK_NORMAL_ACCELERATE;
        rook->m_speed = v;
    }
    // The mean of old and new speed gives the exact distance for a constant acceleration over the
    // frame.
    rook->AddDistance((rook->m_speed + oldSpeed) / 2.0f * seconds);
}

void CSpaceMindRookStateFlyNormal::Update(CStateMachine* machine)
{
    CSpaceMindRook* rook = CSpaceMindRook::CastPointer(machine);
    UpdateSpeed(rook, static_cast<float>(FrameIntervalTime()) / 1000.0f);

    // The range spans 7 pi/6, so at pi/320 per frame one full sweep takes about 374 frames,
    // whatever their length.
    rook->m_trackAngle += rook->m_bAngleDown ? -CSpaceMindRook::DRIFT_STEP : CSpaceMindRook::DRIFT_STEP;
    if (rook->m_trackAngle < CSpaceMindRook::LOW_LIMIT) {
        rook->m_trackAngle = CSpaceMindRook::LOW_LIMIT;
        rook->m_bAngleDown = false;
    } else if (rook->m_trackAngle >= CSpaceMindRook::HIGH_LIMIT) {
        rook->m_trackAngle = CSpaceMindRook::HIGH_LIMIT;
        rook->m_bAngleDown = true;
    }

    // Distance falls during the race, hence "<=". Zero means not arrived, so the first stamp is
    // kept.
    if (rook->m_arriveTime == 0 && rook->m_trackDistance <= DISTANCE_PER_DEPTH * HUD_WHOLE_DISTANCE)
        rook->m_arriveTime = static_cast<unsigned>(static_cast<float>(FrameCurrentTime()));

    rook->FaceHero(CSpaceObject::GetHero(0));
    rook->CalculatePosAndScale();
}

CState* CSpaceMindRookStateFlyNormal::CheckChange2Collide(CStateMachine* machine)
{
    CSpaceMindRook* rook = CSpaceMindRook::CastPointer(machine);
    IActorLevel* level = IActorLevel::Current();
    const int heroes = level ? level->GetMainPlayerCount() : 0;
    for (int i = 0; i < heroes; ++i) {
        if (rook->IsCollideWithHero(i)) {
            // The target must be set before the switch, since the collide state's Enter reads it.
            // The lowest touching index wins.
            rook->m_target = CSpaceObject::GetHero(i);
            return CSpaceMindRookStateFlyCollide::GetSingletonPtr();
        }
    }
    return nullptr;
}
