// A menu page's rows as DrawAllMenuItems paints them on the recording
// driver: where the rows and their highlights go, the chosen row sliding
// out, the letters' colours and wave, the title, and the link row.

#include "game/states/menu/MenuPageFixture.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"

#include <gtest/gtest.h>

#include <algorithm>

using test::PaintedQuad;
using test::TestPage;

namespace {

// Each test here draws a page into a list of recorded quads and measures those. The helpers narrow
// that list to one sheet, one row or one letter, so places and colours are compared as exact
// numbers instead of as pixels.
class MenuRows : public test::MenuPageTest
{
protected:
    void SetUp() override
    {
        // The base step registers the sheet that the sprite's pictures are found by in the quads,
        // so it runs before the sprite is loaded.
        MenuPageTest::SetUp();
        ASSERT_TRUE(Highlight.Load("data/2d/main_menu2.bsprite", true));
    }

    static Font* menuFont() { return FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU); }
    // Takes the row's place back from its touch rectangle, which begins 51 above it: a row at 150
    // has a top of 99, and 99 + 51 = 150. The rectangle is filled in by drawing, so the page must
    // have been laid out first.
    static int rowTop(const CMenuState& page, int i) { return static_cast<int>(page.m_pItems[i].hitRect.top) + 51; }

    static vuz::u32 colorOf(const PaintedQuad& q)
    {
        // Only the first corner is read. The parts are packed as 0xAARRGGBB, the form in which
        // menu_colors and the font's colour are compared.
        const vuz::video::SColor c = q.v[0].Color;
        return c.getAlpha() << 24 | c.getRed() << 16 | c.getGreen() << 8 | c.getBlue();
    }

    // The glyphs painted between two design rows.
    std::vector<PaintedQuad> glyphsBetween(const std::vector<PaintedQuad>& quads, float top, float bottom) const
    {
        std::vector<PaintedQuad> found;
        // A glyph belongs to the band that holds its top edge, with the lower bound included and
        // the upper one not, so glyphs hanging out of the band below still count.
        for (const PaintedQuad& q : withTexture(quads, MENU_FONT_SHEET))
            if (q.top() >= top && q.top() < bottom)
                found.push_back(q);
        return found;
    }

    static float leftmost(const std::vector<PaintedQuad>& quads)
    {
        // With no quads the result stays 1e9, far off the screen.
        float left = 1e9f;
        for (const PaintedQuad& q : quads)
            left = std::min(left, q.left());
        return left;
    }

    // The glyphs of one item drawn alone at (300, 300).
    std::vector<PaintedQuad> itemGlyphs(const CMenuState& page, TMenuItem& item, bool wave, bool colourful)
    {
        // The quads come back in the order they were painted, one for each visible letter, so a
        // test can pair them with the letters by index.
        return withTexture(quadsOf([&] {
                               GFX_StartUIRender();
                               page.DrawOneMenuItem(&item, 300, 300, 0, wave, colourful, 1.0f);
                               GFX_EndUIRender();
                           }),
                           MENU_FONT_SHEET);
    }

    AnimObject2D Highlight;
};

TEST_F(MenuRows, ShortWindowsSpreadTheirRowsAndEveryRowGetsItsTouchRectangle)
{
    const int h = menuFont()->GetDefaultCharHeight();
    const struct
    {
        // With GAP at 80 the rows stand 120 apart for a window of two, 96 for three and 80 for
        // four, each on top of the letters' height.
        int rows, gap;
    } cases[] = {{2, GAP * 3 / 2}, {3, GAP * 6 / 5}, {4, GAP}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        TestPage page(4, c.rows);
        layOut(page);
        for (int i = 0; i < c.rows; ++i) {
            // The rectangle is centred on ITEM_X and reaches further down than up: the first row,
            // at 150, gets 337 to 943 across and 99 to 221 down.
            const TMenuItem::Rect& r = page.m_pItems[i].hitRect;
            const float rowY = static_cast<float>(ITEM_Y + i * (h + c.gap));
            EXPECT_FLOAT_EQ(r.left, ITEM_X - 303.0f);
            EXPECT_FLOAT_EQ(r.right, ITEM_X + 303.0f);
            EXPECT_FLOAT_EQ(r.top, rowY - 51);
            EXPECT_FLOAT_EQ(r.bottom, rowY + 71);
        }
        for (int i = c.rows; i < 4; ++i)
            EXPECT_FLOAT_EQ(page.m_pItems[i].hitRect.bottom, 0.0f) << "outside the window: not drawn";
    }
}

