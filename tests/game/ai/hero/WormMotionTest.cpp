/*
 * Drives the hero's movement methods directly, with no state active, and checks the speed,
 * acceleration, flags and animation they leave behind. Each test sets fields by hand, gives keys
 * through press, release and snapshotKeys, or a contact through the message pool, then calls a
 * service once per simulated frame. The fixture fixes the tuning globals to round numbers, so the
 * expected values can be worked out by hand from a 100 ms frame. Y points down: gravity is a
 * positive acceleration and a rising hero has a negative Y speed.
 */
#include "ai/hero/CWorm.h"

#include "ai/framework/triggers/CTriggerSuperJump.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vuz::core::vector2df;

// The hero's movement services, called as its states call them, in frames
// of 100 ms.
class HeroMotion : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because Timer and Hero, used below, belong to the base
        // class.
        HeroStateTest::SetUp();
        Timer->SetIntervalTime(100);
        // Shows up in the tests as an m_a.Y of 1000 whenever plain gravity acts on the hero.
        WORM_G = 1000;
        WORM_JUMP_SPEED_X = 200;
        WORM_RUN_JUMP_SPEED_X = 300;
        WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT = 150.0f;
        WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_A = 0.0f;
        // These rates are per second: in a 100 ms frame the slow one takes 70 off a carry and the
        // fast one 200.
        WORM_JUMP_LINEAR_ADJUST_AX_SLOW = 700.0f;
        WORM_JUMP_LINEAR_ADJUST_AX_NORMAL = 1000.0f;
        WORM_JUMP_LINEAR_ADJUST_AX_FAST = 2000.0f;
        WORM_HELICOPTER_START_SPEED_Y = 0.0f;
        WORM_HELICOPTER_SPEED_Y = 100.0f;
        // With no state set, a test's own calls decide which movement service runs and how often.
        Hero->ChangeState(nullptr);
        Hero->m_carrySpeedX = 0.0f;
        // Copied from the global, so it has to follow the assignment of that global above.
        Hero->m_speedOffsetLimit = WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_DEFAULT;
    }

    // Ends the current animation.
    void endAnimation() { Hero->AnimObject2D::Update(10000.0f); }

    std::vector<std::string> sounds() const { return test::soundNames(*Hero); }
};

TEST_F(HeroMotion, LettingGoOfJumpWhileRisingHalvesTheSpeedOnce)
{
    Hero->m_bJumpKeyHeld = true;
    Hero->SetV(0.0f, -800.0f);
    press(GAME_KEY_JUMP);
    snapshotKeys();
    // The first argument is true here and the jump key is still down, so the speed stays whole and
    // only gravity is set as acceleration.
    Hero->UpdateInTheAir(true, false);
    EXPECT_FLOAT_EQ(Hero->m_v.Y, -800.0f) << "held";
    EXPECT_FLOAT_EQ(Hero->m_a.Y, 1000.0f);
    release(GAME_KEY_JUMP);
    // The hero sees key changes through the snapshot, so each press or release is followed by one
    // before the next update.
    snapshotKeys();
    Hero->UpdateInTheAir(true, false);
    // -800 halved. Clearing m_bJumpKeyHeld in the same step is what keeps later frames from
    // halving it again to -200.
    EXPECT_FLOAT_EQ(Hero->m_v.Y, -400.0f);
    EXPECT_FALSE(Hero->m_bJumpKeyHeld);
    // The same release seen again, and later frames: once only.
    Hero->UpdateInTheAir(true, false);
    snapshotKeys();
    Hero->UpdateInTheAir(true, false);
    EXPECT_FLOAT_EQ(Hero->m_v.Y, -400.0f);
}

