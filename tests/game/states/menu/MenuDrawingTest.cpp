// A menu page and a slider drawn on the real GL ES driver with the generated
// fonts and pictures, read back from the game's turned screen; Japanese rows
// as readable on their bars as Latin ones.

#include "states/menu/CMenuState.h"
#include "states/menu/ScrollBar.h"

#include "game/states/MenuScreenDrawingTest.h"
#include "game/states/menu/MenuPageFixture.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/text/LangMgr.h"
#include "utility/Math.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class MenuDrawing : public test::MenuScreenDrawingTest
{
protected:
    void SetUp() override
    {
        MenuScreenDrawingTest::SetUp();
        // The letters' colours are drawn from the game's one random
        // sequence: as at start-up, whatever ran before.
        Math::ResetRandom();
    }

    static bool black(test::Pixel p) { return p.r < 20 && p.g < 20 && p.b < 20; }
    // The plain bar's navy and the selected bar's bright blue.
    static bool navy(test::Pixel p) { return p.b > 40 && p.b < 110 && p.r < 60 && p.g < 70; }
    static bool brightBlue(test::Pixel p) { return p.b > 170 && p.r < 110 && p.g > 60; }
    static bool green(test::Pixel p) { return p.g > 120 && p.r < 200 && p.b < 90 && p.g > p.r; }
    // A letter: anything neither dark nor the bar's blue.
    static bool letter(test::Pixel p) { return (p.r > 150 || p.g > 150) && !(p.b > 170 && p.r < 110); }
};

TEST_F(MenuDrawing, APagesRowsShowTheirBarsAndLettersWhereTheyAre)
{
    test::TestPage page(3, 3);
    page.m_nSelected = 1;
    AnimObject2D highlight;
    ASSERT_TRUE(highlight.Load("data/2d/main_menu2.bsprite", true));
    clearScreen();
    GFX_StartUIRender();
    page.DrawAllMenuItems(640, 40, 640, 150, 100, &highlight, Font::ALIGN_CENTER);
    GFX_EndUIRender();

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const float rowY = page.m_pItems[i].hitRect.top + 51;
        // The bar, left of the letters, at the letters' height.
        const int bar = pixelsIn(380, rowY + 10, 500, rowY + 40, i == 1 ? brightBlue : navy);
        EXPECT_GT(bar, 300);
        EXPECT_GT(pixelsIn(560, rowY + 4, 720, rowY + 40, letter), 100) << "the letters";
        // Below this row's bar (72 high from 14 above the row), and beside
        // the rows: nothing.
        EXPECT_EQ(pixelsIn(380, rowY + 64, 900, rowY + 90, [](test::Pixel p) { return !black(p); }), 0);
        EXPECT_EQ(pixelsIn(120, rowY, 320, rowY + 44, [](test::Pixel p) { return !black(p); }), 0);
    }
}

TEST_F(MenuDrawing, TheSlidersFillStopsAtItsKnob)
{
    ScrollBar bar;
    bar.Init(300, 500);
    bar.m_nValue = 100;
    clearScreen();
    GFX_StartUIRender();
    bar.Draw();
    GFX_EndUIRender();
    // The knob's centre is 44 design pixels right of its place, 34 down.
    const float knobX = 300 + 100 * 2.25f + 44;
    EXPECT_GT(pixelsIn(310, 520, knobX - 40, 550, green), 500) << "filled left of the knob";
    EXPECT_EQ(pixelsIn(knobX + 40, 520, 900, 550, green), 0) << "the empty bar right of it";
    EXPECT_GT(pixelsIn(knobX + 40, 520, 900, 550, [](test::Pixel p) { return !black(p); }), 500) << "the bar";
}

// The letters of the rows, in the page's font, over their bars: the pixels
// that show a letter's own colour, not mixed into its outline and the bar.
bool letterInItsColour(test::Pixel p)
{
    for (vuz::u32 c : menu_colors) {
        const int r = static_cast<int>(c >> 16 & 0xFF), g = static_cast<int>(c >> 8 & 0xFF),
                  b = static_cast<int>(c & 0xFF);
        if (std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) < 60)
            return true;
    }
    return false;
}

// The info page's and the difficulty page's rows, in English and in
// Japanese, drawn over their bars (a fourth row takes the lit bar, whose blue
// is one of the letters' colours). Japanese letters are drawn as boldly as
// the Latin ones, so as many of their pixels show their colour as half the
// English row's at least; thin strokes melt into the outline and the bar.
TEST_F(MenuDrawing, JapaneseRowsShowTheirLettersColoursOnTheirBarsAsLatinRowsDo)
{
    const int HELP = 278, CREDITS = 279, NORMAL = 45;
    const int rows[] = {HELP, NORMAL, CREDITS};
    AnimObject2D highlight;
    ASSERT_TRUE(highlight.Load("data/2d/main_menu2.bsprite", true));
    int english[3] = {};
    for (int language : {LangMgr::LANG_EN, LangMgr::LANG_JP}) {
        SCOPED_TRACE(language);
        ASSERT_NO_FATAL_FAILURE(useLanguage(language));
        test::TestPage page(4, 4);
        for (int i = 0; i < 3; ++i)
            page.m_pItems[i].text = LangMgr::GetString(LangMgr::TEXT_MENU, rows[i]);
        page.m_nSelected = 3;
        clearScreen();
        GFX_StartUIRender();
        page.DrawAllMenuItems(640, 40, 640, 150, 100, &highlight, Font::ALIGN_CENTER);
        GFX_EndUIRender();
        for (int i = 0; i < 3; ++i) {
            const float rowY = page.m_pItems[i].hitRect.top + 51;
            const int coloured = pixelsIn(400, rowY, 880, rowY + 44, letterInItsColour);
            if (language == LangMgr::LANG_EN)
                english[i] = coloured;
            else
                EXPECT_GE(coloured * 2, english[i]) << "row " << rows[i] << ": " << coloured << " pixels against "
                                                    << english[i] << " in English";
        }
    }
    EXPECT_GT(english[0], 40);
    useLanguage(LangMgr::LANG_EN);
}

} // namespace
