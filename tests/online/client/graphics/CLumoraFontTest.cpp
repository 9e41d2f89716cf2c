#include "client/app/CLumora.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/FontCharMap.h"

#include "online/client/graphics/RecordingGraphics.h"
#include "online/client/graphics/UiSpriteFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kFixtureGlyphWidth = 5;
const int kFixtureGlyphHeight = 10;
const int kDotWidth = 2;

// Glyphs 5 x 10 ('.' 2 wide), character spacing 1, line spacing 4.
class FontFixture : public testing::Test
{
protected:
    FontFixture()
    {
        contentgen::UiSprite source = test::evenFontSprite(kFixtureGlyphWidth, kFixtureGlyphHeight);
        source.Modules[CLumoraFont::GLYPH_DOT].Width = kDotWidth;
        const std::vector<std::uint8_t> bytes = test::uiSpriteFile(source);
        sprite = std::make_unique<CLumoraASprite>(reinterpret_cast<const char*>(bytes.data()), 0,
                                                  static_cast<int>(bytes.size()));
        font.SetSprite(sprite.get());
    }

    // The lines of the last InitPage, cut as DrawPage cuts them.
    std::vector<std::string> lines(const std::string& text) const
    {
        std::vector<std::string> out;
        for (int i = 0; i < font.GetLineCount(); ++i) {
            const int start = i == 0 ? 0 : font.GetLineEnd(i - 1) + 1;
            const int end = font.GetLineEnd(i);
            const char last = end < static_cast<int>(text.size()) ? text[end] : '\0';
            const int stop = (last == ' ' || last == '\n' || last == '\0') ? end : end + 1;
            out.push_back(text.substr(start, std::max(0, stop - start)));
        }
        return out;
    }

    // What the recorded glyphs spell, left to right on each row, and where
    // each one lies.
    static std::string spelled(const test::RecordingGraphics& g)
    {
        std::vector<test::DrawnRegion> regions = g.regions;
        std::stable_sort(regions.begin(), regions.end(), [](const test::DrawnRegion& a, const test::DrawnRegion& b) {
            return a.dy != b.dy ? a.dy < b.dy : a.dx < b.dx;
        });
        std::string text;
        for (const test::DrawnRegion& r : regions)
            text += static_cast<char>(r.sx / kFixtureGlyphWidth + 32);
        return text;
    }

    std::unique_ptr<CLumoraASprite> sprite;
    CLumoraFont font;
};

TEST(LumoraFontChars, Utf8SequencesMapToTheFontsGlyphCodes)
{
    struct Case
    {
        const char* bytes;
        int code, lastByte;
    };
    const Case cases[] = {
        {"A", 'A', 0},
        {"\xC3\x84", 165, 1},          // U+00C4
        {"\xC3\xBD", 57, 1},           // U+00FD, drawn as glyph 25
        {"\xC2\xA4", 213, 1},          // U+00A4 shares the euro's glyph
        {"\xE2\x82\xAC", 213, 2},      // the euro sign
        {"\xE2\x84\xA2", 216, 2},      // trade mark
        {"\xE2\x80\xA2", 217, 2},      // bullet
        {"\xE3\x81\x82", 160, 2},      // a character no font has
        {"\xF0\x9F\x98\x80", 160, 3},  // a character no font has, in four bytes
        {"\xA9", 160, 0},              // a lone continuation byte
        {"\xC3", 160, 0},              // a lead byte at the end of the text
        {"\xE2\x82", 160, 1},          // a sequence cut short is one missing glyph
        {"\xF0\x9F\x98" "a", 160, 2},    // and so is one cut by the next character
        {"\xC1\x81", 160, 1},          // an overlong 'A'
        {"\xE0\x81\x81", 160, 2},      // an overlong 'A' in three bytes
        {"\xF0\x80\x81\x81", 160, 3},  // and in four
        {"\xED\xA0\x80", 160, 2},      // a surrogate
    };
    for (const Case& c : cases) {
        int pos = 0;
        EXPECT_EQ(CLumoraFont::GetChar(c.bytes, pos), c.code) << c.bytes;
        EXPECT_EQ(pos, c.lastByte) << c.bytes;
    }
    EXPECT_EQ(CLumoraFont::GlyphOf(57), 25);
    EXPECT_EQ(CLumoraFont::GlyphOf(165), 165);
}

