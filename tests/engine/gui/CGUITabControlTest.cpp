/*
 * Checks the tab control and its pages against exact pixels, events, reference counts and saved
 * attributes. A shared fixture builds one control inside a recording parent; the tests add pages,
 * send it mouse and button events, and compare its answers with what the fake font and the
 * recording driver noted while it drew. Tab changed events rise to the parent, where the fixture
 * keeps the active index found at that moment. Rectangle checks read the driver's latest record,
 * so a frame has to be drawn before them. The expected numbers rest on the fixture's rectangle,
 * skin sizes and glyph width, so changing one of these shifts many results.
 */
#include "engine/gui/FakeFont.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/os.h"
#include "gui/CGUIEnvironment.h"
#include "gui/CGUITab.h"
#include "gui/CGUITabControl.h"
#include "gui/IGUIButton.h"
#include "gui/IGUISkin.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

const s32 TAB_CHANGED = EGUI_EVENT_TAB_CHANGED;

// A tab control at (10,20)-(210,120) in a recording parent, with the default
// skin (button height 30, so rows of 32; window buttons 15) and a font of
// 8 px glyphs: a four-letter caption makes a 52 px button, and the buttons
// start at x = 12. The parent counts the tab changed events.
class GuiTabControl : public ::testing::Test
{
protected:
    // The environment's initializer uses the driver, so the driver has to be created first; the
    // member order below decides that, not the order written here.
    GuiTabControl()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          font(new test::FakeFont(8, 12))
    {
        // Gives every test the same clock value to start from.
        os::Timer::setTime(1000);
        env->getSkin()->setFont(font, EGDF_DEFAULT);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(0, 0, 300, 300), &log);
        parent->onEvent = [this](const SEvent& event) {
            if (event.eventType == EET_GUI_EVENT && event.GUIEvent.kind == TAB_CHANGED)
                changes.push_back(static_cast<IGUITabControl*>(event.GUIEvent.caller)->getActiveTab());
        };
        // The parent must exist by now, since the control's events reach the counter through it.
        // Fill and border are both switched on here, which the reload test relies on when it reads
        // them back from a copy made without them.
        control = hub()->addTabControl(Rect(10, 20, 210, 120), parent, true, true, 5);
    }
    // The elements hold pointers to the log and to this fixture, both of which still exist while
    // this body runs. The environment goes first because it works with the font and the driver;
    // the last two drops give up the fixture's own references.
    ~GuiTabControl() override
    {
        env->drop();
        font->drop();
        driver->drop();
    }

    // Hands out the interface type, so calls that leave out arguments use the defaults the
    // interface declares.
    IGUIEnvironment* hub() const { return env; }
    // With a skin set, the first caption added to an empty control also becomes the active page,
    // so tests that need another one active say so afterwards.
    void addPages(const std::vector<const wchar_t*>& captions)
    {
        for (const wchar_t* caption : captions)
            control->addTab(caption);
    }
    // The scroll buttons in child order; the left one comes first.
    std::vector<IGUIButton*> scrollButtons() const
    {
        // The type check is what makes the cast valid, since pages and foreign children share the
        // same list.
        std::vector<IGUIButton*> found;
        for (IGUIElement* c : control->getChildren())
            if (c->getType() == EGUI_ELEMENT_BUTTON)
                found.push_back(static_cast<IGUIButton*>(c));
        return found;
    }
    // Later children are drawn over earlier ones, so the last one is the frontmost; null if there
    // are no children.
    IGUIElement* lastChild() const
    {
        IGUIElement* last = nullptr;
        for (IGUIElement* c : control->getChildren())
            last = c;
        return last;
    }
    // The checked access throws when the control lacks the button, instead of reading past the
    // vector.
    IGUIButton* leftButton() const { return scrollButtons().at(0); }
    IGUIButton* rightButton() const { return scrollButtons().at(1); }
    // Goes straight to the control, past the environment's own search for the element under the
    // mouse. No press has to come first, as the release alone selects.
    void release(s32 x, s32 y) { control->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, x, y)); }
    // Captions in drawing order of a fresh frame; the active one comes last.
    std::vector<std::wstring> drawnCaptions()
    {
        // Both records are emptied so that they hold this frame alone. The driver's calls stay
        // behind after the return, which lets a test follow up with drewRectangle.
        font->Draws.clear();
        driver->Calls.clear();
        control->draw();
        return font->texts();
    }
    // Needs a frame drawn beforehand. One call must match in rectangle, colour and clipping area
    // together; further rectangles in the frame are ignored, so this proves presence and not that
    // nothing else was drawn.
    bool drewRectangle(const Rect& dest, EGUI_DEFAULT_COLOR color) const
    {
        const video::SColor wanted = env->getSkin()->getColor(color);
        for (const test::DriverCall& call : driver->callsOf("rectangle"))
            if (call.dest == dest && call.leftUp == wanted && call.clipped
                && call.clip == control->getAbsoluteClippingRect())
                return true;
        return false;
    }
    // An empty entry in the tab list counts as not visible.
    std::vector<bool> pageVisibility() const
    {
        std::vector<bool> shown;
        for (s32 i = 0; i < control->getTabCount(); ++i)
            shown.push_back(control->getTab(i) && control->getTab(i)->isVisible());
        return shown;
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    test::FakeFont* font;
    test::EventLog log;
    test::RecordingElement* parent;
    IGUITabControl* control;
    // The active index each tab changed event found.
    std::vector<s32> changes;
};

