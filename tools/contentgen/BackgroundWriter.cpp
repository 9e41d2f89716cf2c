/*
 * Checks a background, works out which quads each screen cell must list, and writes the result as
 * bytes. fillBackgroundGrid must run once the blocks are complete, since it sizes the grid from
 * the quads' bounds and stores quad numbers; changing the quads later makes the lists stale. The
 * check functions return an empty string or the first fault they find, and both the grid filling
 * and writeBackground build on them. encodeBackground then writes the lists in a fixed order with
 * their counts, without checking anything.
 */
#include "BackgroundWriter.h"

#include "ByteWriter.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace contentgen {

namespace {

// The header value the game keeps without reading it.
const std::uint32_t kHeaderValue = 1;
// Four corners of five floats each: x, y, a constant 0, u and v. It must match the inner loops of
// encodeBackground, because the file holds a count of floats.
const int kFloatsPerQuad = 20;
// Cells of all blocks together; far beyond any level, yet a file of a few
// megabytes at most.
const double kMaxGridCells = 1 << 20;

bool finite(float value)
{
    return std::isfinite(value);
}

std::string checkMaterials(const BackgroundData& background)
{
    for (std::size_t m = 0; m < background.Materials.size(); ++m) {
        const std::string& path = background.Materials[m];
        const std::string which = "texture path " + std::to_string(m) + " \"" + path + "\"";
        if (path.empty() || path.size() > kMaxTexturePath)
            return which + " is empty or longer than 2047 characters";
        // encodeBackground widens each byte to 16 bits without decoding, which keeps the text
        // right for ASCII only.
        for (unsigned char c : path)
            if (c < 0x20 || c >= 0x7F)
                return which + " holds a character that is not printable ASCII";
        // The game lowers a leading 'D' before it opens the file.
        if (path[0] == 'D')
            return which + " starts with 'D', which the game opens as 'd'";
    }
    return {};
}

std::string checkBlocks(const BackgroundData& background)
{
    std::int32_t previousLayer = 0;
    for (std::size_t b = 0; b < background.Blocks.size(); ++b) {
        const BackgroundBlock& block = background.Blocks[b];
        const std::string which = "block " + std::to_string(b);
        // The sign is tested before the cast, which would turn -1 into a huge index.
        if (block.Material < 0 || static_cast<std::size_t>(block.Material) >= background.Materials.size())
            return which + " names texture " + std::to_string(block.Material) + ", which does not exist";
        // The game numbers layer groups by runs of blocks and looks a
        // group's visibility up with the block's layer.
        const bool follows = b == 0 ? block.Layer == 0
                                    : block.Layer == previousLayer || block.Layer == previousLayer + 1;
        // Layers 0, 0, 1, 2 pass; 0, 2 skips a number and 1, 0 does not start at 0, so both are
        // refused. Going back, as in 0, 1, 0, is refused too.
        if (!follows || block.Layer > 255)
            return which + " is in layer " + std::to_string(block.Layer)
                + ": layers start at 0 and grow by one, up to 255";
        previousLayer = block.Layer;
        // 65536 quads have the numbers 0 to 65535, the full range of a 16-bit list entry.
        if (block.Quads.size() > kMaxBlockQuads)
            return which + " holds more than 65536 quads";
        // Infinite values are refused along with NaN; either would spoil the bounds that the grid
        // is laid out from.
        for (const BackgroundQuad& quad : block.Quads)
            for (const BackgroundVertex& v : quad.Corners)
                if (!finite(v.X) || !finite(v.Y) || !finite(v.U) || !finite(v.V))
                    return which + " has a corner that is not a number";
    }
    return {};
}

std::string checkGrid(const BackgroundData& background)
{
    const BackgroundGrid& grid = background.Grid;
    // Multiplied as double, because two valid 32-bit counts can have a product that overflows 32
    // bits.
    if (grid.Columns < 0 || grid.Rows < 0
        || static_cast<double>(grid.Columns) * grid.Rows > std::numeric_limits<std::int32_t>::max())
        return "the grid's columns and rows are negative or too many";
    // Finiteness is tested as well as the sign, since NaN <= 0 is false and would pass the size
    // test.
    if (!finite(grid.OriginX) || !finite(grid.OriginY) || !finite(grid.CellWidth) || !finite(grid.CellHeight)
        || grid.CellWidth <= 0 || grid.CellHeight <= 0)
        return "the grid's origin or cell size is not a number, or a cell size is not above 0";
    const std::size_t cells = static_cast<std::size_t>(grid.Columns) * static_cast<std::size_t>(grid.Rows);
    // The loop below uses one index for Cells and Blocks, so their sizes must agree first.
    if (background.Cells.size() != background.Blocks.size())
        return "the cell lists are not given for every block";
    // Adds up each cell's quads over all blocks, because the limit is for the whole cell and not
    // for one block's list.
    std::vector<std::size_t> perCell(cells, 0);
    for (std::size_t b = 0; b < background.Cells.size(); ++b) {
        if (background.Cells[b].size() != cells)
            return "block " + std::to_string(b) + " has cell lists for " + std::to_string(background.Cells[b].size())
                + " cells, not " + std::to_string(cells);
        const std::size_t quads = background.Blocks[b].Quads.size();
        for (std::size_t c = 0; c < cells; ++c) {
            for (std::uint16_t q : background.Cells[b][c])
                if (q >= quads)
                    return "cell " + std::to_string(c) + " lists quad " + std::to_string(q) + " of block "
                        + std::to_string(b) + ", which has " + std::to_string(quads);
            perCell[c] += background.Cells[b][c].size();
        }
    }
    // 16384 quads have 65536 corners, as many as 16-bit vertex indices can tell apart. The limit
    // also keeps each list's length within the 16 bits it is written in.
    for (std::size_t c = 0; c < cells; ++c)
        if (perCell[c] > kMaxCellQuads)
            return "cell " + std::to_string(c) + " lists " + std::to_string(perCell[c])
                + " quads, more than 16384: make the cells smaller";
    return {};
}

// Whether column (or row) i's camera centres, grown by the reach, meet the
// span from low to high.
bool cellReaches(double origin, double cell, int i, double reach, float low, float high)
{
    // Touching counts as reaching. With origin 0, cell size 512 and a reach of 842, column 1 holds
    // camera centres from 512 to 1024 and so meets spans between -330 and 1866.
    const double from = origin + i * cell - reach;
    const double to = origin + (i + 1) * cell + reach;
    return low <= to && high >= from;
}

} // namespace

