// Touches between the opponent and the heroes: a touch counts once per
// contact, throws both apart by the hero's phase and sprays drops; enough
// touches in the arena's middle, each within 2000 ms of the last, start a
// spin, and a spinning opponent flings a touching hero away.

#include "SnotTestSupport.h"

namespace test {
namespace {

class SnotTouchTest : public SnotTest
{
protected:
    // One frame with the hero on the opponent (left of it) or away.
    void touch(CSnot& snot, SnotHero& hero, bool on, unsigned ms = FRAME_MS)
    {
        if (on)
            hero.place(snot.m_pos.X - 50.0f, snot.m_pos.Y);
        else
            hero.away(snot.m_pos.Y);
        frame(snot, ms);
    }

    // The opponent hanging still in the middle, in a phase that keeps it there.
    void hang(CSnot& snot, float x = 1000.0f)
    {
        put(snot, x, 4000.0f, BUNGEE_PHASE_COAST);
    }
};

TEST_F(SnotTouchTest, ATouchCountsOncePerContactThrowsBothApartAndSpraysDrops)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hang(snot);
    hero.m_nPhase = BUNGEE_PHASE_FALL;
    touch(snot, hero, true);
    EXPECT_EQ(played("SFX/SPLOCH"), 1);
    EXPECT_TRUE(snot.m_bBumped);
    EXPECT_GE(snot.m_nDropCount, 5);
    EXPECT_LE(snot.m_nDropCount, 12);
    for (int i = 0; i < snot.m_nDropCount; ++i) {
        EXPECT_LT(snot.m_dropDelay[i], 300);
        const int anim = snot.m_drops[i].m_curAnim;
        EXPECT_TRUE(anim == CSnot::ANIM_DROP_A || anim == CSnot::ANIM_DROP_B);
    }
    EXPECT_FLOAT_EQ(snot.m_fDropSpeed, 3.0f);
    // The hero, left of the opponent, is pushed left; the opponent right.
    EXPECT_FALSE(hero.m_bControl);
    EXPECT_TRUE(hero.m_bBouncing);
    EXPECT_FLOAT_EQ(hero.m_v.X, -1000.0f);
    EXPECT_GT(snot.m_vBounceDir.X, 0.0f);
    EXPECT_EQ(snot.m_nSpinTouches, 1);
    // Still on it: no second touch; apart, then on again: a second one.
    const int drops = snot.m_nDropCount;
    for (int i = 0; i < 5; ++i)
        touch(snot, hero, true);
    EXPECT_EQ(played("SFX/SPLOCH"), 1);
    EXPECT_EQ(snot.m_nDropCount, drops);
    touch(snot, hero, false);
    touch(snot, hero, true);
    EXPECT_EQ(played("SFX/SPLOCH"), 2);
    EXPECT_EQ(snot.m_nSpinTouches, 2);
}

TEST_F(SnotTouchTest, TheHerosPhaseSetsThePushAndTwoPlayersKeepTheirStroke)
{
    struct Case
    {
        int phase;
        bool dashing;
        int players;
        float vx;
        float vy;
        float pushSpeed;
        int anim;
    } cases[] = {
        // Left of the opponent: pushed left. The hero falls at 1000 px/s.
        {BUNGEE_PHASE_FALL, false, 1, -1000.0f, 1000.0f, 1000.0f, CBungeeWorm::ANIM_PUSHED},
        // Pushed up, now moving up.
        {BUNGEE_PHASE_RISE, false, 1, -1500.0f * 0.7071f, 1000.0f - 1500.0f * 0.7071f, 1500.0f,
         CBungeeWorm::ANIM_PUSHED_UP},
        {BUNGEE_PHASE_COAST, false, 1, -1500.0f * 0.7071f, 1000.0f + 1500.0f * 0.7071f, 1500.0f,
         CBungeeWorm::ANIM_PUSHED},
        // With two players the vertical share is taken off at once.
        {BUNGEE_PHASE_COAST, false, 2, -1500.0f * 0.7071f, 1000.0f, 0.0f, CBungeeWorm::ANIM_PUSHED},
        // A ram rebounds at 800 px/s.
        {BUNGEE_PHASE_COAST, true, 1, -800.0f, 1000.0f, 0.0f, CBungeeWorm::ANIM_RAM_REBOUND},
    };
    SnotHero& hero = addHero(0.0f, 4000.0f);
    SnotHero& other = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    for (const Case& c : cases) {
        Level.Heroes.resize(static_cast<size_t>(c.players), nullptr);
        if (c.players == 2) {
            Level.Heroes[1] = &other;
            other.away(4000.0f);
        }
        snot.Reset();
        hang(snot);
        hero.m_nPhase = c.phase;
        hero.m_bDashing = c.dashing;
        hero.m_fPushSpeed = 55.0f;
        hero.SetV(c.dashing ? -1200.0f : 0.0f, 1000.0f);
        touch(snot, hero, true);
        EXPECT_NEAR(hero.m_v.X, c.vx, 0.5f) << "phase " << c.phase;
        EXPECT_NEAR(hero.m_v.Y, c.vy, 0.5f) << "phase " << c.phase;
        EXPECT_FLOAT_EQ(hero.m_fPushSpeed, c.pushSpeed) << "phase " << c.phase;
        EXPECT_EQ(hero.m_curAnim, c.anim) << "phase " << c.phase;
        EXPECT_FALSE(hero.m_bDashing);
        EXPECT_FALSE(hero.m_bControl);
        EXPECT_EQ(hero.m_nBounceTimer, c.dashing ? 150 : 0);
        if (c.dashing) {
            EXPECT_FLOAT_EQ(hero.m_a.X, 800.0f);
        }
    }
}

TEST_F(SnotTouchTest, FiveTouchesInTheMiddleWithin2000msStartASpinAndNoOthersDo)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    struct Case
    {
        const char* what;
        float x;
        unsigned gap;
        bool spins;
    } cases[] = {
        {"in the middle, quickly", 1000.0f, 500, true},
        {"just inside the middle", 501.0f, 500, true},
        {"at the middle's left edge", 500.0f, 500, false},
        {"at its right edge", 1520.0f, 500, false},
        {"2000 ms apart", 1000.0f, 2000, false},
    };
    for (const Case& c : cases) {
        snot.Reset();
        for (int n = 0; n < 5; ++n) {
            hang(snot, c.x);
            snot.m_bBumped = false;
            touch(snot, hero, true);
            // Apart for the rest of the gap, kept where it is.
            for (unsigned t = FRAME_MS; t < c.gap; t += FRAME_MS) {
                if (snot.m_bSpinning)
                    break;
                hang(snot, c.x);
                touch(snot, hero, false);
            }
        }
        EXPECT_EQ(snot.m_bSpinning, c.spins) << c.what;
        if (c.spins) {
            EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_SPIN) << c.what;
            EXPECT_FALSE(snot.m_bSpinWindowOn);
            EXPECT_EQ(snot.m_nSpinTouches, 0);
        }
    }
    // Once at least: a spin's cry is not started again while it plays.
    EXPECT_GE(played("SFX/DIZZY"), 1);
}

