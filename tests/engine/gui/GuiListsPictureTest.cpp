// A list box, a menu bar with its "File" drop-down and a sub-menu open, and an
// open combo box, drawn on the GL ES driver turned as the game turns it.

#include "GuiPictureSupport.h"
#include "GuiTestSupport.h"

#include "gui/CGUIContextMenu.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIFont.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUISkin.h"

namespace {

using namespace vuz;
using namespace vuz::gui;
using test::logicalPixel;
using test::Pixel;
using test::sameRGB;
typedef core::rect<s32> Rect;

constexpr u32 LISTS_CLEAR = 0xFF503828;

class GuiListsPicture : public test::GuiPictureTest
{
protected:
    bool post(s32 kind, const core::position2d<s32>& p) { return Env->postEventFromUser(test::mouse(kind, p.X, p.Y)); }
    // Where the pointer rests on a menu's item.
    static core::position2d<s32> itemCentre(const CGUIContextMenu* menu, u32 index)
    {
        const CGUIContextMenu::SItem& item = menu->getItem(index);
        const Rect& area = menu->getAbsolutePosition();
        return {area.UpperLeftCorner.X + 20, area.UpperLeftCorner.Y + item.offset + item.dim.Height / 2};
    }
};

// tests/output/gui_lists.png in the build tree.
TEST_F(GuiListsPicture, AListAMenuWithASubMenuAndAnOpenComboBox)
{
    IGUISkin* skin = Env->getSkin();

    // Ten items, two with icons and one in its own colour, item 3 selected.
    IGUIListBox* list = Gui->addListBox(Rect(20, 60, 170, 160), nullptr, -1, true);
    for (int i = 0; i < 10; ++i) {
        const core::stringw text = core::stringw(L"Level part ") + core::stringw(i);
        const s32 icon = i == 1 ? static_cast<s32>(skin->getIcon(EGDI_DIRECTORY))
                         : i == 2 ? static_cast<s32>(skin->getIcon(EGDI_FILE))
                                  : -1;
        list->addItem(text.c_str(), icon);
    }
    list->setItemOverrideColor(5, video::SColor(255, 200, 0, 0));
    list->setSelected(3);

    // An open combo box of seven entries.
    IGUIComboBox* combo = Gui->addComboBox(Rect(250, 60, 400, 76));
    for (int i = 0; i < 7; ++i)
        combo->addItem((core::stringw(L"Difficulty ") + core::stringw(i)).c_str());
    for (IGUIElement* child : combo->getChildren())
        if (child->getType() == EGUI_ELEMENT_BUTTON)
            combo->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, child));

    // The menu bar, "File" opened by a press, and "Recent" open beside it.
    IGUIContextMenu* bar = Gui->addMenu();
    bar->addItem(L"File", -1, true, true);
    bar->addItem(L"View", -1, true, true);
    CGUIContextMenu* file = static_cast<CGUIContextMenu*>(bar->getSubMenu(0));
    ASSERT_NE(file, nullptr);
    file->addItem(L"New level", 1);
    file->addItem(L"Show grid", 2);
    file->setItemChecked(1, true);
    file->addSeparator();
    file->addItem(L"Recent", 3, true, true);
    CGUIContextMenu* recent = static_cast<CGUIContextMenu*>(file->getSubMenu(3));
    ASSERT_NE(recent, nullptr);
    recent->addItem(L"scrapvale.xml", 10);
    recent->addItem(L"junkyard.xml", 11);
    bar->getSubMenu(1)->addItem(L"Layers", 20);
    // The open combo box and the open menu cannot share the focus: the
    // picture draws the tree with the combo box open, then opens the menu
    // (which closes the combo box's list) and draws the menu bar over it.
    IGUIListBox* open = nullptr;
    for (IGUIElement* child : combo->getChildren())
        if (child->getType() == EGUI_ELEMENT_LIST_BOX)
            open = static_cast<IGUIListBox*>(child);
    ASSERT_NE(open, nullptr);
    const Rect openArea = open->getAbsolutePosition();
    beginFrame(LISTS_CLEAR);
    Env->drawAll();
    post(EMIE_LMOUSE_PRESSED_DOWN, {8, 4});
    ASSERT_TRUE(file->isVisible());
    post(EMIE_MOUSE_MOVED, itemCentre(file, 3));
    ASSERT_TRUE(recent->isVisible());
    bar->draw();
    endFrame();

    // The drop-down hangs right under its column.
    const Rect& barArea = bar->getAbsolutePosition();
    const Rect& fileArea = file->getAbsolutePosition();
    EXPECT_EQ(fileArea.UpperLeftCorner.Y, barArea.LowerRightCorner.Y);
    EXPECT_EQ(fileArea.UpperLeftCorner.X, barArea.UpperLeftCorner.X);
    EXPECT_FALSE(sameRGB(logicalPixel(fileArea.UpperLeftCorner.X + 3, fileArea.UpperLeftCorner.Y + 2),
                         test::pixelOf(LISTS_CLEAR)));
    // Row 3 is highlighted: it differs from row 2 away from the text.
    const s32 row = Env->getBuiltInFont()->getDimension(L"A").Height + 4;
    const s32 x = 150, top = 60;
    EXPECT_FALSE(sameRGB(logicalPixel(x, top + 3 * row + row / 2), logicalPixel(x, top + 2 * row + row / 2)));
    EXPECT_TRUE(sameRGB(logicalPixel(x, top + 4 * row + row / 2), logicalPixel(x, top + 2 * row + row / 2)));
    // The folder icon of row 1 shows dark on the light row.
    bool iconInk = false;
    for (s32 y = top + row; y < top + 2 * row; ++y)
        for (s32 ix = 21; ix < 32; ++ix)
            iconInk = iconInk || logicalPixel(ix, y).r < 128;
    EXPECT_TRUE(iconInk);
    // The combo box's list showed five rows right under the field.
    EXPECT_EQ(openArea.getHeight(), 5 * row);
    EXPECT_EQ(openArea.UpperLeftCorner.Y, 76);
    EXPECT_FALSE(sameRGB(logicalPixel(openArea.UpperLeftCorner.X + 60, openArea.LowerRightCorner.Y - 3),
                         test::pixelOf(LISTS_CLEAR)));

    test::writeScreenPicture(Driver, "gui_lists.png");
}

} // namespace
