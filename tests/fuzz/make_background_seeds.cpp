// Writes the small seed inputs of background_fuzzer with the content
// generator's background writer, so that they are backgrounds as the game's
// files are:
//   make_background_seeds tests/fuzz/seeds/background_fuzzer

#include "contentgen/BackgroundWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace contentgen;

namespace {

BackgroundBlock block(std::int32_t material, std::int32_t layer, std::vector<BackgroundQuad> quads)
{
    BackgroundBlock b;
    b.Material = material;
    b.Layer = layer;
    b.Quads = std::move(quads);
    return b;
}

// Six blocks in three groups over two textures, small cells.
BackgroundData groups()
{
    BackgroundData background;
    background.Materials = {"data/level/a.png", "Data/b.png"};
    background.Blocks = {block(0, 0, {gameRectQuad(0, 0, 600, 400)}),
                         block(1, 0, {gameRectQuad(100, 50, 20, 20), gameRectQuad(700, 300, 50, 50)}),
                         block(0, 1, {gameRectQuad(-200, 350, 900, 40)}),
                         block(1, 1, {}),
                         block(0, 1, {gameRectQuad(300, 0, 10, 500), gameRectQuad(0, 500, 64, 64), gameRectQuad(64, 500, 64, 64)}),
                         block(1, 2, {gameRectQuad(500, 100, 30, 30)})};
    background.Extent[0] = -87.5f;
    background.Extent[2] = 10;
    GridOptions options;
    options.CellWidth = 256;
    options.CellHeight = 200;
    options.ViewWidth = 480;
    options.ViewHeight = 320;
    fillBackgroundGrid(background, options);
    return background;
}

// One group, the default view and cells.
BackgroundData single()
{
    BackgroundData background;
    background.Materials = {"data/t.png"};
    background.Blocks = {block(0, 0, {gameRectQuad(0, 0, 100, 100), gameRectQuad(2000, 1000, 100, 100)})};
    fillBackgroundGrid(background, GridOptions());
    return background;
}

// Blocks without quads, and no grid.
BackgroundData empty()
{
    BackgroundData background;
    background.Materials = {"data/t.png", "data/u.png"};
    background.Blocks = {block(1, 0, {}), block(0, 1, {})};
    fillBackgroundGrid(background, GridOptions());
    return background;
}

bool writeSeed(const std::string& folder, const char* name, const BackgroundData& background)
{
    std::string error;
    // The writer refuses a leading 'D': the loader's lowering is for the seeds to reach.
    const std::vector<std::uint8_t> bytes = encodeBackground(background);
    const std::string fault = checkBackground(background);
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out || (!fault.empty() && fault.find("starts with 'D'") == std::string::npos)) {
        std::fprintf(stderr, "make_background_seeds: %s: %s\n", name, fault.empty() ? "cannot write" : fault.c_str());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_background_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const bool written = writeSeed(folder, "groups.bin", groups()) && writeSeed(folder, "single.bin", single())
        && writeSeed(folder, "empty.bin", empty());
    return written ? 0 : 1;
}
