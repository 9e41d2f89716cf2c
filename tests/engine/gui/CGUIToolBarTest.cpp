/*
 * Tests how a tool bar places itself in its parent, lays out the buttons added to it, and keeps or
 * passes on mouse events. The fixture runs an environment on a driver that records draw calls,
 * with fixed sizes and a fake font so that positions can be worked out by hand. Mouse events
 * mostly enter through the environment and climb from the element hit to the recording parent,
 * whose log shows what the bar let through. Bars and buttons belong to the element tree; the
 * fixture drops the environment first, then its own references to icons, font and driver.
 */
#include "engine/gui/FakeFont.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"
#include "engine/video/TestTexture.h"

#include "core/os.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIToolBar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;
using test::EventLog;
using test::mouse;

namespace {

typedef core::rect<s32> Rect;

// Bars 26 high; button captions 10 pixels a glyph; a recording parent at the
// screen's top left corner, 300 wide.
class GuiToolBar : public ::testing::Test
{
protected:
    GuiToolBar()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env),
          font(new test::FakeFont(10, 12)), icon(new test::TestTexture("icon", {16, 16})),
          pressedIcon(new test::TestTexture("pressed", {16, 16}))
    {
        // The timer is shared by the whole process, so it is put at a known value before the
        // environment is used.
        os::Timer::setTime(0);
        env->getSkin()->setSize(EGDS_MENU_HEIGHT, 26);
        env->getSkin()->setFont(font, EGDF_BUTTON);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(0, 0, 300, 200), &log);
    }
    ~GuiToolBar() override
    {
        env->drop();
        icon->drop();
        pressedIcon->drop();
        font->drop();
        driver->drop();
    }

    bool post(s32 kind, s32 x, s32 y) { return env->postEventFromUser(mouse(kind, x, y)); }
    // Counts the parent's log entries with exactly this text, so "mouse0" looks for
    // "parent:mouse0". The count runs from the last time the log was cleared.
    size_t heard(const std::string& what) const
    {
        return static_cast<size_t>(std::count(log.begin(), log.end(), "parent:" + what));
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    // The same object as env, seen through the interface, which lets the tests leave out trailing
    // arguments.
    IGUIEnvironment* hub;
    test::FakeFont* font;
    test::TestTexture* icon;
    test::TestTexture* pressedIcon;
    EventLog log;
    test::RecordingElement* parent;
};

TEST_F(GuiToolBar, BarsStackAtTheTopOfAParentAtTheScreensCornerOnly)
{
    struct Case
    {
        const char* where;
        Rect parentRect;
        // 26 when the second bar stacks under the first, 0 when it lands on the same place.
        s32 secondTop;
    } cases[] = {
        {"at the screen's corner", Rect(0, 0, 300, 200), 26},
        {"moved right", Rect(20, 0, 320, 200), 0},
        {"moved down", Rect(0, 10, 300, 210), 0},
        // A new bar starts 10 wide: it must not count itself.
        {"as wide as a new bar", Rect(0, 0, 10, 200), 26},
    };
    for (const Case& c : cases) {
        IGUIElement* holder = test::addRecording(env, env->getRootGUIElement(), "holder", c.parentRect, nullptr);
        IGUIToolBar* first = hub->addToolBar(holder, 1);
        IGUIToolBar* second = hub->addToolBar(holder, 2);
        EXPECT_EQ(EGUI_ELEMENT_TOOL_BAR, first->getType()) << c.where;
        EXPECT_STREQ("toolBar", first->getTypeName());
        EXPECT_EQ(holder, first->getParent());
        const s32 width = c.parentRect.getWidth();
        EXPECT_EQ(Rect(0, 0, width, 26), first->getRelativePosition()) << c.where;
        EXPECT_EQ(Rect(0, c.secondTop, width, c.secondTop + 26), second->getRelativePosition()) << c.where;
        // Takes both bars along, so the next case starts without them.
        holder->remove();
    }
}

TEST_F(GuiToolBar, OnlyFullWidthElementsAtTheTopPushABarDown)
{
    // Too narrow, then starting lower than the free area: neither counts.
    test::addRecording(env, parent, "narrow", Rect(0, 0, 299, 40), nullptr);
    test::addRecording(env, parent, "low", Rect(0, 50, 300, 60), nullptr);
    test::addRecording(env, parent, "menu", Rect(0, 0, 300, 12), nullptr);
    // The menu spans the full 300 and starts at the top, so the free area begins at 12 and the bar
    // ends at 12 + 26 = 38.
    EXPECT_EQ(Rect(0, 12, 300, 38), hub->addToolBar(parent)->getRelativePosition());
}

TEST_F(GuiToolBar, WithoutASkinTheBarTakesTheClassicSkinsSizes)
{
    // A second environment on the same driver. The height of 26 set on the fixture's skin has no
    // part here, and the bar comes out 30 high.
    CGUIEnvironment* bare = new CGUIEnvironment(nullptr, driver, nullptr);
    bare->setSkin(nullptr);
    IGUIToolBar* bar = static_cast<IGUIEnvironment*>(bare)->addToolBar();
    EXPECT_EQ(Rect(0, 0, 320, 30), bar->getRelativePosition());
    // Neither the bar nor its skinless button draws anything.
    bar->addButton(1, L"Go");
    driver->Calls.clear();
    bar->draw();
    EXPECT_TRUE(driver->Calls.empty());
    bare->drop();
}

