// Loading a sprite file in place: the design size, the image-slot names,
// the widened descriptions, the records as written, and the specified fatal
// checks of the loader and its accessors.

#include "SpriteFiles.h"

#include "common/draw2d/ASprite.h"
#include "common/text/TextForms.h"

#include <chrono>
#include <cwchar>
#include <filesystem>
#include <functional>

using namespace test;

namespace {

// Sprite files are built in memory, written to disk and loaded with ASprite::Load, and what the
// sprite then reports is compared with what went in. A case starts from basicSprite and either
// edits that data before spriteBytes turns it into a file image, or patches the finished bytes
// with setDescription0 and set32. Files the loader refuses are checked by the message that refusal
// returns, while broken preconditions end the process and are checked with EXPECT_DEATH. Finding
// animations by name also needs SetHashTable after Load. The hash and path tests call free or
// static functions and need no sprite file.
class ASpriteLoad : public SpriteFileTest
{
};

// One description for module 0 and the design size and scale expected from it. A single scale is
// enough because the same factor is expected on both axes.
struct DesignCase
{
    std::u16string desc;
    int width, height;
    float scale;
};

TEST_F(ASpriteLoad, DesignSizeComesFromModule0)
{
    // The scale is 720 divided by the design height, whatever the width: 720 / 540 gives
    // 1.3333334, and 480 x 320 gives 720 / 320 = 2.25, not 1280 / 480. The prefix must match in
    // case and both numbers must be present. Anything else falls back to 1280 x 720 at scale 1, as
    // "DIM_960" does although its width could be read.
    const DesignCase cases[] = {
        {u"DIM_960_540", 960, 540, 1.3333334f},
        {u"DIM_1280_720", 1280, 720, 1.0f},
        {u"DIM_480_320", 480, 320, 2.25f},
        {u"", 1280, 720, 1.0f},
        {u"walk", 1280, 720, 1.0f},
        {u"DI", 1280, 720, 1.0f},
        {u"dim_960_540", 1280, 720, 1.0f},
        // No usable height: taken as no design size rather than an infinite
        // or negative scale.
        {u"DIM_960_0", 1280, 720, 1.0f},
        {u"DIM_960_-540", 1280, 720, 1.0f},
        {u"DIM_960", 1280, 720, 1.0f},
        {u"DIMENSION", 1280, 720, 1.0f},
    };
    for (const DesignCase& c : cases) {
        contentgen::SpriteData data = basicSprite();
        data.Modules[0].Desc = c.desc;
        ASprite sprite;
        ASSERT_TRUE(sprite.Load(write("dim.bsprite", spriteBytes(data)).c_str()));
        const std::string label(c.desc.begin(), c.desc.end());
        EXPECT_EQ(sprite.m_designWidth, c.width) << label;
        EXPECT_EQ(sprite.m_designHeight, c.height) << label;
        EXPECT_FLOAT_EQ(sprite.m_dimScaleX, c.scale) << label;
        EXPECT_FLOAT_EQ(sprite.m_dimScaleY, c.scale) << label;
        // The default scales stay at 1 whatever the description says; only the m_dimScale pair
        // follows the design size.
        EXPECT_FLOAT_EQ(sprite.m_defaultScaleX, 1.0f);
        EXPECT_FLOAT_EQ(sprite.m_defaultScaleY, 1.0f);
    }
}

// The name given to Load, the image list put in description 0, and the name expected in each of
// the two slots of basicSprite.
struct NamesCase
{
    const char* fileName;
    std::u16string description0;
    std::vector<std::string> slots;
};

TEST_F(ASpriteLoad, SlotNamesComeFromDescription0InTheSpritesFolder)
{
    // Each ';' ends one name, and the folder part of the file name goes in front of it. A name
    // stays as it is when it begins with a separator or with a drive letter, colon and separator,
    // so "c:b.png" still gets the folder. An empty name before a ';' leaves the folder alone,
    // while a slot the list never reaches stays empty.
    const NamesCase cases[] = {
        {"data/2d/x.bsprite", u"a.png;b.tga;", {"data/2d/a.png", "data/2d/b.tga"}},
        // Text after the last ';' names nothing.
        {"data/2d/x.bsprite", u"a.png;b", {"data/2d/a.png", ""}},
        {"data/2d/x.bsprite", u"a.png;", {"data/2d/a.png", ""}},
        {"data/2d/x.bsprite", u";b.png;", {"data/2d/", "data/2d/b.png"}},
        {"data/2d/x.bsprite", u"/tex/a.png;c:\\t\\b.png;", {"/tex/a.png", "c:\\t\\b.png"}},
        {"data/2d/x.bsprite", u"c:b.png;\\b.png;", {"data/2d/c:b.png", "\\b.png"}},
        {"x.bsprite", u"a.png;sub/b.png;", {"a.png", "sub/b.png"}},
        {"data\\2d\\x.bsprite", u"a.png;b.png;", {"data\\2d\\a.png", "data\\2d\\b.png"}},
    };
    for (const NamesCase& c : cases) {
        contentgen::SpriteData data = basicSprite();
        // At 30 characters this name is longer than any list in the table, the longest of which
        // has 22. Keep it longer when adding a case.
        data.Images[0].Name = "long_enough_for_every_case.png";
        Bytes bytes = spriteBytes(data);
        setDescription0(bytes, c.description0);
        // The name is used as given: both separators must reach the same file.
        const std::string onDisk = std::filesystem::path(c.fileName).string();
        Dir.write(onDisk, std::string(bytes.begin(), bytes.end()));

        ASprite sprite;
        ASSERT_TRUE(sprite.Load(c.fileName)) << c.fileName;
        EXPECT_EQ(sprite.GetSpriteName(), c.fileName);
        ASSERT_EQ(sprite.GetNumberOfImages(), 2);
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_STREQ(sprite.GetTexNameById(slot).c_str(), c.slots[slot].c_str()) << c.fileName << " slot " << slot;
            // Load builds the names only; no texture is attached to a slot yet.
            EXPECT_EQ(sprite.GetTex(slot), nullptr);
        }
    }
}