TEST_F(GuiTabControl, TheEnvironmentMakesAnEmptyControlWithHiddenScrollButtons)
{
    EXPECT_EQ(EGUI_ELEMENT_TAB_CONTROL, control->getType());
    EXPECT_STREQ("tabControl", control->getTypeName());
    EXPECT_EQ(parent, control->getParent());
    EXPECT_EQ(5, control->getID());
    // The one reference is that of the parent's child list; the caller of addTabControl owns none.
    EXPECT_EQ(1, control->getReferenceCount());
    EXPECT_EQ(0, control->getTabCount());
    EXPECT_EQ(-1, control->getActiveTab());
    EXPECT_EQ(32, control->getTabHeight());
    EXPECT_EQ(20, control->getTabExtraWidth());
    EXPECT_EQ(EGUI_ALIGN_UPPER_LEFT, control->getTabVerticalAlignment());

    // Size 15, 37 px reserved: x = 200 - 37 - 1, y = 32 / 2 - 15 / 2.
    ASSERT_EQ(2u, scrollButtons().size());
    EXPECT_EQ(Rect(162, 9, 177, 24), leftButton()->getRelativePosition());
    EXPECT_EQ(Rect(178, 9, 193, 24), rightButton()->getRelativePosition());
    for (IGUIButton* button : scrollButtons()) {
        EXPECT_FALSE(button->isVisible());
        EXPECT_TRUE(button->isSubElement());
        EXPECT_FALSE(button->isTabStop());
        // The control's reference and its child list's.
        EXPECT_EQ(2, button->getReferenceCount());
    }
}

// With no skin to ask, the control falls back on fixed sizes: x = 200 - 40 - 1 = 159 and y = 32 /
// 2 - 16 / 2 = 8 for the left button. Adding a page fails with null and leaves the count alone, so
// callers must check the result.
TEST_F(GuiTabControl, WithoutASkinTheRowIs32HighAndNoPageIsMade)
{
    env->setSkin(nullptr);
    IGUITabControl* bare = hub()->addTabControl(Rect(0, 0, 200, 100));

    EXPECT_EQ(32, bare->getTabHeight());
    EXPECT_EQ(nullptr, bare->addTab(L"page"));
    EXPECT_EQ(0, bare->getTabCount());
    // Buttons of 16 px, 40 px reserved.
    IGUIElement* left = *bare->getChildren().begin();
    EXPECT_EQ(Rect(159, 8, 175, 24), left->getRelativePosition());
    // Clicked without a skin: taken press, nothing selected.
    EXPECT_TRUE(bare->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 5, 10)));
    EXPECT_FALSE(bare->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 5, 10)));
    driver->Calls.clear();
    bare->draw();
    EXPECT_TRUE(driver->Calls.empty());
}

TEST_F(GuiTabControl, ASkinsHugeButtonHeightGivesABoundedRow)
{
    // A skin loaded from a GUI file may hold any size.
    env->getSkin()->setSize(EGDS_BUTTON_HEIGHT, INT_MAX);
    IGUITabControl* tall = hub()->addTabControl(Rect(0, 0, 200, 100));
    EXPECT_EQ(0x10000, tall->getTabHeight());
    tall->draw();
}

