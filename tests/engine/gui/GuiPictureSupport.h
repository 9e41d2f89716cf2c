#pragma once

// Reading back and writing out what the GUI drew on the GL ES driver, turned
// as the game turns it.

#include "engine/video/GLDriverFixture.h"
#include "engine/video/GLPixels.h"
#include "engine/video/ScreenPicture.h"

#include "core/os.h"
#include "gui/CGUIEnvironment.h"

#include "video/IVideoDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace test {

// Bytes red first, as SColor keeps them.
inline Pixel pixelOf(vuz::u32 rgba)
{
    return Pixel{static_cast<GLubyte>(rgba), static_cast<GLubyte>(rgba >> 8), static_cast<GLubyte>(rgba >> 16),
                 static_cast<GLubyte>(rgba >> 24)};
}

inline bool sameRGB(const Pixel& a, const Pixel& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

inline bool isWhite(const Pixel& p) { return p.r == 255 && p.g == 255 && p.b == 255; }

// The logical pixel (x, y) of the landscape picture under orientation 3 (EOO_90): the
// window's column 319 - y and row x from the top; GL reads from the bottom.
inline Pixel logicalPixel(int x, int y) { return readPixel(319 - y, 479 - x); }

// An environment on the GL ES driver turned as the game turns it, engine time at 0.
class GuiPictureTest : public GLDriverTest
{
protected:
    void SetUp() override
    {
        GLDriverTest::SetUp();
        if (!Driver)
            return;
        Driver->setOrthoOrientation(vuz::video::EOO_90);
        Env = new vuz::gui::CGUIEnvironment(nullptr, Driver, nullptr);
        Gui = Env;
        vuz::os::Timer::setTime(0);
    }
    void TearDown() override
    {
        if (Env)
            Env->drop();
        if (Driver)
            Driver->setOrthoOrientation(vuz::video::EOO_0);
        vuz::os::Timer::setTime(0);
        GLDriverTest::TearDown();
    }

    vuz::gui::CGUIEnvironment* Env = nullptr;
    // The same environment through its interface, where the add operations' defaults are.
    vuz::gui::IGUIEnvironment* Gui = nullptr;

    // A frame cleared to the colour (0xAARRGGBB), ready for 2D drawing.
    void beginFrame(vuz::u32 clear)
    {
        Driver->setClearColor(vuz::video::SColor(clear));
        Driver->beginScene();
        Driver->clearBuffers(vuz::video::ECB_COLOR);
        Driver->beginScene2D();
    }
    void endFrame()
    {
        Driver->endScene2D();
        Driver->endScene();
    }
};

} // namespace test
