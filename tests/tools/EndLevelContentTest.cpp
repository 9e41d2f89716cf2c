// The ending's level as the generator reads and writes it: one screen whose
// area is the camera's whole view, so that the camera stands still over the
// scene; the hero figure on the shore, far enough left of the princess to run
// to her, its way off to the left past the view's edge and its place for the
// crown in view; the princess on the rock in the sea, the cow falling onto
// the rock beside her, her crown flying onto the shore, and nothing under the
// rock to stop her sinking below the sea's front.

#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <fnmatch.h>
#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_POSX;
using test::FIELD_POSY;

using test::CLASS_HERO;
const int CLASS_BEAUTY = 143;
const int CLASS_QEL_FINAL = 144;
const int CLASS_LAVA = 145;
const int CLASS_ARROW_ROAD = 146;
const int CLASS_ROCK = 147;

// The level's place in the table (its Lua position is one more).
const int END_LEVEL_INDEX = 27;
const int LEVEL_TYPE_ENDING = 5;

// The camera's view of one player at the world's scale 1: the logical
// screen's 480 x 320 shown 720 pixels high.
const int VIEW_WIDTH = 480 * 720 / 320;
const int VIEW_HEIGHT = 720;

// The hero's sprite stands his feet this far below his position.
const int HERO_FEET_BELOW = 16;
// The figure's constants that no table holds: it is gone this far left of
// the camera's centre.
const double QEL_FINAL_DISAPPEAR_OFFSET_X = -800.0;
// The princess is in the water this far below where she stood.
const double BEAUTY_FALL_DISTANCE = 280.0;
// A long frame of play, in seconds.
const double LONG_FRAME_S = 0.05;
// The sea's near surface, where the rock meets the water.
const int SEA_SURFACE_Y = 640;

using test::only;
using test::x;
using test::y;

// The ending's entry of the level table: its text keys and its numbers.
struct LevelEntry
{
    std::map<std::string, std::string> texts;
    std::map<std::string, double> numbers;
};

LevelEntry endLevelEntry()
{
    LevelEntry entry;
    const auto file = test::projectData().find("level_config.lua");
    if (file == test::projectData().end())
        return entry;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string script(file->second.begin(), file->second.end());
    if (luaL_dostring(L, script.c_str()) == 0) {
        lua_getglobal(L, "GetLevelInfo");
        lua_pushinteger(L, END_LEVEL_INDEX + 1);
        if (lua_pcall(L, 1, 1, 0) == 0 && lua_istable(L, -1))
            for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) {
                if (lua_type(L, -2) != LUA_TSTRING)
                    continue;
                if (lua_type(L, -1) == LUA_TNUMBER)
                    entry.numbers[lua_tostring(L, -2)] = lua_tonumber(L, -1);
                else if (lua_type(L, -1) == LUA_TSTRING)
                    entry.texts[lua_tostring(L, -2)] = lua_tostring(L, -1);
            }
    }
    lua_close(L);
    return entry;
}

// The tuning of the ending's actors; a failure for a key it lacks.
double finalParam(const test::ConfigTable& table, const char* key)
{
    const auto found = table.Numbers.find(key);
    EXPECT_NE(found, table.Numbers.end()) << key;
    return found == table.Numbers.end() ? 0.0 : found->second;
}

// The lowest point of the first picture of a sprite's animation, below its
// position.
int lowestPointOf(const std::string& path, int anim)
{
    const test::LoadedSprite loaded = test::loadProjectSprite(path);
    const SpriteData& sprite = loaded.Sprite;
    if (anim >= static_cast<int>(sprite.Anims.size()) || sprite.Anims[anim].AFrames.empty()) {
        ADD_FAILURE() << path << " has no animation " << anim;
        return 0;
    }
    const SpriteAFrame& step = sprite.Anims[anim].AFrames[0];
    return sprite.Frames.at(step.Frame).MaxY + step.Y;
}

