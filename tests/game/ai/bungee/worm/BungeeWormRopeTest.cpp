// The bungee hero's rope: the walls that throw it back and damage the rope,
// the snap, the water and the end of the round, the opponent's lost rope,
// the water monster's bite, and the hero's loading.

#include "game/ai/bungee/worm/BungeeWormTestSupport.h"

#include <cmath>
#include <filesystem>

namespace test {
namespace {

// Steps a hero in 20 ms frames, sets it against walls by hand and reads its rope, speed, phase and
// finish timer. Where a snapped rope is needed, the damage is preset to 8 and one wall hit does
// the rest; the hero then falls into the water, its finish timer runs out, and it is removed.
// Whether that asks for a new round depends on the opponent in the level's active list. A bite
// reaches the same finish timer without a snap.
class BungeeWormRopeTest : public BungeeWormTest
{
protected:
    // Keeps the height; the hit itself comes with the next frame.
    static void toWall(CBungeeWorm& hero, bool left)
    {
        hero.SetPosition(left ? 400.0f : 1620.0f, hero.m_pos.Y, 0.0f);
    }
    // Frames until the finish timer has removed the hero; their count.
    int untilRemoved(CBungeeWorm& hero)
    {
        const int frames = countFrames([&] { return !hero.m_bRemoved; });
        EXPECT_TRUE(hero.m_bRemoved);
        return frames;
    }
    // Nine counted wall hits, the last snapping the rope.
    void snap(CBungeeWorm& hero)
    {
        // One short of the limit of 9. The hit must not fall within two seconds of an earlier
        // counted one, or it would leave the rope at 8.
        hero.m_nRopeDamage = 8;
        toWall(hero, true);
        frame();
        // A fatal check in a helper leaves only the helper; the calling test goes on.
        ASSERT_EQ(hero.m_nPhase, BUNGEE_PHASE_SNAPPED);
    }
};

TEST_F(BungeeWormRopeTest, AWallThrowsTheHeroBackAndTakesItsControlForHalfASecond)
{
    struct Case
    {
        bool left;
        bool dashing;
        float vx;
        float ax;
    };
    // The dash in the third case is thrown back at the same 1300 but braked at 2600, which uses
    // that speed up in 0.5 s instead of 0.2 s.
    for (const Case& c : {Case{true, false, 1300.0f, -6500.0f}, Case{false, false, -1300.0f, 6500.0f},
                          Case{true, true, 1300.0f, -2600.0f}}) {
        SCOPED_TRACE(c.left ? "left wall" : "right wall");
        // The level keeps bare pointers to the heroes, so both lists are emptied together; a
        // leftover cry would spoil the count of one below.
        Heroes.clear();
        Level.Players.clear();
        Played.clear();
        CBungeeWorm& hero = coasting();
        const float vy = hero.m_v.Y;
        hero.m_bDashing = c.dashing;
        toWall(hero, c.left);
        frame();
        EXPECT_FLOAT_EQ(hero.m_a.X, c.ax);
        // The contact frame already brakes: 1300 - 6500 * 0.02 = 1170, and 1248 in the dash.
        EXPECT_NEAR(hero.m_v.X, c.vx + c.ax * 0.02f, 0.01f);
        EXPECT_FLOAT_EQ(hero.m_v.Y, vy) << "the fall goes on";
        EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_HIT_WALL);
        EXPECT_FALSE(hero.m_bDashing);
        EXPECT_FALSE(hero.m_bControl);
        EXPECT_EQ(cries(), 1u);
        EXPECT_EQ(hero.GetDamageStage(), 1);

        // The contact frame counts too: 1 + 25 frames are 520 ms. The same count runs on below to
        // 31 frames, 620 ms.
        int frames = 1 + countFrames([&] { return !hero.m_bControl; }, 100);
        EXPECT_EQ(frames * 20, 520) << "control back after 500 ms";
        frames += countFrames([&] { return hero.m_bBouncing; }, 100);
        EXPECT_EQ(frames * 20, 620) << "the throw-back ends after 600 ms";
        EXPECT_FLOAT_EQ(hero.m_v.X, 0.0f);
        EXPECT_FLOAT_EQ(hero.m_a.X, 0.0f);
        EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_FALL);
    }
}

