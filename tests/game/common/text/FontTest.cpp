// A font painting text through Graphics onto the recording driver: where
// each glyph and picture lands, how text breaks into lines and pages, and
// what a font does with characters it lacks.

#include "FontFixtures.h"

#include "common/draw2d/Graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using test::PaintedQuad;

namespace {

class FontPainting : public test::FontPaintTest
{
protected:
    // The quads of one DrawText in a UI pass.
    std::vector<PaintedQuad> drawText(const wchar_t* text, int x, int y, Font::FontAlign align = Font::ALIGN_LEFT,
                                      const vuz::u32* colorIndices = nullptr, vuz::u32 colorIndexCount = 0)
    {
        return quadsOf([&] { TheFont.DrawText(text, x, y, align, -1, colorIndices, colorIndexCount); });
    }

    std::vector<PaintedQuad> drawPage(const wchar_t* text, int maxWidth, int maxHeight, int& outCount)
    {
        return quadsOf([&] { TheFont.DrawPage(text, 100, 200, Font::ALIGN_LEFT, maxWidth, maxHeight, outCount); });
    }
};

struct Placed
{
    wchar_t ch;
    float left, top;
};

// glyphs: what each quad shows.
void expectPlaced(const std::vector<PaintedQuad>& quads, const std::vector<Placed>& expected,
                  const std::wstring& glyphs)
{
    ASSERT_EQ(quads.size(), expected.size());
    for (std::size_t i = 0; i < quads.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "glyph " << i);
        EXPECT_EQ(glyphs[i], expected[i].ch);
        EXPECT_FLOAT_EQ(quads[i].left(), expected[i].left);
        EXPECT_FLOAT_EQ(quads[i].top(), expected[i].top);
    }
}

} // namespace

TEST_F(FontPainting, DrawTextBreaksOnlyAtTheNewlineAndRowsAreAsTallAsTheirTallestGlyph)
{
    struct Case
    {
        const wchar_t* text;
        Font::FontAlign align;
        std::vector<Placed> placed;
    };
    // 'A' is 50 high, the others 30: a row is at least 40.
    const Case cases[] = {
        {L"AB#CD", Font::ALIGN_LEFT, {{L'A', 100, 200}, {L'B', 130, 200}, {L'C', 100, 250}, {L'D', 130, 250}}},
        {L"BC#DB", Font::ALIGN_LEFT, {{L'B', 100, 200}, {L'C', 130, 200}, {L'D', 100, 240}, {L'B', 130, 240}}},
        {L"AB#C", Font::ALIGN_CENTER, {{L'A', 70, 200}, {L'B', 100, 200}, {L'C', 85, 250}}},
        {L"AB#C", Font::ALIGN_RIGHT, {{L'A', 40, 200}, {L'B', 70, 200}, {L'C', 70, 250}}},
        // A break mark is neither drawn nor as wide as anything.
        {L"B|C", Font::ALIGN_LEFT, {{L'B', 100, 200}, {L'C', 130, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)) << " align " << c.align);
        const std::vector<PaintedQuad> quads = drawText(c.text, 100, 200, c.align);
        expectPlaced(quads, c.placed, textOf(quads));
    }
}

TEST_F(FontPainting, MeasuringAgreesWithDrawing)
{
    int width = 0, height = 0;
    ASSERT_TRUE(TheFont.GetLinesWidthHeight(L"AB#CDC", width, height));
    EXPECT_EQ(width, 90);
    // The tall row gets the line gap, the other is the least row.
    EXPECT_EQ(height, 50 + 3 + 40);
    EXPECT_EQ(TheFont.GetOneLineLength(L"AB#CDC", -1), 60);
    EXPECT_EQ(TheFont.GetNumberOfLines(L"AB#CDC"), 2);
    EXPECT_EQ(TheFont.GetNumberOfLines(nullptr), 0);
    EXPECT_FALSE(TheFont.GetLinesWidthHeight(nullptr, width, height));
}

