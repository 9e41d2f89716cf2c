// The rocket's states: the shield by a jolt, the reel after a rock, and the
// finish: the win flight toward the next level, the lose flight toward the
// boss level.

#include "SpaceTestSupport.h"

#include "ai/space/rocket/states/CWormStateFlyCollide.h"
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"
#include "ai/space/rocket/states/CWormStateFlyLose.h"
#include "ai/space/rocket/states/CWormStateFlyNormal.h"
#include "ai/space/rocket/states/CWormStateFlyWin.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Takes a rocket through its states with set accelerometer readings, rocks and a shortened track,
// and compares it with what the level recorded: pad modes, shakes and ends. Speeds and track
// distances are negative going forward, so faster and farther mean smaller numbers. Tests of the
// finish call shortTrack() before racing(), then follow m_finishStep and the animations from
// arrival through the music and the dive to the level's end.
class FlyWormStatesTest : public SpaceTest
{
protected:
    void SetUp() override
    {
        SpaceTest::SetUp();
        // The last z is static and outlives a test. Without the reset the first reading would be
        // compared with one left by the test before.
        CWormStateFlyNormal::s_lastZ = 0.0f;
    }

    // A rocket racing in FlyNormal.
    CFlyWorm* racing(int player = 0)
    {
        CFlyWorm* hero = rocket(player);
        frame();
        EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
        return hero;
    }

    // The finish right ahead: 10 x -100.
    void shortTrack() { HUD_WHOLE_DISTANCE = -100.0f; }

    // The music playing now (each test sound has a level of its own).
    std::string music() const
    {
        // Searching from position 0 only matches a name that starts with the prefix. The first
        // such sound is returned, or an empty string when no music plays.
        for (const std::string& name : Sound->playing())
            if (name.rfind("MUSIC/", 0) == 0)
                return name;
        return std::string();
    }
};

TEST_F(FlyWormStatesTest, AJoltWithoutAShieldChargeChangesNothingButTheLastZ)
{
    CFlyWorm* hero = racing();
    // A change of 0.5 with no charge to spend. The z is stored all the same, so the charge given
    // afterwards finds no change to act on.
    SetAccelerometerOverride(0.0f, 0.0f, 0.5f);
    frame();
    EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
    EXPECT_EQ(CWormStateFlyNormal::s_lastZ, 0.5f);
    // The same z again is no jolt, even with a charge.
    Level.Hud.m_shieldCount[0] = 2;
    frame();
    EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
    EXPECT_EQ(Level.Hud.m_shieldCount[0], 2);
    // A small change is no jolt either.
    SetAccelerometerOverride(0.0f, 0.0f, 0.3f);
    // From 0.5 to 0.3 is a change of 0.2, too little to raise the shield although two charges are
    // there.
    frame();
    EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
}

TEST_F(FlyWormStatesTest, TheLastChargeShieldsTheRocketForThreeSeconds)
{
    CFlyWorm* hero = racing();
    Level.Hud.m_shieldCount[0] = 1;
    // Here z falls by 0.5, so a change downward counts as a jolt too.
    SetAccelerometerOverride(0.0f, 0.0f, -0.5f);
    frame();
    ASSERT_EQ(hero->GetCurrentState(), CWormStateFlyInvincible::GetSingletonPtr());
    EXPECT_EQ(Level.Hud.m_shieldCount[0], 0);
    EXPECT_EQ(Level.PadModes, std::vector<int>({1}));
    EXPECT_EQ(playedCount("SFX/ELECTRICBUZZ"), 1);
    EXPECT_TRUE(hero->m_pShield->m_visible);
    EXPECT_EQ(hero->m_pShield->m_curAnim, CFlyWorm::ANIM_SHIELD);
    // Starts with the frame that raised the shield. In frames of 20 ms the loop ends at 3040: that
    // frame and 151 more, since exactly 3000 ms is not yet enough.
    unsigned ms = FRAME_MS;
    while (hero->GetCurrentState() == CWormStateFlyInvincible::GetSingletonPtr() && ms < 10000) {
        frame();
        ms += FRAME_MS;
    }
    EXPECT_EQ(ms, 3000u + 2 * FRAME_MS) << "strictly more than 3000 ms in the shield, seen the frame after";
    EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
    EXPECT_FALSE(hero->m_pShield->m_visible);
    EXPECT_GT(hero->m_speed, -8000.0f - 1.0f) << "it raced on meanwhile";
    // Three seconds at the start speed of 3000 already make 9000.
    EXPECT_LT(hero->m_trackDistance, -9000.0f);
}

