/*
 * Tests the table that maps names to textures: a request is first looked up by its folded name,
 * and on a miss the file is opened and passed to one of the driver's two factories, for native
 * files or for pictures. A counting driver stands underneath and records what reaches it, so tests
 * can tell a table hit from a load. The table holds one reference per entry and stays sorted by
 * name, which the lookup relies on. The fixture works with names as written; a derived fixture
 * switches on full-path mode and changes into the temporary directory.
 */
#include "ImageFileFixtures.h"
#include "TestTexture.h"
#include "../io/CurrentDirectory.h"
#include "TempDir.h"

#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "video/CImage.h"
#include "video/CNullDriver.h"
#include "video/CTextureManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using imagefile::asString;
using imagefile::Bytes;
using video::CTextureManager;
using video::IImage;
using video::ITexture;

// A null driver whose texture factories make test textures and count their calls.
class CountingDriver : public video::CNullDriver
{
public:
    explicit CountingDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(320, 480)) {}

    using CNullDriver::createImageFromFile;
    // Counts the request and then runs the real loader, so the pictures in these tests are truly
    // decoded.
    IImage* createImageFromFile(io::IReadFile* file) override
    {
        ++ImageLoads;
        return CNullDriver::createImageFromFile(file);
    }

    ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override
    {
        ++TextureCreations;
        // The image is examined now, since the manager may release it as soon as the texture is
        // made. The tests read these copies later.
        LastImageSize = image->getDimension();
        LastImageFormat = image->getColorFormat();
        const Bytes bytes = imagefile::imageBytes(image);
        LastImageZero = std::all_of(bytes.begin(), bytes.end(), [](u8 b) { return b == 0; });
        // The refusal comes after the counting, so a refused texture still counts as a creation.
        if (RefuseTextures)
            return nullptr;
        return new test::TestTexture(name, image->getDimension(), image->getColorFormat());
    }

    // Accepts what begins with the native prefix, like the live driver's header check.
    ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override
    {
        ++NativeCreations;
        // Taken before the read below, which moves the position.
        NativeStart = file->getPos();
        NativeName = name ? name : "(null)";
        NativeFlag = flag;
        c8 prefix[8] = {};
        // A file shorter than 8 bytes fails on the read count, so the comparison is reached only
        // with a full prefix.
        if (file->read(prefix, 8) != 8 || std::memcmp(prefix, "BTEXpvr\0", 8) != 0)
            return nullptr;
        return new test::TestTexture(name, core::dimension2d<s32>(8, 8));
    }

    int ImageLoads = 0;
    int TextureCreations = 0;
    int NativeCreations = 0;
    bool RefuseTextures = false;
    core::dimension2d<s32> LastImageSize;
    video::ECOLOR_FORMAT LastImageFormat = video::ECF_A1R5G5B5;
    bool LastImageZero = false;
    // -1 means not called yet, as 0 is a position the tests expect.
    s32 NativeStart = -1;
    std::string NativeName;
    bool NativeFlag = false;
};

// A 24-bit picture of the given size, rows padded to four bytes.
Bytes bmpPicture(s32 width, s32 height)
{
    imagefile::BmpFile bmp;
    bmp.width = width;
    bmp.height = height;
    // Rounds the row up to a multiple of four: a width of 3 gives (9 + 3) & ~3 = 12, and a width
    // of 2 gives (6 + 3) & ~3 = 8.
    const u32 pitch = (static_cast<u32>(width) * 3 + 3) & ~3u;
    bmp.data.assign(pitch * static_cast<u32>(height), 0x40);
    return imagefile::makeBmp(bmp);
}

Bytes tgaPicture(u16 width, u16 height, bool footer)
{
    imagefile::TgaFile tga;
    tga.width = width;
    tga.height = height;
    // TGA rows have no padding, so the size is simply width * height * 3. The cast comes first so
    // that the product is worked out in size_t.
    tga.data.assign(static_cast<size_t>(width) * height * 3, 0x7F);
    tga.footer = footer;
    return imagefile::makeTga(tga);
}

