/*
 * Brings the hero to rest and keeps him idle until a transition applies. Enter uses the previous
 * state to tell a landing from a mere stop, which decides the sound, the clip and whether a fast
 * slide begins. Update then separates sliding ground from ordinary ground, and on the latter the
 * bare hero from the suited one. The suited idle shares m_stateCounter with Enter, a countdown in
 * milliseconds to the next fidget.
 */
#include "ai/hero/states/CWormStateWait.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/Physics.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CArmor.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/WormAnimations.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStaticFunc.h"
#include "common/input/Keyboard.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

namespace {

const int ANIM_IDLE = 4;
const int ANIM_LAND = 7;
const int ANIM_BARE_IDLE = 79;
const int ANIM_BARE_LAND = 83;
const int ANIM_BARE_FAST_SLIDE = 93;
// Five idle fidgets; each plays once, then the idle loop comes back.
const int WORM_IDLE_ANIMATION_TABLE[5] = {24, 68, 69, 70, 71};
// A fall held at the top speed this long lands heavily.
const float HEAVY_LANDING_FALL_MS = 500.0f;
// Speed and acceleration within this distance of zero do not count as sliding.
const float SLIDING = 0.1f;

void DrawIdleCounter(CWorm* hero)
{
    hero->m_stateCounter =
        static_cast<float>(Math::Rand(WORM_START_IDLE_ANIM_MIN_TIME, WORM_START_IDLE_ANIM_MAX_TIME, 0));
}

// The heavy sound needs both the top falling speed and more than 500 ms of it. A fall of 600 ms at
// top speed is heavy; one of exactly 500 ms, or one whose last speed was below the limit, is
// light.
void PlayLandingSound(const CWorm* hero)
{
    const bool heavy =
        hero->m_lastV.Y >= static_cast<float>(WORM_MAX_FALL_SPEED_Y) && hero->m_maxFallTime > HEAVY_LANDING_FALL_MS;
    CSoundManager::GetSingleton()->PlaySound(heavy ? "SFX/BONK8" : "SFX/RUBRSNP2", 0, false);
}

} // namespace

bool CWormStateWait::Init()
{
    m_stateId = 1;
    m_checkFuncs = {CWormStaticFunc::IsDead,      CWormStaticFunc::IsTransfer,         CWormStaticFunc::IsBindHurt,
                    CWormStaticFunc::IsHurt,      CWormStaticFunc::IsJump,             CWormStaticFunc::IsSquat,
                    CWormStaticFunc::IsFall,      CWormStaticFunc::IsBlown,            CWormStaticFunc::IsCanSlide,
                    CWormStaticFunc::IsShoot,     CWormStaticFunc::IsWhip,             CWormStaticFunc::IsRun,
                    CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsExitLevel, CWormStaticFunc::IsWormSpin};
    return true;
}

bool CWormStateWait::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CWormStateWait::Enter(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const bool landed = CWormStaticFunc::IsNormalStateInTheAir(machine->GetPreviousState(), hero);
    if (!hero->m_bBare && landed)
        PlayLandingSound(hero);
    // The slide goes on with the speed carried from the air.
    if ((hero->m_groundFlags & PHY_BOX_TYPE_SLIDE_FAST) && landed)
        hero->StartFastSlide(true);
    // On ground that slides down, the clip and the speed he came with are left alone; elsewhere he
    // is stopped.
    if (!(hero->m_groundFlags & PHY_BOX_TYPE_SLIDE_DOWN)) {
        if (landed)
            hero->SetAnimation(hero->m_bBare ? ANIM_BARE_LAND : ANIM_LAND, 1, true);
        else
            hero->SetAnimation(hero->m_bBare ? ANIM_BARE_IDLE : ANIM_IDLE, -1, true);
        hero->SetV(0.0f, 0.0f);
    }
    // Comes after the landing clip is chosen, so that putting on a suit can replace the bare
    // landing with the suited idle.
    PutOnLandedArmor(machine, hero);
    DrawIdleCounter(hero);
}

