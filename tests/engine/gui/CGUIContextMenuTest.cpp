/*
 * Drives context menus with mouse and focus events and checks their layout, the commands they
 * send, their sub-menus, drawing and saved attributes. The base fixture supplies the environment,
 * the parent, the font and the list of choices heard. A pointer move highlights an item and opens
 * its sub-menu, and the release that follows sends the highlighted item's command and closes the
 * menu. A closed menu leaves its parent's children, which may end its life, so tests that go on
 * using one take a reference first.
 */
#include "MenuTestSupport.h"
#include "RecordingSpriteBank.h"

#include "core/os.h"
#include "gui/CGUIContextMenu.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// Glyphs 10 pixels wide, under a parent that spans the screen.
class GuiContextMenu : public test::MenuFixture
{
protected:
    GuiContextMenu() : MenuFixture(10, Rect(0, 0, 640, 480)) {}

    // Adds a menu that takes the focus, which closes another focus-taking menu already open. The
    // parent holds it, so the caller must grab it to use it after it closes.
    CGUIContextMenu* add(const Rect& r = Rect(10, 20, 110, 120))
    {
        return static_cast<CGUIContextMenu*>(hub->addContextMenu(r, parent));
    }
    // Moves onto the point, then presses and releases there.
    void click(s32 x, s32 y)
    {
        // The move has to come first: a release chooses the highlighted item, and without a move
        // nothing is highlighted.
        post(EMIE_MOUSE_MOVED, x, y);
        post(EMIE_LMOUSE_PRESSED_DOWN, x, y);
        post(EMIE_LMOUSE_LEFT_UP, x, y);
    }
    // The centre of an item, in screen coordinates.
    static core::position2d<s32> centreOf(const CGUIContextMenu* menu, u32 index)
    {
        // The x is 30 px in from the left, within the 100 px minimum width. For item 0 of a menu
        // at y 20, the offset 3 and half of the 17 px row give y = 20 + 3 + 8 = 31.
        const CGUIContextMenu::SItem& item = menu->getItem(index);
        const Rect& a = menu->getAbsolutePosition();
        return core::position2d<s32>(a.UpperLeftCorner.X + 30, a.UpperLeftCorner.Y + item.offset + item.dim.Height / 2);
    }
    void clickItem(const CGUIContextMenu* menu, u32 index)
    {
        const core::position2d<s32> p = centreOf(menu, index);
        click(p.X, p.Y);
    }
    // Looks at the parent's direct children and compares addresses without following them, so it
    // may be asked about a menu that no longer exists.
    bool inTree(IGUIElement* e) const
    {
        for (IGUIElement* child : parent->getChildren())
            if (child == e)
                return true;
        return false;
    }

};

// One menu to build and the size it must come to. The offsets give the top of each item, counted
// from the top of the menu.
struct SizeCase
{
    const char* name;
    std::vector<const wchar_t*> captions; // null for a separator
    s32 width, height;
    std::vector<s32> offsets;
};

