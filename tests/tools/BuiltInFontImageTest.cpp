// The GUI's built-in font image: a BMP file the engine's own loader reads and
// whose marker pixels pair up into the glyph boxes the font and skin use.

#include "ContentTestSupport.h"

#include "contentgen/BuiltInFontImage.h"
#include "contentgen/Generator.h"

#include "io/CMemoryReadFile.h"
#include "video/CImageLoaderBMP.h"
#include "video/IImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

using namespace contentgen;

namespace {

// Box n holds the character of code 32 + n, so 'A' (65) is box 33 and the printable characters '!'
// to '~' end at box 94. The icons sit far above them, and both bounds are inclusive: 22 boxes in
// all.
constexpr int kFontFirstIconBox = 225;
constexpr int kFontLastIconBox = 246;

// A failed build is only recorded here, since a function that returns a value cannot use ASSERT.
// Callers must check the size before they index the bytes.
std::vector<std::uint8_t> projectFontBmp()
{
    std::vector<std::uint8_t> bmp;
    std::string error;
    EXPECT_TRUE(buildBuiltInFont(CONTENT_DIR, bmp, error)) << error;
    return bmp;
}

// The image as the font scans it: 16-bit pixels, top row first.
std::vector<vuz::u16> loadFontWithEngine(std::vector<std::uint8_t>& bmp)
{
    // The file is opened over the vector's own bytes, so bmp must stay alive and unresized until
    // the loader is done.
    auto* file = new vuz::io::CMemoryReadFile(bmp.data(), static_cast<vuz::s32>(bmp.size()), "#DefaultFont", false);
    vuz::video::IImage* image = vuz::video::CImageLoaderBMP().loadImage(file);
    file->drop();
    std::vector<vuz::u16> pixels;
    // An image the loader refuses gives an empty vector, which is why each caller asserts the
    // pixel count before sampling a colour.
    if (!image)
        return pixels;
    EXPECT_EQ(image->getColorFormat(), vuz::video::ECF_A1R5G5B5);
    EXPECT_EQ(image->getDimension().Width, kBuiltInFontSide);
    EXPECT_EQ(image->getDimension().Height, kBuiltInFontSide);
    // Two bytes a pixel and no padding between rows: only then does the single copy below pick up
    // all 128 rows in step.
    EXPECT_EQ(image->getPitch(), static_cast<vuz::u32>(kBuiltInFontSide * 2));
    const auto* data = static_cast<const vuz::u16*>(image->lock());
    pixels.assign(data, data + kBuiltInFontSide * kBuiltInFontSide);
    // The pixels are copied by now; the data pointer must not be used after the unlock and the
    // drop.
    image->unlock();
    image->drop();
    return pixels;
}

struct FontBox
{
    // Left and top are the upper-left marker's own position, right and bottom the lower-right
    // marker's. The latter two lie just outside the glyph, so right - left is its width. The -1
    // stands until the box is closed.
    int left = 0, top = 0, right = -1, bottom = -1;
    int ink = 0; // pixels of neither marker nor background colour
};

// The marker pairing of the bitmap font: colours sampled from (0, 0), (1, 0)
// and (2, 0), (1, 0) then painted background; the n-th upper-left marker met
// row by row pairs with the n-th lower-right one. False at an unmatched marker.
bool scanFontMarkers(std::vector<vuz::u16> pixels, std::vector<FontBox>& boxes)
{
    // The top bit of A1R5G5B5 is alpha. It is forced on here, so only opaque pixels of this colour
    // count as upper-left markers, and (0, 0) itself must be opaque to open box 0.
    const vuz::u16 upperLeft = static_cast<vuz::u16>(pixels[0] | 0x8000);
    const vuz::u16 lowerRight = pixels[1];
    const vuz::u16 background = pixels[2];
    // Left as it is, the sample would be met right after (0, 0) and close box 0 at (1, 0),
    // shifting every later pair by one. The vector is passed by value, so the caller's pixels keep
    // the sample.
    pixels[1] = background;
    // Index of the next box to close. Row 0 of a full sheet opens boxes 0 to 15 and row 7 closes
    // them in the same order, before row 8 opens box 16.
    std::size_t closed = 0;
    for (int y = 0; y < kBuiltInFontSide; ++y)
        for (int x = 0; x < kBuiltInFontSide; ++x) {
            const vuz::u16 pixel = pixels[static_cast<std::size_t>(y * kBuiltInFontSide + x)];
            if (pixel == upperLeft) {
                boxes.push_back({x, y});
            } else if (pixel == lowerRight) {
                // A lower-right marker with every box so far already closed has no partner.
                if (closed >= boxes.size())
                    return false;
                boxes[closed].right = x;
                boxes[closed++].bottom = y;
            }
        }
    // Upper-left markers left over at the end are just as unmatched.
    if (closed != boxes.size())
        return false;
    // Both loops stop short of the lower-right marker's row and column: box 1, from (8, 0) to (14,
    // 7), is searched over x 8 to 13 and y 0 to 6.
    for (FontBox& box : boxes)
        for (int y = box.top; y < box.bottom; ++y)
            for (int x = box.left; x < box.right; ++x) {
                const vuz::u16 pixel = pixels[static_cast<std::size_t>(y * kBuiltInFontSide + x)];
                box.ink += pixel != upperLeft && pixel != lowerRight && pixel != background;
            }
    return true;
}

struct BadGlyphCase
{
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<std::string> sources; // read in turn, the last one fails
    // Need only occur somewhere in the message, so a case can pin the line number as well or leave
    // it open.
    const char* reason;
};

class BadGlyphSource : public ::testing::TestWithParam<BadGlyphCase>
{
};

// A valid glyph without ink: seven rows, five wide. Cases put it under a faulty header, or add a
// row to it, so that nothing else is wrong.
const std::string kBlankGlyphRows = ".....\n.....\n.....\n.....\n.....\n.....\n.....\n";

} // namespace

