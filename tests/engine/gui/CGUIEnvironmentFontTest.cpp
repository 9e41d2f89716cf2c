/*
 * Checks how the environment loads, caches and names fonts, and what its built-in font holds. The
 * fixture runs in a temporary folder with a file system that counts opens, so a test can write a
 * small font file, ask for it under several spellings and tell a cache hit from a second load. A
 * font and its sprite bank share one lower-case key, so several tests ask for both. The later
 * tests read the pixels of the built-in font's sheet, compare them with the picture made without a
 * driver, and run an environment whose driver reads no images.
 */
#include "FontTestSupport.h"
#include "RecordingLogger.h"
#include "TempDir.h"

#include "gui/BuiltInFont.h"
#include "gui/CGUIEnvironment.h"
#include "gui/CGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIFontBitmap.h"
#include "gui/IGUISpriteBank.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::gui;

// Tests compare these with the logged text character for character, so they have to follow any
// change of the wording.
const char* const MISSING_FONT_MESSAGE = "Could not load font because the file does not exist";
const char* const VECTOR_FONT_MESSAGE = "Unable to load font, XML vector fonts are not supported yet";

// One glyph box, 4 x 5, for the space.
const test::MarkerRows ONE_BOX = {
    "UL......", //
    "........", //
    "........", //
    "........", //
    "........", //
    "....L...", //
};

// Lets a test read the font cache's keys, in cache order.
class InspectedEnvironment : public CGUIEnvironment
{
public:
    using CGUIEnvironment::CGUIEnvironment;
    // Copies the keys as they stand, without sorting, so a test sees the order that the last
    // lookup or load left.
    std::vector<std::string> fontKeys() const
    {
        std::vector<std::string> keys;
        for (u32 i = 0; i < Fonts.size(); ++i)
            keys.push_back(Fonts[i].Filename.c_str());
        return keys;
    }
};

// The fonts' files lie in a folder of the test's own, which is the working
// folder while the test runs.
class FontCache : public ::testing::Test
{
protected:
    // Members are set in the order of their declarations: the driver needs the file system and the
    // environment needs both. The old working folder is read before the body changes it.
    FontCache()
        : files(new test::CountingFileSystem()), driver(new test::FontDriver(files)),
          env(new InspectedEnvironment(files, driver, nullptr)), previous(files->getWorkingDirectory())
    {
        files->changeWorkingDirectoryTo(dir.root().c_str());
    }
    // Leaves the temporary folder before dir is destroyed, which happens after this body. The
    // environment is dropped before the driver and the file system it was built with.
    ~FontCache() override
    {
        files->changeWorkingDirectoryTo(previous.c_str());
        env->drop();
        driver->drop();
        files->drop();
    }

    void writeMarkerFont(const std::string& name) { dir.write(name, imagefile::asString(test::markerTga16(ONE_BOX))); }

    static bool logged(const test::AttachedLogger& log, const std::string& text, const std::string& hint)
    {
        for (const test::RecordingLogger::Line& line : log.lines())
            if (line.text == text && line.hint == hint && line.level == ELL_ERROR)
                return true;
        return false;
    }

    test::TempDir dir;
    test::CountingFileSystem* files;
    test::FontDriver* driver;
    InspectedEnvironment* env;
    std::string previous;
};

