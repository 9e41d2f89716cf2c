// Font sprites from small recipes: which characters a font holds, the order
// of its frames with the fixed ones at their numbers, each frame's advance
// box and letter placed on one baseline, and each module's pixels in the
// sheet exactly the drawn letter.

#include "contentgen/FontSprite.h"
#include "contentgen/SpriteWriter.h"

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

// Parses a four-line base recipe with the extra lines after it. The check is an EXPECT because an
// ASSERT cannot be used in a function that returns a value; after a failed parse the caller still
// gets the recipe, with the failure recorded.
FontRecipe smallRecipe(const std::string& extra)
{
    FontRecipe recipe;
    std::string error;
    EXPECT_TRUE(parseFontRecipe("design 640 360\nface DejaVuSans-Bold.ttf\nsize 20\noutline #000000 1\n" + extra,
                                "test.font", recipe, error))
        << error;
    return recipe;
}

// Looks up each face name in the font folders and keeps the recipe's order, one entry for each
// name. Both the sprite builder and the rasteriser take this list.
std::vector<std::string> facesOf(const FontRecipe& recipe)
{
    std::vector<std::string> faces;
    for (const std::string& name : recipe.Faces)
        faces.push_back(findFontFace(name, fontFolders()));
    return faces;
}

// The first entry has a different text for each language, so the characters that come out show
// which languages were read. The second is made of z throughout, so a character found in several
// texts must still be held once.
StringTable twoStrings()
{
    StringTable table;
    table.entries.resize(2);
    table.entries[0].texts = {"Ab", "\xC3\xA9t\xC3\xA9", "x", "\xC3\x9F", "\xC2\xBFy?", "\xE3\x81\x82"};
    table.entries[1].texts = {"zz", "z", "z", "z", "z", "z"};
    return table;
}