TEST(BuiltInFontImage, ProjectFontHasTheFixedBmpHeaders)
{
    const std::vector<std::uint8_t> bmp = projectFontBmp();
    // 14 bytes of file header, 40 of info header and 5 palette entries of 4 make 74; 128 x 128
    // pixels at half a byte add 8192.
    ASSERT_EQ(bmp.size(), 8266u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(test::le32(bmp, 2), 8266u);   // file size
    EXPECT_EQ(test::le32(bmp, 10), 74u);    // pixel data offset
    EXPECT_EQ(test::le32(bmp, 14), 40u);    // info header size
    EXPECT_EQ(test::le32(bmp, 18), 128u);   // width
    EXPECT_EQ(test::le32(bmp, 22), 128u);   // height: rows bottom first
    EXPECT_EQ(test::le16(bmp, 26), 1u);     // planes
    EXPECT_EQ(test::le16(bmp, 28), 4u);     // bits per pixel
    EXPECT_EQ(test::le32(bmp, 30), 0u);     // no compression
    EXPECT_EQ(test::le32(bmp, 34), 8192u);  // image size
    EXPECT_EQ(test::le32(bmp, 46), 5u);     // colours used
    // The loader keeps 5 bits a channel: the colours must differ there.
    std::set<std::uint32_t> quantised;
    // Palette entries are stored blue, green, red and a spare byte. Dropping the low 3 bits makes
    // 64 and 71 the same value, 8, so two colours that differ only there would merge in the set
    // and leave fewer than five.
    for (std::size_t entry = 54; entry < 74; entry += 4)
        quantised.insert((bmp[entry] >> 3) | (bmp[entry + 1] >> 3) << 5 | (bmp[entry + 2] >> 3) << 10);
    EXPECT_EQ(quantised.size(), 5u);
}

TEST(BuiltInFontImage, EngineLoaderReadsBoxesForEveryCharacterAndIcon)
{
    std::vector<std::uint8_t> bmp = projectFontBmp();
    ASSERT_EQ(bmp.size(), 8266u);
    const std::vector<vuz::u16> pixels = loadFontWithEngine(bmp);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBuiltInFontSide * kBuiltInFontSide));
    std::vector<FontBox> boxes;
    ASSERT_TRUE(scanFontMarkers(pixels, boxes)) << "an unmatched marker after " << boxes.size() << " boxes";
    // Box 246, the last icon, is indexed directly further down.
    ASSERT_GE(boxes.size(), 247u);
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        const int box = static_cast<int>(n);
        EXPECT_EQ(boxes[n].right - boxes[n].left, 6) << "box " << box;
        EXPECT_EQ(boxes[n].bottom - boxes[n].top, 7) << "box " << box;
        // Everything else must be blank: the space in box 0, boxes 95 to 224, and those past the
        // last icon.
        const bool drawn = (box >= 1 && box <= 94) || (box >= kFontFirstIconBox && box <= kFontLastIconBox);
        if (drawn)
            EXPECT_GT(boxes[n].ink, 0) << "box " << box << " has no ink";
        else
            EXPECT_EQ(boxes[n].ink, 0) << "box " << box << " should be blank";
    }
    // Letters are white, so a drawing colour tints them; icons are dark grey,
    // so they show on the light faces of lists and menus.
    auto inkOf = [&](const FontBox& b) {
        // Gathers the distinct ink colours of one box, so comparing with a set of one also proves
        // that no second colour is mixed in.
        std::set<vuz::u16> colours;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) {
                const vuz::u16 pixel = pixels[static_cast<std::size_t>(y * kBuiltInFontSide + x)];
                if (pixel != (pixels[0] | 0x8000) && pixel != pixels[1] && pixel != pixels[2])
                    colours.insert(pixel);
            }
        return colours;
    };
    EXPECT_EQ(inkOf(boxes[33]), std::set<vuz::u16>{0xFFFF}); // 'A'
    // 0xA108 is the alpha bit with 8 of 31 in each channel.
    EXPECT_EQ(inkOf(boxes[kFontFirstIconBox]), std::set<vuz::u16>{0xA108});
    EXPECT_EQ(inkOf(boxes[kFontLastIconBox]), std::set<vuz::u16>{0xA108});
}