TEST_F(MenuRows, HiddenRowsCloseUp)
{
    const int h = menuFont()->GetDefaultCharHeight();
    TestPage page(3, 3);
    page.hide(1);
    // The window was worked out by the constructor while every row could be seen, so it is worked
    // out again after hiding one. Its last index is still 2, because the hidden row takes up none
    // of the window.
    page.ResetVisibleWindow();
    ASSERT_EQ(page.m_nLastVisible, 2);
    const std::vector<PaintedQuad> quads = layOut(page);
    EXPECT_FLOAT_EQ(page.m_pItems[1].hitRect.bottom, 0.0f);
    // Two rows are shown, yet their gap is the 96 of a window of three, not the 120 of a window of
    // two: the spacing goes by the window's size.
    EXPECT_EQ(rowTop(page, 2), ITEM_Y + h + GAP * 6 / 5) << "the second row";
    EXPECT_EQ(withTexture(quads, MENU_FONT_SHEET).size(), 8u) << "two rows of PLAY";
}

TEST_F(MenuRows, EachRowHasItsHighlightAndTheSelectedRowTheLitOne)
{
    TestPage page(3, 3);
    page.m_nSelected = 1;
    const std::vector<PaintedQuad> bars = withTexture(layOut(page, &Highlight), MENU2_SHEET);
    ASSERT_EQ(bars.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // The quads arrive in row order, one bar to a row, which is what lets i index both the
        // bars and the page's items.
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(bars[i].left(), ITEM_X - 300.0f);
        EXPECT_FLOAT_EQ(bars[i].right(), ITEM_X + 300.0f);
        EXPECT_FLOAT_EQ(bars[i].top(), rowTop(page, i) - 14.0f);
        // Frame 4's picture lies at the top of the sheet, frame 5's below it.
        const float v = std::min({bars[i].v[0].TCoords.Y, bars[i].v[2].TCoords.Y});
        // The lit bar's picture begins 76 pixels down a sheet 1024 high, about 0.0742. One pixel
        // is about 0.001, so the tolerance is a tenth of a pixel and cannot confuse the two
        // frames.
        EXPECT_NEAR(v, i == 1 ? 76.0f / 1024 : 0.0f, 1e-4f);
    }
}

TEST_F(MenuRows, TheChosenRowSlidesRightWithItsAnimatedHighlight)
{
    TestPage page(3, 3);
    page.m_nSelected = 1;
    // This first pass is only there to fill in the touch rectangles, which rowTop reads on the
    // next line.
    layOut(page);
    const float rowY = static_cast<float>(rowTop(page, 1));
    const float restingLeft = leftmost(glyphsBetween(layOut(page), rowY - 20, rowY + 40));

    Highlight.SetAnimation(1, -1, true);
    page.m_bActionPending = 1;
    // A quarter of the way through its slide the row stands 240 right of its resting place;
    // letters and highlight must move by the same amount.
    page.m_fActionProgress = 0.25f;
    const std::vector<PaintedQuad> quads = layOut(page, &Highlight);
    EXPECT_FLOAT_EQ(leftmost(glyphsBetween(quads, rowY - 20, rowY + 40)), restingLeft + 240.0f);

    // Only the chosen row's pictures have this top edge. They are kept in painting order: the
    // streak at 640 - 300 + 240 - 130 = 450, then the bar at 580.
    std::vector<float> lefts;
    for (const PaintedQuad& q : withTexture(quads, MENU2_SHEET))
        if (q.top() == rowY - 14)
            lefts.push_back(q.left());
    // Animation 1's first frame: its streak, then the lit bar at the origin.
    EXPECT_EQ(lefts, (std::vector<float>{ITEM_X - 300 + 240 - 130.0f, ITEM_X - 300 + 240.0f}));
    // The sprite is shared by the rows and belongs to the caller, so drawing must leave the
    // endless loop set above and the draw flags as they were.
    EXPECT_EQ(Highlight.m_loops, -1);
    EXPECT_EQ(Highlight.m_drawFlags, 0);
}

