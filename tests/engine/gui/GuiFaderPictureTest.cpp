// A coloured scene (bands, a gradient, a stretched tinted image and a
// caption) under a fader half-way through fading out, drawn on the GL ES
// driver turned as the game turns it.

#include "GuiPictureSupport.h"
#include "engine/video/GLTestTexture.h"

#include "core/os.h"
#include "gui/IGUIImage.h"
#include "gui/IGUIInOutFader.h"

#include <cstdlib>
#include <vector>

// Named: the test sources are built together.
namespace fader_picture {

using namespace vuz;
using namespace vuz::gui;
using test::logicalPixel;
using test::Pixel;
typedef core::rect<s32> Rect;

// Colours as SColor keeps them: bytes red first.
constexpr u32 SCENE_CLEAR = 0xFFA04020;
constexpr u32 RED = 0xFF0000FF, GREEN = 0xFF00FF00, BLUE = 0xFFFF0000, WHITE = 0xFFFFFFFF, YELLOW = 0xFF00FFFF,
              MAGENTA = 0xFFFF00FF;
const u32 BANDS[] = {RED, GREEN, BLUE, WHITE, YELLOW, MAGENTA};
constexpr s32 BAND_WIDTH = 80;
// A fade-out of 1000 ms drawn at 500 ms covers with black of alpha 127.
constexpr u32 FADE_MS = 1000;
constexpr u32 DRAWN_AT_MS = 500;
constexpr s32 COVER_ALPHA = 127;

// The whole window, bottom row first.
std::vector<Pixel> readWindow()
{
    std::vector<Pixel> pixels(320 * 480);
    glReadPixels(0, 0, 320, 480, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// What black of the cover's alpha leaves of a channel.
int darkened(int channel)
{
    return channel * (255 - COVER_ALPHA) / 255;
}

class GuiFaderPicture : public test::GuiPictureTest
{
protected:
    void TearDown() override
    {
        if (Checker)
            Checker->drop();
        test::GuiPictureTest::TearDown();
    }

    // Bands along the top, a gradient along the bottom, a stretched checker in
    // between and a caption.
    void buildScene()
    {
        std::vector<u32> texels(8 * 8);
        for (s32 y = 0; y < 8; ++y)
            for (s32 x = 0; x < 8; ++x)
                texels[static_cast<size_t>(y * 8 + x)] = (x + y) % 2 ? 0xFFF0C030 : 0xFFF0F0F0;
        Checker = test::GLTestTexture::fromTexels(8, 8, texels.data());
        IGUIImage* image = Gui->addImage(Checker, core::position2di(140, 130), false);
        image->setRelativePosition(Rect(140, 130, 340, 230));
        image->setScaleImage(true);
        image->setColor(video::SColor(255, 255, 200, 120));
        Gui->addStaticText(L"The scene fades out", Rect(150, 235, 330, 255), false, false);
    }
    void drawScene()
    {
        beginFrame(SCENE_CLEAR);
        for (s32 i = 0; i < 6; ++i)
            Driver->draw2DRectangle(video::SColor(BANDS[i]), Rect(i * BAND_WIDTH, 0, (i + 1) * BAND_WIDTH, 120));
        Driver->draw2DRectangle(Rect(0, 260, 480, 320), video::SColor(0xFFFF8000), video::SColor(0xFF0080FF),
                                video::SColor(0xFF80FF00), video::SColor(0xFFFFFFFF));
        Env->drawAll();
        endFrame();
    }

    test::GLTestTexture* Checker = nullptr;
};

// tests/output/gui_fader.png in the build tree.
TEST_F(GuiFaderPicture, AFadeOutHalfWayDarkensTheWholeSceneEvenly)
{
    buildScene();
    const Rect screen(0, 0, 480, 320);
    IGUIInOutFader* fader = Gui->addInOutFader(&screen);

    // A fader that has not started draws nothing: the scene as it is.
    drawScene();
    const std::vector<Pixel> scene = readWindow();
    EXPECT_TRUE(test::sameRGB(logicalPixel(40, 60), test::pixelOf(RED)));
    EXPECT_TRUE(test::sameRGB(logicalPixel(280, 60), test::pixelOf(WHITE)));

    fader->fadeOut(FADE_MS);
    os::Timer::setTime(DRAWN_AT_MS);
    drawScene();
    const std::vector<Pixel> faded = readWindow();

    // Every pixel keeps the same share of every channel.
    int off = 0;
    for (size_t i = 0; i < scene.size(); ++i) {
        const Pixel& s = scene[i];
        const Pixel& f = faded[i];
        const bool even = std::abs(f.r - darkened(s.r)) <= 1 && std::abs(f.g - darkened(s.g)) <= 1 &&
                          std::abs(f.b - darkened(s.b)) <= 1;
        if (!even && ++off <= 5)
            ADD_FAILURE() << "window pixel " << i % 320 << "," << i / 320 << ": " << int(s.r) << "," << int(s.g)
                          << "," << int(s.b) << " became " << int(f.r) << "," << int(f.g) << "," << int(f.b);
    }
    EXPECT_EQ(off, 0);

    // White turned mid grey, the clear colour half as bright.
    const Pixel white = logicalPixel(280, 60);
    EXPECT_NEAR(white.r, 128, 1);
    EXPECT_NEAR(white.g, 128, 1);
    EXPECT_NEAR(white.b, 128, 1);
    const Pixel clear = logicalPixel(20, 200);
    EXPECT_NEAR(clear.r, 0x20 / 2, 1);
    EXPECT_NEAR(clear.g, 0x40 / 2, 1);
    EXPECT_NEAR(clear.b, 0xA0 / 2, 1);

    test::writeScreenPicture(Driver, "gui_fader.png");
}

} // namespace fader_picture