TEST_F(GuiContextMenu, MeasuresItemsAndKeepsMinimumSize)
{
    // Eight glyphs of 10 px and 40 px of room make 120, while "abc" would need 70 and is held at
    // the minimum of 100. In the last case the rows start at 3, 3 + 17 = 20 and 20 + 10 = 30, and
    // the final 17 px row and 5 px below it end at 52.
    const SizeCase cases[] = {
        {"empty", {}, 100, 10, {}},
        // A caption's row is the font's 14 pixels and 3 between rows.
        {"one short caption", {L"abc"}, 100, 25, {3}},
        {"wide caption", {L"abcdefgh"}, 120, 25, {3}},
        {"separator only", {nullptr}, 100, 18, {3}},
        {"caption then separator", {L"abc", nullptr, L"de"}, 100, 52, {3, 20, 30}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGUIContextMenu* menu = add();
        for (const wchar_t* caption : c.captions)
            menu->addItem(caption, 7);
        // The menu was added 100 px high. Its upper left corner stays while the size follows the
        // items, so the height can shrink as well as grow.
        EXPECT_EQ(menu->getAbsolutePosition(), Rect(10, 20, 10 + c.width, 20 + c.height));
        for (u32 i = 0; i < c.offsets.size(); ++i)
            EXPECT_EQ(menu->getItem(i).offset, c.offsets[i]);
        menu->remove();
    }
}

TEST_F(GuiContextMenu, SeparatorMeasuresFixedSizeAndTakesNullText)
{
    CGUIContextMenu* menu = add();
    EXPECT_EQ(menu->addItem(L"abc"), 0u);
    // A null caption makes a separator that keeps the command id it was given, whereas
    // addSeparator leaves the id at -1.
    EXPECT_EQ(menu->addItem(nullptr, 42), 1u);
    EXPECT_EQ(menu->addSeparator(), 2u);
    EXPECT_EQ(menu->getItem(1).dim, core::dimension2d<s32>(100, 10));
    EXPECT_EQ(menu->getItem(2).dim, core::dimension2d<s32>(100, 10));
    EXPECT_STREQ(menu->getItemText(1), L"");
    EXPECT_EQ(menu->getItemCommandId(1), 42);
    EXPECT_EQ(menu->getItemCommandId(2), -1);
}

TEST_F(GuiContextMenu, OutOfRangeIndexesAreIgnored)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"abc", 5);
    // Index 3 lies well past the single item, so each of these calls must leave the menu as it
    // was.
    menu->setItemText(3, L"x");
    menu->setItemEnabled(3, false);
    menu->setItemChecked(3, true);
    menu->setItemCommandId(3, 9);
    menu->removeItem(3);
    menu->setSubMenu(3, nullptr);
    EXPECT_EQ(menu->getItemCount(), 1u);
    // Index 1 is the first one past the end. The getters answer with null, false or -1 instead of
    // reading beyond the array.
    EXPECT_EQ(menu->getItemText(1), nullptr);
    EXPECT_FALSE(menu->isItemEnabled(1));
    EXPECT_FALSE(menu->isItemChecked(1));
    EXPECT_EQ(menu->getItemCommandId(1), -1);
    EXPECT_EQ(menu->getSubMenu(1), nullptr);
    // A valid item without a sub-menu gives null too, so null does not tell a wrong index from a
    // plain item.
    EXPECT_EQ(menu->getSubMenu(0), nullptr);
}

TEST_F(GuiContextMenu, ReleaseOnEnabledItemSendsItsCommandAndCloses)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"one", 11);
    menu->addItem(L"two", 12);
    // Choosing an item takes the menu out of the tree and gives up the tree's reference. This one
    // keeps the menu alive for the checks after the click, until the drop at the end.
    menu->grab();
    EXPECT_EQ(env->getFocus(), menu);
    clickItem(menu, 1);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].caller, menu);
    EXPECT_EQ(chosen[0].commandId, 12);
    EXPECT_FALSE(inTree(menu));
    EXPECT_EQ(env->getFocus(), nullptr);
    menu->drop();
}

// One kind of item that a click must not choose. The three flags say how the item is added.
struct BlockedCase
{
    const char* name;
    bool enabled;
    bool separator;
    bool subMenu;
};

TEST_F(GuiContextMenu, ItemsThatCannotBeChosenSendNothingAndStayOpen)
{
    const BlockedCase cases[] = {
        {"disabled", false, false, false},
        {"separator", true, true, false},
        {"sub-menu", true, false, true},
    };
    for (const BlockedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGUIContextMenu* menu = add();
        // A null caption is what turns the item into a separator. The sub-menu flag makes the menu
        // create a sub-menu for the item.
        menu->addItem(c.separator ? nullptr : L"item", 3, c.enabled, c.subMenu);
        clickItem(menu, 0);
        // The list of choices is not cleared between the cases, so a wrong command from an earlier
        // case would still show here.
        EXPECT_TRUE(chosen.empty());
        EXPECT_TRUE(inTree(menu));
        EXPECT_EQ(env->getFocus(), menu);
        menu->remove();
    }
}

TEST_F(GuiContextMenu, ReleaseWithNothingHighlightedSendsNothingAndCloses)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"one", 11);
    const core::position2d<s32> p = centreOf(menu, 0);
    // The release lands on an enabled item, but no move came before it, so nothing is highlighted.
    // The menu closes without sending the item's command.
    post(EMIE_LMOUSE_LEFT_UP, p.X, p.Y);
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(inTree(menu));
}