// The page's rectangle is relative to the control: one pixel in from the left, right and bottom
// edges, and below the 32 px row, which gives (1,32)-(199,99) in a control of 200 by 100.
TEST_F(GuiTabControl, TheFirstPageBecomesActiveWithoutAnEvent)
{
    IGUITab* first = control->addTab(L"one", 7);
    IGUITab* second = control->addTab(L"two");

    ASSERT_NE(nullptr, first);
    EXPECT_EQ(EGUI_ELEMENT_TAB, first->getType());
    EXPECT_STREQ("tab", first->getTypeName());
    EXPECT_EQ(control, first->getParent());
    EXPECT_EQ(7, first->getID());
    EXPECT_STREQ(L"one", first->getText());
    EXPECT_EQ(0, first->getNumber());
    EXPECT_EQ(1, second->getNumber());
    EXPECT_EQ(Rect(1, 32, 199, 99), first->getRelativePosition());
    EXPECT_EQ(env->getSkin()->getColor(EGDC_BUTTON_TEXT), first->getTextColor());
    EXPECT_FALSE(first->isDrawingBackground());
    EXPECT_EQ(video::SColor(0), first->getBackgroundColor());
    // The tab list's reference and the child list's.
    EXPECT_EQ(2, first->getReferenceCount());

    EXPECT_EQ(0, control->getActiveTab());
    EXPECT_EQ((std::vector<bool>{true, false}), pageVisibility());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(first, control->getTab(0));
    // An index outside the list gives null, at either end.
    EXPECT_EQ(nullptr, control->getTab(2));
    EXPECT_EQ(nullptr, control->getTab(-1));
}

// Choosing the page that is already active succeeds but sends no event, so two calls with 1 leave
// one entry. A refused call leaves the index, the visible page and the event list as they were.
TEST_F(GuiTabControl, OnlyAnActualChangeOfTheActivePageIsReported)
{
    addPages({L"one", L"two", L"three"});
    // It is a child of the control but not in its tab list, so being a child alone is not enough
    // to be selected.
    IGUIElement* stranger = test::addRecording(env, control, "stranger", Rect(0, 0, 5, 5), nullptr);

    EXPECT_TRUE(control->setActiveTab(1));
    EXPECT_EQ((std::vector<bool>{false, true, false}), pageVisibility());
    EXPECT_TRUE(control->setActiveTab(1));
    EXPECT_EQ(std::vector<s32>{1}, changes);

    // Out of range, the index taken as unsigned, or not a page of this control.
    EXPECT_FALSE(control->setActiveTab(-1));
    EXPECT_FALSE(control->setActiveTab(3));
    EXPECT_FALSE(control->setActiveTab(stranger));
    EXPECT_FALSE(control->setActiveTab(static_cast<IGUIElement*>(nullptr)));
    EXPECT_EQ(1, control->getActiveTab());

    EXPECT_TRUE(control->setActiveTab(control->getTab(2)));
    EXPECT_EQ((std::vector<s32>{1, 2}), changes);
    EXPECT_EQ((std::vector<bool>{false, false, true}), pageVisibility());
}

TEST_F(GuiTabControl, APressIsTakenAndOnlyTheReleaseSelects)
{
    addPages({L"aaaa", L"bbbb", L"cccc"});

    // This point lies on the body and not on the row; the press is taken there too.
    EXPECT_TRUE(control->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 100)));
    EXPECT_TRUE(control->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 70, 30)));
    EXPECT_EQ(0, control->getActiveTab());

    // Buttons span 12-64, 64-116 and 116-168 on the row from y 22 to 54;
    // shared edges go to the earlier button.
    struct Case
    {
        s32 x, y;
        bool taken;
        s32 active;
    } cases[] = {
        {65, 30, true, 1},  {64, 54, true, 0},  {116, 22, true, 1}, {168, 40, true, 2},
        {169, 40, false, 2}, {11, 40, false, 2}, {40, 21, false, 2}, {40, 55, false, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.taken, control->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, c.x, c.y))) << c.x << "," << c.y;
        EXPECT_EQ(c.active, control->getActiveTab()) << c.x << "," << c.y;
    }
    EXPECT_EQ((std::vector<s32>{1, 0, 1, 2}), changes);
}

