/*
 * Checks a list box from its layout and drawing to mouse, keyboard, item editing and attributes.
 * Events are handed straight to the list's OnEvent(), and a recording parent hears what the list
 * reports in turn, noting kind and selection in heard. Rows of 18 px in a list 100 px high
 * underlie most of the expected numbers: a row's top is 20 plus 18 times its index, less the
 * scroll position. Engine time is set by hand, because repeated clicks and typed text depend on
 * the gaps between events. Setting the selection from code is expected to stay silent, so tests
 * use it freely to prepare a case.
 */
#include "engine/gui/FakeFont.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/gui/RecordingSpriteBank.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIEnvironment.h"
#include "gui/CGUIListBox.h"
#include "gui/IGUIFontBitmap.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

const s32 CHANGED = EGUI_EVENT_LIST_BOX_CHANGED;
const s32 AGAIN = EGUI_EVENT_LIST_BOX_SELECTED_AGAIN;

// A list box at (10,20)-(110,120) in a recording parent, drawn with a font
// whose "A" is 14 px high, so rows are 18 px. The parent notes the kind of
// each list event and the selection it found.
class GuiListBox : public ::testing::Test
{
protected:
    GuiListBox()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          font(new test::FakeFont(8, 14))
    {
        // A fixed start for the click and typing intervals, which the tests measure from 1000.
        os::Timer::setTime(1000);
        // Font and bar width are set before the list is made, so it is built with 18 px rows and a
        // 16 px bar.
        env->getSkin()->setFont(font, EGDF_DEFAULT);
        env->getSkin()->setSize(EGDS_SCROLLBAR_SIZE, 16);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(0, 0, 300, 300), &log);
        list = static_cast<IGUIEnvironment*>(env)->addListBox(Rect(10, 20, 110, 120), parent, 7, true);
        parent->onEvent = [this](const SEvent& event) {
            // Other events reach the parent too, so only the two list kinds from this list are
            // kept. The selection is read while the event is being handled, which shows that the
            // list changes it before it reports.
            if (event.eventType == EET_GUI_EVENT && event.GUIEvent.caller == list
                && (event.GUIEvent.kind == CHANGED || event.GUIEvent.kind == AGAIN))
                heard.push_back({event.GUIEvent.kind, list->getSelected()});
        };
    }
    ~GuiListBox() override
    {
        // The environment's skin holds the font and its elements may use the driver, so it goes
        // before the fixture's own references to them.
        env->drop();
        font->drop();
        driver->drop();
    }

    // One report: the event's kind and the row selected at that moment.
    struct Heard
    {
        s32 kind;
        s32 selected;
        bool operator==(const Heard& o) const { return kind == o.kind && selected == o.selected; }
    };

    void fill(const std::vector<const wchar_t*>& texts)
    {
        for (const wchar_t* text : texts)
            list->addItem(text);
    }
    void fillNumbered(int count)
    {
        // Each item's text is its own index, so a drawn text tells which row it is.
        for (int i = 0; i < count; ++i)
            list->addItem(core::stringw(i).c_str());
    }
    IGUIScrollBar* bar() const
    {
        for (IGUIElement* child : list->getChildren())
            if (child->getType() == EGUI_ELEMENT_SCROLL_BAR)
                return static_cast<IGUIScrollBar*>(child);
        // Null when the list has no scroll bar among its children.
        return nullptr;
    }
    // The y is in screen coordinates, so 20 is the list's top; x = 50 lies well inside its width.
    void releaseAt(s32 y) { list->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 50, y)); }
    void keyDown(s32 code, wchar_t character = 0)
    {
        SEvent e = test::key(code);
        e.character = character;
        list->OnEvent(e);
    }
    void typeAt(u32 time, wchar_t character)
    {
        os::Timer::setTime(time);
        // Works out the key code from the letter in either case: for 'b' or 'B' it is 0x41 + 1 =
        // 0x42. Meant for plain letters only.
        keyDown(0x41 + (character | 0x20) - L'a', character);
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    test::FakeFont* font;
    test::EventLog log;
    test::RecordingElement* parent;
    IGUIListBox* list;
    std::vector<Heard> heard;
};

