// Level background descriptions: what their lines make, the mistakes they
// report with a line number, and the project's demo background.

#include "contentgen/BackgroundRecipe.h"
#include "contentgen/Generator.h"

#include "ContentTestSupport.h"
#include "GeneratedFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace contentgen;

namespace {

// 64 x 64 texels: "wide" spans the top half, "small" a quarter of the bottom.
const char* const kArt = "image tiles.png 64 64\n"
                         "module wide 0 0 64 32\n  box 0 0 64 32 fill #ff0000\n"
                         "module small 0 32 16 16\n  box 0 0 16 16 fill #00ff00\n"
                         "image other.png 16 16\n"
                         "module lone 0 0 16 16\n  box 0 0 16 16 fill #0000ff\n";

// Parses a recipe with its art served from a map in memory, so no files are needed on disk. The
// name "bg.txt" appears in the error messages, and the folder "data/level/x/" goes in front of the
// image names in Materials.
bool parse(const std::string& text, BackgroundRecipe& recipe, std::string& error,
           const std::map<std::string, std::string>& files = {{"art.sprite", kArt}})
{
    const ReadContentFile read = [&files](const std::string& name, std::string& content) {
        const auto found = files.find(name);
        // Returning false is how the parser learns that the art cannot be read, which it reports
        // on the line that names it.
        if (found == files.end())
            return false;
        content = found->second;
        return true;
    };
    return parseBackgroundRecipe(text, "bg.txt", "data/level/x/", read, recipe, error);
}

// The last argument is the expected V, named w because v is the vertex. Y is expected as stored,
// with its sign turned from the recipe's.
void expectCorner(const BackgroundVertex& v, float x, float y, float u, float w)
{
    EXPECT_FLOAT_EQ(v.X, x);
    EXPECT_FLOAT_EQ(v.Y, y);
    EXPECT_FLOAT_EQ(v.U, u);
    EXPECT_FLOAT_EQ(v.V, w);
}

} // namespace

TEST(BackgroundRecipe, LinesMakeBlocksOfQuadsInLayers)
{
    BackgroundRecipe recipe;
    std::string error;
    // The first block comes before any layer line and so lands in layer 0. Both blocks after
    // "layer 1" belong to that layer, and tiles.png is used a second time there.
    ASSERT_TRUE(parse("art art.sprite   # the textures\n"
                      "cell 256 128\nview 800 600\nmargin 10\n"
                      "block tiles.png\n  quad wide 10 20\n  quad small 100 200 50 40 flip-x flip-y\n"
                      "layer 1\nblock other.png\n  tile lone 0 0 3 2\nblock tiles.png\n  quad small 0 0\n",
                      recipe, error))
        << error;
    const BackgroundData& data = recipe.Data;
    // Each texture is listed once, so the third block goes back to index 0.
    EXPECT_EQ(data.Materials, (std::vector<std::string>{"data/level/x/tiles.png", "data/level/x/other.png"}));
    ASSERT_EQ(data.Blocks.size(), 3u);
    EXPECT_EQ(data.Blocks[0].Layer, 0);
    EXPECT_EQ(data.Blocks[1].Layer, 1);
    EXPECT_EQ(data.Blocks[2].Layer, 1);
    EXPECT_EQ(data.Blocks[0].Material, 0);
    EXPECT_EQ(data.Blocks[1].Material, 1);
    EXPECT_EQ(data.Blocks[2].Material, 0);

    // The module's own size, its texture rectangle, game y negated; corners
    // top-left, top-right, bottom-right, bottom-left.
    ASSERT_EQ(data.Blocks[0].Quads.size(), 2u);
    // The module is 64 x 32 and placed at 10, 20, so it reaches x 74 and y 52, stored as -52. It
    // covers the full width of the texture and 32 of its 64 rows, hence V up to 0.5.
    const BackgroundQuad& wide = data.Blocks[0].Quads[0];
    expectCorner(wide.Corners[0], 10, -20, 0, 0);
    expectCorner(wide.Corners[1], 74, -20, 1, 0);
    expectCorner(wide.Corners[2], 74, -52, 1, 0.5f);
    expectCorner(wide.Corners[3], 10, -52, 0, 0.5f);
    // The module's texels 0 to 16 across and 32 to 48 down give U 0 to 0.25 and V 0.5 to 0.75.
    // Both flips swap the ends, so the top-left corner gets 0.25, 0.75. The given size of 50 x 40
    // replaces the module's 16 x 16 and puts the far corner at 150, 240.
    const BackgroundQuad& flipped = data.Blocks[0].Quads[1];
    expectCorner(flipped.Corners[0], 100, -200, 0.25f, 0.75f);
    expectCorner(flipped.Corners[2], 150, -240, 0, 0.5f);

    // Three columns by two rows, laid row by row: quad 4 is the second row's middle tile, at 16,
    // 16, and quad 5 ends the block at 48, 32.
    ASSERT_EQ(data.Blocks[1].Quads.size(), 6u);
    expectCorner(data.Blocks[1].Quads[4].Corners[0], 16, -16, 0, 0);
    expectCorner(data.Blocks[1].Quads[5].Corners[2], 48, -32, 1, 1);

    // The grid follows the options, and the extent the quads' bounds.
    EXPECT_EQ(recipe.Grid.CellWidth, 256);
    EXPECT_EQ(recipe.Grid.ViewHeight, 600);
    EXPECT_EQ(data.Grid.CellHeight, 128);
    // The leftmost quad edge, 0, less half the view width of 800 and the margin of 10.
    EXPECT_FLOAT_EQ(data.Grid.OriginX, 0 - 400 - 10);
    // The extent is held as left, right, top, bottom, in the recipe's downward y and divided by
    // kLevelAreaFactor. Right and bottom come from the resized quad: 100 + 50 and 200 + 40.
    EXPECT_FLOAT_EQ(data.Extent[0], 0 / kLevelAreaFactor);
    EXPECT_FLOAT_EQ(data.Extent[1], 150 / kLevelAreaFactor);
    EXPECT_FLOAT_EQ(data.Extent[2], 0 / kLevelAreaFactor);
    EXPECT_FLOAT_EQ(data.Extent[3], 240 / kLevelAreaFactor);
    EXPECT_EQ(checkBackground(data), "");
}