TEST_F(ASpriteLoad, ASpriteWithoutImagesBuildsNoNames)
{
    // Description 0 still lists three names, one of them a character the
    // loader would refuse: none of it is read.
    Bytes bytes = spriteBytes(basicSprite());
    setDescription0(bytes, u"a.png;\xFFFF;b;");
    // Only the count in the header changes, so the image records and the list are still in the
    // file.
    set32(bytes, IMAGE_COUNT, 0);

    ASprite sprite;
    ASSERT_TRUE(sprite.Load(write("noimages.bsprite", bytes).c_str()));
    EXPECT_EQ(sprite.GetNumberOfImages(), 0);
    // GetTex answers null for a slot that does not exist, while GetTexNameById treats the same
    // index as fatal.
    EXPECT_EQ(sprite.GetTex(0), nullptr);
    EXPECT_DEATH(sprite.GetTexNameById(0), "id >= 0 && id < m_data->m_imageCount");
}

TEST_F(ASpriteLoad, DescriptionsReadBackWidenedAndSignExtended)
{
    contentgen::SpriteData data = basicSprite();
    // The units lie on both sides of the sign bit: 0xFFFF and 0x8000 have it set, 0x7FFF and
    // 0x5927 do not.
    data.Modules[1].Desc = std::u16string(u"m\xFFFF\x8000\x7FFF\x5927", 5);
    data.Frames[0].Desc = u"";
    Bytes bytes = spriteBytes(data);
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(write("desc.bsprite", bytes).c_str()));

    const wchar_t* module1 = sprite.GetModuleDesc(1);
    // A unit with its top bit set widens to a negative wchar_t, so 0xFFFF reads back as -1 and
    // 0x8000 as -32768, while 0x7FFF keeps its value. The sixth entry checks the terminator.
    const wchar_t expected[] = {L'm', -1, -32768, 0x7FFF, 0x5927, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(module1[i], expected[i]) << "unit " << i;
    EXPECT_STREQ(sprite.GetModuleDesc(0), L"DIM_960_540");
    EXPECT_STREQ(sprite.GetFrameDesc(0), L"");
    EXPECT_STREQ(sprite.GetFrameDesc(1), L"jump");
    EXPECT_STREQ(sprite.GetAnimDesc(0), L"walk");
    EXPECT_STREQ(sprite.GetAnimDesc(1), L"run");

    // The records point at the widened strings: twice as far into the area.
    const std::int32_t descOffset = get32(bytes, DESC_OFFSET);
    // The animation's description offset is read from the file bytes, 8 bytes into its record, to
    // compare with the one held after loading.
    const std::int32_t fileDesc = get32(bytes, recordAt(bytes, ANIM_OFFSET, 0, ASprite::Anim::SIZE) + 8);
    // Both offsets count from the same base, but each two-byte unit has become a four-byte
    // wchar_t, so only the distance from descOffset doubles. A string 10 bytes into the area in
    // the file is found 20 bytes into it after loading.
    EXPECT_EQ(sprite.GetAnim(0).desc, descOffset + 2 * (fileDesc - descOffset));
}

