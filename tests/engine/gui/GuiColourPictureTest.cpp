// The colour-select dialog centred on the screen, drawn on the GL ES driver
// turned as the game turns it.

#include "GuiPictureSupport.h"
#include "GuiTestSupport.h"

#include "core/Keycodes.h"
#include "gui/CGUIColorSelectDialog.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "gui/IGUITab.h"
#include "video/ITexture.h"

#include <cstdlib>

namespace {

using namespace vuz;
using namespace vuz::gui;
using test::logicalPixel;
using test::Pixel;
using test::sameRGB;
typedef core::rect<s32> Rect;

constexpr u32 COLOUR_CLEAR = 0xFF203850;

// Pixels inside a logical rectangle within 40 of the colour in each channel.
int inkPixels(const Rect& r, video::SColor ink)
{
    int count = 0;
    for (s32 y = r.UpperLeftCorner.Y; y < r.LowerRightCorner.Y; ++y)
        for (s32 x = r.UpperLeftCorner.X; x < r.LowerRightCorner.X; ++x) {
            const Pixel p = logicalPixel(x, y);
            count += std::abs(p.r - static_cast<int>(ink.getRed())) < 40
                && std::abs(p.g - static_cast<int>(ink.getGreen())) < 40
                && std::abs(p.b - static_cast<int>(ink.getBlue())) < 40;
        }
    return count;
}

typedef test::GuiPictureTest GuiColourPicture;

// tests/output/gui_colour_dialog.png in the build tree.
TEST_F(GuiColourPicture, TheColourDialogWithItsRingRowsAndButtons)
{
    // The root keeps the window's upright size: the landscape screen is a plain element over it.
    IGUIElement* screen = Gui->addTab(Rect(0, 0, 480, 320));
    IGUIElement* dialog = Gui->addColorSelectDialog(L"Pick a colour", false, screen);
    ASSERT_NE(dialog, nullptr);
    // Centred on the 480 x 320 screen.
    EXPECT_EQ(dialog->getAbsolutePosition(), Rect(65, 10, 415, 310));

    // The hue bar at its end, so that one row shows a value.
    IGUIScrollBar* hue = nullptr;
    IGUIButton* ok = nullptr;
    IGUIElement* ringImage = nullptr;
    u32 bars = 0;
    for (IGUIElement* child : dialog->getChildren()) {
        if (child->getType() == EGUI_ELEMENT_IMAGE)
            ringImage = child;
        if (child->getType() == EGUI_ELEMENT_SCROLL_BAR && bars++ == 4)
            hue = static_cast<IGUIScrollBar*>(child);
        if (child->getType() == EGUI_ELEMENT_BUTTON)
            ok = static_cast<IGUIButton*>(child);
    }
    ASSERT_NE(hue, nullptr);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(ringImage, nullptr);
    hue->OnEvent(test::key(KEY_END));
    video::ITexture* ring = Driver->getTexture(CGUIColorSelectDialog::RING_TEXTURE_NAME);
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(ring->hasMipMaps());

    // The ring's centre lies 64 pixels into the image at (85, 30). First the
    // dialog without its ring, for the face the ring's middle lets through.
    const s32 cx = 85 + 64, cy = 30 + 64;
    ringImage->setVisible(false);
    beginFrame(COLOUR_CLEAR);
    Env->drawAll();
    endFrame();
    const Pixel face = logicalPixel(cx, cy);
    const Pixel faceAtTop = logicalPixel(cx, cy - 45);
    ringImage->setVisible(true);
    beginFrame(COLOUR_CLEAR);
    Env->drawAll();
    endFrame();

    const Pixel top = logicalPixel(cx, cy - 45);
    const Pixel right = logicalPixel(cx + 45, cy);
    const Pixel left = logicalPixel(cx - 45, cy);
    EXPECT_TRUE(top.r > 220 && top.g < 40 && top.b < 40) << +top.r << "," << +top.g << "," << +top.b;
    EXPECT_TRUE(right.r > 100 && right.r < 160 && right.g > 220 && right.b < 40)
        << +right.r << "," << +right.g << "," << +right.b;
    EXPECT_TRUE(left.r > 100 && left.r < 160 && left.g < 40 && left.b > 220)
        << +left.r << "," << +left.g << "," << +left.b;
    // The middle shows the dialog's face unchanged; the ring covers it.
    EXPECT_TRUE(sameRGB(logicalPixel(cx, cy), face));
    EXPECT_FALSE(sameRGB(top, faceAtTop));

    // Text in the labels, the hue's box and unit, and the buttons.
    const video::SColor text = Env->getSkin()->getColor(EGDC_BUTTON_TEXT);
    const Rect inked[] = {
        Rect(85, 175, 100, 195),  // "A:"
        Rect(245, 215, 260, 235), // "H:"
        Rect(260, 215, 295, 235), // "360"
        Rect(297, 240, 312, 260), // "%"
        ok->getAbsolutePosition(),
    };
    for (const Rect& r : inked)
        EXPECT_GT(inkPixels(r, text), 3) << r.UpperLeftCorner.X << "," << r.UpperLeftCorner.Y;

    test::writeScreenPicture(Driver, "gui_colour_dialog.png");
}

} // namespace
