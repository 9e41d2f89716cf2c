// The level background writer: the file laid out as the game reads it, the
// faults it refuses to write, and a grid whose cells list every quad in view
// from anywhere in them.

#include "contentgen/BackgroundWriter.h"

#include "ContentTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

using namespace contentgen;

namespace {

// The bits are copied with memcpy because reading an integer through a float pointer is undefined
// in C++.
float f32At(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    const std::uint32_t bits = test::le32(bytes, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The file read back field by field, in the game's order; false unless it
// ends right after the cell lists.
bool readBackgroundFile(const std::vector<std::uint8_t>& bytes, BackgroundData& out, std::int32_t& header)
{
    // The read position, shared by the small readers below. Each of them moves it on first and
    // then reads the bytes just passed, without a check of its own, so has() must be asked before
    // each group of reads.
    std::size_t at = 0;
    auto has = [&](std::size_t n) { return at + n <= bytes.size(); };
    auto s32 = [&] { at += 4; return static_cast<std::int32_t>(test::le32(bytes, at - 4)); };
    auto f32 = [&] { at += 4; return f32At(bytes, at - 4); };
    auto u16 = [&] { at += 2; return test::le16(bytes, at - 2); };
    if (!has(12))
        return false;
    header = s32();
    // Declarators in one declaration are initialised from left to right, so the texture count is
    // read before the block count, as the file has them.
    const std::int32_t materials = s32(), blocks = s32();
    out = BackgroundData();
    for (std::int32_t m = 0; m < materials; ++m) {
        if (!has(4))
            return false;
        const std::int32_t length = s32();
        // The length counts characters, and each takes two bytes.
        if (!has(2 * static_cast<std::size_t>(length)))
            return false;
        std::string path;
        // The low byte is enough, since the writer refuses paths that are not printable ASCII.
        for (std::int32_t c = 0; c < length; ++c)
            path += static_cast<char>(u16() & 0xFF);
        out.Materials.push_back(path);
    }
    for (std::int32_t b = 0; b < blocks; ++b) {
        if (!has(8))
            return false;
        BackgroundBlock block;
        block.Material = s32();
        const std::int32_t floats = s32();
        // The count is of floats, not quads: four corners of five floats make 20 for each quad, so
        // any other remainder means a broken block.
        if (floats % 20 != 0 || !has(4 * static_cast<std::size_t>(floats)))
            return false;
        block.Quads.resize(floats / 20);
        for (BackgroundQuad& quad : block.Quads)
            for (BackgroundVertex& v : quad.Corners) {
                v.X = f32();
                v.Y = f32();
                // The third float of a corner has no place in BackgroundVertex, so it is checked
                // here: it must be 0.
                if (f32() != 0.0f)
                    return false;
                v.U = f32();
                v.V = f32();
            }
        out.Blocks.push_back(block);
    }
    // Four floats of extent, then two words per block, one zero and one layer, then six 4-byte
    // grid values. With two blocks that is 16 + 16 + 24 = 56 bytes.
    if (!has(16 + 8 * static_cast<std::size_t>(blocks) + 24))
        return false;
    for (float& value : out.Extent)
        value = f32();
    // A word per block that must be 0. BackgroundData has no field for it, but it has to be read
    // to reach the layers.
    for (std::int32_t b = 0; b < blocks; ++b)
        if (s32() != 0)
            return false;
    // The layers stand in a list of their own after all the blocks, so they are filled into blocks
    // read earlier.
    for (BackgroundBlock& block : out.Blocks)
        block.Layer = s32();
    BackgroundGrid& grid = out.Grid;
    grid.Columns = s32();
    grid.Rows = s32();
    grid.OriginX = f32();
    grid.OriginY = f32();
    grid.CellWidth = f32();
    grid.CellHeight = f32();
    // One set of lists per block, and in it one list for each cell of the grid.
    out.Cells.assign(blocks, std::vector<std::vector<std::uint16_t>>(grid.Columns * grid.Rows));
    for (auto& lists : out.Cells)
        for (auto& list : lists) {
            if (!has(2))
                return false;
            // Each list is its own 16-bit count followed by that many 16-bit quad numbers, so the
            // size is known only after the count is read.
            list.resize(u16());
            if (!has(2 * list.size()))
                return false;
            for (std::uint16_t& q : list)
                q = u16();
        }
    // Bytes left over are a failure too, so a writer that adds something at the end is noticed.
    return at == bytes.size();
}

// A small valid background that the tests write, damage or regrid. Its first block uses the second
// texture and its blocks differ in layer and number of quads, so that values written in the wrong
// place show up.
BackgroundData twoBlocks()
{
    BackgroundData background;
    background.Materials = {"data/level/a.png", "data/b.png"};
    BackgroundBlock first;
    first.Material = 1;
    // The arguments are left, top, width and height in game coordinates, with y downward: the
    // second quad ends at x 310 and y 30.
    first.Quads = {gameRectQuad(0, 0, 100, 50), gameRectQuad(300, 20, 10, 10)};
    BackgroundBlock second;
    second.Layer = 1;
    second.Quads = {gameRectQuad(-50, 400, 30, 30)};
    background.Blocks = {first, second};
    background.Extent[0] = 1.5f;
    background.Extent[3] = -2;
    // This has to come after the blocks are set, as the grid and the cell lists are made from
    // their quads. EXPECT is used because GoogleTest's ASSERT macros only work in functions that
    // return void.
    EXPECT_EQ(fillBackgroundGrid(background, GridOptions()), "");
    return background;
}

// The cell the game finds for a camera centre, by its truncating lookup.
int cellOf(const BackgroundGrid& grid, double x, double y)
{
    // Truncation goes towards zero, so a centre less than one cell left of the origin still gives
    // column 0: -0.5 becomes -0, which is not below 0. The same holds for rows above the origin.
    const double column = std::trunc((x - grid.OriginX) / grid.CellWidth);
    const double row = std::trunc((y - grid.OriginY) / grid.CellHeight);
    if (column < 0 || column >= grid.Columns || row < 0 || row >= grid.Rows)
        return -1;
    // Cells are numbered row by row, the order in which the cell lists are kept.
    return static_cast<int>(column + row * grid.Columns);
}

} // namespace

TEST(BackgroundWriter, WritesEveryFieldInTheGamesOrder)
{
    const BackgroundData background = twoBlocks();
    std::string error;
    const std::vector<std::uint8_t> bytes = writeBackground(background, &error);
    ASSERT_FALSE(bytes.empty()) << error;
    BackgroundData read;
    std::int32_t header = 0;
    ASSERT_TRUE(readBackgroundFile(bytes, read, header));
    EXPECT_EQ(header, 1);
    EXPECT_EQ(read.Materials, background.Materials);
    ASSERT_EQ(read.Blocks.size(), 2u);
    for (std::size_t b = 0; b < 2; ++b) {
        EXPECT_EQ(read.Blocks[b].Material, background.Blocks[b].Material);
        EXPECT_EQ(read.Blocks[b].Layer, background.Blocks[b].Layer);
        ASSERT_EQ(read.Blocks[b].Quads.size(), background.Blocks[b].Quads.size());
        for (std::size_t q = 0; q < read.Blocks[b].Quads.size(); ++q)
            for (int c = 0; c < 4; ++c) {
                const BackgroundVertex& v = read.Blocks[b].Quads[q].Corners[c];
                const BackgroundVertex& w = background.Blocks[b].Quads[q].Corners[c];
                // The floats are compared exactly, since writing and reading must keep their bits.
                EXPECT_EQ(std::make_tuple(v.X, v.Y, v.U, v.V), std::make_tuple(w.X, w.Y, w.U, w.V));
            }
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read.Extent[i], background.Extent[i]);
    EXPECT_EQ(read.Grid.Columns, background.Grid.Columns);
    EXPECT_EQ(read.Grid.Rows, background.Grid.Rows);
    EXPECT_EQ(read.Grid.OriginX, background.Grid.OriginX);
    EXPECT_EQ(read.Grid.CellHeight, background.Grid.CellHeight);
    EXPECT_EQ(read.Cells, background.Cells);
}

TEST(BackgroundWriter, RefusesWhatTheGameCouldNotLoadOrDraw)
{
    struct Case
    {
        const char* name;
        // A plain function pointer, which a lambda converts to only if it captures nothing. Each
        // change spoils one thing in a fresh copy of the valid background.
        void (*change)(BackgroundData&);
        // Part of the expected message, or null where the changed background must still be
        // accepted.
        const char* fault;
    } cases[] = {
        {"empty path", [](BackgroundData& b) { b.Materials[0] = ""; }, "is empty or longer than 2047"},
        {"long path", [](BackgroundData& b) { b.Materials[0] = std::string(2048, 'a'); }, "longer than 2047"},
        {"path of 2047", [](BackgroundData& b) { b.Materials[0] = std::string(2047, 'a'); }, nullptr},
        {"wide path", [](BackgroundData& b) { b.Materials[0] = "data/\xc3\xa9.png"; }, "not printable ASCII"},
        {"leading D", [](BackgroundData& b) { b.Materials[1] = "Data/b.png"; }, "starts with 'D'"},
        {"missing texture", [](BackgroundData& b) { b.Blocks[0].Material = 2; }, "block 0 names texture 2"},
        {"negative texture", [](BackgroundData& b) { b.Blocks[1].Material = -1; }, "block 1 names texture -1"},
        {"first layer 1", [](BackgroundData& b) { b.Blocks[0].Layer = 1; }, "block 0 is in layer 1"},
        {"layer skipped", [](BackgroundData& b) { b.Blocks[1].Layer = 2; }, "block 1 is in layer 2"},
        {"layer going back", [](BackgroundData& b) {
             // A copy of block 0 brings layer 0 back after layer 1. Its cell lists are copied
             // along, so that their number still matches the blocks and the layer is the only
             // fault.
             b.Blocks.push_back(b.Blocks[0]);
             b.Cells.push_back(b.Cells[0]);
         }, "block 2 is in layer 0"},
        {"corner not a number", [](BackgroundData& b) { b.Blocks[1].Quads[0].Corners[2].V = NAN; }, "not a number"},
        {"extent not a number", [](BackgroundData& b) { b.Extent[1] = INFINITY; }, "extent is not a number"},
        {"cell size 0", [](BackgroundData& b) { b.Grid.CellWidth = 0; }, "cell size"},
        {"negative rows", [](BackgroundData& b) { b.Grid.Rows = -1; }, "negative"},
        {"cells of a block missing", [](BackgroundData& b) { b.Cells.pop_back(); }, "not given for every block"},
        {"a cell missing", [](BackgroundData& b) { b.Cells[1].pop_back(); }, "block 1 has cell lists"},
        {"quad past the block", [](BackgroundData& b) { b.Cells[1][0].push_back(1); }, "lists quad 1 of block 1"},
    };
    for (const Case& c : cases) {
        BackgroundData background = twoBlocks();
        c.change(background);
        // The check and the writer must agree: the writer returns no bytes and gives the same
        // message as checkBackground.
        const std::string fault = checkBackground(background);
        std::string error;
        const std::vector<std::uint8_t> bytes = writeBackground(background, &error);
        if (!c.fault) {
            EXPECT_EQ(fault, "") << c.name;
            EXPECT_FALSE(bytes.empty()) << c.name;
            continue;
        }
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
        EXPECT_TRUE(bytes.empty()) << c.name;
        EXPECT_EQ(error, fault) << c.name;
    }
}

TEST(BackgroundWriter, CellsListEveryQuadInViewFromAnywhereInThem)
{
    // Quads scattered over a wide area with a small view, so that most cells
    // list only some of them.
    BackgroundData background;
    background.Materials = {"data/t.png"};
    BackgroundBlock block;
    // A fixed seed, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed](int range) {
        // The multiplication wraps around in unsigned arithmetic, which is well defined. The
        // lowest eight bits are dropped because in a generator of this kind they repeat after
        // short periods.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(range));
    };
    // Left edges fall between -500 and 2500 and tops between -300 and 1700, in steps of a
    // thousandth. Widths run from 1 to 201 and heights from 1 to 151.
    for (int i = 0; i < 60; ++i)
        block.Quads.push_back(gameRectQuad(next(3000000) / 1000.0f - 500, next(2000000) / 1000.0f - 300,
                                       1 + next(200000) / 1000.0f, 1 + next(150000) / 1000.0f));
    background.Blocks = {block, block};
    // The second block keeps only the first ten quads, so lists mixed up between the blocks would
    // not match.
    background.Blocks[1].Quads.resize(10);
    GridOptions options;
    options.CellWidth = 170;
    options.CellHeight = 130;
    options.ViewWidth = 400;
    options.ViewHeight = 300;
    options.Margin = 5;
    ASSERT_EQ(fillBackgroundGrid(background, options), "");
    const BackgroundGrid& grid = background.Grid;
    // With only a few cells, nearly every list would hold nearly every quad and the test would
    // show little.
    ASSERT_GT(grid.Columns * grid.Rows, 100);

    // Camera centres over the whole grid and a cell around it, off the
    // integers, and on the cell edges.
    int checked = 0;
    // The walk starts a whole cell before the origin because cellOf still finds the first row and
    // column from there.
    for (double y = grid.OriginY - grid.CellHeight; y < grid.OriginY + (grid.Rows + 1) * grid.CellHeight; y += 9.7) {
        for (double x = grid.OriginX - grid.CellWidth; x < grid.OriginX + (grid.Columns + 1) * grid.CellWidth;
             x += 11.3) {
            const int cell = cellOf(grid, x, y);
            for (std::size_t b = 0; b < background.Blocks.size(); ++b) {
                const std::vector<BackgroundQuad>& quads = background.Blocks[b].Quads;
                for (std::size_t q = 0; q < quads.size(); ++q) {
                    const GameBounds bounds = quadBounds(quads[q]);
                    // Half the view of 400 x 300 on each side of the centre. The margin is left
                    // out, as it is extra reach and not something the player sees.
                    const bool inView = bounds.Left < x + 200 && bounds.Right > x - 200 && bounds.Top < y + 150
                        && bounds.Bottom > y - 150;
                    if (!inView)
                        continue;
                    ++checked;
                    // Where the lookup finds no cell, nothing may be in view, or the quad would be
                    // missing from the picture.
                    ASSERT_GE(cell, 0) << "a quad in view from outside the grid, at " << x << ", " << y;
                    const std::vector<std::uint16_t>& list = background.Cells[b][cell];
                    EXPECT_NE(std::find(list.begin(), list.end(), q), list.end())
                        << "quad " << q << " of block " << b << " from " << x << ", " << y;
                }
            }
        }
    }
    // Guards against passing without testing anything, should the quads and the camera ever fail
    // to meet.
    EXPECT_GT(checked, 10000);

    // Exactly the quads within half the view and the margin of the cell.
    for (int cell = 0; cell < grid.Columns * grid.Rows; ++cell) {
        const int column = cell % grid.Columns, row = cell / grid.Columns;
        // 205 is half the view width and the margin, 200 + 5, and 155 below is 150 + 5.
        const double left = grid.OriginX + column * grid.CellWidth - 205;
        const double right = grid.OriginX + (column + 1) * grid.CellWidth + 205;
        const double top = grid.OriginY + row * grid.CellHeight - 155;
        const double bottom = grid.OriginY + (row + 1) * grid.CellHeight + 155;
        for (std::size_t b = 0; b < background.Blocks.size(); ++b) {
            std::vector<std::uint16_t> near;
            for (std::size_t q = 0; q < background.Blocks[b].Quads.size(); ++q) {
                const GameBounds bounds = quadBounds(background.Blocks[b].Quads[q]);
                // Edges that just touch count here, unlike in the view test above, so a quad
                // exactly at the limit must be listed.
                if (bounds.Left <= right && bounds.Right >= left && bounds.Top <= bottom && bounds.Bottom >= top)
                    near.push_back(static_cast<std::uint16_t>(q));
            }
            // Comparing whole vectors also fixes the order: each list holds its quad numbers
            // rising and without repeats.
            EXPECT_EQ(background.Cells[b][cell], near) << "cell " << cell << " block " << b;
        }
    }
}

TEST(BackgroundWriter, GridCoversTheQuadsAndHalfTheViewAround)
{
    BackgroundData background = twoBlocks();
    GridOptions options;
    ASSERT_EQ(fillBackgroundGrid(background, options), "");
    // The quads span x -50 to 310 and y 0 to 430; the reach is 810 + 32 and 540 + 32.
    const BackgroundGrid& grid = background.Grid;
    // The origin is at -892 and the right end at 1152, so 2044 units take 4 cells of 512.
    // Downward, -572 to 1002 is 1574 units, which also takes 4.
    EXPECT_FLOAT_EQ(grid.OriginX, -50 - 842.0f);
    EXPECT_FLOAT_EQ(grid.OriginY, 0 - 572.0f);
    EXPECT_EQ(grid.Columns, static_cast<int>(std::ceil((310 + 842 - grid.OriginX) / 512)));
    EXPECT_EQ(grid.Rows, static_cast<int>(std::ceil((430 + 572 - grid.OriginY) / 512)));
    EXPECT_EQ(grid.CellWidth, 512);

    BackgroundData empty;
    empty.Materials = {"data/t.png"};
    // Without any quads there is nothing to cover, so the grid has no cells, yet Cells must still
    // hold an entry for each block to pass the writer's check.
    empty.Blocks.resize(2);
    empty.Blocks[1].Layer = 1;
    ASSERT_EQ(fillBackgroundGrid(empty, options), "");
    EXPECT_EQ(empty.Grid.Columns * empty.Grid.Rows, 0);
    EXPECT_EQ(empty.Cells.size(), 2u);
    EXPECT_FALSE(writeBackground(empty).empty()) << "blocks without quads are written";
}

TEST(BackgroundWriter, RefusesGridsTheGameCouldNotHold)
{
    BackgroundData crowded;
    crowded.Materials = {"data/t.png"};
    crowded.Blocks.resize(2);
    // The quads all lie on one spot, so a single cell lists them all. The limit counts both blocks
    // together: 10000 + 6385 is one above 16384, and taking one quad away makes the grid
    // acceptable.
    crowded.Blocks[0].Quads.assign(10000, gameRectQuad(0, 0, 8, 8));
    crowded.Blocks[1].Quads.assign(6385, gameRectQuad(0, 0, 8, 8));
    EXPECT_NE(fillBackgroundGrid(crowded, GridOptions()).find("16385 quads, more than 16384: make the cells smaller"),
              std::string::npos);
    crowded.Blocks[1].Quads.pop_back();
    EXPECT_EQ(fillBackgroundGrid(crowded, GridOptions()), "");

    BackgroundData wide = twoBlocks();
    // One far quad stretches the grid over some 900000 units each way. With cells of 16 that is
    // more than 56000 columns and as many rows.
    wide.Blocks[0].Quads.push_back(gameRectQuad(900000, 900000, 1, 1));
    GridOptions small;
    small.CellWidth = small.CellHeight = 16;
    EXPECT_NE(fillBackgroundGrid(wide, small).find("make the cells larger"), std::string::npos);

    GridOptions flat;
    // The far quad is still there, but the message must be about the cell size itself and not
    // about the number of cells.
    flat.CellHeight = 0;
    EXPECT_NE(fillBackgroundGrid(wide, flat).find("cell sizes must be above 0"), std::string::npos);
}