TEST_F(SnotTouchTest, ASpinningOpponentFlingsATouchingHeroAndKeepsItsOwnMotion)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hang(snot);
    snot.m_bSpinning = true;
    snot.m_nNextHop = 1000;
    snot.SetV(250.0f, 0.0f);
    hero.m_nPhase = BUNGEE_PHASE_COAST;
    hero.m_bDashing = true;
    hero.SetV(100.0f, 1000.0f);
    touch(snot, hero, true);
    // Left of the opponent: flung left at 1300 px/s, braked at 2600.
    EXPECT_FLOAT_EQ(hero.m_v.X, -1300.0f);
    EXPECT_FLOAT_EQ(hero.m_v.Y, 1000.0f);
    EXPECT_FLOAT_EQ(hero.m_a.X, 2600.0f);
    EXPECT_EQ(hero.m_nBounceTimer, -500) << "700 ms without control with the hero's 200";
    EXPECT_FALSE(hero.m_bControl);
    EXPECT_TRUE(hero.m_bBouncing);
    EXPECT_FALSE(hero.m_bDashing);
    EXPECT_FLOAT_EQ(hero.m_fPushSpeed, 0.0f);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_HIT_WALL);
    const int cries = played("SFX/AAOW") + played("SFX/OUCH1") + played("SFX/OW1") + played("SFX/OW5");
    EXPECT_EQ(cries, 1);
    EXPECT_FLOAT_EQ(snot.m_v.X, 250.0f);
    EXPECT_FALSE(snot.m_bBumped);
    EXPECT_EQ(snot.m_nDropCount, 0) << "no spray from the fling";
}

TEST_F(SnotTouchTest, AFastHeroCannotPassThroughWithinAFrame)
{
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hang(snot);
    snot.InitActorColBox();
    const vuz::core::rect<int> body = snot.GetActorColBoxInWorld();
    // Now just right of the body, having come from its left at 3000 px/s.
    hero.place(static_cast<float>(body.LowerRightCorner.X) + 25.0f, 4000.0f);
    hero.SetV(3000.0f, 0.0f);
    hero.SetA(0.0f, 0.0f);
    step(FRAME_MS);
    EXPECT_TRUE(snot.IsTwoActorsTouched(&hero, &snot));
    // Slow, it only touches what it overlaps.
    hero.SetV(300.0f, 0.0f);
    EXPECT_FALSE(snot.IsTwoActorsTouched(&hero, &snot));
}

TEST_F(SnotTouchTest, TwoHeroesTouchingAreThrownApartOncePerContact)
{
    SnotHero& first = addHero(0.0f, 4000.0f);
    SnotHero& second = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    hang(snot);
    first.place(700.0f, 3000.0f);
    second.place(730.0f, 3000.0f);
    first.m_nPhase = second.m_nPhase = BUNGEE_PHASE_FALL;
    first.SetV(0.0f, 900.0f);
    second.SetV(0.0f, 900.0f);
    second.m_bDashing = true;
    frame(snot);
    // The second rams: it rebounds; the first is flung left.
    EXPECT_FLOAT_EQ(second.m_v.X, 800.0f);
    EXPECT_EQ(second.m_nBounceTimer, 150);
    EXPECT_FLOAT_EQ(first.m_v.X, -1300.0f);
    EXPECT_EQ(first.m_nBounceTimer, -500);
    EXPECT_FALSE(first.m_bControl);
    EXPECT_FALSE(second.m_bControl);
    first.SetV(0.0f, 900.0f);
    frame(snot);
    EXPECT_FLOAT_EQ(first.m_v.X, 0.0f) << "the same contact counts once";
    // Apart, then neither dashing: both pushed at 800 px/s along the line.
    second.place(2000.0f, 3000.0f);
    frame(snot);
    second.place(730.0f, 3000.0f);
    frame(snot);
    EXPECT_FLOAT_EQ(first.m_v.X, -800.0f);
    EXPECT_FLOAT_EQ(second.m_v.X, 800.0f);
    EXPECT_FLOAT_EQ(first.m_v.Y, 900.0f);
}

} // namespace
} // namespace test