TEST_F(ASpriteLoad, RecordsReadBackAsWritten)
{
    // Kept beside the sprite because the frame bounds below are compared with this data rather
    // than with literals.
    const contentgen::SpriteData data = basicSprite();
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(write("records.bsprite", spriteBytes(data)).c_str()));
    ASSERT_EQ(sprite.GetNumberOfModules(), 2);
    ASSERT_EQ(sprite.GetNumberOfFrames(), 2);
    ASSERT_EQ(sprite.GetNumberOfAnims(), 2);

    EXPECT_EQ(sprite.GetImage(1).width, 16);
    EXPECT_EQ(sprite.GetImage(1).height, 4);
    // The texture coordinates are fractions of image 1, which is 16 x 4, so 0.25 is column 4 and
    // 0.75 is row 3. The drawn size is independent of them: the coordinates span 12 columns, yet
    // sizeX is 2.
    const ASprite::Module m1 = sprite.GetModule(1);
    EXPECT_EQ(m1.image, 1);
    EXPECT_FLOAT_EQ(m1.uMin, 0.25f);
    EXPECT_FLOAT_EQ(m1.vMin, 0.0f);
    EXPECT_FLOAT_EQ(m1.uMax, 1.0f);
    EXPECT_FLOAT_EQ(m1.vMax, 0.75f);
    EXPECT_EQ(m1.sizeX, 2);
    EXPECT_EQ(m1.sizeY, 3);

    // Frames share one table of items and hold a start and a count. Frame 0 owns item 0, so the
    // two items of frame 1 start at 1.
    const ASprite::Frame f1 = sprite.GetFrame(1);
    EXPECT_EQ(f1.numFModules, 2);
    EXPECT_EQ(f1.numRects, 0);
    EXPECT_EQ(f1.startFModule, 1);
    EXPECT_EQ(f1.minX, data.Frames[1].MinX);
    EXPECT_EQ(f1.maxX, data.Frames[1].MaxX);
    EXPECT_EQ(f1.minY, data.Frames[1].MinY);
    EXPECT_EQ(f1.maxY, data.Frames[1].MaxY);
    const ASprite::FModule item0 = sprite.GetFModule(f1.startFModule);
    EXPECT_EQ(item0.index, 1);
    EXPECT_EQ(item0.x, -5);
    EXPECT_EQ(item0.y, 6);
    EXPECT_EQ(item0.flags, 0x03);
    const ASprite::FModule item1 = sprite.GetFModule(f1.startFModule + 1);
    EXPECT_EQ(item1.flags, ASprite::FLAG_CHILD_FRAME);
    EXPECT_EQ(item1.y, -8);

    // The rectangle is reached through the frame's startRect, the same indirection as for items.
    const ASprite::ARect rect = sprite.GetRect(sprite.GetFrame(0).startRect);
    EXPECT_EQ(rect.left, -1);
    EXPECT_EQ(rect.top, -2);
    EXPECT_EQ(rect.right, 3);
    EXPECT_EQ(rect.bottom, 4);

    const ASprite::Anim walk = sprite.GetAnim(0);
    EXPECT_EQ(walk.numFrames, 2);
    // Animation steps also share one table, so the second step of "walk" is its startFrame plus 1.
    // With two steps in "walk", the next animation starts at 2.
    const ASprite::AFrame step = sprite.GetAFrame(walk.startFrame + 1);
    EXPECT_EQ(step.frame, 1);
    EXPECT_EQ(step.time, 3);
    EXPECT_EQ(step.x, -4);
    EXPECT_EQ(step.y, 5);
    EXPECT_EQ(step.flags, 0x05);
    EXPECT_EQ(sprite.GetAnim(1).startFrame, 2);
}