TEST_F(FontCache, NamesDifferingInCaseShareOneFontLoadedOnce)
{
    writeMarkerFont("fonts/small.tga");
    IGUIFont* font = env->getFont("fonts/small.tga");
    ASSERT_NE(nullptr, font);
    // Taken after the first load, so that any further open, even of the same file, shows as a
    // difference.
    const int opens = files->Opens;

    for (const char* name : {"FONTS/Small.TGA", "fonts/small.tga", "Fonts/SMALL.tga"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(font, env->getFont(name));
    }
    EXPECT_EQ(opens, files->Opens);
    EXPECT_EQ((std::vector<std::string>{"#DefaultFont", "fonts/small.tga"}), env->fontKeys());
    // Its glyph bank is cached under the same key.
    EXPECT_EQ(static_cast<IGUIFontBitmap*>(font)->getSpriteBank(), env->getSpriteBank("Fonts/Small.tga"));
}

// On a disk that tells case apart: each kind of font loads from the file as
// it was named, keeps that name for the files that name it, and is found again
// by any spelling without opening a file.
TEST_F(FontCache, FontsNamedWithCapitalsLoadByTheirNamesAndKeepThem)
{
    writeMarkerFont("Fonts/Small_Upper.TGA");
    dir.write("Xml/Tex_Upper.TGA", imagefile::asString(test::markerTga16(ONE_BOX)));
    dir.write("Xml/Font_Upper.XML", "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
                                    "\t<Texture index=\"0\" filename=\"Tex_Upper.TGA\" />\n"
                                    "\t<c c=\"a\" r=\"0,0,7,9\" />\n</font>\n");
    for (const char* name : {"Fonts/Small_Upper.TGA", "Xml/Font_Upper.XML"}) {
        SCOPED_TRACE(name);
        IGUIFont* font = env->getFont(name);
        ASSERT_NE(nullptr, font);
        EXPECT_STREQ(name, env->getFontName(font));
        const int opens = files->Opens;
        // On a disk that tells case apart no file has this spelling, so only the cache can answer.
        std::string lower(name);
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(font, env->getFont(lower.c_str()));
        EXPECT_STREQ(name, env->getFontName(font)) << "the first spelling stays";
        EXPECT_EQ(opens, files->Opens);
    }
    EXPECT_EQ((std::vector<std::string>{"#DefaultFont", "fonts/small_upper.tga", "xml/font_upper.xml"}),
              env->fontKeys());
}

TEST_F(FontCache, MissingFilesGiveNoFontAndTheBuiltInNameIsNoFile)
{
    // The built-in font sits in the cache under the second name, yet asking for it by that name is
    // treated as a file that does not exist.
    for (const char* name : {"absent.tga", "#DefaultFont", "Fonts/Absent.TGA"}) {
        SCOPED_TRACE(name);
        test::AttachedLogger log;
        EXPECT_EQ(nullptr, env->getFont(name));
        // The name as written, which is the one that was looked for.
        EXPECT_TRUE(logged(log, MISSING_FONT_MESSAGE, name));
        EXPECT_EQ(nullptr, env->getSpriteBank(name));
    }
}

TEST_F(FontCache, ANameThatFailedLoadsOnceItsFileIsGood)
{
    dir.write("late.tga", "not a picture");
    EXPECT_EQ(nullptr, env->getFont("late.tga"));
    // The failed font's empty bank went with it.
    EXPECT_EQ(nullptr, env->getSpriteBank("late.tga"));

    writeMarkerFont("late.tga");
    IGUIFont* font = env->getFont("late.tga");
    ASSERT_NE(nullptr, font);
    // The font has a single glyph, and x, which has none of its own, measures as that 4 by 5 box.
    EXPECT_EQ((core::dimension2d<s32>(4, 5)), font->getDimension(L"x"));
    EXPECT_EQ(static_cast<IGUIFontBitmap*>(font)->getSpriteBank(), env->getSpriteBank("late.tga"));
}

TEST_F(FontCache, XMLDescriptionsLoadTheirTexturesFromTheirOwnFolder)
{
    // The description names only tex.tga, which does not exist in the working folder, so the load
    // succeeds only if the name is resolved against xml.
    dir.write("xml/tex.tga", imagefile::asString(test::markerTga16(ONE_BOX)));
    dir.write("xml/font.xml", "<?xml version=\"1.0\"?>\n<font type=\"bitmap\">\n"
                              "\t<Texture index=\"0\" filename=\"tex.tga\" />\n"
                              "\t<c c=\"a\" r=\"0,0,7,9\" />\n</font>\n");
    const std::string before = files->getWorkingDirectory();

    IGUIFont* font = env->getFont("xml/font.xml");
    ASSERT_NE(nullptr, font);
    // Finding the texture must not leave the working folder changed, or later relative names would
    // miss their files.
    EXPECT_EQ(before, files->getWorkingDirectory());
    IGUISpriteBank* bank = static_cast<IGUIFontBitmap*>(font)->getSpriteBank();
    ASSERT_EQ(1u, bank->getTextureCount());
    EXPECT_NE(nullptr, bank->getTexture(0));
    // The size comes from the r attribute, 0,0 to 7,9, and not from the 4 by 5 markers in the
    // picture.
    EXPECT_EQ((core::dimension2d<s32>(7, 9)), font->getDimension(L"a"));
    EXPECT_EQ(font, env->getFont("XML/Font.XML"));
    EXPECT_EQ(bank, env->getSpriteBank("xml/font.xml"));
}

TEST_F(FontCache, DescriptionsOfOtherKindsFallBackToAnImageAndFail)
{
    struct Case
    {
        const char* content;
        // Whether the message about vector fonts is expected; it must be absent where this is
        // false.
        bool vector;
    };
    const Case cases[] = {
        {"<font type=\"vector\"><c c=\"a\" r=\"0,0,7,9\" /></font>", true},
        {"<font type=\"Bitmap\"><c c=\"a\" r=\"0,0,7,9\" /></font>", false},
        {"<font><c c=\"a\" r=\"0,0,7,9\" /></font>", false},
        {"<fonts type=\"bitmap\"><c c=\"a\" r=\"0,0,7,9\" /></fonts>", false},
        // A bitmap description that fails, then the image attempt under the same name.
        {"<font type=\"bitmap\"><Texture index=\"0\" filename=\"none.tga\" /></font>", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        // A fresh name for each case, kind0.xml, kind1.xml and so on, so that no case meets what
        // an earlier one left in the cache.
        const std::string name = "kind" + std::to_string(n++) + ".xml";
        dir.write(name, c.content);
        test::AttachedLogger log;
        EXPECT_EQ(nullptr, env->getFont(name.c_str()));
        EXPECT_EQ(c.vector, logged(log, VECTOR_FONT_MESSAGE, name));
        EXPECT_EQ(nullptr, env->getSpriteBank(name.c_str()));
    }
}

TEST_F(FontCache, EmptySpriteBanksAreNamedExactly)
{
    IGUISpriteBank* bank = env->addEmptySpriteBank("icons");
    ASSERT_NE(nullptr, bank);
    EXPECT_EQ(nullptr, env->addEmptySpriteBank("icons"));
    EXPECT_EQ(bank, env->getSpriteBank("ICONS"));

    // Kept: lookups fold case, the bank's own name does not.
    IGUISpriteBank* capital = env->addEmptySpriteBank("Tools");
    ASSERT_NE(nullptr, capital);
    test::AttachedLogger log;
    // The lookup searches for tools, which does not match the stored Tools, and then tries a file,
    // which is why the error speaks of one.
    EXPECT_EQ(nullptr, env->getSpriteBank("Tools"));
    EXPECT_TRUE(logged(log, "Could not load sprite bank because the file does not exist", "Tools"));
}

// The built-in font.

// Sprites of the skin's icons follow the glyphs of characters 32 to 256.
const u32 SKIN_ICON_SPRITES_END = 247;

TEST_F(FontCache, TheBuiltInFontIsABitmapFontWithTheSkinsIcons)
{
    EXPECT_EQ(std::vector<std::string>{"#DefaultFont"}, env->fontKeys());
    IGUIFont* builtIn = env->getBuiltInFont();
    ASSERT_NE(nullptr, builtIn);
    ASSERT_EQ(EGFT_BITMAP, builtIn->getType());
    const CGUIFont* font = static_cast<const CGUIFont*>(builtIn);
    IGUISpriteBank* bank = font->getSpriteBank();
    ASSERT_NE(nullptr, bank);
    EXPECT_GE(bank->getSprites().size(), SKIN_ICON_SPRITES_END);
    ASSERT_EQ(1u, bank->getTextureCount());
    ASSERT_NE(nullptr, bank->getTexture(0));
    // Markers and background are gone: only the letters' white ink and the
    // icons' dark grey are left.
    video::IImage* sheet = static_cast<const test::ImageTexture*>(bank->getTexture(0))->image();
    ASSERT_EQ(video::ECF_A1R5G5B5, sheet->getColorFormat());
    int white = 0, grey = 0;
    for (u16 pixel : imagefile::imageWords(sheet)) {
        // In A1R5G5B5 the top bit is alpha, so 0 is clear. 0xFFFF is opaque white, and 0xA108 is
        // opaque with 8 of 31 in each colour.
        ASSERT_TRUE(pixel == 0 || pixel == 0xFFFF || pixel == 0xA108) << pixel;
        white += pixel == 0xFFFF;
        grey += pixel == 0xA108;
    }
    EXPECT_GT(white, 0);
    EXPECT_GT(grey, 0);

    for (wchar_t c = 32; c <= 126; ++c) {
        SCOPED_TRACE(static_cast<int>(c));
        // Printable characters map straight to sprites counted from the space: A is 65, so its
        // glyph is 33.
        EXPECT_EQ(static_cast<s32>(c - 32), font->getAreaFromCharacter(c));
        EXPECT_GT(builtIn->getDimension(std::wstring(1, c).c_str()).Width, 0);
    }
    EXPECT_GT(builtIn->getDimension(L"").Height, 0);

    IGUISkin* skin = env->getSkin();
    ASSERT_NE(nullptr, skin);
    EXPECT_EQ(builtIn, skin->getFont(EGDF_DEFAULT));
    EXPECT_EQ(bank, skin->getSpriteBank());
}

// A drawing layer without a driver (the online client's) gets the same
// glyphs and ink as the environment's font.
TEST_F(FontCache, TheBuiltInFontsPictureWithoutADriverHoldsTheFontsGlyphsAndInk)
{
    const CGUIFont* font = static_cast<const CGUIFont*>(env->getBuiltInFont());
    ASSERT_NE(nullptr, font);
    IGUISpriteBank* bank = font->getSpriteBank();
    video::IImage* sheet = static_cast<const test::ImageTexture*>(bank->getTexture(0))->image();

    core::array<core::rect<s32>> glyphs;
    video::IImage* picture = createBuiltInFontImage(glyphs);
    ASSERT_NE(nullptr, picture);
    EXPECT_EQ(video::ECF_A8R8G8B8, picture->getColorFormat());
    EXPECT_EQ(sheet->getDimension(), picture->getDimension());
    ASSERT_EQ(bank->getSprites().size(), glyphs.size());
    // Glyph i lies in the same place in both, so an index found through the font fits the picture
    // too.
    for (u32 i = 0; i < glyphs.size(); ++i)
        EXPECT_EQ(bank->getPositions()[i], glyphs[i]) << i;

    const std::vector<u16> inked = imagefile::imageWords(sheet);
    const imagefile::Bytes argb = imagefile::imageBytes(picture);
    ASSERT_EQ(inked.size() * 4, argb.size());
    // Opaque where the font's sheet has ink, clear elsewhere.
    int differing = 0;
    // The fourth byte of each pixel is its alpha, blue being stored first. A word of 0xA108 has
    // bit 0x8000 set and wants 0xFF; a word of 0 wants 0x00. Colours are not compared. Differences
    // are counted so that a mismatch gives one failure and not one per pixel.
    for (size_t i = 0; i < inked.size(); ++i)
        differing += argb[i * 4 + 3] != ((inked[i] & 0x8000) ? 0xFF : 0x00);
    EXPECT_EQ(0, differing);
    // The picture is the caller's to release, unlike the sheet, which is borrowed from the bank's
    // texture.
    picture->drop();
}

TEST_F(FontCache, TheBuiltInFontStaysFirstAmongCachedFonts)
{
    IGUIFont* builtIn = env->getBuiltInFont();
    ASSERT_NE(nullptr, builtIn);
    // The names come out of order. The character # sorts before digits and letters, so the
    // built-in font's key stays in front even of 0.tga.
    for (const char* name : {"zeta.tga", "alpha.tga", "0.tga", "fonts/mid.tga"}) {
        writeMarkerFont(name);
        ASSERT_NE(nullptr, env->getFont(name)) << name;
    }
    // Looking up sorts the cache.
    ASSERT_NE(nullptr, env->getFont("alpha.tga"));
    EXPECT_EQ((std::vector<std::string>{"#DefaultFont", "0.tga", "alpha.tga", "fonts/mid.tga", "zeta.tga"}),
              env->fontKeys());
    EXPECT_EQ(builtIn, env->getBuiltInFont());
}

// A driver that reads no pictures, as one built without the BMP loader.
class BlindDriver : public test::RecordingVideoDriver
{
public:
    using CNullDriver::createImageFromFile;
    // Replaces only the overload for an open file; without the using line above, this declaration
    // would hide the base's other overloads.
    video::IImage* createImageFromFile(io::IReadFile*) override { return nullptr; }
};

TEST(BuiltInFont, WithoutItTheSkinHasNoFontAndNoIcons)
{
    // Attached before the environment exists, so that an error logged while it is being built is
    // caught too.
    test::AttachedLogger log;
    BlindDriver* driver = new BlindDriver();
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, driver, nullptr);

    EXPECT_EQ(nullptr, env->getBuiltInFont());
    EXPECT_EQ(nullptr, env->getSkin()->getFont(EGDF_DEFAULT));
    EXPECT_EQ(nullptr, env->getSkin()->getSpriteBank());
    ASSERT_EQ(1u, log.lines().size());
    EXPECT_EQ("Error: Could not load built-in Font. Did you compile without the BMP loader?", log.lines()[0].text);
    EXPECT_EQ(ELL_ERROR, log.lines()[0].level);
    // Kept: the failed font's bank keeps its name.
    EXPECT_EQ(nullptr, env->addEmptySpriteBank("#DefaultFont"));

    env->drop();
    driver->drop();
}

} // namespace