TEST_F(BungeeWormRopeTest, AWallDamagesTheRopeAtMostOnceInTwoSeconds)
{
    CBungeeWorm& hero = coasting();
    // ms after the first contact, and the damage after each contact.
    struct Contact
    {
        int at;
        int damage;
    };
    // The hit at 0 still blocks the one at 2000. The one at 2040 counts and starts the pause
    // again, so 2060 is blocked and 4100 counts.
    const Contact contacts[] = {{0, 1}, {20, 1}, {1000, 1}, {2000, 1}, {2040, 2}, {2060, 2}, {4100, 3}};
    int now = 0;
    for (const Contact& c : contacts) {
        while (now < c.at) {
            // Held in the middle so that no frame between two contacts touches a wall.
            hero.SetPosition(1000.0f, hero.m_pos.Y, 0.0f);
            frame();
            now += 20;
        }
        // Contacts in neighbouring frames fall on opposite walls: 2040 ms is left, 2060 ms right.
        // The throw-back changes sign with the wall, so only its size is compared.
        toWall(hero, (c.at / 20) % 2 == 0);
        frame();
        now += 20;
        EXPECT_EQ(hero.m_nRopeDamage, c.damage) << "contact at " << c.at << " ms";
        EXPECT_FLOAT_EQ(std::fabs(hero.m_v.X), 1300.0f - 6500.0f * 0.02f) << "every contact throws back";
    }
    EXPECT_EQ(cries(), 7u) << "every contact cries";
}

TEST_F(BungeeWormRopeTest, TheNinthDamageSnapsTheRopeEvenInADashAndTheHeroFallsIntoTheWater)
{
    // Early in the fall, slower than the rope's speed.
    CBungeeWorm& hero = make();
    frame();
    hero.m_nRopeDamage = 8;
    hero.m_bDashing = true;
    toWall(hero, false);
    const float vy = hero.m_v.Y;
    frame();
    EXPECT_EQ(hero.m_nPhase, BUNGEE_PHASE_SNAPPED);
    EXPECT_EQ(hero.m_nRopeDamage, 9);
    EXPECT_FALSE(hero.m_bDashing);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_SNAPPED);
    EXPECT_FLOAT_EQ(hero.m_a.X, 6500.0f);
    EXPECT_FLOAT_EQ(hero.m_a.Y, 3000.0f);
    EXPECT_NEAR(hero.m_v.Y, vy + 3000.0f * 0.02f, 0.01f);

    press(GAME_KEY_LEFT);
    frame();
    EXPECT_NE(hero.m_v.X, -600.0f) << "no steering without a rope";
    release(GAME_KEY_LEFT);

    // The speed is capped at the rope's once it falls faster.
    ASSERT_TRUE(frameWhile([&] { return hero.m_v.Y <= 2850.0f; }));
    frame();
    EXPECT_FLOAT_EQ(hero.m_a.Y, 0.0f);

    EXPECT_EQ(played("SFX/DRIP5"), 0u);
    // Taken before each frame, so at the end it is the height the last frame started from: the
    // hero was past 9110 before the phase changed. The bound of 20000 ends the loop if the water
    // is missed.
    float y = hero.m_pos.Y;
    while (hero.m_nPhase == BUNGEE_PHASE_SNAPPED && y < 20000.0f) {
        y = hero.m_pos.Y;
        frame();
    }
    EXPECT_GT(y, 9110.0f);
    EXPECT_EQ(hero.m_nPhase, BUNGEE_PHASE_DONE);
    EXPECT_EQ(played("SFX/DRIP5"), 1u);
    EXPECT_EQ(hero.m_nFinishTimer, 2000);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_IN_WATER);
    EXPECT_FLOAT_EQ(hero.m_v.Y, 0.0f);
}

TEST_F(BungeeWormRopeTest, ASnappedHeroIsRemovedASecondAfterReachingTheWaterAndAsksForTheRoundAgain)
{
    // The variable hides the method of the same name, hence this->. Damage 3 leaves the opponent
    // its rope, so a new round is due.
    CSnot& opponent = this->opponent(3);
    CBungeeWorm& hero = coasting();
    snap(hero);
    ASSERT_TRUE(until(hero, BUNGEE_PHASE_DONE));
    // One player: the fade-out starts on landing, the finish timer being at 2000 already.
    frame();
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_OUT);
    EXPECT_EQ(hero.GetDamageStage(), 9);
    // One is added for the frame run before the fader check. The timer has 1000 ms left from 2000,
    // which with one more frame makes 1020.
    const int frames = untilRemoved(hero) + 1;
    EXPECT_EQ(frames * 20, 1020);
    EXPECT_EQ(Level.RoundResets, 1);
    EXPECT_EQ(Fader.m_mode, FadeInOut::MODE_FADE_IN);
    EXPECT_EQ(Fader.m_duration, 500);
    EXPECT_EQ(hero.m_nFinishTimer, 0);
    EXPECT_TRUE(hero.CheckInActivate(0.0f, 0.0f)) << "the level takes it out";
    EXPECT_EQ(opponent.m_nRopeDamage, 3);
}