TEST_F(HeroMotion, AGlideGoesOnOnlyWhileJumpIsHeldAtEachEndOfItsAnimation)
{
    // Animation 6 is the one the hero falls back to when a glide ends; 67 is the glide itself.
    Hero->SetAnimation(6, 1, true);
    Hero->SetV(0.0f, 50.0f);
    Hero->UpdateInTheAir(true, true);
    EXPECT_EQ(Hero->m_curAnim, 6) << "no key, no glide";

    press(GAME_KEY_JUMP);
    snapshotKeys();
    Hero->UpdateInTheAir(true, false);
    EXPECT_EQ(Hero->m_curAnim, 6) << "a state that allows no glide";
    Hero->UpdateInTheAir(true, true);
    EXPECT_EQ(Hero->m_curAnim, 67);
    // The glide replaces the speed of 50 with the fixed 100 and drops gravity to zero, so the hero
    // sinks evenly instead of speeding up.
    EXPECT_FLOAT_EQ(Hero->m_v.Y, 100.0f);
    EXPECT_FLOAT_EQ(Hero->m_a.Y, 0.0f);

    // Held at the end of a pass: another pass.
    endAnimation();
    // endAnimation runs only the base class's animation update, so the pass ends without moving
    // the hero or reading the keys.
    ASSERT_TRUE(Hero->HasEnded());
    Hero->UpdateInTheAir(true, true);
    EXPECT_EQ(Hero->m_curAnim, 67);
    EXPECT_FALSE(Hero->HasEnded());
    EXPECT_FLOAT_EQ(Hero->m_a.Y, 0.0f);
    EXPECT_EQ(sounds().back(), "SFX/HELICOPTER");

    // Let go in mid-pass: the glide lasts to the pass's end, then falls.
    release(GAME_KEY_JUMP);
    snapshotKeys();
    Hero->UpdateInTheAir(true, true);
    EXPECT_EQ(Hero->m_curAnim, 67);
    // The key is read at the end of a pass, not during it, so the release leaves speed and
    // animation as they were for now.
    EXPECT_FLOAT_EQ(Hero->m_v.Y, 100.0f);
    endAnimation();
    Hero->UpdateInTheAir(true, true);
    EXPECT_EQ(Hero->m_curAnim, 6);
    EXPECT_FLOAT_EQ(Hero->m_a.Y, 1000.0f);

    // A bare hero never glides.
    Hero->m_bBare = true;
    press(GAME_KEY_JUMP);
    snapshotKeys();
    Hero->UpdateInTheAir(true, true);
    EXPECT_NE(Hero->m_curAnim, 67);
}

TEST_F(HeroMotion, ACarrySpeedDecaysToNothingWithoutChangingSign)
{
    Hero->m_carrySpeedX = 300.0f;
    press(GAME_KEY_RIGHT);
    snapshotKeys();
    const float lim = 150.0f;
    // Each frame uses the carry first and decays it afterwards, so the first speed is 300 + 150.
    // The slow rate then takes off 70 a frame; from 20 it stops at 0 rather than going to -50.
    const float expected[] = {300.0f, 230.0f, 160.0f, 90.0f, 20.0f, 0.0f, 0.0f};
    for (float carry : expected) {
        Hero->SetV(0.0f, 0.0f);
        Hero->UpdateInTheAir(false, false);
        // The steering part is 150, not the jump speed of 200, because m_speedOffsetLimit caps it.
        EXPECT_FLOAT_EQ(Hero->m_v.X, carry + lim) << carry;
        EXPECT_TRUE(Hero->IsFace2Right());
        EXPECT_GE(Hero->m_carrySpeedX, 0.0f);
    }
    EXPECT_EQ(Hero->m_carrySpeedX, 0.0f);
    EXPECT_EQ(Hero->m_a.X, 0.0f) << "nothing left to decay";

    // Against the carry it decays fast, and the steering turns the hero.
    Hero->m_carrySpeedX = 300.0f;
    release(GAME_KEY_RIGHT);
    press(GAME_KEY_LEFT);
    snapshotKeys();
    Hero->UpdateInTheAir(false, false);
    // The speed is still 150 to the right, although the hero already faces left: facing follows
    // the key, not the direction of travel. The fast rate then takes the carry from 300 to 100 in
    // this one frame.
    EXPECT_FLOAT_EQ(Hero->m_v.X, 300.0f - lim);
    EXPECT_FLOAT_EQ(Hero->m_a.X, -2000.0f);
    EXPECT_FLOAT_EQ(Hero->m_carrySpeedX, 100.0f);
    EXPECT_FALSE(Hero->IsFace2Right());

    // A running jump steers faster; the level's modifier is added.
    release(GAME_KEY_LEFT);
    press(GAME_KEY_RIGHT);
    snapshotKeys();
    Hero->m_carrySpeedX = 0.01f;
    // Raised well above 300 so that the cap does not hide the running jump's steering speed. The
    // sum is 0.01 carry + 300 steering + 25 from the level.
    Hero->m_speedOffsetLimit = 1000.0f;
    Hero->SetFlag(HERO_FLAG_RUN_JUMP);
    Level.JumpModifierX = 25.0f;
    Hero->UpdateInTheAir(false, false);
    EXPECT_NEAR(Hero->m_v.X, 325.01f, 0.001f);
}

