// The junkyard enemies' content as the generator writes it: the dog's and the
// raven's sprites hold every animation their states play, with the body box
// on every frame and an end to those the states wait on; the junk pile's
// holds what it and its props play with the boxes its fight is measured by,
// and the truck's the object the pile drops; the configuration script holds
// their tuning tables.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"
#include "SpriteSteps.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

struct EnemySprite
{
    const char* path;
    std::vector<int> played;   // every animation the states set
    std::vector<int> waitedOn; // played once (or twice) and waited for
};

const EnemySprite kSprites[] = {
    // Waiting, running, hopping, biting, the two pieces, hurt.
    {"2d/lv_scrapvale/dog.bsprite", {0, 1, 3, 4, 5, 6, 7}, {3, 4, 7}},
    // Preparing a swoop, swooping, flying, pecking, hurt, the feather, dead.
    {"2d/lv_scrapvale/bird.bsprite", {0, 1, 2, 3, 4, 10, 11}, {0, 4}},
};

using test::ticksOf;

const SpriteRect& bodyBox(const SpriteData& sprite, int anim, int step)
{
    return sprite.Frames[sprite.Anims[anim].AFrames[step].Frame].Rects[0];
}

TEST(JunkyardSprites, EveryAnimationTheStatesPlayIsThereWithItsBodyBoxOnEveryFrame)
{
    for (const EnemySprite& e : kSprites) {
        SCOPED_TRACE(e.path);
        const test::LoadedSprite s = test::loadProjectSprite(e.path);
        ASSERT_FALSE(s.File.empty());
        EXPECT_EQ(checkSprite(s.Sprite), "");
        // A unit is a level pixel.
        EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
        ASSERT_GT(s.Sprite.Anims.size(), static_cast<std::size_t>(e.played.back()));
        for (int anim : e.played) {
            ASSERT_FALSE(s.Sprite.Anims[anim].AFrames.empty()) << "animation " << anim;
            // A step of no time holds the animation for ever.
            for (const SpriteAFrame& step : s.Sprite.Anims[anim].AFrames)
                EXPECT_GT(step.Time, 0) << "animation " << anim;
        }
        // The body box the enemy and the hero touch by, and that the level
        // activates the enemy by.
        for (std::size_t f = 0; f < s.Sprite.Frames.size(); ++f) {
            ASSERT_FALSE(s.Sprite.Frames[f].Rects.empty()) << "frame " << f << " has no body box";
            const SpriteRect& box = s.Sprite.Frames[f].Rects[0];
            EXPECT_LT(box.Left, box.Right) << "frame " << f;
            EXPECT_LT(box.Top, box.Bottom) << "frame " << f;
        }
        for (int anim : e.waitedOn) {
            // 21.3 ticks a second: a blink at least, a second at most.
            EXPECT_GE(ticksOf(s.Sprite.Anims[anim]), 4) << "animation " << anim;
            EXPECT_LE(ticksOf(s.Sprite.Anims[anim]), 22) << "animation " << anim;
        }
    }
}

TEST(JunkyardSprites, TheDogStandsOnItsBodyCircleAndReachesUpWhenItBites)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/dog.bsprite");
    ASSERT_GE(s.Sprite.Anims.size(), 8u);
    const SpriteData& dog = s.Sprite;
    // The running dog starts its run again from its fifth step and may hop
    // from its fourth: the run needs a sixth.
    EXPECT_GE(dog.Anims[1].AFrames.size(), 6u);
    // On the ground the box ends where the dog's body circle does, 8 below
    // its position, whatever it does.
    for (int anim : {0, 1, 4, 7})
        for (std::size_t step = 0; step < dog.Anims[anim].AFrames.size(); ++step)
            EXPECT_EQ(bodyBox(dog, anim, static_cast<int>(step)).Bottom, 8) << anim << " step " << step;
    // A hero hanging from a bar hangs about 100 px above the dog's feet: the
    // rearing bite reaches well above the standing dog.
    const SpriteRect& standing = bodyBox(dog, 0, 0);
    int highest = standing.Top;
    for (std::size_t step = 0; step < dog.Anims[4].AFrames.size(); ++step)
        highest = std::min(highest, bodyBox(dog, 4, static_cast<int>(step)).Top);
    EXPECT_LT(highest, standing.Top - 30);
}

