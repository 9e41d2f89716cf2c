/*
 * Checks when the fish tank breaks and what the break sets off. A test puts a fresh tank into play
 * with loadTank, places players with heroAt or hands the tank a hit, runs a level frame and then
 * reads what Blast and Played recorded. expectBroken gathers the marks of a break in one place.
 * Blast and Played keep their records from round to round, so a test that loops over cases clears
 * them before each one.
 */
#include "ai/elect/tank/CGoldFishTank.h"

#include "game/ai/elect/BlastLevel.h"
#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace goldfish_tank_test {

const char* const FISH_SPRITE = "data/2d/lv_underwater/fish.bsprite";
// The tank's box: 200 x 150 standing on its position.
const vuz::core::rect<int> TANK_BOX(-100, -150, 100, 0);

class GoldFishTank : public test::ElectTest
{
protected:
    // Gives Blast the same centre as the base fixture's Level, so both levels look at the same
    // spot.
    void SetUp() override
    {
        ElectTest::SetUp();
        Blast.Centre = Level.Centre;
    }

    // Can be called again within a test: each call replaces the tank with a new, whole and active
    // one.
    void loadTank()
    {
        // The two frame lists are the standing tank and its breaking; the last test leaves the
        // second out to make loading fail.
        writeClassSprite(FISH_SPRITE, test::framesSprite("fish.bmp", 1, TANK_BOX, {{0, 0}, {0, 0, 0}}));
        Tank = make<CGoldFishTank>(record(CGoldFishTank::CLASS_ID, X, Y));
        ASSERT_TRUE(Tank);
        levelActivate(*Tank);
        ASSERT_TRUE(Tank->m_bActive);
    }

    // The glass sound, played once per round: a playing sound is not
    // started again.
    void freshSounds()
    {
        Played.clear();
        // The old bank is destroyed before the new one is built. A single reset with the new bank
        // would construct it while the old one still existed.
        Sound.reset();
        Sound.reset(new test::NamedSoundBank(Dir, {CGoldFishTank::GLASS_SOUND}));
    }

    void TearDown() override
    {
        // The tank goes first, while the base fixture it ran in is still up.
        Tank.reset();
        ElectTest::TearDown();
    }

    // A main player on the blast level whose box is the tank's moved by (dx, dy).
    test::MechanismHero& heroAt(int dx, int dy, bool alive = true)
    {
        // The number handed over is the list's size before the insertion, so players count from 0.
        Heroes.List.emplace_back(new test::MechanismHero(static_cast<int>(Heroes.List.size())));
        test::MechanismHero& h = *Heroes.List.back();
        // Both boxes have the same size, so (0, 0) covers the tank exactly and a dx of 200 or a dy
        // of -150 leaves only a shared edge.
        h.Box = TANK_BOX + vuz::core::position2d<int>(X + dx, Y + dy);
        h.m_bActive = true;
        Blast.Add(h, alive);
        return h;
    }

    void expectBroken(const char* what)
    {
        EXPECT_TRUE(Tank->m_bBroken) << what;
        EXPECT_EQ(Tank->m_curAnim, CGoldFishTank::ANIM_BREAK) << what;
        // Fatal on purpose, because the next line reads element 0.
        ASSERT_EQ(Blast.Achievements.size(), 1u) << what;
        const test::BlastLevel::Achievement& a = Blast.Achievements[0];
        EXPECT_EQ(a.player, 0);
        EXPECT_EQ(a.id, CGoldFishTank::ACHIEVEMENT);
        EXPECT_EQ(a.nextLevel, Blast.LevelId + 1);
        EXPECT_EQ(a.animation, 1);
        EXPECT_TRUE(a.save);
        EXPECT_FALSE(a.waitForEnd);
        EXPECT_EQ(played(CGoldFishTank::GLASS_SOUND), 1) << what;
    }

    test::BlastLevel Blast;
    std::unique_ptr<CGoldFishTank> Tank;
};

