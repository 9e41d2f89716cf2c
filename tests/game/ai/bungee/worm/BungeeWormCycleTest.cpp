// The bungee hero's rope cycle with one player, and the player's steering,
// boosts and dashes.

#include "game/ai/bungee/worm/BungeeWormTestSupport.h"

namespace test {
namespace {

// Runs the hero frame by frame through its rope phases, FALL, COAST, STRETCH, BOTTOM, RISE, SLACK,
// TOP and back to FALL, and checks what the player's keys change on the way. Positions grow
// downwards, so a negative vertical speed climbs. Keys stay down until released, and a frame must
// run before a press or release shows in the hero's fields. Timings are counted in frames of 20
// ms, which is why many bounds allow a frame or two.
class BungeeWormCycleTest : public BungeeWormTest
{
protected:
    // The hero's y before the frame that changed its phase to `phase`, and
    // the frames it took.
    float yBefore(CBungeeWorm& hero, int phase, int* frames = nullptr)
    {
        float y = hero.m_pos.Y;
        int n = 0;
        while (hero.m_nPhase != phase && n < 2000) {
            y = hero.m_pos.Y;
            frame();
            ++n;
        }
        EXPECT_EQ(hero.m_nPhase, phase);
        if (frames)
            *frames = n;
        return y;
    }
};

TEST_F(BungeeWormCycleTest, ActivationStartsTheFallFromTheTopWithTheBungeeCamera)
{
    CBungeeWorm& first = make();
    CBungeeWorm& second = make(1);
    EXPECT_EQ(first.GetCurrentState(), CWormStateBungee::GetSingletonPtr());
    EXPECT_EQ(first.m_playerIndex, 0);
    EXPECT_EQ(second.m_playerIndex, 1);
    EXPECT_EQ(first.m_nPhase, BUNGEE_PHASE_FALL);
    EXPECT_FLOAT_EQ(first.m_pos.X, 800.0f);
    EXPECT_FLOAT_EQ(second.m_pos.X, 500.0f);
    EXPECT_FLOAT_EQ(first.m_pos.Y, 350.0f);
    EXPECT_FLOAT_EQ(first.m_a.Y, 2000.0f);
    EXPECT_FLOAT_EQ(first.m_fCameraOffset, 50.0f);
    EXPECT_EQ(first.m_curAnim, CBungeeWorm::ANIM_FALL);
    EXPECT_FALSE(first.IsFace2Right());
    EXPECT_EQ(first.m_nHitCooldown, -1);
    EXPECT_EQ(first.GetDamageStage(), 0);
    EXPECT_EQ(first.m_lives, 9);
    ASSERT_FALSE(Level.CameraModes.empty());
    EXPECT_EQ(Level.CameraModes.back(), 4);
}

TEST_F(BungeeWormCycleTest, TheRopeRunsItsWholeCycleAndStartsAgain)
{
    CBungeeWorm& hero = make();

    // The y from before the changing frame is already past the limit, so the phase is chosen from
    // the old position, ahead of that frame's move.
    EXPECT_GT(yBefore(hero, BUNGEE_PHASE_COAST), 2378.0f);
    EXPECT_FLOAT_EQ(hero.m_a.Y, 0.0f);

    EXPECT_GT(yBefore(hero, BUNGEE_PHASE_STRETCH), 6772.0f);
    // Braking from speed v to rest over a distance d takes v * v / (2 * d). Here d is 2028 px, so
    // 4056 is twice that, and the result is about -2003 px/s^2. Added to 6772, the same 2028 gives
    // the resting height of 8800 checked below.
    const float brake = -2850.0f * 2850.0f / 4056.0f;
    EXPECT_FLOAT_EQ(hero.m_a.Y, brake);
    EXPECT_NEAR(hero.m_v.Y, 2850.0f + brake * 0.02f, 0.01f);

    EXPECT_EQ(played("SFX/GRUNT2"), 0u);
    yBefore(hero, BUNGEE_PHASE_BOTTOM);
    EXPECT_EQ(played("SFX/GRUNT2"), 1u);
    EXPECT_FLOAT_EQ(hero.m_v.Y, 0.0f);
    EXPECT_FLOAT_EQ(hero.m_a.Y, 0.0f);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_LAND_BOTTOM);
    // The stretch stops it about 2028 px below where it began.
    EXPECT_NEAR(hero.m_pos.Y, 8800.0f, 60.0f);