TEST_F(GuiTabControl, ADisabledControlPassesClicksOn)
{
    addPages({L"aaaa", L"bbbb"});
    control->setEnabled(false);
    // Leaves just the entries made by the two mouse events below, which the parent receives
    // because the control did not take them.
    log.clear();

    EXPECT_FALSE(control->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 70, 30)));
    EXPECT_FALSE(control->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 70, 30)));
    EXPECT_EQ(0, control->getActiveTab());
    EXPECT_EQ((test::EventLog{"parent:mouse0", "parent:mouse3"}), log);
}

// The alignment is set before the pages are added, so they are laid out for a bottom row from the
// start: their height ends at 100 - 32 = 68 instead of beginning at 32.
TEST_F(GuiTabControl, ARowAtTheBottomPlacesPagesButtonsAndHitsThere)
{
    control->setTabVerticalAlignment(EGUI_ALIGN_LOWER_RIGHT);
    addPages({L"aaaa", L"bbbb"});

    EXPECT_EQ(Rect(1, 1, 199, 68), control->getTab(0)->getRelativePosition());
    // y = 100 - 32 / 2 - 15 / 2.
    EXPECT_EQ(Rect(162, 77, 177, 92), leftButton()->getRelativePosition());
    // The row runs from y 88 to the bottom edge at 120.
    EXPECT_FALSE(control->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 70, 87)));
    EXPECT_TRUE(control->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 70, 120)));
    EXPECT_EQ(1, control->getActiveTab());
}

TEST_F(GuiTabControl, OverflowingCaptionsShowTheScrollButtons)
{
    addPages({L"aaaa", L"bbbb", L"cccc"});
    EXPECT_FALSE(leftButton()->isVisible());

    // The fourth button ends at 220, past the right edge at 210.
    control->addTab(L"dddd");
    EXPECT_TRUE(leftButton()->isVisible());
    EXPECT_TRUE(rightButton()->isVisible());
    // Still in front of the pages.
    EXPECT_EQ(rightButton(), lastChild());

    // Four buttons of 32 + 10 = 42 px end at 12 + 168 = 180. That is past the 173 left beside the
    // scroll buttons but short of 210, so whether they are needed is judged by the full width.
    control->setTabExtraWidth(10);
    EXPECT_FALSE(rightButton()->isVisible());
    // Negative widths are raised to 0.
    control->setTabExtraWidth(-5);
    EXPECT_EQ(0, control->getTabExtraWidth());
}

TEST_F(GuiTabControl, TheScrollButtonsShiftTheFirstButtonWithinLimits)
{
    // With the last page active, the first caption drawn is the first visible button.
    addPages({L"aaaa", L"bbbb", L"cccc", L"dddd"});
    control->setActiveTab(3);
    // The active caption is drawn last, so it would hide the scroll position if it were the page
    // expected in front.
    auto firstDrawn = [this] { return drawnCaptions().at(0); };
    auto click = [this](IGUIButton* button) {
        EXPECT_TRUE(control->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, button)));
    };

    // From the first button all four overflow 210 - 37; from the second, three end at 168.
    struct Step
    {
        bool right;
        const wchar_t* first;
    } steps[] = {
        {true, L"bbbb"}, {true, L"bbbb"}, {false, L"aaaa"}, {false, L"aaaa"}, {true, L"bbbb"},
    };
    for (const Step& step : steps) {
        click(step.right ? rightButton() : leftButton());
        EXPECT_EQ(step.first, firstDrawn()) << (step.right ? "right" : "left");
    }

    // Scrolled, the buttons stay although the row fits, until it is back at the start.
    control->getTab(3)->remove();
    EXPECT_TRUE(leftButton()->isVisible());
    click(leftButton());
    EXPECT_FALSE(leftButton()->isVisible());
    EXPECT_FALSE(rightButton()->isVisible());
}

// Covers the whole path: the environment finds the button under the mouse, the button turns press
// and release into a clicked event, and its parent, the control, scrolls on receiving it.
TEST_F(GuiTabControl, AClickOnTheRightScrollButtonScrollsThroughTheEnvironment)
{
    addPages({L"aaaa", L"bbbb", L"cccc", L"dddd"});
    const Rect button = rightButton()->getAbsolutePosition();
    const s32 x = button.getCenter().X, y = button.getCenter().Y;

    env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, x, y));
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, x, y));

    // The first visible button is now the second: a release at the row's start selects it.
    release(14, 30);
    EXPECT_EQ(1, control->getActiveTab());
}

