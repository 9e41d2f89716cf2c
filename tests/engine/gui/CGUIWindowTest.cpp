/*
 * Tests a window's title buttons, closing, dragging, place among its siblings and painting. Input
 * goes through the environment or straight to OnEvent, while a recording parent logs what the
 * window passes up and can take the close event or act on it. A click on the close button climbs
 * to the window, which sends its parent a closed event and removes itself unless the answer is
 * true. Mouse positions are in screen coordinates, whereas the expected window rectangles are
 * relative to the parent. Windows added through the environment belong to the tree; those built
 * directly without a parent must be dropped by the test.
 */
#include "GuiTestSupport.h"
#include "RecordingGuiTest.h"
#include "RecordingSpriteBank.h"
#include "engine/gui/FakeFont.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/os.h"
#include "gui/CGUIWindow.h"
#include "gui/IGUIButton.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;
typedef core::position2d<s32> Point;

// Windows go into a recording parent at (10, 10, 210, 210).
class GuiWindow : public test::RecordingGuiTest
{
protected:
    GuiWindow() : RecordingGuiTest(Rect(10, 10, 210, 210)) {}

    // The tree owns the window, so the returned pointer is good only until the window is removed
    // or closed.
    IGUIWindow* add(const Rect& r, bool modal = false) { return hub->addWindow(r, modal, L"Tools", parent); }
    // A child that says when it goes.
    void addContent(IGUIElement* window)
    {
        test::addRecording(env, window, "content", Rect(5, 30, 50, 50), &log);
    }
    // Finds the entry anywhere in the log. Tests that care about order or about extra entries
    // compare the whole log instead.
    bool logged(const std::string& entry) const { return std::count(log.begin(), log.end(), entry) > 0; }
    // The last child is the front one. The list must not be empty, because the result of getLast()
    // is dereferenced unchecked.
    const IGUIElement* lastChildOf(const IGUIElement* e) const { return *e->getChildren().getLast(); }
};

// One skin setup with the places expected for the title buttons of a window 200 wide. The close
// button ends 4 pixels from the right edge and the others follow leftwards with gaps of 2. For
// width 15 that gives 196 - 15 = 181, then 181 - 2 - 15 = 164, then 164 - 2 - 15 = 147.
struct TitleButtonsCase
{
    const char* name;
    // -1: the environment has no skin.
    s32 buttonWidth;
    Rect close, maximize, minimize;
};