TEST_F(ASpriteLoad, AccessorsOutsideTheirTablesAreFatal)
{
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(write("ranges.bsprite", spriteBytes(basicSprite())).c_str()));
    const struct
    {
        // Wrapping each access in a function delays it until EXPECT_DEATH runs it; called while
        // the table is built, the first one would end the whole test.
        std::function<void()> access;
        // The text is used as a regular expression. These conditions hold no brackets or
        // parentheses, so they need no escaping.
        const char* message;
    } cases[] = {
        {[&] { sprite.GetModuleDesc(2); }, "moduleIdx >= 0 && moduleIdx < m_data->m_moduleCount"},
        {[&] { sprite.GetModuleDesc(-1); }, "moduleIdx >= 0 && moduleIdx < m_data->m_moduleCount"},
        {[&] { sprite.GetFrameDesc(2); }, "frameIdx >= 0 && frameIdx < m_data->m_frameCount"},
        {[&] { sprite.GetAnimDesc(-1); }, "animIdx >= 0 && animIdx < m_data->m_animCount"},
        {[&] { sprite.GetImage(2); }, "image >= 0 && image < m_data->m_imageCount"},
        {[&] { sprite.GetModule(2); }, "module >= 0 && module < m_data->m_moduleCount"},
        {[&] { sprite.GetRect(1); }, "rect >= 0 && rect < m_data->m_rectCount"},
        {[&] { sprite.GetFrame(-1); }, "frame >= 0 && frame < m_data->m_frameCount"},
        {[&] { sprite.GetFModule(3); }, "fmodule >= 0 && fmodule < m_data->m_fmoduleCount"},
        {[&] { sprite.GetAnim(2); }, "anim >= 0 && anim < m_data->m_animCount"},
        {[&] { sprite.GetAFrame(3); }, "af >= 0 && af < m_data->m_aframeCount"},
        // Specified without a range test: an index past the slots would read
        // outside them.
        {[&] { sprite.GetTexNameById(2); }, "id >= 0 && id < m_data->m_imageCount"},
        {[&] { sprite.GetTexNameById(-1); }, "id >= 0 && id < m_data->m_imageCount"},
    };
    // Each access runs in a child process, so its death leaves this process and the sprite intact
    // for the next row.
    for (const auto& c : cases)
        EXPECT_DEATH(c.access(), c.message);
}

TEST_F(ASpriteLoad, ASpriteLoadsOnce)
{
    const std::string name = write("once.bsprite", spriteBytes(basicSprite()));
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(name.c_str()));
    // A sprite that already holds data cannot be loaded again, even from the same file. The
    // pattern spells null as __null because that is what NULL expands to in the text of the failed
    // check.
    EXPECT_DEATH(sprite.Load(name.c_str()), "m_data == __null");
    // The pattern freed memory is filled with never becomes sprite data.
    EXPECT_DEATH(ASprite().SetPtr(reinterpret_cast<void*>(0xfeeefeee)), "\\(unsigned int\\)ptr != 0xfeeefeee");
}