TEST_F(GuiContextMenu, ChoiceInSubMenuComesFromTheSubMenu)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"plain", 1);
    menu->addItem(L"more", 2, true, true);
    // The sub-menu was created by addItem and belongs to the menu. It starts out hidden and opens
    // when the pointer reaches its item.
    CGUIContextMenu* sub = static_cast<CGUIContextMenu*>(menu->getSubMenu(1));
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->isVisible());
    sub->addItem(L"inner", 21);
    sub->addItem(L"deep", 22);
    // The sub-menu overlaps its menu's right edge by 5 at its item's height.
    EXPECT_EQ(sub->getRelativePosition().UpperLeftCorner, core::position2d<s32>(95, menu->getItem(1).offset));

    // Pointing at the item opens its sub-menu, so this move must come before the one into the
    // sub-menu, which would otherwise still be hidden.
    const core::position2d<s32> open = centreOf(menu, 1);
    post(EMIE_MOUSE_MOVED, open.X, open.Y);
    EXPECT_TRUE(sub->isVisible());
    const core::position2d<s32> p = centreOf(sub, 1);
    post(EMIE_MOUSE_MOVED, p.X, p.Y);
    // The pointer now lies at x 135, beyond the menu's right edge at 110. The menu must keep its
    // own item highlighted, or the sub-menu would be hidden before the release.
    EXPECT_EQ(menu->getSelectedItem(), 1);
    EXPECT_EQ(sub->getSelectedItem(), 1);
    post(EMIE_LMOUSE_LEFT_UP, p.X, p.Y);
    ASSERT_EQ(chosen.size(), 1u);
    // The event names the sub-menu as the caller, so a receiver that tells menus apart by caller
    // must know the sub-menus too.
    EXPECT_EQ(chosen[0].caller, sub);
    EXPECT_EQ(chosen[0].commandId, 22);
    // A choice in the sub-menu closes the whole menu, not just the sub-menu.
    EXPECT_FALSE(inTree(menu));
}

TEST_F(GuiContextMenu, MovingToAnotherItemHidesTheOpenSubMenu)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"more", 2, true, true);
    menu->addItem(L"plain", 1);
    IGUIContextMenu* sub = menu->getSubMenu(0);
    const core::position2d<s32> a = centreOf(menu, 0);
    const core::position2d<s32> b = centreOf(menu, 1);
    post(EMIE_MOUSE_MOVED, a.X, a.Y);
    EXPECT_TRUE(sub->isVisible());
    // Highlighting a plain item has to hide the sub-menu of the item left behind, as nothing else
    // would close it while the menu stays open.
    post(EMIE_MOUSE_MOVED, b.X, b.Y);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(menu->getSelectedItem(), 1);
}

TEST_F(GuiContextMenu, RemovedItemsOpenSubMenuStaysHiddenChild)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"more", 2, true, true);
    menu->addItem(L"again", 3, true, true);
    IGUIContextMenu* sub = menu->getSubMenu(0);
    IGUIContextMenu* other = menu->getSubMenu(1);
    const core::position2d<s32> p = centreOf(menu, 0);
    post(EMIE_MOUSE_MOVED, p.X, p.Y);
    ASSERT_TRUE(sub->isVisible());
    // Removing an item hides its open sub-menu but leaves it among the menu's children, so the
    // pointer stays valid. The second item moves down to index 0 and takes its own sub-menu along.
    menu->removeItem(0);
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(sub->getParent(), menu);
    EXPECT_EQ(menu->getSubMenu(0), other);
    menu->removeAllItems();
    EXPECT_EQ(other->getParent(), menu);
    EXPECT_EQ(menu->getItemCount(), 0u);
}

TEST_F(GuiContextMenu, LosingTheFocusRemovesFocusTakingMenuOnly)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"more", 2, true, true);
    IGUIElement* other = test::addRecording(hub, parent, "other", Rect(300, 300, 400, 400), &log);
    // A sub-menu is part of the menu: giving it the focus is refused and closes nothing.
    EXPECT_FALSE(env->setFocus(menu->getSubMenu(0)));
    EXPECT_TRUE(inTree(menu));
    EXPECT_TRUE(env->setFocus(other));
    EXPECT_FALSE(inTree(menu));

    // A menu that refuses the focus never removes itself.
    CGUIContextMenu* kept = new CGUIContextMenu(hub, parent, -1, Rect(0, 0, 10, 10), true, false);
    // The parent holds the menu from its construction on, so the test gives up its own reference
    // at once.
    kept->drop();
    EXPECT_NE(env->getFocus(), kept);
    // This menu never had the focus, so the event is handed to it directly. It declines the event
    // and stays in the tree.
    EXPECT_FALSE(kept->OnEvent(test::gui(EGUI_EVENT_FOCUS_LOST, kept, other)));
    EXPECT_TRUE(inTree(kept));
}