Bytes pngPicture(u32 width, u32 height)
{
    imagefile::PngFile png;
    png.width = width;
    png.height = height;
    png.rows.assign(height, Bytes(width * 3, 0x20));
    return imagefile::makePng(png);
}

// The length is given because the text ends in a zero byte; without it the string would stop after
// 7 characters.
const std::string NATIVE_PREFIX("BTEXpvr\0", 8);

// Folds A to Z alone, as the texture names do. A locale-aware function could also change bytes
// from 0x80 up and spoil the comparisons.
std::string lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return text;
}

// Lists the names by index, which makes the table's own order visible to a test.
std::vector<std::string> tableNames(CTextureManager& manager)
{
    std::vector<std::string> names;
    for (u32 i = 0; i < manager.getTextureCount(); ++i)
        names.push_back(manager.getTextureByIndex(i)->getName().c_str());
    return names;
}

class TextureManagerTest : public ::testing::Test
{
protected:
    // Members are initialised in the order they are declared: the driver needs the file system and
    // the manager needs the driver. The declarations below must keep that order.
    TextureManagerTest()
        : FileSystem(io::createFileSystem()), Driver(new CountingDriver(FileSystem)), Manager(Driver)
    {
        // Most tests name their files by absolute path; full-path mode has its own tests.
        Manager.setFullPathMode(false);
    }

    ~TextureManagerTest() override
    {
        // The manager is a member and is destroyed only after this body, so its textures are
        // released here, while the test's reference to the driver still stands.
        Manager.deleteAllTextures();
        Driver->drop();
        FileSystem->drop();
    }

    // Enters a test texture whose only reference is the table's.
    ITexture* enter(const c8* name, bool* destroyed = nullptr)
    {
        ITexture* texture = new test::TestTexture(name, {}, video::ECF_A8R8G8B8, destroyed);
        Manager.addTexture(texture);
        // Leaves the table's reference as the last one. The returned pointer is borrowed and dies
        // when the entry is removed.
        texture->drop();
        return texture;
    }

    test::TempDir Dir;
    io::IFileSystem* FileSystem;
    CountingDriver* Driver;
    CTextureManager Manager;
};

TEST_F(TextureManagerTest, StartsEmptyInFullPathMode)
{
    // A manager of its own, because the fixture's constructor has already switched full-path mode
    // off.
    CTextureManager fresh(Driver);
    EXPECT_TRUE(fresh.getFullPathMode());
    EXPECT_EQ(fresh.getTextureCount(), 0u);
    EXPECT_EQ(fresh.getTextureByIndex(0), nullptr);
    EXPECT_EQ(fresh.findTexture("anything"), nullptr);
    EXPECT_EQ(fresh.getDriver(), Driver);
}

TEST_F(TextureManagerTest, LookupFoldsCapitalsAndDoesNotReopenTheFile)
{
    const std::string path = Dir.write("Pics/Hero.BMP", asString(bmpPicture(3, 2)));

    ITexture* texture = Manager.getTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getName(), lower(path).c_str());
    // The name the file was opened by stays beside the key.
    EXPECT_EQ(texture->getSourceName(), path.c_str());
    EXPECT_EQ(texture->getSize(), core::dimension2d<s32>(3, 2));
    EXPECT_EQ(texture->getReferenceCount(), 1) << "the table holds the only reference";
    EXPECT_EQ(Manager.getTextureCount(), 1u);

    // Gone from disk: a hit must come from the table alone.
    std::filesystem::remove(path);
    // Three spellings of the same key, each asked for in three ways. With the file gone, a lookup
    // that went to disk would give null.
    for (const std::string& name : {path, lower(path), Dir.root() + "/PICS/HERO.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Manager.getTexture(name.c_str()), texture);
        EXPECT_EQ(Manager.getTexture(core::stringc(name.c_str())), texture);
        EXPECT_EQ(Manager.findTexture(name.c_str()), texture);
    }
    EXPECT_EQ(Driver->ImageLoads, 1);
    EXPECT_EQ(Driver->TextureCreations, 1);
    EXPECT_EQ(Manager.getTextureCount(), 1u);
    EXPECT_EQ(texture->getSourceName(), path.c_str()) << "the first spelling stays";
}