TEST_F(ASpriteLoad, AFileThatCannotBeReadIsRefusedNamingIt)
{
    write("empty.bsprite", Bytes());
    EXPECT_EQ(refusal("missing.bsprite"), "missing.bsprite: missing");
    EXPECT_EQ(refusal("empty.bsprite"), "empty.bsprite: empty or unreadable");
    // A null name is refused with a message like the others, not treated as fatal.
    EXPECT_EQ(refusal(nullptr), "(unnamed): missing");
    // The folder is made in the current directory, since that is where the bare name given to the
    // loader is looked up.
    std::filesystem::create_directory("folder.bsprite");
    EXPECT_EQ(refusal("folder.bsprite"), "folder.bsprite: a folder");
}

// A sprite's tables and descriptions fit in 16 MiB: a larger file is refused
// by its size before any of it is read, 2 GiB within a second (read whole,
// the menu font's sprite took half a minute).
TEST_F(ASpriteLoad, AFileLargerThanASpriteHoldsIsRefusedUnread)
{
    // The first size is one byte over the limit; the second is 2147483647, the largest signed
    // 32-bit value.
    for (std::int64_t size : {ASprite::MOST_FILE_BYTES + 1, std::int64_t(0x7FFFFFFF)}) {
        SCOPED_TRACE(size);
        // truncate extends the file with zeros and keeps the good sprite at its front, so the size
        // is the only thing there is to refuse.
        ASSERT_EQ(truncate(write("large.bsprite", spriteBytes(basicSprite())).c_str(), size), 0);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(refusal("large.bsprite"), "large.bsprite: too large: " + std::to_string(size) +
                                                " bytes, more than the 16777216 a sprite holds");
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    }
}

// Image-name lists the loader refuses, and the longest name it takes.
TEST_F(ASpriteLoad, ImageNameListsBreakingTheLimitsAreRefused)
{
    // Exactly the longest name accepted; adding one "x" makes it 256 characters and too long.
    const std::u16string name255(255, u'n');
    const struct
    {
        std::u16string description0;
        const char* fault;
    } cases[] = {
        {u"a;b;c;", "description 0 names more than the 2 image slots"},
        {name255 + u"x;b;", "image name 0 is longer than 255 characters"},
        {u"a;b;" + name255 + u"x", "image name 2 is longer than 255 characters"},
        {u"a\x0100;b;", "image name 0 holds the character 0x0100"},
        {std::u16string(u"a;b\xFFFF;", 5), "image name 1 holds the character 0xFFFF"},
    };
    contentgen::SpriteData data = basicSprite();
    // The two names total 264 characters, more than the 260 of the longest list put in their
    // place, "a;b;" followed by 256 characters.
    data.Images[0].Name = std::string(254, 'a');
    data.Images[1].Name = std::string(10, 'b');
    for (const auto& c : cases) {
        Bytes bytes = spriteBytes(data);
        setDescription0(bytes, c.description0);
        const std::string name = write("names.bsprite", bytes);
        EXPECT_EQ(refusal(name.c_str()), name + ": malformed sprite: " + c.fault);
    }

    Bytes longest = spriteBytes(data);
    setDescription0(longest, name255 + u";b;");
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(write("longest.bsprite", longest).c_str()));
    // The sprite file has no folder in its name, so nothing is added in front and the slot name
    // keeps its 255 characters.
    EXPECT_EQ(sprite.GetTexNameById(0).size(), 255u);
}

TEST_F(ASpriteLoad, LongFileNamesAreFatalOnlyForSpritesWithImages)
{
    // With its separator the folder takes 251 characters, so any file name of five or more brings
    // the total to 256. The folder name itself stays within the usual limit of 255 for one path
    // component.
    const std::string folder = std::string(250, 'f') + "/";
    contentgen::SpriteData noImages = basicSprite();
    noImages.Images.clear();
    // Module 1 of basicSprite refers to image 1, which is now gone. Index 0 is accepted even
    // though no image is left.
    for (contentgen::SpriteModule& module : noImages.Modules)
        module.Image = 0;
    const std::string quiet = write(folder + "noimages.bsprite", spriteBytes(noImages));
    // Confirms that the name really is too long for a sprite with images: 251 + 16 = 267
    // characters. Otherwise the successful load below would prove nothing.
    ASSERT_GE(quiet.size(), 256u);
    EXPECT_TRUE(ASprite().Load(quiet.c_str()));

    const std::string withImages = write(folder + "images.bsprite", spriteBytes(basicSprite()));
    EXPECT_DEATH(ASprite().Load(withImages.c_str()), "strlen\\(fileName\\) < BUFFER_SIZE");
}

