// A menu page and a slider drawn on the real GL ES driver with the generated
// fonts and pictures, read back from the game's turned screen.

#include "states/menu/CMenuState.h"
#include "states/menu/ScrollBar.h"

#include "game/states/MenuScreenDrawingTest.h"
#include "game/states/menu/MenuPageFixture.h"

#include "common/draw2d/AnimObject2D.h"
#include "utility/Math.h"

#include <gtest/gtest.h>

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

} // namespace