TEST_F(GuiListBox, TheEnvironmentAddsAnEmptyTabStopWithAHiddenScrollBar)
{
    EXPECT_EQ(EGUI_ELEMENT_LIST_BOX, list->getType());
    EXPECT_STREQ("listBox", list->getTypeName());
    EXPECT_EQ(7, list->getID());
    EXPECT_TRUE(list->isTabStop());
    EXPECT_EQ(-1, list->getSelected());
    EXPECT_EQ(0u, list->getItemCount());
    EXPECT_TRUE(list->isAutoScrollEnabled());
    ASSERT_NE(nullptr, bar());
    EXPECT_TRUE(bar()->isSubElement());
    EXPECT_FALSE(bar()->isTabStop());
    EXPECT_FALSE(bar()->isVisible());
    // The bar takes the right 16 px of the list, from 110 - 16 = 94, and has its place even while
    // hidden.
    EXPECT_EQ(Rect(94, 20, 110, 120), bar()->getAbsolutePosition());
}

TEST_F(GuiListBox, ItemsThatOutgrowTheListShowTheScrollBarAndSelectionScrollsIntoView)
{
    fillNumbered(10);
    EXPECT_TRUE(bar()->isVisible());
    // Ten rows of 18 px make 180, of which 100 fit, so 80 remain to scroll.
    EXPECT_EQ(80, bar()->getMax());

    list->setSelected(9);
    // The last row ends at 180, and scrolling by 80 brings that end to the lower edge.
    EXPECT_EQ(80, bar()->getPos());
    list->setSelected(0);
    EXPECT_EQ(0, bar()->getPos());

    // The bar stands at 0 from the step before, so it would have to move to 80 if the selection
    // still scrolled.
    list->setAutoScrollEnabled(false);
    list->setSelected(9);
    EXPECT_EQ(0, bar()->getPos());

    list->clear();
    EXPECT_FALSE(bar()->isVisible());
    EXPECT_EQ(0, bar()->getMax());
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiListBox, AReleaseSelectsTheRowUnderThePointerClampedToTheItems)
{
    struct Case
    {
        s32 below;
        s32 row;
    };
    // At 37 px below the top, 37 / 18 gives row 2. At 95 the division gives 5, beyond the four
    // items, so the last one is taken. 100 is the list's lower edge itself.
    const Case cases[] = {{37, 2}, {0, 0}, {95, 3}, {100, 3}};
    for (const Case& c : cases) {
        list->clear();
        fill({L"a", L"b", L"c", L"d"});
        // Moves past the half second within which a release on the same row counts as choosing it
        // again; the last two cases both end on row 3.
        os::Timer::setTime(os::Timer::getTime() + 1000);
        heard.clear();
        releaseAt(20 + c.below);
        EXPECT_EQ(c.row, list->getSelected()) << c.below;
        EXPECT_EQ((std::vector<Heard>{{CHANGED, c.row}}), heard) << c.below;
    }
}

TEST_F(GuiListBox, APressAloneSelectsNothingAndAReleaseOutsideSelectsNothing)
{
    fill({L"a", L"b"});
    // The press is taken as handled although it selects nothing, and so is the release at x = 200,
    // to the right of the list.
    EXPECT_TRUE(list->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 50, 30)));
    EXPECT_EQ(-1, list->getSelected());
    EXPECT_TRUE(list->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 200, 30)));
    EXPECT_EQ(-1, list->getSelected());
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiListBox, ASecondReleaseWithinHalfASecondReportsTheItemChosenAgain)
{
    fill({L"a", L"b", L"c"});
    releaseAt(30);
    os::Timer::setTime(1400);
    releaseAt(30);
    os::Timer::setTime(2000);
    releaseAt(30);
    // 1400 is 400 ms after the first release, so the item counts as chosen again. 2000 is 600 ms
    // after the second, so a plain change is reported even though the row is the same.
    EXPECT_EQ((std::vector<Heard>{{CHANGED, 0}, {AGAIN, 0}, {CHANGED, 0}}), heard);
}

