// Two bungee heroes: the follower dragged along with the leader, the rest at
// the top taken together, the boosts of two players and the marker that
// shows where each hero is.

#include "game/ai/bungee/worm/BungeeWormTestSupport.h"

#include <cmath>

namespace test {
namespace {

// Puts two active heroes, player 0 as the leader and player 1 as the follower, into chosen phases,
// heights and speeds, and checks how one hero's state steers the other. One of them is often
// switched inactive, so that it keeps its values while the other takes its step and reads them.
// The view's centre decides who is far away and where a marker sits; the marker test sets it and
// calls the indicator's update directly, without running frames.
class BungeeWormTwoPlayersTest : public BungeeWormTest
{
protected:
    void SetUp() override
    {
        BungeeWormTest::SetUp();
        Leader = &make(0);
        Follower = &make(1);
    }

    // Sets the phase directly, without the steps that lead to it. The sideways speed is cleared as
    // well, so a test that wants one sets it afterwards.
    static void place(CBungeeWorm& hero, int phase, float y, float vy, float ay = 0.0f)
    {
        hero.m_nPhase = phase;
        hero.SetPosition(hero.m_pos.X, y, 0.0f);
        hero.SetV(0.0f, vy);
        hero.SetA(0.0f, ay);
    }

    // Borrowed from Heroes, whose elements are pointers, so these stay valid as the list grows,
    // until TearDown empties it.
    CBungeeWorm* Leader = nullptr;
    CBungeeWorm* Follower = nullptr;
};

TEST_F(BungeeWormTwoPlayersTest, AFollowerFarFromTheViewIsDraggedAlongWithTheLeader)
{
    struct Case
    {
        const char* what;
        int leaderPhase;
        float leaderAy;
        float followerY;
        int phase;
        float vy;
        float ay;
    } cases[] = {
        {"above the view", BUNGEE_PHASE_COAST, 0.0f, 2000.0f, BUNGEE_PHASE_COAST, 2950.0f, 0.0f},
        {"below the view", BUNGEE_PHASE_COAST, 0.0f, 4000.0f, BUNGEE_PHASE_COAST, 2750.0f, 0.0f},
        {"braked with the leader", BUNGEE_PHASE_STRETCH, -2000.0f, 4000.0f, BUNGEE_PHASE_STRETCH, 2750.0f, -2000.0f},
        {"near the view", BUNGEE_PHASE_STRETCH, -2000.0f, 2600.0f, BUNGEE_PHASE_COAST, 100.0f, 0.0f},
        {"the leader rests", BUNGEE_PHASE_TOP, 0.0f, 2000.0f, BUNGEE_PHASE_FALL, 100.0f, 0.0f},
        {"above the top mark", BUNGEE_PHASE_COAST, 0.0f, 240.0f, BUNGEE_PHASE_SLACK, 0.0f, 0.0f},
        {"below the bottom mark", BUNGEE_PHASE_COAST, 0.0f, 8950.0f, BUNGEE_PHASE_STRETCH, 0.0f, 0.0f},
    };
    // The follower's distance from this centre picks the case. At 2000 it is 1000 px above and
    // gets the leader's 2850 + 100 = 2950 to catch up; at 4000 it gets 2750 to fall behind. At
    // 2600 it is near enough to keep its own 100 and its own phase.
    Level.Centre = vuz::core::vector2df(800.0f, 3000.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(*Leader, c.leaderPhase, 3000.0f, 2850.0f, c.leaderAy);
        // The leader's own step is left out: only the follower moves.
        Leader->m_bActive = false;
        // Values unlike the leader's, so that whatever the follower takes over can be told from
        // what it keeps.
        place(*Follower, BUNGEE_PHASE_FALL, c.followerY, 100.0f);
        frame();
        EXPECT_EQ(Follower->m_nPhase, c.phase);
        // One frame of the copied braking is already in: 2750 - 2000 * 0.02 = 2710.
        EXPECT_NEAR(Follower->m_v.Y, c.vy + c.ay * 0.02f, 0.01f);
        EXPECT_FLOAT_EQ(Follower->m_a.Y, c.ay);
        Leader->m_bActive = true;
    }
}

TEST_F(BungeeWormTwoPlayersTest, TheLeaderIsNeverDragged)
{
    Level.Centre = vuz::core::vector2df(800.0f, 3000.0f);
    place(*Follower, BUNGEE_PHASE_COAST, 3000.0f, 2850.0f);
    Follower->m_bActive = false;
    // 2000 px above the centre, twice the distance at which a follower is dragged.
    place(*Leader, BUNGEE_PHASE_FALL, 1000.0f, 100.0f);
    frame();
    EXPECT_EQ(Leader->m_nPhase, BUNGEE_PHASE_FALL);
}

TEST_F(BungeeWormTwoPlayersTest, BothHeroesRestAtTheTopOnlyOnceTheOtherHasStoppedRising)
{
    place(*Leader, BUNGEE_PHASE_SLACK, 340.0f, -100.0f, 2000.0f);
    Leader->m_v.X = 300.0f;
    // Inactive, the follower keeps its rising speed of -2850 through all three frames; the leader
    // waits until that speed is set to 0 by hand.
    place(*Follower, BUNGEE_PHASE_RISE, 3000.0f, -2850.0f);
    Follower->m_bActive = false;
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_EQ(Leader->m_nPhase, BUNGEE_PHASE_SLACK) << "waits for the other";
        EXPECT_FLOAT_EQ(Leader->m_v.Y, 0.0f);
        EXPECT_FLOAT_EQ(Leader->m_a.Y, 0.0f);
        EXPECT_FALSE(Leader->m_bControl);
    }
    EXPECT_FLOAT_EQ(Leader->m_v.X, 300.0f) << "the sideways motion goes on";
    Follower->m_v.Y = 0.0f;
    frame();
    EXPECT_EQ(Leader->m_nPhase, BUNGEE_PHASE_TOP);
    EXPECT_EQ(Leader->m_curAnim, CBungeeWorm::ANIM_ARRIVE_TOP);
    EXPECT_EQ(Leader->m_nPhaseTimer, 0);
}

TEST_F(BungeeWormTwoPlayersTest, TwoPlayersBoostBy600InTheirOwnPhasesUntilTheHeroesDrift1100Apart)
{
    Follower->m_bActive = false;
    place(*Leader, BUNGEE_PHASE_FALL, 1000.0f, 100.0f, 0.0f);
    place(*Follower, BUNGEE_PHASE_FALL, 1000.0f, 100.0f, 0.0f);
    press(GAME_KEY_UP);
    frame();
    EXPECT_FALSE(Leader->m_bUpBoost) << "no up boost in the fall";
    release(GAME_KEY_UP);
    press(GAME_KEY_DOWN);
    frame();
    EXPECT_TRUE(Leader->m_bDownBoost);
    // The boost adds 600 to the fall's 100, and ending it gives the 100 back.
    EXPECT_FLOAT_EQ(Leader->m_v.Y, 700.0f);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_TRUE(Leader->m_bDownBoost) << "the budget does not end it";

    // One past the limit, measured before the leader moves; its own step down narrows the gap
    // below 1100 again. The key is still held, so the distance alone ends the boost.
    Follower->SetPosition(Follower->m_pos.X, Leader->m_pos.Y + 1101.0f, 0.0f);
    frame();
    EXPECT_FALSE(Leader->m_bDownBoost) << "too far apart";
    EXPECT_FLOAT_EQ(Leader->m_v.Y, 100.0f);
    EXPECT_GE(Leader->m_fCameraOffset, -50.0f);
}

TEST_F(BungeeWormTwoPlayersTest, TheMarkerRingsAHeroInViewAndPointsFromTheBorderAtOneOutOfIt)
{
    // The view: x 460 .. 1540, y 4640 .. 5360.
    Level.Centre = vuz::core::vector2df(1000.0f, 5000.0f);
    // The rotation is a quaternion about Z, the sine and cosine of half the angle. A quarter turn
    // to the right gives r and r, the half turn for below gives -1 and 0, and 45 degrees gives the
    // sine and cosine of pi / 8.
    const float r = std::sqrt(0.5f);
    // The mark sits where the line from the centre to the hero crosses the border. For (2000,
    // 4000) the line climbs at 45 degrees and meets the top 360 px up, so also 360 px to the
    // right: (1360, 4640).
    struct Case
    {
        const char* what;
        float x, y;
        float markX, markY;
        float z, w;
    } cases[] = {
        {"above", 1000.0f, 3000.0f, 1000.0f, 4640.0f, 0.0f, 1.0f},
        {"to the right", 3000.0f, 5000.0f, 1540.0f, 5000.0f, r, r},
        {"to the left", -1000.0f, 5000.0f, 460.0f, 5000.0f, -r, r},
        {"below", 1000.0f, 7000.0f, 1000.0f, 5360.0f, -1.0f, 0.0f},
        {"up and right", 2000.0f, 4000.0f, 1360.0f, 4640.0f, std::sin(3.1415927f / 8.0f), std::cos(3.1415927f / 8.0f)},
    };
    // The level answers with this flag whatever the position, so it has to be switched along with
    // the hero's place.
    Level.InCamera = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (CBungeeWorm* hero : {Leader, Follower}) {
            hero->SetPosition(c.x, c.y, 0.0f);
            hero->UpdateIndicator(20.0f);
            AnimObject2D& mark = *hero->m_pIndicator;
            EXPECT_NEAR(mark.m_pos.X, c.markX, 0.5f);
            EXPECT_NEAR(mark.m_pos.Y, c.markY, 0.5f);
            const vuz::core::quaternion& q = mark.GetRenderFX()->m_rotation;
            EXPECT_NEAR(q.Z, c.z, 1e-4f);
            EXPECT_NEAR(q.W, c.w, 1e-4f);
            // The pivot follows the mark, so the arrow turns about its own place.
            EXPECT_FLOAT_EQ(mark.GetRenderFX()->m_pivotX, mark.m_pos.X);
            EXPECT_EQ(mark.m_curAnim, hero == Leader ? 0 : 2) << "the player's arrow";
        }
    }
    Level.InCamera = true;
    Follower->SetPosition(900.0f, 5100.0f, 0.0f);
    Follower->UpdateIndicator(20.0f);
    EXPECT_FLOAT_EQ(Follower->m_pIndicator->m_pos.X, 900.0f);
    EXPECT_FLOAT_EQ(Follower->m_pIndicator->m_pos.Y, 5100.0f);
    // The last case left the mark turned by 45 degrees, so W = 1 shows that the ring's turn is
    // taken back.
    EXPECT_FLOAT_EQ(Follower->m_pIndicator->GetRenderFX()->m_rotation.W, 1.0f);
    EXPECT_EQ(Follower->m_pIndicator->m_curAnim, 3) << "the second player's ring";
}

} // namespace
} // namespace test
