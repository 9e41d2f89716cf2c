#pragma once

// Writes level background files and derives their screen grid.
//
// The game looks the grid up with the camera centre and draws, for the cell
// it falls in, the quads the file lists there. So each cell must list every
// quad that can be in view while the camera centre is anywhere in the cell:
// the cell grown by half the largest view, plus a margin.

#include "BackgroundData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// What the game's loader takes: quads the busiest cell may list (16-bit
// vertex indices) and the longest texture path.
constexpr std::size_t kMaxCellQuads = 16384;
constexpr std::size_t kMaxTexturePath = 2047;
// Quad indices in the cell lists are 16 bits.
constexpr std::size_t kMaxBlockQuads = 65536;

struct GridOptions
{
    float CellWidth = 512, CellHeight = 512;
    // The largest world area the camera shows: 1080 x 720 world pixels at
    // world scale 1, and 1.5 times that at the widest zoom (2/3).
    float ViewWidth = 1620, ViewHeight = 1080;
    float Margin = 32;
};

// A quad's extent in game space (y down).
struct GameBounds
{
    float Left = 0, Top = 0, Right = 0, Bottom = 0;
};
GameBounds quadBounds(const BackgroundQuad& quad);

// The texture rectangle (u0, v0)-(u1, v1) over the game rectangle at (x, y)
// of size w x h.
BackgroundQuad gameRectQuad(float x, float y, float w, float h, float u0 = 0, float v0 = 0, float u1 = 1,
                            float v1 = 1);

// Lays the grid over every camera centre from which some quad can be seen and
// fills the cell lists. Empty, or the reason it cannot.
std::string fillBackgroundGrid(BackgroundData& background, const GridOptions& options);

// Empty when the loader takes the background and draws what it holds.
std::string checkBackground(const BackgroundData& background);

// The file's bytes; empty, with the reason in error, when checkBackground
// finds a fault.
std::vector<std::uint8_t> writeBackground(const BackgroundData& background, std::string* error = nullptr);

// The bytes of whatever the background holds, unchecked: for damaged files
// in tests. Counts are the sizes of the lists.
std::vector<std::uint8_t> encodeBackground(const BackgroundData& background);

} // namespace contentgen