    int frames = 0;
    yBefore(hero, BUNGEE_PHASE_RISE, &frames);
    // The rest must exceed 1000 ms: after 50 frames it is exactly 1000 and not yet over, so the
    // 51st frame starts the rise.
    EXPECT_EQ(frames * 20, 1020) << "rests more than 1000 ms at the bottom";
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_RISE);
    EXPECT_FLOAT_EQ(hero.m_a.Y, 0.0f);
    // The climb starts at full speed at once, with no acceleration phase to mirror the fall.
    EXPECT_FLOAT_EQ(hero.m_v.Y, -2850.0f);

    EXPECT_LT(yBefore(hero, BUNGEE_PHASE_SLACK), 2378.0f);
    EXPECT_FLOAT_EQ(hero.m_a.Y, 2850.0f * 2850.0f / 4056.0f);

    yBefore(hero, BUNGEE_PHASE_TOP);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_ARRIVE_TOP);
    // One frame at 2850 px/s covers 57 px, so the slack can begin that much late and shift the
    // stopping point; 60 px allows for it.
    EXPECT_NEAR(hero.m_pos.Y, 350.0f, 60.0f);

    yBefore(hero, BUNGEE_PHASE_FALL, &frames);
    EXPECT_EQ(frames * 20, 520) << "rests more than 500 ms at the top";
    EXPECT_FLOAT_EQ(hero.m_a.Y, 2000.0f);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_FALL);
    EXPECT_TRUE(hero.m_bControl);
}

TEST_F(BungeeWormCycleTest, LeftBeatsRightAndAReleasedKeyStopsTheHero)
{
    CBungeeWorm& hero = make();
    press(GAME_KEY_RIGHT);
    frame();
    EXPECT_FLOAT_EQ(hero.m_v.X, 600.0f);
    EXPECT_TRUE(hero.IsFace2Right());
    EXPECT_TRUE(hero.m_bDashRight);

    // Right is still held, so this frame sees both keys down and left must win.
    press(GAME_KEY_LEFT);
    frame();
    EXPECT_FLOAT_EQ(hero.m_v.X, -600.0f);
    EXPECT_FALSE(hero.IsFace2Right());
    EXPECT_FALSE(hero.m_bDashRight);

    release(GAME_KEY_LEFT);
    release(GAME_KEY_RIGHT);
    frame();
    EXPECT_FLOAT_EQ(hero.m_v.X, 0.0f);
    EXPECT_FALSE(hero.m_bLeftHeld);
    EXPECT_FALSE(hero.m_bRightHeld);
}

TEST_F(BungeeWormCycleTest, TheTwoBoostsShareOneBudget)
{
    CBungeeWorm& hero = coasting();
    const float coast = hero.m_v.Y;

    press(GAME_KEY_UP);
    frame();
    EXPECT_TRUE(hero.m_bUpBoost);
    EXPECT_FLOAT_EQ(hero.m_v.Y, coast - 200.0f);
    // The added 1 is the frame above, in which the boost had already begun.
    const int upFrames = 1 + countFrames([&] { return hero.m_bUpBoost; }, 500);
    // 50 to 200 at 200 px/s, counted from the frame it began.
    EXPECT_NEAR(upFrames * 20, 770, 20);
    EXPECT_FLOAT_EQ(hero.m_fCameraOffset, 200.0f);
    // In another phase the rope itself changes the speed, so the return to the coasting speed can
    // only be checked while still coasting.
    if (hero.m_nPhase == BUNGEE_PHASE_COAST) {
        EXPECT_FLOAT_EQ(hero.m_v.Y, coast);
    }
    for (int i = 0; i < 10; ++i) {
        frame();
        EXPECT_LE(hero.m_fCameraOffset, 200.0f) << "the held key never spends beyond the budget";
    }

    release(GAME_KEY_UP);
    press(GAME_KEY_DOWN);
    frame();
    const int downFrames = 1 + countFrames([&] { return hero.m_bDownBoost; }, 500);
    // The camera offset is the shared budget. The up boost left it at 200, so the down boost has
    // 250 px to spend before -50: 1250 ms at 200 px/s, against 500 ms when it starts from 50.
    EXPECT_NEAR(downFrames * 20, 1270, 20);
    EXPECT_FLOAT_EQ(hero.m_fCameraOffset, -50.0f);
}