TEST_F(FlyWormStatesTest, ARockMakesTheRocketReelAtATenthOfItsStartSpeed)
{
    CFlyWorm* hero = racing();
    // Set to zero before each rock, so that no protection left over lets the rocket pass it
    // unhurt.
    hero->m_invincibleTime = 0.0f;
    CSpaceObject* rock = object(CSpaceObject::CLASS_OBSTACLE, HALF_PI, hero->m_trackDistance - 400.0f);
    frame(); // the rock posts its hit
    frame(); // the rocket reads it
    ASSERT_EQ(hero->GetCurrentState(), CWormStateFlyCollide::GetSingletonPtr());
    EXPECT_EQ(playedCount("SFX/BONK8"), 1);
    EXPECT_EQ(hero->m_speed, -300.0f);
    EXPECT_EQ(hero->m_curAnim, CFlyWorm::ANIM_COLLIDE_SIDE);
    EXPECT_TRUE(hero->m_pCollideEffect->m_visible);
    EXPECT_EQ(Level.Shakes.front(), true);
    EXPECT_TRUE(rock->m_bCollided);
    const float distance = hero->m_trackDistance;
    frame();
    // A speed of -300 over 20 ms is 6 units.
    EXPECT_NEAR(hero->m_trackDistance, distance - 6.0f, 1e-3f) << "creeping on";
    ASSERT_TRUE(frameUntil([&] { return hero->GetCurrentState() != CWormStateFlyCollide::GetSingletonPtr(); }, 200));
    EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyNormal::GetSingletonPtr());
    // The rocket is back at its start speed of 3000; the margin of 100 leaves room for the first
    // acceleration after the reel.
    EXPECT_LE(hero->m_speed, -3000.0f);
    EXPECT_GT(hero->m_speed, -3100.0f);
    EXPECT_EQ(Level.Shakes.back(), false);

    // Near the tube's end the reel is the other animation.
    hero->m_invincibleTime = 0.0f;
    hero->m_trackAngle = 0.2f;
    // The rock gets the rocket's new angle, so that the two meet again.
    object(CSpaceObject::CLASS_OBSTACLE, 0.2f, hero->m_trackDistance - 400.0f);
    frame();
    frame();
    ASSERT_EQ(hero->GetCurrentState(), CWormStateFlyCollide::GetSingletonPtr());
    EXPECT_EQ(hero->m_curAnim, CFlyWorm::ANIM_COLLIDE_LOW);
}

TEST_F(FlyWormStatesTest, AWinPlaysItsMusicTwoSecondsAfterArrivalThenDivesAndEndsTheLevelOnce)
{
    shortTrack();
    CFlyWorm* hero = racing();
    ASSERT_TRUE(frameUntil([&] { return hero->m_bArrived; }, 200));
    EXPECT_TRUE(hero->m_bWon) << "a race without a rival is won";
    EXPECT_EQ(Level.PadModes.back(), 3);
    // Counted from the arrival, with two frames of tolerance. The limit of 5000 ms ends the loop
    // if the music never starts.
    unsigned ms = 0;
    while (music() != "MUSIC/m_win" && ms < 5000) {
        frame();
        ms += FRAME_MS;
    }
    EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyWin::GetSingletonPtr());
    EXPECT_NEAR(static_cast<float>(ms), 2000.0f, 2.0f * FRAME_MS);
    EXPECT_FALSE(hero->m_pRocketEmitter->m_visible);
    ASSERT_TRUE(frameUntil([&] { return hero->m_curAnim == CFlyWorm::ANIM_WIN_DIVE; }, 500));
    // Put at the view's top right corner, then the frame's first move.
    EXPECT_NEAR(hero->m_pos.X, 640.0f, 4.0f);
    EXPECT_NEAR(hero->m_pos.Y, -360.0f, 3.0f);
    ASSERT_TRUE(frameUntil([&] { return !Level.Ends.empty(); }, 1000));
    // The dive goes down and to the left from the corner, and the level ends only when the rocket
    // is past the bottom, by then also left of x 0.
    EXPECT_GT(hero->m_pos.Y, 720.0f - 2.0f);
    EXPECT_LT(hero->m_pos.X, 0.0f);
    // Twenty more frames show that the end is not asked for again while the rocket stays in its
    // win state.
    for (int i = 0; i < 20; ++i)
        frame();
    ASSERT_EQ(Level.Ends.size(), 1u);
    EXPECT_EQ(Level.Ends[0].nextLevel, 3);
    EXPECT_EQ(Level.Ends[0].anim, -1);
    EXPECT_TRUE(Level.Ends[0].save);
    EXPECT_TRUE(hero->IsInRaceWinState());
}