TEST_F(GuiListBox, HoverSelectionReportsNothingUntilTheRelease)
{
    // Built directly in order to switch on selection by moving the pointer, which the
    // environment's call here has no argument for.
    IGUIListBox* hover = new CGUIListBox(env, parent, -1, Rect(150, 20, 250, 120), true, true, true);
    // The parent holds the list as its child from construction on, so the creator's reference can
    // go at once.
    hover->drop();
    hover->addItem(L"a");
    hover->addItem(L"b");
    std::vector<s32> kinds;
    // Replaces the fixture's handler, which listens to its own list only.
    parent->onEvent = [&](const SEvent& event) {
        if (event.eventType == EET_GUI_EVENT && event.GUIEvent.caller == hover)
            kinds.push_back(event.GUIEvent.kind);
    };
    // 45 is 25 px below the list's top, which is row 1.
    EXPECT_TRUE(hover->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 160, 45)));
    EXPECT_EQ(1, hover->getSelected());
    EXPECT_TRUE(kinds.empty());
    os::Timer::setTime(1300);
    hover->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 160, 45));
    os::Timer::setTime(2000);
    hover->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 160, 25));
    os::Timer::setTime(2600);
    hover->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 160, 25));
    // The half second also counts from a selection by hovering. The release at 1300 comes 300 ms
    // after the move at 1000 and reports the item again; the one at 2600 comes 600 ms after the
    // move at 2000 and reports a change.
    EXPECT_EQ((std::vector<s32>{AGAIN, CHANGED}), kinds);
}