// Only landing on it from a jump puts the suit on.
void CWormStateWait::PutOnLandedArmor(CStateMachine* machine, CWorm* hero)
{
    if (!hero->m_bBare || machine->GetPreviousState() != CWormStateJump::GetSingletonPtr() || !hero->m_msgPool)
        return;
    TQ_MESSAGE_PACK* pack = hero->m_msgPool->GetMsg(0, TQ_MESSAGE_TAG_ARMOR, -1);
    // The dynamic_cast checks that the sender really is a suit; a missing message or another kind
    // of sender gives null and the hero stays bare.
    CArmor* armour = pack ? dynamic_cast<CArmor*>(static_cast<CActor*>(pack->sender)) : nullptr;
    // The suit itself may refuse. Nothing about the hero changes until it has agreed.
    if (!armour || !armour->PutOnArmor())
        return;
    hero->SetAnimation(ANIM_IDLE, -1, true);
    hero->SetBareState(false);
    hero->SetPosition(armour->m_pos.X, armour->m_pos.Y, 0.0f);
    hero->playSound("SFX/DRIP1", true, false, false, 0);
}

void CWormStateWait::Update(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    const float ms = static_cast<float>(FrameIntervalTime());
    UpdateGroundPrelude(hero, false, false);
    if (hero->m_bOnSlideGround) {
        // Letting go of left or right on a slide drops the sideways speed before the slide's own
        // movement is worked out.
        if (CWormBase::WasKeyReleased(GAME_KEY_LEFT | GAME_KEY_RIGHT))
            hero->ResetVX();
        // The slide takes seconds where the frame time is in milliseconds: 20 ms becomes 0.02.
        hero->UpdateOnSlideGround(false, false, ms / 1000.0f, true);
    } else {
        // Stops leftover speed every frame on firm ground, except during a fast slide, which lives
        // on that speed.
        if (!hero->m_bFastSlide && (hero->m_groundFlags & (PHY_BOX_TYPE_GROUND | PHY_BOX_TYPE_SOLID)))
            hero->SetV(0.0f, 0.0f);
        if (hero->m_bBare)
            UpdateBareIdle(hero);
        else
            UpdateSuitedIdle(hero, ms);
    }
    // A spin launch still carrying the hero hurts what it runs into.
    if (hero->IsCanAttackByBody())
        hero->AttackByBody();
    CActorState::Update(machine);
}

// Lets the landing clip finish, then shows the sliding pose only if speed and acceleration point
// the same way, each beyond SLIDING. Speed 3 with acceleration 2 slides to the right; speed 3 with
// acceleration -2 falls through to the plain idle.
void CWormStateWait::UpdateBareIdle(CWorm* hero)
{
    if (hero->m_curAnim == ANIM_BARE_LAND && !hero->HasEnded())
        return;
    if (hero->m_bFastSlide) {
        const float vx = hero->GetV().X;
        const float ax = hero->GetA().X;
        if (vx < -SLIDING && ax < -SLIDING) {
            hero->SetAnimation(ANIM_BARE_FAST_SLIDE, -1, false);
            hero->SetFace2(false);
            return;
        }
        if (vx > SLIDING && ax > SLIDING) {
            hero->SetAnimation(ANIM_BARE_FAST_SLIDE, -1, false);
            hero->SetFace2(true);
            return;
        }
    }
    hero->SetAnimation(ANIM_BARE_IDLE, -1, false);
}

void CWormStateWait::UpdateSuitedIdle(CWorm* hero, float ms)
{
    // The end of a landing or a fidget leads back to the idle loop here, as does a slide clip left
    // over from sliding ground.
    if (hero->HasEnded() || hero->m_curAnim == ANIM_SLIDE)
        hero->SetAnimation(ANIM_IDLE, -1, false);
    if (hero->m_bFastSlide)
        return;
    // The countdown also runs during landings and fidgets, though a fidget can start only from the
    // idle loop. If 2000 ms are drawn as a 700 ms fidget starts, about 1300 ms of idling follow
    // it. A fast slide halts the count.
    hero->m_stateCounter -= ms;
    if (hero->m_curAnim == ANIM_IDLE && hero->m_stateCounter <= 0.0f) {
        // The bounds must match the five entries of the table.
        hero->SetAnimation(WORM_IDLE_ANIMATION_TABLE[Math::Rand(0, 4, 0)], 1, true);
        DrawIdleCounter(hero);
    }
}

void CWormStateWait::Exit(CStateMachine* machine)
{
    CWorm* hero = CWorm::CastPointer(machine);
    // Another ground state may take the fast slide over; any other next state ends it.
    if (!CWormStaticFunc::IsNormalStateOnGround(machine->m_nextState, hero))
        hero->EndFastSlide(false);
}
