/*
 * Moves the hero along a slide, either through the ground's own running or by integrating his
 * speed here. In the second case WorkUpOrSlideDown sets the acceleration and speed limits,
 * KnockedByConveyedStuff may start the knock-down timer, and SteerAndMove combines them into a new
 * position, so their order matters. The contact values m_slideSlope and m_slideFlat serve one
 * frame: they are read, then cleared, and must be written again before the next. In this state
 * m_stateCounter holds the milliseconds of knock-down left.
 */
#include "ai/hero/states/CWormStateSlide.h"

#include "ai/framework/AttackerInfo.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/WormAnimations.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateRun.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"

#include <algorithm>
#include <cstdlib>

namespace {

const int ANIM_WORK_UP = 63;
const int ANIM_SLIDE_DOWN = 64;
// ms: what is left of a knock-down counts while above this.
const float KNOCKED_DOWN = 0.01f;
// Levels whose slides shake stones loose.
const wchar_t* const STONY_LEVELS[] = {L"fyrn_1", L"fyrn_2"};

// The attacker is checked here because callers dereference it straight after a true result.
bool IsConveyedStuff(const AttackerInfo& attack)
{
    return attack.kind == ACTOR_ATTACK_CONVEY_BELT_STUFF && attack.attacker;
}

void HurtUnlessInvincible(CWorm* hero, const AttackerInfo& attack)
{
    if (hero->m_invincibleTime > 0.0f)
        return;
    hero->SetHurt(attack.damage, "randomHurtSnd");
    // Invincibility starts with the damage. One piece can reach this function twice in a frame,
    // from the slide-down step and from the knock-down step, and should cost health once.
    hero->SetInvincible(static_cast<float>(WORM_INVINCIBLE_TIME));
}

// Falling on the hero's head: his box's centre above the stuff's, and
// within half its width of it.
bool HitsFromAbove(CWorm* hero, CActor* stuff)
{
    const vuz::core::rect<int> body = hero->GetActorColBoxInWorld();
    const vuz::core::rect<int> box = stuff->GetActorColBoxInWorld();
    const vuz::core::position2d<int> bodyCentre = body.getCenter();
    const vuz::core::position2d<int> boxCentre = box.getCenter();
    // Both tests are strict, and half the width is a whole number: a box 41 wide accepts offsets
    // up to 19.
    return bodyCentre.Y < boxCentre.Y && std::abs(bodyCentre.X - boxCentre.X) < box.getWidth() / 2;
}

} // namespace

bool CWormStateSlide::Init()
{
    m_stateId = 11;
    m_checkFuncs = {CWormStaticFunc::IsDead, CWormStaticFunc::IsFallWaitWhenSlide, CWormStateSlide::IsFall,
                    CWormStateSlide::IsShoot, CWormStaticFunc::IsExitLevel};
    return true;
}

void CWormStateSlide::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Values left from an earlier slide would push the hero sideways or count as a knock-down on
    // the first frame.
    hero->m_slideSlope = 0.0f;
    hero->m_slideFlat = 0.0f;
    hero->m_stateCounter = 0.0f;
}

void CWormStateSlide::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const float ms = static_cast<float>(FrameIntervalTime());
    // The base update does the moving in this branch. The other one sets the position itself in
    // SteerAndMove and does not call the base.
    if (!CWormBase::IsKeyHeld(GAME_KEY_UP) && hero->m_bOnSlideGround) {
        // Slide Down ground under the Slide box: the ground's own running.
        hero->SetA(0.0f, static_cast<float>(WORM_G));
        hero->UpdateOnSlideGround(CWormBase::IsKeyHeld(GAME_KEY_LEFT), CWormBase::IsKeyHeld(GAME_KEY_RIGHT),
                                  ms / 1000.0f, true);
        CActorState::Update(machine);
    } else {
        hero->SetOnSlideGroundFlag(false);
        float slopeSpeed = 0.0f;
        float bound = 0.0f;
        WorkUpOrSlideDown(hero, ms, slopeSpeed, bound);
        KnockedByConveyedStuff(hero);
        SteerAndMove(hero, ms, slopeSpeed, bound);
    }
    ShakeStones(hero);
}

void CWormStateSlide::WorkUpOrSlideDown(CWorm* hero, float ms, float& slopeSpeed, float& bound)
{
    const float most = static_cast<float>(WORM_SLIDE_UP_MAX_SPEED);
    if (CWormBase::IsKeyHeld(GAME_KEY_UP) && (hero->m_groundFlags & PHY_BOX_TYPE_SLIDE)) {
        hero->AddSlideTime(-ms);
        hero->SetAnimation(ANIM_WORK_UP, -1, false);
        // A flat contact (-1) lifts the bound to 0.
        bound = most + hero->m_slideFlat * most;
        hero->SetA(0.0f, static_cast<float>(WORM_SLIDE_UP_A));
        slopeSpeed = -most * hero->m_slideSlope;
        return;
    }
    // Only the first attacker slot is looked at, here and in KnockedByConveyedStuff.
    const AttackerInfo& attack = hero->GetAttackerInfo(0);
    if (IsConveyedStuff(attack) && HitsFromAbove(hero, attack.attacker)) {
        hero->SetV(0.0f, most);
        HurtUnlessInvincible(hero, attack);
    }
    bound = most;
    hero->SetAnimation(ANIM_SLIDE_DOWN, -1, false);
    hero->SetA(0.0f, static_cast<float>(WORM_G));
    slopeSpeed = 0.0f;
}