TEST_F(GuiListBox, RemovingAnItemKeepsTheSelectedItemOrDropsTheSelection)
{
    struct Case
    {
        s32 selected;
        u32 removed;
        s32 after;
    };
    // Removing row 0 while "c" at 2 is selected moves the selection to 1, where "c" now stands.
    // Removing a row behind the selection leaves it alone, and row 9 does not exist, so nothing is
    // removed.
    const Case cases[] = {{2, 2, -1}, {2, 0, 1}, {1, 3, 1}, {-1, 1, -1}, {2, 9, 2}};
    for (const Case& c : cases) {
        list->clear();
        fill({L"a", L"b", L"c", L"d"});
        list->setSelected(c.selected);
        list->removeItem(c.removed);
        EXPECT_EQ(c.after, list->getSelected()) << c.selected << " " << c.removed;
        if (c.after >= 0) {
            EXPECT_STREQ(c.selected == 2 ? L"c" : L"b", list->getListItem(static_cast<u32>(c.after)));
        }
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiListBox, SetSelectedOutOfRangeSelectsNothingAndReportsNothing)
{
    fill({L"a", L"b", L"c"});
    for (s32 index : {-5, 3, -1}) {
        // Selects a real row first, so that each bad index has something to clear.
        list->setSelected(1);
        list->setSelected(index);
        EXPECT_EQ(-1, list->getSelected()) << index;
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiListBox, ItemsAreInsertedSetSwappedAndReadBackWithinRange)
{
    fill({L"a", L"b"});
    list->setSelected(1);
    EXPECT_EQ(0, list->insertItem(0, L"z", -1));
    // The selection keeps its index, so it now names the item above.
    EXPECT_EQ(1, list->getSelected());
    EXPECT_STREQ(L"a", list->getListItem(1));
    // Past the count appends instead of writing beyond the list.
    EXPECT_EQ(3, list->insertItem(40, L"end", 2));
    EXPECT_EQ(4u, list->getItemCount());
    EXPECT_STREQ(L"end", list->getListItem(3));
    EXPECT_EQ(2, list->getIcon(3));

    list->setItemOverrideColor(0, EGUI_LBC_TEXT, video::SColor(0xFF112233));
    // A null text is stored as an empty one, and the override colour set just before survives the
    // change of text and icon.
    list->setItem(0, nullptr, 5);
    EXPECT_STREQ(L"", list->getListItem(0));
    EXPECT_EQ(5, list->getIcon(0));
    EXPECT_TRUE(list->hasItemOverrideColor(0, EGUI_LBC_TEXT));
    // There are four items, so index 9 changes nothing and the count stays as it was for the
    // checks below.
    list->setItem(9, L"x", 1);

    // Whole items change places, so the override colour travels with its item from 0 to 3.
    list->swapItems(0, 3);
    EXPECT_STREQ(L"end", list->getListItem(0));
    EXPECT_TRUE(list->hasItemOverrideColor(3, EGUI_LBC_TEXT));
    EXPECT_FALSE(list->hasItemOverrideColor(0, EGUI_LBC_TEXT));
    // One index past the end is enough to make the swap do nothing.
    list->swapItems(0, 4);
    EXPECT_STREQ(L"end", list->getListItem(0));

    EXPECT_EQ(nullptr, list->getListItem(4));
    EXPECT_EQ(-1, list->getIcon(4));
}

TEST_F(GuiListBox, OverrideColoursFallBackToTheSkinAndGiveZeroOutOfRange)
{
    fill({L"a"});
    IGUISkin* skin = env->getSkin();
    EXPECT_EQ(skin->getColor(EGDC_BUTTON_TEXT), list->getItemDefaultColor(EGUI_LBC_TEXT));
    EXPECT_EQ(skin->getColor(EGDC_HIGHLIGHT_TEXT), list->getItemDefaultColor(EGUI_LBC_TEXT_HIGHLIGHT));
    EXPECT_EQ(skin->getColor(EGDC_ICON), list->getItemDefaultColor(EGUI_LBC_ICON));
    EXPECT_EQ(skin->getColor(EGDC_ICON_HIGHLIGHT), list->getItemDefaultColor(EGUI_LBC_ICON_HIGHLIGHT));
    // The four kinds are 0 to 3, so 4 is the first value outside them.
    EXPECT_EQ(video::SColor(0), list->getItemDefaultColor(EGUI_LISTBOX_COLOR(4)));

    // Without a kind the colour is set for all of them.
    list->setItemOverrideColor(0, video::SColor(0xFF0000FF));
    for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        EXPECT_TRUE(list->hasItemOverrideColor(0, EGUI_LISTBOX_COLOR(kind)));
    list->clearItemOverrideColor(0, EGUI_LBC_ICON);
    EXPECT_FALSE(list->hasItemOverrideColor(0, EGUI_LBC_ICON));
    // The colour stays readable after its use is cleared.
    EXPECT_EQ(video::SColor(0xFF0000FF), list->getItemOverrideColor(0, EGUI_LBC_ICON));
    list->clearItemOverrideColor(0);
    EXPECT_FALSE(list->hasItemOverrideColor(0, EGUI_LBC_TEXT));

    EXPECT_EQ(video::SColor(0), list->getItemOverrideColor(1, EGUI_LBC_TEXT));
    EXPECT_EQ(video::SColor(0), list->getItemOverrideColor(0, EGUI_LISTBOX_COLOR(-1)));
    EXPECT_FALSE(list->hasItemOverrideColor(0, EGUI_LISTBOX_COLOR(7)));
    // Neither the unknown kind nor the missing item may be written to; both calls are simply
    // ignored.
    list->setItemOverrideColor(0, EGUI_LISTBOX_COLOR(7), video::SColor(1));
    list->setItemOverrideColor(3, video::SColor(1));

    IGUISkin* kept = env->getSkin();
    // Setting another skin makes the environment give up its reference, so the test holds one
    // until the skin is back.
    kept->grab();
    env->setSkin(nullptr);
    EXPECT_EQ(video::SColor(0), list->getItemDefaultColor(EGUI_LBC_TEXT));
    env->setSkin(kept);
    kept->drop();
}

TEST_F(GuiListBox, WithoutASkinTheListHasNoRowsAndDrawsNothingOfItsOwn)
{
    IGUISkin* kept = env->getSkin();
    kept->grab();
    // Taken away before the list is made, so its construction has to manage without a skin as
    // well.
    env->setSkin(nullptr);
    IGUIListBox* bare = new CGUIListBox(env, parent, -1, Rect(0, 0, 50, 50));
    bare->drop();
    bare->addItem(L"a");
    bare->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 10, 30));
    // With no font there is no row height, so the pointer's height cannot be turned into a row;
    // the release still picks the only item.
    EXPECT_EQ(0, bare->getSelected());
    env->drawAll();
    EXPECT_TRUE(font->Draws.empty());
    env->setSkin(kept);
    kept->drop();
}