TEST_F(TextureManagerTest, OnlyAsciiCapitalsFold)
{
    // The 'T' between the two accented bytes is folded, which shows that folding goes on past
    // bytes it leaves alone.
    ITexture* accented = enter("\xC9T\xC9");
    EXPECT_EQ(accented->getName(), "\xC9t\xC9");
    EXPECT_EQ(Manager.findTexture("\xC9T\xC9"), accented);
    EXPECT_EQ(Manager.findTexture("\xE9t\xE9"), nullptr) << "0xC9 and 0xE9 are different bytes";
}

TEST_F(TextureManagerTest, NullNameIsTheEmptyName)
{
    EXPECT_EQ(Manager.findTexture(nullptr), nullptr);
    EXPECT_EQ(Manager.getTexture(static_cast<const c8*>(nullptr)), nullptr);

    ITexture* unnamed = enter("");
    // A second entry, so that finding the unnamed texture is not just a matter of it being alone
    // in the table.
    enter("a");
    EXPECT_EQ(Manager.findTexture(nullptr), unnamed);
    EXPECT_EQ(Manager.getTexture(static_cast<const c8*>(nullptr)), unnamed);
}

// Signed bytes: 0x80-0xFF sort before ASCII; a name that runs out first sorts first.
TEST_F(TextureManagerTest, TableStaysInSignedByteNameOrder)
{
    for (const c8* name : {"b", "\xE9t", "A", "ab", "B2", "~", "", "a\xE9"})
        enter(name);

    // As a signed byte 0xE9 is -23, so "\xE9t" comes before "a", and "a\xE9" comes before "ab".
    // The empty name runs out at once and leads the table.
    const std::vector<std::string> expected = {"", "\xE9t", "a", "a\xE9", "ab", "b", "b2", "~"};
    EXPECT_EQ(tableNames(Manager), expected);
    // The search has to use the same signed comparison as the sorting. If they differed, halving
    // would turn the wrong way on the names with 0xE9.
    for (u32 i = 0; i < expected.size(); ++i)
        EXPECT_EQ(Manager.findTexture(expected[i].c_str()), Manager.getTextureByIndex(i)) << i;
}

TEST_F(TextureManagerTest, HalvingFindsEveryEntryOfALargeTable)
{
    std::vector<std::string> names;
    // 37 and 97 have no common factor, so the numbers 0 to 96 each appear once but scattered: 0,
    // 37, 74, 14 and so on. The insertions therefore fall all over the table.
    for (int i = 0; i < 97; ++i)
        names.push_back("Tex" + std::to_string((i * 37) % 97));
    for (const std::string& name : names)
        enter(name.c_str());

    std::vector<std::string> sorted = tableNames(Manager);
    ASSERT_EQ(sorted.size(), names.size());
    EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end())) << "ASCII names: plain byte order";

    for (const std::string& name : names) {
        ITexture* found = Manager.findTexture(name.c_str());
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->getName(), lower(name).c_str());
    }
    // Misses at each end and inside: "", "tex" and "\xE9" sort before the first name, "tex970" and
    // "zzz" after the last, and "tex5a" between "tex59" and "tex6".
    for (const c8* absent : {"tex", "tex970", "tex5a", "", "zzz", "\xE9"})
        EXPECT_EQ(Manager.findTexture(absent), nullptr) << absent;
}

