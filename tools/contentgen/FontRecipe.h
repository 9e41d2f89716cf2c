#pragma once

// Font recipes: the readable text a font sprite is made from
// (content/fonts/<name>.font becomes data/2d/<name>.bsprite and its sheet
// <name>.png): the faces, the size, the look of the letters and which
// characters the font holds. The format is described at the top of
// content/fonts/font_m.font.

#include "GlyphRaster.h"

#include <string>
#include <utility>
#include <vector>

namespace contentgen {

struct FontRecipe
{
    // Module 0 gets DIM_<w>_<h>: a unit, one pixel of the sheet, is 720 / h design pixels.
    int DesignWidth = 1280, DesignHeight = 720;
    // Font file names, asked for a character in this order, and how much
    // thicker (units) each face's strokes are drawn.
    std::vector<std::string> Faces;
    std::vector<float> FaceBold;
    // The em, in units.
    int Size = 0;
    GlyphStyle Style;
    // The characters: printable ASCII, every character of these languages'
    // menu strings, and more by range or text.
    bool Ascii = false;
    std::vector<int> Languages;
    std::u32string Extra;
    // Frames the game takes by number, with their characters.
    std::vector<std::pair<int, char32_t>> Fixed;
};

// Reads a recipe; false with "<fileName>:<line>: <reason>" in error when it
// is malformed.
bool parseFontRecipe(const std::string& text, const std::string& fileName, FontRecipe& recipe, std::string& error);

} // namespace contentgen
