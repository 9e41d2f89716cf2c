/*
 * Builds a menu bar with two columns that open drop-downs, and checks its layout, its drawing and
 * how presses, moves and focus changes open, switch and close the drop-downs. The fixture fills
 * the bar anew for each test; its helpers turn item offsets into screen points and post mouse
 * events there. Results are read back from visibility, the selected index, the focused element and
 * the list of chosen items. Order counts in the pointer tests: an item must be moved over before a
 * press chooses it.
 */
#include "MenuTestSupport.h"

#include "gui/CGUIMenu.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// Glyphs 15 pixels wide and "A" 14 high in the skin's menu slot; a bar with
// the columns "ab" (30 px) and "abc" (45 px) in a 400-wide parent at (20, 10).
class GuiMenuBar : public test::MenuFixture
{
protected:
    GuiMenuBar() : MenuFixture(15, Rect(20, 10, 420, 310))
    {
        bar = static_cast<CGUIMenu*>(hub->addMenu(parent));
        bar->addItem(L"ab", 1, true, true);
        bar->addItem(L"abc", 2, true, true);
        // The sub menus are fetched by item index, so both columns must have been added first.
        first = static_cast<CGUIContextMenu*>(bar->getSubMenu(0));
        second = static_cast<CGUIContextMenu*>(bar->getSubMenu(1));
        first->addItem(L"open", 11);
        first->addItem(L"grey", 12, false);
    }
    // A point on the bar's column.
    core::position2d<s32> column(u32 index) const
    {
        const CGUIContextMenu::SItem& item = bar->getItem(index);
        // For index 1 this gives x = 20 + 50 + 5 = 75 and y = 10 + 5 = 15.
        return core::position2d<s32>(bar->getAbsolutePosition().UpperLeftCorner.X + item.offset + 5,
                                     bar->getAbsolutePosition().UpperLeftCorner.Y + 5);
    }
    core::position2d<s32> dropDownItem(const CGUIContextMenu* menu, u32 index) const
    {
        const CGUIContextMenu::SItem& item = menu->getItem(index);
        const Rect& a = menu->getAbsolutePosition();
        // Offsets in a drop-down run downwards, so here the offset goes into y, where for the bar
        // it goes into x.
        return core::position2d<s32>(a.UpperLeftCorner.X + 30, a.UpperLeftCorner.Y + item.offset + 3);
    }
    void press(const core::position2d<s32>& p) { post(EMIE_LMOUSE_PRESSED_DOWN, p.X, p.Y); }
    void move(const core::position2d<s32>& p) { post(EMIE_MOUSE_MOVED, p.X, p.Y); }

    CGUIMenu* bar;
    CGUIContextMenu* first;
    CGUIContextMenu* second;
};

// A column is its text plus 20 pixels, 30 + 20 = 50 and 45 + 20 = 65, and the bar is the font's 14
// plus 5 high. It spans the parent's 400 pixels although the columns end at 115.
TEST_F(GuiMenuBar, LaysColumnsOutAlongTheParentsWidth)
{
    EXPECT_EQ(bar->getType(), EGUI_ELEMENT_MENU);
    EXPECT_EQ(bar->getItem(0).offset, 0);
    EXPECT_EQ(bar->getItem(0).dim.Width, 50);
    EXPECT_EQ(bar->getItem(1).offset, 50);
    EXPECT_EQ(bar->getItem(1).dim.Width, 65);
    EXPECT_EQ(bar->getRelativePosition(), Rect(0, 0, 400, 19));
    EXPECT_EQ(bar->getAbsolutePosition(), Rect(20, 10, 420, 29));
    // Each drop-down sits at the left of its column, directly under the bar.
    EXPECT_EQ(first->getRelativePosition().UpperLeftCorner, core::position2d<s32>(0, 19));
    EXPECT_EQ(second->getRelativePosition().UpperLeftCorner, core::position2d<s32>(50, 19));
    // It keeps the size of its own layout.
    EXPECT_EQ(first->getRelativePosition().getWidth(), 100);
    // Rows of the font's height and 3 pixels.
    EXPECT_EQ(first->getRelativePosition().getHeight(), 3 + 17 + 17 + 5);
}