// Needs no fixture, since each case builds its own environment: the skin has to be changed or
// taken away before the window is made.
TEST(GuiWindowButtons, TitleButtonsSitAtTheRightEdgeAndOnlyCloseShows)
{
    const TitleButtonsCase cases[] = {
        {"skin width 15", 15, Rect(181, 3, 196, 18), Rect(164, 3, 179, 18), Rect(147, 3, 162, 18)},
        {"no skin", -1, Rect(181, 3, 196, 18), Rect(164, 3, 179, 18), Rect(147, 3, 162, 18)},
        {"skin width 20", 20, Rect(176, 3, 196, 23), Rect(154, 3, 174, 23), Rect(132, 3, 152, 23)},
    };
    for (const TitleButtonsCase& c : cases) {
        test::RecordingVideoDriver* driver = new test::RecordingVideoDriver();
        CGUIEnvironment* env = new CGUIEnvironment(nullptr, driver, nullptr);
        IGUISkin* skin = env->getSkin();
        if (c.buttonWidth < 0)
            env->setSkin(nullptr);
        else
            skin->setSize(EGDS_WINDOW_BUTTON_WIDTH, c.buttonWidth);

        IGUIWindow* window = static_cast<IGUIEnvironment*>(env)->addWindow(Rect(0, 0, 200, 100));
        // The "?" tool tips are placeholders for the cases with a skin, whose texts are filled in
        // below. The maximize button carries the restore text, not a maximize one.
        struct Expected
        {
            IGUIButton* button;
            Rect rect;
            bool visible;
            const wchar_t* toolTip;
        } expected[] = {
            {window->getCloseButton(), c.close, true, c.buttonWidth < 0 ? L"Close" : L"?"},
            {window->getMaximizeButton(), c.maximize, false, c.buttonWidth < 0 ? L"Restore" : L"?"},
            {window->getMinimizeButton(), c.minimize, false, c.buttonWidth < 0 ? L"Minimize" : L"?"},
        };
        // The skin pointer was fetched before setSkin(nullptr), so it is used only in the cases
        // where the environment kept that skin.
        if (c.buttonWidth >= 0) {
            expected[0].toolTip = skin->getDefaultText(EGDT_WINDOW_CLOSE);
            expected[1].toolTip = skin->getDefaultText(EGDT_WINDOW_RESTORE);
            expected[2].toolTip = skin->getDefaultText(EGDT_WINDOW_MINIMIZE);
        }
        ASSERT_EQ(3u, window->getChildren().size()) << c.name;
        for (const Expected& e : expected) {
            ASSERT_NE(nullptr, e.button) << c.name;
            EXPECT_EQ(window, e.button->getParent()) << c.name;
            EXPECT_EQ(EGUI_ELEMENT_BUTTON, e.button->getType()) << c.name;
            EXPECT_EQ(e.rect, e.button->getRelativePosition()) << c.name;
            EXPECT_EQ(e.visible, e.button->isVisible()) << c.name;
            EXPECT_TRUE(e.button->isSubElement()) << c.name;
            EXPECT_FALSE(e.button->isTabStop()) << c.name;
            EXPECT_EQ(-1, e.button->getID()) << c.name;
            EXPECT_STREQ(L"", e.button->getText()) << c.name;
            EXPECT_STREQ(e.toolTip, e.button->getToolTipText().c_str()) << c.name;
        }
        // The environment goes first, as it was built on the driver.
        env->drop();
        driver->drop();
    }
}

TEST_F(GuiWindow, TitleButtonsShowTheSkinsIconsInTheSymbolColour)
{
    test::RecordingSpriteBank* bank = new test::RecordingSpriteBank();
    IGUISkin* skin = env->getSkin();
    skin->setSpriteBank(bank);
    skin->setIcon(EGDI_WINDOW_CLOSE, 7);
    skin->setIcon(EGDI_WINDOW_RESTORE, 8);
    skin->setIcon(EGDI_WINDOW_MINIMIZE, 9);
    // The maximize button is expected to show the restore icon, 8. This different number makes a
    // mix-up of the two icons visible.
    skin->setIcon(EGDI_WINDOW_MAXIMIZE, 10);
    skin->setColor(EGDC_WINDOW_SYMBOL, video::SColor(255, 1, 2, 3));
    IGUIWindow* window = add(Rect(0, 0, 200, 100));

    struct Case
    {
        IGUIButton* button;
        u32 sprite;
    } cases[] = {{window->getCloseButton(), 7}, {window->getMaximizeButton(), 8}, {window->getMinimizeButton(), 9}};
    for (const Case& c : cases) {
        // Maximize and minimize start hidden and would not draw otherwise.
        c.button->setVisible(true);
        // Exactly one sprite in both states: the icon has to be set for the button's pressed look
        // as well as for its normal one.
        for (bool pressed : {false, true}) {
            c.button->setPressed(pressed);
            bank->Draws.clear();
            c.button->draw();
            ASSERT_EQ(1u, bank->Draws.size()) << c.sprite << pressed;
            EXPECT_EQ(c.sprite, bank->Draws[0].index) << pressed;
            EXPECT_EQ(video::SColor(255, 1, 2, 3), bank->Draws[0].color) << pressed;
            EXPECT_FALSE(bank->Draws[0].loop) << pressed;
        }
    }

    // A skin without a bank leaves the buttons without sprites.
    skin->setSpriteBank(nullptr);
    // Built while the skin has no bank. The bank is put back before drawing, so the empty result
    // shows that a window takes its sprites when it is made, not when it is drawn.
    IGUIWindow* plain = add(Rect(0, 0, 200, 100));
    skin->setSpriteBank(bank);
    bank->Draws.clear();
    plain->getCloseButton()->draw();
    EXPECT_TRUE(bank->Draws.empty());
    bank->drop();
}