TEST_F(TextureManagerTest, AFailedLoadIsNotRememberedAndIsRetried)
{
    const std::string missing = Dir.path("later.bmp");
    EXPECT_EQ(Manager.getTexture(missing.c_str()), nullptr);
    EXPECT_EQ(Manager.getTexture(missing.c_str()), nullptr);
    EXPECT_EQ(Driver->ImageLoads, 0) << "no file, no loader";

    const std::string broken = Dir.write("broken.bmp", "not a picture at all");
    EXPECT_EQ(Manager.getTexture(broken.c_str()), nullptr);
    EXPECT_EQ(Manager.getTexture(broken.c_str()), nullptr);
    EXPECT_EQ(Driver->ImageLoads, 2) << "each request reads the file again";
    EXPECT_EQ(Manager.getTextureCount(), 0u);

    // The files now appear under the paths that failed before. Had the misses been stored, these
    // requests would still give null.
    Dir.write("later.bmp", asString(bmpPicture(1, 1)));
    Dir.write("broken.bmp", asString(bmpPicture(2, 2)));
    EXPECT_NE(Manager.getTexture(missing.c_str()), nullptr);
    EXPECT_NE(Manager.getTexture(broken.c_str()), nullptr);
    EXPECT_EQ(Manager.getTextureCount(), 2u);
}