// A new row height does not move the scroll buttons, so they keep the place worked out when the
// height was 32. A negative height becomes 0.
TEST_F(GuiTabControl, SetTabHeightKeepsTheScrollButtonsWhereTheyAre)
{
    const Rect before = leftButton()->getRelativePosition();
    control->setTabHeight(50);
    EXPECT_EQ(50, control->getTabHeight());
    EXPECT_EQ(before, leftButton()->getRelativePosition());
    control->setTabHeight(-3);
    EXPECT_EQ(0, control->getTabHeight());
}

// The limit is 210 - 100 = 110. From the second button the row ends at 168, which still passes it,
// so the second click scrolls to the third page; at the default height the same click would stop
// at the second.
TEST_F(GuiTabControl, TheTabHeightsReservedWidthDecidesHowFarTheRowScrolls)
{
    addPages({L"aaaa", L"bbbb", L"cccc", L"dddd"});
    control->setActiveTab(3);
    // 50 px rows reserve 100 px: from the second button, 12 + 3 * 52 passes 110.
    control->setTabHeight(50);
    control->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, rightButton()));
    control->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, rightButton()));
    EXPECT_EQ(L"cccc", drawnCaptions().at(0));
}

TEST_F(GuiTabControl, RemovingTheActivePageKeepsTheIndexAndStaysUsable)
{
    addPages({L"aaaa", L"bbbb", L"cccc"});
    control->setActiveTab(2);
    changes.clear();
    IGUITab* last = control->getTab(2);
    // Keeps the page alive through its removal. The tab list and the child list both let go, so
    // the count falls from 3 to this one reference.
    last->grab();

    last->remove();
    EXPECT_EQ(1, last->getReferenceCount());
    last->drop();
    // The index is not corrected and now points one past the list. Code using it must expect null
    // from getTab until another page is chosen.
    EXPECT_EQ(2, control->getActiveTab());
    EXPECT_EQ(2, control->getTabCount());
    EXPECT_EQ(nullptr, control->getTab(2));

    // No active button is met: the edge line runs along the whole row.
    EXPECT_EQ((std::vector<std::wstring>{L"aaaa", L"bbbb"}), drawnCaptions());
    EXPECT_TRUE(drewRectangle(Rect(10, 53, 210, 54), EGDC_3D_HIGHLIGHT));
    // The second button is hit at its usual place, and since the stale index 2 differs from 1 this
    // counts as a change and is reported.
    release(70, 30);
    EXPECT_EQ(1, control->getActiveTab());
    EXPECT_EQ(std::vector<s32>{1}, changes);
}

// Later pages move down by one and their stored numbers follow, so a number kept from before the
// removal may name another page.
TEST_F(GuiTabControl, RemovingAnEarlierPageRenumbersTheRest)
{
    addPages({L"aaaa", L"bbbb", L"cccc"});
    control->setActiveTab(1);
    IGUITab* last = control->getTab(2);

    control->getTab(0)->remove();

    // The index stays and now names the page that was last.
    EXPECT_EQ(1, control->getActiveTab());
    EXPECT_EQ(last, control->getTab(1));
    EXPECT_EQ(0, control->getTab(0)->getNumber());
    EXPECT_EQ(1, last->getNumber());
}

TEST_F(GuiTabControl, DrawingPutsTheActiveButtonOverItsNeighbours)
{
    addPages({L"aaaa", L"bbbb", L"cccc"});
    control->setActiveTab(1);
    control->getTab(0)->setTextColor(video::SColor(0xFF102030));

    // The active button is drawn after its neighbours because it is wider than its slot and
    // overlaps them; drawn in list order, the third button would cover its right edge.
    EXPECT_EQ((std::vector<std::wstring>{L"aaaa", L"cccc", L"bbbb"}), drawnCaptions());
    const test::FontDraw& plain = font->Draws[0];
    EXPECT_EQ(Rect(12, 22, 64, 54), plain.position);
    EXPECT_EQ(video::SColor(0xFF102030), plain.color);
    EXPECT_TRUE(plain.hcenter && plain.vcenter && plain.clipped);
    // Two pixels wider on each side and two higher.
    EXPECT_EQ(Rect(62, 20, 118, 54), font->Draws[2].position);
    // The body's edge beside the active button.
    EXPECT_TRUE(drewRectangle(Rect(10, 53, 63, 54), EGDC_3D_HIGHLIGHT));
    EXPECT_TRUE(drewRectangle(Rect(116, 53, 210, 54), EGDC_3D_HIGHLIGHT));
}

