// Font recipes: each line lands in the recipe, and malformed recipes fail
// with their file and line.

#include "contentgen/FontRecipe.h"
#include "contentgen/StringTable.h"

#include <gtest/gtest.h>

#include <functional>

using namespace contentgen;

namespace {

// The tests hand the parser text of their own, so this name serves as the label that error
// messages must begin with.
const char* const kFontFile = "fonts/test.font";
const std::string kLeast = "face DejaVuSans.ttf\nsize 12\n";

// Each case parses its text into a fresh recipe and hands that to its own check, so a case states
// only the fields its lines should set.
TEST(FontRecipe, EachLineLandsInTheRecipe)
{
    struct Case
    {
        const char* feature;
        std::string text;
        std::function<void(const FontRecipe&)> check;
    };
    const Case cases[] = {
        {"without a design line a unit is a design pixel, and letters are white without outline or shadow", kLeast,
         [](const FontRecipe& r) {
             EXPECT_EQ(r.DesignWidth, 1280);
             EXPECT_EQ(r.DesignHeight, 720);
             EXPECT_EQ(r.Size, 12);
             // Channels run from 0 to 1, so the product reaches 1 only when all four are 1: opaque
             // white in a single check.
             EXPECT_FLOAT_EQ(r.Style.FillTop.R * r.Style.FillTop.G * r.Style.FillTop.B * r.Style.FillTop.A, 1);
             EXPECT_EQ(r.Style.OutlineWidth, 0);
             EXPECT_EQ(r.Style.Shadow.A, 0);
             EXPECT_FALSE(r.Ascii);
             EXPECT_TRUE(r.Languages.empty());
         }},
        {"faces keep their order and their boldness",
         "face DejaVuSans.ttf\nface VL-Gothic-Regular.ttf bold 1.5\nsize 9\ndesign 640 360\n",
         [](const FontRecipe& r) {
             EXPECT_EQ(r.Faces, (std::vector<std::string>{"DejaVuSans.ttf", "VL-Gothic-Regular.ttf"}));
             // The boldness list runs parallel to the faces, with 0 for a face that has no bold
             // word, so one index serves both lists.
             EXPECT_EQ(r.FaceBold, (std::vector<float>{0, 1.5f}));
             EXPECT_EQ(r.DesignWidth, 640);
             EXPECT_EQ(r.DesignHeight, 360);
         }},
        {"a vertical fill, an outline and a shadow",
         kLeast + "fill vertical #ff0000 #0000ff80\noutline #102030 1.5\nshadow #00000080 2 -1\n",
         [](const FontRecipe& r) {
             EXPECT_FLOAT_EQ(r.Style.FillTop.R, 1);
             EXPECT_FLOAT_EQ(r.Style.FillTop.B, 0);
             EXPECT_FLOAT_EQ(r.Style.FillBottom.B, 1);
             // Alpha 80 is 128 / 255 = 0.502, not quite a half, hence the tolerance.
             EXPECT_NEAR(r.Style.FillBottom.A, 0.5f, 0.01f);
             EXPECT_NEAR(r.Style.Outline.G, 0x20 / 255.0f, 1e-6);
             EXPECT_FLOAT_EQ(r.Style.OutlineWidth, 1.5f);
             EXPECT_NEAR(r.Style.Shadow.A, 0.5f, 0.01f);
             EXPECT_EQ(r.Style.ShadowX, 2);
             EXPECT_EQ(r.Style.ShadowY, -1);
         }},
        {"a solid fill is both ends of the gradient", kLeast + "fill #00ff00\n",
         [](const FontRecipe& r) {
             // The one colour given must also reach the bottom end, which would otherwise keep a
             // value of its own.
             EXPECT_FLOAT_EQ(r.Style.FillBottom.G, 1);
             EXPECT_FLOAT_EQ(r.Style.FillBottom.R, 0);
         }},
        {"strings alone are every language; named ones only those",
         kLeast + "characters strings\ncharacters strings jp de\n",
         [](const FontRecipe& r) {
             // The bare line adds languages 0 to 5. The second line then appends jp as 5 and de as
             // 3, in the order written and without dropping repeats.
             EXPECT_EQ(r.Languages, (std::vector<int>{0, 1, 2, 3, 4, 5, 5, 3}));
         }},
        {"ranges and texts add their characters; surrogates are skipped",
         kLeast + "characters ascii\ncharacters range U+3041 U+3043\ncharacters text \"\xC3\xA9\xE3\x81\x82\"\n"
                  "characters range U+D7FF U+E000\n",
         [](const FontRecipe& r) {
             EXPECT_TRUE(r.Ascii);
             // Characters stay in line order with repeats kept: U+3042 comes once from the range
             // and once from the text. The last range spans the surrogates U+D800 to U+DFFF, so
             // only its two ends remain.
             EXPECT_EQ(r.Extra, (std::u32string{0x3041, 0x3042, 0x3043, 0xE9, 0x3042, 0xD7FF, 0xE000}));
         }},
        {"fixed frames keep their characters", kLeast + "fixed 178 U+0022\nfixed 489 U+27\n",
         [](const FontRecipe& r) {
             ASSERT_EQ(r.Fixed.size(), 2u);
             EXPECT_EQ(r.Fixed[0], std::make_pair(178, char32_t(0x22)));
             // Two hex digits after U+ do as well as four.
             EXPECT_EQ(r.Fixed[1], std::make_pair(489, char32_t(0x27)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.feature);
        FontRecipe recipe;
        std::string error;
        // A failed parse ends the test here, so no check reads a half-filled recipe.
        ASSERT_TRUE(parseFontRecipe(c.text, kFontFile, recipe, error)) << error;
        c.check(recipe);
    }
}

// Every case must fail, begin its error with the right place and contain the expected phrase. A
// recipe refused for some other reason therefore does not pass.
TEST(FontRecipe, BadRecipesFailNamingTheFileAndLine)
{
    struct Case
    {
        std::string text;
        int line; // 0: a fault of the whole file
        const char* says;
    };
    // Many cases sit just beyond a limit: size 3 under 4, an outline of 17 over 16. The range
    // U+0020 to U+2000 holds 8161 characters, well over 4096, while both its ends are allowed, so
    // only its length can be refused.
    const Case cases[] = {
        {"size 12\n", 0, "at least one 'face'"},
        {"face DejaVuSans.ttf\n", 0, "needs its 'size'"},
        {"face DejaVuSans.woff\n", 1, "ending in .ttf"},
        {"face ../DejaVuSans.ttf\n", 1, "letters, digits"},
        {"face a.ttf\nface a.ttf\n", 2, "given twice"},
        {"face a.ttf heavy 1\n", 1, "only 'bold <units>'"},
        {"face a.ttf bold\n", 1, "needs a bold width"},
        {"face a.ttf bold 0\n", 1, "above 0"},
        {"face a.ttf bold 9\n", 1, "at most 8 units bolder"},
        {"face a.ttf bold 1 2\n", 1, "unexpected '2'"},
        {kLeast + "size 13\n", 3, "given on line 2"},
        {"face a.ttf\nsize 3\n", 2, "outside 4 to 512"},
        {kLeast + "design 640\n", 3, "needs a design height"},
        {kLeast + "fill vertical #ffffff\n", 3, "needs a colour"},
        {kLeast + "fill white\n", 3, "not a colour"},
        {kLeast + "outline #000000 0\n", 3, "above 0"},
        {kLeast + "outline #000000 17\n", 3, "at most 16"},
        {kLeast + "shadow #000000 1\n", 3, "needs a shadow y"},
        {kLeast + "shadow #000000 1 20\n", 3, "outside -16 to 16"},
        {kLeast + "characters all\n", 3, "takes ascii, strings, range or text"},
        {kLeast + "characters strings ja\n", 3, "'ja' is not a language"},
        {kLeast + "characters range U+3096 U+3041\n", 3, "from its first character to its last"},
        {kLeast + "characters range U+0020 U+2000\n", 3, "at most 4096"},
        {kLeast + "characters range U+1F600 U+1F601\n", 3, "U+0020 to U+FFFF"},
        {kLeast + "characters range U+001F U+0021\n", 3, "U+0020 to U+FFFF"},
        {kLeast + "characters range 3041 U+3042\n", 3, "written U+XXXX"},
        {kLeast + "characters text abc\n", 3, "in quotes"},
        {kLeast + "characters text \"\xF0\x9F\x98\x80\"\n", 3, "cannot stand for"},
        {kLeast + "characters text \"\xC3\"\n", 3, "UTF-8"},
        {kLeast + "fixed 178 U+0022\nfixed 178 U+0027\n", 4, "fixed twice"},
        {kLeast + "fixed 178 U+0022\nfixed 179 U+0022\n", 4, "fixed to frame 178 already"},
        {kLeast + "fixed -1 U+0022\n", 3, "outside 0 to 65535"},
        {kLeast + "bold\n", 3, "unknown word 'bold'"},
        {kLeast + "fill #fff # white\n", 3, "'#fff' is not a colour"},
    };
    for (const Case& c : cases) {
        FontRecipe recipe;
        std::string error;
        EXPECT_FALSE(parseFontRecipe(c.text, kFontFile, recipe, error)) << c.text;
        const std::string where = std::string(kFontFile) + (c.line ? ":" + std::to_string(c.line) + ": " : ": ");
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test of the prefix.
        EXPECT_EQ(error.rfind(where, 0), 0u) << "error \"" << error << "\" should start with " << where;
        EXPECT_NE(error.find(c.says), std::string::npos) << "error \"" << error << "\" should say " << c.says;
    }
}

} // namespace