TEST_F(FontPainting, ANewlineInAPageIsASpaceWideBlank)
{
    int outCount = -1;
    const std::vector<PaintedQuad> quads = drawPage(L"AB#CD", 1000, 0, outCount);
    // The space is 10 wide; the newline character's own glyph is 15.
    expectPlaced(quads, {{L'A', 100, 200}, {L'B', 130, 200}, {L'C', 170, 200}, {L'D', 200, 200}}, textOf(quads));
    EXPECT_EQ(outCount, 0) << "all was drawn";
}

TEST_F(FontPainting, WrappingKeepsTheFirstWordAndItsSpaceOnTheFirstLine)
{
    // "abc" is 60 wide, the whole 130: the limit lies between.
    int count = 0, height = 0, width = 0;
    EXPECT_EQ(TheFont.GetOneLineInWidth(L"abc def", 7, 100, count, height, width), 60);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(width, 60);
    EXPECT_EQ(height, 40);

    int outCount = -1;
    const std::vector<PaintedQuad> quads = drawPage(L"abc def", 100, 0, outCount);
    EXPECT_EQ(textOf(quads), L"abc def");
    ASSERT_EQ(quads.size(), 7u);
    EXPECT_FLOAT_EQ(quads[2].top(), 200.0f);
    // The next row: the least row height and the line gap.
    EXPECT_FLOAT_EQ(quads[4].left(), 100.0f);
    EXPECT_FLOAT_EQ(quads[4].top(), 243.0f);
}

TEST_F(FontPainting, LineEndsAreStrictAtABreakAndNotAtTheEnd)
{
    struct Case
    {
        const wchar_t* text;
        int maxWidth;
        int count, width;
    };
    const Case cases[] = {
        // Exactly as wide as the whole text: it fits.
        {L"ab cd", 90, 5, 90},
        // The first word exactly as wide as the line: one character.
        {L"ab cd", 40, 1, 0},
        {L"ab cd", 89, 3, 40},
        // A word wider than the line, unbroken.
        {L"abcdef", 50, 1, 0},
        // A break mark is a place to break at, with no width.
        {L"ab|cd", 60, 3, 40},
        // A text that starts with the newline character takes it.
        {L"#ab", 10, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)) << " in " << c.maxWidth);
        int count = 0, height = 0, width = 0;
        TheFont.GetOneLineInWidth(c.text, static_cast<int>(std::wcslen(c.text)), c.maxWidth, count, height, width);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(width, c.width);
    }
}

TEST_F(FontPainting, AWordWiderThanThePageIsSetOneCharacterPerLine)
{
    int outCount = -1;
    const std::vector<PaintedQuad> quads = drawPage(L"abcd", 50, 0, outCount);
    ASSERT_EQ(textOf(quads), L"abcd");
    // One character a line until the rest fits: "cd" is 40 wide.
    expectPlaced(quads, {{L'a', 100, 200}, {L'b', 100, 243}, {L'c', 100, 286}, {L'd', 120, 286}}, textOf(quads));
}