TEST_F(TextureManagerTest, NativeFilesGoToTheNativeFactoryOnly)
{
    struct Case
    {
        const char* file;
        std::string content;
        bool loads;
    };
    // The image loaders never see a "BTEX" file, whatever its name or the rest of its bytes.
    const Case cases[] = {
        {"Native.btex", NATIVE_PREFIX + "payload", true},
        {"Disguised.png", NATIVE_PREFIX, true},
        {"BadPayload.bmp", "BTEXjunk" + asString(bmpPicture(1, 1)), false},
        {"Short.btex", "BTEX", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Dir.write(c.file, c.content);
        // The counter runs on through the cases, so each one is measured against its value before
        // the request.
        const int natives = Driver->NativeCreations;

        ITexture* texture = Manager.getTexture(path.c_str());
        EXPECT_EQ(texture != nullptr, c.loads);
        EXPECT_EQ(Driver->NativeCreations, natives + 1);
        EXPECT_EQ(Driver->NativeStart, 0) << "the factory reads the file from its start";
        EXPECT_EQ(Driver->NativeName, path) << "the texture folds the case, not the manager";
        EXPECT_FALSE(Driver->NativeFlag);
        // Covers both outcomes: a loaded texture is found in the table, and after a failure both
        // sides are null.
        EXPECT_EQ(Manager.findTexture(path.c_str()), texture);
    }
    EXPECT_EQ(Driver->ImageLoads, 0);
    EXPECT_EQ(Driver->TextureCreations, 0);
    EXPECT_EQ(Manager.getTextureCount(), 2u);
}

TEST_F(TextureManagerTest, PicturesGoToTheImageLoadersByNameThenByContent)
{
    struct Case
    {
        const char* file;
        Bytes content;
        bool loads;
        core::dimension2d<s32> size;
    };
    // The pictures that load differ in size from one another, so a size left over from an earlier
    // case cannot pass for the right one.
    const Case cases[] = {
        {"by_name.bmp", bmpPicture(3, 2), true, {3, 2}},
        {"by_name.tga", tgaPicture(2, 5, false), true, {2, 5}},
        {"by_name.png", pngPicture(4, 1), true, {4, 1}},
        {"bmp_inside.png", bmpPicture(5, 3), true, {5, 3}},
        {"png_inside.dat", pngPicture(2, 2), true, {2, 2}},
        {"tga_with_footer.dat", tgaPicture(3, 3, true), true, {3, 3}},
        // A TGA has no signature at its start: without the footer only its name tells.
        {"tga_without_footer.dat", tgaPicture(3, 3, false), false, {}},
        {"empty.png", {}, false, {}},
        {"two_bytes.bmp", {'B', 'M'}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Dir.write(c.file, asString(c.content));
        const int loads = Driver->ImageLoads;

        ITexture* texture = Manager.getTexture(path.c_str());
        // One call per file, even for those that fail, the empty one included. The choice between
        // formats happens inside that call.
        EXPECT_EQ(Driver->ImageLoads, loads + 1);
        ASSERT_EQ(texture != nullptr, c.loads);
        if (texture) {
            EXPECT_EQ(texture->getSize(), c.size);
            EXPECT_EQ(Driver->LastImageSize, c.size);
        }
    }
    EXPECT_EQ(Driver->NativeCreations, 0);
}

TEST_F(TextureManagerTest, ATextureTheDriverCannotMakeIsNotEntered)
{
    const std::string path = Dir.write("ok.bmp", asString(bmpPicture(1, 1)));
    // The picture decodes well and only the last step fails. Nothing may be entered then, or the
    // request after the refusal is lifted would not load the file.
    Driver->RefuseTextures = true;
    EXPECT_EQ(Manager.getTexture(path.c_str()), nullptr);
    EXPECT_EQ(Manager.getTextureCount(), 0u);
    Driver->RefuseTextures = false;
    EXPECT_NE(Manager.getTexture(path.c_str()), nullptr);
}

TEST_F(TextureManagerTest, OpenFileFormLooksUpByTheFilesNameAndLeavesTheFileOpen)
{
    EXPECT_EQ(Manager.getTexture(static_cast<io::IReadFile*>(nullptr), false), nullptr);

    const std::string nativeBytes = NATIVE_PREFIX + "data";
    // The file is given a pointer into nativeBytes, so the string has to stay unchanged and alive
    // until the file is dropped.
    io::IReadFile* file =
        io::createMemoryReadFile(const_cast<char*>(nativeBytes.data()), static_cast<s32>(nativeBytes.size()),
                                 "Mem/Native.PVR", false);
    ITexture* texture = Manager.getTexture(file, true);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getName(), "mem/native.pvr");
    EXPECT_EQ(Driver->NativeName, "Mem/Native.PVR") << "a null name means the file's own name";
    EXPECT_TRUE(Driver->NativeFlag) << "the flag reaches the native factory";
    // The manager keeps no reference to the file; it stays with the caller, who may go on using
    // it. The same holds below for a file that fails to load.
    EXPECT_EQ(file->getReferenceCount(), 1);
    file->drop();

    // Same name, other bytes: the table answers before the file is read.
    const Bytes garbage = {'x', 'y', 'z'};
    io::IReadFile* again = imagefile::openBytes(garbage, "MEM/native.pvr");
    EXPECT_EQ(Manager.getTexture(again, false), texture);
    // An untouched position shows that the name alone decided and not a byte was read.
    EXPECT_EQ(again->getPos(), 0);
    again->drop();
    EXPECT_EQ(Driver->NativeCreations, 1);

    io::IReadFile* bad = imagefile::openBytes(garbage, "bad.bmp");
    EXPECT_EQ(Manager.getTexture(bad, false), nullptr);
    EXPECT_EQ(bad->getReferenceCount(), 1);
    bad->drop();
    EXPECT_EQ(Manager.getTextureCount(), 1u);
}

TEST_F(TextureManagerTest, LoadingFromAFileStartsAtItsPositionAndEntersNothing)
{
    const std::string bytes = "JUNK" + NATIVE_PREFIX;
    io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()),
                                                   static_cast<s32>(bytes.size()), "Offset.btex", false);
    // The native prefix begins at byte 4, behind "JUNK". The manager looks at the first bytes to
    // choose a factory and then has to go back to 4, not to 0.
    ASSERT_TRUE(file->seek(4));
    ITexture* texture = Manager.loadTextureFromFile(file, "Given", false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Driver->NativeStart, 4) << "sought back to where the file stood";
    EXPECT_EQ(texture->getName(), "given");
    EXPECT_EQ(texture->getReferenceCount(), 1) << "the caller's reference";
    // This form bypasses the table, so the caller owns the texture and has to drop it.
    EXPECT_EQ(Manager.getTextureCount(), 0u);
    texture->drop();

    // Without a name the picture is named after its file.
    const Bytes picture = bmpPicture(2, 1);
    io::IReadFile* image = imagefile::openBytes(picture, "Pic.BMP");
    texture = Manager.loadTextureFromFile(image, nullptr, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getName(), "pic.bmp");
    texture->drop();
    image->drop();

    EXPECT_EQ(Manager.loadTextureFromFile(nullptr, "x", false), nullptr);
    file->drop();
}