// The expected strings are in code order, whatever order the recipe lines have, and each includes
// the space, the question mark and H.
TEST(FontSprite, AFontHoldsItsRecipesCharactersAndTheThreeEveryFontNeeds)
{
    struct Case
    {
        const char* name;
        std::string recipe;
        std::u32string expected;
    };
    // For English and Spanish, "Ab" and "zz" join "¿y?" and "z". Sorted, with repeats dropped and
    // H and the space added, they give the eight characters expected.
    const Case cases[] = {
        {"nothing asked: the fallback, H and the space", "", U" ?H"},
        {"English and Spanish strings", "characters strings en es\n", U" ?AHbyz\u00BF"},
        {"every language", "characters strings\n", U" ?AHbtxyz\u00BF\u00DF\u00E9\u3042"},
        {"a range, a text and a fixed character, each once", "characters range U+0061 U+0063\ncharacters text \"cd\"\n"
         "fixed 10 U+0022\n", U" \"?Habcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fontCharacters(smallRecipe(c.recipe), twoStrings()), c.expected);
    }
    const std::u32string ascii = fontCharacters(smallRecipe("characters ascii\n"), twoStrings());
    // From the space, U+0020, to the tilde, U+007E, there are 95 codes.
    EXPECT_EQ(ascii.size(), 95u);
    EXPECT_EQ(ascii.front(), U' ');
    EXPECT_EQ(ascii.back(), U'~');
}

// The font holds seven characters. The question mark takes frame 0, the space and H follow by code
// as 1 and 2, the quote sits at its fixed 3, and a, b and c fill 4 to 6. By code alone the quote
// would have come right after the space.
TEST(FontSprite, FramesRunFallbackFirstThenByCodeWithFixedOnesAtTheirNumbers)
{
    const FontRecipe recipe = smallRecipe("characters text \"cab\"\nfixed 3 U+0022\n");
    FontSprite font;
    std::string error;
    const std::u32string characters = fontCharacters(recipe, StringTable());
    ASSERT_TRUE(buildFontSprite(recipe, facesOf(recipe), characters, "small.png", font, error)) << error;
    std::u16string order;
    for (const SpriteFrame& frame : font.Data.Frames) {
        // A frame's description is the one character it shows, so joining the descriptions spells
        // out the frame order.
        ASSERT_EQ(frame.Desc.size(), 1u);
        order += frame.Desc;
    }
    EXPECT_EQ(order, u"? H\"abc");
    EXPECT_EQ(checkSprite(font.Data), "");
    ASSERT_EQ(font.Data.Images.size(), 1u);
    EXPECT_EQ(font.Data.Images[0].Name, "small.png");
    // The recipe's design line travels in the first module's description.
    EXPECT_EQ(font.Data.Modules[0].Desc, u"DIM_640_360");

    // With the quote the font has four characters, frames 0 to 3, so nothing could fill the frames
    // up to 7.
    FontRecipe tooFew = smallRecipe("fixed 7 U+0022\n");
    EXPECT_FALSE(buildFontSprite(tooFew, facesOf(tooFew), fontCharacters(tooFew, StringTable()), "t.png", font, error));
    EXPECT_NE(error.find("frame 7 is fixed, but the font holds only 4 characters"), std::string::npos) << error;
    FontRecipe quote = smallRecipe("fixed 1 U+0022\n");
    // The list is written by hand without the quote. Frame 1 is within its three characters, so
    // the number is not what gets refused.
    EXPECT_FALSE(buildFontSprite(quote, facesOf(quote), U" ?H", "t.png", font, error));
    EXPECT_NE(error.find("not among the font's characters"), std::string::npos) << error;
}

// Draws every letter a second time with a rasteriser of its own, using the same faces, size and
// style, and compares it with what the builder stored.
TEST(FontSprite, EachFrameIsTheLetterOnTheBaselineInItsAdvanceBox)
{
    const FontRecipe recipe = smallRecipe("characters text \"gjÉ_\"\n");
    const std::u32string characters = fontCharacters(recipe, StringTable());
    FontSprite font;
    std::string error;
    ASSERT_TRUE(buildFontSprite(recipe, facesOf(recipe), characters, "small.png", font, error)) << error;

    GlyphRasteriser rasteriser;
    ASSERT_TRUE(rasteriser.open(facesOf(recipe), recipe.Size, error)) << error;
    // The row must have room for the faces' full height above the baseline and, in the next check,
    // their full depth below it.
    EXPECT_GE(font.Baseline, rasteriser.ascender());
    EXPECT_GE(font.RowHeight - font.Baseline, rasteriser.descender());
    // Counts only letters with ink, so modules must be numbered in frame order without gaps. The
    // final comparison then shows that no module is left over.
    std::size_t modules = 0;
    for (const SpriteFrame& frame : font.Data.Frames) {
        const char32_t c = frame.Desc[0];
        SCOPED_TRACE(static_cast<unsigned>(c));
        GlyphPicture picture;
        ASSERT_TRUE(rasteriser.draw(c, recipe.Style, picture, error)) << error;
        ASSERT_EQ(frame.Rects.size(), 1u);
        EXPECT_EQ(frame.Rects[0].Left, 0);
        EXPECT_EQ(frame.Rects[0].Top, 0);
        EXPECT_EQ(frame.Rects[0].Right, picture.Advance);
        EXPECT_EQ(frame.Rects[0].Bottom, font.RowHeight) << "every frame is one row tall";
        // The space ends here: its box keeps the advance, but it has no module to compare.
        if (picture.Image.Width == 0) {
            EXPECT_TRUE(frame.FModules.empty()) << "a letter without ink paints nothing";
            continue;
        }
        ASSERT_EQ(frame.FModules.size(), 1u);
        const SpriteFModule& item = frame.FModules[0];
        EXPECT_EQ(item.Index, modules++);
        EXPECT_EQ(item.Flags, 0);
        EXPECT_EQ(item.X, picture.Left);
        // Y grows downwards: a baseline at 20 and a top 15 above it put the picture at 5.
        EXPECT_EQ(item.Y, font.Baseline - picture.Top) << "the picture's top is its height above the baseline";
        EXPECT_GE(frame.MinY, 0) << "the whole letter lies inside the row";
        EXPECT_LE(frame.MaxY, font.RowHeight);

        // The module cuts exactly the drawn letter from the sheet.
        const SpriteModule& m = font.Data.Modules[item.Index];
        EXPECT_EQ(m.SizeX, int(picture.Image.Width));
        EXPECT_EQ(m.SizeY, int(picture.Image.Height));
        // Module corners are fractions of the sheet, turned back into pixels here. The checks on
        // the far edges would show a corner that came out a pixel off.
        const int x0 = int(m.UMin * font.Sheet.Width), y0 = int(m.VMin * font.Sheet.Height);
        EXPECT_FLOAT_EQ(m.UMax * font.Sheet.Width, float(x0 + m.SizeX));
        EXPECT_FLOAT_EQ(m.VMax * font.Sheet.Height, float(y0 + m.SizeY));
        for (int row = 0; row < m.SizeY; ++row) {
            // Rows in the sheet are a whole sheet width apart, those of the picture only a module
            // width, at four bytes a pixel.
            const auto from = font.Sheet.Pixels.begin() + (std::ptrdiff_t(y0 + row) * font.Sheet.Width + x0) * 4;
            const auto want = picture.Image.Pixels.begin() + std::ptrdiff_t(row) * m.SizeX * 4;
            EXPECT_TRUE(std::equal(from, from + m.SizeX * 4, want)) << "row " << row;
        }
    }
    EXPECT_EQ(modules, font.Data.Modules.size());
}

} // namespace