TEST_F(HeroMotion, ATakeOffCarriesItsSpeedAndLandingSavesIt)
{
    WORM_JUMP_CENTER_SPEED_CONSTANT = -50.0f;
    WORM_JUMP_CENTER_SPEED_OFFSET_LIMIT_START = 400.0f;
    const struct
    {
        float vx;
        float carry;
        // The constant of -50 shortens the take-off speed towards zero, so 300 gives 250 and -300
        // gives -250. A speed of 30 would change sign, so it carries nothing and keeps the default
        // limit of 150 instead of the start limit of 400.
        float limit;
    } cases[] = {{300.0f, 250.0f, 400.0f}, {-300.0f, -250.0f, 400.0f}, {30.0f, 0.0f, 150.0f}, {0.0f, 0.0f, 150.0f}};
    for (const auto& c : cases) {
        Hero->SetV(c.vx, 0.0f);
        Hero->StartJumpSpeedLinearAdjust(false);
        EXPECT_FLOAT_EQ(Hero->m_carrySpeedX, c.carry) << c.vx;
        EXPECT_FLOAT_EQ(Hero->m_speedOffsetLimit, c.limit) << c.vx;
    }
    Hero->m_carrySpeedX = 250.0f;
    Hero->m_speedOffsetLimit = 400.0f;
    Hero->SetA(30.0f, 1000.0f);
    Hero->EndJumpSpeedLinearAdjust();
    EXPECT_EQ(Hero->m_carrySpeedX, 0.0f);
    EXPECT_EQ(Hero->m_speedOffsetLimit, 150.0f);
    // Landing clears the sideways acceleration but leaves gravity in place.
    EXPECT_EQ(Hero->m_a, vector2df(0.0f, 1000.0f));
    // Passing true takes back the pair saved at landing, whatever the hero's present speed is.
    Hero->StartJumpSpeedLinearAdjust(true);
    EXPECT_EQ(Hero->m_carrySpeedX, 250.0f);
    EXPECT_EQ(Hero->m_speedOffsetLimit, 400.0f);
}

TEST_F(HeroMotion, AFastSlideCarryStopsAt2000)
{
    WORM_RUN_SPEED = 400;
    WORM_SLIDE_FAST_DEFAULT_SPEED_OFFSET_LIMIT = 100.0f;
    // StartFastSlide(true) picks its carry up from this saved value. Starting at 1990 puts the cap
    // within reach of the first frame.
    Hero->m_savedCarrySpeedX = 1990.0f;
    Hero->StartFastSlide(true);
    EXPECT_TRUE(Hero->m_bFastSlide);
    EXPECT_FLOAT_EQ(Hero->m_carrySpeedX, 1990.0f);
    for (int frame = 0; frame < 3; ++frame) {
        // Direction and acceleration are set again in every pass because the update uses the
        // acceleration up.
        Hero->m_fastSlideDir = vector2df(0.8f, 0.6f);
        Hero->m_fastSlideAccel = 1000.0f;
        const float before = Hero->m_carrySpeedX;
        Hero->UpdateFastSlide(false, false, 0.1f);
        EXPECT_FLOAT_EQ(Hero->m_carrySpeedX, 2000.0f);
        // The speed comes from the carry before this frame's gain: 1990 gives (1592, 1194) in the
        // first frame, and 2000 gives (1600, 1200) afterwards.
        EXPECT_FLOAT_EQ(Hero->m_v.X, before * 0.8f);
        EXPECT_FLOAT_EQ(Hero->m_v.Y, before * 0.6f);
        // Gravity plus the downward share of the slide's acceleration, 1000 * 0.6.
        EXPECT_FLOAT_EQ(Hero->m_a.Y, 1000.0f + 600.0f);
        EXPECT_EQ(Hero->m_fastSlideAccel, 0.0f) << "the contact gives it anew each frame";
    }
    Hero->EndFastSlide(true);
    EXPECT_FALSE(Hero->m_bFastSlide);
    EXPECT_EQ(Hero->m_savedCarrySpeedX, 0.0f) << "ending a running slide with keep saves the stopped pair";
    EXPECT_FALSE(Hero->CanLoadFastSlideBuffer());
}

