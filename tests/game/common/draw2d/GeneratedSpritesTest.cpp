// The fonts and the menus' pictures the content generator makes, loaded as
// the game loads them: by their file names, with their textures, through the
// sprite manager and the loader's checks.

#include "GeneratedFiles.h"
#include "SpriteFiles.h"

#include "common/draw2d/ASprite.h"
#include "contentgen/Generator.h"

#include <lua.hpp>

#include <cstring>
#include <memory>
#include <set>

using namespace test;

namespace {

class GeneratedSprites : public TexturingSpriteTest
{
protected:
    // The generated file and its sheet, written where the game looks for them.
    void writeGenerated(const contentgen::DataFiles& files, const std::string& stem)
    {
        for (const char* ending : {".bsprite", ".png"}) {
            const auto file = files.find("2d/" + stem + ending);
            ASSERT_NE(file, files.end()) << stem << ending;
            write("data/2d/" + stem + ending, file->second);
        }
    }
};

TEST_F(GeneratedSprites, TheFontsAndButtonPicturesLoadWithTheirSheets)
{
    const contentgen::DataFiles& files = projectData();
    ASSERT_FALSE(files.empty());
    const struct
    {
        const char* stem;
        float scale; // design pixels per unit
        bool glyphs;
        std::vector<std::pair<int, wchar_t>> fixed;
    } cases[] = {
        {"font_m", 2, true, {}},
        {"font_t", 2, true, {{178, L'"'}}},
        {"space_numbers", 1, true, {}},
        {"jpfont", 2, true, {{488, L'"'}, {489, L'\''}}},
        {"font_free", 2, true, {}},
        {"botton", 1, false, {}},
        {"menu_resource", 1, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        writeGenerated(files, c.stem);
        const std::string path = std::string("data/2d/") + c.stem + ".bsprite";
        // The fonts and dialogs name a sprite by its path.
        const std::shared_ptr<ASprite> sprite = manager().CreateASprite(path.c_str(), path.c_str(), true);
        ASSERT_NE(sprite, nullptr);
        ASSERT_EQ(sprite->GetNumberOfImages(), 1);
        ASSERT_NE(sprite->GetTex(0), nullptr);
        EXPECT_EQ(sprite->GetTex(0)->getOriginalSize().Width, sprite->GetImage(0).width);
        EXPECT_EQ(sprite->GetTex(0)->getOriginalSize().Height, sprite->GetImage(0).height);
        EXPECT_FLOAT_EQ(sprite->m_dimScaleX, c.scale);
        EXPECT_FLOAT_EQ(sprite->m_dimScaleY, c.scale);
        if (!c.glyphs)
            continue;
        // One character per frame, each once, as the font builds its table.
        std::set<wchar_t> seen;
        for (int f = 0; f < sprite->GetNumberOfFrames(); ++f) {
            const wchar_t* desc = sprite->GetFrameDesc(f);
            EXPECT_NE(desc[0], 0) << f;
            EXPECT_EQ(desc[1], 0) << f;
            EXPECT_TRUE(seen.insert(static_cast<wchar_t>(desc[0] & 0xFFFF)).second) << f;
        }
        EXPECT_EQ(sprite->GetFrameDesc(0)[0], L'?');
        for (const auto& [frame, character] : c.fixed) {
            ASSERT_LT(frame, sprite->GetNumberOfFrames());
            EXPECT_EQ(sprite->GetFrameDesc(frame)[0], character);
        }
    }
}

// The image patterns of the first level's hero textures, split where the
// level table splits them.
std::vector<std::string> firstLevelHeroTextures(const contentgen::DataFiles& files)
{
    lua_State* L = luaL_newstate();
    // With the libraries the game opens for its scripts.
    luaL_openlibs(L);
    const std::vector<std::uint8_t>& script = files.at("level_config.lua");
    std::vector<std::string> patterns;
    if (luaL_loadbuffer(L, reinterpret_cast<const char*>(script.data()), script.size(), "level_config.lua") == 0
        && lua_pcall(L, 0, 0, 0) == 0) {
        lua_getglobal(L, "GetLevelInfo");
        lua_pushinteger(L, 1);
        if (lua_pcall(L, 1, 1, 0) == 0 && lua_istable(L, -1)) {
            lua_getfield(L, -1, "qel_textures");
            std::string list = lua_isstring(L, -1) ? lua_tostring(L, -1) : "";
            for (std::size_t start = 0; start <= list.size();) {
                const std::size_t end = std::min(list.find_first_of(",;", start), list.size());
                if (end > start)
                    patterns.push_back(list.substr(start, end - start));
                start = end + 1;
            }
        }
    }
    lua_close(L);
    return patterns;
}

TEST_F(GeneratedSprites, TheHeroSpritesLoadAndTheHeroGetsHisSheetInTheFirstLevel)
{
    // The hero's own animations and the ending figure's after them.
    const int HERO_ANIMS = 111;
    const contentgen::DataFiles& files = projectData();
    ASSERT_FALSE(files.empty());
    const struct
    {
        const char* stem;
        int anims;
    } cases[] = {{"qel_all", HERO_ANIMS}, {"indicator", 4}, {"qel_shoot_effect", 12}, {"qel_hurt_05", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stem);
        writeGenerated(files, c.stem);
        const std::string path = std::string("data/2d/") + c.stem + ".bsprite";
        const std::shared_ptr<ASprite> sprite = manager().CreateASprite(path.c_str(), path.c_str(), c.anims != HERO_ANIMS);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetNumberOfAnims(), c.anims);
        EXPECT_FLOAT_EQ(sprite->m_dimScaleX, 1) << "a unit is a level pixel";
        if (c.anims != HERO_ANIMS)
            continue;
        // The hero loads his sprite bare and his pictures through the level's
        // patterns: every image slot must match one of them.
        const std::vector<std::string> patterns = firstLevelHeroTextures(files);
        ASSERT_FALSE(patterns.empty());
        vuz::core::array<vuz::core::stringc> names;
        for (const std::string& pattern : patterns)
            names.push_back(vuz::core::stringc(pattern.c_str()));
        EXPECT_TRUE(manager().LoadSpriteImage(sprite, names));
        ASSERT_GE(sprite->GetNumberOfImages(), 1);
        for (int slot = 0; slot < sprite->GetNumberOfImages(); ++slot) {
            ASSERT_NE(sprite->GetTex(slot), nullptr) << sprite->GetTexNameById(slot).c_str();
            EXPECT_EQ(sprite->GetTex(slot)->getOriginalSize().Width, sprite->GetImage(slot).width);
        }
    }
}

} // namespace