TEST(EndLevel, ItsFilesAreGeneratedIntoItsOwnFolderAndItsEntryMakesItTheEndingWithTheHerosSkin)
{
    const DataFiles& data = test::projectData();
    for (const char* file : {"actors.bin", "physics.bin", "triggers.xml", "background.bin", "end_scenery.png"})
        EXPECT_EQ(data.count(std::string("level/end/") + file), 1u) << file;

    const LevelEntry entry = endLevelEntry();
    ASSERT_FALSE(entry.texts.empty()) << "no table entry at " << END_LEVEL_INDEX;
    EXPECT_EQ(entry.texts.at("en_name"), "end");
    EXPECT_EQ(entry.numbers.at("ltype"), LEVEL_TYPE_ENDING);
    const std::pair<const char*, const char*> files[] = {
        {"actor", "actors.bin"}, {"phy_map", "physics.bin"}, {"trigger", "triggers.xml"}, {"bg", "background.bin"}};
    for (const auto& [key, file] : files)
        EXPECT_EQ(entry.texts.at(key), std::string("data/level/end/") + file) << key;
    // Its own bank holds the ending's sounds; the ending's music plays.
    EXPECT_EQ(entry.texts.at("sound_file"), "end");
    EXPECT_EQ(entry.texts.at("bg_sound"), "m_ending");

    // The figure loads the hero's sprite bare and then the sheets the level
    // names: together the names take every sheet of the sprite, as the game
    // names them (beside the sprite's file), and each names one at least.
    const test::LoadedSprite hero = test::loadProjectSprite("2d/qel_all.bsprite");
    ASSERT_FALSE(hero.Sprite.Images.empty());
    std::vector<std::string> patterns;
    const std::string list = entry.texts.at("qel_textures");
    const std::regex piece("[^,;]+");
    for (std::sregex_iterator p(list.begin(), list.end(), piece), end; p != end; ++p)
        patterns.push_back(p->str());
    ASSERT_FALSE(patterns.empty());
    const auto matches = [](const std::string& pattern, const SpriteImage& image) {
        return fnmatch(pattern.c_str(), ("data/2d/" + image.Name).c_str(), 0) == 0;
    };
    for (const std::string& pattern : patterns)
        EXPECT_TRUE(std::any_of(hero.Sprite.Images.begin(), hero.Sprite.Images.end(),
                                [&](const SpriteImage& image) { return matches(pattern, image); }))
            << pattern;
    for (const SpriteImage& image : hero.Sprite.Images)
        EXPECT_TRUE(std::any_of(patterns.begin(), patterns.end(),
                                [&](const std::string& pattern) { return matches(pattern, image); }))
            << image.Name;

    // The level's area is the camera's view: the camera holds still over
    // the whole scene.
    std::smatch area;
    const std::string background = test::readContent("levels/end/background.txt");
    ASSERT_TRUE(std::regex_search(background, area, std::regex(R"(\narea (\d+) (\d+) (\d+) (\d+))")));
    EXPECT_EQ(std::stoi(area[1]), 0);
    EXPECT_EQ(std::stoi(area[2]), 0);
    EXPECT_EQ(std::stoi(area[3]), VIEW_WIDTH);
    EXPECT_EQ(std::stoi(area[4]), VIEW_HEIGHT);
    EXPECT_EQ(entry.numbers.at("rightFringe"), VIEW_WIDTH);
    EXPECT_EQ(entry.numbers.at("bottomFringe"), VIEW_HEIGHT);
}

TEST(EndLevel, TheFigureRunsAlongTheShoreToThePrincessLeavesThroughTheViewsLeftEdgeAndComesBackInView)
{
    const test::LevelRecipes level = test::loadLevelRecipes("end");
    const test::ConfigTable params = test::configTable("level_final_params()");
    ASSERT_GT(params.KeyCount, 0) << "no level_final_params";
    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const ActorRecordFields& figure = only(level, CLASS_QEL_FINAL);
    const ActorRecordFields& beauty = only(level, CLASS_BEAUTY);
    for (int scenery : {CLASS_ROCK, CLASS_LAVA, CLASS_ARROW_ROAD})
        only(level, scenery);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // The figure has no body: it stays at the height it is placed, its feet
    // on the shore, where the hero the camera follows stands too.
    const int shore = level.floorUnder(x(figure), y(figure));
    ASSERT_GE(shore, 0);
    EXPECT_EQ(shore - y(figure), HERO_FEET_BELOW);
    test::expectOnFloors(level, {CLASS_HERO}, 20);
    EXPECT_EQ(level.floorUnder(x(hero), y(hero)), shore);

    // It starts too far from the princess to court her at once, and where
    // it comes within the distance the shore still holds it.
    const double distance = finalParam(params, "QEL_FINAL_BEAUTY_DISTANCE");
    EXPECT_GT(finalParam(params, "QEL_FINAL_RUN_SPEED_X"), 0.0);
    EXPECT_LT(x(figure), x(beauty) - distance);
    EXPECT_EQ(level.floorUnder(static_cast<int>(x(beauty) - distance) + 1, y(figure)), shore);

    // Walking back it is gone past the view's left edge, left of where it
    // started; it comes back for the crown on the shore, in view.
    EXPECT_LT(finalParam(params, "QEL_FINAL_WALK_SPEED_X"), 0.0);
    const double gone = VIEW_WIDTH / 2.0 + QEL_FINAL_DISAPPEAR_OFFSET_X;
    EXPECT_LT(gone, 0.0 - 100.0) << "out of sight";
    EXPECT_LT(gone, x(figure));
    const int stand = x(figure) + static_cast<int>(finalParam(params, "QEL_FINAL_STAND_OFFSET_X"));
    EXPECT_GT(stand, 100);
    EXPECT_LT(stand, VIEW_WIDTH - 100);
    EXPECT_EQ(level.floorUnder(stand, y(figure)), shore);
}