TEST_F(MenuRows, LettersTakeTheirOwnColoursAndAHashIsASpace)
{
    TestPage page(1, 1);
    TMenuItem& item = page.m_pItems[0];
    item.text = L"AB#C";
    Font* font = menuFont();
    // A colour unlike white, so that a font left in a letter's colour or reset to a default would
    // be noticed.
    font->SetFontColor(0xFF123456u);
    const std::vector<PaintedQuad> glyphs = itemGlyphs(page, item, false, true);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(colorOf(glyphs[0]), menu_colors[item.letterColors[0]]);
    EXPECT_EQ(colorOf(glyphs[1]), menu_colors[item.letterColors[1]]);
    // The hash paints no glyph but still uses up a colour: C is the third glyph and the fourth
    // character, so it takes entry 3.
    EXPECT_EQ(colorOf(glyphs[2]), menu_colors[item.letterColors[3]]);
    EXPECT_EQ(font->GetFontColor(), 0xFF123456u) << "restored";
    item.text = L"AB C";
    const std::vector<PaintedQuad> spaced = itemGlyphs(page, item, false, true);
    ASSERT_EQ(spaced.size(), 3u);
    EXPECT_FLOAT_EQ(spaced[2].left(), glyphs[2].left()) << "the same place as after a space";

    for (const PaintedQuad& q : itemGlyphs(page, item, false, false))
        EXPECT_EQ(colorOf(q), 0xFF123456u) << "not colourful: the font's colour";
    // The font is the one held by the FontManager, so it is handed back white, as the title test
    // expects to find it.
    font->SetFontColor(0xFFFFFFFFu);
}