TEST_F(GuiWindow, AWindowIsATabGroupWithItsCaptionFromTheEnvironment)
{
    IGUIWindow* window = add(Rect(0, 0, 200, 100));
    EXPECT_EQ(EGUI_ELEMENT_WINDOW, window->getType());
    EXPECT_STREQ("window", window->getTypeName());
    EXPECT_EQ(parent, window->getParent());
    EXPECT_TRUE(window->isTabGroup());
    EXPECT_TRUE(window->isTabStop());
    EXPECT_GT(window->getTabOrder(), 0);
    EXPECT_STREQ(L"Tools", window->getText());

    // The constructor itself leaves the caption empty.
    CGUIWindow* bare = new CGUIWindow(env, nullptr, 3, Rect(0, 0, 200, 100));
    EXPECT_STREQ(L"", bare->getText());
    EXPECT_EQ(3, bare->getID());
    bare->drop();
}

TEST_F(GuiWindow, TitleButtonsKeepTheirDistanceFromTheRightEdge)
{
    IGUIWindow* window = add(Rect(0, 0, 200, 100));
    // 100 wider and 50 higher: the buttons move right by 100, the close button from 181 to 281,
    // and their tops stay at 3.
    window->setRelativePosition(Rect(0, 0, 300, 150));
    EXPECT_EQ(Rect(281, 3, 296, 18), window->getCloseButton()->getRelativePosition());
    EXPECT_EQ(Rect(264, 3, 279, 18), window->getMaximizeButton()->getRelativePosition());
    EXPECT_EQ(Rect(247, 3, 262, 18), window->getMinimizeButton()->getRelativePosition());
}

TEST_F(GuiWindow, AClickOnCloseRemovesTheWindowUnlessTheParentKeepsIt)
{
    struct Case
    {
        const char* name;
        bool parentKeeps;
    } cases[] = {{"the parent answers false", false}, {"the parent answers true", true}};
    for (const Case& c : cases) {
        log.clear();
        // takenKinds lists the GUI events that the parent answers with true. Emptying it keeps the
        // last case's setting out of this one.
        recordingParent()->takenKinds.clear();
        if (c.parentKeeps)
            recordingParent()->takenKinds.push_back(EGUI_EVENT_ELEMENT_CLOSED);
        IGUIWindow* window = add(Rect(0, 0, 200, 100));
        addContent(window);
        std::vector<SEvent> closed;
        recordingParent()->onEvent = [&closed](const SEvent& e) {
            if (e.eventType == EET_GUI_EVENT && e.GUIEvent.kind == EGUI_EVENT_ELEMENT_CLOSED)
                closed.push_back(e);
        };

        // The close button is at (191, 13, 206, 28) on the screen.
        env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 198, 20));
        EXPECT_TRUE(env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 198, 20))) << c.name;

        ASSERT_EQ(1u, closed.size()) << c.name;
        // When the parent did not keep the window, it is destroyed by now. Its address may still
        // be compared, but nothing may be called through it.
        EXPECT_EQ(window, closed[0].GUIEvent.caller) << c.name;
        EXPECT_EQ(nullptr, closed[0].GUIEvent.element) << c.name;
        // The callback refers to the vector of this round, so it has to go before the vector does.
        recordingParent()->onEvent = nullptr;
        // The window uses up the click itself; the parent hears of the close and not of the
        // button.
        EXPECT_FALSE(logged("parent:gui5")) << c.name;
        EXPECT_EQ(!c.parentKeeps, logged("content:destroyed")) << c.name;
        EXPECT_EQ(c.parentKeeps ? 1u : 0u, parent->getChildren().size()) << c.name;
        // A window that was kept would add to the child count of a later round.
        if (c.parentKeeps)
            window->remove();
    }
}

