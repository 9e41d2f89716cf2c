// The pulley wheel's content as the generator writes it: its sprite holds
// the turning and the falling wheel with a box that reaches from the grip up
// over the cable, and the configuration script holds its fourteen numbers.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace contentgen;

namespace {

const char* const kWheelKeys[] = {
    "WHEEL_CHECK_HAND_X1",   "WHEEL_CHECK_HAND_X2",   "WHEEL_CHECK_HAND_Y1",  "WHEEL_CHECK_HAND_Y2",
    "WHEEL_CHECK_HAND_COEFFICIENT_V", "WHEEL_AUTO_ACCELERATE", "WHEEL_AUTO_DECELERATE", "WHEEL_AUTO_SPEED_MIN",
    "WHEEL_AUTO_SPEED_MAX",  "WHEEL_SPEED_X",         "WHEEL_SLOW_SPEED_X",   "WHEEL_ACCELERATE",
    "WHEEL_G",               "WHEEL_KEY_POINT_Y_OFFSET_SLOPE"};

// Every number of "wheel_params" by key, and how many keys it has.
std::map<std::string, double> wheelParams(int& keyCount)
{
    std::map<std::string, double> values;
    keyCount = -1;
    const auto file = test::projectData().find("game_config.lua");
    if (file == test::projectData().end())
        return values;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string script(file->second.begin(), file->second.end());
    if (luaL_dostring(L, (script + "\nreturn wheel_params()").c_str()) == 0 && lua_istable(L, -1)) {
        keyCount = 0;
        for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) {
            ++keyCount;
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER)
                values[lua_tostring(L, -2)] = lua_tonumber(L, -1);
        }
    }
    lua_close(L);
    return values;
}

} // namespace

TEST(PulleyContent, TheScriptGivesTheWheelItsFourteenNumbers)
{
    int keys = 0;
    std::map<std::string, double> p = wheelParams(keys);
    EXPECT_EQ(keys, 14) << "a key the wheel does not read, or the table is missing";
    for (const char* key : kWheelKeys)
        EXPECT_EQ(p.count(key), 1u) << key << " is missing or not a number";
    // A hero that hangs starts a still wheel on a rolling line.
    EXPECT_GT(p["WHEEL_AUTO_SPEED_MIN"], 0.1);
    EXPECT_GE(p["WHEEL_AUTO_SPEED_MAX"], p["WHEEL_AUTO_SPEED_MIN"]);
    // The grab box holds the wheel's own position.
    EXPECT_LT(p["WHEEL_CHECK_HAND_X1"], 0);
    EXPECT_GT(p["WHEEL_CHECK_HAND_X2"], 0);
    EXPECT_LT(p["WHEEL_CHECK_HAND_Y1"], 0);
    EXPECT_GT(p["WHEEL_CHECK_HAND_Y2"], 0);
    // Pushed wheels move and stop; dropped ones fall.
    for (const char* key : {"WHEEL_SPEED_X", "WHEEL_ACCELERATE", "WHEEL_G", "WHEEL_CHECK_HAND_COEFFICIENT_V"})
        EXPECT_GT(p[key], 0) << key;
}

TEST(PulleyContent, TheSpriteTurnsAndTumblesWithABoxAcrossItsCableOnEveryFrame)
{
    int keys = 0;
    const double cable = -wheelParams(keys)["WHEEL_KEY_POINT_Y_OFFSET_SLOPE"];
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_common/pulley.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_GE(s.Sprite.Anims.size(), 3u) << "the wheel plays animations 1 and 2";
    for (int a : {1, 2}) {
        ASSERT_GE(s.Sprite.Anims[a].AFrames.size(), 2u) << "animation " << a << " shows the wheel turn";
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            EXPECT_GT(step.Time, 0) << "animation " << a;
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            // The line physics locks the wheel to a line its box touches;
            // the line runs through the wheel's key point above the grip.
            EXPECT_LT(frame.Rects[0].Top, cable) << "frame " << step.Frame;
            EXPECT_GE(frame.Rects[0].Bottom, 0) << "frame " << step.Frame;
            EXPECT_LT(frame.Rects[0].Left, 0);
            EXPECT_GT(frame.Rects[0].Right, 0);
        }
    }
}
