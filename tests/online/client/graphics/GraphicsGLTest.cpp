/*
 * Draws through the GL renderer into a portrait window and reads pixels back, to check where the
 * landscape logical screen lands and how clip, scale, shadow, blending and batching change the
 * result. The fixture opens a 2D pass before each of its tests and closes it afterwards. A test
 * that ends the pass itself, to switch the batch on or to get batched quads drawn, must therefore
 * begin a new one before it returns. The last test uses its own context and looks only at the GL
 * state the renderer sets up.
 */
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraGlRenderer.h"
#include "client/graphics/CLumoraGraphicsGL.h"
#include "client/resource/CLumoraMemoryStream.h"

#include "GraphicsRequired.h"
#include "GtxFixture.h"
#include "LogicalScreen.h"
#include "engine/video/GLESContext.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <memory>

using lumora::CGLImage;
using lumora::CLumoraGraphicsGL;

namespace {

using test::gtxImage;

// A 16 x 16 RGBA texture whose column c has red 10 + 20 c (c < 10).
std::unique_ptr<CGLImage> columnTexture()
{
    std::vector<std::uint32_t> pixels;
    // Each of the first ten columns has its own red, from 10 to 190, so a pixel read back tells
    // which source column it came from.
    for (int row = 0; row < 16; ++row)
        for (int column = 0; column < 16; ++column)
            pixels.push_back(0xFF000000u | (static_cast<std::uint32_t>(column < 10 ? 10 + 20 * column : 0) << 16));
    return gtxImage(test::makeRgba(16, 16, pixels));
}

// A 32 x 16 texture: source rows 0..4 red, 5..15 blue (rows are stored
// bottom first).
std::unique_ptr<CGLImage> redOverBlue()
{
    std::vector<std::uint32_t> pixels;
    // Stored row 15 is source row 0, so stored rows 11 to 15 become the red top.
    for (int stored = 0; stored < 16; ++stored)
        pixels.insert(pixels.end(), 32, 15 - stored < 5 ? 0xFFFF0000u : 0xFF0000FFu);
    return gtxImage(test::makeRgba(32, 16, pixels));
}

std::unique_ptr<CGLImage> plainTexture(std::uint32_t argb)
{
    return gtxImage(test::makeRgba(2, 2, std::vector<std::uint32_t>(4, argb)));
}

GLint integer(GLenum which)
{
    // GL writes nothing when it refuses a query, so the value needs a start of its own.
    GLint value = 0;
    glGetIntegerv(which, &value);
    return value;
}

bool near(int value, int wanted)
{
    // Blending rounds differently between GL implementations, so faded colours are compared with a
    // margin of 3.
    return value >= wanted - 3 && value <= wanted + 3;
}

// The portrait window, cleared to black, with a renderer in its 2D pass.
class GraphicsGL : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VUZ_REQUIRE_GL_CONTEXT(context);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        graphics.reset(new CLumoraGraphicsGL());
        graphics->BeginDraw2D(320, 480);
        graphics->ResetClip();
    }
    void TearDown() override
    {
        if (graphics)
            graphics->EndDraw2D();
    }

    // The colour stays set after the call and applies to whatever is drawn next.
    void fill(std::uint32_t argb, int x, int y, int w, int h)
    {
        graphics->SetARGBColor(argb);
        graphics->FillRect(x, y, w, h);
    }

    // The context is declared first so that it outlives the renderer.
    test::GLESContext context{320, 480};
    std::unique_ptr<CLumoraGraphicsGL> graphics;
};

TEST_F(GraphicsGL, LogicalScreenIsTurnedOntoThePortraitWindow)
{
    // Logical x runs down the window and logical y from right to left: window column = 319 - y,
    // and row from the top = x. So (479, 319) ends up at the bottom left.
    fill(0xFFFF0000u, 0, 0, 1, 1);
    fill(0xFF00FF00u, 479, 319, 1, 1);
    // Window pixels from the top: (319, 0) and (0, 479); GL counts rows up.
    EXPECT_TRUE(test::isRed(test::readPixel(319, 479)));
    EXPECT_TRUE(test::isGreen(test::readPixel(0, 0)));
    // The neighbours must be black, which shows that a 1 x 1 rectangle covers exactly one pixel
    // after the turn.
    EXPECT_TRUE(test::isBlack(test::readPixel(318, 479)));
    EXPECT_TRUE(test::isBlack(test::readPixel(319, 478)));
    EXPECT_TRUE(test::isBlack(test::readPixel(1, 0)));
}