TEST_F(GuiTabControl, ABottomRowWithoutAnActiveButtonDrawsItsEdgeLineTo1000)
{
    control->setTabVerticalAlignment(EGUI_ALIGN_LOWER_RIGHT);
    addPages({L"aaaa", L"bbbb"});

    // The row's frame runs from y 87 to 118; the edges sit just above it.
    drawnCaptions();
    // The first button is active and widened from 12-64 to 10-66, so just one pixel of line is
    // left before it and the rest resumes at 64.
    EXPECT_TRUE(drewRectangle(Rect(10, 86, 11, 87), EGDC_3D_DARK_SHADOW));
    EXPECT_TRUE(drewRectangle(Rect(64, 86, 210, 87), EGDC_3D_DARK_SHADOW));

    // The active index now lies past the list.
    control->setActiveTab(1);
    control->getTab(1)->remove();
    drawnCaptions();
    // With no active button to stop at, the line takes a fixed end of 1000, far past the control's
    // edge at 210. The clipping area that drewRectangle also checks is what cuts it off.
    EXPECT_TRUE(drewRectangle(Rect(10, 86, 1000, 87), EGDC_3D_DARK_SHADOW));
}

// With a font, an empty control fills its whole rectangle and still draws its children. Without
// one, drawing ends after that fill, so the children are not drawn either.
TEST_F(GuiTabControl, AnEmptyControlIsFilledAndWithoutAFontDrawsNothingElse)
{
    test::addRecording(env, control, "child", Rect(0, 0, 5, 5), &log);

    log.clear();
    drawnCaptions();
    EXPECT_TRUE(drewRectangle(Rect(10, 20, 210, 120), EGDC_3D_HIGHLIGHT));
    EXPECT_EQ(test::EventLog{"child:draw"}, log);

    env->getSkin()->setFont(nullptr, EGDF_DEFAULT);
    log.clear();
    drawnCaptions();
    EXPECT_EQ("rectangle", driver->sequence());
    EXPECT_TRUE(log.empty());
}

TEST_F(GuiTabControl, APageFillsItsBackgroundOnlyWhenAsked)
{
    IGUITab* page = control->addTab(L"page");
    const video::SColor colour(0x80FF0000);
    // Setting a colour does not switch filling on; the two settings are independent.
    page->setBackgroundColor(colour);

    driver->Calls.clear();
    page->draw();
    EXPECT_TRUE(driver->Calls.empty());

    page->setDrawBackground(true);
    page->draw();
    ASSERT_EQ(1u, driver->Calls.size());
    EXPECT_EQ(page->getAbsolutePosition(), driver->Calls[0].dest);
    EXPECT_EQ(colour, driver->Calls[0].leftUp);

    page->setVisible(false);
    driver->Calls.clear();
    page->draw();
    EXPECT_TRUE(driver->Calls.empty());
}

// Being made under a control is not the same as being registered with it: the page has number -1,
// is missing from the tab list and has one reference instead of two. Without a parent argument it
// goes to the root element.
TEST_F(GuiTabControl, AFreeStandingPageBelongsToNoControl)
{
    IGUITab* page = hub()->addTab(Rect(1, 2, 30, 40), control, 9);

    EXPECT_EQ(-1, page->getNumber());
    EXPECT_EQ(control, page->getParent());
    EXPECT_EQ(9, page->getID());
    EXPECT_EQ(1, page->getReferenceCount());
    EXPECT_EQ(0, control->getTabCount());
    EXPECT_EQ(env->getRootGUIElement(), hub()->addTab(Rect(0, 0, 5, 5))->getParent());
}