TEST_F(HeroMotion, StandingStillOnASlideDownSlopeHoldsTheHeroAWhile)
{
    WORM_SLIDE_PAUSE_SLIDE_TIME = 300.0f;
    WORM_SLIDE_PAUSE_MAX_SPEED_Y = 500.0f;
    Hero->m_slideTime = 0.0f;
    Hero->m_groundFlags = 32;
    // Sliding down at (100, 50) when the contact leaves it alone.
    const bool held[] = {true, true, false, false};
    for (bool hold : held) {
        // Set anew each frame, since a held frame zeroes the speed and the next check would
        // otherwise prove nothing.
        Hero->SetV(100.0f, 50.0f);
        Hero->UpdateOnSlideGround(false, false, 0.1f, true);
        EXPECT_EQ(Hero->m_v == vector2df(0.0f, 0.0f), hold) << Hero->m_slideTime;
        EXPECT_EQ(Hero->m_curAnim, 4);
    }
    // Four frames of 100 ms would add up to 400, but the count stops just past the pause of 300.
    EXPECT_FLOAT_EQ(Hero->m_slideTime, 300.1f);
    // Running uses the time up again; a hero already falling fast slides at once.
    press(GAME_KEY_LEFT);
    snapshotKeys();
    Hero->UpdateOnSlideGround(true, false, 0.25f, false);
    // 300.1 less the 250 ms of this frame, which gives the hero part of its pause back.
    EXPECT_FLOAT_EQ(Hero->m_slideTime, 50.1f);
    // 600 is above the limit of 500, so the hero is not held although most of the pause is
    // available again.
    Hero->SetV(0.0f, 600.0f);
    Hero->UpdateOnSlideGround(false, false, 0.1f, false);
    EXPECT_EQ(Hero->m_v, vector2df(0.0f, 600.0f));
}

TEST_F(HeroMotion, RunningOnASlopeFollowsItDownhillAndTurnsRoundUphill)
{
    WORM_RUN_SPEED = 400;
    WORM_SLIDE_GROUND_RUN_ACCELERATE = 1000.0f;
    Hero->m_groundFlags = 32;
    // Downhill to the right.
    Hero->m_slopeDir = vector2df(0.8f, 0.6f);
    Hero->SetV(0.0f, 0.0f);
    Hero->UpdateOnSlideGround(false, true, 0.1f, false);
    // X takes the full running speed and Y follows the slope: 400 * 0.6 / 0.8 = 300.
    EXPECT_EQ(Hero->m_v, vector2df(400.0f, 300.0f));
    EXPECT_TRUE(Hero->IsFace2Right());
    // Left from there: brakes first, then runs flat.
    Hero->UpdateOnSlideGround(true, false, 0.1f, false);
    // Braking takes 1000 * 0.1 = 100 off the 400, and the downhill Y speed is dropped at once.
    EXPECT_EQ(Hero->m_v, vector2df(300.0f, 0.0f));
    EXPECT_FALSE(Hero->IsFace2Right());
    Hero->SetV(50.0f, 0.0f);
    Hero->UpdateOnSlideGround(true, false, 0.1f, false);
    // Braking from 50 would pass zero, so the hero goes straight to full running speed the other
    // way.
    EXPECT_EQ(Hero->m_v, vector2df(-400.0f, 0.0f));
    // No slope seen: speeds up to the running speed.
    Hero->m_slopeDir = vector2df(0.0f, 1.0f);
    Hero->SetV(-350.0f, 20.0f);
    Hero->UpdateOnSlideGround(true, false, 0.1f, false);
    // -350 - 100 would be -450, so it is held at the running speed. Without a slope to follow, Y
    // keeps its 20.
    EXPECT_EQ(Hero->m_v, vector2df(-400.0f, 20.0f));
}