TEST(EndLevel, ThePrincessStandsOnTheRockInTheSeaTheCowLandsBesideHerAndHerCrownFliesOntoTheShore)
{
    const test::LevelRecipes level = test::loadLevelRecipes("end");
    const test::ConfigTable params = test::configTable("level_final_params()");
    ASSERT_GT(params.KeyCount, 0) << "no level_final_params";
    const ActorRecordFields& figure = only(level, CLASS_QEL_FINAL);
    const ActorRecordFields& beauty = only(level, CLASS_BEAUTY);
    const ActorRecordFields& rock = only(level, CLASS_ROCK);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const int shore = level.floorUnder(x(figure), y(figure));

    // She stands on the rock's flat top, drawn over the rock, in view.
    EXPECT_EQ(x(beauty), x(rock));
    const int rockTop = level.floorUnder(x(beauty), y(beauty));
    ASSERT_GE(rockTop, 0);
    EXPECT_LT(rockTop, shore) << "the rock rises above the shore";
    // Her picture reaches a little below the feet she stands on.
    EXPECT_NEAR(y(beauty) + lowestPointOf("2d/level_end/sister.bsprite", 0), rockTop, 6) << "her feet on its top";
    EXPECT_GT(x(beauty), 0);
    EXPECT_LT(x(beauty), VIEW_WIDTH);

    // Under the rock's top lies only the sea: falling her 280 px she meets
    // nothing and goes out of sight as she reaches the water.
    const test::LevelBox* top = nullptr;
    for (const test::LevelBox& b : level.ground)
        if (b.top == rockTop && x(beauty) > b.left && x(beauty) < b.right)
            top = &b;
    ASSERT_TRUE(top);
    EXPECT_EQ(level.floorUnder(x(beauty), top->bottom), -1);
    EXPECT_NEAR(y(beauty) + BEAUTY_FALL_DISTANCE, SEA_SURFACE_Y, 30);

    // The cow drops in from above the view onto the rock's top beside her;
    // it counts as on top of her before it lands.
    const double cowX = x(beauty) + finalParam(params, "COW_INIT_OFFSET_X");
    const double cowY = y(beauty) + finalParam(params, "COW_INIT_OFFSET_Y");
    EXPECT_LT(cowY, 0.0);
    EXPECT_EQ(level.floorUnder(static_cast<int>(cowX), static_cast<int>(cowY)), rockTop);
    EXPECT_LE(y(beauty) + finalParam(params, "COW_FALL_OFFSET_Y"), rockTop);
    // The top is deep enough that the cow, as fast as it falls there, cannot
    // pass it within one long frame.
    const double cowSpeed = std::sqrt(2.0 * finalParam(params, "COW_FALL_ACC_Y") * (rockTop - cowY));
    EXPECT_GT(top->bottom - top->top, cowSpeed * LONG_FRAME_S);

    // Knocked off, the crown flies up and to the left over the sea and first
    // comes down on the shore, in view.
    double px = x(beauty), py = y(beauty) + finalParam(params, "CROWN_INIT_OFFSET_Y");
    double vx = finalParam(params, "CROWN_FALL_SPEED_X"), vy = finalParam(params, "CROWN_FALL_SPEED_Y");
    const double ay = finalParam(params, "CROWN_FALL_ACC_Y");
    ASSERT_LT(vx, 0.0);
    ASSERT_GT(ay, 0.0);
    const test::LevelBox* landed = nullptr;
    for (int ms = 0; ms < 5000 && !landed; ++ms) {
        px += vx / 1000.0;
        vy += ay / 1000.0;
        py += vy / 1000.0;
        for (const test::LevelBox& b : level.ground)
            if (vy > 0.0 && b.holds(static_cast<int>(px), static_cast<int>(py)))
                landed = &b;
    }
    ASSERT_TRUE(landed) << "the crown never lands";
    EXPECT_EQ(landed->top, shore);
    EXPECT_GT(px, 100.0);
}

} // namespace