TEST_F(BungeeWormCycleTest, ADownBoostFromTheStartLastsHalfASecondAndGivesItsSpeedBack)
{
    CBungeeWorm& hero = coasting();
    const float coast = hero.m_v.Y;
    press(GAME_KEY_DOWN);
    frame();
    EXPECT_FLOAT_EQ(hero.m_v.Y, coast + 200.0f);
    const int frames = 1 + countFrames([&] { return hero.m_bDownBoost; }, 500);
    EXPECT_NEAR(frames * 20, 520, 20);
    EXPECT_FLOAT_EQ(hero.m_v.Y, coast);

    release(GAME_KEY_DOWN);
    // The down boost ended at -50, which leaves room for an up boost; one frame of it is enough to
    // see its speed taken off and given back.
    press(GAME_KEY_UP);
    frame();
    release(GAME_KEY_UP);
    frame();
    EXPECT_FALSE(hero.m_bUpBoost);
    EXPECT_FLOAT_EQ(hero.m_v.Y, coast) << "a released key gives the boost's speed back";
}

TEST_F(BungeeWormCycleTest, NoBoostAtTheRests)
{
    CBungeeWorm& hero = make();
    ASSERT_TRUE(until(hero, BUNGEE_PHASE_BOTTOM));
    press(GAME_KEY_DOWN);
    press(GAME_KEY_UP);
    frame();
    EXPECT_FALSE(hero.m_bDownBoost);
    EXPECT_FALSE(hero.m_bUpBoost);
    EXPECT_FLOAT_EQ(hero.m_v.Y, 0.0f);
}

TEST_F(BungeeWormCycleTest, ADashSlidesAboutSevenHundredFiftyPixelsInASecond)
{
    CBungeeWorm& hero = make();
    // A tap to the right picks the side of the later dash. The choice outlasts the release, while
    // the frame after it brings the steering speed back to 0.
    press(GAME_KEY_RIGHT);
    frame();
    release(GAME_KEY_RIGHT);
    frame();
    ASSERT_TRUE(until(hero, BUNGEE_PHASE_COAST));
    const float x = hero.m_pos.X;
    press(GAME_KEY_SHOOT);
    frame();
    release(GAME_KEY_SHOOT);
    EXPECT_TRUE(hero.m_bDashing);
    EXPECT_FALSE(hero.m_bControl);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_DASH);
    EXPECT_FLOAT_EQ(hero.m_a.X, -1500.0f);
    EXPECT_NEAR(hero.m_v.X, 1500.0f - 30.0f, 0.01f);

    const int frames = 1 + countFrames([&] { return hero.m_bDashing; }, 200);
    // From 1500 px/s at 1500 px/s^2 the slide takes 1 s and covers 1500 * 1500 / (2 * 1500) = 750
    // px.
    EXPECT_NEAR(frames * 20, 1000, 40);
    EXPECT_NEAR(hero.m_pos.X - x, 750.0f, 20.0f);
    EXPECT_TRUE(hero.m_bControl);
    EXPECT_FLOAT_EQ(hero.m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(hero.m_a.X, 0.0f);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_FALL);
}

TEST_F(BungeeWormCycleTest, AtTheRestsADashIsSlowAndAtTheTopItStartsTheFall)
{
    CBungeeWorm& hero = make();
    ASSERT_TRUE(until(hero, BUNGEE_PHASE_BOTTOM));
    press(GAME_KEY_JUMP);
    frame();
    release(GAME_KEY_JUMP);
    // No direction was pressed, so the dash goes left, the way the hero faces at the start. It
    // begins at 500 px/s, and the first frame's braking takes off 30.
    EXPECT_NEAR(hero.m_v.X, -500.0f + 30.0f, 0.01f);
    EXPECT_FLOAT_EQ(hero.m_a.X, 1500.0f);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_LAND_BOTTOM) << "the landing goes on";

    ASSERT_TRUE(until(hero, BUNGEE_PHASE_TOP));
    press(GAME_KEY_WHIP);
    frame();
    release(GAME_KEY_WHIP);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_DASH);
    const int frames = 1 + countFrames([&] { return hero.m_nPhase == BUNGEE_PHASE_TOP; }, 100);
    EXPECT_EQ(hero.m_nPhase, BUNGEE_PHASE_FALL);
    // A dash from 500 px/s braked at 1500 px/s^2 is over in about 333 ms, before the 500 ms rest
    // would have ended by itself.
    EXPECT_LT(frames * 20, 500) << "the fall starts as soon as the dash has slowed down";
    EXPECT_TRUE(hero.m_bRestartedByDash);
    EXPECT_TRUE(hero.m_bControl);
    EXPECT_FLOAT_EQ(hero.m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(hero.m_a.Y, 2000.0f);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_FALL);
}

} // namespace
} // namespace test