TEST_F(GraphicsGL, RegionCutAtTheLeftShowsItsVisibleColumns)
{
    const auto image = columnTexture();
    ASSERT_FALSE(image->IsNull());
    graphics->DrawRegion(image.get(), 0, 0, 10, 10, 0, -5, 20, 0);
    graphics->DrawRegion(image.get(), 0, 0, 10, 10, 2, -5, 40, 0);
    for (int x = 0; x < 5; ++x) {
        // Five columns are cut off, so x 0 shows source column 5 with red 110. Mirrored, column 9
        // would stand at x -5, which puts column 4 with red 90 at x 0. The exact match also means
        // that neighbouring columns are not mixed.
        EXPECT_EQ(test::logicalPixel(x, 25).r, 10 + 20 * (5 + x)) << "transform 0, x " << x;
        EXPECT_EQ(test::logicalPixel(x, 45).r, 10 + 20 * (4 - x)) << "transform 2, x " << x;
    }
    EXPECT_TRUE(test::isBlack(test::logicalPixel(5, 25)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(5, 45)));
}

TEST_F(GraphicsGL, TexturesShowTheirColoursUnlessBlended)
{
    const auto white = plainTexture(0xFFFFFFFFu);
    graphics->SetARGBColor(0xFF00FF00u);
    graphics->DrawImage(white.get(), 10, 10, 0);
    // Without texture blending a draw leaves the colour at opaque white, so the green set before
    // is gone and has to be set again for later shapes.
    EXPECT_EQ(graphics->GetColor(), 0xFFFFFFFFu);
    const test::Pixel plain = test::logicalPixel(11, 11);
    EXPECT_TRUE(plain.r == 255 && plain.g == 255 && plain.b == 255);

    graphics->EnableTextureBlend(true);
    graphics->SetARGBColor(0xFF00FF00u);
    graphics->DrawImage(white.get(), 20, 10, 0);
    EXPECT_EQ(graphics->GetColor(), 0xFF00FF00u);
    EXPECT_TRUE(test::isGreen(test::logicalPixel(21, 11)));
}

TEST_F(GraphicsGL, ShadowMirrorsTheRegionBelowItHalfAsTallAndFaded)
{
    const auto image = redOverBlue();
    graphics->EnableShadow(true);
    graphics->DrawRegion(image.get(), 0, 0, 20, 10, 0, 100, 50, 0);
    // The picture covers y 50 to 59: five red rows, then five blue.
    EXPECT_TRUE(test::isRed(test::logicalPixel(110, 52)));
    const test::Pixel blue = test::logicalPixel(110, 57);
    EXPECT_TRUE(blue.r == 0 && blue.b == 255);
    // The shadow over (100, 60)-(120, 65): the bottom row first, a quarter
    // as opaque over black.
    const test::Pixel foot = test::logicalPixel(110, 60), tip = test::logicalPixel(110, 64);
    // A quarter of 255 is 63. The mirrored shadow starts with the blue bottom rows at y 60 and
    // ends with red at y 64, five rows for the picture's ten.
    EXPECT_TRUE(foot.r == 0 && near(foot.b, 63)) << int(foot.r) << " " << int(foot.b);
    EXPECT_TRUE(near(tip.r, 63) && tip.b == 0) << int(tip.r) << " " << int(tip.b);
    EXPECT_TRUE(near(test::logicalPixel(100, 62).b, 63));
    EXPECT_TRUE(near(test::logicalPixel(119, 62).b, 63));
    // One pixel beyond each side: the shadow is as wide as the picture and is not slanted.
    EXPECT_TRUE(test::isBlack(test::logicalPixel(110, 65)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(120, 62)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(99, 62)));
}

TEST_F(GraphicsGL, FilledRectanglesStayInsideTheClip)
{
    graphics->SetClip(0, 0, 100, 100);
    fill(0xFFFF0000u, 90, 10, 20, 5);
    EXPECT_TRUE(test::isRed(test::logicalPixel(99, 12)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(100, 12)));
    fill(0xFFFF0000u, 50, 50, 0, 10);
    // A negative width draws nothing, and is not taken as a rectangle to the left of x 50; the
    // pixel at x 45 checks that.
    fill(0xFFFF0000u, 50, 50, -5, 10);
    fill(0xFFFF0000u, 50, 50, 10, 0);
    EXPECT_TRUE(test::isBlack(test::logicalPixel(50, 55)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(45, 55)));
}

TEST_F(GraphicsGL, LinesAndTrianglesAreDrawnInTheColour)
{
    graphics->SetARGBColor(0xFFFF0000u);
    graphics->DrawLine(-10, 5, 10, 5);
    // The loop stops before x 10 because GL's line rule may leave out the last pixel of a segment.
    for (int x = 0; x < 10; ++x)
        EXPECT_TRUE(test::isRed(test::logicalPixel(x, 5))) << x;
    EXPECT_TRUE(test::isBlack(test::logicalPixel(5, 4)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(5, 6)));

    graphics->SetARGBColor(0xFF00FF00u);
    // The long side runs along x + y = 250, so (105, 105) lies inside and (145, 145) beyond it.
    graphics->FillTriangle(100, 100, 150, 100, 100, 150);
    EXPECT_TRUE(test::isGreen(test::logicalPixel(105, 105)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(145, 145)));
}