TEST_F(GuiContextMenu, RemovedMenuSendsToItsFormerParent)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"plain", 4);
    // Losing the focus removes the menu, and without this reference the calls below would use a
    // destroyed object.
    menu->grab();
    env->removeFocus(menu);
    ASSERT_FALSE(inTree(menu));
    // Without a parent the event goes to the receiver that the menu kept.
    const core::position2d<s32> p = centreOf(menu, 0);
    EXPECT_TRUE(menu->highlight(p, true));
    EXPECT_EQ(menu->sendClick(p), 1u);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].caller, menu);
    EXPECT_EQ(chosen[0].commandId, 4);
    menu->drop();
}

TEST_F(GuiContextMenu, SubMenuMayNotOwnItsOwner)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"more", 2, true, true);
    CGUIContextMenu* sub = static_cast<CGUIContextMenu*>(menu->getSubMenu(0));
    sub->addItem(L"back", 3);
    // Attaching the owner below its own sub-menu would close a ring in which each holds the other,
    // and so would attaching a menu to itself. Both calls are refused and leave the existing links
    // alone.
    sub->setSubMenu(0, menu);
    menu->setSubMenu(0, menu);
    EXPECT_EQ(sub->getSubMenu(0), nullptr);
    EXPECT_EQ(menu->getSubMenu(0), sub);
    // Attaching the same menu again keeps it alive.
    menu->setSubMenu(0, sub);
    EXPECT_EQ(menu->getSubMenu(0), sub);
    EXPECT_EQ(sub->getItemCount(), 1u);
}

TEST_F(GuiContextMenu, DrawsCaptionsColoursAndIcons)
{
    test::RecordingSpriteBank* bank = new test::RecordingSpriteBank();
    env->getSkin()->setSpriteBank(bank);
    // From here the skin's reference keeps the bank alive, and the test goes on reading its draws
    // through the plain pointer.
    bank->drop();
    // The clock stands at 500 when the item is highlighted and at 800 when the menu is drawn, so
    // the two times passed on for the arrow can be told apart.
    os::Timer::setTime(500);
    CGUIContextMenu* menu = add();
    menu->addItem(L"more", 2, true, true);
    menu->addItem(L"off", 3, false, false, true);
    const core::position2d<s32> a = centreOf(menu, 0);
    post(EMIE_MOUSE_MOVED, a.X, a.Y);
    os::Timer::setTime(800);
    // Forgets what was recorded before, so that index 0 is the first caption of this draw.
    font->Draws.clear();
    menu->draw();

    IGUISkin* skin = env->getSkin();
    ASSERT_GE(font->Draws.size(), 2u);
    EXPECT_EQ(font->Draws[0].text, L"more");
    // The caption starts 20 px in from the menu's left edge at 10, and its row runs from 20 + 3 =
    // 23 to 40.
    EXPECT_EQ(font->Draws[0].position, Rect(30, 23, 110, 40));
    // Centred in their rows, the two captions' 14-pixel glyphs stay 3 pixels apart.
    auto glyphsTop = [](const Rect& row) { return row.UpperLeftCorner.Y + (row.getHeight() - 14) / 2; };
    EXPECT_EQ(glyphsTop(font->Draws[1].position) - (glyphsTop(font->Draws[0].position) + 14), 3);
    EXPECT_EQ(font->Draws[0].color, skin->getColor(EGDC_HIGHLIGHT_TEXT));
    EXPECT_FALSE(font->Draws[0].hcenter);
    EXPECT_TRUE(font->Draws[0].vcenter);
    EXPECT_EQ(font->Draws[1].color, skin->getColor(EGDC_GRAY_TEXT));

    ASSERT_EQ(bank->Draws.size(), 2u);
    EXPECT_EQ(bank->Draws[0].index, skin->getIcon(EGDI_CURSOR_RIGHT));
    // The arrow is centred in the last 15 px of the row: (95 + 110) / 2 = 102 in whole numbers, at
    // the row's middle, y 31.
    EXPECT_EQ(bank->Draws[0].pos, core::position2d<s32>((2 * 110 - 15) / 2, 31));
    EXPECT_EQ(bank->Draws[0].startTime, 500u);
    EXPECT_EQ(bank->Draws[0].currentTime, 800u);
    EXPECT_TRUE(bank->Draws[0].loop);
    EXPECT_EQ(bank->Draws[1].index, skin->getIcon(EGDI_CHECK_BOX_CHECKED));
    // The check mark is centred in the 15 px before the caption: (15 + 30) / 2 = 22. Its row runs
    // from 40 to 57, so the middle is 48.
    EXPECT_EQ(bank->Draws[1].pos, core::position2d<s32>((2 * 30 - 15) / 2, 48));
    // The check mark does not move, so it gets no running time and no loop.
    EXPECT_EQ(bank->Draws[1].currentTime, 0u);
    EXPECT_FALSE(bank->Draws[1].loop);
}

