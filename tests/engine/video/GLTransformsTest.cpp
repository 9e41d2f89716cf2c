/*
 * Checks how the GL ES driver turns its stored transforms, screen orientations and scissor
 * rectangle into GL state. The fixture opens a context and a driver subclass that exposes the
 * render mode, the dirty mask and the flush flag. Tests store matrices with setTransform and send
 * them with applyMatricesChanges or a draw, then read GL's matrices back or look at pixels. The
 * render mode and 2D orientation are set before the projection, because together they decide
 * whether it is turned. Pixel positions assume a portrait window of 320 x 480 with GL's origin at
 * the bottom left.
 */
#include "GLESContext.h"
#include "GraphicsRequired.h"
#include "GLPixels.h"
#include "ImageFileFixtures.h"
#include "TempDir.h"
#include "TestScreen.h"
#include "TestTexture.h"

#include "video/COpenGLESDriver.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace vuz;
using video::E_ORTHO_ORIENTATION;

using test::SCREEN;

// Opens the driver's protected state to the tests.
class TransformDriver : public video::COpenGLESDriver
{
public:
    // Construction alone does not make the driver usable; SetUp calls initDriver once a context
    // exists.
    TransformDriver() : COpenGLESDriver(SCREEN, 0, false, nullptr, false) {}
    // Writes the mode directly and skips the scene set-up that would go with it, so a test has to
    // supply the 2D projection itself.
    void enter2D() { RenderMode = ERM_2D; }
    void enter3D() { RenderMode = ERM_3D; }
    // Bit 0 stands for the view and bit 1 for the world. The low seven bits cover the matrices,
    // while 0x80 is left by a batch flush to make the next upload restore what the flush replaced.
    u16 dirtyMask() const { return MatrixDirty; }
    // Puts the driver in the state it has during a batch flush, without needing a batch.
    void setFlushing(bool flushing) { Flushing = flushing; }
    // Gives a reference, so a test can put a texture into a layer without going through
    // setMaterial.
    video::SMaterial& currentMaterial() { return CurrentMaterial; }
};

// Carries the render-target flag and nothing else of a real target, which is enough for the driver
// to choose the flipped texture matrix.
class RenderTargetTexture : public test::TestTexture
{
public:
    RenderTargetTexture() : TestTexture("rt", {64, 64}) { Flags |= video::ETF_RENDER_TARGET; }
};

using test::isRed;
using test::Pixel;
using test::readPixel;

// The orthographic 2D projection the driver's 2D scene sets, with its
// 0.375-pixel offset.
core::matrix4 projection2D(f32 w, f32 h)
{
    core::matrix4 p(core::matrix4::EM4CONST_NOTHING);
    p[0] = 2.0f / w;
    // The negative scale makes logical y run downwards: y = 0 lies at the top of the window and y
    // = h at the bottom.
    p[5] = -2.0f / h;
    p[10] = 0.5f;
    // One pixel is 2 / w wide in clip space, so 0.375 pixels are 0.75 / w. The y term below is
    // subtracted because downwards is negative there.
    p[12] = -1.0f + 0.75f / w;
    p[13] = 1.0f - 0.75f / h;
    p[14] = 0.5f;
    p[15] = 1.0f;
    return p;
}

// Compares element by element in GL's column-major order, with the translation in elements 12 to
// 14. For GL_TEXTURE_MATRIX the result is that of the active unit, so the caller has to select the
// unit first.
void expectGLMatrix(GLenum which, const f32* want)
{
    GLfloat got[16] = {};
    glGetFloatv(which, got);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], 1e-5f) << "element " << i;
}