TEST_F(FontPainting, APageStopsWhenAnotherRowWouldNotFit)
{
    // Lines "ab ", "cd ", "ef ", "gh", 40 high: 40 + 40 + 40 > 100 after the second.
    int outCount = -1;
    const std::vector<PaintedQuad> quads = drawPage(L"ab cd ef gh", 50, 100, outCount);
    EXPECT_EQ(textOf(quads), L"ab cd ");
    EXPECT_EQ(outCount, 3) << "the last drawn line's characters";

    EXPECT_EQ(textOf(drawPage(L"ab cd ef gh", 50, 200, outCount)), L"ab cd ef gh");
    EXPECT_EQ(outCount, 0);
    int totalHeight = 0;
    EXPECT_EQ(TheFont.GetLinesCountInWidth(L"ab cd ef gh", 50, totalHeight, 0), 4);
    EXPECT_EQ(totalHeight, 160);
    EXPECT_EQ(TheFont.GetPageRow(L"ab cd ef gh", 50), 4);

    // The page's width is its widest row's, as drawn.
    const auto widthOf = [this](const wchar_t* line) {
        int width = 0, height = 0;
        EXPECT_TRUE(TheFont.GetLinesWidthHeight(line, width, height));
        return width;
    };
    EXPECT_EQ(TheFont.GetPageWidth(L"ab cd ef gh", 50), widthOf(L"ab"));
    EXPECT_EQ(TheFont.GetPageWidth(L"a cdef g", 90), widthOf(L"cdef"));
    EXPECT_EQ(TheFont.GetPageWidth(L"ab cd ef gh", 1000), widthOf(L"ab cd ef gh"));
    EXPECT_EQ(TheFont.GetPageWidth(L"", 50), 0);
    EXPECT_EQ(TheFont.GetPageWidth(nullptr, 50), 0);
}

TEST_F(FontPainting, PagesByLineSkipAndLimitTheirLines)
{
    const std::vector<PaintedQuad> quads = quadsOf(
        [&] { TheFont.DrawPageByLine(L"ab cd ef gh", 100, 200, Font::ALIGN_LEFT, 50, 10, 1, 2); });
    EXPECT_EQ(textOf(quads), L"cd ef ");
    ASSERT_EQ(quads.size(), 6u);
    EXPECT_FLOAT_EQ(quads[3].top(), 250.0f);
}

// Counting by painting off screen would paint into the open pass, or straight
// to the driver outside one.
TEST_F(FontPainting, CountingPageRowsPaintsNothing)
{
    std::wstring text;
    for (int i = 0; i < 200; ++i)
        text += L"a ";
    const std::size_t callsBefore = Driver->Calls.size();
    // One word per 25-wide line, 40 high: the count stops once the rows and
    // one more pass 4200.
    EXPECT_EQ(TheFont.GetPageRow(text.c_str(), 25), 105);
    EXPECT_EQ(Driver->Calls.size(), callsBefore);
    EXPECT_EQ(TheFont.GetPageRow(L"", 25), 0);
    EXPECT_EQ(TheFont.GetPageRow(nullptr, 25), 0);
}

TEST_F(FontPainting, APictureEscapeDrawsItsFrameCentredOnTheHeightOfH)
{
    withPictures();
    // Picture A is frame 3, 70 x 80; 'H' measures as the least row, 40.
    const std::vector<PaintedQuad> quads = drawText(L"B%KAB", 100, 200);
    ASSERT_EQ(textOf(quads), L"B*B");
    EXPECT_FLOAT_EQ(quads[1].left(), 130.0f);
    EXPECT_FLOAT_EQ(quads[1].top(), 180.0f);
    EXPECT_FLOAT_EQ(quads[1].right() - quads[1].left(), 70.0f);
    EXPECT_FLOAT_EQ(quads[1].bottom() - quads[1].top(), 80.0f);
    EXPECT_FLOAT_EQ(quads[2].left(), 200.0f) << "the pen moves on by the picture's width";

    // A code without a picture is three glyphs; the missing 'Q' draws '?'.
    EXPECT_EQ(textOf(drawText(L"%KQ", 100, 200)), L"%K?");
    // A style mark draws nothing and takes no room.
    const std::vector<PaintedQuad> styled = drawText(L"B%CxB", 100, 200);
    ASSERT_EQ(textOf(styled), L"BB");
    EXPECT_FLOAT_EQ(styled[1].left(), 130.0f);
}

