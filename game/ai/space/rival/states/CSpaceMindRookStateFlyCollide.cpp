/*
 * Plays a bump out between the rival and the rocket in m_target, with the rival's current
 * animation frame as its clock. The target has to be stored before this state is entered, because
 * Enter starts the bump from it. Each Update carries speed and distance on, then turns the angles,
 * and late in the animation gives steering back and tests for a new touch. CheckChange2Normal
 * leaves once the animation has ended.
 */
#include "ai/space/rival/states/CSpaceMindRookStateFlyCollide.h"

#include "ai/framework/IActorLevel.h"
#include "ai/space/rival/CSpaceMindRook.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyNormal.h"
#include "ai/space/rocket/CFlyWorm.h"
#include "ai/space/track/SpaceTuning.h"
#include "common/runtime/Root.h"

bool CSpaceMindRookStateFlyCollide::Init()
{
    m_checkFuncs.push_back(CheckChange2Normal);
    return true;
}

bool CSpaceMindRookStateFlyCollide::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSpaceMindRookStateFlyCollide::Enter(CStateMachine* machine)
{
    CSpaceMindRook::CastPointer(machine)->ResetCollideState();
}

void CSpaceMindRookStateFlyCollide::Update(CStateMachine* machine)
{
    CSpaceMindRook* rook = CSpaceMindRook::CastPointer(machine);
    const float seconds = static_cast<float>(FrameIntervalTime()) / 1000.0f;
    const float oldSpeed = rook->m_speed;
    // Forward speeds are negative, so a value at or below the cap means as fast or faster and is
    // held at the cap.
    const float v = oldSpeed + rook->m_acceleration * seconds;
    if (v == SPACE_WORM_MAX_SPEED) {
        rook->m_acceleration = 0.0f;
        rook->m_speed = v;
    } else if (v <= SPACE_MINDROOK_MAX_SPEED) {
        rook->m_acceleration = 0.0f;
        rook->m_speed = SPACE_MINDROOK_MAX_SPEED;
    } else {
        rook->m_acceleration = SPACE_MINDROOK_NORMAL_ACCELERATE;
        rook->m_speed = v;
    }
    rook->AddDistance((rook->m_speed + oldSpeed) / 2.0f * seconds);

    CFlyWorm* hero = rook->m_target;
    if (hero)
        rook->SetFace2(rook->m_trackAngle >= hero->m_trackAngle);
    const int frame = rook->m_curAFrame;
    // A shield bump moves the rival on every frame and never the hero. Otherwise the rival moves
    // up to frame 2 and the hero up to frame 3.
    if (rook->m_bShieldBump || frame <= CSpaceMindRook::BUMP_BOTH_LAST_FRAME)
        rook->m_trackAngle = CSpaceMindRook::Clamped(
            rook->m_trackAngle + (rook->m_bAngleDown ? -CSpaceMindRook::BUMP_STEP : CSpaceMindRook::BUMP_STEP));
    if (!rook->m_bShieldBump && frame <= CSpaceMindRook::BUMP_HERO_LAST_FRAME) {
        if (hero) {
            hero->m_trackAngle = CSpaceMindRook::Clamped(
                hero->m_trackAngle + (rook->m_bPushHeroDown ? -CSpaceMindRook::BUMP_STEP : CSpaceMindRook::BUMP_STEP));
            hero->m_bSteerLocked = true;
        }
    } else if (frame > CSpaceMindRook::BUMP_QUIET_FRAME) {
        // From frame 5 on the hero may steer again. A rocket still touching restarts the bump, and
        // if several touch, the last index stays the target.
        if (hero)
            hero->m_bSteerLocked = false;
        IActorLevel* level = IActorLevel::Current();
        const int heroes = level ? level->GetMainPlayerCount() : 0;
        for (int i = 0; i < heroes; ++i) {
            if (rook->IsCollideWithHero(i)) {
                rook->m_target = CSpaceObject::GetHero(i);
                rook->ResetCollideState();
            }
        }
    }
    rook->CalculatePosAndScale();
}

CState* CSpaceMindRookStateFlyCollide::CheckChange2Normal(CStateMachine* machine)
{
    CSpaceMindRook* rook = CSpaceMindRook::CastPointer(machine);
    if (!rook->HasEnded())
        return nullptr;
    // Greater means slower here, so a rival that is below its top speed leaves the bump at top
    // speed.
    if (SPACE_MINDROOK_MAX_SPEED < rook->m_speed)
        rook->m_speed = SPACE_MINDROOK_MAX_SPEED;
    return CSpaceMindRookStateFlyNormal::GetSingletonPtr();
}