TEST_F(MenuRows, TheWaveLiftsEachLetterByOneMoreOrLessAndTurnsPastThree)
{
    const struct
    {
        // Direction 0 steps by -1 and 1 by +1, and the step turns once a height is beyond three
        // either way. From -2 upwards that gives -2 to 4, then 3; a start at 4 turns at once.
        // Without the vertical flag the offset is ignored and the wave starts from 0.
        int offset, dir;
        bool vertical;
        std::vector<float> heights;
    } cases[] = {
        {0, 0, true, {0, -1, -2, -3, -4, -3, -2, -1, 0, 1}},
        {4, 1, true, {4, 3, 2, 1, 0, -1, -2, -3, -4, -3}},
        {-2, 1, true, {-2, -1, 0, 1, 2, 3, 4, 3, 2, 1}},
        {4, 1, false, {0, 1, 2, 3, 4, 3, 2, 1, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " " << c.dir << " " << c.vertical);
        TestPage page(1, 1);
        TMenuItem& item = page.m_pItems[0];
        item.text = L"PLAYPLAYPL";
        page.m_nWaveOffset = c.offset;
        page.m_nWaveDir = c.dir;
        page.m_bWaveVertical = c.vertical;
        // The same letters without the wave are the baseline, so only the wave is left in the
        // differences. Positive heights are lower on the screen.
        const std::vector<PaintedQuad> still = itemGlyphs(page, item, false, true);
        const std::vector<PaintedQuad> waving = itemGlyphs(page, item, true, true);
        ASSERT_EQ(still.size(), 10u);
        ASSERT_EQ(waving.size(), 10u);
        std::vector<float> heights;
        for (size_t j = 0; j < still.size(); ++j)
            heights.push_back(waving[j].top() - still[j].top());
        EXPECT_EQ(heights, c.heights);
    }
}

TEST_F(MenuRows, TheTitleIsCyanInTheFontsPlaceAndWithoutOneNothingIsDrawn)
{
    TestPage page(1, 1);
    Font* font = menuFont();
    const auto drawTitle = [&] {
        return withTexture(quadsOf([&] {
                               GFX_StartUIRender();
                               page.DrawMenuTitle(font, 640, 40, Font::ALIGN_CENTER);
                               GFX_EndUIRender();
                           }),
                           MENU_FONT_SHEET);
    };
    // The page has no title yet, and the same drawing must cope with that before one is set.
    EXPECT_TRUE(drawTitle().empty());
    page.m_pTitle = L"TITLE";
    const std::vector<PaintedQuad> glyphs = drawTitle();
    ASSERT_EQ(glyphs.size(), 5u);
    for (const PaintedQuad& q : glyphs)
        EXPECT_EQ(colorOf(q), 0xFF00FFFFu);
    EXPECT_NEAR((leftmost(glyphs) + glyphs.back().right()) / 2, 640.0f, 20.0f);
    EXPECT_EQ(font->GetFontColor(), 0xFFFFFFFFu);
}

TEST_F(MenuRows, TheLinkRowShowsItsPictureInsteadOfItsText)
{
    TestPage page(3, 3);
    // This string is what marks row 1 as the link row; the page has no other sign of it.
    page.m_pItems[1].text = LangMgr::GetString(LangMgr::TEXT_MENU, 277);
    ASSERT_NE(page.m_pItems[1].text, nullptr);
    AnimObject2D link;
    ASSERT_TRUE(link.Load("data/2d/main_menu2.bsprite", true));
    const std::vector<PaintedQuad> quads = quadsOf([&] {
        GFX_StartUIRender();
        page.DrawAllMenuItems(ITEM_X, 40, ITEM_X, ITEM_Y, GAP, nullptr, &link, Font::ALIGN_CENTER);
        GFX_EndUIRender();
    });
    const float rowY = static_cast<float>(rowTop(page, 1));
    EXPECT_TRUE(glyphsBetween(quads, rowY - 20, rowY + 40).empty());
    EXPECT_EQ(glyphsBetween(quads, rowTop(page, 0) - 20.0f, rowTop(page, 0) + 40.0f).size(), 4u);
    // No highlight is passed, so the only quad that can come from this sheet is the link's
    // picture.
    const std::vector<PaintedQuad> pictures = withTexture(quads, MENU2_SHEET);
    ASSERT_EQ(pictures.size(), 1u);
    // Frame 0 is centred on its origin.
    EXPECT_FLOAT_EQ(pictures[0].left(), 650.0f - 36);
    // The picture's origin is at 650 across and 20 above the row, and it reaches 36 to the left of
    // and above that point.
    EXPECT_FLOAT_EQ(pictures[0].top(), rowY - 20 - 36);
}

TEST_F(MenuRows, AlternateScalingWidensEverySecondLetterOfAWord)
{
    TestPage page(1, 1);
    Font* font = menuFont();
    const int plain = font->GetCharWidth(L'A') + font->GetCharWidth(L'B') + font->GetCharWidth(L' ') +
                      font->GetCharWidth(L'C') + font->GetCharWidth(L'D');
    EXPECT_EQ(page.GetOneMenuItemWidth(L"AB CD"), plain);

    // The counting starts again after a space, so B and D are widened while A and C are not. The
    // widths at double scale are taken from the font itself, which must be back at 1 before the
    // plain letters are measured.
    page.m_bAlternateScale = true;
    SCALE_BETWEEN_CHARS = 2.0f;
    font->SetScale(2.0f);
    const int wideB = font->GetCharWidth(L'B');
    const int wideD = font->GetCharWidth(L'D');
    font->SetScale(1.0f);
    const int expected = font->GetCharWidth(L'A') + wideB + font->GetCharWidth(L' ') + font->GetCharWidth(L'C') + wideD;
    EXPECT_GT(expected, plain);
    EXPECT_EQ(page.GetOneMenuItemWidth(L"AB CD"), expected);
    EXPECT_FLOAT_EQ(font->GetScale(), 1.0f) << "restored";
}

using MenuRowsDeathTest = MenuRows;

// EXPECT_DEATH runs the drawing in a child process and matches its message as a pattern, hence the
// escaped brackets. GoogleTest runs suites whose names end in DeathTest before the others.
TEST_F(MenuRowsDeathTest, ARowWithoutTextStops)
{
    TestPage page(2, 2);
    page.m_pItems[1].text = nullptr;
    EXPECT_DEATH(layOut(page), "m_pItems\\[i\\].text");
}

} // namespace
