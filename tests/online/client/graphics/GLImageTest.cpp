/*
 * Loads GTX and PNG pictures from memory into GL textures, draws them in a 2D pass and reads the
 * window back to check colours, orientation and transparency. Each fixture test starts on a grey
 * window, so a pixel that is still grey shows that nothing was drawn there. Unusable GTX data
 * gives an image that is null, while an unusable PNG gives one that is not null but has texture
 * name 0; drawing either must leave the window alone.
 */
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraGraphicsGL.h"
#include "client/resource/CLumoraMemoryStream.h"

#include "GraphicsRequired.h"
#include "GtxFixture.h"
#include "LogicalScreen.h"
#include "engine/video/GLESContext.h"
#include "engine/video/ImageFileFixtures.h"

#include <GLES/gl.h>

#include <gtest/gtest.h>

#include <memory>

using lumora::CGLImage;

namespace {

// A picture whose top row is red, bottom row blue and the rest green.
imagefile::Bytes framedPicture(unsigned width, unsigned height)
{
    imagefile::PngFile file;
    file.width = width;
    file.height = height;
    file.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    for (unsigned y = 0; y < height; ++y) {
        // Green is used only where neither red nor blue is, so the three bands never mix as long
        // as the picture has at least two rows.
        const std::uint8_t r = y == 0 ? 255 : 0, b = y + 1 == height ? 255 : 0, g = r || b ? 0 : 255;
        imagefile::Bytes row;
        for (unsigned x = 0; x < width; ++x)
            row.insert(row.end(), {r, g, b, 255});
        file.rows.push_back(row);
    }
    return imagefile::makePng(file);
}

using test::gtxImage;

std::unique_ptr<CGLImage> pngImage(imagefile::Bytes bytes)
{
    return std::unique_ptr<CGLImage>(new CGLImage(reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size())));
}

// The 320 x 480 window, cleared to grey, with a renderer in its 2D pass.
class GLImage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        VUZ_REQUIRE_GL_CONTEXT(context);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        graphics.reset(new lumora::CLumoraGraphicsGL());
        graphics->BeginDraw2D(320, 480);
        graphics->ResetClip();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even when SetUp stopped early, so the renderer may not exist
        // here.
        if (graphics)
            graphics->EndDraw2D();
    }

    // Members are destroyed in reverse order, so the renderer goes while its context still exists.
    // Keep the context first.
    test::GLESContext context{320, 480};
    std::unique_ptr<lumora::CLumoraGraphicsGL> graphics;
};

bool isGrey(const test::Pixel& p)
{
    return p.r > 120 && p.r < 135 && p.g == p.r && p.b == p.r;
}

TEST_F(GLImage, PaletteTextureShowsItsColoursWithMagentaTransparent)
{
    // Stored rows 0..15 green, 16..31 blue; columns 0..7 magenta.
    test::GtxBytes indices(64 * 32);
    // In the palette below, index 0 is magenta, 1 blue and 2 green, as 5-6-5 colours.
    for (int row = 0; row < 32; ++row)
        for (int column = 0; column < 64; ++column)
            indices[row * 64 + column] = column < 8 ? 0 : row < 16 ? 2 : 1;
    const auto image = gtxImage(test::makePalette8(64, 32, {0xF81F, 0x001F, 0x07E0}, indices));
    ASSERT_FALSE(image->IsNull());
    EXPECT_NE(image->GLName(), 0u);
    EXPECT_EQ(image->GetFormat(), 0x8B97);
    EXPECT_EQ(image->GetWidth(), 64);
    EXPECT_EQ(image->GetHeight(), 32);
    EXPECT_EQ(image->GetPitch(), 64);
    EXPECT_EQ(image->GetSizeCode(), 0x56);
    EXPECT_EQ(image->GetBitsPerPixel(), 8);

    graphics->DrawImage(image.get(), 100, 50, 0);
    // The last stored row is drawn at the top.
    const test::Pixel top = test::logicalPixel(130, 55), bottom = test::logicalPixel(130, 75);
    // Screen row 55 is the sixth from the top, which is stored row 26 and so blue; row 75 is
    // stored row 6, green. Column 30 lies clear of the magenta strip.
    EXPECT_TRUE(top.r == 0 && top.g == 0 && top.b == 255) << int(top.r) << " " << int(top.g) << " " << int(top.b);
    EXPECT_TRUE(test::isGreen(bottom)) << int(bottom.r) << " " << int(bottom.g) << " " << int(bottom.b);
    EXPECT_TRUE(isGrey(test::logicalPixel(103, 55))) << "magenta is transparent";
    EXPECT_TRUE(isGrey(test::logicalPixel(130, 82))) << "nothing below the picture";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(GLImage, BrokenTextureFilesGiveImagesWithoutTexture)
{
    const test::GtxBytes good = test::makeRgba(2, 2, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF});
    const struct
    {
        const char* what;
        test::GtxBytes file;
    } cases[] = {
        {"short", test::GtxBytes(good.begin(), good.end() - 1)},
        {"unknown format", test::makeGtx(0x1909, 0x1401, 2, 2, test::GtxBytes(16, 0))},
        // Read fine, refused by GL: RGB has no 4-4-4-4 pixels.
        {"refused by GL", test::makeGtx(0x1907, 0x8033, 2, 2, test::GtxBytes(8, 0))},
    };
    for (const auto& c : cases) {
        const auto image = gtxImage(c.file);
        // The object still exists after a failed load, so callers have to ask IsNull and cannot
        // rely on the pointer.
        EXPECT_TRUE(image->IsNull()) << c.what;
        EXPECT_EQ(image->GLName(), 0u) << c.what;
        // Drawn anyway, it leaves the screen as it was.
        graphics->DrawRegion(image.get(), 0, 0, 2, 2, 0, 0, 0, 0);
        EXPECT_TRUE(isGrey(test::logicalPixel(0, 0))) << c.what;
    }
    // GL keeps an error until it is asked for. The refused upload must have its error collected by
    // the loader, or this check would find it.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "no error is left behind";

    // A missing resource is an empty stream.
    std::unique_ptr<CGLImage> missing(CGLImage::CreateImage("no-such-texture.gtx"));
    EXPECT_TRUE(missing->IsNull());
    EXPECT_TRUE(CGLImage().IsNull());
}

