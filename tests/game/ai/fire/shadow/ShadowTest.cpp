/*
 * Runs a shadow frame by frame through its two states and checks how it picks a hero, aims and
 * steers its lunge, bites and dies. Each test adds its heroes first, then takes a shadow that
 * lurks or already lunges, changes positions, speed or time, and reads the fields after the next
 * frame. Lurking hands over to biting once a hero is near and the pause has passed; a touch after
 * a further pause leads back. The pause is measured on the shared timer, which the frames advance
 * and some tests set ahead by hand.
 */
#include "ai/fire/shadow/CShadow.h"
#include "ai/fire/shadow/CShadowBite.h"
#include "ai/fire/shadow/CShadowInit.h"

#include "game/ai/fire/shadow/ShadowTestSupport.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::vector2df;

class Shadow : public test::ShadowTest
{
protected:
    // Lunging at the hero near it from where it lurked, woken in a frame of 20 ms.
    CShadow* bitingShadow()
    {
        // One more millisecond than the pause has already been lurked, so the very next frame
        // wakes it. A hero nearer than 300 px on both axes has to be added before this is called.
        CShadow* shadow = lurkingShadow(CShadow::PAUSE_MS + 1);
        frame(*shadow);
        EXPECT_EQ(shadow->GetCurrentState(), CShadowBite::GetSingletonPtr());
        return shadow;
    }
};