TEST_F(GuiListBox, DrawingLaysRowsOutBelowTheTopEdgeInsideTheClientClip)
{
    fill({L"a", L"b", L"c", L"d"});
    list->setSelected(1);
    env->drawAll();

    ASSERT_EQ(4u, font->Draws.size());
    // Text starts at 17: the list's left edge 10, one pixel of border and 6 px of margin. With the
    // bar hidden it may run to the right edge at 110.
    EXPECT_EQ(Rect(17, 20, 110, 38), font->Draws[0].position);
    EXPECT_EQ(Rect(17, 38, 110, 56), font->Draws[1].position);
    EXPECT_EQ(Rect(17, 74, 110, 92), font->Draws[3].position);
    for (const test::FontDraw& draw : font->Draws) {
        EXPECT_TRUE(draw.clipped);
        // The clip lies one pixel inside the top, left and bottom edges, so row 0, which begins at
        // 20, loses its first pixel line to the border.
        EXPECT_EQ(Rect(11, 21, 110, 119), draw.clip);
        EXPECT_FALSE(draw.hcenter);
        EXPECT_TRUE(draw.vcenter);
    }
    IGUISkin* skin = env->getSkin();
    EXPECT_EQ(skin->getColor(EGDC_BUTTON_TEXT), font->Draws[0].color);
    EXPECT_EQ(skin->getColor(EGDC_HIGHLIGHT_TEXT), font->Draws[1].color);

    // Searched for among the calls, since the list's background and frame are drawn through the
    // same driver. The bar of the selected row begins at 11, left of the text.
    const auto highlight = std::find_if(driver->Calls.begin(), driver->Calls.end(), [&](const test::DriverCall& c) {
        return c.what == "rectangle" && c.dest == Rect(11, 38, 110, 56);
    });
    ASSERT_NE(driver->Calls.end(), highlight);
    EXPECT_EQ(skin->getColor(EGDC_HIGHLIGHT), highlight->leftUp);
}

TEST_F(GuiListBox, ScrolledRowsOutOfViewAreSkippedAndTheClipStopsAtTheScrollBar)
{
    fillNumbered(10);
    list->setSelected(9);
    env->drawAll();
    // Scrolled by 80: rows 4 (top 72-80=-8 +20) onwards are at least partly shown.
    ASSERT_EQ(6u, font->Draws.size());
    // Row 3 ends at 72 - 80 = -8, above the list, so it is skipped. Row 4 ends at 90 - 80 = 10 and
    // still shows, which leaves rows 4 to 9, six in all.
    EXPECT_EQ(L"4", font->Draws[0].text);
    // The text ends at 94, where the visible scroll bar begins, instead of at 110.
    EXPECT_EQ(Rect(17, 12, 94, 30), font->Draws[0].position);
    EXPECT_EQ(Rect(11, 21, 94, 119), font->Draws[0].clip);
}

TEST_F(GuiListBox, IconsWidenTheTextColumnOfEveryRow)
{
    test::RecordingSpriteBank* bank = new test::RecordingSpriteBank();
    bank->getPositions().push_back(Rect(0, 0, 10, 10));
    bank->getPositions().push_back(Rect(10, 0, 30, 16));
    // Sprite r has a single frame that points to rectangle r, which makes sprite 0 10 px wide and
    // sprite 1 20 px wide.
    for (u32 r = 0; r < 2; ++r) {
        SGUISprite sprite;
        SGUIFrameRef frame;
        frame.RectIndex = r;
        sprite.Frames.push_back(frame);
        bank->getSprites().push_back(sprite);
    }
    list->setSpriteBank(bank);
    list->addItem(L"plain");
    list->addItem(L"small", 0);
    list->addItem(L"wide", 1);
    list->addItem(L"unknown", 9);
    // Selected at 1000 and drawn at 1200; the icon's animation is timed from the selection.
    list->setSelected(2);
    os::Timer::setTime(1200);
    env->drawAll();

    ASSERT_EQ(4u, font->Draws.size());
    for (const test::FontDraw& draw : font->Draws)
        EXPECT_EQ(11 + 6 + 20, draw.position.UpperLeftCorner.X);
    // One draw for each item that names an icon. The unknown number is handed to the bank as well;
    // only the item without an icon is left out.
    ASSERT_EQ(3u, bank->Draws.size());
    EXPECT_EQ(0u, bank->Draws[0].index);
    // The icon is centred in the 20 px column that starts at 14, and in row 1, which starts at 38
    // and is 18 px high.
    EXPECT_EQ(core::position2d<s32>(14 + 10, 38 + 9), bank->Draws[0].pos);
    EXPECT_EQ(env->getSkin()->getColor(EGDC_ICON), bank->Draws[0].color);
    // An icon in an unselected row gets time 0, so it stays on its first frame, while the selected
    // one gets the real time.
    EXPECT_EQ(0u, bank->Draws[0].currentTime);
    EXPECT_EQ(1u, bank->Draws[1].index);
    EXPECT_EQ(env->getSkin()->getColor(EGDC_ICON_HIGHLIGHT), bank->Draws[1].color);
    EXPECT_EQ(1000u, bank->Draws[1].startTime);
    EXPECT_EQ(1200u, bank->Draws[1].currentTime);
    EXPECT_TRUE(bank->Draws[1].center);
    EXPECT_FALSE(bank->Draws[1].loop);

    list->clear();
    list->addItem(L"again");
    font->Draws.clear();
    env->drawAll();
    ASSERT_EQ(1u, font->Draws.size());
    // Clearing the list also forgets the icon width, so the text is back at 17.
    EXPECT_EQ(17, font->Draws[0].position.UpperLeftCorner.X);
    // Makes the list give up its reference before the test drops its own.
    list->setSpriteBank(nullptr);
    bank->drop();
}

