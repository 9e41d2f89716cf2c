// The shadow's content as the generator writes it: its sprite holds the
// bite with the steps its sounds hang on and the lurk, with a body box on
// every frame; the configuration script its hit points; and the fire
// world's sound banks the sounds it plays.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>

using namespace contentgen;

namespace {

// The sounds a level of that name loads, from the generated sound script.
std::set<std::string> bankSounds(const std::string& level)
{
    std::set<std::string> sounds;
    const auto file = test::projectData().find("sound_config.lua");
    if (file == test::projectData().end())
        return sounds;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string script(file->second.begin(), file->second.end());
    const std::string query = "\nlocal out = {} for i = 1, GetSFXCount('" + level
        + "') do out[#out + 1] = GetSFXFileNames('" + level + "', i) end return out";
    if (luaL_dostring(L, (script + query).c_str()) == 0 && lua_istable(L, -1))
        for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1))
            if (lua_type(L, -1) == LUA_TSTRING)
                sounds.insert(lua_tostring(L, -1));
    lua_close(L);
    return sounds;
}

} // namespace

TEST(ShadowContent, TheSpriteBitesThroughItsSoundStepsAndLurksWithABodyBoxOnEveryFrame)
{
    const test::LoadedSprite shadow = test::loadProjectSprite("2d/lv03/shadow.bsprite");
    ASSERT_FALSE(shadow.File.empty());
    EXPECT_EQ(checkSprite(shadow.Sprite), "");
    EXPECT_EQ(shadow.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(shadow.Sprite.Anims.size(), 2u) << "bite, lurk";
    EXPECT_GE(shadow.Sprite.Anims[0].AFrames.size(), 7u) << "the bite crunches on its step 6";
    EXPECT_GE(shadow.Sprite.Anims[1].AFrames.size(), 1u);
    for (const SpriteAnim& anim : shadow.Sprite.Anims) {
        for (const SpriteAFrame& step : anim.AFrames) {
            EXPECT_GT(step.Time, 0) << "a step of no time skips its sound";
            ASSERT_LT(static_cast<std::size_t>(step.Frame), shadow.Sprite.Frames.size());
            const SpriteFrame& frame = shadow.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            const SpriteRect& box = frame.Rects[0];
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom > 0) << "frame " << step.Frame;
        }
    }
}

TEST(ShadowContent, ItHasHitPointsAndItsSoundsAreInEveryFireWorldBank)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("SHADOW"), 1u);
    EXPECT_GT(hp.Numbers.at("SHADOW"), 0.0);
    const test::ConfigTable whip = test::configTable("weapon_damage_table().whip");
    EXPECT_GT(whip.Numbers.count("shadow") ? whip.Numbers.at("shadow") : 0.0, 0.0) << "the whip must hurt it";
    const test::ConfigTable attack = test::configTable("weapon_damage_table().attackhero");
    EXPECT_EQ(attack.Numbers.count("shadow"), 1u) << "its bite is priced by this key";
    for (const char* level : {"fyrn_1", "fyrn_2", "bungee_01"}) {
        const std::set<std::string> sounds = bankSounds(level);
        for (const char* name : {"SFX/BIGMON2", "SFX/BONEBITE", "SFX/BLACKMONSTER"})
            EXPECT_EQ(sounds.count(name), 1u) << level << " lacks " << name;
    }
}
