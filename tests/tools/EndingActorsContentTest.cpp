// The ending's actors as the generator writes them: the princess standing on
// her feet with her crown about its middle, the cow's drop and shake beside
// the flying cow, the rock's wait and fall, the lava and the sign, the hero
// figure's courtship and crown; the ending's table and its sounds in the
// ending level's bank.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

// The first rectangle of each step's frame; a step without one fails.
std::vector<SpriteRect> bodiesOf(const SpriteData& sprite, std::size_t anim)
{
    // The checks here are EXPECTs and ADD_FAILURE, because gtest's ASSERT macros cannot leave a
    // function that returns a value. A broken step is reported and skipped, so the result can be
    // shorter than the animation.
    std::vector<SpriteRect> bodies;
    if (anim >= sprite.Anims.size()) {
        ADD_FAILURE() << "no animation " << anim;
        return bodies;
    }
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        // The range test must come first: && stops there, so a frame number past the end is never
        // used as an index.
        const bool framed = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty();
        EXPECT_TRUE(framed) << "animation " << anim << " has a step without a body";
        EXPECT_GT(step.Time, 0) << "animation " << anim;
        if (framed)
            bodies.push_back(sprite.Frames[step.Frame].Rects[0]);
    }
    // Without this, an animation with no steps would return an empty list, and the callers' loops
    // over it would pass with nothing checked.
    EXPECT_FALSE(bodies.empty()) << "animation " << anim;
    return bodies;
}

// A missing animation gives 0 and no failure of its own. An upper limit alone would accept that,
// so the rock and hero tests call bodiesOf on the same animation first, which reports the gap.
int ticksOf(const SpriteData& sprite, std::size_t anim)
{
    int ticks = 0;
    if (anim < sprite.Anims.size())
        for (const SpriteAFrame& step : sprite.Anims[anim].AFrames)
            ticks += step.Time;
    return ticks;
}

// Failures here do not stop the caller, which gets the sprite back even if the file is empty. Each
// test therefore asserts its animation count before it indexes Anims.
test::LoadedSprite checkedSprite(const std::string& path)
{
    test::LoadedSprite s = test::loadProjectSprite(path);
    EXPECT_FALSE(s.File.empty()) << path;
    EXPECT_EQ(checkSprite(s.Sprite), "") << path;
    // Modules[0] exists only when the list has an entry.
    if (!s.Sprite.Modules.empty()) {
        EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << path << ": a unit is a level pixel";
    }
    return s;
}

} // namespace

TEST(EndingActorsContent, ThePrincessStandsOnHerFeetAndHerCrownLiesAboutItsMiddle)
{
    const test::LoadedSprite s = checkedSprite("2d/level_end/sister.bsprite");
    // The exact count also makes the indexes 0 to 5 used below valid.
    ASSERT_EQ(s.Sprite.Anims.size(), 6u);
    // Y grows downward from the sprite's position, so a body from -130 to 0 passes, while one from
    // -110 to 0 is too short.
    for (std::size_t a = 0; a <= 3; ++a)
        for (const SpriteRect& body : bodiesOf(s.Sprite, a)) {
            EXPECT_EQ(body.Bottom, 0) << "she stands on her feet, animation " << a;
            EXPECT_LE(body.Top, -120) << "her head where the crown starts, animation " << a;
        }
    // The position must lie strictly inside the box, though not at its exact centre: a box from
    // -30 to 30 across passes at just the 60 allowed.
    for (std::size_t a = 4; a <= 5; ++a)
        for (const SpriteRect& body : bodiesOf(s.Sprite, a)) {
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0 && body.Bottom > 0) << "animation " << a;
            EXPECT_LE(body.Right - body.Left, 60) << "a crown, animation " << a;
        }
    // Played once, her kisses and her hit must end, and soon: 21.3 ticks a second.
    for (std::size_t a : {1u, 2u, 3u}) {
        // At that rate the limits of 4 and 30 ticks are about 0.19 and 1.4 seconds.
        EXPECT_GE(ticksOf(s.Sprite, a), 4) << a;
        EXPECT_LE(ticksOf(s.Sprite, a), 30) << a;
    }
}

TEST(EndingActorsContent, TheCowDropsAndShakesBesideItsFlight)
{
    const test::LoadedSprite s = checkedSprite("2d/cow.bsprite");
    ASSERT_GE(s.Sprite.Anims.size(), 6u);
    // Its body is the pooled actor's circle: the frames need no rectangle.
    for (std::size_t a : {0u, 5u}) {
        // The steps are read directly, since bodiesOf would fail a frame that has no rectangle.
        EXPECT_GE(s.Sprite.Anims[a].AFrames.size(), 2u) << "it moves, animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames)
            EXPECT_GT(step.Time, 0) << "animation " << a;
    }
    EXPECT_GE(s.Sprite.Anims[4].AFrames.size(), 10u) << "the flying cow still crosses the background";
}

