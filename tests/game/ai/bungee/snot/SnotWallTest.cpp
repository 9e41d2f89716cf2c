// The opponent against the arena's side walls: each frame there costs it hit
// points and rope damage, the last hit point snaps its rope and tells the
// heroes, and a spinning opponent ignores the walls.

#include "SnotTestSupport.h"

namespace test {
namespace {

// Places the opponent at or beyond the walls and reads what one hit leaves behind. Some tests go
// through frame, which steps the timer and runs the whole update, so the speeds they read already
// include 20 ms of braking. Others call IsHitWall directly and see the values the hit itself sets.
// That call applies the hit as well as reporting it, so each one can cost hit points. The heroes
// are parked far to the side, so no touch adds a bump of its own.
class SnotWallTest : public SnotTest
{
};

TEST_F(SnotWallTest, EveryFrameAtAWallCostsAHitPointAndARopeDamageAndThrowsItBack)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hero.away(4000.0f);
    ASSERT_EQ(snot.GetHP(), SNOT_HP);
    struct Case
    {
        float x;
        float dirX;
    } cases[] = {{395.0f, 1.0f}, {1625.0f, -1.0f}};
    for (const Case& c : cases) {
        // Restores 5 hit points and clears the rope damage, so the second wall is counted from a
        // fresh start.
        snot.Reset();
        put(snot, c.x, 4000.0f, BUNGEE_PHASE_COAST);
        frame(snot);
        EXPECT_EQ(snot.GetHP(), SNOT_HP - 1) << c.x;
        EXPECT_EQ(snot.m_nRopeDamage, 1) << c.x;
        EXPECT_EQ(snot.m_vBounceDir.X, c.dirX);
        EXPECT_TRUE(snot.m_bBumped);
        EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_WALL);
        // Thrown back at 1000 px/s and braked at 3000 px/s^2.
        EXPECT_FLOAT_EQ(snot.m_a.X, -c.dirX * 3000.0f);
        // The throw and its first braking fall in the same frame: 1000 - 60 leaves 940 px/s.
        EXPECT_NEAR(snot.m_v.X, c.dirX * (1000.0f - 3000.0f * 0.02f), 1e-3f);
        // No cool-down: a second frame still at the wall costs again.
        put(snot, c.x, 4000.0f, BUNGEE_PHASE_COAST);
        frame(snot);
        EXPECT_EQ(snot.GetHP(), SNOT_HP - 2) << c.x;
        EXPECT_EQ(snot.m_nRopeDamage, 2) << c.x;
    }
    EXPECT_GE(played("SFX/FAT1"), 1);
    EXPECT_TRUE(hero.Messages.empty()) << "no snap yet";
}

TEST_F(SnotWallTest, TheLastHitPointSnapsTheRopeTellsEveryHeroAndTheSnappedOpponentLosesNoMore)
{
    SnotHero& first = addHero(0.0f, 4000.0f);
    SnotHero& second = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    first.away(4000.0f);
    second.away(4000.0f);
    snot.SetHP(1);
    put(snot, 1630.0f, 4000.0f, BUNGEE_PHASE_COAST);
    snot.SetV(200.0f, 800.0f);
    // Only the timer moves here; without an update the speeds below are exactly those set by the
    // hit, 1000 px/s rather than 940.
    step(FRAME_MS);
    ASSERT_TRUE(snot.IsHitWall());
    EXPECT_EQ(snot.GetHP(), 0);
    EXPECT_EQ(snot.m_nPhase, BUNGEE_PHASE_SNAPPED);
    EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_SNAPPED);
    EXPECT_FLOAT_EQ(snot.m_v.X, -1000.0f);
    EXPECT_FLOAT_EQ(snot.m_v.Y, 800.0f) << "the fall keeps its vertical speed";
    EXPECT_FLOAT_EQ(snot.m_a.X, 3000.0f);
    EXPECT_FLOAT_EQ(snot.m_a.Y, 3000.0f);
    for (SnotHero* hero : {&first, &second}) {
        ASSERT_EQ(hero->Messages.size(), 1u);
        EXPECT_EQ(hero->Messages[0].tag, TQ_MESSAGE_TAG_SNOT);
        EXPECT_EQ(hero->Messages[0].sub, CSnot::SUB_ROPE_SNAPPED);
        EXPECT_EQ(hero->Messages[0].sender, &snot);
    }
    // Snapped: the wall still throws it back, silently and without damage.
    const int fat = played("SFX/FAT1");
    const int rope = snot.m_nRopeDamage;
    // The opposite wall turns the bounce direction from left to right, which proves this second
    // hit was handled although nothing was deducted.
    snot.SetPosition(390.0f, 5000.0f, 0.0f);
    ASSERT_TRUE(snot.IsHitWall());
    EXPECT_EQ(snot.m_vBounceDir.X, 1.0f);
    EXPECT_EQ(played("SFX/FAT1"), fat);
    EXPECT_EQ(snot.GetHP(), 0);
    EXPECT_EQ(snot.m_nRopeDamage, rope);
    EXPECT_EQ(first.Messages.size(), 1u) << "the heroes are told once";
}

TEST_F(SnotWallTest, ASpinningOpponentIsNeitherDamagedNorThrownBackByAWall)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hero.away(4000.0f);
    put(snot, 395.0f, 4000.0f, BUNGEE_PHASE_COAST);
    snot.m_bSpinning = true;
    // Keeps the next hop well beyond this 20 ms frame, so a changed horizontal speed could only
    // come from the wall.
    snot.m_nNextHop = 1000;
    snot.SetV(-300.0f, 0.0f);
    frame(snot);
    EXPECT_EQ(snot.GetHP(), SNOT_HP);
    EXPECT_EQ(snot.m_nRopeDamage, 0);
    EXPECT_FALSE(snot.m_bBumped);
    EXPECT_FLOAT_EQ(snot.m_v.X, -300.0f);
    EXPECT_EQ(played("SFX/FAT1"), 0);
}

TEST_F(SnotWallTest, TheRopeDamageStopsAtItsMaximumWhileHitPointsLast)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hero.away(4000.0f);
    // With the usual 5 hit points the rope would snap before its damage reached the maximum.
    // Twenty outlast the twelve hits: 20 - 12 leaves 8.
    snot.m_maxHP = 20;
    snot.SetHP(20);
    for (int i = 0; i < 12; ++i) {
        snot.SetPosition(390.0f, 4000.0f, 0.0f);
        ASSERT_TRUE(snot.IsHitWall());
    }
    EXPECT_EQ(snot.m_nRopeDamage, CSnot::MAX_ROPE_DAMAGE);
    EXPECT_EQ(snot.GetHP(), 8);
    EXPECT_NE(snot.m_nPhase, BUNGEE_PHASE_SNAPPED);
}

} // namespace
} // namespace test
