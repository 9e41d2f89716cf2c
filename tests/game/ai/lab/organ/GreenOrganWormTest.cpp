/*
 * Drives a green organ through its life one simulated frame at a time and checks what each state
 * does. The fixture builds organs at successive stages: loaded from a level record, past its
 * blinking and open to attack, or burst with its worms out. Tests queue hits with AddAttacker and
 * call frame() to advance the clock and run Update(), where states change and queued hits take
 * effect. Heroes must be added before the frame that is to aim at them or touch them. Leaving play
 * is checked separately, by calling CheckInActivate and InActivate directly.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/lab/organ/CGreenOrganWormStateDead.h"
#include "ai/lab/organ/CGreenOrganWormStateInit.h"
#include "ai/lab/organ/CGreenOrganWormStateNormal.h"
#include "ai/lab/organ/CGreenOrganWormStateOrganAttack.h"
#include "ai/lab/worm/CAttachWormInitState.h"
#include "ai/lab/worm/CAttachWormStaticFunc.h"

#include "game/ai/lab/organ/OrganTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using test::LabHero;
using test::ORGAN_X;
using test::ORGAN_Y;
using vuz::core::vector2df;

// Far from the organ: no contact.
const float FAR_FROM_ORGAN = 600.0f;

class GreenOrgan : public test::LabWorldTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it prepares the tables, effects and clock; the
        // sprite then has to be written before a test loads its first organ.
        LabWorldTest::SetUp();
        writeClassSprite(test::GREEN_ORGAN_SPRITE,
                         test::boxAnimationsSprite("organ.bmp", test::ORGAN_ANIMS, test::ORGAN_BOX, 2, 2));
    }

    // An organ loaded from a record at (ORGAN_X, ORGAN_Y) as the level loads it.
    std::unique_ptr<CGreenOrganWorm> loaded()
    {
        // make() forces a Lua refresh while the constructor runs, so the tuning comes from the
        // test's script. The organ is handed back loaded but not activated.
        std::unique_ptr<CGreenOrganWorm> organ = make<CGreenOrganWorm>();
        EXPECT_TRUE(organ->Init(
            record(CGreenOrganWorm::CLASS_ID, static_cast<int>(ORGAN_X), static_cast<int>(ORGAN_Y)).data()));
        return organ;
    }

    // Activated and through its blinking: a target, in Normal.
    std::unique_ptr<CGreenOrganWorm> awake()
    {
        std::unique_ptr<CGreenOrganWorm> organ = loaded();
        organ->Activate();
        // frameWhile gives up after 500 frames (10 s of game time) without reporting it, so an
        // organ that never becomes a target shows up as a failed check in the calling test.
        frameWhile(*organ, [&] { return organ->m_autoAimMask == 0; });
        return organ;
    }

    // Killed by a whip in Normal and through its death animation: hidden,
    // its worms out.
    std::unique_ptr<CGreenOrganWorm> burst()
    {
        std::unique_ptr<CGreenOrganWorm> organ = awake();
        // The hit is only queued here; the next frame acts on it. The loop below relies on awake()
        // returning a visible organ: with a hidden one it would run no frame at all.
        organ->AddAttacker(&Hitter, 1, WORM_ATTACK_WHIP);
        frameWhile(*organ, [&] { return organ->m_visible; });
        return organ;
    }
};

TEST_F(GreenOrgan, LoadsWithThreePooledWormsOfItsOwnSpriteAndTheTablesHitPoints)
{
    // Has to be set before the organ is loaded: difficulty 1 selects the "normal" factor of 2, so
    // CROW's 80 becomes 160.
    Level.Difficulty = 1;
    std::unique_ptr<CGreenOrganWorm> organ = loaded();
    EXPECT_EQ(organ->GetType(), TQ_MESSAGE_TAG_GREEN_ORGAN_WORM);
    EXPECT_EQ(organ->m_classId, 60);
    EXPECT_FALSE(organ->HasCollision());
    EXPECT_TRUE(organ->m_playing);
    EXPECT_EQ(organ->GetMaxHP(), 160) << "CROW, scaled by the difficulty";
    EXPECT_FLOAT_EQ(CGreenOrganWorm::GREEN_ORGAN_ATTACK_VX, 320.0f) << "read from lab_params";
    for (CAttachActor* worm : organ->m_worms) {
        ASSERT_NE(worm, nullptr);
        EXPECT_TRUE(worm->m_bInUse);
        EXPECT_EQ(worm->m_owner, organ.get());
        EXPECT_EQ(worm->GetType(), TQ_MESSAGE_TAG_ATTACH_ACTOR);
        EXPECT_EQ(worm->GetMaxHP(), 60) << "ATTACHWORM, not scaled";
        EXPECT_EQ(worm->m_spawnPos, vector2df(ORGAN_X, ORGAN_Y));
    }
    // The raw pointer is kept because the worm belongs to the pool and can still be read after the
    // organ that borrowed it is destroyed.
    CAttachActor* first = organ->m_worms[0];
    organ.reset();
    EXPECT_FALSE(first->m_bInUse) << "given back to the pool with the organ";
}

TEST_F(GreenOrgan, BlinksHiddenFirstEveryHundredMsForHalfTheWaitThenBecomesATarget)
{
    std::unique_ptr<CGreenOrganWorm> organ = loaded();
    organ->Activate();
    EXPECT_EQ(organ->GetCurrentState(), CGreenOrganWormStateInit::GetSingletonPtr());
    EXPECT_EQ(organ->m_autoAimMask, 0);
    // A frame of 0 ms takes the organ from Init to Normal without moving the clock, so the timer
    // values below count from exactly 0.
    frame(*organ, 0);
    ASSERT_EQ(organ->GetCurrentState(), CGreenOrganWormStateNormal::GetSingletonPtr());
    EXPECT_FALSE(organ->m_bFaceRight);

    // Each ms is added to the clock of the row before. The organ is hidden in even hundreds and
    // shown in odd ones: 99 is hidden, 100 to 199 shown, 200 hidden, 999 shown. At 1000, half the
    // 2000 ms wait, it stays shown and becomes a target.
    const struct
    {
        unsigned ms;
        float timer;
        bool visible;
        bool target;
    } steps[] = {
        {99, 99.0f, false, false},  {1, 100.0f, true, false},   {99, 199.0f, true, false},
        {1, 200.0f, false, false},  {100, 300.0f, true, false}, {699, 999.0f, true, false},
        {1, 1000.0f, true, true},
    };
    for (const auto& s : steps) {
        frame(*organ, s.ms);
        SCOPED_TRACE(s.timer);
        EXPECT_FLOAT_EQ(organ->m_timer, s.timer);
        EXPECT_EQ(organ->m_visible, s.visible);
        EXPECT_EQ(organ->IsAutoAimingTarget(WORM_ATTACK_WHIP), s.target);
        EXPECT_EQ(organ->IsAutoAimingTarget(WORM_ATTACK_SHOOT), s.target);
    }
}

TEST_F(GreenOrgan, LungesAtTheNearestLivingHeroWhenItsClockReachesTheWait)
{
    // The speeds are the 320 and 50 of lab_params; only their signs depend on the hero. Equal
    // coordinates count as neither right nor below, so they give -320 and -50.
    const struct
    {
        const char* what;
        float heroX, heroY;
        bool deadNearerHero;
        vector2df v;
    } cases[] = {
        {"right and below", ORGAN_X + 300, ORGAN_Y + 10, false, {320, 50}},
        {"left and above", ORGAN_X - 300, ORGAN_Y - 10, false, {-320, -50}},
        {"level: not below", ORGAN_X + 300, ORGAN_Y, false, {320, -50}},
        {"same x: not right", ORGAN_X, ORGAN_Y + 300, false, {-320, 50}},
        {"a dead hero nearer on the right", ORGAN_X - 300, ORGAN_Y, true, {-320, -50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Level.Players holds plain pointers into Heroes, so the two lists are always emptied
        // together.
        Heroes.clear();
        Level.Players.clear();
        if (c.deadNearerHero)
            addHero(ORGAN_X + 100, ORGAN_Y).m_bActive = false;
        addHero(c.heroX, c.heroY);
        Played.clear();
        std::unique_ptr<CGreenOrganWorm> organ = awake();
        frameWhile(*organ, [&] { return organ->GetCurrentState() == CGreenOrganWormStateNormal::GetSingletonPtr(); });
        ASSERT_EQ(organ->GetCurrentState(), CGreenOrganWormStateOrganAttack::GetSingletonPtr());
        // 2000 is a whole number of 20 ms frames, so the timer lands exactly on the wait.
        EXPECT_FLOAT_EQ(organ->m_timer, 2000.0f);
        EXPECT_EQ(organ->m_curAnim, CGreenOrganWorm::ANIM_LUNGE);
        EXPECT_EQ(organ->GetV(), c.v);
        EXPECT_EQ(organ->IsFace2Right(), c.v.X > 0);
        EXPECT_EQ(played("SFX/FART4"), 1);

        // It moves while its lunge plays, then waits again, still a target.
        const float startX = organ->m_pos.X;
        frameWhile(*organ, [&] { return organ->GetCurrentState() != CGreenOrganWormStateNormal::GetSingletonPtr(); });
        // At 320 px/s for 187.5 ms the lunge covers 60 px. The tolerance of 9.6 px is one and a
        // half frames of travel (6.4 px each), as the animation doesn't end on a frame boundary.
        EXPECT_NEAR(organ->m_pos.X - startX, c.v.X * test::ANIM_MS / 1000.0f, std::fabs(c.v.X) * 0.03f);
        EXPECT_EQ(organ->GetV(), vector2df(0, 0));
        EXPECT_FLOAT_EQ(organ->m_timer, 20.0f) << "restarted, counting from the frame it came back";
        frame(*organ);
        EXPECT_TRUE(organ->m_visible) << "no more blinking";
        EXPECT_EQ(organ->m_autoAimMask, -1);
    }
}

TEST_F(GreenOrgan, WithNoHeroToAimAtItKeepsItsCourse)
{
    // No hero was added, so the lunge still starts on time but leaves the speed at zero and the
    // facing unchanged.
    std::unique_ptr<CGreenOrganWorm> organ = awake();
    frameWhile(*organ, [&] { return organ->GetCurrentState() == CGreenOrganWormStateNormal::GetSingletonPtr(); });
    ASSERT_EQ(organ->GetCurrentState(), CGreenOrganWormStateOrganAttack::GetSingletonPtr());
    EXPECT_EQ(organ->GetV(), vector2df(0, 0));
    EXPECT_EQ(organ->m_pos, vuz::core::vector3df(ORGAN_X, ORGAN_Y, 0));
    EXPECT_FALSE(organ->IsFace2Right());
}

TEST_F(GreenOrgan, TouchingHurtsAHeroWithTheGeneralAttackUnlessHeIsInHisBodyAttack)
{
    // The organ's box is x 980 .. 1020, y 460 .. 500.
    const struct
    {
        const char* what;
        float x;
        float carry;
        bool hurt;
    } cases[] = {
        {"overlapping", ORGAN_X + 25, 0.0f, true},
        {"edge to edge", ORGAN_X + 30, 0.0f, false},
        {"overlapping in a body attack", ORGAN_X + 25, 300.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Heroes.clear();
        Level.Players.clear();
        LabHero& hero = addHero(c.x, ORGAN_Y);
        hero.m_carrySpeedX = c.carry;
        std::unique_ptr<CGreenOrganWorm> organ = loaded();
        organ->Activate();
        frame(*organ);
        // frame() clears the heroes' attackers before it updates, so only this second frame's
        // contact is judged. The organ is still hidden and blinking by then, yet it hurts.
        frame(*organ);
        if (c.hurt) {
            ASSERT_TRUE(hero.HasAttacker());
            EXPECT_EQ(hero.GetAttackerInfo(0).attacker, organ.get());
            EXPECT_EQ(hero.GetAttackerInfo(0).kind, ACTOR_ATTACK_GENERAL);
            // 100 is what LabHero::GetDamageFrom returns for any kind, not the table's 7 for a
            // general attack.
            EXPECT_EQ(hero.GetAttackerInfo(0).damage, 100);
        } else {
            EXPECT_FALSE(hero.HasAttacker());
        }
    }
}

TEST_F(GreenOrgan, AnyFirstHitEndsItAndItsDeathLetsOutThreeWormsAroundIt)
{
    addHero(ORGAN_X + FAR_FROM_ORGAN, ORGAN_Y);
    std::unique_ptr<CGreenOrganWorm> organ = awake();
    const int hp = organ->GetHP();
    organ->AddAttacker(Heroes[0].get(), 1, WORM_ATTACK_SHOOT);
    frame(*organ);
    ASSERT_EQ(organ->GetCurrentState(), CGreenOrganWormStateDead::GetSingletonPtr());
    EXPECT_EQ(organ->m_curAnim, CGreenOrganWorm::ANIM_DEAD);
    EXPECT_EQ(organ->GetHP(), hp) << "the damage is never applied";
    EXPECT_FALSE(organ->m_bBodyKill);

    const int frames = frameWhile(*organ, [&] { return organ->m_visible; });
    // The animation's 187.5 ms is no multiple of 20, so 9 or 10 frames (180 or 200 ms) pass; 8 or
    // 11 would not.
    EXPECT_NEAR(frames * 20.0f, test::ANIM_MS, 21.0f);
    EXPECT_FALSE(organ->m_playing);
    EXPECT_EQ(organ->m_autoAimMask, 0);
    EXPECT_FALSE(organ->m_bRemoved);
    EXPECT_TRUE(puffs().empty());
    const vector2df offsets[] = {{-20, 0}, {0, 10}, {20, 0}};
    for (int i = 0; i < CGreenOrganWorm::WORM_COUNT; ++i) {
        SCOPED_TRACE(i);
        CAttachActor* worm = organ->m_worms[i];
        EXPECT_TRUE(worm->m_bActive);
        EXPECT_EQ(worm->GetCurrentState(), CAttachWormInitState::GetSingletonPtr());
        EXPECT_EQ(worm->m_curAnim, CAttachWormStaticFunc::ANIM_FALL);
        EXPECT_EQ(worm->GetHP(), 60);
        EXPECT_NEAR(worm->m_pos.X, ORGAN_X + offsets[i].X, 0.01f);
        EXPECT_NEAR(worm->m_pos.Y, ORGAN_Y + offsets[i].Y, 0.01f);
    }

    // The organ updates its worms: they fall.
    frame(*organ);
    for (CAttachActor* worm : organ->m_worms)
        EXPECT_GT(worm->GetV().Y, 0.0f);
}

TEST_F(GreenOrgan, ABodyAttackKillsItOutrightWithThePuffAndNoWorms)
{
    std::unique_ptr<CGreenOrganWorm> organ = loaded();
    organ->Activate();
    frame(*organ);
    // Still blinking: no weapon may aim at it, the body attack still hits.
    ASSERT_EQ(organ->m_autoAimMask, 0);
    organ->AddAttacker(&Hitter, 5, CGreenOrganWorm::WORM_ATTACK_BODY);
    frame(*organ);
    ASSERT_EQ(organ->GetCurrentState(), CGreenOrganWormStateDead::GetSingletonPtr());
    EXPECT_TRUE(organ->m_bBodyKill);
    organ->m_visible = true;
    // A body kill sets m_bRemoved by itself once the death has played, whereas an organ that let
    // its worms out stays unremoved until CheckInActivate finds them gone.
    frameWhile(*organ, [&] { return !organ->m_bRemoved; });
    EXPECT_TRUE(organ->m_bRemoved);
    ASSERT_EQ(puffs().size(), 1u);
    EXPECT_FLOAT_EQ(puffs()[0].x, ORGAN_X);
    EXPECT_FLOAT_EQ(puffs()[0].y, ORGAN_Y);
    for (CAttachActor* worm : organ->m_worms)
        EXPECT_FALSE(worm->m_bActive);
    // The organ's own position is passed in, so distance can't be the reason it goes out of play.
    EXPECT_TRUE(organ->CheckInActivate(ORGAN_X, ORGAN_Y)) << "out of play in the same frame's pass";
}

TEST_F(GreenOrgan, KilledByTheBodyAttackWhileItsBlinkHidesItItStillDiesInSightAndLeaves)
{
    std::unique_ptr<CGreenOrganWorm> organ = loaded();
    organ->Activate();
    frame(*organ);
    frame(*organ);
    ASSERT_FALSE(organ->m_visible) << "hidden in the first 100 ms of its blinking";
    organ->AddAttacker(&Hitter, 5, CGreenOrganWorm::WORM_ATTACK_BODY);
    frame(*organ);
    ASSERT_EQ(organ->GetCurrentState(), CGreenOrganWormStateDead::GetSingletonPtr());
    EXPECT_TRUE(organ->m_visible) << "its death is seen";
    EXPECT_EQ(organ->m_curAnim, CGreenOrganWorm::ANIM_DEAD);
    // The death lasts its full animation even though the hit came while the organ was hidden:
    // again 9 or 10 frames.
    const int frames = frameWhile(*organ, [&] { return !organ->m_bRemoved; });
    EXPECT_NEAR(frames * 20.0f, test::ANIM_MS, 21.0f);
    EXPECT_TRUE(organ->m_bRemoved);
    EXPECT_EQ(puffs().size(), 1u);
    EXPECT_TRUE(organ->CheckInActivate(ORGAN_X, ORGAN_Y));
}

TEST_F(GreenOrgan, AHitInTheFrameItsLungeEndsIsLost)
{
    addHero(ORGAN_X + FAR_FROM_ORGAN, ORGAN_Y);
    std::unique_ptr<CGreenOrganWorm> organ = awake();
    frameWhile(*organ, [&] { return organ->GetCurrentState() == CGreenOrganWormStateNormal::GetSingletonPtr(); });
    // Stops once the lunge's animation has ended but before the update that returns to Normal. The
    // hit queued next is dropped by that update.
    frameWhile(*organ, [&] { return !organ->HasEnded(); });
    organ->AddAttacker(Heroes[0].get(), 1, WORM_ATTACK_WHIP);
    frame(*organ);
    EXPECT_EQ(organ->GetCurrentState(), CGreenOrganWormStateNormal::GetSingletonPtr());
    // A second frame shows that the hit was discarded and not merely put off by one update.
    frame(*organ);
    EXPECT_EQ(organ->GetCurrentState(), CGreenOrganWormStateNormal::GetSingletonPtr());

    // Hit during the lunge it dies drifting on.
    frameWhile(*organ, [&] { return organ->GetCurrentState() == CGreenOrganWormStateNormal::GetSingletonPtr(); });
    const vector2df lunge = organ->GetV();
    ASSERT_NE(lunge, vector2df(0, 0));
    organ->AddAttacker(Heroes[0].get(), 1, WORM_ATTACK_WHIP);
    frame(*organ);
    EXPECT_EQ(organ->GetCurrentState(), CGreenOrganWormStateDead::GetSingletonPtr());
    // Dying leaves the speed alone, so the organ goes on drifting with its lunge.
    EXPECT_EQ(organ->GetV(), lunge);
}

TEST_F(GreenOrgan, ItStaysInPlayUntilAllThreeWormsAreGoneThenLeavesForGood)
{
    addHero(ORGAN_X + FAR_FROM_ORGAN, ORGAN_Y);
    std::unique_ptr<CGreenOrganWorm> organ = burst();
    ASSERT_TRUE(organ->m_worms[2]->m_bActive);
    // The check comes before each removal, so it is made with three, two and then one worm left,
    // and the organ must stay in play each time.
    for (int i = 0; i < CGreenOrganWorm::WORM_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(organ->CheckInActivate(ORGAN_X, ORGAN_Y));
        organ->m_worms[i]->m_bRemoved = true;
    }
    // This call does more than answer: with the last worm gone it also marks the organ removed and
    // deactivates the worms, and that mark outlasts InActivate().
    EXPECT_TRUE(organ->CheckInActivate(ORGAN_X, ORGAN_Y));
    EXPECT_TRUE(organ->m_bRemoved);
    for (CAttachActor* worm : organ->m_worms)
        EXPECT_FALSE(worm->m_bActive);
    organ->InActivate();
    EXPECT_FALSE(organ->CheckActivate(ORGAN_X, ORGAN_Y)) << "never again";
}

TEST_F(GreenOrgan, AWormThatLeftTheViewCountsAsGone)
{
    addHero(ORGAN_X + FAR_FROM_ORGAN, ORGAN_Y);
    std::unique_ptr<CGreenOrganWorm> organ = burst();
    organ->m_worms[0]->m_bRemoved = true;
    organ->m_worms[1]->m_bRemoved = true;
    // This worm is not marked removed; it is only 5000 px from the position checked, while the
    // organ itself is right there.
    organ->m_worms[2]->SetPosition(ORGAN_X + 5000, ORGAN_Y, 0);
    EXPECT_TRUE(organ->CheckInActivate(ORGAN_X, ORGAN_Y));
    EXPECT_TRUE(organ->m_bRemoved);
}

TEST_F(GreenOrgan, AnOrganLeftWithoutBeingHitBlinksAgainOnItsNextActivation)
{
    std::unique_ptr<CGreenOrganWorm> organ = awake();
    // Here distance alone takes the organ out of play. It isn't marked removed, so it can be
    // activated again.
    EXPECT_TRUE(organ->CheckInActivate(ORGAN_X + 5000, ORGAN_Y));
    EXPECT_FALSE(organ->m_bRemoved);
    organ->InActivate();
    organ->Activate();
    EXPECT_EQ(organ->m_autoAimMask, 0);
    frame(*organ, 0);
    // 50 ms falls within the first 100 ms of blinking, when the organ is hidden; had the earlier
    // timer been kept, it would still be visible.
    frame(*organ, 50);
    EXPECT_FALSE(organ->m_visible);
}

} // namespace