TEST(BackgroundRecipe, AreaGivesTheExtent)
{
    BackgroundRecipe recipe;
    std::string error;
    // The area line gives left, top, right, bottom, while the extent keeps left, right, top,
    // bottom, so the middle two values change places. The single quad spans only 0 to 64 by 0 to
    // 32, which shows that the area wins over the quads' bounds.
    ASSERT_TRUE(parse("art art.sprite\narea -100 50 2000 900\nblock tiles.png\n  quad wide 0 0\n", recipe, error))
        << error;
    EXPECT_FLOAT_EQ(recipe.Data.Extent[0] * kLevelAreaFactor, -100);
    EXPECT_FLOAT_EQ(recipe.Data.Extent[1] * kLevelAreaFactor, 2000);
    EXPECT_FLOAT_EQ(recipe.Data.Extent[2] * kLevelAreaFactor, 50);
    EXPECT_FLOAT_EQ(recipe.Data.Extent[3] * kLevelAreaFactor, 900);
}

TEST(BackgroundRecipe, MistakesAreReportedWithTheirLine)
{
    const std::string art = "art art.sprite\n";
    struct Case
    {
        std::string text;
        // A part of the message that must appear in it, not the whole text.
        const char* error;
    } cases[] = {
        {art + "block tiles.png\nsky\n", "bg.txt:3: unknown word 'sky'"},
        {art + "quad wide 0 0\n", "bg.txt:2: 'quad' belongs in a block"},
        {"block tiles.png\n", "bg.txt:1: 'block' comes before the 'art' line"},
        {"art missing.sprite\n", "bg.txt:1: cannot read the art 'missing.sprite'"},
        {"art bad.sprite\n", "bad.sprite:1: unknown word 'nonsense'"},
        {art + "art art.sprite\n", "bg.txt:2: the art was given on line 1"},
        {art + "block nowhere.png\n", "bg.txt:2: the art has no image 'nowhere.png'"},
        {art + "block tiles.png\n  quad sky 0 0\n", "bg.txt:3: the art has no module 'sky'"},
        {art + "block tiles.png\n  quad lone 0 0\n", "bg.txt:3: module 'lone' is not cut from the block's image"},
        {art + "block tiles.png\n  quad wide x 0\n", "bg.txt:3: an x should be a number, not 'x'"},
        {art + "block tiles.png\n  quad wide 0 0 5\n", "bg.txt:3: a quad's size needs a width and a height"},
        {art + "block tiles.png\n  quad wide 0 0 0 5\n", "bg.txt:3: a width must be above 0"},
        {art + "block tiles.png\n  quad wide 0 0 turn\n", "bg.txt:3: a quad's size needs a width and a height"},
        {art + "block tiles.png\n  quad wide 0 0 4 4 turn\n", "bg.txt:3: 'turn' is not flip-x or flip-y"},
        {art + "block tiles.png\n  quad wide 2000000 0\n", "bg.txt:3: an x 2000000 lies beyond"},
        {art + "block tiles.png\n  tile wide 0 0 0 1\n", "bg.txt:3: a column count 0 is outside 1 to 4096"},
        {art + "layer 1\n", "bg.txt:2: layer 1 comes where layer 0 is next"},
        {art + "layer 0\nblock tiles.png\nlayer 2\n", "bg.txt:4: layer 2 comes where layer 1 is next"},
        {art + "layer 256\n", "bg.txt:2: a layer 256 is outside 0 to 255"},
        {art + "layer 0\nlayer 1\n", "bg.txt:3: layer 0 has no blocks"},
        {art + "block tiles.png\nlayer 1\n", "bg.txt:3: layer 1 has no blocks"},
        {art + "area 10 0 10 5\nblock tiles.png\n", "bg.txt:2: the area needs left < right and top < bottom"},
        {art + "cell 0 10\n", "bg.txt:2: a cell width must be above 0"},
        {art + "margin -1\n", "bg.txt:2: a margin cannot be negative"},
        {art + "view 100\n", "bg.txt:2: 'view' needs a width and a height"},
        {art, "bg.txt: a background needs at least one block"},
        {"", "bg.txt: no 'art' line gives the textures"},
        {art + "cell 1 1\nblock tiles.png\n  quad wide 0 0 100000 100000\n", "make the cells larger"},
    };
    for (const Case& c : cases) {
        BackgroundRecipe recipe;
        std::string error;
        // The second art file holds a word the art parser does not know. That fault must be
        // reported under bad.sprite and its own line, not under the recipe's.
        EXPECT_FALSE(parse(c.text, recipe, error, {{"art.sprite", kArt}, {"bad.sprite", "nonsense\n"}})) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << "\n" << error;
    }
}