TEST_F(GoldFishTank, EveryPlayerStillInTheGameMustOverlapItInTheSameFrame)
{
    loadTank();
    EXPECT_EQ(Tank->GetType(), TQ_MESSAGE_TAG_GOLD_FISH_TANK);
    EXPECT_EQ(Tank->m_autoAimMask, -1);
    EXPECT_EQ(Tank->m_curAnim, CGoldFishTank::ANIM_WHOLE);
    struct Player
    {
        int dx, dy;
        bool alive;
    };
    // The tank spans X - 100 to X + 100. A player at dx 199 starts at X + 99 and shares one pixel
    // with it; at dy -149 the player's feet are one pixel below the tank's top.
    const struct
    {
        const char* what;
        std::vector<Player> players;
        bool breaks;
    } cases[] = {
        {"no player at all", {}, false},
        {"one overlapping by a pixel", {{199, 0, true}}, true},
        {"one touching its right edge", {{200, 0, true}}, false},
        {"one touching its top", {{0, -150, true}}, false},
        {"one overlapping from above", {{0, -149, true}}, true},
        {"both inside", {{10, 0, true}, {-10, 0, true}}, true},
        {"one of two outside", {{10, 0, true}, {500, 0, true}}, false},
        {"the first outside", {{500, 0, true}, {10, 0, true}}, false},
        {"the one outside is out of the game", {{10, 0, true}, {500, 0, false}}, true},
        {"the only one is out of the game", {{0, 0, false}}, false},
    };
    for (const auto& c : cases) {
        // Players left over from the case before would count as still in the game, and an old
        // achievement would upset the count of one in expectBroken.
        Blast.Heroes.clear();
        Blast.Alive.clear();
        Heroes.List.clear();
        Blast.Achievements.clear();
        freshSounds();
        loadTank();
        for (const Player& p : c.players)
            heroAt(p.dx, p.dy, p.alive);
        levelFrame(*Tank);
        if (c.breaks) {
            expectBroken(c.what);
        } else {
            EXPECT_FALSE(Tank->m_bBroken) << c.what;
            EXPECT_TRUE(Blast.Achievements.empty()) << c.what;
            EXPECT_EQ(played(CGoldFishTank::GLASS_SOUND), 0) << c.what;
        }
    }
}

TEST_F(GoldFishTank, AHitOfKindOneOrTwoBreaksItFromAfar)
{
    loadTank();
    test::TaggedActor shooter(TQ_MESSAGE_TAG_WORM);
    // Far outside the tank's box, so overlapping cannot be what breaks it.
    heroAt(1000, 0);
    const struct
    {
        int kind;
        bool breaks;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, false}, {-1, false}, {40, false}};
    for (const auto& c : cases) {
        Blast.Achievements.clear();
        freshSounds();
        loadTank();
        // The damage is 5 in every case; only the kind differs, so the kind alone decides.
        Tank->AddAttacker(&shooter, 5, c.kind);
        levelFrame(*Tank);
        if (c.breaks) {
            expectBroken("a hit");
        } else {
            EXPECT_FALSE(Tank->m_bBroken) << c.kind;
            EXPECT_TRUE(Blast.Achievements.empty()) << c.kind;
        }
    }
}

TEST_F(GoldFishTank, BrokenItOnlyPlaysOutItsBreakingAndStaysDrawn)
{
    loadTank();
    freshSounds();
    heroAt(0, 0);
    levelFrame(*Tank);
    expectBroken("walked into");
    // The player still overlaps the tank during these frames, so a second break would show up as
    // another achievement.
    for (int i = 0; i < 30; ++i)
        levelFrame(*Tank);
    EXPECT_EQ(Blast.Achievements.size(), 1u) << "granted once";
    EXPECT_EQ(played(CGoldFishTank::GLASS_SOUND), 1);
    EXPECT_TRUE(Tank->m_bActive);
    EXPECT_TRUE(Tank->m_visible);
    EXPECT_EQ(Tank->m_curAnim, CGoldFishTank::ANIM_BREAK);
    EXPECT_TRUE(Tank->HasEnded()) << "showing the breaking's last frame";
    Tank->Activate();
    EXPECT_FALSE(Tank->m_bBroken) << "whole again on activation";
    EXPECT_EQ(Tank->m_curAnim, CGoldFishTank::ANIM_WHOLE);
}

TEST_F(GoldFishTank, ASpriteWithoutTheBreakingDoesNotLoad)
{
    writeClassSprite(FISH_SPRITE, test::framesSprite("fish.bmp", 1, TANK_BOX, {{0, 0}}));
    CGoldFishTank tank;
    // LoadRes runs only if Init succeeds, and the check holds whichever of the two refuses.
    EXPECT_FALSE(tank.Init(record(CGoldFishTank::CLASS_ID, X, Y).data()) && tank.LoadRes());
}

} // namespace goldfish_tank_test