TEST_F(GraphicsGL, ScaleKeepsTheClipOnTheSameScreenArea)
{
    graphics->BeginScale(0.5f, 0.5f, 240, 160);
    // The clip is converted into scaled coordinates about the centre: left = 240 + (0 - 240) / 0.5
    // = -240 and right = 240 + 240 / 0.5 = 720. Without that, shapes would be cut to the wrong
    // part of the screen.
    EXPECT_EQ(graphics->GetClipLeft(), -240);
    EXPECT_EQ(graphics->GetClipTop(), -160);
    EXPECT_EQ(graphics->GetClipRight(), 720);
    EXPECT_EQ(graphics->GetClipBottom(), 480);
    // At half size this covers x 120 to 360 and y 80 to 240; the pixels read below lie just inside
    // and outside those edges.
    fill(0xFFFF0000u, 0, 0, 480, 320);
    graphics->EndScale();
    EXPECT_EQ(graphics->GetClipLeft(), 0);
    EXPECT_EQ(graphics->GetClipTop(), 0);
    EXPECT_EQ(graphics->GetClipRight(), 480);
    EXPECT_EQ(graphics->GetClipBottom(), 320);

    // The screen at half size about its centre.
    EXPECT_TRUE(test::isRed(test::logicalPixel(121, 81)));
    EXPECT_TRUE(test::isRed(test::logicalPixel(358, 238)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(118, 100)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(361, 200)));
    // After EndScale drawing is full size again.
    fill(0xFF00FF00u, 0, 0, 10, 10);
    EXPECT_TRUE(test::isGreen(test::logicalPixel(9, 9)));

    // A zero scale leaves no clip instead of dividing by zero.
    graphics->BeginScale(0.0f, 1.0f, 0, 0);
    EXPECT_EQ(graphics->GetClipLeft(), graphics->GetClipRight());
    graphics->EndScale();
    EXPECT_EQ(graphics->GetClipRight(), 480);
}

TEST_F(GraphicsGL, PassesLeaveTheMatrixStacksAsTheyFoundThem)
{
    // Both depths are taken inside the 2D pass, so they can only be compared once a new pass has
    // been opened at the end. A push without its pop would pile up with each frame until GL
    // reports a stack overflow.
    const GLint modelView = integer(GL_MODELVIEW_STACK_DEPTH), projection = integer(GL_PROJECTION_STACK_DEPTH);
    graphics->BeginScale(2.0f, 2.0f, 10, 10);
    graphics->EndScale();
    graphics->BeginRotate(30.0f, 100, 100);
    graphics->EndRotate();
    graphics->BeginDraw3D();
    GLfloat matrix[16] = {};
    glGetFloatv(GL_PROJECTION_MATRIX, matrix);
    EXPECT_NEAR(matrix[0], 2.598f, 0.01f) << "cot(30 degrees) / aspect";
    EXPECT_NEAR(matrix[5], 1.732f, 0.01f);
    // Entry 11 is -1 in a perspective matrix, as it makes w the distance before the eye; an
    // orthographic one has 0 there.
    EXPECT_FLOAT_EQ(matrix[11], -1.0f);
    graphics->BeginScaleIn3D(0.5f, 0.5f, 240, 160);
    graphics->EndScaleIn3D();
    graphics->EndDraw3D();
    graphics->EndDraw2D();
    graphics->BeginDraw2D(320, 480);
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), modelView);
    EXPECT_EQ(integer(GL_PROJECTION_STACK_DEPTH), projection);
    EXPECT_EQ(integer(GL_MATRIX_MODE), GL_MODELVIEW);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_FALSE(graphics->IsBatchEnabled()) << "a 3D pass switches the batch off";
}