TEST_F(GuiMenuBar, SeparatorTakesNoWidthAndDrawsNothing)
{
    bar->addSeparator();
    bar->addItem(L"a", 3);
    EXPECT_EQ(bar->getItem(2).dim.Width, 0);
    EXPECT_EQ(bar->getItem(3).offset, 115);
    // Clearing makes the indices below count this draw alone.
    font->Draws.clear();
    bar->draw();
    EXPECT_EQ(font->texts(), (std::vector<std::wstring>{L"ab", L"abc", L"a"}));
    EXPECT_TRUE(font->Draws[0].hcenter);
    EXPECT_TRUE(font->Draws[0].vcenter);
    // The parent's left 20 plus offset 50 gives 70, and the width of 65 ends it at 135.
    EXPECT_EQ(font->Draws[1].position, Rect(70, 10, 135, 29));
}

TEST_F(GuiMenuBar, WithoutParentIsAsWideAsItsColumns)
{
    // With no parent to span, the given 10 by 10 rectangle gives way to 50 + 65 = 115 by 19.
    CGUIMenu* loose = new CGUIMenu(hub, nullptr, -1, Rect(0, 0, 10, 10));
    loose->addItem(L"ab", 1);
    loose->addItem(L"abc", 2);
    EXPECT_EQ(loose->getRelativePosition(), Rect(0, 0, 115, 19));
    loose->drop();
}

TEST_F(GuiMenuBar, FollowsTheParentsWidth)
{
    // Only the parent is resized, from 400 to 300 wide; the bar must follow without a call of its
    // own.
    parent->setRelativePosition(Rect(20, 10, 320, 310));
    EXPECT_EQ(bar->getAbsolutePosition(), Rect(20, 10, 320, 29));
}

TEST_F(GuiMenuBar, PressOnColumnOpensAndSecondPressCloses)
{
    press(column(0));
    EXPECT_EQ(env->getFocus(), bar);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(bar->getSelectedItem(), 0);
    press(column(0));
    EXPECT_FALSE(first->isVisible());
    press(column(0));
    EXPECT_TRUE(first->isVisible());
}

TEST_F(GuiMenuBar, MovingAlongTheBarSwitchesOnlyAnOpenDropDown)
{
    move(column(1));
    EXPECT_FALSE(second->isVisible());
    // Opening and closing leaves nothing open, so the next move may only shift the selection.
    press(column(1));
    press(column(1));
    move(column(0));
    EXPECT_EQ(bar->getSelectedItem(), 0);
    EXPECT_FALSE(first->isVisible());

    press(column(0));
    move(column(1));
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(bar->getSelectedItem(), 1);
}

TEST_F(GuiMenuBar, PressOnDropDownItemChoosesItAndCloses)
{
    press(column(0));
    // The move highlights the item, which the press needs in order to choose it.
    move(dropDownItem(first, 0));
    EXPECT_EQ(bar->getSelectedItem(), 0);
    EXPECT_EQ(first->getSelectedItem(), 0);
    press(dropDownItem(first, 0));
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].caller, first);
    EXPECT_EQ(chosen[0].commandId, 11);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(bar->getSelectedItem(), -1);
    EXPECT_NE(env->getFocus(), bar);
}

TEST_F(GuiMenuBar, PressOnDisabledItemKeepsDropDownOpen)
{
    press(column(0));
    // Highlighting the item first leaves its being disabled as the only reason that nothing is
    // chosen.
    move(dropDownItem(first, 1));
    press(dropDownItem(first, 1));
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(env->getFocus(), bar);
}

TEST_F(GuiMenuBar, PressOnItemNeverHighlightedSendsNothingAndCloses)
{
    press(column(0));
    press(dropDownItem(first, 0));
    EXPECT_TRUE(chosen.empty());
    EXPECT_FALSE(first->isVisible());
}

TEST_F(GuiMenuBar, FocusGoingElsewhereClosesTheDropDown)
{
    IGUIElement* other = test::addRecording(hub, parent, "other", Rect(200, 200, 300, 300), &log);
    press(column(1));
    ASSERT_TRUE(second->isVisible());
    // Focus is moved by a call and not by a press, so losing it is enough to close the drop-down.
    EXPECT_TRUE(env->setFocus(other));
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(bar->getSelectedItem(), -1);
    // The bar stays in the tree.
    EXPECT_EQ(bar->getParent(), parent);
}

} // namespace
