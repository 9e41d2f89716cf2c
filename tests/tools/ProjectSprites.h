#pragma once

// The project's own generated sprites read back the way the game reads them:
// the file, its tables and the sheets named in it, decoded by the engine's PNG
// loader.

#include "GeneratedFiles.h"
#include "contentgen/Generator.h"

#include "SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

struct LoadedSprite
{
    std::vector<std::uint8_t> File;
    contentgen::SpriteData Sprite;
    std::vector<contentgen::RgbaImage> Sheets;
};

// data/<path>, e.g. "2d/font_m.bsprite", with the sheets beside it; a test
// failure, and what could be read, when something is missing.
inline LoadedSprite loadProjectSprite(const std::string& path)
{
    LoadedSprite out;
    const contentgen::DataFiles& files = projectData();
    const auto file = files.find(path);
    if (file == files.end()) {
        ADD_FAILURE() << path << " is not generated";
        return out;
    }
    out.File = file->second;
    EXPECT_TRUE(readSpriteFile(out.File, out.Sprite)) << path;
    const std::string folder = path.substr(0, path.rfind('/') + 1);
    for (const contentgen::SpriteImage& image : out.Sprite.Images) {
        const auto sheet = files.find(folder + image.Name);
        if (sheet == files.end())
            ADD_FAILURE() << path << " names the sheet " << image.Name << ", which is not generated";
        out.Sheets.push_back(sheet == files.end() ? contentgen::RgbaImage() : decodePng(sheet->second));
    }
    return out;
}

// The menu screens' sprite, read once.
inline const LoadedSprite& menu()
{
    static const LoadedSprite loaded = loadProjectSprite("2d/menu_resource.bsprite");
    return loaded;
}

// The on-screen pad's sprite, read once.
inline const LoadedSprite& pad()
{
    static const LoadedSprite built = loadProjectSprite("2d/stick_buttons.bsprite");
    return built;
}

} // namespace test