void CWormStateSlide::KnockedByConveyedStuff(CWorm* hero)
{
    const AttackerInfo& attack = hero->GetAttackerInfo(0);
    if (!IsConveyedStuff(attack))
        return;
    // Y grows downwards, so the timer starts only when the hero is lower than the stuff. The
    // damage below does not depend on which is higher.
    if (hero->m_pos.Y > attack.attacker->m_pos.Y)
        hero->m_stateCounter = static_cast<float>(WORM_SLIDE_HIT_DOWN_TIME);
    HurtUnlessInvincible(hero, attack);
}

// The state moves the hero itself, at the mean of the old and new speeds,
// the vertical speed kept at or above the bound.
void CWormStateSlide::SteerAndMove(CWorm* hero, float ms, float slopeSpeed, float bound)
{
    // Sideways speed starts afresh from the slope each frame, while vertical speed carries over
    // from the last one.
    float vx = slopeSpeed;
    float vy = hero->GetV().Y;
    // While the timer runs, left and right are ignored and the fall is held to at least the
    // knock-down speed.
    if (hero->m_stateCounter > KNOCKED_DOWN) {
        hero->m_stateCounter -= ms;
        vy = std::max(vy, static_cast<float>(WORM_SLIDE_HIT_DOWN_SPEED));
    } else if (CWormBase::IsKeyHeld(GAME_KEY_LEFT)) {
        hero->SetFace2(false);
        // The stronger leftward speed wins. With a steering speed of 100, a slope speed of -150
        // stays -150, while 50 becomes -100. Steering right mirrors this.
        vx = std::min(-static_cast<float>(WORM_SLIDE_X_SPEED), slopeSpeed);
    } else if (CWormBase::IsKeyHeld(GAME_KEY_RIGHT)) {
        hero->SetFace2(true);
        vx = std::max(static_cast<float>(WORM_SLIDE_X_SPEED), slopeSpeed);
    }
    hero->m_slideSlope = 0.0f;
    hero->m_slideFlat = 0.0f;

    const float t = ms / 1000.0f;
    const vuz::core::vector2df a = hero->GetA();
    const float v0x = vx;
    // The bound is applied to both the old and the new speed, so their mean cannot pass it either.
    // With t 0.02, a start of 100 and an acceleration of 1000, the new speed is 120 and the hero
    // moves 0.02 * 110 = 2.2 down.
    const float v0y = std::max(vy, bound);
    const float v1x = v0x + t * a.X;
    const float v1y = std::max(v0y + t * a.Y, bound);
    hero->SetV(v1x, v1y);
    // The physics body gets the same speed as the hero, so the two do not drift apart.
    if (hero->m_body)
        hero->m_body->SetLinearVelocity(b2Vec2(v1x, v1y));
    hero->SetPosition(hero->m_pos.X + t * (v0x + v1x) / 2.0f, hero->m_pos.Y + t * (v0y + v1y) / 2.0f, 0.0f);
}

void CWormStateSlide::ShakeStones(CWorm* hero)
{
    IActorLevel* level = IActorLevel::Current();
    if (!level || !(hero->m_groundFlags & PHY_BOX_TYPE_SLIDE))
        return;
    // Names are turned into indices through the level's own table and compared with the current
    // one. The effect is played at the hero's position on every update spent on the slide box.
    const int current = level->GetCurLevelId();
    bool stony = false;
    for (const wchar_t* name : STONY_LEVELS) {
        // A table without the level names none: -1 is no level.
        const int index = level->GetLevelIdxByName(name);
        stony = stony || (index >= 0 && index == current);
    }
    CEffectManager* effects = stony ? level->GetEffectManager() : nullptr;
    if (CEffect* stones = effects ? effects->GetEffect(CEffect::TQ_EFFECT_STONE) : nullptr)
        stones->Play(hero->m_pos.X, hero->m_pos.Y, hero->m_pos.Z, 0);
}

void CWormStateSlide::Exit(CStateMachine* machine)
{
    // Working up replaces gravity with its own acceleration, which would otherwise stay on the
    // hero in the next state.
    CWorm::CastPointer(machine)->SetA(0.0f, static_cast<float>(WORM_G));
}

CState* CWormStateSlide::IsFall(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    if (hero->m_groundFlags & PHY_BOX_TYPE_SLIDE)
        return nullptr;
    // In the running pose a fall needs both standing flags clear and downward speed, so a brief
    // loss of footing does not break the run. With no direction held he stays in this state.
    if (hero->m_curAnim == ANIM_RUN) {
        if (!hero->m_bCanStand && !hero->m_bPreCanStand && hero->GetV().Y > 0.0f) {
            hero->SetFlag(HERO_FLAG_FALL);
            return CWormStateJump::GetSingletonPtr();
        }
        if (CWormBase::IsKeyHeld(GAME_KEY_LEFT) || CWormBase::IsKeyHeld(GAME_KEY_RIGHT))
            return CWormStateRun::GetSingletonPtr();
        return nullptr;
    }
    if (hero->IsCanStand())
        return CWormStateWait::GetSingletonPtr();
    // The flag is set before the jump state is returned, so that it is already there when that
    // state is entered.
    hero->SetFlag(HERO_FLAG_FALL);
    return CWormStateJump::GetSingletonPtr();
}

CState* CWormStateSlide::IsShoot(CStateMachine* machine)
{
    return CWorm::CastPointer(machine)->IsCanStand() ? CWormStaticFunc::IsShoot(machine) : nullptr;
}