// The angle is measured from straight up: sine gives the sideways push and cosine the lift taken
// off gravity. A near-zero strength is replaced by 3000 sideways and 4200 upwards. Held keys add
// 1500 sideways and 1000 up or down.
TEST_F(HeroMotion, AnElectricFanBlowsByItsStrengthAndAngle)
{
    test::WindFanDouble fan;
    const float pi = 3.14159265f;
    const struct
    {
        float strength;
        float angle;
        int keys;
        float ax;
        float ay;
    } cases[] = {
        {0.05f, pi / 6.0f, 0, 3000.0f * 0.5f, 1000.0f - 4200.0f * std::cos(pi / 6.0f)},
        {0.0f, 0.0f, 0, 0.0f, 1000.0f - 4200.0f},
        {500.0f, pi / 2.0f, 0, 500.0f, 1000.0f},
        {500.0f, 0.0f, GAME_KEY_LEFT | GAME_KEY_UP, -1500.0f, 1000.0f - 500.0f - 1000.0f},
        {500.0f, 0.0f, GAME_KEY_RIGHT | GAME_KEY_DOWN, 1500.0f, 1000.0f - 500.0f + 1000.0f},
    };
    Hero->StartBlownByFan();
    EXPECT_EQ(Hero->m_vLimit, vuz::core::rect<float>(-1200.0f, -1200.0f, 1200.0f, 1200.0f));
    for (const auto& c : cases) {
        // Goes through all four keys, so that those held for the case before are let go.
        for (int key : {GAME_KEY_LEFT, GAME_KEY_RIGHT, GAME_KEY_UP, GAME_KEY_DOWN})
            (c.keys & key) ? press(key) : release(key);
        snapshotKeys();
        fan.Strength = c.strength;
        fan.Angle = c.angle;
        // Removes the wind message of the case before, leaving one fan in the pool for the update
        // to read.
        Hero->m_msgPool->CleanMsgPool();
        fan.post(*Hero, -1);
        Hero->UpdateBlownByFan();
        EXPECT_NEAR(Hero->m_a.X, c.ax, 0.01f) << c.strength << " " << c.keys;
        EXPECT_NEAR(Hero->m_a.Y, c.ay, 0.01f) << c.strength << " " << c.keys;
    }
    // Out of the wind nothing changes.
    Hero->m_msgPool->CleanMsgPool();
    Hero->SetA(1.0f, 2.0f);
    Hero->UpdateBlownByFan();
    EXPECT_EQ(Hero->m_a, vector2df(1.0f, 2.0f));
    Hero->EndBlownByFan();
    EXPECT_EQ(Hero->m_a, vector2df(0.0f, 1000.0f));
    // Ending the wind swaps the even limit of 1200 for the usual one, which caps falling but
    // leaves rising almost free.
    EXPECT_FLOAT_EQ(Hero->m_vLimit.LowerRightCorner.Y, static_cast<float>(WORM_MAX_FALL_SPEED_Y));
    EXPECT_FLOAT_EQ(Hero->m_vLimit.UpperLeftCorner.Y, -50000.0f);
}

TEST_F(HeroMotion, ASuperJumpThrowsTheHeroUpAndSoundsTheTubeWhenItEnds)
{
    WORM_SUPER_JUMP_SPEED_Y = -1500;
    CTriggerSuperJump trigger;
    const struct
    {
        int speed;
        float vy;
    } cases[] = {{0, -1500.0f}, {-900, -900.0f}, {300, -1500.0f}};
    for (const auto& c : cases) {
        trigger.m_speed = c.speed;
        Hero->m_msgPool->CleanMsgPool();
        Hero->AddTrigger(&trigger);
        Hero->SetV(120.0f, 0.0f);
        Hero->m_bJumpKeyHeld = true;
        Hero->UpdateInTheAir(true, true);
        EXPECT_EQ(Hero->m_v, vector2df(0.0f, c.vy)) << c.speed;
        // Clearing the flag matters because letting go of jump would otherwise halve the throw, as
        // it does for an ordinary jump.
        EXPECT_FALSE(Hero->m_bJumpKeyHeld);
        EXPECT_TRUE(Hero->m_bSuperJumpSound);
    }
    Hero->m_msgPool->CleanMsgPool();
    // The count is compared as well as the name, so that a sound played earlier cannot satisfy the
    // check.
    const size_t before = sounds().size();
    Hero->UpdateInTheAir(true, true);
    EXPECT_FALSE(Hero->m_bSuperJumpSound);
    ASSERT_EQ(sounds().size(), before + 1);
    EXPECT_EQ(sounds().back(), "SFX/TUBE");
}

