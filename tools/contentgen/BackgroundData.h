#pragma once

// A level background as the generator builds it, before it is written as the
// game's background file: textures, blocks of quads in layer groups, the
// level extent and the screen grid with its per-cell quad lists.

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// A quad corner in background space, which is game space with y negated (the
// GL's y grows upward); u and v normalised, v growing downward.
struct BackgroundVertex
{
    float X = 0, Y = 0, U = 0, V = 0;
};

// Corners top-left, top-right, bottom-right, bottom-left as seen on screen.
struct BackgroundQuad
{
    BackgroundVertex Corners[4];
};

// Quads drawn with one texture. Layer is the block's layer group: 0 for the
// first blocks, one more at each change.
struct BackgroundBlock
{
    std::int32_t Material = 0;
    std::int32_t Layer = 0;
    std::vector<BackgroundQuad> Quads;
};

// Cells over game space (y down), numbered column + row x Columns.
struct BackgroundGrid
{
    std::int32_t Columns = 0, Rows = 0;
    float OriginX = 0, OriginY = 0;
    float CellWidth = 1, CellHeight = 1;
};

struct BackgroundData
{
    // Texture paths as the game opens them ("data/...").
    std::vector<std::string> Materials;
    std::vector<BackgroundBlock> Blocks;
    // The level area's left, right, top and bottom (game space) divided by
    // the level's area factor; the level reads [0] and [2] as left and top.
    float Extent[4] = {};
    BackgroundGrid Grid;
    // Per block, per cell: the block's quads to draw while the camera centre
    // is in the cell, in the block's order.
    std::vector<std::vector<std::vector<std::uint16_t>>> Cells;
};

} // namespace contentgen