GameBounds quadBounds(const BackgroundQuad& quad)
{
    // Starts from the first corner and takes in all four, so the result does not depend on the
    // corners' order or on the quad being a rectangle. Negating y makes the highest background
    // corner the game's top.
    GameBounds bounds{quad.Corners[0].X, -quad.Corners[0].Y, quad.Corners[0].X, -quad.Corners[0].Y};
    for (const BackgroundVertex& v : quad.Corners) {
        bounds.Left = std::min(bounds.Left, v.X);
        bounds.Right = std::max(bounds.Right, v.X);
        bounds.Top = std::min(bounds.Top, -v.Y);
        bounds.Bottom = std::max(bounds.Bottom, -v.Y);
    }
    return bounds;
}

// Background y is game y negated.
BackgroundQuad gameRectQuad(float x, float y, float w, float h, float u0, float v0, float u1, float v1)
{
    BackgroundQuad quad;
    // A 30 x 40 rectangle at (10, 20) gets the corners (10, -20), (40, -20), (40, -60) and (10,
    // -60). v0 goes with the top edge, although the top has the larger background y.
    quad.Corners[0] = {x, -y, u0, v0};
    quad.Corners[1] = {x + w, -y, u1, v0};
    quad.Corners[2] = {x + w, -(y + h), u1, v1};
    quad.Corners[3] = {x, -(y + h), u0, v1};
    return quad;
}