// content/levels/<name>/background.txt becomes data/level/<name>/background.bin
// with the images of its art beside it.
TEST(BackgroundRecipe, TheGeneratorWritesBackgroundsIntoTheirLevelFolders)
{
    test::TempDir dir;
    test::writeContent(dir, "SOUND_FILES = { { \"SFX/A\", 100 } }\n");
    dir.write("content/levels/one/background.txt", "art art.sprite\nblock tiles.png\n  quad wide 0 0\n");
    dir.write("content/levels/one/art.sprite", kArt);
    // A level folder without a background.txt must be passed over, and must not leave an empty
    // folder in the output.
    dir.write("content/levels/notes/readme.txt", "no background here");
    GenerateReport report;
    std::string error;
    ASSERT_TRUE(generateContent(dir.path("content"), dir.path("data"), report, error)) << error;
    // The recipe draws only from tiles.png, yet other.png is written too, since the images come
    // from the whole art file.
    for (const char* file : {"level/one/background.bin", "level/one/tiles.png", "level/one/other.png"})
        EXPECT_TRUE(std::filesystem::is_regular_file(dir.path("data/") + file)) << file;
    EXPECT_FALSE(std::filesystem::exists(dir.path("data/level/notes")));
    EXPECT_EQ(report.backgroundFiles, 1);
    EXPECT_EQ(report.backgroundImages, 2);

    // The second run uses the same folders with a quad outside any block. The generator must fail
    // and pass on the parser's message with the recipe's path inside the content folder.
    dir.write("content/levels/one/background.txt", "art art.sprite\nquad wide 0 0\n");
    EXPECT_FALSE(generateContent(dir.path("content"), dir.path("data"), report, error));
    EXPECT_NE(error.find("levels/one/background.txt:2: 'quad' belongs in a block"), std::string::npos) << error;
}

TEST(BackgroundRecipe, TheDemoLevelHasGroupsBehindAndInFrontOfTheActors)
{
    const DataFiles& files = test::projectData();
    ASSERT_EQ(files.count("level/demo/background.bin"), 1u);
    const std::vector<std::uint8_t>& file = files.at("level/demo/background.bin");
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(files.count("level/demo/demo_scenery.png"), 1u);
    ASSERT_FALSE(files.at("level/demo/demo_scenery.png").empty());

    // Six groups: the actors go after group 4, so group 5 lies in front.
    const std::uint32_t materials = test::le32(file, 4), blocks = test::le32(file, 8);
    EXPECT_EQ(materials, 1u);
    EXPECT_EQ(blocks, 6u);
    std::string path;
    for (std::uint32_t c = 0; c < test::le32(file, 12); ++c)
        path += static_cast<char>(test::le16(file, 16 + 2 * c));
    EXPECT_EQ(path, "data/level/demo/demo_scenery.png");
}
