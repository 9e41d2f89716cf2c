// The junk pile's content as the generator writes it: its sprite holds every
// animation the pile and its props play, with the body boxes its fight is
// measured by, the truck's sprite the object it drops, and the
// configuration script its tuning table.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

int ticksOf(const SpriteAnim& anim)
{
    int ticks = 0;
    for (const SpriteAFrame& step : anim.AFrames)
        ticks += step.Time;
    return ticks;
}

const SpriteRect& bodyBox(const SpriteData& sprite, int anim, std::size_t step)
{
    return sprite.Frames[sprite.Anims[anim].AFrames[step].Frame].Rects[0];
}

bool operator==(const SpriteRect& a, const SpriteRect& b)
{
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

} // namespace

TEST(ChunkSprites, EveryAnimationThePileAndItsPropsPlayIsThereWithTheBoxesItsFightNeeds)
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
        // Wide and tall enough that a box thrown up beside the spring reaches
        // it from its ledge, narrow enough that one misses it 400 px left.
        {"the heap", {0, 1, 2, 3, 4, 10, 11, 15}, {-150, -300, 150, 0}},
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
                EXPECT_TRUE(bodyBox(chunk, anim, step) == part.box) << "step " << step;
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

TEST(ChunkSprites, TheTrucksSpriteHoldsTheObjectThePileDrops)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/garbage_truck.bsprite");
    ASSERT_FALSE(s.File.empty());
    ASSERT_GE(s.Sprite.Anims.size(), 4u);
    ASSERT_FALSE(s.Sprite.Anims[3].AFrames.empty());
    for (std::size_t step = 0; step < s.Sprite.Anims[3].AFrames.size(); ++step) {
        EXPECT_GT(s.Sprite.Anims[3].AFrames[step].Time, 0);
        ASSERT_FALSE(s.Sprite.Frames[s.Sprite.Anims[3].AFrames[step].Frame].Rects.empty()) << "it hurts by its box";
        const SpriteRect& box = bodyBox(s.Sprite, 3, step);
        EXPECT_LT(box.Left, box.Right);
        EXPECT_LT(box.Top, box.Bottom);
    }
}

namespace {

class ChunkTuning : public ::testing::Test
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

    // The table the function returns on top of the stack; how many keys.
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

    // NaN when the key is missing or no number (the game would read 0).
    double number(const char* key)
    {
        lua_getfield(L, -1, key);
        const double value = lua_type(L, -1) == LUA_TNUMBER ? lua_tonumber(L, -1) : std::nan("");
        lua_pop(L, 1);
        return value;
    }

    lua_State* L = nullptr;
};

} // namespace

TEST_F(ChunkTuning, ThePileReadsItsThirtyOneWholeNumbersAndHasHPAndAttacks)
{
    const struct
    {
        const char* key;
        double value;
    } keys[] = {{"CHUNK_INIT_POS_X", 16500},     {"CHUNK_INIT_POS_Y", 1200},        {"GOODS_INIT_POS_X", 16800},
                {"GOODS_INIT_POS_Y", 1200},      {"MAGNET_INIT_POS_X", 16800},      {"MAGNET_INIT_POS_Y", 1125},
                {"SPRING_INIT_POS_X", 16550},    {"SPRING_INIT_POS_Y", 1760},       {"GOODS_MOVE_SPEED_X", 300},
                {"GOODS_MOVE_SPEED_Y", 0},       {"GOODS_DOWN_SPEED_X", 0},         {"GOODS_GRAVITY_Y", 2000},
                {"CHUNK_MOVE_SPEED_X", 100},     {"CHUNK_MOVE_SPEED_Y", 0},         {"BOX_ROLL_SPEED_X", 500},
                {"BOX_ROLL_SLOW_DOWN_X", 800},   {"BOX_SPRING_SPEED_Y", 1500},      {"TRUMP_MOVE_SPEED_X", 800},
                {"TRUMP_MOVE_SPEED_Y", -400},    {"CHUNK_MOVE_RIGHT_X", 16500},     {"CHUNK_MOVE_LEFT_X", 16100},
                {"BOX_MOVE_LEFT_X", 16000},      {"BOX_MOVE_DOWN_Y", 1950},         {"FISH_MOVE_SPEED_X", -1000},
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
