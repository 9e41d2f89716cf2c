// A spin's course and a throw-back's end: the spinning opponent hops from
// side to side in the arena's middle spraying a drop every 70 ms, and after
// its ninth hop it settles and chases again; a throw-back ends after 500 ms,
// and a snapped opponent's with its scream.

#include "SnotTestSupport.h"

namespace test {
namespace {

class SnotSpinTest : public SnotTest
{
protected:
    void startSpin(CSnot& snot)
    {
        put(snot, 1000.0f, 4000.0f, BUNGEE_PHASE_COAST);
        snot.m_bSpinning = true;
        snot.m_nHopTimer = 0;
        snot.m_nDropTimer = 0;
        snot.m_nHopCount = 0;
        snot.m_nNextHop = 300;
        snot.SetAnimation(CSnot::ANIM_SPIN, -1, true);
    }
};

TEST_F(SnotSpinTest, ASpinHopsInTheMiddleSpraysEvery70msAndSettlesAfterNineHops)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hero.away(4000.0f);
    Level.Centre = vuz::core::vector2df(1125.0f, 3950.0f);
    startSpin(snot);
    int frames = 0;
    int hops = 0;
    int lastHopCount = 0;
    while (snot.m_bSpinning && frames < 1000) {
        hero.away(snot.m_pos.Y);
        frame(snot);
        ++frames;
        if (snot.m_nHopCount != lastHopCount) {
            ++hops;
            lastHopCount = snot.m_nHopCount;
        }
        EXPECT_GT(snot.m_pos.X, 400.0f) << "frame " << frames;
        EXPECT_LT(snot.m_pos.X, 1620.0f) << "frame " << frames;
    }
    ASSERT_FALSE(snot.m_bSpinning) << "the spin ends";
    // Nine hops of 300 to 599 ms each, then a short settling.
    EXPECT_GE(frames * FRAME_MS, 9u * 300u);
    EXPECT_LE(frames * FRAME_MS, 9u * 600u + 200u);
    EXPECT_EQ(hops, 9) << "nine hops, the ninth resetting the count";
    // A drop every 70 ms (every fourth frame of 20 ms), flying long.
    EXPECT_NEAR(snot.m_nDropCount, static_cast<int>(frames / 4), 2);
    for (int i = 0; i < snot.m_nDropCount; ++i)
        EXPECT_GT(snot.m_dropDelay[i], 50000);
    EXPECT_FLOAT_EQ(snot.m_fDropSpeed, 3.0f);
    // Settled: the first round's chase of the home column, falling pose.
    EXPECT_TRUE(snot.m_bChasing);
    EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_FALL);
}

TEST_F(SnotSpinTest, AThrowBackEndsAfter500msWithAChaseOrTheSnappedOnesScream)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hero.away(4000.0f);
    Level.Centre = vuz::core::vector2df(1125.0f, 4000.0f);
    put(snot, 1000.0f, 4000.0f, BUNGEE_PHASE_CLIMB);
    snot.SetV(0.0f, -1000.0f);
    snot.m_bBumped = true;
    snot.m_nBumpTimer = 0;
    snot.m_vBounceDir = vuz::core::vector2df(1.0f, 0.0f);
    for (int i = 0; i < 25; ++i) {
        hero.away(snot.m_pos.Y);
        frame(snot);
    }
    EXPECT_TRUE(snot.m_bBumped) << "500 ms: not yet";
    frame(snot);
    EXPECT_FALSE(snot.m_bBumped);
    EXPECT_TRUE(snot.m_bChasing);
    EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_CLIMB);
    // Snapped: no chase, its falling pose and its scream.
    put(snot, 1000.0f, 6000.0f, BUNGEE_PHASE_SNAPPED);
    snot.m_bChasing = false;
    snot.m_bBumped = true;
    snot.m_nBumpTimer = 490;
    frame(snot);
    EXPECT_FALSE(snot.m_bBumped);
    EXPECT_FALSE(snot.m_bChasing);
    EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_SNAPPED_FALL);
    EXPECT_EQ(played("SFX/SCREAMLOW"), 1);
}

} // namespace
} // namespace test
