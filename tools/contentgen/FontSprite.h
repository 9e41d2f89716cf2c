#pragma once

// A font sprite as the game's fonts read it: one frame per character, the
// frame's description the character and rectangle 0 its advance box (the pen
// at x 0, the row's top at y 0, as wide as the pen moves on and as tall as the
// row). The letter's picture is placed from the frame's origin, which the
// game puts at the pen on the row's top. Every picture is one module of a
// single packed sheet; a letter without ink (the space) has no module.

#include "FontRecipe.h"
#include "NativeTexture.h"
#include "SpriteData.h"
#include "StringTable.h"

#include <string>
#include <vector>

namespace contentgen {

struct FontSprite
{
    SpriteData Data;
    RgbaImage Sheet;
    // Below the row's top, in units.
    int Baseline = 0;
    int RowHeight = 0;
};

// The folders the faces named in recipes are looked for in, as the build
// found them (given to the compiler ':'-separated).
std::vector<std::string> fontFolders();

// The path of a face in the first folder that holds it; empty when none does.
std::string findFontFace(const std::string& fileName, const std::vector<std::string>& folders);

// The characters of a recipe: its own, those of its languages' menu strings,
// its fixed ones, and those every font needs: '?' (what a missing character
// shows), 'H' (text is measured and pictures centred on it) and ' ' (wrapped
// lines and line breaks move on by it). In code order.
std::u32string fontCharacters(const FontRecipe& recipe, const StringTable& strings);

// Frame 0 is '?', the last fallback; the others follow in code order, except
// the recipe's fixed characters, which sit at their frames. facePaths are the
// recipe's faces, found. The sheet is named imageName in the sprite.
bool buildFontSprite(const FontRecipe& recipe, const std::vector<std::string>& facePaths,
                     const std::u32string& characters, const std::string& imageName, FontSprite& out,
                     std::string& error);

} // namespace contentgen