TEST_F(GuiToolBar, TheBarKeepsSpanningItsParent)
{
    IGUIToolBar* bar = hub->addToolBar(parent);
    // The left edge and width asked for are given up at once; no resize of the parent is needed to
    // bring the bar back to 0 to 300.
    bar->setRelativePosition(Rect(40, 0, 90, 26));
    EXPECT_EQ(Rect(0, 0, 300, 26), bar->getRelativePosition());

    parent->setRelativePosition(Rect(0, 0, 250, 200));
    EXPECT_EQ(Rect(0, 0, 250, 26), bar->getRelativePosition());
    EXPECT_EQ(Rect(0, 0, 250, 26), bar->getAbsolutePosition());
}

TEST_F(GuiToolBar, ImageButtonsLineUpThreeApartWithEightPixelsAroundTheImage)
{
    IGUIToolBar* bar = hub->addToolBar(parent);
    // A button is 16 + 8 = 24 wide and the next one starts 3 further on: 8, 8 + 27 = 35, 35 + 27 =
    // 62. The values double as button IDs.
    const s32 lefts[] = {8, 35, 62};
    std::vector<IGUIButton*> buttons;
    for (s32 left : lefts) {
        IGUIButton* button = bar->addButton(left, nullptr, nullptr, icon);
        buttons.push_back(button);
        EXPECT_EQ(Rect(left, 2, left + 24, 24), button->getRelativePosition());
        EXPECT_EQ(bar, button->getParent());
        EXPECT_EQ(left, button->getID());
        // The bar's child list holds the only reference.
        EXPECT_EQ(1, button->getReferenceCount());
    }
    // Each button shows the image pressed too while it has no pressed image.
    EXPECT_EQ(1 + 2 * 3, icon->getReferenceCount());
    EXPECT_EQ(3u, bar->getChildren().size());

    // Taking a button away leaves the others and the next place as they were.
    buttons[1]->remove();
    // The next place is 62 + 24 + 3 = 89, not the gap left at 35. The tree held the only reference
    // to the removed button, so buttons[1] must not be used any more.
    EXPECT_EQ(Rect(89, 2, 113, 24), bar->addButton(4, nullptr, nullptr, icon)->getRelativePosition());
    EXPECT_EQ(Rect(62, 2, 86, 24), buttons[2]->getRelativePosition());
}

TEST_F(GuiToolBar, AButtonGetsOnlyTheSettingsGiven)
{
    IGUIToolBar* bar = hub->addToolBar(parent);
    IGUIButton* plain = bar->addButton(1, nullptr, nullptr, icon);
    EXPECT_STREQ(L"", plain->getText());
    EXPECT_TRUE(plain->getToolTipText().empty());
    EXPECT_FALSE(plain->isPushButton());
    EXPECT_FALSE(plain->isAlphaChannelUsed());

    // By its caption alone this button would be 4 * 10 + 8 = 48 wide; the image makes it 16 + 8 =
    // 24.
    IGUIButton* full = bar->addButton(2, L"Save", L"Saves the level", icon, pressedIcon, true, true);
    EXPECT_STREQ(L"Save", full->getText());
    EXPECT_EQ(core::stringw(L"Saves the level"), full->getToolTipText());
    EXPECT_TRUE(full->isPushButton());
    EXPECT_TRUE(full->isAlphaChannelUsed());
    // One reference is the fixture's and one the button's.
    EXPECT_EQ(2, pressedIcon->getReferenceCount());
    // With an image the caption does not size the button.
    EXPECT_EQ(24, full->getRelativePosition().getWidth());
}

TEST_F(GuiToolBar, AButtonWithoutAnImageIsSizedByItsCaptionElseTheSkinsButtonWidth)
{
    // Neither the caption (48) nor the icon (24) gives this width, so a button 50 wide must have
    // it from the skin.
    env->getSkin()->setSize(EGDS_BUTTON_WIDTH, 50);
    IGUIToolBar* bar = hub->addToolBar(parent);
    IGUIButton* open = bar->addButton(1, L"Open");
    IGUIButton* blank = bar->addButton(2);
    IGUIButton* image = bar->addButton(3, nullptr, nullptr, icon);
    // "Open" is 40 wide; the buttons keep 2 pixels from the bar's top and bottom.
    EXPECT_EQ(Rect(8, 2, 56, 24), open->getRelativePosition());
    // "Open" takes 40 + 8 = 48 and ends at 56, so the blank button runs from 59 to 109 and the
    // image button starts at 112.
    EXPECT_EQ(Rect(59, 2, 109, 24), blank->getRelativePosition());
    EXPECT_EQ(Rect(112, 2, 136, 24), image->getRelativePosition());

    // Without any font the caption cannot be measured.
    env->getSkin()->setFont(nullptr, EGDF_BUTTON);
    // The default font goes too, so that no font is left to stand in for the button font.
    env->getSkin()->setFont(nullptr, EGDF_DEFAULT);
    EXPECT_EQ(Rect(139, 2, 189, 24), bar->addButton(4, L"Open")->getRelativePosition());
}