// Replaces the Grid and Cells of the background; what they held before does not matter. Blocks and
// their quads are read and left as they are.
std::string fillBackgroundGrid(BackgroundData& background, const GridOptions& options)
{
    // Written as negated comparisons so that NaN, for which each comparison is false, is refused
    // as well.
    if (!(options.CellWidth > 0) || !(options.CellHeight > 0) || !(options.ViewWidth >= 0)
        || !(options.ViewHeight >= 0) || !(options.Margin >= 0))
        return "cell sizes must be above 0, and the view and the margin not below 0";
    // Must come before the layout: it ensures finite corners for the bounds and quad numbers that
    // fit the 16-bit lists.
    const std::string fault = checkBlocks(background);
    if (!fault.empty())
        return fault;

    BackgroundGrid& grid = background.Grid;
    grid = BackgroundGrid();
    grid.CellWidth = options.CellWidth;
    grid.CellHeight = options.CellHeight;
    background.Cells.assign(background.Blocks.size(), {});

    bool any = false;
    GameBounds all;
    for (const BackgroundBlock& block : background.Blocks)
        for (const BackgroundQuad& quad : block.Quads) {
            const GameBounds b = quadBounds(quad);
            all = any ? GameBounds{std::min(all.Left, b.Left), std::min(all.Top, b.Top), std::max(all.Right, b.Right),
                                   std::max(all.Bottom, b.Bottom)}
                      : b;
            any = true;
        }
    // Without quads the grid stays 0 x 0 and each block has an empty set of lists, a state
    // checkGrid accepts.
    if (!any)
        return {};

    // Outside the quads grown by the reach no quad is in view, and the game
    // draws nothing for a camera centre outside the grid. The game's lookup
    // truncates, so up to a cell before the origin counts as the first
    // column or row; no quad is in view from there either.
    const double reachX = options.ViewWidth / 2.0 + options.Margin;
    // The default view and margin give a reach of 810 + 32 = 842 across and 540 + 32 = 572 down.
    const double reachY = options.ViewHeight / 2.0 + options.Margin;
    grid.OriginX = static_cast<float>(all.Left - reachX);
    grid.OriginY = static_cast<float>(all.Top - reachY);
    // Measured from the stored float origin, not the double it was rounded from, so that the cells
    // still cover the far edge. Quads from x 0 to 2000 with the default options give origin -842
    // and 3684 / 512, rounded up to 8 columns.
    const double columns = std::max(1.0, std::ceil((all.Right + reachX - grid.OriginX) / grid.CellWidth));
    const double rows = std::max(1.0, std::ceil((all.Bottom + reachY - grid.OriginY) / grid.CellHeight));
    // Tested while the counts are still doubles, before the casts below could overflow and before
    // memory is taken for the lists. With 4 blocks, each may have 262144 cells.
    if (columns * rows * std::max<std::size_t>(background.Blocks.size(), 1) > kMaxGridCells)
        return "the grid would need " + std::to_string(static_cast<long long>(columns * rows))
            + " cells per block: make the cells larger";
    grid.Columns = static_cast<std::int32_t>(columns);
    grid.Rows = static_cast<std::int32_t>(rows);

    for (std::size_t b = 0; b < background.Blocks.size(); ++b) {
        std::vector<std::vector<std::uint16_t>>& lists = background.Cells[b];
        lists.assign(static_cast<std::size_t>(grid.Columns) * grid.Rows, {});
        const std::vector<BackgroundQuad>& quads = background.Blocks[b].Quads;
        // Quads are visited in rising order, so each list keeps the block's drawing order. In a
        // grid with origin -842, cell size 512 and reach 842, a quad from x 0 to 100 is listed in
        // columns 0 to 3; column 4 reaches back only to 364.
        for (std::size_t q = 0; q < quads.size(); ++q) {
            const GameBounds bounds = quadBounds(quads[q]);
            for (int r = 0; r < grid.Rows; ++r) {
                if (!cellReaches(grid.OriginY, grid.CellHeight, r, reachY, bounds.Top, bounds.Bottom))
                    continue;
                for (int c = 0; c < grid.Columns; ++c)
                    if (cellReaches(grid.OriginX, grid.CellWidth, c, reachX, bounds.Left, bounds.Right))
                        lists[c + static_cast<std::size_t>(r) * grid.Columns].push_back(static_cast<std::uint16_t>(q));
            }
        }
    }
    // How full a cell is shows only after filling, so the limit on quads per cell is tested here.
    return checkGrid(background);
}

