// The options' slider: a finger grabs the knob only near its centre and
// drags it within the bar; the keys move it while it is held.

#include "states/menu/ScrollBar.h"

#include "game/states/menu/MenuPageFixture.h"

#include "common/draw2d/AnimObject2D.h"

#include <gtest/gtest.h>

using test::PaintedQuad;

namespace {

// Drives one ScrollBar through the menu fixture's simulated finger and keys and checks its value,
// hold state and painted quads. SetUp() places the bar at screen position 300, 450 with value 50,
// and the tests build on that start. Input is set first and then frame() runs, since the bar
// reacts only in Update(). Positions given to Init() and painted are screen pixels, while the
// finger, the knob's centre and m_nValue use logic pixels, 2.25 times larger.
class Slider : public test::MenuPageTest
{
protected:
    void SetUp() override
    {
        MenuPageTest::SetUp();
        Bar.Init(300, 450);
        // A fatal failure in SetUp() makes gtest skip the test body, so no test runs on a bar
        // without its sprite.
        ASSERT_NE(Bar.m_pSprite, nullptr);
        Bar.m_nValue = 50;
    }

    void frame()
    {
        nextFrame();
        Bar.Update();
    }

    // A finger put down on the knob's centre, moved by dx.
    void grab()
    {
        fingerAt(Bar.KnobCenterX(), Bar.KnobCenterY());
        mouse().PressButton(0);
        frame();
        ASSERT_TRUE(Bar.m_bDragging);
    }

    // Moves the finger from where it is now, so steps add up. Needs grab() first, or the bar
    // ignores the move.
    void dragBy(int dx)
    {
        fingerAt(mouse().m_cursorX + dx, mouse().m_cursorY);
        frame();
    }

    ScrollBar Bar;
};

TEST_F(Slider, TheKnobTravelsTheFillsWidthLessTheBarsEnd)
{
    // 641 / 2.25 - 20 is about 264.9, so the largest whole value is 264.
    EXPECT_NEAR(Bar.GetBarWidth(), 641 / 2.25f - 20, 1e-3f);
    EXPECT_EQ(Bar.KnobCenterX(), 300 * 4 / 9 + 50 - 25);
    EXPECT_EQ(Bar.KnobCenterY(), 450 * 4 / 9 + 15);
}

TEST_F(Slider, APressGrabsTheKnobWithinItsRadius)
{
    const struct
    {
        int dx, dy;
        // The squared distance decides: 14, 0 gives 196 and grabs, while 10, 10 gives 200 and -14,
        // -3 gives 205, and both miss.
        bool grabs;
    } cases[] = {{0, 0, true},   {14, 0, true},  {0, -14, true}, {10, 9, true},
                 {10, 10, false}, {15, 0, false}, {-14, -3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        fingerAt(Bar.KnobCenterX() + c.dx, Bar.KnobCenterY() + c.dy);
        mouse().PressButton(0);
        frame();
        EXPECT_EQ(Bar.m_bDragging, c.grabs);
        mouse().ReleaseButton(0);
        frame();
        EXPECT_FALSE(Bar.m_bDragging);
        EXPECT_EQ(Bar.m_nValue, 50);
    }
}

TEST_F(Slider, DraggingMovesTheKnobWithTheFingerWithinTheBar)
{
    grab();
    const struct
    {
        // Each move adds to the clamped value, and overshoot is forgotten: 50 + 30 = 80, then -200
        // stops at 0, and 60 more gives 60, not 0.
        int dx, value;
    } moves[] = {{30, 80}, {-200, 0}, {60, 60}, {400, 264}, {-4, 260}};
    for (const auto& m : moves) {
        dragBy(m.dx);
        EXPECT_EQ(Bar.m_nValue, m.value) << m.dx;
        EXPECT_EQ(g_isSlideBarDragging, 5);
    }
    // Released, the slider still counts as dragged for a few frames.
    mouse().ReleaseButton(0);
    std::vector<int> afterglow;
    for (int i = 0; i < 6; ++i) {
        frame();
        afterglow.push_back(g_isSlideBarDragging);
    }
    EXPECT_FALSE(Bar.m_bDragging);
    EXPECT_EQ(afterglow, (std::vector<int>{4, 3, 2, 1, 0, 0}));
}

TEST_F(Slider, TheKeysMoveAHeldKnobByOneWithinTheBar)
{
    keys().PressKey(test::RAW_RIGHT);
    frame();
    EXPECT_EQ(Bar.m_nValue, 50) << "not held";
    keys().ReleaseKey(test::RAW_RIGHT);

    grab();
    keys().PressKey(test::RAW_RIGHT);
    frame();
    frame();
    EXPECT_EQ(Bar.m_nValue, 52);
    keys().ReleaseKey(test::RAW_RIGHT);
    keys().PressKey(test::RAW_LEFT);
    // Set directly to put the knob at the left end, where the held key must not push it below 0.
    Bar.m_nValue = 0;
    frame();
    EXPECT_EQ(Bar.m_nValue, 0);
    keys().ReleaseKey(test::RAW_LEFT);
}

TEST_F(Slider, TheBarTheFillAndTheKnobArePaintedAtTheSlidersPlace)
{
    const std::vector<PaintedQuad> quads = withTexture(quadsOf([&] {
                                                           GFX_StartUIRender();
                                                           Bar.Draw();
                                                           GFX_EndUIRender();
                                                       }),
                                                       MENU2_SHEET);
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_FLOAT_EQ(quads[0].left(), 280.0f) << "the bar";
    EXPECT_FLOAT_EQ(quads[1].left(), 300.0f) << "the fill";
    EXPECT_FLOAT_EQ(quads[1].right(), 941.0f);
    // The value is scaled to screen pixels: 50 * 2.25 = 112.5 right of the fill's left edge.
    EXPECT_FLOAT_EQ(quads[2].left(), 300.0f + 50 * 2.25f) << "the knob";
    for (const PaintedQuad& q : quads)
        EXPECT_FLOAT_EQ(q.top(), 450.0f);
}

TEST_F(Slider, ReleasedItDrawsNothingAndStaysPut)
{
    Bar.Release();
    EXPECT_EQ(Bar.GetBarWidth(), 0.0f);
    EXPECT_TRUE(quadsOf([&] {
                    GFX_StartUIRender();
                    Bar.Draw();
                    GFX_EndUIRender();
                }).empty());
    // Init() must work again after Release().
    Bar.Init(300, 450);
    EXPECT_NE(Bar.m_pSprite, nullptr) << "loaded again";
}

} // namespace
