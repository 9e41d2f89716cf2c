// A tool window with buttons, check boxes and scroll bars, and a modal window
// whose frame blinks after a refused press, drawn on the GL ES driver turned
// as the game turns it.

#include "GuiPictureSupport.h"
#include "GuiTestSupport.h"
#include "engine/video/GLTestTexture.h"

#include "core/os.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIWindow.h"

#include <vector>

namespace {

using namespace vuz;
using namespace vuz::gui;
using test::logicalPixel;
using test::Pixel;
using test::sameRGB;
typedef core::rect<s32> Rect;

constexpr u32 WINDOW_CLEAR = 0xFF604830;

bool dark(const Pixel& p) { return p.r < 60 && p.g < 60 && p.b < 60; }

// Dark pixels inside a logical rectangle.
int darkPixels(const Rect& r)
{
    int count = 0;
    for (s32 y = r.UpperLeftCorner.Y; y < r.LowerRightCorner.Y; ++y)
        for (s32 x = r.UpperLeftCorner.X; x < r.LowerRightCorner.X; ++x)
            count += dark(logicalPixel(x, y));
    return count;
}

class GuiWindowPicture : public test::GuiPictureTest
{
protected:
    void SetUp() override
    {
        test::GuiPictureTest::SetUp();
        if (!Driver)
            return;
        // A 16 x 16 picture: a green square in a yellow frame.
        std::vector<u32> texels(16 * 16, 0xFF00FFFF);
        for (s32 y = 3; y < 13; ++y)
            for (s32 x = 3; x < 13; ++x)
                texels[static_cast<size_t>(y * 16 + x)] = 0xFF00A000;
        Texture = test::GLTestTexture::fromTexels(16, 16, texels.data());
    }
    void TearDown() override
    {
        if (Texture)
            Texture->drop();
        test::GuiPictureTest::TearDown();
    }

    void frame()
    {
        beginFrame(WINDOW_CLEAR);
        Env->drawAll();
        endFrame();
    }

    test::GLTestTexture* Texture = nullptr;
};

// tests/output/gui_window.png in the build tree.
TEST_F(GuiWindowPicture, AToolWindowAndAModalWindowWhoseFrameBlinks)
{
    IGUIWindow* tools = Gui->addWindow(Rect(10, 10, 250, 300), false, L"Tools");
    IGUIButton* buttons[3];
    const wchar_t* captions[3] = {L"Move", L"Rotate", L"Scale"};
    for (int i = 0; i < 3; ++i) {
        buttons[i] = Gui->addButton(Rect(10, 30 + i * 36, 110, 60 + i * 36), tools, i + 1, captions[i]);
        buttons[i]->setIsPushButton(true);
    }
    buttons[1]->setPressed(true);
    IGUIButton* picture = Gui->addButton(Rect(120, 30, 152, 62), tools, 4);
    picture->setImage(Texture);
    IGUICheckBox* on = Gui->addCheckBox(true, Rect(10, 140, 160, 160), tools, 5, L"Snap to grid");
    IGUICheckBox* off = Gui->addCheckBox(false, Rect(10, 166, 160, 186), tools, 6, L"Show layers");
    IGUIScrollBar* vertical = Gui->addScrollBar(false, Rect(210, 30, 224, 230), tools, 7);
    IGUIScrollBar* horizontal = Gui->addScrollBar(true, Rect(10, 250, 200, 264), tools, 8);
    vertical->setMax(100);
    vertical->setPos(50);
    horizontal->setMax(100);
    horizontal->setPos(50);

    // The modal window takes the focus; a press on the tool window is
    // refused at 1000 ms and the modal window's frame is lit at 1050.
    IGUIWindow* modal = Gui->addWindow(Rect(280, 90, 460, 230), true, L"Save the level?");
    os::Timer::setTime(1000);
    Env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 100, 200));
    Env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 100, 200));
    EXPECT_NE(Env->getFocus(), nullptr);
    EXPECT_FALSE(tools->contains(Env->getFocus()));
    os::Timer::setTime(1050);
    frame();

    // The close icon inside the tool window's title bar.
    const Rect close = tools->getCloseButton()->getAbsolutePosition();
    EXPECT_GE(close.UpperLeftCorner.Y, tools->getAbsolutePosition().UpperLeftCorner.Y + 2);
    EXPECT_GT(darkPixels(close), 4);
    // A pressed face differs from a released one: its top edge is the dark shadow.
    const Rect released = buttons[0]->getAbsolutePosition(), pressed = buttons[1]->getAbsolutePosition();
    EXPECT_FALSE(sameRGB(logicalPixel(released.UpperLeftCorner.X + 20, released.UpperLeftCorner.Y),
                         logicalPixel(pressed.UpperLeftCorner.X + 20, pressed.UpperLeftCorner.Y)));
    // The check mark inside the checked box only.
    const s32 side = Env->getSkin()->getSize(EGDS_CHECK_BOX_WIDTH);
    const Rect onBox(on->getAbsolutePosition().UpperLeftCorner + core::position2d<s32>(2, 3),
                     core::dimension2d<s32>(side - 4, side - 4));
    const Rect offBox(off->getAbsolutePosition().UpperLeftCorner + core::position2d<s32>(2, 3),
                      core::dimension2d<s32>(side - 4, side - 4));
    EXPECT_GT(darkPixels(onBox), 4);
    EXPECT_LT(darkPixels(offBox), 2);
    // The lit frame one pixel outside the modal window.
    const Rect box = modal->getAbsolutePosition();
    const Pixel frameLit = logicalPixel(box.UpperLeftCorner.X - 1, box.UpperLeftCorner.Y + 40);
    EXPECT_FALSE(sameRGB(frameLit, test::pixelOf(WINDOW_CLEAR)));

    test::writeScreenPicture(Driver, "gui_window.png");
}

} // namespace
