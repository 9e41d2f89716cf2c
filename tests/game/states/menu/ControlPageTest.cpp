// The controls page: the tilt slider placed from the motion setting and
// setting it, the pad's scheme buttons in both owners with their pictures,
// and the scheme, motion and reorientation saved on leaving.

#include "OptionPagesFixture.h"

#include "states/menu/MSControlMenu.h"

#include <cmath>

namespace {

using test::OptionPagesTest;

// A test that opens the page several times deletes the state manager between rounds, so each round
// starts from a new page and owner.
class ControlPage : public OptionPagesTest
{
protected:
    MSControlMenu* openIn(bool pause)
    {
        pause ? inPauseMenu() : inMainMenu();
        return open<MSControlMenu>();
    }

    // The pad sheet's quads drawn with their top-left corner at x, y 480.
    int stickQuadsAt(const std::vector<test::PaintedQuad>& quads, float x)
    {
        int count = 0;
        // Each comparison adds 1 or 0, so a button drawn with two pictures on the same spot counts
        // as 2. The 8 pixels of tolerance are far less than the distance between the buttons.
        for (const test::PaintedQuad& quad : withTexture(quads, "data/2d/stick_buttons.png"))
            count += std::fabs(quad.left() - x) < 8 && std::fabs(quad.top() - 480) < 8;
        return count;
    }
};

TEST_F(ControlPage, TheSliderStartsAtTheMotionSettingAndSetsIt)
{
    // The motion setting runs from -0.5 to 0.5 and the slider from 0 to its width, so 0.2 stands
    // at 0.7 of the bar: 140 on one 200 wide. It is set before the page opens, as the slider takes
    // its place then.
    for (float motion : {0.0f, -0.5f, 0.5f, 0.2f}) {
        SCOPED_TRACE(motion);
        SetMotionSensor(motion);
        MSControlMenu* page = openIn(false);
        ASSERT_FALSE(IsResourceError());
        const float width = page->m_pMotionBar->GetBarWidth();
        ASSERT_GT(width, 200.0f);
        EXPECT_EQ(page->m_pMotionBar->m_nValue, static_cast<int>(width * (motion + 0.5f)));
        EXPECT_EQ(page->m_pMotionBar->m_nX, 450);
        EXPECT_EQ(page->m_pMotionBar->m_nY, 210);
        SAFE_DELETE(GSManager::Instance());
    }
    MSControlMenu* page = openIn(false);
    // The slider's value is a whole number, so the width is cut to one as well. With the fraction
    // kept, the right end would come out slightly below 0.5.
    const float end = static_cast<float>(static_cast<int>(page->m_pMotionBar->GetBarWidth()));
    drag(*page->m_pMotionBar, -30);
    EXPECT_FLOAT_EQ(GetMotionSensor(), page->m_pMotionBar->m_nValue / end - 0.5f);
    EXPECT_EQ(played("SFX/MENUBAR"), 1) << "once let go of";
    // The drag goes further than the bar has room for, so the value must stop at the end and give
    // exactly 0.5.
    drag(*page->m_pMotionBar, 400, 3);
    EXPECT_FLOAT_EQ(GetMotionSensor(), 0.5f);
    EXPECT_EQ(played("SFX/MENUBAR"), 2);
}

// A finger down on a scheme's button sets it; the one in use plays nothing.
TEST_F(ControlPage, TheSchemeButtonsSetThePadsScheme)
{
    struct Case
    {
        const char* what;
        bool pause;
        int x, y;
        int scheme; // -1: unchanged
    };
    // In the main menu the rows 210 and 280 still hit while 209 and 281 miss; in the pause menu
    // 279 hits and 280 already misses. The last case of each owner presses where only the other
    // owner has its button.
    const Case cases[] = {
        {"main, fixed, top-left", false, 230, 210, 0},     {"main, floating, top-left", false, 320, 210, 1},
        {"main, floating, bottom-right", false, 380, 280, 1}, {"main, fixed, bottom-right", false, 290, 280, 0},
        {"main, between", false, 305, 240, -1},            {"main, below", false, 250, 281, -1},
        {"main, above", false, 350, 209, -1},              {"main, the pause menu's fixed", false, 200, 240, -1},
        {"pause, fixed", true, 165, 210, 0},               {"pause, floating", true, 310, 279, 1},
        {"pause, below", true, 200, 280, -1},              {"pause, the main menu's floating", true, 350, 240, -1},
    };
    for (const Case& c : cases) {
        // Starting from both schemes makes each button pressed once as a change and once as the
        // scheme already in use, which must be silent.
        for (int from : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.what << ", from " << from);
            touchpad_mode = from;
            openIn(c.pause);
            fingerAt(c.x, c.y);
            mouse().PressButton(0);
            frame();
            const int expected = c.scheme < 0 ? from : c.scheme;
            EXPECT_EQ(touchpad_mode, expected);
            const int sounds = expected != from ? 1 : 0;
            EXPECT_EQ(played("SFX/BROWSE"), sounds);
            EXPECT_EQ(played("SFX/WORMHOP2"), sounds);
            mouse().ReleaseButton(0);
            frame();
            SAFE_DELETE(GSManager::Instance());
        }
    }
}

