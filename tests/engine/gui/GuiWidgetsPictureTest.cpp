// A Yes/No message box over a spin box, a tool bar of image buttons, a
// sorted two-column table with a selected row and a mesh viewer playing the
// hundred-frame model, drawn on the GL ES driver turned as the game turns it.

#include "GuiPictureSupport.h"
#include "GuiTestSupport.h"
#include "engine/scene/meshes/md2/Md2Writer.h"
#include "engine/video/GLTestTexture.h"

#include "gui/EMessageBoxFlags.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIMeshViewer.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpinBox.h"
#include "gui/IGUITable.h"
#include "gui/IGUIToolBar.h"
#include "gui/IGUIWindow.h"
#include "scene/meshes/IAnimatedMesh.h"
#include "video/SMaterial.h"

#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::gui;
using test::logicalPixel;
using test::isWhite;
using test::Pixel;
using test::sameRGB;
typedef core::rect<s32> Rect;

constexpr u32 WIDGETS_CLEAR = 0xFFA09080;

// The buttons of a message box, left to right.
std::vector<IGUIButton*> buttonsOf(IGUIElement* box)
{
    std::vector<IGUIButton*> buttons;
    for (IGUIElement* child : box->getChildren())
        if (child->getType() == EGUI_ELEMENT_BUTTON && child->isVisible() &&
            child->getText()[0] != 0)
            buttons.push_back(static_cast<IGUIButton*>(child));
    return buttons;
}

using GuiWidgetsPicture = test::GuiPictureTest;