TEST_F(TextureManagerTest, EmptyTextureIsMadeFromAZeroFilledImage)
{
    ITexture* texture = Manager.addTexture(core::dimension2d<s32>(4, 2), "Blank", video::ECF_A8);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Driver->LastImageSize, core::dimension2d<s32>(4, 2));
    EXPECT_EQ(Driver->LastImageFormat, video::ECF_A8);
    EXPECT_TRUE(Driver->LastImageZero);
    // The table's reference is the only one: the returned pointer is borrowed and must not be
    // dropped by the caller.
    EXPECT_EQ(texture->getReferenceCount(), 1);
    EXPECT_EQ(Manager.findTexture("BLANK"), texture);

    // The name is checked before any work is done, so the driver's factory is not called.
    EXPECT_EQ(Manager.addTexture(core::dimension2d<s32>(4, 2), nullptr, video::ECF_A8), nullptr);
    EXPECT_EQ(Driver->TextureCreations, 1) << "a null name makes nothing";

    Driver->RefuseTextures = true;
    // The factory gives null, and the null is not entered: the count stays at 1, for "Blank".
    EXPECT_EQ(Manager.addTexture(core::dimension2d<s32>(1, 1), "refused", video::ECF_R5G6B5), nullptr);
    EXPECT_EQ(Manager.getTextureCount(), 1u);
}

TEST_F(TextureManagerTest, ImageTextureLeavesTheImageToTheCallerAndAllowsTwins)
{
    IImage* image = new video::CImage(video::ECF_R8G8B8, core::dimension2d<s32>(2, 2));
    EXPECT_EQ(Manager.addTexture(nullptr, image), nullptr);
    // The cast is needed to choose the overload that takes an image; a bare null would fit others
    // too.
    EXPECT_EQ(Manager.addTexture("x", static_cast<IImage*>(nullptr)), nullptr);

    ITexture* first = Manager.addTexture("Twin", image);
    // Adding does not look for an existing entry. Both names fold to "twin", and the two textures
    // stand side by side in the table.
    ITexture* second = Manager.addTexture("twin", image);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The image was read twice but not kept, so the caller's reference is still the only one.
    EXPECT_EQ(image->getReferenceCount(), 1);
    EXPECT_EQ(Manager.getTextureCount(), 2u);
    ITexture* found = Manager.findTexture("TWIN");
    // Either twin will do, since with equal keys it depends on the table's size which one the
    // halving meets first.
    EXPECT_TRUE(found == first || found == second);
    image->drop();
}

TEST_F(TextureManagerTest, IndexLookupPastTheEndGivesNull)
{
    for (u32 count : {0u, 1u, 3u}) {
        SCOPED_TRACE(count);
        // Each round starts from an empty table, as the entries of the round before are still
        // there.
        Manager.deleteAllTextures();
        for (u32 i = 0; i < count; ++i)
            enter(std::to_string(i).c_str());
        EXPECT_EQ(Manager.getTextureCount(), count);
        if (count > 0) {
            EXPECT_NE(Manager.getTextureByIndex(count - 1), nullptr);
        }
        EXPECT_EQ(Manager.getTextureByIndex(count), nullptr);
        // Read as a signed number this index is -1, which would pass a plain "less than count"
        // test.
        EXPECT_EQ(Manager.getTextureByIndex(0xFFFFFFFFu), nullptr);
    }
}

