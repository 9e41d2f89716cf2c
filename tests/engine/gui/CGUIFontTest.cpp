/*
 * Tests the bitmap font's two ways of loading, from an image with marker pixels and from an XML
 * description, and then its measuring and drawing. Checks follow a character to its glyph area,
 * from there to a sprite, and from the sprite's frame to a rectangle and texture in the sprite
 * bank. The driver records texture formats, option changes, colour keys and draw calls, so tests
 * clear those records before the step they measure. Fonts are created under a name, and a second
 * font under a name still in use gets no bank, which is why loops name each font after its case.
 */
#include "FontTestSupport.h"
#include "RecordingLogger.h"
#include "TempDir.h"

#include "gui/CGUIEnvironment.h"
#include "gui/CGUIFont.h"
#include "gui/IGUISpriteBank.h"
#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using namespace vuz;
using namespace vuz::gui;
using imagefile::Bytes;
using imagefile::Held;
using test::DriverCall;
using test::MarkerRows;
using video::ECOLOR_FORMAT;
using video::SColor;

typedef core::rect<s32> Rect;

// Log lines are compared with these texts as a whole, so a change of wording in the font has to be
// repeated here.
const char* const NO_CORNERS_MESSAGE =
    "Either no upper or lower corner pixels in the font file. If this font was made using the new font tool, please "
    "load the XML file instead. If not, the font may be corrupted.";
const char* const UNEQUAL_CORNERS_MESSAGE =
    "The amount of upper corner pixels and the lower corner pixels is not equal, font file may be corrupted.";
const char* const MISSING_TEXTURE_MESSAGE = "Unable to load all textures in the font, aborting";

// Three glyph boxes, 5 x 6 each, 8 pixels apart; boxes 1 and 2 hold ink.
MarkerRows threeBoxes(char corner = 'U')
{
    // U marks a box's upper-left pixel and L the pixel just past its lower-right one: U at (0, 0)
    // with L at (5, 6) gives a box 5 wide and 6 high. The first pixels of row 0 double as colour
    // samples, so the L at (1, 0) ends no box.
    MarkerRows rows = {
        "UL......U.......U.......", //
        "........................", //
        "..........#.......#.....", //
        "..........#......###....", //
        "..........#.......#.....", //
        "........................", //
        ".....L.......L.......L..", //
        "........................", //
    };
    // Replaces the sample pixel at (0, 0) alone; the other two upper-left markers stay U.
    rows[0][0] = corner;
    return rows;
}

// Lets a test read the glyph records.
class InspectedFont : public CGUIFont
{
public:
    using CGUIFont::CGUIFont;
    // Areas is not public in the font. Handing it out as const lets tests look without changing
    // it.
    const core::array<SFontArea>& areas() const { return Areas; }
};

// An image whose rows lie further apart than its width needs: the pad pixels
// hold 0xEE bytes.
class PaddedImage : public video::CImage
{
public:
    // The base image is made wider by the pad, while Visible keeps the width without it. With 24
    // columns and a pad of 3, rows start 27 pixels apart but 24 are reported, so code that steps
    // by width instead of pitch drifts 3 pixels with each row.
    PaddedImage(ECOLOR_FORMAT format, const MarkerRows& rows, s32 padPixels)
        : CImage(format, core::dimension2d<s32>(static_cast<s32>(rows[0].size()) + padPixels,
                                                static_cast<s32>(rows.size()))),
          Visible(static_cast<s32>(rows[0].size()), static_cast<s32>(rows.size()))
    {
        // The pad is handed over in bytes, so it depends on the format: 3 pixels are 6 bytes at 16
        // bits and 12 bytes at 32 bits.
        const Bytes pixels = test::markerPixels(format, rows, static_cast<u32>(padPixels) * getBytesPerPixel());
        std::copy(pixels.begin(), pixels.end(), static_cast<u8*>(lock()));
    }
    const core::dimension2d<s32>& getDimension() const override { return Visible; }

private:
    core::dimension2d<s32> Visible;
};

// An environment on a recording driver that makes image textures, with a
// file system that counts what it opens.
class FontTest : public ::testing::Test
{
protected:
    FontTest()
        : files(new test::CountingFileSystem()), driver(new test::FontDriver(files)),
          env(new CGUIEnvironment(files, driver, nullptr))
    {
        // Only the tests' own textures count.
        driver->TextureFormats.clear();
    }
    // Released in the reverse of the order they were made, as the environment uses the driver and
    // the files.
    ~FontTest() override
    {
        env->drop();
        driver->drop();
        files->drop();
    }