TEST_F(Shadow, ItLurksFacingTheNearestHeroAndWakesForOneNearerThan300PxOnBothAxesAfterThePause)
{
    // The limits hold for each axis alone and are exclusive: 299 on both wakes it, although that
    // is some 423 px in a straight line, while 300 on one axis does not. The pause is exclusive
    // too: 601 ms wakes it, 600 does not.
    const struct
    {
        float dx;
        float dy;
        unsigned lurkedMs;
        bool wakes;
    } cases[] = {
        {299.0f, 299.0f, 601, true},   {-299.0f, -299.0f, 601, true}, {299.9f, 0.0f, 601, true},
        {300.0f, 0.0f, 601, false},    {0.0f, 300.0f, 601, false},    {-300.0f, 10.0f, 601, false},
        {299.0f, 299.0f, 600, false},  {10.0f, 10.0f, 580, false},
    };
    for (const auto& c : cases) {
        // The hero stands dx, dy from the shadow; the frame adds 20 ms.
        test::MechanismHero& hero = addHero(X + c.dx, Y + c.dy);
        CShadow* shadow = lurkingShadow(c.lurkedMs - 20);
        EXPECT_EQ(shadow->m_curAnim, CShadow::ANIM_LURK);
        frame(*shadow);
        const bool woke = shadow->GetCurrentState() == CShadowBite::GetSingletonPtr();
        EXPECT_EQ(woke, c.wakes) << c.dx << " " << c.dy << " " << c.lurkedMs;
        if (woke) {
            EXPECT_EQ(shadow->m_boundActor, &hero);
            EXPECT_EQ(shadow->m_curAnim, CShadow::ANIM_BITE);
        } else {
            EXPECT_EQ(shadow->m_pos, vuz::core::vector3df(static_cast<float>(X), static_cast<float>(Y), 0.0f)) << "a lurking shadow stays put";
        }
        // A hero straight above or below, with dx at 0, leaves it facing left.
        EXPECT_EQ(shadow->IsFace2Right(), c.dx > 0.0f);
        // The fixture's heroes and both lists of the level are emptied together, so that the next
        // case has a single hero to choose from.
        Heroes.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(Shadow, ALurkingShadowTurnsToWhicheverHeroIsNearest)
{
    // The names fit only the first placing, 1000 px to the right against 800 to the left. Then
    // 1200 on the left loses to 1000 on the right, and last the hero called far comes to 100 px on
    // the left.
    test::MechanismHero& far = addHero(X + 1000, Y);
    test::MechanismHero& near = addHero(X - 800, Y);
    CShadow* shadow = lurkingShadow();
    EXPECT_FALSE(shadow->IsFace2Right());
    moveHero(near, X - 1200, Y);
    frame(*shadow);
    EXPECT_TRUE(shadow->IsFace2Right()) << "the other hero is nearer now";
    moveHero(far, X - 100, Y);
    frame(*shadow);
    EXPECT_FALSE(shadow->IsFace2Right());
    // At 100 px the hero is near enough to wake it, so the pause alone still holds it back.
    EXPECT_EQ(shadow->GetCurrentState(), CShadowInit::GetSingletonPtr()) << "only after the pause";
}

TEST_F(Shadow, ItLungesAtAPoint150PxAboveTheHero)
{
    addHero(X - 200, Y + 250);
    CShadow* shadow = bitingShadow();
    // The point aimed at is Y + 250 - 150, or Y + 100, which with the 200 px to the left gives
    // (-200, 100).
    EXPECT_EQ(shadow->m_lungeDir, vector2df(-200.0f, 100.0f));
    EXPECT_FALSE(shadow->IsFace2Right());
    // Not touching: it steers at 1500 px/s^2 along the lunge.
    const vector2df a = shadow->m_a;
    EXPECT_NEAR(a.getLength(), CShadow::STEER_ACCELERATION, 0.01f);
    // The ratio of -200 to 100 is kept, so only the length of the lunge is replaced by the fixed
    // acceleration.
    EXPECT_NEAR(a.X / a.Y, -2.0f, 1e-4f);
    // It started from rest, so its speed after one frame of 20 ms is the acceleration times 0.02:
    // about -26.8 and 13.4 px/s.
    EXPECT_NEAR(shadow->m_v.X, a.X * 0.02f, 0.01f);
    EXPECT_NEAR(shadow->m_v.Y, a.Y * 0.02f, 0.01f);
}

TEST_F(Shadow, Between75And150PxAboveTheHeroItLungesOnlySideways)
{
    // With the hero 160 px below, the point aimed at is 10 px below the shadow and it goes down;
    // with 75 it is 75 px above and it goes up. From 76 to 149 the vertical part is dropped
    // altogether, so both ends of the band are tried from either side.
    const struct
    {
        float above;
        int vertical; // -1 up, 0 none, 1 down
    } cases[] = {{100.0f, 0}, {76.0f, 0}, {149.0f, 0}, {75.0f, -1}, {60.0f, -1}, {160.0f, 1}};
    for (const auto& c : cases) {
        addHero(X + 250, Y + c.above);
        CShadow* shadow = bitingShadow();
        for (int i = 0; i < 5; ++i)
            frame(*shadow);
        // Only the sign of the vertical speed matters here. The comparison with zero is exact
        // because a lunge without a vertical part never adds any.
        const int vertical = shadow->m_v.Y < 0.0f ? -1 : shadow->m_v.Y > 0.0f ? 1 : 0;
        EXPECT_EQ(vertical, c.vertical) << c.above;
        EXPECT_GT(shadow->m_v.X, 0.0f) << c.above;
        if (c.vertical == 0) {
            EXPECT_EQ(shadow->m_lungeDir.Y, 0.0f) << c.above;
            EXPECT_EQ(shadow->m_pos.Y, static_cast<float>(Y)) << c.above;
        }
        Heroes.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
    }
}

TEST_F(Shadow, ItsSpeedIsCappedAt3000PxPerSecondAndTheCapStopsTheAcceleration)
{
    test::MechanismHero& hero = addHero(X + 250, Y + 150);
    CShadow* shadow = bitingShadow();
    // Taken far off sideways, so that the shadow neither touches the hero nor passes it during the
    // frames below.
    moveHero(hero, X + 5000, Y + 150);
    // The first speed is 5000 px/s long and must come out as (2400, 1800): scaled to 3000 with its
    // direction kept. The last lies just 1 px/s over the cap.
    const vector2df fast[] = {{4000.0f, 3000.0f}, {3500.0f, 0.0f}, {3001.0f, 0.0f}};
    for (const vector2df& v : fast) {
        shadow->SetV(v);
        frame(*shadow);
        EXPECT_NEAR(shadow->m_v.getLength(), CShadow::MAX_SPEED, 0.01f) << v.X << " " << v.Y;
        EXPECT_NEAR(shadow->m_v.X / shadow->m_v.getLength(), v.X / v.getLength(), 1e-5f) << "in its own direction";
        EXPECT_EQ(shadow->m_a, vector2df(0.0f, 0.0f));
    }
    // Below the cap the next update steers again.
    shadow->SetV(1000.0f, 0.0f);
    frame(*shadow);
    // The hero is 150 px below, so the point aimed at is level with the shadow and the whole
    // acceleration goes sideways.
    EXPECT_NEAR(shadow->m_a.X, CShadow::STEER_ACCELERATION, 0.01f);
}

TEST_F(Shadow, TouchingItsHeroItBitesEveryFrameAtTheShadowsPriceButRecordsAGeneralAttack)
{
    test::MechanismHero& hero = addHero(X, Y + 30);
    CShadow* shadow = bitingShadow();
    for (int i = 0; i < 10; ++i) {
        // The hero is moved along with the shadow, so they touch in every pass.
        moveHero(hero, shadow->m_pos.X, shadow->m_pos.Y + 30.0f);
        // The frame in which bitingShadow woke it has already bitten once, so the first pass only
        // checks. With nine more frames that makes the ten bites counted below.
        if (i > 0)
            frame(*shadow);
        EXPECT_EQ(hero.m_attacker.attacker, shadow) << i;
        EXPECT_EQ(hero.m_attacker.damage, 100) << i;
        EXPECT_EQ(hero.m_attacker.kind, ACTOR_ATTACK_GENERAL) << "kept as the game records it";
        // While touching, the acceleration is the lunge itself times a factor. The fixed 1500
        // px/s^2 is for a shadow that does not touch.
        EXPECT_NEAR(shadow->m_a.Y, shadow->m_lungeDir.Y * CShadow::LUNGE_ACCELERATION, 0.01f) << i;
    }
    EXPECT_EQ(hero.DamageKinds, std::vector<int>(10, ACTOR_ATTACK_SHADOW)) << "priced as the shadow's bite";

    // After the pause a touch ends the lunge, and hurts no more on that frame.
    Timer->SetCurrentTime(Timer->GetCurrentTime() + CShadow::PAUSE_MS);
    moveHero(hero, shadow->m_pos.X, shadow->m_pos.Y + 30.0f);
    frame(*shadow);
    EXPECT_EQ(shadow->GetCurrentState(), CShadowInit::GetSingletonPtr());
    // No attacker is recorded, so going back to lurking took the place of the bite in that update.
    EXPECT_EQ(hero.m_attacker.attacker, nullptr);
    EXPECT_EQ(shadow->m_lastFrame, 0);
    EXPECT_EQ(shadow->m_v, vector2df(0.0f, 0.0f));
}

TEST_F(Shadow, OvershootingAfterThePauseItStopsAndLungesAnewElseItTurnsItsLungeAround)
{
    addHero(X + 250, Y + 150);
    CShadow* shadow = bitingShadow();

    // Moving away from its point before the pause: the lunge only turns.
    shadow->SetV(-500.0f, 0.0f);
    shadow->m_lungeDir = vector2df(-100.0f, 0.0f);
    frame(*shadow);
    EXPECT_GT(shadow->m_lungeDir.X, 0.0f);
    // Steering adds at most 1500 * 0.02 = 30 px/s in the frame, so it still flies at about -470.
    // Had it been stopped, the speed would be near zero.
    EXPECT_LT(shadow->m_v.X, -400.0f) << "still flying off";

    // After it: stopped, a new lunge from where it is.
    Timer->SetCurrentTime(Timer->GetCurrentTime() + CShadow::PAUSE_MS + 1);
    shadow->SetV(-500.0f, 0.0f);
    // Read before the frame, since the new lunge is measured from where the shadow stood when it
    // stopped.
    const float x = shadow->m_pos.X;
    frame(*shadow);
    EXPECT_NEAR(shadow->m_lungeDir.X, X + 250 - x, 0.01f);
    EXPECT_EQ(shadow->m_lungeDir.Y, 0.0f);
    EXPECT_TRUE(shadow->IsFace2Right());
    // The old -500 must be gone: the speed is what one frame of the new lunge gives from rest.
    EXPECT_NEAR(shadow->m_v.X, shadow->m_lungeDir.X * CShadow::LUNGE_ACCELERATION * 0.02f, 0.01f);
    EXPECT_EQ(shadow->GetCurrentState(), CShadowBite::GetSingletonPtr());
}

TEST_F(Shadow, EachPassOfTheBiteGrowlsAtStep2AndCrunchesAtStep6)
{
    addHero(X + 290, Y);
    CShadow* shadow = bitingShadow();
    // Eight steps of one tick each: a pass lasts 375 ms.
    const float passMs = 8 * 1000.0f / AnimObject2D::DEFAULT_FPS;
    for (int pass = 1; pass <= 2; ++pass) {
        // 375 ms is 18.75 frames, cut to 18 and raised by one: 19 frames, or 380 ms, just over one
        // pass. The small excess does not reach step 2 of the next pass, so each sound is heard
        // once more per round.
        for (int i = 0; i < static_cast<int>(passMs / 20.0f) + 1; ++i)
            frame(*shadow);
        ASSERT_EQ(shadow->GetCurrentState(), CShadowBite::GetSingletonPtr());
        EXPECT_EQ(playedCount(CShadow::GROWL_SOUND), pass);
        EXPECT_EQ(playedCount(CShadow::CRUNCH_SOUND), pass);
    }
}

TEST_F(Shadow, HitForItsWholeHPItIsRemovedInThatUpdateWithItsCryAndTheDeathEffect)
{
    // At 1000 px the hero is too far to wake it, so the shadow is hit while it lurks.
    test::MechanismHero& hero = addHero(X + 1000, Y);
    CShadow* shadow = lurkingShadow();
    EXPECT_EQ(shadow->GetHP(), 50);

    shadow->AddAttacker(&hero, 30, WORM_ATTACK_WHIP);
    frame(*shadow);
    EXPECT_EQ(shadow->GetHP(), 20);
    EXPECT_FALSE(shadow->m_bRemoved);
    EXPECT_TRUE(dieRequests().empty());

    // Moved away from where it was made, so that the place of the effect shows that its present
    // position is used.
    shadow->SetPosition(1100.0f, 420.0f, 0.0f);
    shadow->AddAttacker(&hero, 80, WORM_ATTACK_PLASMA);
    frame(*shadow);
    // 80 is more than the 20 HP left, and the HP stop at 0 instead of going below.
    EXPECT_EQ(shadow->GetHP(), 0);
    EXPECT_TRUE(shadow->m_bRemoved);
    EXPECT_EQ(playedCount(CShadow::DEATH_SOUND), 1);
    ASSERT_EQ(dieRequests().size(), 1u);
    EXPECT_EQ(dieRequests()[0].x, 1100.0f);
    EXPECT_EQ(dieRequests()[0].y, 420.0f);
    EXPECT_TRUE(shadow->CheckInActivate(0.0f, 0.0f)) << "the level takes it out next";
    // Asked at its own position, where nothing but its removal can keep it from being activated
    // again.
    EXPECT_FALSE(shadow->CheckActivate(1100.0f, 420.0f));

    // Hit again before the level took it out: it does not die twice.
    shadow->AddAttacker(&hero, 80, WORM_ATTACK_WHIP);
    frame(*shadow);
    EXPECT_EQ(playedCount(CShadow::DEATH_SOUND), 1);
    EXPECT_EQ(dieRequests().size(), 1u);
}

} // namespace