TEST(BuiltInFontImage, NarrowGlyphsKeepALeftColumnAndWideOnesGoRoundTheMarker)
{
    BuiltInFontImage image;
    std::string error;
    // The first glyph is 5 wide, the second 6. A 6-wide glyph also covers the marker's column, so
    // its ink there can start only in the second row.
    ASSERT_TRUE(image.addSource("char !\n#....\n.....\n.....\n.....\n.....\n.....\n....#\n\n"
                                "char \"\n......\n#.....\n......\n......\n......\n......\n.....#\n",
                                "glyphs", error))
        << error;
    std::vector<std::uint8_t> bmp = image.encodeBmp();
    const std::vector<vuz::u16> pixels = loadFontWithEngine(bmp);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kBuiltInFontSide * kBuiltInFontSide));
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * kBuiltInFontSide + x)]; };
    const vuz::u16 upperLeft = at(0, 0), lowerRight = at(1, 0), background = at(2, 0), ink = 0xFFFF;
    // Box 1 ('!') starts at (8, 0), box 2 ('"') at (16, 0).
    EXPECT_EQ(at(8, 0), upperLeft);
    // A 5-wide glyph is shifted one column right of the marker: its first column lands on x = 9
    // and its last on 13.
    EXPECT_EQ(at(9, 0), ink);
    EXPECT_EQ(at(13, 6), ink);
    EXPECT_EQ(at(14, 7), lowerRight);
    EXPECT_EQ(at(16, 0), upperLeft);
    // A 6-wide glyph is not shifted: its column 0 lands on x = 16, below the marker, and its
    // column 5 on 21.
    EXPECT_EQ(at(16, 1), ink);
    EXPECT_EQ(at(21, 6), ink);
    EXPECT_EQ(at(22, 7), lowerRight);
    std::vector<FontBox> boxes;
    ASSERT_TRUE(scanFontMarkers(pixels, boxes));
    // Cells of 8 x 8 fill the image 16 by 16, and each carries its two markers whether or not a
    // glyph was drawn in it.
    ASSERT_EQ(boxes.size(), 256u);
    EXPECT_EQ(boxes[0].ink, 0);
    EXPECT_EQ(boxes[1].ink, 2);
    EXPECT_EQ(boxes[2].ink, 2);
    EXPECT_EQ(boxes[3].ink, 0);
    // All else is background: not the markers, the sample at (1, 0), the ink.
    const long expected = kBuiltInFontSide * kBuiltInFontSide - 2 * 256 - 1 - 4;
    // 16384 - 512 - 1 - 4 = 15867. The raw pixels are counted, in which (1, 0) still has the
    // marker colour.
    EXPECT_EQ(std::count(pixels.begin(), pixels.end(), background), expected);
}