// The close runs inside the button's own event handling: the button calls the window, and the
// window removes itself and thereby the button. Both have to stay alive until those calls have
// returned, even if the tree held the last reference.
TEST_F(GuiWindow, TheClosePathOutlivesTheWindowAndItsButtonWhenNothingElseHoldsThem)
{
    // Plain: the tree alone holds window and button. Modal: the screen goes
    // with its window, and the focus moves off the window to its close button.
    for (bool modal : {false, true}) {
        log.clear();
        IGUIWindow* window = add(Rect(0, 0, 200, 100), modal);
        addContent(window);
        if (modal) {
            EXPECT_TRUE(env->setFocus(window->getCloseButton()));
        }
        // One child in both rounds: the window itself, or the modal screen that holds it.
        ASSERT_EQ(1u, parent->getChildren().size());

        test::clickByKey(window->getCloseButton());

        // The closed event is kind 4. It must reach the parent although the window is gone by the
        // end of the click.
        EXPECT_TRUE(logged("parent:gui4")) << modal;
        EXPECT_TRUE(parent->getChildren().empty()) << modal;
        EXPECT_TRUE(logged("content:destroyed")) << modal;
    }
}

// Here the window leaves the tree while it is still waiting for the parent's answer, so whatever
// it does afterwards must cope with having been removed already.
TEST_F(GuiWindow, AParentMayRemoveTheWindowWhileItHearsOfTheClose)
{
    IGUIWindow* window = add(Rect(0, 0, 200, 100));
    addContent(window);
    recordingParent()->onEvent = [window](const SEvent& e) {
        if (e.eventType == EET_GUI_EVENT && e.GUIEvent.kind == EGUI_EVENT_ELEMENT_CLOSED)
            window->remove();
    };
    test::clickByKey(window->getCloseButton());
    // The callback holds a pointer to the window that has just gone.
    recordingParent()->onEvent = nullptr;
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_TRUE(logged("content:destroyed"));
}

// There is no parent to ask and no tree to leave, so the three title buttons are still there
// afterwards. The window takes the click all the same and answers true.
TEST_F(GuiWindow, AWindowWithoutAParentStaysAfterItsCloseClick)
{
    CGUIWindow* window = new CGUIWindow(env, nullptr, -1, Rect(0, 0, 200, 100));
    test::clickByKey(window->getCloseButton());
    EXPECT_EQ(3u, window->getChildren().size());
    EXPECT_TRUE(window->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, window->getCloseButton())));
    window->drop();
}

TEST_F(GuiWindow, OtherClicksAndGuiEventsGoToTheParent)
{
    IGUIWindow* window = add(Rect(0, 0, 200, 100));
    // The parent takes these two kinds, so a true from the window shows that it hands back the
    // parent's answer.
    recordingParent()->takenKinds = {EGUI_EVENT_BUTTON_CLICKED, EGUI_EVENT_HOVERED};
    // Clicks from the other title buttons, from a foreign element and from no element at all: just
    // the close button's click has a meaning to the window.
    IGUIElement* callers[] = {window->getMinimizeButton(), window->getMaximizeButton(), parent, nullptr};
    for (IGUIElement* caller : callers) {
        log.clear();
        EXPECT_TRUE(window->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, caller)));
        EXPECT_EQ(test::EventLog{"parent:gui5"}, log);
    }
    log.clear();
    EXPECT_TRUE(window->OnEvent(test::gui(EGUI_EVENT_HOVERED, window)));
    // The key and the wheel are not taken by the parent, so its false comes back. 0x41 is 65, as
    // logged below.
    EXPECT_FALSE(window->OnEvent(test::key(0x41)));
    EXPECT_FALSE(window->OnEvent(test::mouse(EMIE_MOUSE_WHEEL, 50, 50)));
    EXPECT_EQ((test::EventLog{"parent:hovered", "parent:key65", "parent:mouse7"}), log);
    EXPECT_EQ(1u, parent->getChildren().size());
}