TEST_F(FlyWormStatesTest, AfterTheWinMusicTheRocketTurnsToThirtyDegreesThreeDegreesAFrame)
{
    shortTrack();
    CFlyWorm* hero = racing();
    ASSERT_TRUE(frameUntil([&] { return hero->m_finishStep == 1; }, 500));
    // The factor is pi / 180, so this is 60 degrees in radians. It is set only once step 1 has
    // begun, so that the turn starts from a known angle.
    hero->m_trackAngle = 60.0f * 0.017453292f;
    int frames = 0;
    while (hero->m_finishStep == 1 && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(hero->m_finishStep, 2);
}

TEST_F(FlyWormStatesTest, ALossPlaysItsMusicAndLeadsToTheBossLevel)
{
    // Level 0 counts as a boss level and -1 as none. The boss level comes next only if there is
    // one and no other rocket won; otherwise it is level 3.
    const struct
    {
        int bossLevel;
        bool otherWon;
        int next;
    } cases[] = {{0, false, 0}, {-1, false, 3}, {0, true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "boss level " << c.bossLevel << ", another won " << c.otherWon);
        shortTrack();
        // The last case's rockets leave the race.
        for (const auto& actor : Actors)
            if (actor->m_bActive)
                actor->InActivate();
        // These carry over between rounds. An old end would satisfy the wait for the end at once,
        // and a PreLevel of 2 from an earlier round would fail the last case.
        Level.Heroes.clear();
        Level.Ends.clear();
        Level.PreLevel = -1;
        Level.BossLevel = c.bossLevel;
        CSpaceMindRook rival;
        // An arrival time that is already set makes the rival the first to finish, so this race is
        // lost. The rival lives for one round only, which is why the level's pointer to it is
        // cleared at the end.
        rival.m_arriveTime = 1234;
        Level.Rival = &rival;
        CFlyWorm* hero = racing();
        if (c.otherWon) {
            CFlyWorm* other = rocket(1);
            // Marked by hand as arrived and won, without flying a finish of its own.
            other->m_bArrived = true;
            other->m_bWon = true;
            other->m_finishStep = 4;
        }
        ASSERT_TRUE(frameUntil([&] { return hero->m_bArrived; }, 200));
        EXPECT_FALSE(hero->m_bWon);
        // Arrival alone does not start the music; it is playing once step 1 is reached.
        EXPECT_NE(music(), "MUSIC/m_lose");
        ASSERT_TRUE(frameUntil([&] { return hero->m_finishStep >= 1; }, 500));
        EXPECT_EQ(music(), "MUSIC/m_lose");
        EXPECT_EQ(hero->GetCurrentState(), CWormStateFlyLose::GetSingletonPtr());
        ASSERT_TRUE(frameUntil([&] { return hero->m_curAnim == CFlyWorm::ANIM_LOSE; }, 10));
        ASSERT_TRUE(frameUntil([&] { return hero->m_curAnim == CFlyWorm::ANIM_LOSE_DIVE; }, 200));
        ASSERT_TRUE(frameUntil([&] { return !Level.Ends.empty(); }, 2000));
        EXPECT_EQ(Level.Ends.size(), 1u);
        EXPECT_EQ(Level.Ends[0].nextLevel, c.next) << c.bossLevel << " " << c.otherWon;
        // With another winner the -1 set at the start of the round stays untouched.
        EXPECT_EQ(Level.PreLevel, c.otherWon ? -1 : 2) << "the boss continues after the lost race";
        Level.Rival = nullptr;
    }
}

} // namespace
} // namespace test