TEST_F(HeroMotion, HangingOnAPulleyTellsThePulleyBothWays)
{
    test::PulleyDouble pulley;
    Hero->SetV(10.0f, 20.0f);
    // StartHand finds the pulley through this message, binds the hero to its sender and answers it
    // with sub 1; StopHand sends sub 2 and unbinds.
    pulley.post(*Hero, 1);
    Hero->StartHand();
    EXPECT_TRUE(Hero->m_bHanging);
    EXPECT_EQ(Hero->m_v, vector2df(0.0f, 0.0f));
    EXPECT_EQ(Hero->m_boundActor, &pulley);
    ASSERT_EQ(pulley.Received.size(), 1u);
    EXPECT_EQ(pulley.Received[0].tag, TQ_MESSAGE_TAG_WORM);
    EXPECT_EQ(pulley.Received[0].sub, 1);
    EXPECT_EQ(pulley.Received[0].sender, static_cast<CActor*>(Hero.get()));
    // Set by hand so the check below shows that leaving a pulley does not clear it.
    Hero->m_bCanHang = true;
    Hero->StopHand();
    EXPECT_FALSE(Hero->m_bHanging);
    EXPECT_EQ(Hero->m_boundActor, nullptr);
    ASSERT_EQ(pulley.Received.size(), 2u);
    EXPECT_EQ(pulley.Received[1].sub, 2);
    EXPECT_TRUE(Hero->m_bCanHang) << "a pulley may be taken again";
    EXPECT_EQ(Hero->m_a, vector2df(0.0f, 1000.0f));

    // A line: let go, the hero may not take it again until it is allowed.
    Hero->m_msgPool->CleanMsgPool();
    // With the pool empty there is no pulley to bind to, so this hold counts as a line.
    Hero->StartHand();
    Hero->StopHand();
    EXPECT_FALSE(Hero->m_bCanHang);
    Hero->EnableLockToLineAfterLeaveLine();
    EXPECT_TRUE(Hero->m_bCanHang);
}

TEST_F(HeroMotion, TheCutHalvesDriftApartAndFallOutOfView)
{
    // Beside the sprite, where its image names are looked up.
    write("data/2d/qel_hurt_05.bsprite", test::spriteBytes(test::heroSprite()));
    vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {64, 64});
    ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/hero.bmp"));
    image->drop();
    Hero->SetPosition(500.0f, 500.0f, 0.0f);
    Hero->LoadQelBodyAnim();
    ASSERT_NE(Hero->m_cutUpper, nullptr);
    ASSERT_NE(Hero->m_cutLower, nullptr);
    EXPECT_TRUE(Hero->m_bCutGone);
    // Index 0 is the speed at which the halves part sideways, index 1 their shared vertical speed,
    // negative for upwards.
    EXPECT_FLOAT_EQ(Hero->m_cutSpeed[0], 500.0f);
    EXPECT_FLOAT_EQ(Hero->m_cutSpeed[1], -500.0f);
    Hero->m_bCut = true;
    Hero->m_bCutGone = false;
    Hero->SetA(0.0f, 1000.0f);
    // The hero's own update moves them, by the frame's 100 ms.
    Hero->Update();
    // Positions move by the old speeds, 50 each way and 50 up. Only then do the speeds change:
    // drifting loses 60, and gravity adds 100 to the vertical one.
    EXPECT_FLOAT_EQ(Hero->m_cutUpper->m_pos.X, 450.0f);
    EXPECT_FLOAT_EQ(Hero->m_cutLower->m_pos.X, 550.0f);
    EXPECT_FLOAT_EQ(Hero->m_cutUpper->m_pos.Y, 450.0f);
    EXPECT_FLOAT_EQ(Hero->m_cutSpeed[0], 440.0f);
    EXPECT_FLOAT_EQ(Hero->m_cutSpeed[1], -400.0f);
    // The view's bottom is at 360: gone more than 600 below it.
    Level.Centre = vector2df(500.0f, 0.0f);
    int frames = 0;
    // The frame limit keeps the test from hanging should the halves never count as gone.
    while (Hero->m_bCut && frames < 1000) {
        Hero->UpdateCutByCentipede(100.0f);
        ++frames;
    }
    EXPECT_FALSE(Hero->m_bCut);
    EXPECT_TRUE(Hero->m_bRemoved);
    EXPECT_TRUE(Hero->m_bCutGone);
    EXPECT_GT(Hero->m_cutUpper->m_pos.Y, 960.0f);
    EXPECT_EQ(Hero->m_cutSpeed[0], 0.0f) << "they stop drifting apart";
}

} // namespace
