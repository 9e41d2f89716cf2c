/*
 * Builds the menu, flag and font art from the recipe files under CONTENT_DIR/online and checks the
 * resulting records, then checks that broken recipes and unwritable sprites are refused. The
 * recipe tests read the real files and mostly damage a copy in memory, so they rely on certain
 * lines standing in those files. The writer tests make tiny sprites and images by hand, where an
 * empty byte vector means refusal. Where a test also searches the error text, a refusal for some
 * other reason does not pass.
 */
#include "contentgen/FlagRecipe.h"
#include "contentgen/UiArt.h"
#include "contentgen/UiSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, so the fault first shows in what the test
// does with the text. Binary mode keeps the line ends as stored.
std::string readContent(const std::string& name)
{
    std::ifstream in(std::string(CONTENT_DIR) + "/online/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesOf(const std::vector<contentgen::PackRecord>& records)
{
    std::vector<std::string> names;
    for (const auto& record : records)
        names.push_back(record.name);
    return names;
}

// Reads the low byte first: DF 03 gives 0x03DF. Nothing checks the range, so the byte after 'at'
// must exist.
int u16(const std::vector<std::uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

} // namespace

TEST(UiArt, TheRecipesGiveTheMenuFlagAndFontRecords)
{
    std::vector<contentgen::PackRecord> art, fonts;
    std::string error;
    ASSERT_TRUE(contentgen::buildUiArt(readContent("menu.txt"), readContent("flags.txt"), art, error)) << error;
    ASSERT_TRUE(contentgen::buildUiFonts(readContent("fonts.txt"), fonts, error)) << error;
    EXPECT_EQ(namesOf(art), (std::vector<std::string>{"menu.bsprite", "menu.gtx", "flag.bsprite", "flag.gtx"}));
    // Must stop the test on failure, since fonts[13] and fonts[14] are read below. Font n is
    // expected at index n - 1, with the texture last.
    ASSERT_EQ(fonts.size(), 15u);
    EXPECT_EQ(fonts[0].name, "font1.bsprite");
    EXPECT_EQ(fonts[13].name, "font14.bsprite");
    EXPECT_EQ(fonts[14].name, "font.gtx");
    for (const auto& record : fonts) {
        if (record.name == "font.gtx")
            continue;
        // Version, flags, then the module count.
        EXPECT_EQ(u16(record.data, 0), 0x03DF) << record.name;
        EXPECT_EQ(u16(record.data, 2), 0x0430) << record.name;
    }
    // RGBA, unsigned bytes, power-of-two sides, four bytes a pixel.
    const std::vector<std::uint8_t>& sheet = fonts[14].data;
    EXPECT_EQ(u16(sheet, 0), 0x1908);
    EXPECT_EQ(u16(sheet, 2), 0x1401);
    const int w = u16(sheet, 4), h = u16(sheet, 6);
    // Taking away 1 flips the lowest set bit and all below it, so only a power of two leaves 0:
    // 256 & 255 is 0, but 300 & 299 is 296.
    EXPECT_EQ(w & (w - 1), 0);
    EXPECT_EQ(h & (h - 1), 0);
    // The pixels follow a 12-byte header. Widening w first makes the whole product a size_t.
    EXPECT_EQ(sheet.size(), 12u + std::size_t(w) * h * 4);
}

TEST(UiArt, AMenuRecipeWithoutAPaintedFrameFailsTheBuild)
{
    const std::string recipe = readContent("menu.txt");
    std::string without;
    // Copies the recipe line by line. A last line without a newline ends at the text's size, which
    // puts 'at' past the end and stops the loop.
    for (std::size_t at = 0, next; at < recipe.size(); at = next + 1) {
        next = recipe.find('\n', at);
        if (next == std::string::npos)
            next = recipe.size();
        const std::string line = recipe.substr(at, next - at);
        // Searching backwards from position 0 can match only at the line's start. The space in the
        // pattern keeps a line such as "2240 ..." in the recipe.
        if (line.rfind("224 ", 0) != 0)
            without += line + "\n";
    }
    std::vector<contentgen::PackRecord> art;
    std::string error;
    const std::string flags = readContent("flags.txt");
    EXPECT_FALSE(contentgen::buildUiArt(without, flags, art, error));
    EXPECT_NE(error.find("224"), std::string::npos) << error;
    for (const std::string bad : {"8 0 0 62 56 back", "8 0 0 62 56 wobble #ffffff", "0 0 0 0 10 dot #ffffff"}) {
        EXPECT_FALSE(contentgen::buildUiArt(bad + "\n", flags, art, error)) << bad;
        EXPECT_NE(error.find("menu.txt:1"), std::string::npos) << error;
    }
}

TEST(UiArt, AFlagRecipeNeedsEveryCountryOnceEachFlagItsOwnAndNamesTheLineAtFault)
{
    const std::string recipe = readContent("flags.txt");
    std::vector<contentgen::RgbaImage> frames;
    std::string error;
    ASSERT_TRUE(contentgen::drawFlags(recipe, frames, error)) << error;
    // Each case changes the recipe and names what the failure must say.
    const struct
    {
        std::string recipe;
        const char* says;
    } cases[] = {
        {recipe.substr(0, recipe.find("flag VE")), "no flag for VE"},
        {recipe.substr(recipe.find("flag US")), "no neutral flag"},
        {recipe + "flag XX\n", "'XX' is no country"},
        {recipe + "flag DE\n", "a second flag for DE"},
        {"  across #000000 #DD0000\n" + recipe, "flags.txt:1: 'across' before the first 'flag'"},
        {recipe + "  wobble #000000\n", "unknown layer 'wobble'"},
        {recipe + "  across #000000\n", "two bands or more"},
        {recipe + "  disc #000000 0.5 0.5\n", "needs a place or size"},
        {recipe + "  box #00000 0 0 1 1\n", "is not a colour"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(contentgen::drawFlags(c.recipe, frames, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    // Austria's flag drawn for Peru as well: the second one is refused.
    std::string twins = recipe;
    // 38 is the length of the text replaced: 8 for the flag line with its newline, 7 for the
    // indented "down " and 23 for three colours. Changing Peru's entry in flags.txt means changing
    // both here, as replace throws when the text is not found.
    twins.replace(twins.find("flag PE\n  down #D91023 #FFFFFF #D91023"), 38, "flag PE\n  across #C8102E #FFFFFF #C8102E");
    EXPECT_FALSE(contentgen::drawFlags(twins, frames, error));
    EXPECT_NE(error.find("the flag of PE is the flag of AT"), std::string::npos) << error;
}

TEST(UiArt, FontRecipesNeedAllFourteenFonts)
{
    std::vector<contentgen::PackRecord> fonts;
    std::string error;
    // Only font 1 is given, so font 2 is the first one missing.
    EXPECT_FALSE(contentgen::buildUiFonts("1 DejaVuSans.ttf 12\n", fonts, error));
    EXPECT_NE(error.find("font 2 is missing"), std::string::npos) << error;
    // 15 lies past the last font, and the next recipe has a word too many. Just the refusal is
    // checked for these two.
    EXPECT_FALSE(contentgen::buildUiFonts("15 DejaVuSans.ttf 12\n", fonts, error));
    EXPECT_FALSE(contentgen::buildUiFonts("1 DejaVuSans.ttf 12 shiny\n", fonts, error));
}

TEST(UiSpriteWriter, RefusesWhatTheClientCannotRead)
{
    struct Case
    {
        const char* what;
        contentgen::UiSprite sprite;
    };
    contentgen::UiSprite tall, unknown, far;
    tall.Modules = {{0, 0, 4, 256}};
    unknown.Modules = {{0, 0, 4, 4}};
    // The frame uses module 1, while the sprite has only module 0.
    unknown.Frames = {{{{1, 0, 0, 0}}}};
    // With 1100 modules, number 1024 does exist, so this case differs from the missing module
    // above.
    far.Modules.assign(1100, {0, 0, 1, 1});
    far.Frames = {{{{1024, 0, 0, 0}}}};
    for (const Case& c : {Case{"a module 256 tall", tall}, Case{"a missing module", unknown},
                          Case{"module 1024", far}}) {
        std::string error;
        EXPECT_TRUE(contentgen::encodeUiSprite(c.sprite, error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    contentgen::RgbaImage odd;
    odd.Width = 3;
    odd.Height = 4;
    // 3 x 4 pixels of 4 bytes make 48, so the buffer fits the size and the width of 3, no power of
    // two, is left as the reason to refuse.
    odd.Pixels.assign(48, 0);
    std::string error;
    EXPECT_TRUE(contentgen::encodeGtxRgba(odd, error).empty());
}

TEST(UiSpriteWriter, TexturesAreStoredBottomRowFirst)
{
    contentgen::RgbaImage image;
    image.Width = 1;
    image.Height = 2;
    image.Pixels = {1, 2, 3, 4, 5, 6, 7, 8};
    std::string error;
    const std::vector<std::uint8_t> file = contentgen::encodeGtxRgba(image, error);
    ASSERT_EQ(file.size(), 20u) << error;
    // Skips the 12-byte header. Each row is one pixel of 4 bytes, so the top row, 1 to 4, comes
    // last.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 12, file.end()),
              (std::vector<std::uint8_t>{5, 6, 7, 8, 1, 2, 3, 4}));
}