TEST_F(TextureManagerTest, RemovingKeepsTheOrderAndReleasesTheTablesReference)
{
    bool destroyedB = false;
    enter("c");
    enter("a");
    ITexture* b = enter("b", &destroyedB);

    Manager.removeTexture(nullptr);
    // This texture lives on the stack and is not in the table. Removal must find the very pointer
    // before it drops anything; an unearned drop would delete an object that did not come from
    // new.
    test::TestTexture stranger("stranger");
    Manager.removeTexture(&stranger);
    EXPECT_EQ(tableNames(Manager), (std::vector<std::string>{"a", "b", "c"}));

    // The table held the last reference, so b dangles after this call and is not used again.
    Manager.removeTexture(b);
    EXPECT_TRUE(destroyedB);
    EXPECT_EQ(tableNames(Manager), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Manager.findTexture("b"), nullptr);
    EXPECT_NE(Manager.findTexture("c"), nullptr);

    // Entered twice, removed once: one entry and one reference remain.
    ITexture* a = Manager.findTexture("a");
    // The same pointer may be entered more than once. Each entry takes a reference of its own, and
    // a removal gives back one of each.
    Manager.addTexture(a);
    EXPECT_EQ(a->getReferenceCount(), 2);
    Manager.removeTexture(a);
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(tableNames(Manager), (std::vector<std::string>{"a", "c"}));

    // The cast picks the overload for a finished texture. A null is left out, so the count stays
    // at two.
    Manager.addTexture(static_cast<ITexture*>(nullptr));
    EXPECT_EQ(Manager.getTextureCount(), 2u);
}

TEST_F(TextureManagerTest, RenamingStoresTheNameAsGivenAndResorts)
{
    ITexture* a = enter("a");
    enter("b");
    enter("c");

    // The name decides the position, so the table has to be put in order again: "zeta" moves from
    // the front to the end. Changing the name on the texture itself would leave the table
    // unsorted.
    Manager.renameTexture(a, "zeta");
    EXPECT_EQ(tableNames(Manager), (std::vector<std::string>{"b", "c", "zeta"}));
    EXPECT_EQ(Manager.findTexture("Zeta"), a);

    // Keys are lower-cased, the new name is not: it can no longer be found.
    Manager.renameTexture(a, "Q");
    EXPECT_EQ(a->getName(), "Q");
    // Sorting uses the stored bytes, and 'Q' (0x51) comes before 'b' (0x62).
    EXPECT_EQ(tableNames(Manager), (std::vector<std::string>{"Q", "b", "c"}));
    // Both requests are folded to "q", which does not match the stored "Q". The other entries are
    // still found, since the order is intact.
    EXPECT_EQ(Manager.findTexture("Q"), nullptr);
    EXPECT_EQ(Manager.findTexture("q"), nullptr);
    EXPECT_NE(Manager.findTexture("c"), nullptr);

    Manager.renameTexture(a, nullptr);
    EXPECT_EQ(a->getName(), "");
    // Null is stored as the empty name, which sorts first and can be found again through a null or
    // empty request.
    EXPECT_EQ(Manager.getTextureByIndex(0), a);
    EXPECT_EQ(Manager.findTexture(nullptr), a);

    Manager.renameTexture(nullptr, "ignored");
    EXPECT_EQ(Manager.getTextureCount(), 3u);
}