TEST_F(GLImage, AnImageDeletesItsTextureWithItself)
{
    auto image = gtxImage(test::makeRgba(2, 2, {0, 0, 0, 0}));
    const GLuint name = image->GLName();
    ASSERT_NE(name, 0u);
    // glIsTexture is true only for a name that has been bound and not yet deleted, so the pair of
    // checks shows both the creation and the deletion.
    EXPECT_TRUE(glIsTexture(name));
    image.reset();
    EXPECT_FALSE(glIsTexture(name));
}

TEST_F(GLImage, PngPictureIsDrawnUprightWithTransformOne)
{
    const auto image = pngImage(framedPicture(100, 30));
    ASSERT_FALSE(image->IsNull());
    ASSERT_NE(image->GLName(), 0u);
    // The texture is a 128 x 128 square although 32 rows would hold the 30 of the picture. The
    // pitch is 128 pixels of 4 bytes, 512.
    EXPECT_EQ(image->GetWidth(), 128);
    EXPECT_EQ(image->GetHeight(), 128);
    EXPECT_EQ(image->GetPitch(), 512);

    // The region names the picture's own 100 x 30, not the padded texture, and covers y 10 to 39.
    // Transform 1 flips it vertically, which puts the red first row at the top.
    graphics->DrawRegion(image.get(), 0, 0, 100, 30, 1, 10, 10, 0);
    EXPECT_TRUE(test::isRed(test::logicalPixel(50, 10)));
    EXPECT_TRUE(test::isGreen(test::logicalPixel(50, 25)));
    const test::Pixel bottom = test::logicalPixel(50, 39);
    EXPECT_TRUE(bottom.r == 0 && bottom.g == 0 && bottom.b == 255);
    EXPECT_TRUE(isGrey(test::logicalPixel(50, 40)));
    EXPECT_TRUE(isGrey(test::logicalPixel(110, 20)));
}

TEST_F(GLImage, PngThatCannotBeUsedGivesTextureZero)
{
    imagefile::Bytes broken = framedPicture(20, 20);
    // Forty bytes hold the signature and the whole header chunk, but no picture data, so the size
    // is readable and the decoding fails.
    broken.resize(40);
    imagefile::Bytes giant = framedPicture(2, 2);
    // The width sits in bytes 16 to 19, high byte first, so 04 02 there reads as 1026.
    giant[18] = 0x04; // 1026 pixels wide in the header
    giant[19] = 0x02;
    for (const imagefile::Bytes* bytes : {&broken, &giant}) {
        const auto image = pngImage(*bytes);
        EXPECT_FALSE(image->IsNull());
        EXPECT_EQ(image->GLName(), 0u);
        // Drawing it shows nothing.
        graphics->DrawRegion(image.get(), 0, 0, 20, 20, 1, 0, 0, 0);
        EXPECT_TRUE(isGrey(test::logicalPixel(5, 5)));
    }
}

} // namespace