std::string checkBackground(const BackgroundData& background)
{
    // Both counts are written as 32-bit values, and the checks hold layer and texture numbers in
    // signed ones.
    if (background.Materials.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
        || background.Blocks.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return "too many textures or blocks";
    for (float value : background.Extent)
        if (!finite(value))
            return "the extent is not a number";
    // All three checks run before the first result is looked at, so each must cope with data
    // another one would refuse. The fault reported is the first in this order.
    for (const std::string& fault : {checkMaterials(background), checkBlocks(background), checkGrid(background)})
        if (!fault.empty())
            return fault;
    return {};
}

std::vector<std::uint8_t> writeBackground(const BackgroundData& background, std::string* error)
{
    const std::string fault = checkBackground(background);
    // A valid file has at least its header, so an empty result always means a fault. The reason is
    // dropped when the caller passes no error string.
    if (!fault.empty()) {
        if (error)
            *error = fault;
        return {};
    }
    return encodeBackground(background);
}

std::vector<std::uint8_t> encodeBackground(const BackgroundData& background)
{
    ByteWriter out;
    // The counts of textures and blocks stand in front, and the later per-block parts, such as
    // flags and layers, repeat no count of their own.
    out.put32(kHeaderValue);
    out.put32(static_cast<std::uint32_t>(background.Materials.size()));
    out.put32(static_cast<std::uint32_t>(background.Blocks.size()));
    for (const std::string& path : background.Materials) {
        // The length counts characters; each takes two bytes, with no terminator after them.
        out.put32(static_cast<std::uint32_t>(path.size()));
        for (unsigned char c : path)
            out.put16(c);
    }
    for (const BackgroundBlock& block : background.Blocks) {
        out.put32(static_cast<std::uint32_t>(block.Material));
        // A count of floats, not quads: 3 quads are written as 60.
        out.put32(static_cast<std::uint32_t>(block.Quads.size() * kFloatsPerQuad));
        for (const BackgroundQuad& quad : block.Quads)
            for (const BackgroundVertex& v : quad.Corners)
                for (float value : {v.X, v.Y, 0.0f, v.U, v.V})
                    out.putFloat(value);
    }
    for (float value : background.Extent)
        out.putFloat(value);
    // Flags and layers are always written: the game reads them whenever
    // anything follows the extent, and the grid always does.
    for (std::size_t b = 0; b < background.Blocks.size(); ++b)
        out.put32(0);
    for (const BackgroundBlock& block : background.Blocks)
        out.put32(static_cast<std::uint32_t>(block.Layer));

    const BackgroundGrid& grid = background.Grid;
    out.put32(static_cast<std::uint32_t>(grid.Columns));
    out.put32(static_cast<std::uint32_t>(grid.Rows));
    for (float value : {grid.OriginX, grid.OriginY, grid.CellWidth, grid.CellHeight})
        out.putFloat(value);
    // All cells of block 0 come first, row by row, then those of block 1. The number of lists is
    // not written; it follows from the block count and columns x rows.
    for (const auto& lists : background.Cells)
        for (const std::vector<std::uint16_t>& list : lists) {
            out.put16(static_cast<std::uint16_t>(list.size()));
            for (std::uint16_t q : list)
                out.put16(q);
        }
    return out.take();
}

} // namespace contentgen