// Measuring and drawing must agree on an escape in the last characters of a
// text, or a picture there would be drawn as three glyphs beside where its
// measure put it.
TEST_F(FontPainting, APictureAtTheEndOfATextIsDrawnAsItIsMeasured)
{
    withPictures();
    EXPECT_EQ(TheFont.GetOneLineLength(L"B%KA", -1), 100);
    const std::vector<PaintedQuad> quads = drawText(L"B%KA", 300, 200, Font::ALIGN_RIGHT);
    ASSERT_EQ(textOf(quads), L"B*");
    EXPECT_FLOAT_EQ(quads[0].left(), 200.0f);
    EXPECT_FLOAT_EQ(quads[1].right(), 300.0f);
}

TEST_F(FontPainting, ACharacterTheFontLacksDrawsTheQuestionMarkThenFrameZero)
{
    EXPECT_EQ(textOf(drawText(L"B\u2603Z", 100, 200)), L"B??");
    EXPECT_EQ(TheFont.FontMap(L'Z'), 3);
    // Beyond the table's 16 bits, and negative: never found.
    EXPECT_EQ(TheFont.FontMap(static_cast<wchar_t>(0x10041)), 3);
    EXPECT_EQ(TheFont.FontMap(static_cast<wchar_t>(-1)), 3);

    // Without a '?' the last resort is frame 0.
    std::vector<test::Glyph> glyphs = test::testGlyphs();
    glyphs.erase(glyphs.begin() + 3);
    writeSprite("data/2d/no_question.bsprite", test::spriteBytes(test::glyphSprite(glyphs, "test_font.png")));
    Font lacking;
    ASSERT_TRUE(lacking.LoadFont("data/2d/no_question.bsprite"));
    EXPECT_EQ(lacking.FontMap(L'Z'), 0);
    EXPECT_EQ(lacking.FontMap(L'?'), 0);
    EXPECT_EQ(lacking.FontMap(L'B'), 2);
}

TEST_F(FontPainting, ColourIndicesPickRainbowColoursAndTheFontColourComesBack)
{
    TheFont.SetFontColor(0xFF102030);
    const vuz::u32 indices[] = {1, 5};
    const std::vector<PaintedQuad> quads = drawText(L"BCD", 100, 200, Font::ALIGN_LEFT, indices, 2);
    ASSERT_EQ(quads.size(), 3u);
    const vuz::u32 expected[] = {font_colors[1], font_colors[5], font_colors[1]};
    for (int i = 0; i < 3; ++i) {
        const vuz::video::SColor c = quads[i].v[0].Color;
        EXPECT_EQ(c.getRed(), (expected[i] >> 16) & 0xFF) << i;
        EXPECT_EQ(c.getGreen(), (expected[i] >> 8) & 0xFF) << i;
        EXPECT_EQ(c.getBlue(), expected[i] & 0xFF) << i;
    }
    EXPECT_EQ(TheFont.GetFontColor(), 0xFF102030u);
    const std::vector<PaintedQuad> after = drawText(L"B", 100, 200);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].v[0].Color.getRed(), 0x10u);
}

// No count would divide by zero, and an index past the table would read
// beyond it.
TEST_F(FontPainting, ColourIndicesOutsideTheTableOrWithoutACountKeepTheColour)
{
    TheFont.SetFontColor(0xFF102030);
    const vuz::u32 indices[] = {9, 2};
    const std::vector<PaintedQuad> noCount = drawText(L"BC", 100, 200, Font::ALIGN_LEFT, indices, 0);
    ASSERT_EQ(noCount.size(), 2u);
    EXPECT_EQ(noCount[1].v[0].Color.getRed(), 0x10u);

    const std::vector<PaintedQuad> outside = drawText(L"BC", 100, 200, Font::ALIGN_LEFT, indices, 2);
    ASSERT_EQ(outside.size(), 2u);
    EXPECT_EQ(outside[0].v[0].Color.getRed(), 0x10u) << "index 9 keeps the colour";
    EXPECT_EQ(outside[1].v[0].Color.getRed(), (font_colors[2] >> 16) & 0xFF);
}

