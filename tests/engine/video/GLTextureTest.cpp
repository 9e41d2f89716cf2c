// GL textures on the headless GL ES 1.1 context: upload, stretching, sampling
// parameters, locking, render targets and loading through the driver.

#include "GLDriverFixture.h"
#include "ImageFileFixtures.h"
#include "TempDir.h"
#include "TestColors.h"
#include "TextureReadback.h"

#include "io/IFileSystem.h"
#include "video/CImage.h"
#include "video/COpenGLESTexture.h"

#include <cstring>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::video;

namespace {

// The usual pattern here is to build an image, construct a texture from it, drop the image at
// once, then draw the texture and read pixels back. Since the image is gone before the drawing,
// the constructor has to have uploaded or kept what the texture needs.
class GLTextureTest : public test::GLDriverTest
{
protected:
    // An image whose pixels are given by a function of (x, y).
    template <typename F>
    static CImage* makeImage(ECOLOR_FORMAT format, s32 w, s32 h, F colour)
    {
        // The new image starts with one reference that belongs to the caller, who has to drop it
        // once a texture has been built from it.
        CImage* image = new CImage(format, core::dimension2d<s32>(w, h));
        for (s32 y = 0; y < h; ++y)
            for (s32 x = 0; x < w; ++x)
                image->setPixel(x, y, colour(x, y));
        return image;
    }