TEST(JunkyardSprites, ThePeckingRavenStandsOnTheTargetPointAboveTheHero)
{
    // A pecking raven is put on the point RAVEN_TARGET_OFFSET_Y above the
    // hero (its peck offset is 0), about the top of the hero's head: its
    // feet, the bottom of its box, are drawn a little below its position.
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/bird.bsprite");
    ASSERT_GE(s.Sprite.Anims.size(), 12u);
    for (std::size_t step = 0; step < s.Sprite.Anims[3].AFrames.size(); ++step) {
        const SpriteRect& box = bodyBox(s.Sprite, 3, static_cast<int>(step));
        EXPECT_GE(box.Bottom, 5) << step;
        EXPECT_LE(box.Bottom, 15) << step;
    }
    // Flying, the box is about the body at the position.
    const SpriteRect& flying = bodyBox(s.Sprite, 2, 0);
    EXPECT_LT(flying.Top, 0);
    EXPECT_GT(flying.Bottom, 0);
}

TEST(JunkyardSprites, EveryAnimationThePileAndItsPropsPlayIsThereWithTheBoxesItsFightNeeds)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/chunk.bsprite");
    ASSERT_FALSE(s.File.empty());
    const SpriteData& chunk = s.Sprite;
    EXPECT_EQ(checkSprite(chunk), "");
    EXPECT_EQ(chunk.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(chunk.Anims.size(), 17u);

    const struct
    {
        const char* what;
        std::vector<int> anims;
        SpriteRect box;
    } parts[] = {
        // Wide enough that a box thrown up beside the spring reaches it on
        // its ledge, narrow enough that one misses it 400 px left; low
        // enough that the view of a hero on the floor shows it.
        {"the heap", {0, 1, 2, 3, 4, 10, 11, 15}, {-150, -200, 150, 0}},
        {"the box", {6, 8, 9, 16}, {-40, -80, 40, 0}},
        {"the magnet", {5}, {-45, -20, 45, 0}},
        {"the spring", {12, 13, 14}, {-50, -60, 50, 0}},
        {"a fish", {7}, {-25, -12, 25, 12}},
    };
    for (const auto& part : parts) {
        for (int anim : part.anims) {
            SCOPED_TRACE(testing::Message() << part.what << ", animation " << anim);
            ASSERT_FALSE(chunk.Anims[anim].AFrames.empty());
            for (std::size_t step = 0; step < chunk.Anims[anim].AFrames.size(); ++step) {
                // A step of no time holds the animation for ever.
                EXPECT_GT(chunk.Anims[anim].AFrames[step].Time, 0);
                ASSERT_FALSE(chunk.Frames[chunk.Anims[anim].AFrames[step].Frame].Rects.empty());
                const SpriteRect& box = bodyBox(chunk, anim, static_cast<int>(step));
                EXPECT_TRUE(box.Left == part.box.Left && box.Top == part.box.Top && box.Right == part.box.Right &&
                            box.Bottom == part.box.Bottom)
                    << "step " << step;
            }
        }
    }
    // Played once and waited for: a blink at least, a second at most (the
    // gun's shudder plays ten times).
    for (int anim : {0, 1, 3, 4, 13, 14, 15, 16})
        EXPECT_GE(ticksOf(chunk.Anims[anim]), 4) << anim;
    for (int anim : {0, 1, 3, 4, 13, 14, 15, 16})
        EXPECT_LE(ticksOf(chunk.Anims[anim]), 22) << anim;
    EXPECT_LE(ticksOf(chunk.Anims[2]) * 10, 22) << "the shudder";
}

TEST(JunkyardSprites, TheTrucksSpriteHoldsTheObjectThePileDrops)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/garbage_truck.bsprite");
    ASSERT_FALSE(s.File.empty());
    ASSERT_GE(s.Sprite.Anims.size(), 4u);
    ASSERT_FALSE(s.Sprite.Anims[3].AFrames.empty());
    for (std::size_t step = 0; step < s.Sprite.Anims[3].AFrames.size(); ++step) {
        EXPECT_GT(s.Sprite.Anims[3].AFrames[step].Time, 0);
        ASSERT_FALSE(s.Sprite.Frames[s.Sprite.Anims[3].AFrames[step].Frame].Rects.empty()) << "it hurts by its box";
        const SpriteRect& box = bodyBox(s.Sprite, 3, static_cast<int>(step));
        EXPECT_LT(box.Left, box.Right);
        EXPECT_LT(box.Top, box.Bottom);
    }
}