TEST_F(FontPainting, ScaleWidensGlyphsAndAReloadResetsItButNotTheColour)
{
    TheFont.SetScale(1.5f);
    TheFont.SetFontColor(0xFF00FF00);
    EXPECT_EQ(TheFont.GetCharWidth(L'a'), 30);
    // Heights are truncated, widths rounded: 'A' is 50 high, '0' 18 wide.
    TheFont.SetScale(1.33f);
    EXPECT_EQ(TheFont.GetFrameHeight(TheFont.FontMap(L'A')), 66);
    EXPECT_EQ(TheFont.GetCharWidth(L'0'), 24);
    EXPECT_EQ(TheFont.GetCharHeight(L'B'), 40);
    TheFont.SetGap(4);
    EXPECT_EQ(TheFont.GetGap(), 3) << "stored in sprite units, truncated both ways";

    ASSERT_TRUE(TheFont.LoadFont(FONT_FILE));
    EXPECT_FLOAT_EQ(TheFont.GetScale(), 1.0f);
    EXPECT_EQ(TheFont.GetFontColor(), 0xFF00FF00u);
    const std::vector<PaintedQuad> quads = drawText(L"B", 100, 200);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].v[0].Color.getGreen(), 0xFFu);
    EXPECT_EQ(quads[0].v[0].Color.getRed(), 0xFFu) << "the corners are white again until the colour is set";
}

TEST_F(FontPainting, AnUnloadedFontDrawsNothing)
{
    Font empty;
    EXPECT_FALSE(empty.IsLoaded());
    EXPECT_FALSE(empty.LoadFont("data/2d/missing.bsprite"));
    int outCount = 0, advance = -1;
    const std::vector<PaintedQuad> quads = quadsOf([&] {
        empty.DrawText(L"AB", 100, 200, Font::ALIGN_LEFT, -1, nullptr, 0);
        empty.DrawPage(L"AB", 100, 200, Font::ALIGN_LEFT, 100, 0, outCount);
        empty.DrawChar(L'A', 100, 200, Font::ALIGN_LEFT, advance);
    });
    EXPECT_TRUE(quads.empty());
    EXPECT_EQ(advance, 0);
    EXPECT_EQ(empty.GetPageRow(L"AB", 100), 0);
}

TEST_F(FontPainting, DrawCharPlacesOneGlyphAndSkipsTheLineMarks)
{
    int advance = 0;
    const std::vector<PaintedQuad> quads =
        quadsOf([&] { TheFont.DrawChar(L'B', 100, 200, Font::ALIGN_CENTER, advance); });
    ASSERT_EQ(textOf(quads), L"B");
    EXPECT_EQ(advance, 30);
    EXPECT_FLOAT_EQ(quads[0].left(), 85.0f);
    for (wchar_t mark : {L'#', L'|'}) {
        EXPECT_TRUE(quadsOf([&] { TheFont.DrawChar(mark, 100, 200, Font::ALIGN_LEFT, advance); }).empty());
        EXPECT_EQ(advance, 0);
    }
}

TEST_F(FontPainting, TheSameCharacterInSeveralFramesTakesTheLast)
{
    std::vector<test::Glyph> glyphs = test::testGlyphs();
    glyphs.push_back({L'B', 44, 30});
    // Same bucket as 'B' (0x42), a frame of its own.
    glyphs.push_back({static_cast<wchar_t>(0x142), 12, 30});
    writeSprite("data/2d/twice.bsprite", test::spriteBytes(test::glyphSprite(glyphs, "test_font.png")));
    Font twice;
    ASSERT_TRUE(twice.LoadFont("data/2d/twice.bsprite"));
    EXPECT_EQ(twice.FontMap(L'B'), static_cast<int>(glyphs.size()) - 2);
    EXPECT_EQ(twice.GetCharWidth(L'B'), 44);
    EXPECT_EQ(twice.GetCharWidth(static_cast<wchar_t>(0x142)), 12);
}
