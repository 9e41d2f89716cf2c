// The opponent's rounds: the level's round counter picks its state and its
// tuning; its snapped rope ends the round a second after it reaches the
// water, and the third round ends the level with its achievement, once.

#include "SnotTestSupport.h"

namespace test {
namespace {

class SnotRoundTest : public SnotTest
{
protected:
    // Snapped and just above the water: the next frames take it to DONE.
    void snapAboveWater(CSnot& snot)
    {
        put(snot, 1125.0f, 9119.0f, BUNGEE_PHASE_SNAPPED);
        snot.SetHP(0);
        snot.SetV(0.0f, 100.0f);
    }
};

TEST_F(SnotRoundTest, TheRoundCounterPicksTheStateAndTheTouchesBumpAndChaseSpeeds)
{
    struct Case
    {
        int round;
        int players;
        CState* state;
        int touches;
        float bump;
        float chaseX;
        float chaseY;
    } cases[] = {
        {0, 1, CSnotStateBungee::GetSingletonPtr(), 5, 1000.0f, 400.0f, 3200.0f},
        {1, 1, CSnotStateBungee2::GetSingletonPtr(), 5, 700.0f, 500.0f, 3400.0f},
        {2, 1, CSnotStateBungee3::GetSingletonPtr(), 4, 600.0f, 500.0f, 3450.0f},
        {0, 2, CSnotStateBungee::GetSingletonPtr(), 10, 1000.0f, 400.0f, 3200.0f},
        {1, 2, CSnotStateBungee2::GetSingletonPtr(), 10, 700.0f, 500.0f, 3400.0f},
        {2, 2, CSnotStateBungee3::GetSingletonPtr(), 8, 600.0f, 500.0f, 3450.0f},
        // Past the third round: the first's state and numbers, the chase kept.
        {3, 2, CSnotStateBungee::GetSingletonPtr(), 5, 1000.0f, 500.0f, 3450.0f},
    };
    addHero(800.0f, 350.0f);
    addHero(500.0f, 350.0f);
    CSnot& snot = makeSnot();
    for (const Case& c : cases) {
        Level.Heroes.resize(static_cast<size_t>(c.players), nullptr);
        if (c.players == 2)
            Level.Heroes[1] = Heroes[1].get();
        Level.Round = c.round;
        snot.Reset();
        EXPECT_EQ(snot.m_currentState, c.state) << "round " << c.round;
        EXPECT_EQ(snot.m_nSpinTouchesNeeded, c.touches) << "round " << c.round << ", players " << c.players;
        EXPECT_FLOAT_EQ(snot.m_fBumpSpeed, c.bump) << "round " << c.round;
        EXPECT_FLOAT_EQ(snot.m_fChaseSpeedX, c.chaseX) << "round " << c.round;
        EXPECT_FLOAT_EQ(snot.m_fChaseSpeedY, c.chaseY) << "round " << c.round;
        EXPECT_EQ(snot.m_nHopsPerSpin, 9);
        EXPECT_EQ(snot.m_nMaxRopeDamage, 9);
        // Every round starts at the top, falling, whole.
        EXPECT_EQ(snot.m_nPhase, BUNGEE_PHASE_FALL);
        EXPECT_FLOAT_EQ(snot.m_pos.X, 1125.0f);
        EXPECT_FLOAT_EQ(snot.m_pos.Y, 400.0f);
        EXPECT_FLOAT_EQ(snot.m_a.Y, 2000.0f);
        EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_FALL);
        EXPECT_EQ(snot.GetHP(), SNOT_HP);
        EXPECT_EQ(snot.m_nRopeDamage, 0);
        EXPECT_EQ(snot.m_pTarget, Heroes[0].get());
    }
    EXPECT_FALSE(snot.CheckInActivate(0.0f, 0.0f));
    snot.m_bRemoved = true;
    EXPECT_FALSE(snot.CheckInActivate(0.0f, 0.0f)) << "never put out of play by the level";
}

TEST_F(SnotRoundTest, WithTwoHeroesItFollowsTheSecondWhenTheFirstIsGameOver)
{
    addHero(800.0f, 350.0f);
    SnotHero& second = addHero(500.0f, 350.0f);
    Level.Over = {0};
    CSnot& snot = makeSnot();
    EXPECT_EQ(snot.m_pTarget, &second);
}

TEST_F(SnotRoundTest, ASecondInTheWaterTheSnappedOpponentLeavesAndEndsTheRound)
{
    SnotHero& hero = addHero(800.0f, 8000.0f);
    CSnot& snot = makeSnot();
    snapAboveWater(snot);
    frame(snot);
    frame(snot);
    ASSERT_EQ(snot.m_nPhase, BUNGEE_PHASE_DONE);
    EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_IN_WATER);
    EXPECT_FLOAT_EQ(snot.m_v.Y, 0.0f);
    EXPECT_EQ(played("SFX/DRIP5"), 1);
    hero.away(8000.0f);
    // 1000 ms in the water: not yet.
    for (int i = 0; i < 50; ++i)
        frame(snot);
    EXPECT_FALSE(snot.m_bRemoved);
    EXPECT_EQ(Level.RoundEnds, 0);
    frame(snot);
    EXPECT_TRUE(snot.m_bRemoved);
    EXPECT_EQ(Level.RoundEnds, 1);
    EXPECT_EQ(Level.ResetRequests, 1);
    EXPECT_TRUE(Level.Achievements.empty());
    // The level's reset wakes it in the next round's state, whole again.
    snot.Reset();
    EXPECT_EQ(snot.m_currentState, CSnotStateBungee2::GetSingletonPtr());
    EXPECT_FALSE(snot.m_bRemoved);
    EXPECT_EQ(snot.GetHP(), SNOT_HP);
    EXPECT_EQ(snot.m_nPhase, BUNGEE_PHASE_FALL);
}