TEST(EndingActorsContent, TheRockWaitsAndFallsInFourAnimationsThatEnd)
{
    const test::LoadedSprite s = checkedSprite("2d/level_end/rock.bsprite");
    ASSERT_EQ(s.Sprite.Anims.size(), 5u);
    for (std::size_t a = 0; a <= 4; ++a) {
        // The width is taken per step, so a single narrow frame fails the whole animation.
        for (const SpriteRect& body : bodiesOf(s.Sprite, a))
            EXPECT_GE(body.Right - body.Left, 200) << "wide enough for her and the cow, animation " << a;
        EXPECT_LE(ticksOf(s.Sprite, a), 40) << a;
    }
    EXPECT_GE(s.Sprite.Anims[2].AFrames.size(), 4u) << "it shakes";
}

TEST(EndingActorsContent, TheLavaBubblesAndTheSignPointsRight)
{
    const test::LoadedSprite lava = checkedSprite("2d/level_end/lava.bsprite");
    ASSERT_GE(lava.Sprite.Anims.size(), 1u);
    // bodiesOf returns one entry per step with a body, so its size serves as the step count.
    EXPECT_GE(bodiesOf(lava.Sprite, 0).size(), 2u) << "it bubbles";
    const test::LoadedSprite sign = checkedSprite("2d/lv_common/arrow_road.bsprite");
    ASSERT_GE(sign.Sprite.Anims.size(), 1u);
    for (const SpriteRect& body : bodiesOf(sign.Sprite, 0))
        EXPECT_EQ(body.Bottom, 0) << "on its post";
}

TEST(EndingActorsContent, TheHeroSpriteHoldsTheFiguresCourtshipAndCrownAnimations)
{
    const test::LoadedSprite s = checkedSprite("2d/qel_all.bsprite");
    // The highest index used below is 110, hence at least 111 animations; more may follow.
    ASSERT_GE(s.Sprite.Anims.size(), 111u);
    for (std::size_t a = 102; a <= 110; ++a) {
        // Every step's body must reach more than 40 units above the position; a top of exactly -40
        // fails.
        for (const SpriteRect& body : bodiesOf(s.Sprite, a))
            EXPECT_LT(body.Top, -40) << "animation " << a;
        // The courtship and the crown play once each: they end within 2 s.
        EXPECT_LE(ticksOf(s.Sprite, a), 42) << a;
    }
}

TEST(EndingActorsContent, TheEndingsTableHoldsItsFifteenKeysForAWorkingScene)
{
    const test::ConfigTable t = test::configTable("level_final_params()");
    // Together with the lookups below, the exact count leaves no room for a sixteenth key. A new
    // key needs both the number and the list changed.
    EXPECT_EQ(t.KeyCount, 15);
    for (const char* key :
         {"COW_INIT_OFFSET_X", "COW_INIT_OFFSET_Y", "COW_FALL_OFFSET_Y", "COW_FALL_ACC_Y", "COW_MOO_INTERVAl_TIME",
          "CROWN_INIT_OFFSET_Y", "CROWN_FALL_SPEED_X", "CROWN_FALL_SPEED_Y", "CROWN_FALL_ACC_Y",
          "BEAUTY_FALL_DOWN_SPEED_Y", "BEAUTY_FALL_DOWN_ACC_Y", "QEL_FINAL_RUN_SPEED_X", "QEL_FINAL_WALK_SPEED_X",
          "QEL_FINAL_BEAUTY_DISTANCE", "QEL_FINAL_STAND_OFFSET_X"})
        EXPECT_EQ(t.Numbers.count(key), 1u) << key;
    // at() throws for an absent key, so a table of the wrong size stops here, its count already
    // reported.
    if (t.KeyCount != 15)
        return;
    // Both offsets are added to the princess's height, and the smaller one is higher up: -900 lies
    // above -150.
    EXPECT_LT(t.Numbers.at("COW_INIT_OFFSET_Y"), t.Numbers.at("COW_FALL_OFFSET_Y")) << "the cow starts above the hit";
    EXPECT_GT(t.Numbers.at("COW_FALL_ACC_Y"), 0.0);
    // A negative speed with a positive acceleration makes the crown rise, slow down and then fall.
    EXPECT_LT(t.Numbers.at("CROWN_FALL_SPEED_Y"), 0.0) << "knocked up";
    EXPECT_GT(t.Numbers.at("CROWN_FALL_ACC_Y"), 0.0);
    EXPECT_GT(t.Numbers.at("BEAUTY_FALL_DOWN_SPEED_Y"), 0.0) << "she sinks";
    EXPECT_GT(t.Numbers.at("QEL_FINAL_RUN_SPEED_X"), 0.0) << "the figure runs right to her";
    EXPECT_LT(t.Numbers.at("QEL_FINAL_WALK_SPEED_X"), 0.0) << "and walks off left";
    EXPECT_GT(t.Numbers.at("QEL_FINAL_BEAUTY_DISTANCE"), 0.0);
}

TEST(EndingActorsContent, TheEndingLevelsBankHoldsEverySoundOfTheScene)
{
    // Comparing the list of missing names with an empty one, rather than testing a flag, makes a
    // failure print which sounds are absent.
    EXPECT_EQ(test::soundsMissingFrom({"end"}, {"SFX/GIGGLE", "SFX/KISS1", "SFX/MOO3", "SFX/BONK8", "SFX/CAGE",
                                               "SFX/DRIP5", "SFX/LASSIE", "SFX/HEART2", "SFX/SHINE", "SFX/SPLOCH",
                                               "SFX/WORMHOP", "SFX/DRIP2", "SFX/DRIP3"}),
              std::vector<std::string>());
}