    static GLint texParameter(GLenum name)
    {
        GLint value = 0;
        // Reads from whatever texture is bound on the active unit, so the caller must bind the one
        // it means first, through the driver or by hand. A failed query leaves the zero in place.
        glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
        return value;
    }
};

using test::BLUE;
using test::GREEN;
using test::RED;
const SColor WHITE(255, 255, 255, 255);

// Compares the three colour channels with a slack of one step, which absorbs the rounding of five-
// and six-bit channels, and leaves alpha out.
bool is(const test::Pixel& p, int r, int g, int b)
{
    return test::near(p.r, r, 1) && test::near(p.g, g, 1) && test::near(p.b, b, 1);
}

TEST_F(GLTextureTest, NonPowerOfTwoImageIsStretchedButKeepsItsSize)
{
    // Quadrants: top rows green, then left red and right blue.
    CImage* image = makeImage(ECF_R8G8B8, 100, 60, [](s32 x, s32 y) {
        // The edges are chosen to land on whole pixels after stretching: x = 50 of 100 becomes 64
        // of 128, and y = 30 of 60 becomes 32 of 64. That is why pixels 63 and 64 of row 32 differ
        // in colour below.
        return y < 30 ? GREEN : (x < 50 ? RED : BLUE);
    });
    COpenGLESTexture texture(image, "Stretched", Driver);
    image->drop();

    ASSERT_TRUE(texture.isValid());
    EXPECT_EQ(texture.getOriginalSize(), core::dimension2d<s32>(100, 60));
    // Both sizes stay those of the source picture, so code that works in picture pixels never sees
    // the enlarged GL storage.
    EXPECT_EQ(texture.getSize(), core::dimension2d<s32>(100, 60));
    // The pitch belongs to the lock image. Nothing has been locked yet, so it is zero; the lock
    // test below sees 16 for a row of four RGBA pixels.
    EXPECT_EQ(texture.getPitch(), 0u);
    EXPECT_EQ(texture.getColorFormat(), ECF_R8G8B8);
    EXPECT_EQ(texture.getDriverType(), EDT_OPENGLES1_DRIVER);

    // Drawn 1:1 into 128 x 64 pixels, the borders of the stretched picture
    // fall exactly on the power-of-two halves.
    test::drawTextureToViewport(texture.getOpenGLTextureName(), 128, 64);
    // Image row 0 is uploaded first and shows up at pixel row 0, so the green top of the picture
    // is read at the low y values without any flip.
    EXPECT_TRUE(is(test::readPixel(0, 0), 0, 255, 0));
    EXPECT_TRUE(is(test::readPixel(127, 31), 0, 255, 0));
    EXPECT_TRUE(is(test::readPixel(63, 32), 255, 0, 0));
    EXPECT_TRUE(is(test::readPixel(64, 32), 0, 0, 255));
    EXPECT_TRUE(is(test::readPixel(0, 63), 255, 0, 0));
    EXPECT_TRUE(is(test::readPixel(127, 63), 0, 0, 255));
}

TEST_F(GLTextureTest, ColourFormatsUploadTheirBytesAsTheyLie)
{
    // 4 x 2 pixels per format, written as raw bytes in the engine's layout:
    // 24- and 32-bit bytes reach GL as they lie; 1-5-5-5 words are turned to
    // GL's 5-5-5-1, so a half-bright grey is neither dropped nor tinted.
    struct Case
    {
        ECOLOR_FORMAT format;
        std::vector<u8> bytes;
        // In each case this equals the source format: turning the 1-5-5-5 words for GL must not
        // show in what the texture reports.
        ECOLOR_FORMAT reported;
    };
    // Splits each word into two bytes, low byte first, as a little-endian machine stores a u16;
    // 0xFC00 becomes 0x00, 0xFC.
    auto words = [](std::initializer_list<u16> list) {
        std::vector<u8> out;
        for (u16 w : list) {
            out.push_back(static_cast<u8>(w & 0xFF));
            out.push_back(static_cast<u8>(w >> 8));
        }
        return out;
    };
    // The cases all describe one picture, so a single set of checks serves them: two red and two
    // green pixels in the first row, two blue and two white in the second.
    const Case cases[] = {
        // Alpha on top, then red, green, blue.
        {ECF_A1R5G5B5, words({0xFC00, 0xFC00, 0x83E0, 0x83E0, 0x801F, 0x801F, 0xFFFF, 0xFFFF}), ECF_A1R5G5B5},
        {ECF_R5G6B5, words({0xF800, 0xF800, 0x07E0, 0x07E0, 0x001F, 0x001F, 0xFFFF, 0xFFFF}), ECF_R5G6B5},
        {ECF_R8G8B8, {255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255},
         ECF_R8G8B8},
        {ECF_A8R8G8B8,
         {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255,
          0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255},
         ECF_A8R8G8B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        CImage* image = new CImage(c.format, core::dimension2d<s32>(4, 2));
        // Guards the memcpy below, which copies without regard to rows. With four pixels a row
        // takes 8, 12 or 16 bytes, all multiples of four, so GL's default unpack alignment asks
        // for no padding either.
        ASSERT_EQ(image->getImageDataSizeInBytes(), c.bytes.size());
        std::memcpy(image->lock(), c.bytes.data(), c.bytes.size());
        COpenGLESTexture texture(image, "fmt", Driver);
        image->drop();
        ASSERT_TRUE(texture.isValid());
        EXPECT_EQ(texture.getColorFormat(), c.reported);
        test::drawTextureToViewport(texture.getOpenGLTextureName(), 4, 2);
        EXPECT_TRUE(is(test::readPixel(0, 0), 255, 0, 0));
        EXPECT_TRUE(is(test::readPixel(3, 0), 0, 255, 0));
        EXPECT_TRUE(is(test::readPixel(1, 1), 0, 0, 255));
        EXPECT_TRUE(is(test::readPixel(2, 1), 255, 255, 255));
    }
}

TEST_F(GLTextureTest, GreyOneFiveFiveFivePixelsStayGrey)
{
    // A dark grey, as a paletted picture loads: sent unturned, GL would read
    // it as a transparent red.
    CImage* image = makeImage(ECF_A1R5G5B5, 2, 1, [](s32 x, s32) {
        // In five bits 66 becomes 8 of 31, which expands to 65.8, and 132 becomes 16, which
        // expands to 131.6, so both come back within one step. Read as 5-5-5-1 without turning,
        // the first word would give red 20, green 4, blue 4 and alpha 0.
        return x == 0 ? SColor(255, 66, 66, 66) : SColor(255, 132, 132, 132);
    });
    COpenGLESTexture texture(image, "grey", Driver);
    image->drop();
    ASSERT_TRUE(texture.isValid());
    test::drawTextureToViewport(texture.getOpenGLTextureName(), 2, 1);
    EXPECT_TRUE(is(test::readPixel(0, 0), 66, 66, 66));
    EXPECT_TRUE(is(test::readPixel(1, 0), 132, 132, 132));
}

TEST_F(GLTextureTest, NamesAreFoldedAndFailedImagesGiveInvalidTextures)
{
    CImage* image = makeImage(ECF_A8R8G8B8, 1, 1, [](s32, s32) { return RED; });
    // The byte 0xC4 lies outside ASCII and has to pass through the folding unchanged. The dot
    // after it also ends the hex escape, which would otherwise swallow any hex digits that follow.
    COpenGLESTexture texture(image, "Data/ABC_z9\xC4.PNG", Driver);
    image->drop();
    EXPECT_STREQ(texture.getName().c_str(), "data/abc_z9\xC4.png");

    // A null image must leave an object that can still be asked about itself: it reports invalid
    // and has name 0, which glGenTextures never hands out.
    COpenGLESTexture none(static_cast<IImage*>(nullptr), "none", Driver);
    EXPECT_FALSE(none.isValid());
    EXPECT_EQ(none.getOpenGLTextureName(), 0u);

    // One zero side is enough to make the texture invalid, even though the image object itself
    // exists.
    CImage* empty = new CImage(ECF_A8R8G8B8, core::dimension2d<s32>(0, 4));
    COpenGLESTexture zero(empty, "zero", Driver);
    empty->drop();
    EXPECT_FALSE(zero.isValid());
}

TEST_F(GLTextureTest, FiltersAreSentOnceAndOnlyWhenChanged)
{
    // The game's setting: no mipmaps.
    Driver->setOption(OPTION_TEXTURE_MIPMAPS, false);
    CImage* image = makeImage(ECF_A8R8G8B8, 2, 2, [](s32, s32) { return RED; });
    COpenGLESTexture texture(image, "filters", Driver);
    image->drop();
    EXPECT_EQ(texture.MinFilter, ETFILTER_NEAREST);
    EXPECT_EQ(texture.MagFilter, ETFILTER_LINEAR);
    EXPECT_FALSE(texture.hasMipMaps());

    glCallCounter().reset();
    ASSERT_TRUE(Driver->setTexture(0, &texture));
    // The first bind sends all of the parameters, two filters and two wraps. GL's own default
    // minification filter expects mipmaps, so a texture with a single level would be incomplete
    // until its filter has been sent.
    EXPECT_EQ(glCallCounter().texParameters, 4u);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_NEAREST);
    EXPECT_EQ(texParameter(GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(texture.Flags & ETF_CHANGE_BITS, 0u);

    // A changed setting is recorded as a bit in Flags, and the next bind turns that bit into one
    // GL call. Setting the same value again adds nothing, so two calls here cost one parameter.
    // The later setTexture finds no bits left and the count stays at 1.
    texture.setMinFilter(ETFILTER_LINEAR);
    texture.setMinFilter(ETFILTER_LINEAR);
    texture.setWrapU(ETWRAP_REPEAT); // unchanged: no bit
    EXPECT_EQ(texture.Flags & ETF_CHANGE_BITS, static_cast<u32>(ETF_MIN_FILTER_CHANGED));
    glCallCounter().reset();
    Driver->setTexture(0, &texture);
    EXPECT_EQ(glCallCounter().texParameters, 1u);
    EXPECT_EQ(texParameter(GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    Driver->setTexture(0, &texture);
    EXPECT_EQ(glCallCounter().texParameters, 1u);

    // The texture's own path sends the same, and clears the bits.
    texture.setWrapV(ETWRAP_CLAMP_TO_EDGE);
    glCallCounter().reset();
    texture.updateParameters();
    EXPECT_EQ(glCallCounter().texParameters, 1u);
    EXPECT_EQ(texParameter(GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(texture.Flags & ETF_CHANGE_BITS, 0u);
    // The texture lives on the stack, so it is taken out of the driver's slot before the scope
    // ends.
    Driver->setTexture(0, nullptr);
}

TEST_F(GLTextureTest, MipmapOptionLetsGLGenerateTheLevels)
{
    // The option must be set before the texture is constructed, because the constructor already
    // settles the mipmap flag and the initial minification filter.
    Driver->setOption(OPTION_TEXTURE_MIPMAPS, true);
    CImage* image = makeImage(ECF_A8R8G8B8, 4, 4, [](s32, s32) { return GREEN; });
    COpenGLESTexture texture(image, "mip", Driver);
    image->drop();
    EXPECT_TRUE(texture.hasMipMaps());
    EXPECT_TRUE(texture.hasHardwareMipMaps());
    EXPECT_EQ(texture.MinFilter, ETFILTER_LINEAR_MIPMAP_NEAREST);
    // Creating a texture puts the earlier binding back, so it has to be bound by hand before its
    // parameter can be queried.
    glBindTexture(GL_TEXTURE_2D, texture.getOpenGLTextureName());
    EXPECT_EQ(texParameter(GL_GENERATE_MIPMAP), GL_TRUE);

    // The 1 x 1 level exists: sampled alone through a 1 x 1 viewport.
    test::drawTextureToViewport(texture.getOpenGLTextureName(), 1, 1, GL_NEAREST_MIPMAP_NEAREST);
    // Four texels fall on one pixel in each direction, which selects level log2(4) = 2, the 1 x 1
    // level of a 4 x 4 texture.
    EXPECT_TRUE(is(test::readPixel(0, 0), 0, 255, 0));
}

// Reaches the software mipmap path, which a driver with hardware mipmap
// generation never takes by itself.
class SoftwareMipTexture : public COpenGLESTexture
{
public:
    using COpenGLESTexture::COpenGLESTexture;
    // Changes the state after construction and creates no levels by itself; they appear when
    // regenerateMipMapLevels runs on a locked texture.
    void useSoftwareMipMaps()
    {
        HardwareMipMaps = false;
        Flags |= ETF_HAS_MIPMAPS;
    }
};

TEST_F(GLTextureTest, SoftwareMipmapsScaleTheHeldImageIntoEveryLevel)
{
    // With the option off GL generates no levels during the upload, so any level found later came
    // from the software path.
    Driver->setOption(OPTION_TEXTURE_MIPMAPS, false);
    // RGBA, the format of the lock image, so that every level matches.
    CImage* image = makeImage(ECF_A8R8G8B8, 8, 4, [](s32, s32) { return RED; });
    SoftwareMipTexture texture(image, "soft", Driver);
    image->drop();
    const GLuint name = texture.getOpenGLTextureName();

    // Without levels the texture is incomplete for a mipmap filter, and
    // texturing is off: the quad shows the plain white vertex colour.
    test::drawTextureToViewport(name, 1, 1, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_TRUE(is(test::readPixel(0, 0), 255, 255, 255));

    // The picture is changed from red to green before the levels are made. Green in the small
    // levels therefore shows that they were scaled from the held image and not from the one the
    // texture was created with. The 32 pixels are the full 8 x 4.
    u8* pixels = static_cast<u8*>(texture.lock(false));
    ASSERT_NE(pixels, nullptr);
    for (int i = 0; i < 32; ++i)
        reinterpret_cast<SColor*>(pixels)[i] = GREEN;
    texture.unlock();
    texture.useSoftwareMipMaps();
    // The read-only lock makes the held image available for scaling, while the unlock after it
    // does not upload level 0 again.
    texture.lock(true);
    texture.regenerateMipMapLevels();
    texture.unlock();
    // The chain is 8 x 4, 4 x 2, 2 x 1, 1 x 1. A 1 x 1 viewport puts eight texels on a pixel and
    // selects level 3; the 2 x 1 viewport further down puts four there and selects level 2.
    test::drawTextureToViewport(name, 1, 1, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_TRUE(is(test::readPixel(0, 0), 0, 255, 0));
    test::drawTextureToViewport(name, 2, 1, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_TRUE(is(test::readPixel(1, 0), 0, 255, 0));
}

TEST_F(GLTextureTest, CreationLeavesTheDriversBindingRecordTrue)
{
    CImage* image = makeImage(ECF_A8R8G8B8, 2, 2, [](s32, s32) { return RED; });
    COpenGLESTexture first(image, "first", Driver);
    Driver->setTexture(0, &first);
    // Uploading the second texture needs a bind of its own. If the first were not bound again
    // afterwards, the driver would still believe in its record, skip the next bind of the first
    // texture and draw with the second.
    COpenGLESTexture second(image, "second", Driver);
    image->drop();
    EXPECT_EQ(Driver->getCurrentTexture(0), &first);
    EXPECT_EQ(static_cast<GLuint>(getInt(GL_TEXTURE_BINDING_2D)), first.getOpenGLTextureName());
    Driver->setTexture(0, nullptr);
}

TEST_F(GLTextureTest, DestroyingTheBoundTextureClearsTheDriversRecord)
{
    CImage* image = makeImage(ECF_A8R8G8B8, 2, 2, [](s32, s32) { return RED; });
    COpenGLESTexture* texture = new COpenGLESTexture(image, "gone", Driver);
    image->drop();
    // The name is saved now because the drop below destroys the object, which is also why this
    // texture is made on the heap.
    const GLuint name = texture->getOpenGLTextureName();
    Driver->setTexture(0, texture);
    texture->drop();
    // A record that kept the old pointer would dangle, and a new texture at the same address could
    // be mistaken for one already bound.
    EXPECT_EQ(Driver->getCurrentTexture(0), nullptr);
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(GLTextureTest, UnlockUploadsOnlyAfterAWritableLock)
{
    CImage* image = makeImage(ECF_A8R8G8B8, 4, 4, [](s32, s32) { return GREEN; });
    COpenGLESTexture texture(image, "lock", Driver);
    image->drop();

    u8* pixels = static_cast<u8*>(texture.lock(false));
    ASSERT_NE(pixels, nullptr);
    // The lock image starts zeroed: GL's contents are not read back.
    EXPECT_EQ(pixels[0] | pixels[1] | pixels[2] | pixels[3], 0);
    // Four pixels of four bytes each.
    EXPECT_EQ(texture.getPitch(), 16u);
    for (int i = 0; i < 16; ++i)
        reinterpret_cast<SColor*>(pixels)[i] = RED;
    texture.unlock();
    test::drawTextureToViewport(texture.getOpenGLTextureName(), 4, 4);
    EXPECT_TRUE(is(test::readPixel(3, 3), 255, 0, 0));

    // Writes made under a read-only lock still land in the held image, but the unlock sends
    // nothing, so GL goes on showing red.
    pixels = static_cast<u8*>(texture.lock(true));
    for (int i = 0; i < 16; ++i)
        reinterpret_cast<SColor*>(pixels)[i] = BLUE;
    texture.unlock();
    test::drawTextureToViewport(texture.getOpenGLTextureName(), 4, 4);
    EXPECT_TRUE(is(test::readPixel(3, 3), 255, 0, 0));

    // A writable lock finds what was written before and uploads it.
    texture.lock(false);
    // No pixel is written during this lock, so the blue that appears must have stayed in the held
    // image since the read-only one.
    texture.unlock();
    test::drawTextureToViewport(texture.getOpenGLTextureName(), 4, 4);
    EXPECT_TRUE(is(test::readPixel(0, 0), 0, 0, 255));
}

TEST_F(GLTextureTest, RenderTargetCopiesTheColourBuffer)
{
    ITexture* target = Driver->createDeviceDependentRTTexture({16, 8}, "RT", true, true);
    ASSERT_NE(target, nullptr);
    COpenGLESTexture* rt = static_cast<COpenGLESTexture*>(target);
    EXPECT_TRUE(rt->isValid());
    EXPECT_TRUE(rt->isRenderTarget());
    // Without a frame buffer object nothing is drawn into the texture directly; its contents
    // arrive through copyPixelsFromColorBuffer.
    EXPECT_FALSE(rt->isFrameBufferObject());
    EXPECT_EQ(rt->getOpenGLDepthTextureName(), 0u);
    EXPECT_EQ(rt->getSize(), core::dimension2d<s32>(16, 8));
    EXPECT_EQ(rt->WrapU, ETWRAP_CLAMP);
    EXPECT_EQ(rt->WrapV, ETWRAP_CLAMP);
    EXPECT_EQ(rt->getName(), core::stringc("rt"));

    glViewport(0, 0, 320, 480);
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The rectangle has exactly the size of the target, so the copy fills it to its last pixel,
    // (15, 7), which is the one checked.
    rt->copyPixelsFromColorBuffer(core::rect<s32>(0, 0, 16, 8));
    test::drawTextureToViewport(rt->getOpenGLTextureName(), 16, 8);
    EXPECT_TRUE(is(test::readPixel(15, 7), 255, 0, 0));

    glCallCounter().reset();
    // Binding the target has to fit the viewport to its 16 x 8 pixels with a single GL call,
    // replacing the one left by the drawing above.
    rt->bindRTT();
    EXPECT_EQ(glCallCounter().viewports, 1u);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 16);
    EXPECT_EQ(viewport[3], 8);
    rt->setIsRenderTarget(false);
    EXPECT_FALSE(rt->isRenderTarget());
    target->drop();
}

TEST_F(GLTextureTest, DriverLoadsAPngFileAsAGLTexture)
{
    test::TempDir dir;
    imagefile::PngFile png;
    png.width = 2;
    png.height = 2;
    // Red and green in the first row, blue and white in the second: four different corners, so a
    // flip or a swap of channels would show.
    png.rows = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}};
    const imagefile::Bytes bytes = imagefile::makePng(png);
    ASSERT_FALSE(bytes.empty());
    const std::string path = dir.write("x.png", std::string(bytes.begin(), bytes.end()));

    io::IFileSystem* fs = io::createFileSystem();
    // This test builds a driver of its own with a real file system, so that the file name can be
    // resolved and the picture decoded on the way to GL.
    IVideoDriver* driver = createOpenGLES1Driver({320, 480}, 0, 32, false, fs, false, false);
    ASSERT_NE(driver, nullptr);
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(dir.root().c_str()));
    ITexture* texture = driver->getTexture("x.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getDriverType(), EDT_OPENGLES1_DRIVER);
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(2, 2));
    // Asking again for the same name has to return the same object, not load the file a second
    // time.
    EXPECT_EQ(driver->getTexture("x.png"), texture);
    IGLTexture* gl = dynamic_cast<IGLTexture*>(texture);
    ASSERT_NE(gl, nullptr);
    test::drawTextureToViewport(gl->getOpenGLTextureName(), 2, 2);
    EXPECT_TRUE(is(test::readPixel(0, 0), 255, 0, 0));
    EXPECT_TRUE(is(test::readPixel(1, 0), 0, 255, 0));
    EXPECT_TRUE(is(test::readPixel(0, 1), 0, 0, 255));
    EXPECT_TRUE(is(test::readPixel(1, 1), 255, 255, 255));
    EXPECT_EQ(driver->getTexture("missing.png"), nullptr);
    // The driver was created with the file system, so it is released first. The texture from
    // getTexture is not dropped by the test.
    driver->drop();
    fs->drop();
}

} // namespace