// tests/output/gui_widgets.png in the build tree.
TEST_F(GuiWidgetsPicture, MessageBoxSpinBoxToolBarTableAndMeshViewer)
{
    // Three image buttons along the top: red, green and blue.
    const u32 imageColours[] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    std::vector<test::GLTestTexture*> images;
    IGUIToolBar* bar = Gui->addToolBar();
    for (u32 rgba : imageColours) {
        images.push_back(test::GLTestTexture::solid(rgba, 16));
        bar->addButton(-1, nullptr, nullptr, images.back());
    }

    IGUISpinBox* spin = Gui->addSpinBox(L"", Rect(10, 40, 110, 62));
    spin->setDecimalPlaces(2);
    spin->setValue(1.5f);

    IGUITable* table = Gui->addTable(Rect(10, 80, 170, 170));
    table->addColumn(L"Level");
    table->addColumn(L"Time");
    const wchar_t* const rows[][2] = {{L"Lab", L"3:10"}, {L"Forest", L"2:05"}, {L"Caves", L"4:40"}};
    for (u32 i = 0; i < 3; ++i) {
        table->addRow(i);
        table->setCellText(i, 0, rows[i][0]);
        table->setCellText(i, 1, rows[i][1]);
    }
    table->setDrawFlags(EGTDF_ROWS | EGTDF_COLUMNS | EGTDF_ACTIVE_ROW);
    table->orderRows(0, EGOM_ASCENDING);

    const test::Md2Writer file = test::Md2Writer::hundredFrames(2.0f, 40.0f, 120.0f);
    scene::IAnimatedMesh* mesh = test::readMd2(file.bytes(), "stand.md2");
    ASSERT_NE(mesh, nullptr);
    video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_BACK_FACE_CULLING, false);
    // The GUI pass clears no depth.
    material.setFlag(video::EMF_ZBUFFER, false);
    IGUIMeshViewer* viewer = Gui->addMeshViewer(Rect(300, 150, 460, 310));
    viewer->setMesh(mesh);
    viewer->setMaterial(material);

    // The first frame lays the root out on the turned screen, where the box
    // then centres itself.
    beginFrame(WIDGETS_CLEAR);
    Env->drawAll();
    endFrame();
    // The skin's box is made for a larger screen: a smaller one fits this.
    Env->getSkin()->setSize(EGDS_MESSAGE_BOX_WIDTH, 240);
    IGUIWindow* box = Gui->addMessageBox(L"Quit", L"Leave the level?", false, EMBF_YES | EMBF_NO);
    ASSERT_NE(box, nullptr);
    // A click on the last row, "Lab" after sorting, selects it.
    const Rect listed = table->getAbsolutePosition();
    const s32 x = listed.UpperLeftCorner.X + 20;
    s32 y = listed.UpperLeftCorner.Y;
    for (s32 row = -1, column = -1; y < listed.LowerRightCorner.Y; ++y) {
        table->getRowColumn(x, y, row, column);
        if (row == 2)
            break;
    }
    Env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, x, y + 2));
    Env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, x, y + 2));
    beginFrame(WIDGETS_CLEAR);
    Env->drawAll();
    endFrame();
    test::writeScreenPicture(Driver, "gui_widgets.png");

    // The table sorted ascending by name; the selected row differs from the
    // others away from its text.
    EXPECT_EQ(std::wstring(L"Caves"), table->getCellText(0, 0));
    EXPECT_EQ(std::wstring(L"Forest"), table->getCellText(1, 0));
    EXPECT_EQ(std::wstring(L"Lab"), table->getCellText(2, 0));
    EXPECT_EQ(std::wstring(L"4:40"), table->getCellText(0, 1));
    EXPECT_EQ(2, table->getSelected());
    // The spin box shows its value with two decimals.
    EXPECT_EQ(std::wstring(L"1.50"), spin->getEditBox()->getText());

    // The tool bar's images at x 8, 35 and 62, from y 2 to 24.
    const s32 buttonX[] = {8, 35, 62};
    for (u32 i = 0; i < 3; ++i) {
        const Rect at = bar->getAbsolutePosition();
        const Pixel p = logicalPixel(at.UpperLeftCorner.X + buttonX[i] + 11, at.UpperLeftCorner.Y + 13);
        EXPECT_TRUE(sameRGB(p, test::pixelOf(imageColours[i]))) << "button " << i;
    }

    // The message box is centred with Yes left of No.
    const Rect boxArea = box->getAbsolutePosition();
    EXPECT_NEAR((boxArea.UpperLeftCorner.X + boxArea.LowerRightCorner.X) / 2, 240, 1);
    EXPECT_NEAR((boxArea.UpperLeftCorner.Y + boxArea.LowerRightCorner.Y) / 2, 160, 1);
    const std::vector<IGUIButton*> buttons = buttonsOf(box);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_LT(buttons[0]->getAbsolutePosition().UpperLeftCorner.X, buttons[1]->getAbsolutePosition().UpperLeftCorner.X);
    EXPECT_EQ(std::wstring(L"Yes"), buttons[0]->getText());
    // The box covers what lies under it.
    const Pixel clear = test::pixelOf(video::SColor(WIDGETS_CLEAR).color);
    EXPECT_FALSE(sameRGB(logicalPixel(boxArea.UpperLeftCorner.X + 4, boxArea.LowerRightCorner.Y - 4), clear));

    // The highlighted row: the row highlight, not the table's background.
    const Rect tableArea = table->getAbsolutePosition();
    const s32 right = tableArea.LowerRightCorner.X - 4;
    bool rowsDiffer = false;
    for (s32 y = tableArea.UpperLeftCorner.Y + 20; y < tableArea.LowerRightCorner.Y - 2; ++y)
        if (!sameRGB(logicalPixel(right, y), logicalPixel(right, tableArea.LowerRightCorner.Y - 3)))
            rowsDiffer = true;
    EXPECT_TRUE(rowsDiffer) << "a highlighted row";

    // The model shows inside the viewer's frame.
    bool modelShown = false;
    for (s32 y = 152; y < 308 && !modelShown; ++y)
        for (s32 x = 302; x < 458 && !modelShown; ++x)
            modelShown = isWhite(logicalPixel(x, y));
    EXPECT_TRUE(modelShown);

    mesh->drop();
    for (test::GLTestTexture* image : images)
        image->drop();
}

} // namespace
