#pragma once

// The online client's artwork: the "menu" sprite's frames, laid out at their
// places on the 480 x 320 screen from content/online/menu.txt; the "flag"
// sprite's neutral flag and 83 country flags from content/online/flags.txt;
// and its 14 fonts, drawn with FreeType from content/online/fonts.txt into
// one shared sheet.

#include "ResourcePack.h"

#include <string>
#include <vector>

namespace contentgen {

// The menu frames the client's screens paint; the build fails when the menu
// recipe lacks one.
const std::vector<int>& paintedMenuFrames();

// "menu.bsprite", "menu.gtx", "flag.bsprite" and "flag.gtx" from the recipe
// texts of content/online/menu.txt and flags.txt.
bool buildUiArt(const std::string& menuRecipe, const std::string& flagRecipe, std::vector<PackRecord>& records,
                std::string& error);

// "font1.bsprite" .. "font14.bsprite" and "font.gtx" from the recipe text of
// content/online/fonts.txt.
bool buildUiFonts(const std::string& fontRecipe, std::vector<PackRecord>& records, std::string& error);

} // namespace contentgen
