/*
 * Checks what the ES 1 driver leaves in GL after start-up, clears and swaps, by querying GL state
 * and reading pixels back. The GLESDriver fixture uses the leaf driver with a presenter that
 * counts its calls. PlainGLDriver runs the common base on its own, with a window step that can be
 * told to fail. Each test needs a current context before it creates a driver.
 */
#include "GLESContext.h"
#include "GLPixels.h"
#include "GraphicsRequired.h"
#include "TestScreen.h"

#include "video/CCommonGLDriver.h"
#include "video/COpenGLESDriver.h"
#include "video/IContextPresenter.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

namespace {

using namespace vuz;
using video::IVideoDriver;
using video::SColor;

using test::SCREEN;

class CountingPresenter : public video::IContextPresenter
{
public:
    bool present() override
    {
        ++Presented;
        return true;
    }
    int Presented = 0;
};

using test::Pixel;
using test::readPixel;

void expectPixel(int x, int y, Pixel want)
{
    // Adds the position to any of the four channel failures below, which would otherwise not say
    // which pixel was read.
    SCOPED_TRACE(::testing::Message() << "pixel " << x << ", " << y);
    const Pixel got = readPixel(x, y);
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
    EXPECT_EQ(got.a, want.a);
}

class GLESDriver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VUZ_REQUIRE_GL_CONTEXT(Context);
        Driver = video::createOpenGLES1Driver(SCREEN, 0xF000, 32, false, nullptr, true, true, &Presenter);
        ASSERT_NE(Driver, nullptr);
    }

    void TearDown() override
    {
        if (Driver)
            Driver->drop();
    }

    test::GLESContext Context{SCREEN.Width, SCREEN.Height};
    // Held by value, so its own first reference is never dropped. The driver takes a second one,
    // which TearDown releases before this member is destroyed.
    CountingPresenter Presenter;
    IVideoDriver* Driver = nullptr;
};

TEST_F(GLESDriver, ReportsTheLeafTypeAndTheGLVersionAsName)
{
    EXPECT_EQ(Driver->getDriverType(), video::EDT_OPENGLES1_DRIVER);
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::strstr(version, "OpenGL ES-CM 1.1"), nullptr) << version;
    // The driver's name is a wide string, so it is searched separately from the narrow one GL
    // returns.
    EXPECT_NE(std::wcsstr(Driver->getName(), L"OpenGL ES-CM 1.1"), nullptr);
    EXPECT_EQ(static_cast<video::CCommonGLDriver*>(Driver)->getVendorInfo(),
              core::stringc(reinterpret_cast<const char*>(glGetString(GL_VENDOR))));
}

TEST_F(GLESDriver, StartUpSetsTheFixedGLState)
{
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 0);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 480);

    // GL itself starts with GL_LESS, GL_CCW and GL_DONT_CARE for the next three, so these values
    // can only be there because start-up set them.
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_LEQUAL);
    glGetIntegerv(GL_FRONT_FACE, &value);
    EXPECT_EQ(value, GL_CW);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
    EXPECT_EQ(value, GL_NICEST);
    // Blending is off, yet its factors are already in place. GL's own initial destination factor
    // is GL_ZERO.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    glGetIntegerv(GL_BLEND_SRC, &value);
    EXPECT_EQ(value, GL_ONE);
    glGetIntegerv(GL_BLEND_DST, &value);
    EXPECT_EQ(value, GL_ONE_MINUS_SRC_COLOR);
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &value);
    EXPECT_EQ(value, GL_GREATER);
    GLfloat ref = 0;
    glGetFloatv(GL_ALPHA_TEST_REF, &ref);
    EXPECT_FLOAT_EQ(ref, 0.5f);
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    glGetIntegerv(GL_MATRIX_MODE, &value);
    EXPECT_EQ(value, GL_MODELVIEW);

    // The colour buffer starts cleared to the clear colour 0.
    EXPECT_EQ(Driver->getClearColor().color, 0u);
    EXPECT_EQ(Driver->getClearDepth(), 1.0f);
    expectPixel(0, 0, {0, 0, 0, 0});
    expectPixel(319, 479, {0, 0, 0, 0});
}

TEST_F(GLESDriver, ClearColourReachesGLOnlyAtTheNextClear)
{
    // Red in the low byte, alpha in the high byte.
    Driver->setClearColor(SColor(0x80402010));
    GLfloat sent[4] = {};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, sent);
    // Had the colour been sent at once, red would read 0x10 / 255, about 0.063, instead of 0.
    EXPECT_EQ(sent[0], 0.0f);
    EXPECT_EQ(Driver->getClearColor().color, 0x80402010u);

    // With no flags set nothing is cleared, so the pixel keeps its start-up value.
    Driver->clearBuffers(0);
    expectPixel(10, 10, {0, 0, 0, 0});

    EXPECT_TRUE(Driver->beginScene());
    Driver->clearBuffers(video::ECB_COLOR);
    EXPECT_TRUE(Driver->endScene());
    // 0x80402010 splits from the low byte up into red 0x10, green 0x20, blue 0x40 and alpha 0x80.
    // Two opposite corners show that the clear covered the whole surface.
    expectPixel(0, 0, {0x10, 0x20, 0x40, 0x80});
    expectPixel(319, 479, {0x10, 0x20, 0x40, 0x80});
}