// The scroll bar's buttons hold the skin's bank too, so the list's own
// reference shows as the one that leaves with setSpriteBank(nullptr).
TEST_F(GuiListBox, TheBankComesFromTheSkinElseFromTheBuiltInFont)
{
    test::RecordingSpriteBank* skinBank = new test::RecordingSpriteBank();
    env->getSkin()->setSpriteBank(skinBank);
    IGUIListBox* withSkinBank = static_cast<IGUIEnvironment*>(env)->addListBox(Rect(0, 0, 50, 50), parent);
    const s32 held = skinBank->getReferenceCount();
    withSkinBank->setSpriteBank(nullptr);
    // Exactly one reference leaves, which shows that the list itself had taken the skin's bank
    // when it was made.
    EXPECT_EQ(held - 1, skinBank->getReferenceCount());
    withSkinBank->remove();

    // With no bank in the skin, the next list has to fall back on the built-in font.
    env->getSkin()->setSpriteBank(nullptr);
    IGUIFont* builtIn = env->getBuiltInFont();
    ASSERT_NE(nullptr, builtIn);
    // The cast below is valid only for a bitmap font, so the kind is checked first.
    ASSERT_EQ(EGFT_BITMAP, builtIn->getType());
    IGUISpriteBank* fontBank = static_cast<IGUIFontBitmap*>(builtIn)->getSpriteBank();
    ASSERT_NE(nullptr, fontBank);
    IGUIListBox* withFontBank = static_cast<IGUIEnvironment*>(env)->addListBox(Rect(0, 0, 50, 50), parent);
    const s32 fontHeld = fontBank->getReferenceCount();
    withFontBank->setSpriteBank(nullptr);
    EXPECT_EQ(fontHeld - 1, fontBank->getReferenceCount());
    withFontBank->remove();
    skinBank->drop();
}

// Keys.

TEST_F(GuiListBox, NavigationKeysMoveTheSelectionWithinTheItems)
{
    fillNumbered(10);
    struct Case
    {
        s32 code;
        s32 from;
        s32 to;
    };
    // 100 px hold five whole 18 px rows.
    const Case cases[] = {{KEY_UP, -1, 0},   {KEY_DOWN, -1, 0}, {KEY_DOWN, 3, 4},  {KEY_UP, 3, 2},
                          {KEY_NEXT, 3, 8},  {KEY_NEXT, 7, 9},  {KEY_PRIOR, 7, 2}, {KEY_PRIOR, 3, 0},
                          {KEY_HOME, 6, 0},  {KEY_END, 2, 9},   {KEY_DOWN, 9, 9},  {KEY_UP, 0, 0}};
    for (const Case& c : cases) {
        list->setSelected(c.from);
        heard.clear();
        keyDown(c.code);
        EXPECT_EQ(c.to, list->getSelected()) << c.code << " from " << c.from;
        // A key that leaves the selection where it was, at either end of the list, reports
        // nothing.
        if (c.to != c.from)
            EXPECT_EQ((std::vector<Heard>{{CHANGED, c.to}}), heard) << c.code << " from " << c.from;
        else
            EXPECT_TRUE(heard.empty()) << c.code << " from " << c.from;
    }
}