TEST_F(GuiTabControl, RegisteringAPagePlacesItAtItsNumber)
{
    CGUITabControl* tabs = static_cast<CGUITabControl*>(control);
    CGUITab* first = static_cast<CGUITab*>(control->addTab(L"first"));
    CGUITab* newcomer = static_cast<CGUITab*>(hub()->addTab(Rect(0, 0, 5, 5), control));

    // Number 0 is taken: the page there moves to the end.
    newcomer->setNumber(0);
    tabs->addTab(newcomer);
    EXPECT_EQ(newcomer, control->getTab(0));
    EXPECT_EQ(first, control->getTab(1));
    EXPECT_EQ(1, first->getNumber());
    EXPECT_EQ(2, newcomer->getReferenceCount());

    // Again, or null: nothing changes.
    tabs->addTab(newcomer);
    tabs->addTab(nullptr);
    EXPECT_EQ(2, control->getTabCount());
    EXPECT_EQ(2, newcomer->getReferenceCount());
}

// A number up to 256 past the current count is honoured by filling the gap with empty entries, so
// 256 in an empty control gives 257 entries. Negative numbers and those further out are appended
// instead, here at index 0, which keeps a wild value from growing the list without bound.
TEST_F(GuiTabControl, NumbersFromAFileArePaddedOnlyACloseDistancePastTheCount)
{
    struct Case
    {
        s32 number;
        s32 index;
    } cases[] = {
        {-1, 0}, {-7, 0}, {INT_MIN, 0}, {3, 3}, {256, 256}, {257, 0}, {INT_MAX, 0},
    };
    for (const Case& c : cases) {
        IGUITabControl* fresh = hub()->addTabControl(Rect(0, 0, 200, 100));
        CGUITab* page = static_cast<CGUITab*>(hub()->addTab(Rect(0, 0, 5, 5), fresh));
        page->setNumber(c.number);
        static_cast<CGUITabControl*>(fresh)->addTab(page);
        EXPECT_EQ(c.index + 1, fresh->getTabCount()) << c.number;
        EXPECT_EQ(page, fresh->getTab(c.index)) << c.number;
        EXPECT_EQ(c.index, page->getNumber()) << c.number;
        // The first page registered becomes the active one.
        EXPECT_EQ(c.index, fresh->getActiveTab()) << c.number;
        EXPECT_TRUE(page->isVisible());
        // Each case needs an empty control, as the limit is counted from the current number of
        // entries.
        fresh->remove();
    }
}

// Number 3 leaves entries 0 to 2 empty, and the next page gets index 4. Empty entries take no
// width, so the first real button sits at 12-64 and, being active, is drawn at 10-66.
TEST_F(GuiTabControl, EmptyEntriesAreSkippedByDrawingAndTheHitTest)
{
    CGUITab* page = static_cast<CGUITab*>(hub()->addTab(Rect(0, 0, 5, 5), control));
    page->setText(L"aaaa");
    page->setNumber(3);
    static_cast<CGUITabControl*>(control)->addTab(page);
    control->addTab(L"bbbb");
    ASSERT_EQ(nullptr, control->getTab(0));

    EXPECT_EQ((std::vector<std::wstring>{L"bbbb", L"aaaa"}), drawnCaptions());
    EXPECT_EQ(Rect(10, 20, 66, 54), font->Draws[1].position);
    // x = 66 is still on the edge of the widened active button, but hits are judged by the plain
    // widths, so the neighbour at 64-116 gets it.
    release(66, 30);
    EXPECT_EQ(4, control->getActiveTab());
    EXPECT_EQ(std::vector<s32>{4}, changes);
}

