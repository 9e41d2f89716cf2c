#include "common/draw2d/RenderFX.h"

#include "GraphicsFixtures.h"
#include "engine/video/GLTestTexture.h"

#include <gtest/gtest.h>

using test::GraphicsDrawingTest;
using test::Pixel;
using test::Quad;
using test::readPixel;
using vuz::video::SColor;

namespace {

const vuz::u32 RED = 0xFF0000FFu;

// The window is 320 x 480 (GL rows from the bottom) and shows the design
// screen turned a quarter: design x from 100 to 1180 runs down the window,
// design y from 0 to 720 runs from its right edge to its left, 2.25 design
// pixels to a window pixel.
class GraphicsDrawing : public GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        GraphicsDrawingTest::SetUp();
        if (!Gfx)
            return;
        Red = test::GLTestTexture::solid(RED);
    }

    void TearDown() override
    {
        // Graphics and the layer let go of the texture first.
        GraphicsDrawingTest::TearDown();
        if (Red)
            Red->drop();
    }

    test::GLTestTexture* Red = nullptr;
};

} // namespace

TEST_F(GraphicsDrawing, TheDesignScreensTopLeftIsTheTurnedWindowsTopRightCorner)
{
    clearScreen();
    Gfx->StartUIRender();
    // 100 design pixels along x, 20 along y, from the visible top-left.
    Quad quad(100, 0, 200, 20);
    Gfx->RenderQuadPerspective(quad.v, Red, &g_rfx, false);
    Gfx->EndUIRender();

    // 100 design pixels are 44 window rows down the right edge, 20 are 9 columns in.
    EXPECT_TRUE(test::isRed(readPixel(319, 479)));
    EXPECT_TRUE(test::isRed(readPixel(312, 440)));
    EXPECT_TRUE(isBlack(readPixel(305, 475))) << "narrow across the window";
    EXPECT_TRUE(isBlack(readPixel(316, 430))) << "long down the window";
    EXPECT_TRUE(isBlack(readPixel(0, 479)));
    EXPECT_TRUE(isBlack(readPixel(319, 0)));
}

TEST_F(GraphicsDrawing, ABatchedQuadLandsAboveAnEarlierFilledRectangleOfThePass)
{
    clearScreen();
    Gfx->StartUIRender();
    // Submitted first, around the design centre (the window centre).
    Quad quad(600, 320, 680, 400);
    Gfx->RenderQuadPerspective(quad.v, Red, &g_rfx, false);
    Gfx->Fill2DRect(vuz::core::rect<int>(500, 200, 780, 520), SColor(0xFF00FF00u), 0.0f, false);
    EXPECT_TRUE(isGreen(readPixel(160, 240))) << "the rectangle is drawn at once";
    Gfx->EndUIRender();

    EXPECT_TRUE(test::isRed(readPixel(160, 240)));
    EXPECT_TRUE(isGreen(readPixel(160, 290))) << "the rectangle around the quad";
    EXPECT_TRUE(isBlack(readPixel(160, 400)));
}

TEST_F(GraphicsDrawing, AWorldPassCentresTheCameraPointAndScalesTheWorld)
{
    // The camera at (1000, 500); a point 300 to its right lies 300 design
    // pixels right of the centre at scale 1, 200 at 2/3.
    struct ScaleCase
    {
        float worldScale;
        int windowRow;
    };
    const ScaleCase cases[] = {{1.0f, 107}, {0.6666667f, 151}};
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "world scale " << c.worldScale);
        clearScreen();
        Gfx->mWorldScale = c.worldScale;
        Gfx->Start2DRender(1000.0f, -500.0f);
        Quad centre(990, 490, 1010, 510);
        Gfx->RenderQuadPerspective(centre.v, Red, &g_rfx, false);
        Quad right(1290, 490, 1310, 510);
        Gfx->RenderQuadPerspective(right.v, Red, &g_rfx, false);
        Gfx->End2DRender();

        EXPECT_TRUE(test::isRed(readPixel(160, 240)));
        EXPECT_TRUE(test::isRed(readPixel(160, c.windowRow)));
        EXPECT_TRUE(isBlack(readPixel(160, 180)));
    }
}

TEST_F(GraphicsDrawing, AFilledRectangleOfTheWholeDesignScreenCoversTheWindow)
{
    clearScreen();
    Gfx->StartUIRender();
    Gfx->Fill2DRect(vuz::core::rect<int>(0, 0, 1280, 720), SColor(0xFF00FF00u), 0.0f, false);
    Gfx->EndUIRender();
    for (int x : {0, 319})
        for (int y : {0, 479})
            EXPECT_TRUE(isGreen(readPixel(x, y))) << x << ", " << y;
}
