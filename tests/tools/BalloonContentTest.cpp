// The balloon creature's content as the generator writes it: its sprite
// holds the floating, dropping and bursting animations with a body box on
// every frame, and the configuration script its tuning and hit points.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace contentgen;

TEST(BalloonContent, TheSpriteFloatsAndDropsEndlesslyAndBurstsOnceWithABodyBoxOnEveryFrame)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_common/pink_organ.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    // A unit is a level pixel.
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_EQ(s.Sprite.Anims.size(), 3u);
    for (std::size_t a = 0; a < s.Sprite.Anims.size(); ++a) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        int ticks = 0;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            EXPECT_GT(step.Time, 0) << "a step of no time holds animation " << a << " for ever";
            ticks += step.Time;
            // The balloon touches heroes by rectangle 0, about its middle,
            // and the level activates it by the same box.
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            EXPECT_LT(frame.Rects[0].Left, 0);
            EXPECT_GT(frame.Rects[0].Right, 0);
            EXPECT_LT(frame.Rects[0].Top, 0);
            EXPECT_GT(frame.Rects[0].Bottom, 0);
        }
        // Each is seen: a blink at least, a second at most (21.3 ticks a second).
        EXPECT_GE(ticks, 4) << "animation " << a;
        EXPECT_LE(ticks, 22) << "animation " << a;
    }
}

TEST(BalloonContent, TheScriptGivesTheBalloonItsFourNumbersAndItsHitPoints)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const auto file = test::projectData().find("game_config.lua");
    ASSERT_NE(file, test::projectData().end());
    const std::string script(file->second.begin(), file->second.end());
    // The count of keys, each of the four in turn (nil when missing) and
    // the hit points, as the script itself sees them.
    const std::string probe = script + R"(
local t = pink_organ_params()
local n = 0
for _ in pairs(t) do n = n + 1 end
return n, t.BALLOON_ROTATE_SPEED, t.BALLOON_RADIUS, t.BALLOON_FALLING_SPEED, t.BALLOON_ACCELERATION,
       actor_maxhp().BALLOON
)";
    ASSERT_EQ(luaL_dostring(L, probe.c_str()), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_gettop(L), 6);
    EXPECT_EQ(lua_tonumber(L, 1), 4) << "a key the balloon does not read";
    const double expected[] = {90, 45, 500, 1000};
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(lua_type(L, 2 + i), LUA_TNUMBER) << "key " << i;
        EXPECT_EQ(lua_tonumber(L, 2 + i), expected[i]) << "key " << i;
    }
    ASSERT_EQ(lua_type(L, 6), LUA_TNUMBER);
    EXPECT_GT(lua_tonumber(L, 6), 0);
    lua_close(L);
}
