// The garbage truck's content as the generator writes it: its sprite holds
// the nine animations the fight plays, with a box on every frame and an end
// to those played once, and the configuration script its tuning, its hit
// points and the shake's damage.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"
#include "SpriteSteps.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::ticksOf;

} // namespace

TEST(TruckContent, TheSpriteHoldsEveryAnimationOfTheFightWithABoxOnEveryFrame)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/garbage_truck.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(s.Sprite.Anims.size(), 9u);
    // The truck and its junk touch heroes, and are hit, by rectangle 0.
    for (std::size_t f = 0; f < s.Sprite.Frames.size(); ++f) {
        const std::vector<SpriteRect>& rects = s.Sprite.Frames[f].Rects;
        ASSERT_FALSE(rects.empty()) << "frame " << f;
        EXPECT_TRUE(rects[0].Left < rects[0].Right && rects[0].Top < rects[0].Bottom) << "frame " << f;
    }
    for (std::size_t a = 0; a < s.Sprite.Anims.size(); ++a) {
        const SpriteAnim& anim = s.Sprite.Anims[a];
        ASSERT_FALSE(anim.AFrames.empty()) << "animation " << a;
        EXPECT_TRUE(std::all_of(anim.AFrames.begin(), anim.AFrames.end(),
                                [](const SpriteAFrame& step) { return step.Time > 0; }))
            << "a step of no time holds animation " << a << " for ever";
        // Seen at least for a blink (21.3 ticks a second).
        EXPECT_GE(ticksOf(anim), 4) << "animation " << a;
    }
    // The dropped box falls again on the fourth step from the end of the
    // stamping.
    EXPECT_GE(s.Sprite.Anims[1].AFrames.size(), 4u);
    // The jump, the shake and the wreck are waited for: a second at most.
    for (int once : {5, 7, 8})
        EXPECT_LE(ticksOf(s.Sprite.Anims[once]), 22) << "animation " << once;
}

TEST(TruckContent, TheScriptGivesTheTruckItsThirteenNumbersItsHitPointsAndItsShake)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const auto file = test::projectData().find("game_config.lua");
    ASSERT_NE(file, test::projectData().end());
    const std::string script(file->second.begin(), file->second.end());
    const char* const keys[] = {"BOSS_STAMP_HP",        "BOSS_JUMP_HP",        "BOSS_RUN_HP",
                                "JUMP_SPEED_Y",         "POSITION_ADJUST_Y",   "STITHY_INIT_SPEED_X",
                                "STITHY_INIT_SPEED_Y",  "STITHY_INIT_POS_ADJUST_Y", "STITHY_BROKEN_SPEED_X",
                                "STITHY_BROKEN_SPEED_Y", "TRUMP_BROKEN_SPEED_X", "TRUMP_BROKEN_SPEED_Y",
                                "TRUCK_RUN_SPEED"};
    const double compiled[] = {80, 60, 30, -500, 10, 700, -300, -30, 0, -200, 500, -500, 50};
    // The count of keys, then each key (nil when missing), the hit points,
    // the gravity and the shake's damage, as the script itself sees them.
    std::string probe = script + "\nlocal t = garbageboss_property()\nlocal n = 0\nfor _ in pairs(t) do n = n + 1 end\n"
                                 "return n";
    for (const char* key : keys)
        probe += std::string(", t.") + key;
    probe += ", actor_maxhp().GARBAGE_TRUCK, wormcfg01().WORM_G, weapon_damage_table().attackhero.garbage_shake,"
             " weapon_damage_table().attackhero.crowattack";
    ASSERT_EQ(luaL_dostring(L, probe.c_str()), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_gettop(L), 18);
    EXPECT_EQ(lua_tonumber(L, 1), 13) << "a key the truck does not read";
    for (int i = 0; i < 13; ++i) {
        ASSERT_EQ(lua_type(L, 2 + i), LUA_TNUMBER) << keys[i];
        EXPECT_EQ(lua_tonumber(L, 2 + i), compiled[i]) << keys[i];
    }
    EXPECT_EQ(lua_tonumber(L, 15), 100) << "the truck's hit points";
    for (int i = 16; i <= 18; ++i) {
        ASSERT_EQ(lua_type(L, i), LUA_TNUMBER) << "value " << i;
        EXPECT_GT(lua_tonumber(L, i), 0) << "value " << i;
    }
    lua_close(L);
}