class GLTransforms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The context must come first, as the driver makes GL calls from initDriver on.
        VUZ_REQUIRE_GL_CONTEXT(Context);
        Driver = new TransformDriver();
        ASSERT_TRUE(Driver->initDriver(SCREEN, 0, 32, true, false));
    }

    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp stopped early, so the pointer may still be
        // null. The drop happens while Context, a member, is still alive.
        if (Driver)
            Driver->drop();
    }

    // Plain untextured, unlit drawing of logical rectangles in the test's own
    // GL calls, so only the driver's matrices decide where they land.
    void drawRedRect(f32 x0, f32 y0, f32 x1, f32 y1)
    {
        glDisable(GL_LIGHTING);
        glDisable(GL_TEXTURE_2D);
        glDisable(GL_DEPTH_TEST);
        // The projection mirrors y and so reverses the winding of the quad; with back faces culled
        // it could vanish.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_FOG);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_NORMAL_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_VERTEX_ARRAY);
        const GLfloat quad[] = {x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0};
        glColor4f(1, 0, 0, 1);
        // GL keeps just the pointer and reads the corners during glDrawArrays, so the local array
        // has to live until that call returns.
        glVertexPointer(3, GL_FLOAT, 0, quad);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }

    test::GLESContext Context{SCREEN.Width, SCREEN.Height};
    TransformDriver* Driver = nullptr;
};

TEST_F(GLTransforms, LogicalTopLeftLandsOnTheWindowCornerOfEachOrientation)
{
    struct Case
    {
        E_ORTHO_ORIENTATION orientation;
        int cornerX, cornerY; // GL pixel (origin bottom-left) inside the logical (0, 0)-(20, 20) square
        int probeX, probeY;   // inside the logical (100, 0)-(120, 20) square
    };
    // For EOO_90 logical x runs down the window and y runs to the left: (5, 5) lands at (319 - 5,
    // 479 - 5) = (314, 474), and (109, 9) at (310, 370). The corner pixel shows where the origin
    // went and the probe shows which way x runs, so a mirrored result cannot pass for a turned
    // one.
    const Case cases[] = {
        {video::EOO_0, 5, 474, 110, 470},
        {video::EOO_MINUS_90, 5, 5, 10, 110},
        {video::EOO_180, 314, 5, 210, 10},
        {video::EOO_90, 314, 474, 310, 370},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation);
        Driver->setOrthoOrientation(c.orientation);
        Driver->enter2D();
        // View and world are identity, which leaves the projection alone to decide where the
        // rectangles land.
        Driver->setTransform(video::ETS_VIEW, core::matrix4());
        Driver->setTransform(video::ETS_WORLD, core::matrix4());
        Driver->setTransform(video::ETS_PROJECTION, projection2D(320, 480));
        Driver->applyMatricesChanges(false);

        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        drawRedRect(0, 0, 20, 20);
        drawRedRect(100, 0, 120, 20);
        EXPECT_TRUE(isRed(readPixel(c.cornerX, c.cornerY)));
        EXPECT_TRUE(isRed(readPixel(c.probeX, c.probeY)));
        // Neither rectangle reaches the middle, so red there would mean that the drawing covers
        // far more than it should.
        EXPECT_FALSE(isRed(readPixel(160, 240)));
    }
}

TEST_F(GLTransforms, WholeLandscapeScreenCoversThePortraitWindowUnderOrientation3)
{
    Driver->setOrthoOrientation(video::EOO_90);
    Driver->enter2D();
    // The projection is still built for the 320 x 480 window. The turn takes logical (x, y) to
    // (320 - y, x), so the far corner (480, 320) of the landscape screen arrives at (0, 480), the
    // bottom left.
    Driver->setTransform(video::ETS_PROJECTION, projection2D(320, 480));
    Driver->applyMatricesChanges(false);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawRedRect(0, 0, 480, 320);
    for (int x : {0, 319})
        for (int y : {0, 479})
            EXPECT_TRUE(isRed(readPixel(x, y))) << x << ", " << y;
}