// ---- the tuning tables -------------------------------------------------------

class JunkyardTuning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        L = luaL_newstate();
        const auto file = test::projectData().find("game_config.lua");
        ASSERT_NE(file, test::projectData().end());
        const std::vector<std::uint8_t>& text = file->second;
        ASSERT_EQ(luaL_loadbuffer(L, reinterpret_cast<const char*>(text.data()), text.size(), "game_config.lua"), 0);
        ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    }

    void TearDown() override { lua_close(L); }

    // The table the function returns on top of the stack, and how many keys
    // it holds.
    int pushTable(const char* function)
    {
        lua_getglobal(L, function);
        EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0) << function;
        EXPECT_TRUE(lua_istable(L, -1)) << function;
        int keys = 0;
        for (lua_pushnil(L); lua_istable(L, -2) && lua_next(L, -2) != 0; lua_pop(L, 1))
            ++keys;
        return keys;
    }

    // A number of the table on top of the stack; NaN when the key is
    // missing or no number (the game would read 0).
    double number(const char* key)
    {
        lua_getfield(L, -1, key);
        const double value = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : std::nan("");
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
};

TEST_F(JunkyardTuning, TheDogReadsItsNineWholeNumbers)
{
    const struct
    {
        const char* key;
        double value;
    } keys[] = {{"DOG_RUN_SPEED_X", 500},
                {"DOG_RUN_SPEED_Y", 0},
                {"DOG_RUN_ACCELERATE_X", 200},
                {"DOG_RUN_ACCELERATE_Y", 0},
                {"DOG_DISTANCE_START_TO_HOP", 50},
                {"DOG_DISTANCE_START_TO_BITE_X", 20},
                {"DOG_DISTANCE_START_TO_BITE_Y", 20},
                {"DOG_DISTANCE_START_TO_RUN_X", 500},
                {"DOG_DISTANCE_START_TO_RUN_Y", 500}};
    EXPECT_EQ(pushTable("dog_params"), 9) << "a key the dog does not read";
    for (const auto& k : keys)
        EXPECT_EQ(number(k.key), k.value) << k.key;
    lua_pop(L, 1);
    pushTable("actor_maxhp");
    EXPECT_GT(number("DOG"), 0);
    EXPECT_GT(number("CROW"), 0);
}

TEST_F(JunkyardTuning, TheRavenReadsItsThirtyFiveNumbersAndNoneThatMustNotBeZeroIs)
{
    const char* const keys[] = {"RAVEN_TARGET_OFFSET_X",
                                "RAVEN_TARGET_OFFSET_Y",
                                "RAVEN_FLY_SPEED_X",
                                "RAVEN_FLY_SPEED_Y",
                                "RAVEN_FLY_UP_Y_DISTANCE",
                                "RAVEN_TURN_DISTANCE",
                                "RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE",
                                "RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE",
                                "RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE",
                                "RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE",
                                "RAVEN_PREPARE_SWOOP_DOWN_SPEED_X",
                                "RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y",
                                "RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X",
                                "RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y",
                                "RAVEN_SWOOP_DOWN_SPEED_X",
                                "RAVEN_SWOOP_DOWN_SPEED_Y",
                                "RAVEN_SWOOP_DOWN_ACCELERATE_X",
                                "RAVEN_SWOOP_DOWN_ACCELERATE_Y",
                                "RAVEN_STOP_SWOOP_DOWN_MIN_TIME",
                                "RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE",
                                "RAVEN_PECK_RANGE",
                                "RAVEN_PECK_OFFSET_X",
                                "RAVEN_PECK_OFFSET_Y",
                                "RAVEN_FLY_AWAY_SPEED_X",
                                "RAVEN_FLY_AWAY_SPEED_Y",
                                "RAVEN_HURT_SPEED",
                                "RAVEN_HURT_TIME",
                                "RAVEN_PECK_TIME",
                                "RAVEN_PECK_INTERVAL",
                                "FEATHER_REDIRECTION_TIME_1",
                                "FEATHER_REDIRECTION_TIME_2",
                                "FEATHER_FLY_SPEED_1",
                                "FEATHER_FLY_SPEED_2",
                                "FEATHER_NUM",
                                "FEATHER_HURT_NUM"};
    EXPECT_EQ(pushTable("raven_property"), 35) << "a key the raven does not read";
    for (const char* key : keys)
        EXPECT_FALSE(std::isnan(number(key))) << key << " is missing or not a number";
    // The peck's damage is divided by its interval; the feathers are
    // allocated once, and a hurt sheds some of them and leaves the rest for
    // the death.
    EXPECT_GT(number("RAVEN_PECK_INTERVAL"), 0);
    EXPECT_GT(number("FEATHER_HURT_NUM"), 0);
    EXPECT_GT(number("FEATHER_NUM"), number("FEATHER_HURT_NUM"));
    for (const char* key : {"FEATHER_NUM", "FEATHER_HURT_NUM"})
        EXPECT_EQ(number(key), std::trunc(number(key))) << key;
    // The hero's pecked hurt lasts 3001 ms: a peck of another length would
    // end before or after it.
    EXPECT_EQ(number("RAVEN_PECK_TIME"), 3001);
    // The chase and the swoop move, and the hurt ends.
    for (const char* key : {"RAVEN_FLY_SPEED_X", "RAVEN_FLY_SPEED_Y", "RAVEN_SWOOP_DOWN_SPEED_Y", "RAVEN_HURT_TIME",
                            "RAVEN_PECK_RANGE"})
        EXPECT_GT(number(key), 0) << key;
}