TEST_P(BadGlyphSource, IsRefusedNamingTheLineAndTheFault)
{
    BuiltInFontImage image;
    std::string error;
    const std::vector<std::string>& sources = GetParam().sources;
    // All but the last source must be accepted into the same image, which is how a glyph can clash
    // with one from an earlier source.
    for (std::size_t i = 0; i + 1 < sources.size(); ++i)
        ASSERT_TRUE(image.addSource(sources[i], "good.glyphs", error)) << error;
    EXPECT_FALSE(image.addSource(sources.back(), "bad.glyphs", error));
    // The message must start with the failing source's name, not that of the good one read before
    // it.
    EXPECT_EQ(error.rfind("bad.glyphs:", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadGlyphSource,
    ::testing::Values(
        BadGlyphCase{"InkOnTheUpperLeftMarker",
                     {"char A\n#.....\n......\n......\n......\n......\n......\n......\n"},
                     "ink on the upper-left marker"},
        BadGlyphCase{"TooWide", {"char A\n.......\n.......\n.......\n.......\n.......\n.......\n#......\n"},
                     "5 or 6 wide"},
        BadGlyphCase{"TooTall", {"; a comment\nchar A\n" + kBlankGlyphRows + "..#..\n"},
                     "bad.glyphs:2: char A: needs 7 rows"},
        BadGlyphCase{"RaggedRows", {"char A\n.....\n....\n.....\n.....\n.....\n.....\n.....\n"}, "row 2 is 4 wide"},
        BadGlyphCase{"NeitherInkNorBlank", {"char A\n.....\n..x..\n.....\n.....\n.....\n.....\n.....\n"},
                     "other than '#' and '.'"},
        BadGlyphCase{"InkInTheSpace", {"char space\n.....\n.....\n.....\n.....\n.....\n.....\n..#..\n"},
                     "must stay blank"},
        BadGlyphCase{"DuplicateInOneSource", {"char A\n" + kBlankGlyphRows + "\nchar A\n" + kBlankGlyphRows},
                     "bad.glyphs:10: char A is drawn twice"},
        BadGlyphCase{"DuplicateAcrossSources", {"char B\n" + kBlankGlyphRows, "char B\n" + kBlankGlyphRows},
                     "drawn twice"},
        BadGlyphCase{"SharedIconUnderItsOtherName",
                     {"icon cursorRight\n" + kBlankGlyphRows, "icon menuMore\n" + kBlankGlyphRows},
                     "icon cursorRight is drawn twice"},
        BadGlyphCase{"UnknownIconName", {"icon windowShade\n" + kBlankGlyphRows}, "unknown icon name \"windowShade\""},
        BadGlyphCase{"UnknownCharacterName", {"char AB\n" + kBlankGlyphRows}, "unknown character name"},
        BadGlyphCase{"SpaceAsACharacter", {"char  \n" + kBlankGlyphRows}, "\"char space\""},
        BadGlyphCase{"DeleteCharacter", {"char \x7f\n" + kBlankGlyphRows}, "outside 32-126"},
        BadGlyphCase{"AccentedLetter", {"char \xc3\xa9\n" + kBlankGlyphRows}, "outside 32-126"},
        BadGlyphCase{"UnknownHeader", {"glyph A\n" + kBlankGlyphRows}, "expected \"char C\" or \"icon NAME\""}),
    [](const ::testing::TestParamInfo<BadGlyphCase>& info) { return std::string(info.param.name); });

TEST(BuiltInFontImage, SourceFileIsRewrittenOnlyWhenItChanges)
{
    test::TempDir dir;
    const std::string output = dir.path("BuiltInFontData.cpp");
    std::string error;
    bool written = false;
    ASSERT_TRUE(generateBuiltInFontSource(CONTENT_DIR, output, written, error)) << error;
    EXPECT_TRUE(written);
    // Read in binary, so that the comparison is byte for byte.
    std::ifstream in(output, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, builtInFontSourceFile(projectFontBmp()));
    EXPECT_NE(text.find("#include \"gui/BuiltInFont.h\""), std::string::npos);
    EXPECT_NE(text.find("const u32 BuiltInFontDataSize = 8266;"), std::string::npos);

    ASSERT_TRUE(generateBuiltInFontSource(CONTENT_DIR, output, written, error)) << error;
    // The flag is still true from the first run, so the generator has to clear it itself when the
    // file is already up to date.
    EXPECT_FALSE(written);

    // A faulty source fails and leaves the last good file as it was.
    dir.write("content/gui/font.glyphs", "char A\n" + kBlankGlyphRows + "\nchar A\n" + kBlankGlyphRows);
    EXPECT_FALSE(generateBuiltInFontSource(dir.path("content"), output, written, error));
    EXPECT_NE(error.find("gui/font.glyphs:10"), std::string::npos) << error;
    // Opened afresh, since the first stream has already been read to its end.
    std::ifstream again(output, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), text);
}

TEST(BuiltInFontImage, ContentWithoutGlyphSourcesIsAnError)
{
    test::TempDir dir;
    std::vector<std::uint8_t> bmp;
    std::string error;
    // The content directory was never created in the temporary one; that must fail with the same
    // message as having no sources.
    EXPECT_FALSE(buildBuiltInFont(dir.path("content"), bmp, error));
    EXPECT_NE(error.find("no .glyphs sources"), std::string::npos) << error;
}
