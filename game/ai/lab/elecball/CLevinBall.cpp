/*
 * Runs a hidden trap on two flags and a clock: one flag starts the clock, and visibility marks the
 * discharge. Update looks for a step, counts, shows the ball when the delay is over, attacks while
 * it is visible and clears all three when the animation ends. Further steps during the delay do
 * not restart the count.
 */
#include "ai/lab/elecball/CLevinBall.h"

#include "ai/framework/CActorInitState.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/IMainPlayer.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/LabTuning.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"

float CLevinBall::LEVIN_BALL_TRIGGER_DELAY_TIME = 1000.0f;

namespace {

void ReadBallTuning()
{
    CLevinBall::LEVIN_BALL_TRIGGER_DELAY_TIME =
        getConfigValue<float>("LEVIN_BALL_TRIGGER_DELAY_TIME", LAB_TUNING_TABLE);
}

} // namespace

CLevinBall::CLevinBall() : m_chargeTime(0), m_bTriggered(false)
{
    m_classId = CLASS_ID;
    CLevinBall::Init();
}

bool CLevinBall::Init()
{
    m_playing = true;
    m_type = TQ_MESSAGE_TAG_ELECTRIC;
    m_autoAimMask = 0;
    RefreshLua();
    return true;
}

void CLevinBall::RefreshLua()
{
    // Without a Lua state the compiled-in delay stays in force.
    if (!L)
        return;
    // One flag for all balls, matching the delay, which is static too.
    static bool loaded = false;
    ReadClassTuning(loaded, ReadBallTuning);
}

void CLevinBall::Reset()
{
    CActor::Reset();
    m_chargeTime = 0;
    m_bTriggered = false;
}

void CLevinBall::Activate()
{
    CActor::Activate();
    // Set after the base call, so that the ball starts hidden whatever the base class did to its
    // visibility.
    m_visible = false;
    m_bTriggered = false;
    m_chargeTime = 0;
    ChangeState(CActorInitState::GetSingletonPtr());
}

bool CLevinBall::IsSteppedOn()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    vuz::core::rect<int> upperHalf = GetActorColBoxInWorld();
    // A box from Y 100 to 140 is cut to 100 to 120.
    upperHalf.LowerRightCorner.Y -= (upperHalf.LowerRightCorner.Y - upperHalf.UpperLeftCorner.Y) / 2;
    for (int i = 0; i < level->GetMainPlayerAliveCount(); ++i) {
        CActor* hero = level->GetMainPlayerAlive(i);
        if (!hero)
            continue;
        vuz::core::rect<int> feet = hero->GetActorColBoxInWorld();
        // Leaves the lowest quarter: a hero's box from Y 0 to 80 keeps 60 to 80.
        feet.UpperLeftCorner.Y += 3 * (feet.LowerRightCorner.Y - feet.UpperLeftCorner.Y) / 4;
        // A hero jumping up through it does not set it off.
        if (upperHalf.isRectCollided(feet) && hero->m_v.Y >= 0.0f)
            return true;
    }
    return false;
}

void CLevinBall::Update()
{
    // Also tested during the discharge, but the reset below wipes the result. A hero still
    // standing there starts a new delay in the next frame.
    if (IsSteppedOn())
        m_bTriggered = true;
    if (m_bTriggered)
        m_chargeTime += FrameIntervalTime();
    // The visibility test lets this run once per discharge; otherwise animation and sound would
    // start again every frame.
    if (static_cast<float>(m_chargeTime) > LEVIN_BALL_TRIGGER_DELAY_TIME && !m_visible) {
        SetAnimation(ANIM_DISCHARGE, 1, true);
        playSound("SFX/ELECTRICBUZZ", true, false, false, 0);
        m_visible = true;
    }
    if (m_visible) {
        TryToAttack();
        if (HasEnded()) {
            m_visible = false;
            m_bTriggered = false;
            m_chargeTime = 0;
        }
    }
    CActor::Update();
}

void CLevinBall::TryToAttack()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return;
    const vuz::core::rect<int> attack = GetAttackBoxInWorld();
    // Goes through all heroes, not just the living ones that can set the trap off. It runs in
    // every visible frame, so a hero who stays in the box is reported repeatedly.
    for (int i = 0; i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        if (!hero || !attack.isRectCollided(hero->GetActorColBoxInWorld()))
            continue;
        IMainPlayer* player = dynamic_cast<IMainPlayer*>(hero);
        hero->AddAttacker(this, player ? player->GetDamageFrom(ACTOR_ATTACK_ELECTRIC) : 0, ACTOR_ATTACK_ELECTRIC);
    }
}