TEST_F(GLTransforms, DriverDrawOfTheLogicalTopLeftLightsTheTopRightUnderOrientation3)
{
    video::SMaterial m;
    m.setMaterialType(video::EMT_SOLID);
    m.setFlag(video::EMF_LIGHTING, false);
    m.setFlag(video::EMF_ZBUFFER, false);
    // Culling is off for the same reason as in drawRedRect: the mirrored y reverses the winding.
    m.setFlag(video::EMF_BACK_FACE_CULLING, false);
    Driver->setMaterial(m);
    Driver->setOrthoOrientation(video::EOO_90);
    Driver->enter2D();
    Driver->setTransform(video::ETS_PROJECTION, projection2D(320, 480));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // The single-value form holds red in the low byte, unlike the four-argument constructor, which
    // takes alpha first.
    const video::SColor red(0xFF0000FF);
    const video::S3DVertex quad[4] = {{0, 0, 0, 0, 0, 1, red, 0, 0},
                                      {20, 0, 0, 0, 0, 1, red, 0, 0},
                                      {20, 20, 0, 0, 0, 1, red, 0, 0},
                                      {0, 20, 0, 0, 0, 1, red, 0, 0}};
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    // Nothing calls applyMatricesChanges here, so the draw itself has to send the changed
    // projection before the vertices.
    Driver->drawVertexPrimitiveList(quad, indices, 0, 4, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                    video::EIT_16BIT, nullptr);
    EXPECT_TRUE(isRed(readPixel(314, 474)));
    // Red would be at this pixel without a turn, and at the next one under EOO_180.
    EXPECT_FALSE(isRed(readPixel(5, 474)));
    EXPECT_FALSE(isRed(readPixel(314, 5)));
}

