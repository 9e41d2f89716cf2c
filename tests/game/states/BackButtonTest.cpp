// The menus' back button: its pressed look, and a click that asks the menus
// to leave their current page.

#include "states/BackButton.h"

#include "DialogFixtures.h"

#include "common/draw2d/AnimObject2D.h"
#include "states/CMenuStateMachine.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"

#include <gtest/gtest.h>

using test::PaintedQuad;

namespace {

// Gives each test an initialised button on top of the dialog fixture. No menu exists yet, so a
// test creates the ones it needs as locals.
class BackButtonTest : public test::DialogRecordingTest
{
protected:
    void SetUp() override
    {
        test::DialogRecordingTest::SetUp();
        Back.Initialize();
    }

    // The slider flag is a global that one test sets to 3. Clearing it here keeps it from reaching
    // the next test even when an assertion ends that one early. The button lets go of its sprite
    // before the base fixture is torn down.
    void TearDown() override
    {
        g_isSlideBarDragging = 0;
        Back.Release();
        test::DialogRecordingTest::TearDown();
    }

    // The frame the button paints in its own pass; -1 when it paints none.
    int paintedFrame()
    {
        // Draw(true) lets the button open its own pass. Quads from other textures are filtered
        // out, and the remaining one is matched against frames 0 and 1, released and pressed.
        const std::vector<PaintedQuad> quads = withTexture(quadsOf([&] { Back.Draw(true); }), MENU_SHEET);
        if (quads.size() != 1)
            return -1;
        EXPECT_FLOAT_EQ(quads[0].left(), 120.0f);
        EXPECT_FLOAT_EQ(quads[0].top(), 580.0f);
        return menuFrameOf(quads[0], {0, 1});
    }

    BackButton Back;
};

} // namespace

TEST_F(BackButtonTest, LooksPressedWhileAFingerIsDownInTheBottomLeftCorner)
{
    GSMainMenu menu;
    // The corner spans x 0 to 70 and y 250 to 320 in the units of fingerAt, both ends included;
    // the other positions lie one unit outside. The last case is inside but has no finger down.
    const struct
    {
        int x, y;
        bool down;
        int frame;
    } cases[] = {
        {70, 320, true, 1}, {71, 320, true, 0}, {0, 250, true, 1}, {0, 249, true, 0},
        {-1, 300, true, 0}, {35, 321, true, 0}, {35, 300, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << (c.down ? " down" : " up"));
        fingerAt(c.x, c.y);
        if (c.down)
            mouse().PressButton(0);
        else
            mouse().ReleaseButton(0);
        nextFrame();
        EXPECT_EQ(paintedFrame(), c.frame);
    }
}

TEST_F(BackButtonTest, DrawsOnlyWhileAMenuIsUpAndInTheCallersPassWhenAsked)
{
    EXPECT_EQ(paintedFrame(), -1) << "no menu";
    // Constructing the menu is enough for the button to count it as up.
    GSIGMMenu pauseMenu;
    EXPECT_EQ(paintedFrame(), 0);

    // In the caller's pass: the quad goes with the caller's.
    const std::vector<PaintedQuad> quads = quadsOf([&] {
        Root::GetSingleton()->m_graphics->StartUIRender();
        Back.Draw(false);
        Root::GetSingleton()->m_graphics->EndUIRender();
    });
    ASSERT_EQ(withTexture(quads, MENU_SHEET).size(), 1u);
    EXPECT_FLOAT_EQ(quads[0].left(), 120.0f);
}

TEST_F(BackButtonTest, AClickPopsTheMenuPageOnEveryUpdateUntilItIsLeft)
{
    // The click is remembered, not used up: one OnClick gives 1, 2 and 3 pops over three updates.
    // A click made while a slider is dragged is dropped and does not take effect once the drag
    // ends.
    GSMainMenu menu;
    Back.Update();
    EXPECT_EQ(menu.GetPendingPops(), 0) << "no click yet";

    g_isSlideBarDragging = 3;
    Back.OnClick();
    Back.Update();
    EXPECT_EQ(menu.GetPendingPops(), 0) << "a dragged slider takes the tap";

    g_isSlideBarDragging = 0;
    Back.OnClick();
    Back.Update();
    EXPECT_EQ(menu.GetPendingPops(), 1);
    Back.Update();
    EXPECT_EQ(menu.GetPendingPops(), 2) << "the click stays until the page deletes the button";

    // Both menus up: each is asked.
    GSIGMMenu pauseMenu;
    Back.Update();
    EXPECT_EQ(menu.GetPendingPops(), 3);
    EXPECT_EQ(pauseMenu.GetPendingPops(), 1);
}

TEST_F(BackButtonTest, InitializesOnceAndReleasesToUninitialised)
{
    AnimObject2D* sprite = Back.m_pMenuSprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(Back.m_initialized);
    // A second Initialize must keep the same sprite. A second Release has to cope with the sprite
    // already gone, and the position survives both.
    Back.Initialize();
    EXPECT_EQ(Back.m_pMenuSprite, sprite);
    Back.Release();
    EXPECT_EQ(Back.m_pMenuSprite, nullptr);
    EXPECT_FALSE(Back.m_initialized);
    Back.Release();
    EXPECT_EQ(Back.m_posX, 120);
    EXPECT_EQ(Back.m_posY, 580);
}
