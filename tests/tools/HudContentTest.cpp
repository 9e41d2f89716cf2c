// What the HUD, the loading screen and the death sequence take from the
// generated data: the layout table, which keeps the groups on the part of
// the screen the phone shows and off the pad's buttons, and the sprites with
// the animations and frames the HUD plays and paints.

#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace contentgen;

namespace {

const char* const kLayoutKeys[] = {
    "LIFE_1_POS_X", "LIFE_2_POS_X", "LIFE_POS_Y", "HP_1_POS_X", "HP_2_POS_X", "HP_POS_Y", "WEAPON_1_POS_X",
    "WEAPON_2_POS_X", "WEAPON_POS_Y", "HP_FLASH_LOW_BOUND", "SUBMARINE_TIME_REMAINING_1_X",
    "SUBMARINE_TIME_REMAINING_2_X", "SUBMARINE_TIME_REMAINING_Y", "SUBMARINE_LOW_BOUND", "SUBMARINE_FLASH_INTERVAL",
    "LOADING_TITLE_X", "LOADING_TITLE_Y", "LOADING_MSG_X", "LOADING_MSG_Y", "QEL_POS_X", "QEL_POS_Y",
    "BLUE_CIRCLE_POS_X", "BLUE_CIRCLE_POS_Y", "GAME_COMPLETE_INTERVAL", "LIFE_1_BUNGEE_OFFSET_X",
    "LIFE_2_BUNGEE_OFFSET_X", "LIFE_SNOT_BUNGEE_OFFSET_X", "LIFE_1_BUNGEE_OFFSET_Y", "LIFE_2_BUNGEE_OFFSET_Y",
    "LIFE_SNOT_BUNGEE_OFFSET_Y", "HP_1_BUNGEE_OFFSET_X", "HP_2_BUNGEE_OFFSET_X", "HP_SNOT_BUNGEE_OFFSET_X",
    "HP_1_BUNGEE_OFFSET_Y", "HP_2_BUNGEE_OFFSET_Y", "HP_SNOT_BUNGEE_OFFSET_Y"};

// The generated user_interface table, key by key; a missing or non-number
// key is a failure.
std::map<std::string, double> layout()
{
    std::map<std::string, double> values;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::vector<std::uint8_t>& text = test::projectData().at("game_config.lua");
    EXPECT_EQ(luaL_loadbuffer(L, reinterpret_cast<const char*>(text.data()), text.size(), "game_config.lua") ||
                  lua_pcall(L, 0, 0, 0),
              0);
    lua_getglobal(L, "user_interface");
    EXPECT_EQ(lua_pcall(L, 0, 1, 0), 0);
    for (const char* key : kLayoutKeys) {
        lua_getfield(L, -1, key);
        EXPECT_TRUE(lua_isnumber(L, -1)) << key;
        values[key] = lua_tonumber(L, -1);
        lua_pop(L, 1);
    }
    lua_close(L);
    return values;
}

struct HudBox
{
    double left, top, right, bottom;
};

struct HudCircle
{
    double x, y, r;
};

// A touch circle of the 480 x 320 touch space on the design screen.
HudCircle touchCircle(double x, double y, double r)
{
    return {100 + 2.25 * x, 2.25 * y, 2.25 * r};
}

bool meets(const HudBox& b, const HudCircle& c)
{
    const double nearestX = std::max(b.left, std::min(c.x, b.right));
    const double nearestY = std::max(b.top, std::min(c.y, b.bottom));
    return std::hypot(nearestX - c.x, nearestY - c.y) < c.r;
}

TEST(HudLayout, EveryKeyIsANumberAndTheCountdownsBlink)
{
    std::map<std::string, double> values = layout();
    EXPECT_EQ(values.size(), 36u);
    EXPECT_GT(values["SUBMARINE_FLASH_INTERVAL"], 0) << "0 would make the countdowns never blink";
    EXPECT_GT(values["SUBMARINE_LOW_BOUND"], 0);
    EXPECT_GT(values["HP_FLASH_LOW_BOUND"], 0);
    EXPECT_LT(values["HP_FLASH_LOW_BOUND"], 100) << "below the hero's hit points";
}

TEST(HudLayout, TheGroupsLieOnTheShownScreenOffThePadsButtons)
{
    std::map<std::string, double> v = layout();
    // Each group from its top-left icon to the end of its longest text
    // ("x1,000", "100%" about 130 wide) and the weapon icons' bottom; the
    // countdowns two digits of the title font at twice its size.
    const HudBox groups[] = {
        {v["LIFE_1_POS_X"], v["LIFE_POS_Y"], v["HP_1_POS_X"] + 40 + 130, v["WEAPON_POS_Y"]},
        {v["WEAPON_1_POS_X"], v["WEAPON_POS_Y"] - 45, v["WEAPON_1_POS_X"] + 30 + 130, v["WEAPON_POS_Y"]},
        {v["HP_2_POS_X"], v["LIFE_POS_Y"], v["LIFE_2_POS_X"] + 40, v["WEAPON_POS_Y"]},
        {v["WEAPON_2_POS_X"], v["WEAPON_POS_Y"] - 45, v["WEAPON_2_POS_X"] + 30 + 130, v["WEAPON_POS_Y"]},
        {v["SUBMARINE_TIME_REMAINING_1_X"], v["SUBMARINE_TIME_REMAINING_Y"], v["SUBMARINE_TIME_REMAINING_1_X"] + 100,
         v["SUBMARINE_TIME_REMAINING_Y"] + 90},
        {v["SUBMARINE_TIME_REMAINING_2_X"], v["SUBMARINE_TIME_REMAINING_Y"], v["SUBMARINE_TIME_REMAINING_2_X"] + 100,
         v["SUBMARINE_TIME_REMAINING_Y"] + 90},
        {v["HP_SNOT_BUNGEE_OFFSET_X"] - 200, v["HP_SNOT_BUNGEE_OFFSET_Y"], v["HP_SNOT_BUNGEE_OFFSET_X"],
         v["HP_SNOT_BUNGEE_OFFSET_Y"] + 60},
    };
    // The stick, the action buttons, pause and the boss hint button.
    const HudCircle buttons[] = {touchCircle(83, 235, 80), touchCircle(423, 250, 80), touchCircle(449, 30, 20),
                                 touchCircle(393, 32, 20)};
    for (size_t g = 0; g < sizeof groups / sizeof groups[0]; ++g) {
        const HudBox& box = groups[g];
        EXPECT_GE(box.left, 100) << "group " << g << ": the phone shows x 100 to 1180";
        EXPECT_LE(box.right, 1180) << "group " << g;
        EXPECT_GE(box.top, 0) << "group " << g;
        EXPECT_LE(box.bottom, 720) << "group " << g;
        for (const HudCircle& button : buttons)
            EXPECT_FALSE(meets(box, button)) << "group " << g << " covers the button at " << button.x;
    }
    // Player 2's lives and hit points do not run into each other.
    EXPECT_LT(v["HP_2_POS_X"] + 40 + 100, v["LIFE_2_POS_X"] - 48);
}

TEST(HudSprites, EachHasTheAnimationsTheHudPlays)
{
    struct Case
    {
        const char* path;
        size_t animations;
    } cases[] = {
        {"2d/loading_screen.bsprite", 1}, {"2d/new_loading_b.bsprite", 1}, {"2d/die.bsprite", 3},
        {"2d/complete.bsprite", 6},
    };
    for (const Case& c : cases) {
        const test::LoadedSprite s = test::loadProjectSprite(c.path);
        EXPECT_EQ(checkSprite(s.Sprite), "") << c.path;
        ASSERT_EQ(s.Sprite.Anims.size(), c.animations) << c.path;
        for (size_t a = 0; a < c.animations; ++a)
            EXPECT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << c.path << " animation " << a;
    }
    // The spinner turns: its animation shows more than one picture.
    EXPECT_GT(test::loadProjectSprite("2d/new_loading_b.bsprite").Sprite.Anims[0].AFrames.size(), 1u);
}

TEST(HudSprites, TheLoadingPictureStartsAtItsOrigin)
{
    // The loading screen centres frame 0 by its size alone.
    const test::LoadedSprite s = test::loadProjectSprite("2d/loading_screen.bsprite");
    ASSERT_FALSE(s.Sprite.Frames.empty());
    EXPECT_EQ(s.Sprite.Frames[0].MinX, 0);
    EXPECT_EQ(s.Sprite.Frames[0].MinY, 0);
}

TEST(HudSprites, TheHintButtonCoversTheTouchAreaThatOpensTheHint)
{
    const test::LoadedSprite pad = test::loadProjectSprite("2d/stick_buttons.bsprite");
    ASSERT_GE(pad.Sprite.Frames.size(), 50u);
    // Painted at the pad's origin, a unit is a touch pixel; the level opens
    // the hint for a touch in x 373 to 413 and y 12 to 52.
    for (int frame : {48, 49}) {
        test::Canvas canvas(300, -20, 500, 120, 2);
        test::SoftwarePainter(pad.Sprite, pad.Sheets).paintFrame(canvas, frame, 0, 0, 0);
        int outside = 0;
        int inside = 0;
        for (int y = 0; y < canvas.Height; ++y)
            for (int x = 0; x < canvas.Width; ++x) {
                if (canvas.at(x, y)[3] <= 8)
                    continue;
                const float tx = canvas.unitX(x), ty = canvas.unitY(y);
                (tx >= 373 && tx <= 413 && ty >= 12 && ty <= 52 ? inside : outside) += 1;
            }
        EXPECT_EQ(outside, 0) << "frame " << frame;
        EXPECT_GT(inside, 4 * 30 * 30) << "frame " << frame;
        EXPECT_GT(canvas.atUnit(393, 32)[3], 200) << "frame " << frame;
    }
    const test::LoadedSprite menu = test::loadProjectSprite("2d/menu_resource.bsprite");
    ASSERT_GE(menu.Sprite.Frames.size(), 6u) << "the back button's sprite has the trophy's OK button";
    EXPECT_FALSE(menu.Sprite.Frames[4].FModules.empty());
    EXPECT_FALSE(menu.Sprite.Frames[5].FModules.empty());
}

} // namespace