TEST_F(GuiWindow, APressAnywhereDragsTheWindowUntilTheRelease)
{
    // At (30, 30, 130, 90) on the screen; the title bar ends near y 47.
    IGUIWindow* window = add(Rect(20, 20, 120, 80));
    // y 70 is well below the title bar, so the body serves as a handle too.
    EXPECT_TRUE(window->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 50, 70)));
    EXPECT_TRUE(window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 60, 75)));
    // Moved by the way the mouse went, (10, 5), from (20, 20). The next move is measured from (60,
    // 75), not from the press: (-2, 5) leads to (28, 30).
    EXPECT_EQ(Rect(30, 25, 130, 85), window->getRelativePosition());
    EXPECT_TRUE(window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 58, 80)));
    EXPECT_EQ(Rect(28, 30, 128, 90), window->getRelativePosition());

    EXPECT_TRUE(window->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 58, 80)));
    log.clear();
    // Without a drag a move is of no use to the window, which passes it on and returns the
    // parent's false.
    EXPECT_FALSE(window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 90, 90)));
    EXPECT_EQ(Rect(28, 30, 128, 90), window->getRelativePosition());
    EXPECT_EQ(test::EventLog{"parent:mouse6"}, log);

    // Losing the focus ends a drag too.
    window->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 50, 70));
    // Stands in for the release, which a window that has lost the focus may not get to see.
    window->OnEvent(test::gui(EGUI_EVENT_FOCUS_LOST, window));
    window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 90, 90));
    EXPECT_EQ(Rect(28, 30, 128, 90), window->getRelativePosition());
}

// The mouse position decides, not the window's rectangle. A move counts for x and y from 11 to
// 209, and at x 11 the window goes to 20 + 11 - 100 = -69, partly out of its parent. A refused
// move is still taken, so the answer is true either way.
TEST_F(GuiWindow, ADragStopsOffTheParentShrunkByOnePixelAndJumpsOnReturn)
{
    // The parent is (10, 10, 210, 210) on the screen.
    struct Case
    {
        const char* name;
        Point to;
        bool moves;
    } cases[] = {
        {"left edge", Point(10, 100), false}, {"one in from the left", Point(11, 100), true},
        {"right edge", Point(210, 100), false}, {"one in from the right", Point(209, 100), true},
        {"top edge", Point(100, 10), false},  {"one in from the top", Point(100, 11), true},
        {"bottom edge", Point(100, 210), false}, {"one in from the bottom", Point(100, 209), true},
        {"far outside", Point(-50, 400), false},
    };
    IGUIWindow* window = add(Rect(20, 20, 120, 80));
    for (const Case& c : cases) {
        // Each case starts from the same place, whatever the one before did.
        window->setRelativePosition(Rect(20, 20, 120, 80));
        window->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 100));
        EXPECT_TRUE(window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, c.to.X, c.to.Y))) << c.name;
        const Rect expected = c.moves ? Rect(20 + c.to.X - 100, 20 + c.to.Y - 100, 120 + c.to.X - 100,
                                             80 + c.to.Y - 100)
                                      : Rect(20, 20, 120, 80);
        EXPECT_EQ(expected, window->getRelativePosition()) << c.name;
        window->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, c.to.X, c.to.Y));
    }

    // Back inside, the first move covers the whole way from the last accepted point.
    window->setRelativePosition(Rect(20, 20, 120, 80));
    window->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 100));
    // This point and the next are outside and leave the last accepted point at (100, 100). The
    // return to (130, 110) then moves the window by (30, 10) at once, from (20, 20) to (50, 30).
    window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 5, 100));
    window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 300, 50));
    window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 130, 110));
    EXPECT_EQ(Rect(50, 30, 150, 90), window->getRelativePosition());
}