TEST_F(FontFixture, LinesBreakAtSpacesAndInsideWordsTooLong)
{
    struct Case
    {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb", 30, {"aaa", "bbb"}},
        {"aaa bbb", 40, {"aaa", "bbb"}},
        // The space reaches 24 >= 20 and counts twice; the next line starts at 5.
        {"aaa bbb", 20, {"aaa", "bb", "b"}},
        {"abcdefgh", 20, {"abc", "def", "gh"}},
        {"a\nb", 100, {"a", "b"}},
        {"", 100, {""}},
        // A glyph wider than the whole width stays alone on its line.
        {"abc", 0, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(font.InitPage(c.text.c_str(), c.width), static_cast<int>(c.lines.size())) << c.text;
        EXPECT_EQ(lines(c.text), c.lines) << c.text << " at " << c.width;
    }
    font.InitPage("a\nb", 100);
    EXPECT_EQ(font.GetLineEnd(0), 1);
}

TEST_F(FontFixture, LineBreakingStopsAtAThousandLines)
{
    const std::string text(1500, '\n');
    EXPECT_EQ(font.InitPage(text.c_str(), 100), CLumoraFont::MAX_LINES);
    EXPECT_EQ(font.GetLineEnd(CLumoraFont::MAX_LINES - 1), 1500);
    const std::string words(3000, 'x');
    EXPECT_EQ(font.InitPage(words.c_str(), 6), CLumoraFont::MAX_LINES);
}

// Past a thousand lines the last one holds the rest of the text: it is drawn
// cut to the page's width, in whole characters, and ends in "..".
TEST_F(FontFixture, TheThousandthLineIsCutToThePagesWidth)
{
    struct Case
    {
        std::string rest, lastLine;
    };
    const Case cases[] = {
        {"bbbb", "bbbb"},
        {"bbbb cccc dddd eeee", "bbbb.."},
        {"bbbb\ncccc\ndddd", "bbbb.."},
        {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84 \xC3\x84\xC3\x84", "\xC5\xC5\xC5\xC5.."},
    };
    for (const Case& c : cases) {
        const std::string text = std::string(CLumoraFont::MAX_LINES - 1, '\n') + c.rest;
        EXPECT_EQ(font.InitPage(text.c_str(), 30), CLumoraFont::MAX_LINES) << c.rest;
        test::RecordingGraphics g;
        // The last line at the top of the screen, the others above it.
        font.DrawPage(&g, text.c_str(), 10, -14 * (CLumoraFont::MAX_LINES - 1), 0, 0);
        for (const test::DrawnRegion& r : g.regions) {
            EXPECT_EQ(r.dy, 0) << c.rest;
            EXPECT_LE(r.dx + r.w, 10 + 30) << c.rest;
            EXPECT_NE(r.sx, 160 * kFixtureGlyphWidth) << c.rest << ": half a character";
        }
        EXPECT_EQ(spelled(g), c.lastLine);
    }
}

// A block kept between two edges: centred on y where it fits, moved in
// where it would cross one, and cut to the lines that fit when taller.
TEST_F(FontFixture, APageBetweenTwoEdgesStaysBetweenThem)
{
    // At width 24 each word is a line; lines 14 apart, glyphs 10 tall.
    const char* text = "aaa bbb ccc ddd";
    struct Case
    {
        int y, top, bottom;
        std::string drawn;
        int firstTop;
    };
    const Case cases[] = {
        {50, 0, 200, "aaabbbcccddd", 50 - 21 - 5},
        {20, 0, 200, "aaabbbcccddd", 0},
        {190, 0, 200, "aaabbbcccddd", 200 - 52},
        {20, 0, 40, "aaabbbccc..", 20 - 14 - 5},
        {20, 10, 25, "aaa..", 15},
        {20, 10, 15, "aaa..", 10},
    };
    for (const Case& c : cases) {
        test::RecordingGraphics g;
        font.DrawPageBetween(&g, text, 100, c.y, CLumoraFont::ANCHOR_HCENTER | CLumoraFont::ANCHOR_VCENTER, 24, c.top,
                             c.bottom);
        EXPECT_EQ(spelled(g), c.drawn) << c.y << " " << c.top << " " << c.bottom;
        ASSERT_FALSE(g.regions.empty());
        int top = 1 << 20, bottom = -(1 << 20);
        for (const test::DrawnRegion& r : g.regions) {
            top = std::min(top, r.dy);
            bottom = std::max(bottom, r.dy + r.h);
            EXPECT_LE(r.dx + r.w, 100 + 12 + 1) << c.drawn;
            EXPECT_GE(r.dx, 100 - 12 - 1) << c.drawn;
        }
        EXPECT_EQ(top, c.firstTop) << c.y << " " << c.top << " " << c.bottom;
        if (c.bottom - c.top >= 10) {
            EXPECT_LE(bottom, c.bottom) << c.y << " " << c.top << " " << c.bottom;
        }
    }
    EXPECT_EQ(font.LinesIn(9), 0);
    EXPECT_EQ(font.LinesIn(10), 1);
    EXPECT_EQ(font.LinesIn(23), 1);
    EXPECT_EQ(font.LinesIn(24), 2);
}

// A line moved in to lie between two edges, cut where it is wider.
TEST_F(FontFixture, AStringBetweenTwoEdgesIsMovedInOrCut)
{
    struct Case
    {
        const char* text;
        int x, anchor, left, right;
        std::string drawn;
        int firstX;
    };
    // Letters advance 6, dots 3; a line starts at its x.
    const Case cases[] = {
        {"aaaa", 50, 0, 0, 100, "aaaa", 50},
        {"aaaa", 90, 0, 0, 100, "aaaa", 76},
        {"aaaa", 10, CLumoraFont::ANCHOR_HCENTER, 0, 100, "aaaa", 0},
        {"aaaa", 10, CLumoraFont::ANCHOR_RIGHT, 0, 100, "aaaa", 0},
        {"aaaaaaaaaa", 60, CLumoraFont::ANCHOR_HCENTER, 10, 40, "aaaa..", 10},
    };
    for (const Case& c : cases) {
        test::RecordingGraphics g;
        font.DrawStringBetween(&g, c.text, c.x, 0, c.anchor, c.left, c.right);
        EXPECT_EQ(spelled(g), c.drawn) << c.text << " at " << c.x;
        ASSERT_FALSE(g.regions.empty());
        EXPECT_EQ(g.regions.front().dx, c.firstX) << c.text << " at " << c.x;
        EXPECT_LE(g.regions.back().dx + g.regions.back().w, c.right) << c.text << " at " << c.x;
    }
}

TEST_F(FontFixture, PagesCutToTheirLinesEndInThreeDots)
{
    const char* text = "a\nb\nc\nd\ne";
    ASSERT_EQ(font.InitPage(text, 100), 5);
    struct Case
    {
        int lines;
        std::string drawn;
    };
    for (const Case& c : {Case{3, "ab..."}, Case{0, "abcde"}, Case{5, "abcde"}, Case{9, "abcde"}}) {
        test::RecordingGraphics g;
        font.DrawPage(&g, text, 10, 20, 0, c.lines);
        EXPECT_EQ(spelled(g), c.drawn) << c.lines;
    }
    test::RecordingGraphics g;
    font.DrawPage(&g, text, 10, 20, 0, 3);
    ASSERT_EQ(g.regions.size(), 5u);
    // Lines 14 apart; "..." in the third line's place.
    EXPECT_EQ(g.regions[1].dy, 34);
    EXPECT_EQ(g.regions[2].dy, 48);
    // With anchor 0x20 the last line drawn ends at y.
    test::RecordingGraphics bottom;
    font.DrawPage(&bottom, text, 10, 100, 0x20, 0);
    EXPECT_EQ(bottom.regions.back().dy, 100 - kFixtureGlyphHeight);
}

TEST_F(FontFixture, APageInABoxKeepsItsLinesAndCutsTheLastOne)
{
    // At width 24 each word is a line; lines are 14 apart.
    const char* text = "aaa bbb ccc ddd";
    struct Case
    {
        int lines;
        std::string drawn;
        int rows;
    };
    for (const Case& c : {Case{2, "aaabbb..", 2}, Case{1, "aaa..", 1}, Case{4, "aaabbbcccddd", 4},
                          Case{0, "aaabbbcccddd", 4}}) {
        test::RecordingGraphics g;
        font.DrawPageIn(&g, text, 10, 20, 0, 24, c.lines);
        EXPECT_EQ(spelled(g), c.drawn) << c.lines;
        EXPECT_EQ(g.regions.back().dy, 20 + 14 * (c.rows - 1)) << c.lines;
        for (const test::DrawnRegion& r : g.regions)
            EXPECT_LE(r.dx + r.w, 10 + 24) << c.lines;
    }
    // Centred on y, the block of lines shown is centred, not the whole text.
    test::RecordingGraphics g;
    font.DrawPageIn(&g, text, 10, 50, CLumoraFont::ANCHOR_VCENTER, 24, 2);
    EXPECT_EQ(g.regions.front().dy, 50 - 7 - kFixtureGlyphHeight / 2);
    EXPECT_EQ(g.regions.back().dy, 50 + 7 - kFixtureGlyphHeight / 2);
}

TEST_F(FontFixture, LinesOutsideTheClipAreNotDrawn)
{
    const char* text = "a\nb\nc\nd\ne";
    font.InitPage(text, 100);
    test::RecordingGraphics g;
    g.SetClip(0, 40, 480, 10);
    font.DrawPage(&g, text, 10, 0, 0, 0);
    // Lines at 0, 14, ..., 56: only the line at 42 reaches into the clip.
    EXPECT_EQ(spelled(g), "d");
}

TEST_F(FontFixture, NumbersAreGroupedAsEachLanguageWritesThem)
{
    struct Case
    {
        int language, value;
        std::string drawn;
    };
    const Case cases[] = {
        {0, 1234567, "1,234,567"}, {1, 1234, "1,234"},   {2, 1234567, "1.234.567"}, {3, 1234567, "1 234 567"},
        {4, 1234, "1 234"},        {3, 1234, "1234"},    {5, 1234, "1234"},         {5, 12345, "12 345"},
        {0, 999, "999"},           {0, 0, "0"},          {0, -1234, "-1,234"},
    };
    for (const Case& c : cases) {
        CLumora client(nullptr, nullptr, nullptr, c.language, nullptr, false);
        test::RecordingGraphics g;
        font.DrawNumber(&g, c.value, 100, 0, 0);
        EXPECT_EQ(spelled(g), c.drawn) << c.language << " " << c.value;
        EXPECT_EQ(g.regions.front().dx + kFixtureGlyphWidth + 1, 100 + font.GetStringSize()) << c.drawn;
        EXPECT_EQ(font.NumberText(c.value), c.drawn);
    }
    // A number wider than its room is cut like a text; one that fits is whole.
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
    for (int width : {30, 54}) {
        test::RecordingGraphics g;
        font.DrawNumber(&g, 1234567, 0, 0, 0, width);
        EXPECT_EQ(spelled(g), width == 30 ? "1,23.." : "1,234,567");
    }
}

TEST_F(FontFixture, TheMinusSignLiesOutsideTheAlignedWidth)
{
    test::RecordingGraphics g;
    font.DrawNumber(&g, -5, 100, 50, CLumoraFont::ANCHOR_RIGHT);
    ASSERT_EQ(g.regions.size(), 2u);
    EXPECT_EQ(g.regions[0].dx, 100 - 6);
    EXPECT_EQ(g.regions[0].sx, ('5' - 32) * kFixtureGlyphWidth);
    EXPECT_EQ(g.regions[1].dx, 100 - 12);
    EXPECT_EQ(g.regions[1].sx, CLumoraFont::GLYPH_MINUS * kFixtureGlyphWidth);
}

TEST_F(FontFixture, StringsAreMeasuredAndAnchored)
{
    font.UpdateStringSizeEN("ab\ncde");
    EXPECT_EQ(font.GetStringSize(), 18);
    EXPECT_EQ(font.GetStringHeight(), 24);
    struct Case
    {
        int anchor, dx, dy;
    };
    // "ab" is 12 wide and 10 tall.
    const Case cases[] = {{0, 100, 50},    {0x01, 94, 50},  {0x08, 88, 50}, {0x09, 94, 50},
                          {0x02, 100, 45}, {0x20, 100, 40}, {0x22, 100, 45}, {0x14, 100, 50}};
    font.SetFontColor(0x80FF0000u);
    for (const Case& c : cases) {
        test::RecordingGraphics g;
        font.DrawString(&g, "ab", 100, 50, c.anchor);
        ASSERT_EQ(g.regions.size(), 2u);
        EXPECT_EQ(g.regions[0].dx, c.dx) << c.anchor;
        EXPECT_EQ(g.regions[0].dy, c.dy) << c.anchor;
        EXPECT_EQ(g.GetColor(), 0x80FF0000u);
        EXPECT_FALSE(g.IsTextureBlendEnabled());
    }
    // Characters below the space take no room; unknown ones show glyph 160.
    test::RecordingGraphics g;
    font.DrawString(&g, "a\x01\xE3\x81\x82", 0, 0, 0);
    ASSERT_EQ(g.regions.size(), 2u);
    EXPECT_EQ(g.regions[1].sx, 160 * kFixtureGlyphWidth);
    EXPECT_EQ(g.regions[1].dx, 6);
}

// A character beyond U+FFFF, which no font has, and bytes that form no
// character are one missing glyph each, drawn, measured and broken alike.
TEST_F(FontFixture, ACharacterOfFourBytesOrBytesOfNoneAreOneMissingGlyph)
{
    const std::string missing(1, static_cast<char>(lumora::FontCharMap::GLYPH_MISSING + 32));
    const struct {
        const char* why;
        std::string text;
        std::string drawn;
        std::vector<std::string> lines;
    } cases[] = {
        {"a character in four bytes", "a\xF0\x9F\x98\x80" "b", "a" + missing + "b", {"a\xF0\x9F\x98\x80", "b"}},
        {"a sequence cut short", "a\xF0\x9F\x98" "b", "a" + missing + "b", {"a\xF0\x9F\x98", "b"}},
        {"an overlong sequence", "a\xC0\x80" "b", "a" + missing + "b", {"a\xC0\x80", "b"}},
        {"two together", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89" "b", missing + missing + "b",
         {"\xF0\x9F\x98\x80\xF0\x9F\x8E\x89", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        test::RecordingGraphics g;
        font.DrawString(&g, c.text.c_str(), 0, 0, 0);
        EXPECT_EQ(spelled(g), c.drawn);
        font.UpdateStringSizeEN(c.text.c_str());
        EXPECT_EQ(font.GetStringSize(), 6 * static_cast<int>(c.drawn.size()));
        // Room for all but the last glyph.
        EXPECT_EQ(font.InitPage(c.text.c_str(), 6 * static_cast<int>(c.drawn.size() - 1)), 2);
        EXPECT_EQ(lines(c.text), c.lines);
    }
}

// The fonts have no tab: a tab is a space wherever the font meets it, in
// a line drawn, measured, cut, or broken into lines.
TEST_F(FontFixture, ATabIsDrawnMeasuredAndBrokenAtAsASpace)
{
    const auto drawn = [&](const char* text, int width) {
        test::RecordingGraphics g;
        font.DrawPageIn(&g, text, 0, 0, 0, width, 0);
        std::vector<std::pair<int, int>> places;
        for (const test::DrawnRegion& r : g.regions)
            places.emplace_back(r.dx, r.dy);
        return std::make_pair(spelled(g), places);
    };
    const struct {
        const char* tabbed;
        const char* spaced;
        int width;
    } cases[] = {
        {"a\tb", "a b", 100},
        {"aaa\tbbb", "aaa bbb", 30},
        {"\tab", " ab", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spaced);
        EXPECT_EQ(drawn(c.tabbed, c.width), drawn(c.spaced, c.width));
        font.UpdateStringSizeEN(c.spaced);
        const int spacedWidth = font.GetStringSize();
        font.UpdateStringSizeEN(c.tabbed);
        EXPECT_EQ(font.GetStringSize(), spacedWidth);
        EXPECT_EQ(font.InitPage(c.tabbed, c.width), font.InitPage(c.spaced, c.width));
    }
    int pos = 0;
    EXPECT_EQ(CLumoraFont::GetChar("\t", pos), ' ');
}

TEST_F(FontFixture, TextsCutToAWidthKeepOneEnd)
{
    struct Case
    {
        std::string text;
        int width;
        std::string end, front;
    };
    // Letters advance 6, dots 3.
    const Case cases[] = {
        {"abcdef", 36, "abcdef", "abcdef"},
        {"abcdef", 35, "abcd..", "..def"},
        {"ab cdefgh", 25, "ab...", "..fgh"},
        {"abcdef", 14, "a..", "..f"},
        {"abc", 0, ".", "."},
        {"ab", 5, ".", "."},
        {"", 0, "", ""},
        // Whole characters go, never part of one.
        {"ab\xC3\x91" "cd", 21, "ab..", "..cd"},
        {"ab\xC3\x91" "cd", 24, "ab\xC3\x91..", "..cd"},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 15, "\xE6\x97\xA5..", "..\xE8\xAA\x9E"},
    };
    for (const Case& c : cases) {
        std::string end = c.text, front = c.text;
        EXPECT_EQ(std::string(font.CutEnd(&end[0], c.width)), c.end) << c.text << " at " << c.width;
        EXPECT_EQ(std::string(font.CutFront(&front[0], c.width)), c.front) << c.text << " at " << c.width;
    }
    test::RecordingGraphics g;
    font.DrawString(&g, "abcdef", 0, 0, 0, 35);
    EXPECT_EQ(spelled(g), "abcd..");
    font.DrawString(&g, nullptr, 0, 0, 0, 35);
    font.DrawStringEx(&g, nullptr, 0, 0, 0, 35);
    EXPECT_EQ(g.regions.size(), 6u);
}

TEST_F(FontFixture, TheMarqueeEntersFromTheMiddleAgainOnceThrough)
{
    font.UpdateStringSize("abc", false);
    test::RecordingGraphics g;
    std::vector<int> starts;
    for (int frame = 0; frame < 40; ++frame) {
        g.regions.clear();
        font.DrawScrollString(&g, "abc", 100, 50, 40);
        starts.push_back(g.regions.empty() ? -1 : g.regions[0].dx);
    }
    EXPECT_EQ(starts[0], 119);
    EXPECT_EQ(starts[1], 118);
    // Offset 39 passes 20 + 18 and starts over.
    EXPECT_EQ(starts[39], 119);
    EXPECT_EQ(g.GetClipLeft(), 0);
    EXPECT_EQ(g.GetClipRight(), 480);
}

TEST_F(FontFixture, LinkPositionsFollowTheLineBreaks)
{
    int out[4] = {-1, -1, -1, -1};
    font.InitLinkPosition("ab\ncd", 10, 20, 100, 3, 5, out);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[1], 34);
    EXPECT_EQ(out[2], 22);
    EXPECT_EQ(out[3], 34);
    font.InitLinkPosition("abcd", 10, 20, 100, 1, 3, out);
    EXPECT_EQ(out[0], 16);
    EXPECT_EQ(out[2], 28);
    font.InitLinkPosition(nullptr, 0, 0, 100, 0, 1, out);
}

TEST(LumoraFontColours, TextColourKindsPickTheirPairOfTheTable)
{
    struct Case
    {
        int kind;
        unsigned first, second;
    };
    const Case cases[] = {{2, 0xFFFFFF00u, 0xFFFFFF00u}, {4, 0x00000000u, 0x00000000u},
                          {8, 0x0000FF00u, 0x0000FF00u}, {16, 0x00000000u, 0xFFFFFF00u},
                          {32, 0xFFFFFF00u, 0x00000000u}, {0, 0xFF000000u, 0xFFFFFF00u},
                          {3, 0xFF000000u, 0xFFFFFF00u}};
    CLumoraFont font;
    for (const Case& c : cases) {
        font.SetTextColor(c.kind);
        EXPECT_EQ(font.GetTextColor(0), c.first) << c.kind;
        EXPECT_EQ(font.GetTextColor(1), c.second) << c.kind;
    }
}

} // namespace