// Batched quads are grouped per texture and colour, yet a quad drawn later
// stays in front of one drawn earlier in another group.
TEST_F(GraphicsGL, BatchKeepsTheDrawingOrderAcrossGroups)
{
    const auto red = plainTexture(0xFFFF0000u), white = plainTexture(0xFFFFFFFFu);
    // The pass is closed before the batch is switched on, so that the whole next pass is batched.
    graphics->EndDraw2D();
    graphics->EnableBatch(true);
    graphics->BeginDraw2D(320, 480);
    graphics->DrawRegion(white.get(), 0, 0, 2, 2, 0, 0, 0, 0);
    graphics->DrawRegion(red.get(), 0, 0, 1, 1, 0, 0, 0, 0);
    graphics->DrawRegion(white.get(), 0, 0, 1, 1, 0, 10, 0, 0);
    graphics->DrawRegion(red.get(), 0, 0, 2, 2, 0, 10, 0, 0);
    // The four quads fall into two groups of two, white and red, and each quad takes one depth
    // step whichever group it joins.
    EXPECT_EQ(graphics->GetRegionCount(), 2);
    EXPECT_EQ(graphics->GetRegion(0).quadCount, 2);
    EXPECT_EQ(graphics->GetDepth(), 4 * CLumoraGraphicsGL::DEPTH_STEP);
    // Drawn over 10 x 10 pixels each.
    graphics->DrawRegion(white.get(), 0, 0, 2, 2, 0, 100, 100, 0);
    graphics->DrawRegion(red.get(), 0, 0, 2, 2, 0, 100, 100, 0);
    // This quad joins the white group, which was started before the red one, yet it must cover the
    // red quad beneath it. Its greater depth step decides that, not the order of the groups.
    graphics->DrawRegion(white.get(), 0, 0, 1, 1, 0, 101, 101, 0);
    // Quads still waiting in the batch are drawn here, so the window is read only afterwards.
    graphics->EndDraw2D();

    EXPECT_TRUE(test::isRed(test::logicalPixel(0, 0)));
    EXPECT_TRUE(test::isRed(test::logicalPixel(10, 0)));
    EXPECT_TRUE(test::isRed(test::logicalPixel(100, 100)));
    const test::Pixel top = test::logicalPixel(101, 101);
    EXPECT_TRUE(top.r == 255 && top.g == 255 && top.b == 255);
    // Reopens the pass that TearDown will close.
    graphics->BeginDraw2D(320, 480);
}

TEST_F(GraphicsGL, FullBatchIsDrawnToMakeRoom)
{
    const auto red = plainTexture(0xFFFF0000u);
    graphics->EndDraw2D();
    graphics->EnableBatch(true);
    graphics->BeginDraw2D(320, 480);
    // One texture and one colour make a single group of 600 quads, in two rows of 300 pixels at y
    // 10 and 11.
    for (int i = 0; i < 600; ++i)
        graphics->DrawRegion(red.get(), 0, 0, 1, 1, 0, i % 300, 10 + i / 300, 0);
    EXPECT_EQ(graphics->GetRegionCount(), 1);
    // The batch holds 512 quads. The next one makes it draw those and start again, which leaves 88
    // waiting.
    EXPECT_EQ(graphics->GetRegion(0).quadCount, 600 - 512);
    // 33 colours: the 33rd group makes room.
    for (int i = 0; i < 33; ++i) {
        // With blending on, each quad keeps its own colour and needs its own group. Without it the
        // colour would go back to white and the quads would share one.
        graphics->EnableTextureBlend(true);
        graphics->SetARGBColor(0xFF000000u | static_cast<unsigned>(i + 1));
        graphics->DrawRegion(red.get(), 0, 0, 1, 1, 0, i, 30, 0);
    }
    EXPECT_LE(graphics->GetRegionCount(), CLumoraGraphicsGL::MAX_REGIONS);
    graphics->EndDraw2D();
    // The first pixel comes from the quads drawn when the batch was full, and (299, 11) from those
    // drawn at the end, so neither part was lost.
    EXPECT_TRUE(test::isRed(test::logicalPixel(0, 10)));
    EXPECT_TRUE(test::isRed(test::logicalPixel(299, 10)));
    EXPECT_TRUE(test::isRed(test::logicalPixel(299, 11)));
    EXPECT_TRUE(test::isBlack(test::logicalPixel(0, 12)));
    graphics->BeginDraw2D(320, 480);
}

TEST(GlRenderer, InitSetsUpTheClientsScreen)
{
    test::GLESContext context(320, 480);
    VUZ_REQUIRE_GL_CONTEXT(context);
    // Both are off in a new context. Switching them on first makes sure the checks below see the
    // renderer turn them off.
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    CLumoraGlRenderer renderer;
    EXPECT_TRUE(renderer.InvertAspect(nullptr, nullptr));
    EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    EXPECT_EQ(integer(GL_SHADE_MODEL), GL_SMOOTH);
    EXPECT_EQ(integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_NICEST);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The viewport is landscape, 480 x 320, although the window itself is 320 x 480.
    EXPECT_EQ(viewport[2], 480);
    EXPECT_EQ(viewport[3], 320);
    // A depth of 1 is an untouched stack, so the setup has left nothing pushed.
    EXPECT_EQ(integer(GL_MODELVIEW_STACK_DEPTH), 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    renderer.BackFaceCulling(false);
    renderer.PerspectiveCorrection(false);
    EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
    EXPECT_EQ(integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_FASTEST);
}

} // namespace