TEST_F(GuiTabControl, ASavedControlReloadsWithItsVisiblePageActive)
{
    addPages({L"one", L"two", L"three"});
    control->setActiveTab(1);
    control->setTabHeight(40);
    control->setTabVerticalAlignment(EGUI_ALIGN_LOWER_RIGHT);
    control->getTab(2)->setDrawBackground(true);
    control->getTab(2)->setBackgroundColor(video::SColor(0x11223344));
    control->getTab(2)->setTextColor(video::SColor(0xFF00FF00));

    io::CAttributes saved(driver);
    control->serializeAttributes(&saved, nullptr);
    std::vector<io::CAttributes*> pages;
    for (s32 i = 0; i < control->getTabCount(); ++i) {
        pages.push_back(new io::CAttributes(driver));
        control->getTab(i)->serializeAttributes(pages.back(), nullptr);
    }

    // A file holds the control before its pages.
    IGUITabControl* copy = hub()->addTabControl(Rect(0, 0, 5, 5), parent, false, false);
    // The saved index 1 cannot be taken yet because the copy holds no pages, hence the -1 that
    // follows.
    copy->deserializeAttributes(&saved, nullptr);
    EXPECT_EQ(-1, copy->getActiveTab());
    for (io::CAttributes* attributes : pages) {
        // The page starts out unregistered; reading its attributes is what gives it its number and
        // puts it in the copy's tab list.
        hub()->addTab(Rect(0, 0, 5, 5), copy)->deserializeAttributes(attributes, nullptr);
        attributes->drop();
    }

    EXPECT_EQ(3, copy->getTabCount());
    EXPECT_EQ(1, copy->getActiveTab());
    EXPECT_EQ((std::vector<bool>{false, true, false}),
              (std::vector<bool>{copy->getTab(0)->isVisible(), copy->getTab(1)->isVisible(),
                                 copy->getTab(2)->isVisible()}));
    EXPECT_EQ(40, copy->getTabHeight());
    EXPECT_EQ(EGUI_ALIGN_LOWER_RIGHT, copy->getTabVerticalAlignment());
    EXPECT_EQ(control->getRelativePosition(), copy->getRelativePosition());
    EXPECT_STREQ(L"three", copy->getTab(2)->getText());
    EXPECT_EQ(2, copy->getTab(2)->getNumber());
    EXPECT_TRUE(copy->getTab(2)->isDrawingBackground());
    EXPECT_EQ(video::SColor(0x11223344), copy->getTab(2)->getBackgroundColor());
    EXPECT_EQ(video::SColor(0xFF00FF00), copy->getTab(2)->getTextColor());
    // The scroll buttons are not stored: the copy has its own two.
    EXPECT_EQ(5u, copy->getChildren().size());

    io::CAttributes again(driver);
    copy->serializeAttributes(&again, nullptr);
    EXPECT_TRUE(again.getAttributeAsBool("Border"));
    EXPECT_TRUE(again.getAttributeAsBool("FillBackground"));
    EXPECT_EQ(1, again.getAttributeAsInt("ActiveTab"));
    EXPECT_STREQ("lowerRight", again.getAttributeAsEnumeration("TabVerticalAlignment"));
}

TEST_F(GuiTabControl, MissingOrWildAttributesGiveAUsableControl)
{
    addPages({L"aaaa", L"bbbb"});
    io::CAttributes empty(driver);
    // Absent attributes do not keep the old values: the height drops to 0 and the alignment
    // changes, so this is no way to leave a control as it was.
    control->deserializeAttributes(&empty, nullptr);

    // A missing alignment reads -1: the row goes to the bottom.
    EXPECT_EQ(-1, control->getTabVerticalAlignment());
    EXPECT_EQ(0, control->getTabHeight());
    // A missing active tab reads 0, which the pages already held can take.
    EXPECT_EQ(0, control->getActiveTab());

    struct Case
    {
        s32 height;
        s32 active;
        const char* alignment;
        // Heights are kept to 65536 px, so no sum with them overflows.
        s32 heightRead;
    } cases[] = {
        {INT_MAX, INT_MAX, "scale", 0x10000},
        {INT_MIN, INT_MIN, "sideways", 0},
        {70000, 1, "upperLeft", 0x10000},
    };
    for (const Case& c : cases) {
        io::CAttributes wild(driver);
        wild.addInt("TabHeight", c.height, false);
        wild.addInt("ActiveTab", c.active, false);
        wild.addString("TabVerticalAlignment", c.alignment, false);
        // Missing values are not neutral, so visibility and the usual rectangle are given
        // explicitly for the drawing and the click below.
        wild.addBool("Visible", true, false);
        wild.addRect("Rect", Rect(10, 20, 210, 120), false);
        control->deserializeAttributes(&wild, nullptr);
        EXPECT_EQ(c.heightRead, control->getTabHeight());
        drawnCaptions();
        release(70, 30);
        control->addTab(L"more");
    }
    // Two pages from the start plus one added in each of the three cases; no wild value stopped a
    // page from being made.
    EXPECT_EQ(5, control->getTabCount());
}

} // namespace
