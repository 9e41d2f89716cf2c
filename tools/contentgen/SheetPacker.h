#pragma once

// Packs pictures into one sheet whose sides are powers of two, as GL ES 1.1
// textures must be: rows ("shelves") of pictures, tallest first, each picture
// ringed by a gutter of clear pixels so that filtering never pulls in a
// neighbour. Of the sheet widths that fit, the one with the least area wins.

#include "SpriteArt.h"

#include <utility>
#include <vector>

namespace contentgen {

// The gutter and the largest side of every sheet the generator packs.
constexpr int kGutter = 1;
constexpr int kMaxSheetSide = 2048;

struct SheetLayout
{
    int Width = 0, Height = 0;
    // Where each picture lies, in the order given.
    std::vector<PixelRect> Places;
};

// Sizes are (width, height) in pixels, each above 0. False when they do not
// fit a maxSide x maxSide sheet.
bool packSheet(const std::vector<std::pair<int, int>>& sizes, int gutter, int maxSide, SheetLayout& out);

} // namespace contentgen