// Module 0 gives the size the sprite was drawn for.
TEST_F(ASpriteLoad, ASpriteWithoutModule0IsRefused)
{
    // No frame or animation left to name a module.
    Bytes bytes = spriteBytes(basicSprite());
    // The records stay in the file; only the counts in the header say that there are none.
    for (SpriteHeaderField count : {MODULE_COUNT, FRAME_COUNT, ANIM_COUNT})
        set32(bytes, count, 0);
    const std::string name = write("nomodule.bsprite", bytes);
    EXPECT_EQ(refusal(name.c_str()), name + ": malformed sprite: no module");
}

TEST(ASpriteHash, TheEmptyStringHashesToTheSeedlessStart)
{
    // The seed takes effect only as characters are mixed in, so with no characters the result is
    // the same for each seed.
    for (int seed : {0, 1, 2, -7, 1000})
        EXPECT_EQ(static_cast<std::uint32_t>(ASprite::HashDesc(L"", seed)), 0x7FED7FEDu) << seed;
    EXPECT_NE(ASprite::HashDesc(L"walk", 0), ASprite::HashDesc(L"walk", 1));
    EXPECT_NE(ASprite::HashDesc(L"walk", 0), ASprite::HashDesc(L"walj", 0));
}

TEST_F(ASpriteLoad, AnimationsAreFoundByNameThroughTheTable)
{
    contentgen::SpriteData data = basicSprite();
    // This must be a copy, because clear() on the next line would leave a reference dangling.
    const contentgen::SpriteAnim step = data.Anims[1];
    data.Anims.clear();
    std::vector<std::wstring> names;
    for (int i = 0; i < 300; ++i) {
        const std::string text = "anim_" + std::to_string(i);
        names.push_back(std::wstring(text.begin(), text.end()));
        data.Anims.push_back(step);
        data.Anims.back().Desc = std::u16string(text.begin(), text.end());
    }
    // A repeated name finds the later animation.
    data.Anims.push_back(step);
    // This entry has index 300 and the same name as the one at index 7.
    data.Anims.back().Desc = u"anim_7";
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(write("names.bsprite", spriteBytes(data)).c_str()));

    // Until SetHashTable has run, even the name of an existing animation is not found, and
    // GetAnimIdx treats that as fatal instead of returning -1.
    EXPECT_DEATH(sprite.GetAnimIdx(L"anim_1"), "animIndex >= 0");
    sprite.SetHashTable();
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(sprite.GetAnimIdx(names[i].c_str()), i == 7 ? 300 : i) << i;
    EXPECT_DEATH(sprite.GetAnimIdx(L"missing"), "animIndex >= 0");
}

// Distinct names whose three hashes all agree still name their own
// animations, rather than the later one taking the earlier's place.
TEST_F(ASpriteLoad, NamesWithTheSameHashesStayApart)
{
    // The test depends on these two names colliding under seeds 0, 1 and 2. If the hash changes,
    // this fails first and another colliding pair has to be found.
    for (int seed = 0; seed < 3; ++seed)
        ASSERT_EQ(ASprite::HashDesc(L"anim_284", seed), ASprite::HashDesc(L"anim_293", seed));
    contentgen::SpriteData data = basicSprite();
    data.Anims[0].Desc = u"anim_284";
    data.Anims[1].Desc = u"anim_293";
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(write("alike.bsprite", spriteBytes(data)).c_str()));
    sprite.SetHashTable();
    EXPECT_EQ(sprite.GetAnimIdx(L"anim_284"), 0);
    EXPECT_EQ(sprite.GetAnimIdx(L"anim_293"), 1);
}