TEST_F(GuiContextMenu, SaveAndLoadKeepsItemsAndCheckMarks)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"open", 5);
    menu->addSeparator();
    menu->addItem(L"grey", 6, false, false, true);
    io::CAttributes* attributes = new io::CAttributes(nullptr);
    menu->serializeAttributes(attributes, nullptr);
    EXPECT_EQ(attributes->getAttributeAsInt("ItemCount"), 3);
    // A separator is saved without a text, and a menu that is not attached to an item saves no
    // ParentItem.
    EXPECT_FALSE(attributes->existsAttribute("Text1"));
    EXPECT_FALSE(attributes->existsAttribute("ParentItem"));

    // Not focused: taking the focus would close the first menu.
    CGUIContextMenu* copy = new CGUIContextMenu(hub, parent, -1, Rect(0, 0, 1, 1), false, true);
    copy->drop();
    copy->deserializeAttributes(attributes, nullptr);
    attributes->drop();
    ASSERT_EQ(copy->getItemCount(), 3u);
    EXPECT_STREQ(copy->getItemText(0), L"open");
    EXPECT_EQ(copy->getItemCommandId(0), 5);
    EXPECT_TRUE(copy->isItemEnabled(0));
    EXPECT_TRUE(copy->getItem(1).isSeparator);
    EXPECT_STREQ(copy->getItemText(2), L"grey");
    EXPECT_EQ(copy->getItemCommandId(2), 6);
    EXPECT_FALSE(copy->isItemEnabled(2));
    EXPECT_FALSE(copy->isItemChecked(0));
    EXPECT_TRUE(copy->isItemChecked(2));
    // The copy was made at another place and size, so an equal rectangle must have come from the
    // attributes.
    EXPECT_EQ(copy->getRelativePosition(), menu->getRelativePosition());
}

TEST_F(GuiContextMenu, SubMenuSavesItsPlaceAndReattaches)
{
    CGUIContextMenu* menu = add();
    menu->addItem(L"plain", 1);
    menu->addItem(L"more", 2, true, true);
    io::CAttributes* attributes = new io::CAttributes(nullptr);
    menu->getSubMenu(1)->serializeAttributes(attributes, nullptr);
    EXPECT_EQ(attributes->getAttributeAsInt("ParentItem"), 1);

    // This menu is a child of the first one but belongs to none of its items yet.
    CGUIContextMenu* loose = new CGUIContextMenu(hub, menu, -1, Rect(0, 0, 10, 10), false, false);
    // Loading reads ParentItem, which is 1, and the loose menu attaches itself to that item of its
    // parent in place of the sub-menu that was there.
    loose->deserializeAttributes(attributes, nullptr);
    loose->drop();
    attributes->drop();
    EXPECT_EQ(menu->getSubMenu(1), loose);
}

// A saved count set against the number of items really written, and the number that loading must
// add.
struct CountCase
{
    const char* name;
    s32 count;
    u32 written;
    u32 expected;
};

TEST_F(GuiContextMenu, ItemCountAddsOnlyItemsThatExist)
{
    // With the huge count, loading has to end at the first item that is missing, not after two
    // thousand million turns. A negative count adds nothing, and a small one leaves the rest
    // unread.
    const CountCase cases[] = {
        {"huge count", 2147483647, 2, 2},
        {"negative count", -5, 2, 0},
        {"fewer than written", 1, 2, 1},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        io::CAttributes* attributes = new io::CAttributes(nullptr);
        attributes->addInt("ItemCount", c.count, false);
        for (u32 i = 0; i < c.written; ++i) {
            // The item's number is part of the attribute name, as in IsSeparator0 and Text0.
            const std::string n = std::to_string(i);
            attributes->addBool(("IsSeparator" + n).c_str(), false, false);
            attributes->addString(("Text" + n).c_str(), L"x", false);
        }
        CGUIContextMenu* menu = add();
        menu->deserializeAttributes(attributes, nullptr);
        attributes->drop();
        EXPECT_EQ(menu->getItemCount(), c.expected);
        menu->remove();
    }
}

} // namespace