TEST_F(ControlPage, WhileTheSliderIsDraggedTheSchemeButtonsDoNothing)
{
    openIn(false);
    // The drag mark is set by hand. The finger then goes to a spot inside the floating button,
    // where a press would otherwise choose scheme 1.
    g_isSlideBarDragging = 5;
    fingerAt(350, 240);
    mouse().PressButton(0);
    nextFrame();
    top()->Update();
    EXPECT_EQ(touchpad_mode, 0);
    mouse().ReleaseButton(0);
}

// Both schemes' buttons, and the chosen look over the one in use.
TEST_F(ControlPage, ThePageShowsBothSchemesAndMarksTheOneInUse)
{
    for (bool pause : {false, true}) {
        for (int scheme : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (pause ? "pause menu, " : "main menu, ") << scheme);
            touchpad_mode = scheme;
            openIn(pause);
            const std::vector<test::PaintedQuad> quads = quadsOf([] { states().Draw(); });
            // The pause menu's buttons stand 150 pixels further left than the main menu's.
            const float fixedX = pause ? 470.0f : 620.0f;
            const float floatingX = pause ? 670.0f : 820.0f;
            // The scheme in use is drawn twice on its place, the plain button and the chosen look,
            // and the other one once.
            EXPECT_EQ(stickQuadsAt(quads, fixedX), scheme == 0 ? 2 : 1);
            EXPECT_EQ(stickQuadsAt(quads, floatingX), scheme == 1 ? 2 : 1);
            SAFE_DELETE(GSManager::Instance());
        }
    }
}

TEST_F(ControlPage, LeavingSavesTheSchemeTheMotionAndReorientation)
{
    SetReorientationEnabled(false);
    MSControlMenu* page = openIn(false);
    drag(*page->m_pMotionBar, 400, 3);
    // Without this wait the press on the scheme button below would be ignored and the scheme saved
    // unchanged.
    frames(6); // the slider no longer counts as dragged
    fingerAt(350, 240);
    mouse().PressButton(0);
    frame();
    mouse().ReleaseButton(0);
    frame();
    sound()->SetBGMVolume(0.9f); // another page's field: not written here
    leave();
    ASSERT_EQ(topName(), "MSMainMenu");
    std::vector<int> expected = fieldsOf(KNOWN_OPTIONS);
    // Just three fields differ from the known options: the scheme is 1, full right on the slider
    // is stored as 1000, and reorientation is 0. The volume keeps its old value in the file
    // although it was changed in memory.
    expected[2] = 1;
    expected[4] = 1000;
    expected[5] = 0;
    EXPECT_EQ(savedFields(), expected);
    // The setting is global and outlives the fixture, so it is put back for the tests that follow.
    SetReorientationEnabled(true);
}

} // namespace