TEST_F(ASpriteLoad, FramesAreFoundByNameAndModulesNever)
{
    contentgen::SpriteData data = basicSprite();
    // Frame 2 repeats the name "stand", yet the lookup below gives 0: the first frame wins,
    // whereas the last animation does.
    data.Frames.push_back(data.Frames[0]);
    ASprite sprite;
    ASSERT_TRUE(sprite.Load(write("frames.bsprite", spriteBytes(data)).c_str()));
    EXPECT_EQ(sprite.GetFrameIdx(L"stand"), 0);
    EXPECT_EQ(sprite.GetFrameIdx(L"jump"), 1);
    // An unknown or null frame name gives -1, so callers must test the result before using it as
    // an index.
    EXPECT_EQ(sprite.GetFrameIdx(L"fall"), -1);
    EXPECT_EQ(sprite.GetFrameIdx(nullptr), -1);
    EXPECT_EQ(sprite.GetModuleIdx(L"second"), -1);
}

TEST(SpritePaths, FolderAndNameSplitAtTheLastSeparator)
{
    // The length counts the characters up to and including the last separator of either kind:
    // "data/2d/x.bsprite" gives 8. The folder therefore keeps its separator, and folder and name
    // put together give the path again.
    const struct
    {
        const char* path;
        int length;
        const char* dir;
        const char* name;
    } cases[] = {
        {"data/2d/x.bsprite", 8, "data/2d/", "x.bsprite"},
        {"data\\2d/x", 8, "data\\2d/", "x"},
        {"x.bsprite", 0, "", "x.bsprite"},
        {"/x", 1, "/", "x"},
        {"data/", 5, "data/", ""},
        {"", 0, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPathLength(c.path), c.length) << c.path;
        // Both strings start with text in them, so a part that should be empty must really be
        // cleared.
        vuz::core::stringc dir("old"), name("old");
        SeperateFileName(c.path, &dir, &name);
        EXPECT_STREQ(dir.c_str(), c.dir) << c.path;
        EXPECT_STREQ(name.c_str(), c.name) << c.path;
        // Either output may be null when the caller wants only the other part.
        SeperateFileName(c.path, nullptr, &name);
        SeperateFileName(c.path, &dir, nullptr);
    }
    EXPECT_EQ(GetPathLength(nullptr), 0);
}

TEST(SpritePaths, NamesMergeIntoTheFolderUnlessAbsolute)
{
    // A '/' is added only when the folder is not empty and does not end in a separator already. A
    // name is absolute when it starts with a separator or has one right after the drive colon, so
    // "c:a.png" is still joined. An empty name gives the folder alone.
    const struct
    {
        const char* dir;
        const char* name;
        const char* merged;
    } cases[] = {
        {"data/2d/", "a.png", "data/2d/a.png"},
        {"data/2d", "a.png", "data/2d/a.png"},
        {"data\\2d\\", "a.png", "data\\2d\\a.png"},
        {"", "a.png", "a.png"},
        {"data/", "/tex/a.png", "/tex/a.png"},
        {"data/", "\\tex\\a.png", "\\tex\\a.png"},
        {"data/", "c:\\a.png", "c:\\a.png"},
        {"data/", "c:/a.png", "c:/a.png"},
        {"data/", "c:a.png", "data/c:a.png"},
        {"data/", "", "data/"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(MergeFileName(c.dir, c.name).c_str(), c.merged) << c.dir << " + " << c.name;
}

TEST(SpritePaths, WideScanUsesTheLowBytesAndReportsNothing)
{
    int width = -1, height = -1;
    // The result is 0 although both numbers were stored, so a caller has to set the variables
    // beforehand and check them afterwards.
    EXPECT_EQ(simple_wscanf(L"DIM_12_34", 0, L"DIM_%d_%d", &width, &height), 0);
    EXPECT_EQ(width, 12);
    EXPECT_EQ(height, 34);
    // The low byte of 0x149 is 0x49, the letter 'I', so this text passes for "DIM_5".
    const wchar_t wide[] = {L'D', 0x149, L'M', L'_', L'5', 0};
    // Reset so that the 12 from the first scan cannot pass for a result of this one.
    width = -1;
    simple_wscanf(wide, 0, L"DIM_%d", &width);
    EXPECT_EQ(width, 5);
}

} // namespace