TEST_F(GLESDriver, DepthClearOpensTheDepthMaskAndUsesTheClearDepth)
{
    // GL applies the depth mask to clears too: with the mask closed, a depth clear would change
    // nothing.
    glDepthMask(GL_FALSE);
    // Opaque red, which would show at the pixel check below if the colour buffer were cleared as
    // well.
    Driver->setClearColor(SColor(0xFF0000FF));
    Driver->setClearDepth(0.25f);
    Driver->clearBuffers(video::ECB_DEPTH);

    GLboolean mask = GL_FALSE;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
    EXPECT_EQ(mask, GL_TRUE);
    GLfloat depth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &depth);
    EXPECT_FLOAT_EQ(depth, 0.25f);
    // Only the depth buffer was cleared.
    expectPixel(5, 5, {0, 0, 0, 0});
}

TEST_F(GLESDriver, SwapGoesThroughThePresenterWhateverTheFlags)
{
    Driver->setClearColor(SColor(0xFFFFFFFF));
    for (int flags : {0, 1, 3}) {
        // The result is 0 even though the presenter's present() returns true.
        EXPECT_EQ(Driver->swapBuffers(flags), 0);
    }
    EXPECT_EQ(Presenter.Presented, 3);
    // The leaf's swap never clears.
    expectPixel(1, 1, {0, 0, 0, 0});
}

TEST_F(GLESDriver, KeepsThePresenterAliveWhileItLives)
{
    EXPECT_EQ(Presenter.getReferenceCount(), 2);
    Driver->drop();
    // Keeps TearDown from dropping the driver a second time.
    Driver = nullptr;
    EXPECT_EQ(Presenter.getReferenceCount(), 1);
}

TEST_F(GLESDriver, OrientationsAreStoredApart)
{
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_0);
    EXPECT_EQ(Driver->getOrientation3D(), video::EOO_0);
    Driver->setOrthoOrientation(video::EOO_90);
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_90);
    EXPECT_EQ(Driver->getOrientation3D(), video::EOO_0);
    Driver->setOrientation3D(video::EOO_MINUS_90);
    EXPECT_EQ(Driver->getOrientation3D(), video::EOO_MINUS_90);
    EXPECT_EQ(Driver->getOrthoOrientation(), video::EOO_90);
}

TEST(GLESDriverWithoutPresenter, SwapsNothingAndReturnsZero)
{
    test::GLESContext context(SCREEN.Width, SCREEN.Height);
    VUZ_REQUIRE_GL_CONTEXT(context);
    IVideoDriver* driver = video::createOpenGLES1Driver(SCREEN, 0, 16, false, nullptr, false, false);
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->swapBuffers(1), 0);
    driver->drop();
}

// The common driver under the leaf: its swap only clears.
class PlainGLDriver : public video::CCommonGLDriver
{
public:
    PlainGLDriver() : CCommonGLDriver(SCREEN, 0, false, nullptr, false) {}
    // What the window step reports. A test changes it before calling initDriver, which passes a
    // failure on as its own result.
    bool WindowResult = true;

protected:
    bool initWindowsDriver(const core::dimension2d<s32>&, u32, u32, bool, bool) override { return WindowResult; }
    // Nothing here draws: an empty registry is enough.
    void createMaterialRenderers() override {}
};

TEST(CommonGLDriver, SwapClearsWithTheGivenFlagsAndReturnsFalse)
{
    test::GLESContext context(SCREEN.Width, SCREEN.Height);
    VUZ_REQUIRE_GL_CONTEXT(context);
    PlainGLDriver* driver = new PlainGLDriver();
    // Start-up is a call of its own after construction, when virtual calls already reach the
    // overrides above.
    ASSERT_TRUE(driver->initDriver(SCREEN, 0, 32, false, false));
    EXPECT_EQ(driver->getDriverType(), video::EDT_COMMON_GL);
    driver->setClearColor(SColor(0xFF00FF00));
    // Swapping without flags leaves the pixel at 0, so the green read after the second swap must
    // come from its ECB_COLOR flag.
    EXPECT_EQ(driver->swapBuffers(0), 0);
    expectPixel(0, 0, {0, 0, 0, 0});
    EXPECT_EQ(driver->swapBuffers(video::ECB_COLOR), 0);
    expectPixel(0, 0, {0, 0xFF, 0, 0xFF});
    driver->drop();
}

TEST(CommonGLDriver, AFailedWindowPartStopsTheStartUp)
{
    test::GLESContext context(SCREEN.Width, SCREEN.Height);
    VUZ_REQUIRE_GL_CONTEXT(context);
    // GL_ALWAYS is neither GL's initial value nor the GL_LEQUAL that start-up sets, so finding it
    // unchanged shows that the state setup was not reached.
    glDepthFunc(GL_ALWAYS);
    PlainGLDriver* driver = new PlainGLDriver();
    driver->WindowResult = false;
    EXPECT_FALSE(driver->initDriver(SCREEN, 0, 32, false, false));
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(value, GL_ALWAYS);
    // The name is still empty too, as start-up stopped before filling it in.
    EXPECT_STREQ(driver->getName(), L"");
    driver->drop();
}

} // namespace