TEST_F(TextureManagerTest, DeletingAllReleasesEveryTexture)
{
    for (bool removeForm : {false, true}) {
        SCOPED_TRACE(removeForm ? "removeAllTextures" : "deleteAllTextures");
        // The textures write into this array when they die, so it must outlive them. Each pass
        // sees all three destroyed before it ends.
        bool destroyed[3] = {};
        enter("one", &destroyed[0]);
        enter("two", &destroyed[1]);
        ITexture* kept = enter("kept", &destroyed[2]);
        // A second holder. Emptying the table gives back one reference, so this texture stays
        // alive until the drop below, while the other two are destroyed at once.
        kept->grab();

        if (removeForm)
            Manager.removeAllTextures();
        else
            Manager.deleteAllTextures();

        EXPECT_EQ(Manager.getTextureCount(), 0u);
        EXPECT_EQ(Manager.getTextureByIndex(0), nullptr);
        EXPECT_EQ(Manager.findTexture("one"), nullptr);
        EXPECT_TRUE(destroyed[0]);
        EXPECT_TRUE(destroyed[1]);
        EXPECT_FALSE(destroyed[2]) << "a texture held elsewhere survives";
        EXPECT_EQ(kept->getReferenceCount(), 1);
        kept->drop();
        EXPECT_TRUE(destroyed[2]);
    }

    // The emptied table takes textures again.
    enter("b");
    // Entered in reverse, to show that the table still sorts after being emptied.
    enter("a");
    EXPECT_EQ(tableNames(Manager), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TextureManagerTest, DestroyingTheManagerReleasesWhatIsLeft)
{
    // Declared outside the inner block, because the texture's destructor writes to it while the
    // block is being left.
    bool destroyed = false;
    {
        CTextureManager local(Driver);
        ITexture* texture = new test::TestTexture("left", {}, video::ECF_A8R8G8B8, &destroyed);
        local.addTexture(texture);
        // Leaves the reference to the local manager, whose destructor is then the one thing that
        // can release it.
        texture->drop();
    }
    EXPECT_TRUE(destroyed);
}

class TextureManagerFullPathTest : public TextureManagerTest
{
protected:
    // The base fixture is complete by now, so Dir exists. Its root becomes the current directory,
    // which lets names such as "Pics/Hero.bmp" lead to the file written here.
    TextureManagerFullPathTest() : Cwd(Dir.root())
    {
        Manager.setFullPathMode(true);
        Picture = Dir.write("Pics/Hero.bmp", asString(bmpPicture(2, 2)));
    }

    // As a member of the derived class it is destroyed before the base's Dir is.
    test::CurrentDirectory Cwd;
    std::string Picture;
};

TEST_F(TextureManagerFullPathTest, StoresTheAbsolutePathAndFindsItFromOtherSpellings)
{
    ITexture* texture = Manager.getTexture("Pics/Hero.bmp");
    ASSERT_NE(texture, nullptr);
    // The expected path is resolved too, since the temporary directory may itself be reached
    // through a link.
    const std::string absolute = std::filesystem::canonical(Picture).string();
    EXPECT_EQ(texture->getName(), lower(absolute).c_str());
    EXPECT_EQ(texture->getSourceName(), absolute.c_str());

    // The file system's absolute path resolves dots and links before the lookup.
    std::filesystem::create_symlink(Picture, Dir.path("Alias.bmp"));
    // A relative name, one with a detour through "..", and a link with another file name: each
    // resolves to the same absolute path and so to the same key.
    for (const char* spelling : {"Pics/Hero.bmp", "./Pics/../Pics/Hero.bmp", "Alias.bmp"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(Manager.getTexture(spelling), texture);
    }
    EXPECT_EQ(Manager.getTexture(absolute.c_str()), texture);
    EXPECT_EQ(Driver->ImageLoads, 1);

    // findTexture itself takes names as they are.
    EXPECT_EQ(Manager.findTexture("Pics/Hero.bmp"), nullptr);
}

TEST_F(TextureManagerFullPathTest, SwitchedOffTheNameIsKeptAsWritten)
{
    ITexture* absolute = Manager.getTexture("Pics/Hero.bmp");
    Manager.setFullPathMode(false);
    // The key is now "pics/hero.bmp", which does not match the stored absolute path, so the same
    // file is loaded a second time. Switching the mode leaves existing names as they are.
    ITexture* relative = Manager.getTexture("Pics/Hero.bmp");
    ASSERT_NE(relative, nullptr);
    EXPECT_NE(relative, absolute);
    EXPECT_EQ(relative->getName(), "pics/hero.bmp");
    EXPECT_EQ(Manager.getTextureCount(), 2u);
}

TEST_F(TextureManagerFullPathTest, WithoutAFileSystemNothingLoads)
{
    CountingDriver* bare = new CountingDriver(nullptr);
    CTextureManager manager(bare);
    // A missing file system makes the request fail with null, even though the file exists at this
    // path.
    EXPECT_EQ(manager.getTexture(Picture.c_str()), nullptr);
    ITexture* texture = new test::TestTexture("Entered");
    manager.addTexture(texture);
    texture->drop();
    // The new manager is in full-path mode, but with no file system to resolve the name it is
    // looked up as written, apart from its capitals.
    EXPECT_EQ(manager.getTexture("ENTERED"), texture);
    // Empties the table before the test gives up its driver; the manager itself lasts until the
    // end of the test.
    manager.deleteAllTextures();
    bare->drop();
}

} // namespace