TEST_F(GuiToolBar, APressOnTheFreeAreaStopsAtTheBarAndEverythingElsePasses)
{
    IGUIToolBar* bar = hub->addToolBar(parent);
    // The buttons cover x 8 to 32 and 35 to 59, which puts x 33 in the gap between them.
    bar->addButton(1, nullptr, nullptr, icon);
    bar->addButton(2, nullptr, nullptr, icon);

    // Between the buttons, then on the bar's last row and column.
    EXPECT_TRUE(post(EMIE_LMOUSE_PRESSED_DOWN, 33, 10));
    EXPECT_TRUE(post(EMIE_LMOUSE_PRESSED_DOWN, 299, 25));
    EXPECT_EQ(0u, heard("mouse0"));

    const s32 passing[] = {EMIE_RMOUSE_PRESSED_DOWN, EMIE_LMOUSE_LEFT_UP, EMIE_MOUSE_MOVED, EMIE_MOUSE_WHEEL};
    for (s32 kind : passing) {
        log.clear();
        // The result is not checked, since the log already tells that the event reached the parent
        // exactly once.
        post(kind, 33, 10);
        EXPECT_EQ(1u, heard("mouse" + std::to_string(kind))) << kind;
    }

    // A press outside its clipping rectangle, sent to the bar directly, is not its own.
    log.clear();
    // Calling OnEvent skips the environment's search for the element under the mouse, which would
    // not find the bar at y 100, as it ends at 26.
    EXPECT_FALSE(bar->OnEvent(mouse(EMIE_LMOUSE_PRESSED_DOWN, 150, 100)));
    EXPECT_EQ(1u, heard("mouse0"));

    // A disabled bar keeps nothing back.
    log.clear();
    bar->setEnabled(false);
    EXPECT_FALSE(bar->OnEvent(mouse(EMIE_LMOUSE_PRESSED_DOWN, 33, 10)));
    EXPECT_EQ(1u, heard("mouse0"));
}

TEST_F(GuiToolBar, AButtonsClickReachesTheBarsParent)
{
    IGUIToolBar* bar = hub->addToolBar(parent);
    IGUIButton* button = bar->addButton(5, nullptr, nullptr, icon);
    IGUIElement* caller = nullptr;
    parent->onEvent = [&caller](const SEvent& e) {
        if (e.eventType == EET_GUI_EVENT && e.GUIEvent.kind == EGUI_EVENT_BUTTON_CLICKED)
            caller = e.GUIEvent.caller;
    };
    // Press and release both fall on the button, which covers (8, 2, 32, 24).
    post(EMIE_LMOUSE_PRESSED_DOWN, 20, 10);
    post(EMIE_LMOUSE_LEFT_UP, 20, 10);
    // The 5 is the kind of a click event; that the button's ID is 5 as well is a coincidence.
    EXPECT_EQ(1u, heard("gui5"));
    EXPECT_EQ(button, caller);
}

TEST_F(GuiToolBar, DrawsTheSkinsToolBarUnderItsButtonsWhileVisible)
{
    // Away from the screen's corner, so local and screen positions differ: the bar's (0, 0, 200,
    // 26) becomes (20, 30, 220, 56).
    IGUIElement* holder = test::addRecording(env, env->getRootGUIElement(), "holder", Rect(20, 30, 220, 130), nullptr);
    IGUIToolBar* bar = hub->addToolBar(holder);
    bar->addButton(1, nullptr, nullptr, icon);
    driver->Calls.clear();
    bar->draw();
    // front() and back() below need at least one call, so an empty list has to end the test here.
    ASSERT_FALSE(driver->Calls.empty());
    // The bar's pane comes first, clipped to the bar; the button's image last.
    const test::DriverCall& pane = driver->Calls.front();
    EXPECT_EQ("rectangle", pane.what);
    EXPECT_TRUE(pane.clipped);
    EXPECT_EQ(Rect(20, 30, 220, 56), pane.clip);
    EXPECT_EQ("image", driver->Calls.back().what);
    EXPECT_EQ(icon, driver->Calls.back().texture);

    bar->setVisible(false);
    driver->Calls.clear();
    bar->draw();
    EXPECT_TRUE(driver->Calls.empty());
}

TEST_F(GuiToolBar, TheFactoryMakesABarSpanningTheParent)
{
    // Made by type name and without an ID, hence the -1; the size still follows the parent, as
    // with addToolBar.
    IGUIElement* made = env->addGUIElement("toolBar", parent);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(EGUI_ELEMENT_TOOL_BAR, made->getType());
    EXPECT_EQ(-1, made->getID());
    EXPECT_EQ(Rect(0, 0, 300, 26), made->getRelativePosition());
}

} // namespace