TEST_F(JunkyardTuning, ThePileReadsItsThirtyOneWholeNumbersAndHasHPAndAttacks)
{
    const struct
    {
        const char* key;
        double value;
    } keys[] = {{"CHUNK_INIT_POS_X", 17800},     {"CHUNK_INIT_POS_Y", 1200},        {"GOODS_INIT_POS_X", 18100},
                {"GOODS_INIT_POS_Y", 1200},      {"MAGNET_INIT_POS_X", 18100},      {"MAGNET_INIT_POS_Y", 1125},
                {"SPRING_INIT_POS_X", 17850},    {"SPRING_INIT_POS_Y", 1760},       {"GOODS_MOVE_SPEED_X", 300},
                {"GOODS_MOVE_SPEED_Y", 0},       {"GOODS_DOWN_SPEED_X", 0},         {"GOODS_GRAVITY_Y", 2000},
                {"CHUNK_MOVE_SPEED_X", 100},     {"CHUNK_MOVE_SPEED_Y", 0},         {"BOX_ROLL_SPEED_X", 500},
                {"BOX_ROLL_SLOW_DOWN_X", 800},   {"BOX_SPRING_SPEED_Y", 1500},      {"TRUMP_MOVE_SPEED_X", 800},
                {"TRUMP_MOVE_SPEED_Y", -400},    {"CHUNK_MOVE_RIGHT_X", 17800},     {"CHUNK_MOVE_LEFT_X", 17400},
                {"BOX_MOVE_LEFT_X", 17500},      {"BOX_MOVE_DOWN_Y", 1950},         {"FISH_MOVE_SPEED_X", -1000},
                {"FISH_MOVE_SPEED_Y", -200},     {"FISH_ACCE_SPEED_X", 5000},       {"FISH_ACCE_SPEED_Y", 1500},
                {"CHUNK_DEAD_HIT_NUMBER", 6},    {"CHUNK_MOVE_HIT_NUMBER", 3},      {"CHUNK_SHOOT_HIT_NUMBER", 5},
                {"CHUNK_TIME_BETWEEN_SHOOT", 500}};
    EXPECT_EQ(pushTable("chunk_params"), 31) << "a key the pile does not read";
    for (const auto& k : keys)
        EXPECT_EQ(number(k.key), k.value) << k.key;
    lua_pop(L, 1);

    pushTable("actor_maxhp");
    // Each smash costs enemy_multiple HP: enough smashes at every difficulty
    // for the pile to spit without end before it falls.
    const double hp = number("CHUNK");
    lua_pop(L, 1);
    pushTable("weapon_damage_table");
    lua_getfield(L, -1, "damageparam");
    const double smash = number("enemy_multiple");
    lua_pop(L, 1);
    EXPECT_GT(hp, 5 * smash);
    lua_getfield(L, -1, "attackhero");
    for (const char* attack : {"chunk", "trump", "fish"})
        EXPECT_GT(number(attack), 0) << attack;
}

} // namespace
