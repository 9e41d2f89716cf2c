// The conveyor belt's content as the generator writes it: its sprite holds
// the belt's picture in image 0 and the junk in frames of another image, and
// the configuration script holds its fourteen numbers.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"

#include <lua.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace contentgen;

TEST(ConveyBeltContent, ImageZeroIsTheBeltAndTheFramesAreJunkWithAHurtBox)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/conveybelt.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    // The belt node stretches the whole of image 0 over one slice.
    ASSERT_GE(s.Sprite.Images.size(), 2u);
    ASSERT_GE(s.Sheets.size(), 1u);
    EXPECT_EQ(s.Sheets[0].Width, static_cast<std::uint32_t>(s.Sprite.Images[0].Width));
    // A piece shows any frame but the last: at least two, and the game's four.
    ASSERT_EQ(s.Sprite.Frames.size(), 4u);
    for (std::size_t f = 0; f < s.Sprite.Frames.size(); ++f) {
        const SpriteFrame& frame = s.Sprite.Frames[f];
        ASSERT_FALSE(frame.FModules.empty()) << "frame " << f;
        for (const SpriteFModule& placed : frame.FModules)
            EXPECT_NE(s.Sprite.Modules[placed.Index].Image, 0) << "frame " << f << " drawn from the belt's picture";
        // The box a piece hurts a hero by, standing on its position.
        ASSERT_FALSE(frame.Rects.empty()) << "frame " << f;
        EXPECT_LT(frame.Rects[0].Left, frame.Rects[0].Right) << "frame " << f;
        EXPECT_LT(frame.Rects[0].Top, frame.Rects[0].Bottom) << "frame " << f;
        EXPECT_LE(frame.Rects[0].Bottom, 0) << "frame " << f;
    }
}

TEST(ConveyBeltContent, TheScriptGivesTheBeltItsFourteenNumbers)
{
    std::unique_ptr<lua_State, void (*)(lua_State*)> state(luaL_newstate(), lua_close);
    lua_State* L = state.get();
    const auto config = test::projectData().find("game_config.lua");
    ASSERT_NE(config, test::projectData().end());
    ASSERT_EQ(luaL_loadbuffer(L, reinterpret_cast<const char*>(config->second.data()), config->second.size(),
                              "game_config.lua"),
              0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
    lua_getglobal(L, "conveybelt_property");
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    ASSERT_TRUE(lua_istable(L, -1));
    std::map<std::string, double> values;
    for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) {
        EXPECT_EQ(lua_type(L, -1), LUA_TNUMBER) << lua_tostring(L, -2);
        values[lua_tostring(L, -2)] = lua_tonumber(L, -1);
    }
    const std::map<std::string, double> expected = {
        {"SLICE_NUM", 36},
        {"CYLINDER_SLICE", 10},
        {"INCLINE_RATE", 0.2},
        {"CYLINDER_RADIO", 20},
        {"SLICE_HEIGHT", 32},
        {"BELT_WIDTH", 870},
        {"ROLL_SPEED", 100},
        {"STUFF_INIT_VELOCITY_Y", -800},
        {"STUFF_BROKEN_VELOCITY_X", 500},
        {"STUFF_BROKEN_VELOCITY_Y", -200},
        {"STUFF_INTERVAL_SLICE_NUM", 10},
        {"STUFF_INACTIVE_POS_Y", 1800},
    };
    // Where the belt stands is the level's business.
    std::map<std::string, double> shape = values;
    EXPECT_EQ(shape.erase("POSITION_X"), 1u);
    EXPECT_EQ(shape.erase("POSITION_Y"), 1u);
    EXPECT_EQ(shape, expected);
    // Pieces are recycled only below the inactive line: the belt's near edge
    // (below its far roller and its slices) lies above it.
    const double nearEdge = values["POSITION_Y"] + 2 * values["CYLINDER_RADIO"]
                            + values["SLICE_NUM"] * values["SLICE_HEIGHT"];
    EXPECT_LT(nearEdge, values["STUFF_INACTIVE_POS_Y"]);
}