TEST_F(BungeeWormRopeTest, NoRoundResetWhenTheOpponentsRopeHasSnappedOrThereIsNoOpponent)
{
    // -1 stands for no opponent, 9 for one whose rope has snapped. The reset count is not cleared
    // between passes, as both expect 0.
    for (int opponentDamage : {-1, 9}) {
        SCOPED_TRACE(opponentDamage);
        Heroes.clear();
        Level.Players.clear();
        // Emptied before Opponents, which owns what this list points to.
        Level.Active.clear();
        Opponents.clear();
        if (opponentDamage >= 0)
            opponent(opponentDamage);
        CBungeeWorm& hero = coasting();
        snap(hero);
        ASSERT_TRUE(until(hero, BUNGEE_PHASE_DONE));
        untilRemoved(hero);
        EXPECT_EQ(Level.RoundResets, 0);
    }
}

TEST_F(BungeeWormRopeTest, TheOpponentsSnappedRopeLeavesTheHerosRopeWholeUntilTheReset)
{
    CBungeeWorm& hero = coasting();
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_SNOT;
    pack.sub = CSnot::SUB_ROPE_SNAPPED;
    hero.ReceiveMsg(pack);
    toWall(hero, true);
    frame();
    EXPECT_TRUE(hero.m_bOpponentBeaten);
    EXPECT_EQ(hero.m_nRopeDamage, 0);
    EXPECT_EQ(cries(), 1u) << "it still cries";
    EXPECT_GT(hero.m_v.X, 0.0f) << "and is thrown back";

    // 120 frames are 2400 ms, longer than the two-second pause, so a hit that counted would show
    // by the end.
    for (int i = 0; i < 120; ++i) {
        toWall(hero, i % 2 == 0);
        frame();
    }
    EXPECT_EQ(hero.m_nRopeDamage, 0);

    hero.Reset();
    hero.Activate();
    EXPECT_FALSE(hero.m_bOpponentBeaten);
    ASSERT_TRUE(until(hero, BUNGEE_PHASE_COAST));
    toWall(hero, true);
    frame();
    EXPECT_EQ(hero.m_nRopeDamage, 1);
}

TEST_F(BungeeWormRopeTest, AMessageToAnInactiveHeroIsDropped)
{
    CBungeeWorm& hero = make();
    hero.InActivate();
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_SNOT;
    hero.ReceiveMsg(pack);
    hero.Activate();
    // Gives a message kept for later its chance to be handled before the flag is read.
    frame();
    EXPECT_FALSE(hero.m_bOpponentBeaten);
}

TEST_F(BungeeWormRopeTest, TheResetGivesAWholeRopeAtTheTop)
{
    CBungeeWorm& hero = coasting();
    // Leaves damage 9, another phase and a running hit pause behind, so the values read below must
    // come from the reset.
    snap(hero);
    hero.Reset();
    hero.Activate();
    EXPECT_EQ(hero.m_nPhase, BUNGEE_PHASE_FALL);
    EXPECT_EQ(hero.m_nRopeDamage, 0);
    EXPECT_EQ(hero.m_nHitCooldown, -1);
    EXPECT_FALSE(hero.m_bRemoved);
    EXPECT_TRUE(hero.m_bControl);
    EXPECT_FLOAT_EQ(hero.m_pos.Y, 350.0f);
}