    // Keeps the font for TearDown to drop, so callers must not drop it. The default name suits a
    // test that makes one font.
    InspectedFont* newFont(const char* name = "font")
    {
        InspectedFont* font = new InspectedFont(env, name);
        fonts.push_back(font);
        return font;
    }
    // Runs before the fixture's destructor, so the fonts go while their environment and its sprite
    // banks still exist.
    void TearDown() override
    {
        for (InspectedFont* font : fonts)
            font->drop();
    }

    // Parses text held in memory; the string has to outlive the file and the reader, and both are
    // dropped before the return. The reader goes first because it reads from the file.
    bool loadXML(CGUIFont* font, const std::string& text)
    {
        io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(text.data()), static_cast<s32>(text.size()),
                                                       "font.xml", false);
        io::IXMLReader* xml = io::createIXMLReader(file);
        const bool loaded = font->load(xml);
        xml->drop();
        file->drop();
        return loaded;
    }

    // The glyph's source rectangle in the font's bank.
    static Rect glyphRect(CGUIFont* font, wchar_t c)
    {
        IGUISpriteBank* bank = font->getSpriteBank();
        const SGUISprite& sprite = bank->getSprites()[font->getSpriteNoFromChar(&c)];
        return bank->getPositions()[sprite.Frames[0].RectIndex];
    }

    // Counts exact matches at error level, so the same text logged as a warning would not be
    // found.
    static int errorsLike(const test::AttachedLogger& log, const std::string& text)
    {
        int count = 0;
        for (const test::RecordingLogger::Line& line : log.lines())
            if (line.text == text && line.level == ELL_ERROR)
                ++count;
        return count;
    }

    test::TempDir dir;
    // Members are initialised in the order declared here: the driver needs the files, and the
    // environment needs both.
    test::CountingFileSystem* files;
    test::FontDriver* driver;
    CGUIEnvironment* env;
    std::vector<InspectedFont*> fonts;
};

// Marker images.