// No parent means no limits: (-40, 1000) lies (-50, 990) from the press, and the window goes the
// whole way.
TEST_F(GuiWindow, AWindowWithoutAParentDragsAnywhere)
{
    CGUIWindow* window = new CGUIWindow(env, nullptr, -1, Rect(0, 0, 200, 100));
    window->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 10, 10));
    window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, -40, 1000));
    EXPECT_EQ(Rect(-50, 990, 150, 1090), window->getRelativePosition());
    window->drop();
}

TEST_F(GuiWindow, APressOrTheFocusInsideBringsTheWindowToTheFront)
{
    IGUIWindow* first = add(Rect(0, 0, 100, 100));
    addContent(first);
    IGUIWindow* second = add(Rect(50, 50, 150, 150));
    // The content was added after the three title buttons, so it is the last child.
    IGUIElement* content = *first->getChildren().getLast();
    ASSERT_EQ(second, lastChildOf(parent));

    // Focus elsewhere, or without a caller, leaves the order.
    EXPECT_FALSE(first->OnEvent(test::gui(EGUI_EVENT_FOCUSED, second)));
    EXPECT_FALSE(first->OnEvent(test::gui(EGUI_EVENT_FOCUSED, nullptr)));
    EXPECT_EQ(second, lastChildOf(parent));

    EXPECT_TRUE(env->setFocus(content));
    EXPECT_EQ(first, lastChildOf(parent));
    EXPECT_TRUE(logged("parent:focused"));

    // A title button counts as inside the window just like its content.
    EXPECT_TRUE(env->setFocus(second->getCloseButton()));
    EXPECT_EQ(second, lastChildOf(parent));

    // A press brings the window forward by itself, without any change of focus being asked for.
    EXPECT_TRUE(first->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 60, 60)));
    EXPECT_EQ(first, lastChildOf(parent));

    // Without a parent the focused event is not taken, and nothing is passed on.
    CGUIWindow* alone = new CGUIWindow(env, nullptr, -1, Rect(0, 0, 200, 100));
    EXPECT_FALSE(alone->OnEvent(test::gui(EGUI_EVENT_FOCUSED, alone)));
    alone->drop();
}

TEST_F(GuiWindow, ADisabledWindowPassesEverythingOn)
{
    IGUIWindow* window = add(Rect(20, 20, 120, 80));
    window->setEnabled(false);
    // This makes the parent answer true to the mouse events. The click below still gets false,
    // because GUI events are answered by takenKinds, which this test does not fill.
    recordingParent()->answer = true;
    log.clear();
    EXPECT_TRUE(window->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 50, 50)));
    EXPECT_TRUE(window->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 60, 60)));
    EXPECT_FALSE(window->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, window->getCloseButton())));
    EXPECT_EQ((test::EventLog{"parent:mouse0", "parent:mouse6", "parent:gui5"}), log);
    EXPECT_EQ(Rect(20, 20, 120, 80), window->getRelativePosition());
    // Even the close button's click has been passed on as a plain click, so the window is still
    // there.
    EXPECT_EQ(1u, parent->getChildren().size());
}

// Draws one window with a logging child and compares the recorded calls with what the skin paints
// by itself. Because the window hangs under the root, its local and screen positions are the same.
class GuiWindowDrawing : public GuiWindow
{
protected:
    // At (100, 50, 300, 200) on the screen: under the root.
    GuiWindowDrawing() : window(hub->addWindow(Rect(100, 50, 300, 200), false, L"Tools")) { addContent(window); }