TEST_F(BungeeWormRopeTest, ABittenHerosHalvesFlyApartSinkTogetherAndTheHeroLeavesThreeSecondsAfterTheBite)
{
    opponent(0);
    CBungeeWorm& hero = make();
    ASSERT_TRUE(until(hero, BUNGEE_PHASE_BOTTOM));
    // Takes effect at once: the checks before the first frame see the bite without any step.
    hero.SetHalfCut();
    EXPECT_EQ(played("SFX/SCREAM4X"), 1u);
    EXPECT_EQ(hero.m_nPhase, BUNGEE_PHASE_DONE);
    EXPECT_TRUE(hero.m_bHalfCut);
    EXPECT_TRUE(hero.m_halfBody.m_visible);
    EXPECT_EQ(hero.m_halfBody.m_curAnim, CBungeeWorm::ANIM_CUT_HALF);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_FRONT_HALF);
    const float x = hero.m_pos.X;
    const float y = hero.m_pos.Y;

    frame();
    // Y grows downwards, so the front half flies up and left, the other half up and right.
    EXPECT_LT(hero.m_pos.X, x);
    EXPECT_LT(hero.m_pos.Y, y);
    EXPECT_GT(hero.m_halfBody.m_pos.X, x);
    EXPECT_LT(hero.m_halfBody.m_pos.Y, y);

    // The flag stays set until both halves have landed, not just the first.
    int frames = 1 + countFrames([&] { return hero.m_bHalfCut; }, 500);
    ASSERT_FALSE(hero.m_bHalfCut) << "both halves reach the water";
    EXPECT_GT(hero.m_pos.Y, 9110.0f);
    EXPECT_GT(hero.m_halfBody.m_pos.Y, 9110.0f);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_IN_WATER);
    EXPECT_EQ(hero.m_halfBody.m_curAnim, CBungeeWorm::ANIM_IN_WATER);
    EXPECT_FLOAT_EQ(hero.m_v.getLength(), 0.0f);

    // Counted on from the bite, so the length of the fall does not change the total.
    frames += untilRemoved(hero);
    EXPECT_EQ(frames * 20, 3020) << "removed 3000 ms after the bite";
    EXPECT_EQ(Level.RoundResets, 1);
}

TEST_F(BungeeWormRopeTest, ABittenHeroAgainstAWallStaysBitten)
{
    CBungeeWorm& hero = coasting();
    // One counted wall hit would snap the rope and take the hero out of its done phase.
    hero.m_nRopeDamage = 8;
    hero.SetPosition(420.0f, hero.m_pos.Y, 0.0f);
    hero.SetHalfCut();
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_LE(hero.m_pos.X, 400.0f) << "the front half flew into the wall";
    EXPECT_EQ(hero.m_nPhase, BUNGEE_PHASE_DONE);
    EXPECT_EQ(hero.m_curAnim, CBungeeWorm::ANIM_FRONT_HALF);
    EXPECT_TRUE(hero.m_bHalfCut);
}

TEST_F(BungeeWormRopeTest, TheOtherHeroOnItsWayOutLeavesWithTheFirst)
{
    opponent(0);
    CBungeeWorm& first = make(0);
    CBungeeWorm& second = make(1);
    Level.Centre = vuz::core::vector2df(800.0f, 350.0f);
    first.SetHalfCut();
    // One frame between the bites puts the second hero's timer 20 ms behind the first's.
    frame();
    second.SetHalfCut();
    untilRemoved(first);
    EXPECT_TRUE(second.m_bRemoved) << "its finish timer would have ended within this frame's time anyway";
    // Its timer started again from 0, and its own step of the frame came after.
    EXPECT_LE(second.m_nFinishTimer, 20);
    EXPECT_EQ(Level.RoundResets, 1);
}

TEST_F(BungeeWormRopeTest, TheLoaderRefusesAHeroWithoutItsSprites)
{
    for (const char* missing : {BUNGEE_HERO_SPRITE, INDICATOR_SPRITE}) {
        SCOPED_TRACE(missing);
        // Sprites already loaded go with the manager, so Init has to look for the file again.
        SAFE_DELETE(ASpriteManager::Instance());
        ASSERT_TRUE(std::filesystem::remove(Dir.root() + "/" + missing));
        CBungeeWorm* hero = withoutScripts([] { return new CBungeeWorm(); });
        std::vector<short> fields = record(CBungeeWorm::CLASS_ID, 800, 350);
        EXPECT_FALSE(hero->Init(fields.data()));
        EXPECT_FALSE(hero->Init(nullptr));
        delete hero;
        // Put back with its own number of animations; otherwise the second pass would fail for the
        // first file, not for the one it names.
        writeClassSprite(missing, bungeeHeroSprite(missing == INDICATOR_SPRITE ? 4 : 25));
    }
}

} // namespace
} // namespace test