TEST_F(GuiListBox, NavigationOnAnEmptyListOrWithoutRowsChangesNothing)
{
    for (s32 code : {KEY_UP, KEY_DOWN, KEY_HOME, KEY_END, KEY_PRIOR, KEY_NEXT}) {
        keyDown(code);
        EXPECT_EQ(-1, list->getSelected()) << code;
    }
    fill({L"a", L"b", L"c"});
    env->getSkin()->setFont(nullptr, EGDF_DEFAULT);
    // The row height is worked out again here; without this call the list would still page by its
    // old rows.
    list->updateAbsolutePosition();
    list->setSelected(1);
    // Without a row height there is no page to move by, so both keys must leave row 1 selected.
    for (s32 code : {KEY_PRIOR, KEY_NEXT}) {
        keyDown(code);
        EXPECT_EQ(1, list->getSelected()) << code;
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiListBox, ReleasingSpaceOrReturnReportsTheItemChosenAgain)
{
    fill({L"a"});
    list->setSelected(0);
    for (s32 code : {KEY_SPACE, KEY_RETURN})
        EXPECT_TRUE(list->OnEvent(test::key(code, false, false, false)));
    EXPECT_EQ((std::vector<Heard>{{AGAIN, 0}, {AGAIN, 0}}), heard);
    // Escape is not the list's business, and false leaves it for others to handle.
    EXPECT_FALSE(list->OnEvent(test::key(KEY_ESCAPE, false, false, false)));
}

TEST_F(GuiListBox, TypingSelectsTheNextItemStartingWithTheTypedText)
{
    fill({L"apple", L"Banana", L"blueberry", L"cherry"});
    struct Step
    {
        u32 time;
        wchar_t character;
        s32 selected;
    };
    // Letters up to 300 ms apart extend the typed text, while the 700 ms before 3000 and before
    // 4000 start a new one. At 3000 the search begins behind the selected row 2, passes "cherry"
    // and "apple", and finds "Banana" at 1.
    const Step steps[] = {
        {2000, L'b', 1}, // case folded
        {2300, L'l', 2}, // "bl"
        {3000, L'b', 1}, // a new buffer; past blueberry it wraps
        {3100, L'b', 2}, // repeating one letter cycles
        {3200, L'b', 1},
        {3300, L'x', 1}, // "bx" matches nothing
        {4000, L'c', 3},
    };
    for (const Step& s : steps) {
        heard.clear();
        // Remembered because an event is due only when the typed letter moves the selection.
        const s32 before = list->getSelected();
        typeAt(s.time, s.character);
        EXPECT_EQ(s.selected, list->getSelected()) << s.time;
        if (s.selected != before)
            EXPECT_EQ((std::vector<Heard>{{CHANGED, s.selected}}), heard) << s.time;
        else
            EXPECT_TRUE(heard.empty()) << s.time;
    }
}

TEST_F(GuiListBox, ALongerTypedTextKeepsAMatchingSelection)
{
    fill({L"bat", L"bee", L"beet"});
    // "b" finds "bat" at 0. "be" no longer fits it and moves on to "bee" at 1.
    typeAt(2000, L'b');
    typeAt(2100, L'e');
    EXPECT_EQ(1, list->getSelected());
    // "bee" also fits "beet", but the selected item still matches, so the search does not move
    // past it. Only the "t" does.
    typeAt(2200, L'e');
    EXPECT_EQ(1, list->getSelected());
    typeAt(2300, L't');
    EXPECT_EQ(2, list->getSelected());
    // This key brings no character and is none of the navigation keys, so the list leaves it
    // unhandled.
    SEvent plain = test::key(KEY_LEFT);
    EXPECT_FALSE(list->OnEvent(plain));
}

// Saving and loading.

TEST_F(GuiListBox, SavingWritesEachItemsTextAndUsedColours)
{
    fill({L"one", L"two"});
    list->setItemOverrideColor(1, EGUI_LBC_TEXT, video::SColor(0xFF445566));
    io::CAttributes* out = new io::CAttributes(driver);
    list->serializeAttributes(out, nullptr);

    std::vector<std::string> names;
    for (u32 i = 0; i < out->getAttributeCount(); ++i)
        names.push_back(out->getAttributeName(static_cast<s32>(i)));
    // Attributes of the base class and of the list itself come before the items, so the comparison
    // starts at the count.
    const auto start = std::find(names.begin(), names.end(), "ItemCount");
    ASSERT_NE(names.end(), start);
    // Each item writes its text and four flags, one for each colour kind. A colour follows its
    // flag only when the flag is set, so "ColText1" is the only one here.
    const std::vector<std::string> expected = {
        "ItemCount",   "text0",      "UseColText0",  "UseColTextHl0", "UseColIcon0", "UseColIconHl0",
        "text1",       "UseColText1", "ColText1",    "UseColTextHl1", "UseColIcon1", "UseColIconHl1"};
    EXPECT_EQ(expected, std::vector<std::string>(start, names.end()));
    EXPECT_EQ(2, out->getAttributeAsInt("ItemCount"));
    EXPECT_TRUE(out->getAttributeAsBool("UseColText1"));
    EXPECT_FALSE(out->getAttributeAsBool("UseColText0"));
    EXPECT_EQ(video::SColor(0xFF445566), out->getAttributeAsColor("ColText1"));
    EXPECT_TRUE(out->existsAttribute("DrawBack"));
    EXPECT_TRUE(out->existsAttribute("MoveOverSelect"));
    EXPECT_TRUE(out->existsAttribute("AutoScroll"));

    IGUIListBox* copy = static_cast<IGUIEnvironment*>(env)->addListBox(Rect(0, 0, 50, 50), parent);
    // Reading replaces the items, so this one must be gone afterwards.
    copy->addItem(L"old");
    copy->deserializeAttributes(out, nullptr);
    ASSERT_EQ(2u, copy->getItemCount());
    EXPECT_STREQ(L"one", copy->getListItem(0));
    EXPECT_STREQ(L"two", copy->getListItem(1));
    EXPECT_TRUE(copy->hasItemOverrideColor(1, EGUI_LBC_TEXT));
    EXPECT_FALSE(copy->hasItemOverrideColor(1, EGUI_LBC_ICON));
    EXPECT_EQ(video::SColor(0xFF445566), copy->getItemOverrideColor(1, EGUI_LBC_TEXT));
    EXPECT_TRUE(copy->isAutoScrollEnabled());
    out->drop();
}

TEST_F(GuiListBox, AnItemCountBeyondTheSavedItemsReadsOnlyThoseThere)
{
    struct Case
    {
        s32 count;
        u32 items;
    };
    // Two texts are there. A huge count stops at the first missing one instead of running to its
    // end, a negative count gives no items, and a count of 1 leaves the second text unread.
    const Case cases[] = {{0x7FFFFFFF, 2}, {-4, 0}, {1, 1}};
    for (const Case& c : cases) {
        io::CAttributes* in = new io::CAttributes(driver);
        in->addInt("ItemCount", c.count, false);
        in->addString("text0", L"first", false);
        in->addString("text1", L"second", false);
        // The same list is used for all cases, so the counts also show that each reading starts
        // from an empty list.
        list->deserializeAttributes(in, nullptr);
        EXPECT_EQ(c.items, list->getItemCount()) << c.count;
        in->drop();
    }
}

// A parent that takes the list out of the tree while it handles the list's event.

TEST_F(GuiListBox, TheParentMayRemoveTheListWhileItHandlesItsEvent)
{
    // The three ways a list reports a change: a mouse release, a typed letter and a navigation
    // key.
    for (int way = 0; way < 3; ++way) {
        IGUIListBox* doomed = static_cast<IGUIEnvironment*>(env)->addListBox(Rect(10, 130, 110, 230), parent);
        doomed->addItem(L"apple");
        doomed->addItem(L"banana");
        parent->onEvent = [doomed](const SEvent& event) {
            if (event.eventType == EET_GUI_EVENT && event.GUIEvent.caller == doomed)
                doomed->remove();
        };
        if (way == 0) {
            EXPECT_TRUE(doomed->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 50, 135)));
        } else if (way == 1) {
            SEvent typed = test::key(0x42);
            typed.character = L'b';
            EXPECT_TRUE(doomed->OnEvent(typed));
        } else {
            EXPECT_TRUE(doomed->OnEvent(test::key(KEY_DOWN)));
        }
        // The list may be deleted by now, so only its address is compared and nothing is called on
        // it.
        for (IGUIElement* child : parent->getChildren())
            EXPECT_NE(static_cast<IGUIElement*>(doomed), child) << way;
    }
}

} // namespace