// The whole frame as a reviewer sees it: a screenshot written as PNG next to
// the test (tests/output/screenshot_orientation3.png in the build tree). The landscape picture lies on its
// side in the portrait window: the logical top-left (red) at the window's
// top-right, the logical bottom-right (green) at its bottom-left.
TEST_F(GLTransforms, ScreenshotShowsTheLandscapePictureTurnedOntoThePortraitWindow)
{
    video::SMaterial m;
    m.setMaterialType(video::EMT_SOLID);
    m.setFlag(video::EMF_LIGHTING, false);
    m.setFlag(video::EMF_ZBUFFER, false);
    m.setFlag(video::EMF_BACK_FACE_CULLING, false);
    Driver->setMaterial(m);
    Driver->setOrthoOrientation(video::EOO_90);
    Driver->enter2D();
    Driver->setTransform(video::ETS_PROJECTION, projection2D(320, 480));
    Driver->setClearColor(video::SColor(255, 0, 0, 64));
    Driver->clearBuffers(1);

    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    auto square = [&](f32 x, f32 y, f32 size, video::SColor colour) {
        const video::S3DVertex quad[4] = {{x, y, 0, 0, 0, 1, colour, 0, 0},
                                          {x + size, y, 0, 0, 0, 1, colour, 0, 0},
                                          {x + size, y + size, 0, 0, 0, 1, colour, 0, 0},
                                          {x, y + size, 0, 0, 0, 1, colour, 0, 0}};
        Driver->drawVertexPrimitiveList(quad, indices, 0, 4, 2, video::EVT_STANDARD, video::EPT_TRIANGLES,
                                        video::EIT_16BIT, nullptr);
    };
    square(0, 0, 60, video::SColor(255, 255, 0, 0));
    // The square ends at 420 + 60 = 480 and 260 + 60 = 320, the logical bottom-right corner.
    // Turned, it covers window x 0 to 60 and y 420 to 480 from the top, which contains the pixel
    // (5, 475) checked below.
    square(420, 260, 60, video::SColor(255, 0, 255, 0));

    video::IImage* shot = Driver->createScreenShot();
    ASSERT_NE(shot, nullptr);
    // The row copy and the pixel lookup below both count on three bytes per pixel, red first.
    ASSERT_EQ(shot->getColorFormat(), video::ECF_R8G8B8);
    const auto size = shot->getDimension();
    const u8* data = static_cast<const u8*>(shot->lock());
    imagefile::PngFile png;
    png.width = static_cast<u32>(size.Width);
    png.height = static_cast<u32>(size.Height);
    for (s32 y = 0; y < size.Height; ++y) {
        // Steps by the pitch but copies just Width * 3 bytes, so any padding at the end of a row
        // stays out of the PNG.
        const u8* row = data + y * shot->getPitch();
        png.rows.emplace_back(row, row + size.Width * 3);
    }
    // The rows were copied into png, so the pixels can still be examined after the image is
    // released.
    shot->unlock();
    shot->drop();

    // Screenshot rows run top-down: row 0 is the window's top.
    auto at = [&](int x, int y) {
        const imagefile::Bytes& row = png.rows[static_cast<size_t>(y)];
        return Pixel{row[static_cast<size_t>(x) * 3], row[static_cast<size_t>(x) * 3 + 1],
                     row[static_cast<size_t>(x) * 3 + 2], 255};
    };
    EXPECT_TRUE(isRed(at(315, 5)));
    const Pixel green = at(5, 475);
    EXPECT_EQ(green.g, 255);
    EXPECT_EQ(green.r, 0);
    const Pixel middle = at(160, 240);
    // The middle keeps the clear colour, whose blue is 64, since neither square reaches it.
    EXPECT_EQ(middle.b, 64);

    // The colour checks above use EXPECT, so the picture is still written when one of them fails
    // and can be looked at.
    const imagefile::Bytes file = imagefile::makePng(png);
    ASSERT_FALSE(file.empty());
    // The stream does not create missing directories, so the folder has to exist before the file
    // is opened.
    std::filesystem::create_directories(test::TempDir::outputDir());
    std::ofstream(test::TempDir::outputDir() + "/screenshot_orientation3.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
}

TEST_F(GLTransforms, RepeatedForcedUploadsDoNotRotateTheProjectionTwice)
{
    Driver->setOrthoOrientation(video::EOO_90);
    Driver->enter2D();
    Driver->setTransform(video::ETS_PROJECTION, projection2D(320, 480));
    Driver->applyMatricesChanges(false);

    // P with translation (-1, 1, 0) after R(+90) with translation (320, 0).
    const f32 want[16] = {0, -2.0f / 480, 0, 0, -2.0f / 320, 0, 0, 0, 0, 0, 0.5f, 0, 1, 1, 0, 1};
    // The driver's stored projection now holds the turned matrix, not the one that was set. Each
    // further upload starts from it and must not turn it again, which would put nonzero values
    // back on the diagonal.
    const core::matrix4 first = Driver->getTransform(video::ETS_PROJECTION);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(first[i], want[i], 1e-6f) << "element " << i;

    Driver->applyMatricesChanges(true);
    Driver->applyMatricesChanges(true);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(Driver->getTransform(video::ETS_PROJECTION)[i], want[i], 1e-6f) << "element " << i;
    expectGLMatrix(GL_PROJECTION_MATRIX, want);

    // Outside 2D mode the projection goes up as it was set.
    Driver->enter3D();
    const core::matrix4 p = projection2D(320, 480);
    // Setting the projection anew replaces the turned one, and the offset and depth shift now
    // reach GL unchanged.
    Driver->setTransform(video::ETS_PROJECTION, p);
    Driver->applyMatricesChanges(false);
    expectGLMatrix(GL_PROJECTION_MATRIX, p.pointer());
}

TEST_F(GLTransforms, MatricesReachGLOnlyWhenDirty)
{
    Driver->enter3D();
    core::matrix4 view;
    view.setTranslation(core::vector3df(1, 2, 3));
    Driver->setTransform(video::ETS_VIEW, view);
    EXPECT_EQ(Driver->dirtyMask() & 0x1, 0x1);
    Driver->applyMatricesChanges(false);
    EXPECT_EQ(Driver->dirtyMask() & 0x7f, 0);
    expectGLMatrix(GL_MODELVIEW_MATRIX, view.pointer());

    // Nothing dirty: what the test loads behind the driver's back stays.
    glLoadIdentity();
    Driver->applyMatricesChanges(false);
    const core::matrix4 identity;
    expectGLMatrix(GL_MODELVIEW_MATRIX, identity.pointer());

    // A forced upload sends it again.
    Driver->applyMatricesChanges(true);
    expectGLMatrix(GL_MODELVIEW_MATRIX, view.pointer());

    // In 3D the world matrix is uploaded as view x world.
    core::matrix4 world;
    world.setScale(core::vector3df(2, 2, 2));
    Driver->setTransform(video::ETS_WORLD, world);
    EXPECT_EQ(Driver->dirtyMask() & 0x2, 0x2);
    Driver->applyMatricesChanges(false);
    // The world applies first: the point (1, 0, 0) is scaled to (2, 0, 0) and then moved by the
    // view to (3, 2, 3). The opposite order would scale the view's translation too.
    const core::matrix4 product = view * world;
    expectGLMatrix(GL_MODELVIEW_MATRIX, product.pointer());

    // In 2D too: direct draws take the world from GL, only batched ones
    // carry it in their vertices.
    Driver->enter2D();
    core::matrix4 other;
    other.setTranslation(core::vector3df(9, 9, 9));
    Driver->setTransform(video::ETS_WORLD, other);
    // Switching the mode marks no matrix dirty; the world's bit alone is set.
    EXPECT_EQ(Driver->dirtyMask() & 0x7f, 0x2);
    Driver->applyMatricesChanges(false);
    const core::matrix4 product2D = view * other;
    expectGLMatrix(GL_MODELVIEW_MATRIX, product2D.pointer());
}

TEST_F(GLTransforms, TextureMatricesAreConvertedAndFlippedForRenderTargets)
{
    Driver->enter3D();
    core::matrix4 m;
    m[0] = 2;
    m[5] = 3;
    // Elements 8 and 9 are where the engine keeps the texture offset. GL reads an offset from
    // elements 12 and 13, so the conversion moves them and gives u' = 2u + 0.25 and v' = 3v + 0.5.
    m[8] = 0.25f;
    m[9] = 0.5f;
    Driver->setTransform(video::ETS_TEXTURE_0, m);
    Driver->applyMatricesChanges(false);
    f32 want[16];
    video::CCommonGLDriver::createGLTextureMatrix(want, m);
    const f32 expected[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 1, 0, 0.25f, 0.5f, 0, 1};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(want[i], expected[i]);
    glActiveTexture(GL_TEXTURE0);
    expectGLMatrix(GL_TEXTURE_MATRIX, want);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The upload goes through GL_TEXTURE mode and has to switch back, or later matrix calls would
    // change a texture matrix.
    EXPECT_EQ(mode, GL_MODELVIEW);

    // An identity matrix for a render-target layer still needs (u, 1 - v).
    RenderTargetTexture* target = new RenderTargetTexture();
    // The target must be in the material before setTransform, because the flip is already part of
    // the stored matrix when that call returns.
    Driver->currentMaterial().setTexture(0, target);
    Driver->setTransform(video::ETS_TEXTURE_0, core::matrix4());
    EXPECT_FALSE(Driver->getTransform(video::ETS_TEXTURE_0).getDefinitelyIdentityMatrix());
    Driver->applyMatricesChanges(false);
    // The v scale of -1 with an offset of 1 turns v = 0.25 into 0.75 and leaves u alone.
    const f32 flip[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
    glActiveTexture(GL_TEXTURE0);
    expectGLMatrix(GL_TEXTURE_MATRIX, flip);
    // Takes the target out of the material before the test gives up its reference.
    Driver->currentMaterial().setTexture(0, nullptr);
    target->drop();

    // Without the render target the identity is loaded as such.
    Driver->setTransform(video::ETS_TEXTURE_0, core::matrix4());
    EXPECT_TRUE(Driver->getTransform(video::ETS_TEXTURE_0).getDefinitelyIdentityMatrix());
    Driver->applyMatricesChanges(false);
    const core::matrix4 identity;
    glActiveTexture(GL_TEXTURE0);
    expectGLMatrix(GL_TEXTURE_MATRIX, identity.pointer());
}

TEST_F(GLTransforms, BatchFlushUsesTheViewAloneAndIdentityTextureMatrices)
{
    Driver->enter3D();
    core::matrix4 view;
    view.setTranslation(core::vector3df(1, 0, 0));
    core::matrix4 world;
    world.setTranslation(core::vector3df(0, 5, 0));
    core::matrix4 texture;
    texture[8] = 0.5f;
    Driver->setTransform(video::ETS_VIEW, view);
    Driver->setTransform(video::ETS_WORLD, world);
    Driver->setTransform(video::ETS_TEXTURE_1, texture);
    Driver->applyMatricesChanges(false);

    Driver->setFlushing(true);
    // This upload is not forced and no matrix has changed since the last one; the flush flag alone
    // must make the driver load other matrices. Batched vertices already carry their world
    // transform, so sending view x world would apply the world twice.
    Driver->applyMatricesChanges(false);
    expectGLMatrix(GL_MODELVIEW_MATRIX, view.pointer());
    const core::matrix4 identity;
    glActiveTexture(GL_TEXTURE1);
    expectGLMatrix(GL_TEXTURE_MATRIX, identity.pointer());
    EXPECT_EQ(Driver->dirtyMask() & 0x80, 0x80);

    // The first draw after the flush brings back view x world and the texture matrix.
    Driver->setFlushing(false);
    // Again nothing is forced. The 0x80 bit left by the flush is what makes the driver send the
    // earlier matrices again, and it is cleared along with the rest.
    Driver->applyMatricesChanges(false);
    const core::matrix4 product = view * world;
    expectGLMatrix(GL_MODELVIEW_MATRIX, product.pointer());
    f32 gl[16];
    video::CCommonGLDriver::createGLTextureMatrix(gl, texture);
    glActiveTexture(GL_TEXTURE1);
    expectGLMatrix(GL_TEXTURE_MATRIX, gl);
    EXPECT_EQ(Driver->dirtyMask(), 0);
}

TEST_F(GLTransforms, ScissorFollowsTheThreeDOrientation)
{
    struct Case
    {
        E_ORTHO_ORIENTATION orientation;
        GLint box[4];
    };
    // The rectangle (10, 20)-(110, 70) is 100 wide and 50 high. Without a turn its GL y is 480 -
    // 70 = 410, as GL counts from the bottom. For EOO_90 the box starts at 320 - 70 = 250 and 480
    // - 110 = 370, and the sides change places.
    const Case cases[] = {
        {video::EOO_0, {10, 410, 100, 50}},
        {video::EOO_MINUS_90, {20, 10, 50, 100}},
        {video::EOO_180, {210, 20, 100, 50}},
        {video::EOO_90, {250, 370, 50, 100}},
    };
    // The 2D orientation plays no part.
    Driver->setOrthoOrientation(video::EOO_180);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation);
        // The orientation is set before each setScissor call, so the box sent to GL is worked out
        // for that orientation.
        Driver->setOrientation3D(c.orientation);
        Driver->setScissor(core::rect<s32>(10, 20, 110, 70));
        EXPECT_TRUE(glIsEnabled(GL_SCISSOR_TEST));
        GLint box[4] = {};
        glGetIntegerv(GL_SCISSOR_BOX, box);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(box[i], c.box[i]) << "index " << i;
    }
    Driver->resetScissor();
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));
}

TEST_F(GLTransforms, StatesOutsideTheTableAreIgnored)
{
    core::matrix4 m;
    m.setTranslation(core::vector3df(1, 1, 1));
    const u16 before = Driver->dirtyMask();
    // Seven is the first index past the table. Storing it would write beyond the matrices, and
    // marking it dirty would set 0x80, the bit that belongs to the flush.
    Driver->setTransform(static_cast<video::E_TRANSFORMATION_STATE>(7), m);
    EXPECT_EQ(Driver->dirtyMask(), before);
    // No transform has been set on this new driver, so each entry must still be the identity it
    // started with.
    for (s32 s = 0; s < video::ETS_COUNT; ++s)
        EXPECT_TRUE(Driver->getTransform(static_cast<video::E_TRANSFORMATION_STATE>(s)).isIdentity());
}

} // namespace
