// The floating gem's content as the generator writes it: its sprite holds
// the three looping animations its states play with the body box it is
// built from, and the configuration script its ten tuning numbers.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <string>

using namespace contentgen;

TEST(GemContent, TheSpriteLoopsItsThreeAnimationsWithABodyBoxOnEveryFrame)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv03/gem.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_EQ(s.Sprite.Anims.size(), 3u);
    for (std::size_t a = 0; a < s.Sprite.Anims.size(); ++a) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            EXPECT_GT(step.Time, 0) << "a step of no time holds animation " << a << " for ever";
            // The gem's shapes are cut from rectangle 0: wide enough for the
            // quarter and thirds taken off it, about its position.
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            EXPECT_LT(frame.Rects[0].Left, 0);
            EXPECT_GT(frame.Rects[0].Right, 0);
            EXPECT_LT(frame.Rects[0].Top, 0);
            EXPECT_GT(frame.Rects[0].Bottom, 0);
            EXPECT_GE(frame.Rects[0].Right - frame.Rects[0].Left, 48);
        }
    }
}

TEST(GemContent, TheScriptGivesTheGemItsTenNumbersAtTheirDefaults)
{
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const auto file = test::projectData().find("game_config.lua");
    ASSERT_NE(file, test::projectData().end());
    const std::string script(file->second.begin(), file->second.end());
    const char* const keys[] = {"GEM_TRANSFER_UP_SPEED",     "GEM_TRANSFER_DOWN_SPEED",  "GEM_ROLL_UP_SPEED",
                                "GEM_ROLL_DOWN_SPEED",       "GEM_ROLL_TRIGGER_TIME",    "GEM_ROLL_MOVE_INIT_V_RATE",
                                "GEM_TRANSFER_INIT_V_RATE",  "GEM_ROLL_SPEED",           "GEM_TRANSFER_TRIGGER_TIME",
                                "GEM_ROLL_DELAY_TIME"};
    const double expected[] = {-100.0, 150.0, -100.0, 20.0, 800, 0.3, 0.7, 480.0, 500, 200};
    std::string probe = script + "\nlocal t = gem_transfer_params()\nlocal n = 0\nfor _ in pairs(t) do n = n + 1 end\nreturn n";
    for (const char* key : keys)
        probe += std::string(", t.") + key;
    ASSERT_EQ(luaL_dostring(L, probe.c_str()), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_gettop(L), 11);
    EXPECT_EQ(lua_tonumber(L, 1), 10) << "a key the gem does not read";
    for (int i = 0; i < 10; ++i) {
        ASSERT_EQ(lua_type(L, 2 + i), LUA_TNUMBER) << keys[i];
        EXPECT_DOUBLE_EQ(lua_tonumber(L, 2 + i), expected[i]) << keys[i];
    }
    lua_close(L);
}