TEST_F(FontTest, MarkerBoxesBecomeGlyphsFromTheSpaceOnInEveryScannedFormat)
{
    // IMAGE passes pixels straight to loadTexture, while the other two wrap them as file bytes and
    // go through load, which has to decode them first.
    enum Source { IMAGE, TGA_16, BMP_24 };
    struct Case
    {
        const char* name;
        Source source;
        ECOLOR_FORMAT format;
        char corner;
        ECOLOR_FORMAT scanned;
    };
    // The last column is the format in which the texture is expected. The 16-bit and 32-bit alpha
    // formats keep theirs; 5-6-5 and 24-bit, which have no alpha, turn up as the alpha format of
    // the next fitting size.
    const Case cases[] = {
        {"16-bit scanned in place", IMAGE, video::ECF_A1R5G5B5, 'u', video::ECF_A1R5G5B5},
        {"32-bit scanned in place", IMAGE, video::ECF_A8R8G8B8, 'u', video::ECF_A8R8G8B8},
        {"5-6-5 scanned as a 16-bit copy", IMAGE, video::ECF_R5G6B5, 'U', video::ECF_A1R5G5B5},
        {"24-bit scanned as a 32-bit copy", IMAGE, video::ECF_R8G8B8, 'U', video::ECF_A8R8G8B8},
        {"16-bit TGA file", TGA_16, video::ECF_A1R5G5B5, 'u', video::ECF_A1R5G5B5},
        {"24-bit BMP file", BMP_24, video::ECF_R8G8B8, 'U', video::ECF_A8R8G8B8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver->TextureFormats.clear();
        InspectedFont* font = newFont(c.name);
        const MarkerRows rows = threeBoxes(c.corner);
        bool loaded = false;
        if (c.source == IMAGE) {
            loaded = font->loadTexture(test::markerImage(c.format, rows), "markers");
        } else {
            const Bytes bytes = c.source == TGA_16 ? test::markerTga16(rows) : test::markerBmp24(rows);
            Held<io::IReadFile> file(imagefile::openBytes(bytes, "markers"));
            loaded = font->load(file.get());
        }
        ASSERT_TRUE(loaded);

        IGUISpriteBank* bank = font->getSpriteBank();
        ASSERT_EQ(3u, bank->getPositions().size());
        ASSERT_EQ(3u, bank->getSprites().size());
        ASSERT_EQ(3u, font->areas().size());
        // Straight from the drawing in threeBoxes: U at columns 0, 8 and 16 of row 0, L at columns
        // 5, 13 and 21 of row 6. The right and bottom edges are exclusive.
        const Rect boxes[] = {Rect(0, 0, 5, 6), Rect(8, 0, 13, 6), Rect(16, 0, 21, 6)};
        for (u32 n = 0; n < 3; ++n) {
            EXPECT_EQ(boxes[n], bank->getPositions()[n]);
            // Boxes are numbered from character 32 on, so the three are the space, the exclamation
            // mark and the double quote. The number sign is 35, one past the last glyph, and
            // serves as the unmapped character below.
            EXPECT_EQ(static_cast<s32>(n), font->getAreaFromCharacter(static_cast<wchar_t>(32 + n)));
            EXPECT_EQ(n, font->areas()[n].SpriteNo);
            EXPECT_EQ(5, font->areas()[n].Width);
            ASSERT_EQ(1u, bank->getSprites()[n].Frames.size());
            EXPECT_EQ(0u, bank->getSprites()[n].Frames[0].TextureIndex);
            EXPECT_EQ(n, bank->getSprites()[n].Frames[0].RectIndex);
        }
        // Unmapped characters are the space.
        EXPECT_EQ(0, font->getAreaFromCharacter(L'#'));
        EXPECT_EQ((core::dimension2d<s32>(5, 6)), font->getDimension(L"#"));

        ASSERT_EQ(1u, bank->getTextureCount());
        const video::ITexture* texture = bank->getTexture(0);
        ASSERT_NE(nullptr, texture);
        EXPECT_EQ(video::ETFILTER_NEAREST, texture->MinFilter);
        EXPECT_EQ(video::ETFILTER_NEAREST, texture->MagFilter);
        // One entry means that one texture was made, and its format shows whether the image was
        // used as it was or as a copy.
        EXPECT_EQ(std::vector<ECOLOR_FORMAT>{c.scanned}, driver->TextureFormats);

        // Markers and background are cleared, ink keeps its colour.
        video::IImage* image = static_cast<const test::ImageTexture*>(texture)->image();
        const u32 size = image->getBytesPerPixel();
        const Bytes pixels = imagefile::imageBytes(image);
        for (size_t y = 0; y < rows.size(); ++y) {
            for (size_t x = 0; x < rows[y].size(); ++x) {
                const u8* p = &pixels[y * image->getPitch() + x * size];
                // Ink is white, so its bytes are all 0xFF. Everything else must be zero in each
                // byte, the alpha bit or byte included, which makes markers and background
                // transparent when drawn.
                const u8 expected = rows[y][x] == '#' ? 0xFF : 0x00;
                for (u32 b = 0; b < size; ++b)
                    ASSERT_EQ(expected, p[b]) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(FontTest, ASpaceStandsInForEveryCharacterTheImageLacks)
{
    InspectedFont* font = newFont();
    ASSERT_TRUE(font->loadTexture(test::markerImage(video::ECF_A1R5G5B5, threeBoxes()), "markers"));

    font->draw(L"#", Rect(40, 50, 100, 80), SColor(0xFF336699));

    const std::vector<DriverCall> images = driver->callsOf("image");
    ASSERT_EQ(1u, images.size());
    EXPECT_EQ(Rect(0, 0, 5, 6), images[0].source);
    // The space's 5 x 6 box is drawn unscaled from the rectangle's upper-left corner: 40 + 5 and
    // 50 + 6.
    EXPECT_EQ(Rect(40, 50, 45, 56), images[0].dest);
    EXPECT_EQ(font->getSpriteBank()->getTexture(0), images[0].texture);
    EXPECT_TRUE(images[0].useAlpha);
    EXPECT_EQ(SColor(0xFF336699), images[0].leftUp);
}

TEST_F(FontTest, TheScanWalksRowsByTheImagesPitch)
{
    // The row step is tested for both pixel sizes that the scan works on.
    for (ECOLOR_FORMAT format : {video::ECF_A1R5G5B5, video::ECF_A8R8G8B8}) {
        SCOPED_TRACE(format);
        InspectedFont* font = newFont(format == video::ECF_A1R5G5B5 ? "16" : "32");
        ASSERT_TRUE(font->loadTexture(new PaddedImage(format, threeBoxes(), 3), "padded"));
        const core::array<Rect>& boxes = font->getSpriteBank()->getPositions();
        // Same boxes as without a pad. A scan that took 24 pixels for a row would look for the
        // second row's pixels inside the first row's pad.
        ASSERT_EQ(3u, boxes.size());
        EXPECT_EQ(Rect(0, 0, 5, 6), boxes[0]);
        EXPECT_EQ(Rect(8, 0, 13, 6), boxes[1]);
        EXPECT_EQ(Rect(16, 0, 21, 6), boxes[2]);
    }
}

TEST_F(FontTest, BrokenMarkerImagesAreReported)
{
    struct Case
    {
        const char* name;
        MarkerRows rows;
        bool loads;
        const char* message;
        u32 glyphs;
    };
    // Row 7 lies below the three boxes, so a marker put there has no partner. An unmatched L makes
    // the load fail, whereas an unmatched U is reported and the font still loads.
    MarkerRows extraLowerRight = threeBoxes();
    extraLowerRight[7][4] = 'L';
    MarkerRows extraUpperLeft = threeBoxes();
    extraUpperLeft[7][4] = 'U';
    MarkerRows noLowerRight = threeBoxes();
    // Clearing row 6 removes the three box ends but leaves the sample in row 0, so the scan knows
    // the colour and finds no box to close.
    noLowerRight[6] = std::string(24, '.');
    const Case cases[] = {
        {"a lower-right marker without its box", extraLowerRight, false, NO_CORNERS_MESSAGE, 3},
        {"an upper-left marker without its box", extraUpperLeft, true, UNEQUAL_CORNERS_MESSAGE, 3},
        {"no lower-right marker", noLowerRight, false, NO_CORNERS_MESSAGE, 0},
        {"too narrow to hold the samples", {"UL", "LL"}, false, NO_CORNERS_MESSAGE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::AttachedLogger log;
        driver->TextureFormats.clear();
        InspectedFont* font = newFont(c.name);
        EXPECT_EQ(c.loads, font->loadTexture(test::markerImage(video::ECF_A1R5G5B5, c.rows), "broken"));
        // Exactly one line in total, so a second message about the same image would fail the test
        // too.
        EXPECT_EQ(1u, log.lines().size());
        EXPECT_EQ(1, errorsLike(log, c.message));
        // Areas found before the fault stay recorded even when loading fails: the stray L comes
        // after three whole boxes, hence 3.
        EXPECT_EQ(c.glyphs, font->areas().size());
        // A failed scan must not reach the driver: no texture is made and the bank stays without
        // one.
        EXPECT_EQ(c.loads ? 1u : 0u, font->getSpriteBank()->getTextureCount());
        EXPECT_EQ(c.loads ? 1u : 0u, driver->TextureFormats.size());
    }
}

TEST_F(FontTest, AFontWithoutItsBankLoadsNothing)
{
    InspectedFont* first = newFont("shared");
    // The first font is still alive and owns the bank of that name, so the second ends up without
    // one. What follows checks that each entry point copes with the null bank.
    InspectedFont* second = newFont("shared");
    EXPECT_NE(nullptr, first->getSpriteBank());
    EXPECT_EQ(nullptr, second->getSpriteBank());
    EXPECT_FALSE(second->loadTexture(test::markerImage(video::ECF_A1R5G5B5, threeBoxes()), "markers"));
    EXPECT_FALSE(loadXML(second, "<font type=\"bitmap\"><c c=\"a\" r=\"0,0,8,12\" /></font>"));
    EXPECT_TRUE(driver->TextureFormats.empty());
    // Neither a bank nor an image: the call has to return false before touching the image.
    EXPECT_FALSE(second->loadTexture(nullptr, "nothing"));
    // Nothing to draw with, nothing to measure.
    second->draw(L"abc", Rect(0, 0, 50, 50), SColor(0xFFFFFFFF), true, true);
    EXPECT_TRUE(driver->callsOf("image").empty());
    EXPECT_EQ((core::dimension2d<s32>(0, 0)), second->getDimension(L"abc"));
    // Zero stands in for the missing sprite number, so the result alone does not tell whether a
    // sprite exists.
    EXPECT_EQ(0u, second->getSpriteNoFromChar(L"a"));
}

// XML descriptions.

class XMLFont : public FontTest
{
protected:
    // Writes a 2 x 2 image, 8 bytes to a row, as a real file for the descriptions to name. A
    // derived SetUp must call this one before it uses withTexture, which needs the path.
    void SetUp() override
    {
        imagefile::BmpFile bmp;
        bmp.width = 2;
        bmp.height = 2;
        bmp.data = Bytes(16, 0x40);
        texturePath = dir.write("texture.bmp", imagefile::asString(imagefile::makeBmp(bmp)));
    }
    std::string withTexture(std::string text) const
    {
        // The search starts over from the beginning after each replacement, so the path put in
        // must not contain the placeholder itself.
        for (size_t at = text.find("TEX"); at != std::string::npos; at = text.find("TEX"))
            text.replace(at, 3, texturePath);
        return text;
    }

    std::string texturePath;
};

TEST_F(XMLFont, TextureElementsFillTheBankAtTheirIndex)
{
    // present tells for each slot of the bank whether a texture is expected there; colorKeys is
    // how many colour key calls the load should make.
    struct Case
    {
        const char* element;
        bool loads;
        std::vector<bool> present;
        size_t colorKeys;
    };
    // Index 3 makes the bank four slots long with the first three empty. The word "false" has to
    // match in case to cause a colour key. Index 255 is the highest accepted; -1, 256 and
    // 4000000000 are refused before the bank grows, whereas a missing file fails after it has
    // grown to two empty slots.
    const Case cases[] = {
        {"<Texture index=\"3\" filename=\"TEX\" />", true, {false, false, false, true}, 0},
        {"<Texture index=\"0\" filename=\"TEX\" hasAlpha=\"false\" />", true, {true}, 1},
        {"<Texture index=\"0\" filename=\"TEX\" hasAlpha=\"False\" />", true, {true}, 0},
        {"<Texture index=\"0\" filename=\"TEX\" hasAlpha=\"true\" />", true, {true}, 0},
        {"<Texture index=\"255\" filename=\"TEX\" />", true, std::vector<bool>(256, false), 0},
        {"<Texture index=\"1\" filename=\"missing.bmp\" />", false, {false, false}, 0},
        {"<Texture index=\"-1\" filename=\"TEX\" />", false, {}, 0},
        {"<Texture index=\"256\" filename=\"TEX\" />", false, {}, 0},
        {"<Texture index=\"4000000000\" filename=\"TEX\" />", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        test::AttachedLogger log;
        driver->ColorKeyed.clear();
        const bool mipmaps = driver->getOption(video::OPTION_TEXTURE_MIPMAPS);
        InspectedFont* font = newFont(c.element);
        EXPECT_EQ(c.loads, loadXML(font, withTexture(std::string("<font type=\"bitmap\">") + c.element + "</font>")));
        EXPECT_EQ(c.loads ? 0 : 1, errorsLike(log, MISSING_TEXTURE_MESSAGE));
        // Loading changes the mip map option for a while, and it must come back on the failing
        // paths as well.
        EXPECT_EQ(mipmaps, driver->getOption(video::OPTION_TEXTURE_MIPMAPS));

        IGUISpriteBank* bank = font->getSpriteBank();
        // The table gives the 256-slot case as all false, and its last slot is switched to true
        // here.
        std::vector<bool> present = c.present;
        if (c.present.size() == 256)
            present.back() = true;
        ASSERT_EQ(present.size(), bank->getTextureCount());
        for (u32 i = 0; i < present.size(); ++i)
            EXPECT_EQ(present[i], bank->getTexture(i) != nullptr) << i;
        if (c.loads) {
            const video::ITexture* texture = bank->getTexture(static_cast<u32>(present.size() - 1));
            EXPECT_EQ(video::ETFILTER_NEAREST, texture->MagFilter);
            // This vector constructor repeats the texture colorKeys times, so 0 expects no call
            // and 1 expects one call for this very texture.
            EXPECT_EQ(std::vector<const video::ITexture*>(c.colorKeys, texture), driver->ColorKeyed);
        }
    }
}

TEST_F(XMLFont, TexturesLoadWithoutMipMaps)
{
    // Switched on first so that turning it off and putting it back show up as two different
    // values. The recorded calls are cleared after that, or this call would count as well.
    driver->setOption(video::OPTION_TEXTURE_MIPMAPS, true);
    driver->Calls.clear();
    const std::string description = "<font type=\"bitmap\"><Texture index=\"0\" filename=\"TEX\" /></font>";
    ASSERT_TRUE(loadXML(newFont(), withTexture(description)));
    const std::vector<DriverCall> options = driver->callsOf("option");
    ASSERT_EQ(2u, options.size());
    EXPECT_FALSE(options[0].value);
    EXPECT_TRUE(options[1].value);
}

TEST_F(XMLFont, GlyphRectanglesReadAsFourSaturatingNumbers)
{
    const s32 MAX = std::numeric_limits<s32>::max();
    struct Case
    {
        const char* r;
        Rect rect;
    };
    // Commas and spaces separate, and a run of them counts as one. Missing numbers stay 0, and
    // values beyond the largest s32 are held at it. Another character ends the reading: the minus
    // sign comes before the first number and leaves four zeros, while the semicolon comes after
    // the 3 and leaves 3, 0, 0, 0.
    const Case cases[] = {
        {"r=\"1,2,9,14\"", Rect(1, 2, 9, 14)},
        {"r=\"1 2 9 14\"", Rect(1, 2, 9, 14)},
        {"r=\"1, ,2,,9  14\"", Rect(1, 2, 9, 14)},
        // A separator first reads as an empty first number.
        {"r=\" 1,2,9,14\"", Rect(0, 1, 2, 9)},
        {"r=\"1,2\"", Rect(1, 2, 0, 0)},
        {"r=\"0,0,99999999999,3\"", Rect(0, 0, MAX, 3)},
        {"r=\"2147483647,0,2147483648,5\"", Rect(MAX, 0, MAX, 5)},
        {"r=\"-3,4,5,6\"", Rect(0, 0, 0, 0)},
        {"r=\"3;4,5,6\"", Rect(3, 0, 0, 0)},
        {"", Rect(0, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        InspectedFont* font = newFont(c.r);
        ASSERT_TRUE(loadXML(font, std::string("<font type=\"bitmap\"><c c=\"x\" u=\"-2\" o=\"3\" i=\"5\" ") + c.r +
                                      " /></font>"));
        IGUISpriteBank* bank = font->getSpriteBank();
        ASSERT_EQ(1u, bank->getPositions().size());
        EXPECT_EQ(c.rect, bank->getPositions()[0]);
        ASSERT_EQ(1u, font->areas().size());
        EXPECT_EQ(-2, font->areas()[0].Underhang);
        EXPECT_EQ(3, font->areas()[0].Overhang);
        // The width is the plain difference and may be negative: "1,2" reads as (1, 2, 0, 0),
        // which gives 0 - 1 = -1.
        EXPECT_EQ(c.rect.LowerRightCorner.X - c.rect.UpperLeftCorner.X, font->areas()[0].Width);
        ASSERT_EQ(1u, bank->getSprites().size());
        // The bank holds no texture in this test, yet index 5 is stored as written, so glyphs do
        // not depend on their texture having been loaded.
        EXPECT_EQ(5u, bank->getSprites()[0].Frames[0].TextureIndex);
        EXPECT_EQ(0u, bank->getSprites()[0].Frames[0].RectIndex);
        EXPECT_EQ(0u, bank->getSprites()[0].FrameTime);
    }
}

TEST_F(XMLFont, ASecondGlyphForACharacterIsStoredButTheFirstIsUsed)
{
    InspectedFont* font = newFont();
    ASSERT_TRUE(loadXML(font, "<font type=\"bitmap\"><c c=\"a\" r=\"0,0,8,12\" /><c c=\"a\" r=\"8,0,12,12\" />"
                              "<c c=\"b\" r=\"0,0,6,12\" /></font>"));
    EXPECT_EQ(0, font->getAreaFromCharacter(L'a'));
    // The duplicate takes up area 1 although no character leads to it, so b comes third, at 2.
    EXPECT_EQ(2, font->getAreaFromCharacter(L'b'));
    ASSERT_EQ(3u, font->areas().size());
    // Taken from the second a: 12 - 8 = 4.
    EXPECT_EQ(4, font->areas()[1].Width);
    EXPECT_EQ(1u, font->areas()[1].SpriteNo);
    EXPECT_EQ(3u, font->getSpriteBank()->getPositions().size());
    EXPECT_EQ(3u, font->getSpriteBank()->getSprites().size());
}

TEST_F(XMLFont, AGlyphWithoutItsCharacterIsSkipped)
{
    InspectedFont* font = newFont();
    // The nameless glyph comes first on purpose: were it stored, b would have area 1 and the bank
    // a second rectangle and sprite.
    ASSERT_TRUE(loadXML(font, "<font type=\"bitmap\"><c r=\"0,0,8,12\" /><c c=\"b\" r=\"0,0,6,12\" /></font>"));
    ASSERT_EQ(1u, font->areas().size());
    EXPECT_EQ(0, font->getAreaFromCharacter(L'b'));
    EXPECT_EQ(6, font->areas()[0].Width);
    EXPECT_EQ(1u, font->getSpriteBank()->getPositions().size());
    EXPECT_EQ(1u, font->getSpriteBank()->getSprites().size());
}

// Measuring and drawing, with glyphs of 8 x 12 and a kerning width of 1.

class FontMetrics : public XMLFont
{
protected:
    void SetUp() override
    {
        XMLFont::SetUp();
        font = newFont();
        // The space is 4 wide and the letters 8. With the kerning width of 1 set below, a
        // character advances by underhang, width, overhang and 1: the space 5, a 9, b 8 + 3 + 1 =
        // 12, c 2 + 8 + 5 + 1 = 16, d 9.
        ASSERT_TRUE(loadXML(font, withTexture("<font type=\"bitmap\"><Texture index=\"0\" filename=\"TEX\" />"
                                              "<c c=\" \" r=\"0,0,4,12\" /><c c=\"a\" r=\"0,0,8,12\" />"
                                              "<c c=\"b\" r=\"8,0,16,12\" o=\"3\" />"
                                              "<c c=\"c\" r=\"0,0,8,12\" u=\"2\" o=\"5\" />"
                                              "<c c=\"d\" r=\"8,0,16,12\" /></font>")));
        font->setKerningWidth(1);
    }

    // Made by newFont, so the base fixture drops it; a second drop here would release it once too
    // often.
    InspectedFont* font = nullptr;
};

TEST_F(FontMetrics, LinesBreakAtCarriageReturnsAndLineFeeds)
{
    struct Case
    {
        const wchar_t* text;
        s32 width;
        s32 height;
    };
    // Carriage return plus line feed is one break, the reverse order is two, so "ad\n\rad" has
    // three lines of 12. A break at the end opens another line, and an empty text still has one.
    // The width is that of the widest line: "add" gives 9 + 9 + 9 = 27.
    const Case cases[] = {
        {L"ad\r\nad", 18, 24}, {L"ad\rad", 18, 24}, {L"ad\nad", 18, 24},  {L"ad\n\rad", 18, 36},
        {L"", 0, 12},          {L"a\r\n", 9, 24},   {L"\r\n\r\n", 0, 36}, {L"ad\nadd", 27, 24},
        // Unmapped characters measure as the space: 4 wide.
        {L"?", 5, 12},         {L"ab", 21, 12},     {L"c", 16, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        EXPECT_EQ((core::dimension2d<s32>(c.width, c.height)), font->getDimension(c.text));
    }
}

TEST_F(FontMetrics, CentringMovesThePenByHalfTheSpareRoundedDown)
{
    // x and y are where the first glyph should land. Rounding down differs from dividing when the
    // text is larger than its box: (10 - 21) / 2 would be -5 and put the pen at 95 instead of 94.
    struct Case
    {
        Rect box;
        bool hcenter;
        bool vcenter;
        s32 x;
        s32 y;
    };
    // "ab" is 21 x 12.
    const Case cases[] = {
        {Rect(100, 50, 110, 70), true, false, 94, 50},  // (10 - 21) >> 1 = -6
        {Rect(100, 50, 110, 70), false, true, 100, 54}, // (20 - 12) >> 1 = 4
        {Rect(100, 50, 130, 59), true, true, 104, 48},  // 9 >> 1 = 4, (9 - 12) >> 1 = -2
        {Rect(100, 50, 110, 70), false, false, 100, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.box));
        driver->Calls.clear();
        // Large enough to hold the drawing in each case; the test checks that the rectangle
        // reaches the driver unchanged.
        const Rect clip(0, 0, 300, 300);
        font->draw(L"ab", c.box, SColor(0xFF00FF00), c.hcenter, c.vcenter, &clip);
        const std::vector<DriverCall> images = driver->callsOf("image");
        ASSERT_EQ(2u, images.size());
        EXPECT_EQ(Rect(c.x, c.y, c.x + 8, c.y + 12), images[0].dest);
        EXPECT_EQ(Rect(0, 0, 8, 12), images[0].source);
        // Width, overhang and kerning: 8 + 0 + 1.
        EXPECT_EQ(Rect(c.x + 9, c.y, c.x + 17, c.y + 12), images[1].dest);
        EXPECT_EQ(Rect(8, 0, 16, 12), images[1].source);
        EXPECT_TRUE(images[1].clipped);
        EXPECT_EQ(clip, images[1].clip);
    }
}

TEST_F(FontMetrics, AnUnderhangMovesTheGlyphAndLineBreaksAreDrawnAsGlyphs)
{
    font->draw(L"c\nd", Rect(10, 20, 200, 40), SColor(0xFFFFFFFF));
    const std::vector<DriverCall> images = driver->callsOf("image");
    ASSERT_EQ(3u, images.size());
    // The pen starts at 10 and the underhang of 2 is added before the glyph is placed.
    EXPECT_EQ(12, images[0].dest.UpperLeftCorner.X);
    // After c: 2 + 8 + 5 + 1; the line feed draws as the space, on the same line.
    EXPECT_EQ(26, images[1].dest.UpperLeftCorner.X);
    EXPECT_EQ(Rect(0, 0, 4, 12), images[1].source);
    // The space standing in for the line feed advances by 4 + 1, so d lands at 26 + 5 = 31. The Y
    // of 20 confirms that drawing starts no new line, although getDimension would count one.
    EXPECT_EQ(31, images[2].dest.UpperLeftCorner.X);
    EXPECT_EQ(20, images[2].dest.UpperLeftCorner.Y);
}

TEST_F(FontMetrics, APixelOffsetFindsTheCharacterWithoutKerning)
{
    struct Case
    {
        const wchar_t* text;
        s32 x;
        s32 index;
    };
    // "ab": a ends at 8, b at 8 + 8 + 3 = 19.
    const Case cases[] = {
        {L"ab", -5, 0}, {L"ab", 0, 0}, {L"ab", 8, 0},  {L"ab", 9, 1}, {L"ab", 19, 1},
        {L"ab", 20, -1}, {L"", 0, -1}, {nullptr, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // A glyph's right edge still belongs to it: 8 finds a, and 9 is the first offset of b.
        // With kerning counted a would reach 9. Offsets left of the text give index 0, those past
        // its end give -1, and so do an empty and a null text.
        EXPECT_EQ(c.index, font->getCharacterFromPos(c.text, c.x));
    }
}

TEST_F(FontMetrics, KerningAddsTheOverhangAndThePreviousUnderhang)
{
    EXPECT_EQ(1, font->getKerningWidth());
    EXPECT_EQ(1, font->getKerningWidth(nullptr, L"c"));
    // The letter's own overhang of 5 is added to the set width: 1 + 5 = 6.
    EXPECT_EQ(6, font->getKerningWidth(L"c"));
    // The second argument is the previous letter, whose underhang of 2 comes on top: 1 + 5 + 2 =
    // 8. In the next line a has no underhang, so b gives 1 + 3 = 4.
    EXPECT_EQ(8, font->getKerningWidth(L"c", L"c"));
    EXPECT_EQ(4, font->getKerningWidth(L"b", L"a"));
}

TEST_F(FontMetrics, TheLineHeightIsTheTallestRectangleOfTheBank)
{
    EXPECT_EQ((core::dimension2d<s32>(0, 12)), font->getDimension(L""));
    // Its bottom edge lies at 35 but its height is 35 - 5 = 30, so the expected 30 shows that the
    // difference counts and not the lower coordinate.
    font->getSpriteBank()->getPositions().push_back(Rect(0, 5, 3, 35));
    // Works the height out from the bank again, which now holds a rectangle taller than the
    // glyphs' 12.
    font->setMaxHeight();
    EXPECT_EQ((core::dimension2d<s32>(0, 30)), font->getDimension(L""));
}

TEST_F(FontMetrics, TheEightBitFormsDoNothing)
{
    // The wide form of the same text draws two images, so an empty list of calls shows that the
    // narrow overload leaves the driver alone.
    font->draw("ab", Rect(0, 0, 50, 50), SColor(0xFFFFFFFF));
    EXPECT_TRUE(driver->callsOf("image").empty());
    EXPECT_EQ((core::dimension2d<s32>(0, 0)), font->getDimension("ab"));
    EXPECT_EQ(EGFT_BITMAP, font->getType());
    EXPECT_EQ(0, font->getTracking());
}

} // namespace