TEST_F(SnotRoundTest, TheThirdRoundWonSavesItsAchievementTowardsSpace4OnceNotEveryFrame)
{
    addHero(800.0f, 8000.0f);
    Level.Round = 2;
    CSnot& snot = makeSnot();
    ASSERT_EQ(snot.m_currentState, CSnotStateBungee3::GetSingletonPtr());
    snapAboveWater(snot);
    for (int i = 0; i < 60; ++i)
        frame(snot);
    ASSERT_TRUE(snot.m_bRemoved);
    for (int i = 0; i < 30; ++i)
        frame(snot);
    ASSERT_EQ(Level.Achievements.size(), 1u) << "the game is saved once";
    // Player 0, achievement 7, towards level 13 without an end animation,
    // saved, not waiting for the level's end.
    EXPECT_EQ(Level.Achievements[0], (SnotLevel::Args{0, 7, 13, -1, 1, 0}));
    EXPECT_EQ(Level.RoundEnds, 0) << "the level ends instead of another round";
    EXPECT_EQ(Level.ResetRequests, 0);
    EXPECT_TRUE(Level.Ends.empty());
}

TEST_F(SnotRoundTest, WithoutSpace4TheWonLevelStillEndsTowardsTheMainMenu)
{
    addHero(800.0f, 8000.0f);
    Level.Round = 2;
    Level.Space4 = -1;
    CSnot& snot = makeSnot();
    snapAboveWater(snot);
    for (int i = 0; i < 80; ++i)
        frame(snot);
    ASSERT_TRUE(snot.m_bRemoved);
    EXPECT_TRUE(Level.Achievements.empty()) << "no level -1 handed on as the next one";
    EXPECT_EQ(Level.Grants, (std::vector<SnotLevel::Args>{{0, 7}}));
    EXPECT_EQ(Level.Ends, (std::vector<SnotLevel::Args>{{-1, -1, 1}})) << "the main menu, progress saved";
}

} // namespace
} // namespace test