    // The background the skin paints for the window, as calls.
    std::vector<test::DriverCall> skinBackground()
    {
        IGUISkin* skin = env->getSkin();
        driver->Calls.clear();
        skin->draw3DWindowBackground(window, true, skin->getColor(EGDC_ACTIVE_BORDER), window->getAbsolutePosition(),
                                     &window->getAbsoluteClippingRect());
        std::vector<test::DriverCall> calls = driver->Calls;
        driver->Calls.clear();
        return calls;
    }
    // Empties the three records first, so that they hold this one drawing and nothing else.
    void draw()
    {
        log.clear();
        font->Draws.clear();
        driver->Calls.clear();
        window->draw();
    }
    // The window's own calls begin with the skin's background.
    void expectBackground(const std::vector<test::DriverCall>& background)
    {
        ASSERT_FALSE(background.empty());
        ASSERT_GE(driver->Calls.size(), background.size());
        for (size_t i = 0; i < background.size(); ++i) {
            EXPECT_EQ(background[i].what, driver->Calls[i].what) << i;
            EXPECT_EQ(background[i].dest, driver->Calls[i].dest) << i;
            EXPECT_EQ(background[i].leftUp, driver->Calls[i].leftUp) << i;
            EXPECT_EQ(background[i].rightDown, driver->Calls[i].rightDown) << i;
        }
    }

    IGUIWindow* window;
};

TEST_F(GuiWindowDrawing, TheCaptionGoesInTheTitleBarBesideTheButtons)
{
    IGUISkin* skin = env->getSkin();
    // The title bar lies 2 pixels inside the window (100, 50, 300, 200) and is 17 high. This call
    // records too, which does no harm because skinBackground clears the list.
    EXPECT_EQ(Rect(102, 52, 298, 69), skin->draw3DWindowBackground(window, true, skin->getColor(EGDC_ACTIVE_BORDER),
                                                                   window->getAbsolutePosition(), nullptr));
    const std::vector<test::DriverCall> background = skinBackground();
    draw();
    expectBackground(background);
    ASSERT_EQ(1u, font->Draws.size());
    const test::FontDraw& caption = font->Draws[0];
    EXPECT_EQ(L"Tools", caption.text);
    // Starts 2 pixels into the title bar, at 104, and ends at 278, short of the close button,
    // whose left edge is at 100 + 181 = 281.
    EXPECT_EQ(Rect(104, 52, 278, 69), caption.position);
    EXPECT_EQ(skin->getColor(EGDC_ACTIVE_CAPTION), caption.color);
    EXPECT_FALSE(caption.hcenter);
    EXPECT_TRUE(caption.vcenter);
    ASSERT_TRUE(caption.clipped);
    EXPECT_EQ(window->getAbsoluteClippingRect(), caption.clip);
    EXPECT_EQ(test::EventLog{"content:draw"}, log);

    // A focused window looks the same.
    env->setFocus(window);
    draw();
    expectBackground(background);
    EXPECT_EQ(1u, font->Draws.size());
}

TEST_F(GuiWindowDrawing, WithoutACaptionOrAFontOnlyTheTextIsMissing)
{
    // Taken once for both halves of the test, since neither the caption nor the font has a share
    // in the background.
    const std::vector<test::DriverCall> background = skinBackground();
    window->setText(L"");
    draw();
    expectBackground(background);
    EXPECT_TRUE(font->Draws.empty());
    EXPECT_EQ(test::EventLog{"content:draw"}, log);

    window->setText(L"Tools");
    env->getSkin()->setFont(nullptr, EGDF_WINDOW);
    // Taking away the window font alone could leave the default font to draw the caption.
    env->getSkin()->setFont(nullptr, EGDF_DEFAULT);
    draw();
    expectBackground(background);
    EXPECT_TRUE(font->Draws.empty());
    EXPECT_EQ(test::EventLog{"content:draw"}, log);
}

TEST_F(GuiWindowDrawing, AnInvisibleWindowDrawsNothing)
{
    window->setVisible(false);
    draw();
    EXPECT_TRUE(driver->Calls.empty());
    EXPECT_TRUE(font->Draws.empty());
    // The content's draw would be logged here, so the empty log shows that hiding the window hides
    // its children.
    EXPECT_TRUE(log.empty());
}

} // namespace
