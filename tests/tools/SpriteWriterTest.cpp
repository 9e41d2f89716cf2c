// Sprite files as the tool writes them: the header's counts and offsets, the
// records where the offsets say, the description area last, and the faults
// the tool refuses because the game's loader could not survive them.

#include "contentgen/SpriteWriter.h"

#include "io/LittleEndian.h"

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

std::uint32_t at32(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    // No range check is made here: the caller must keep offset + 4 within the file.
    return vuz::io::readLE32(bytes.data() + offset);
}

std::uint16_t at16(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    return vuz::io::readLE16(bytes.data() + offset);
}

// The text of the 16-bit string at a byte offset.
std::u16string textAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
{
    std::u16string text;
    // The offset counts bytes while the text is in 16-bit units, hence the step of 2. The zero
    // unit ends the text and is not part of the result, so a string without one would be read past
    // its end.
    for (; at16(bytes, offset) != 0; offset += 2)
        text += static_cast<char16_t>(at16(bytes, offset));
    return text;
}

// Two images, two modules, a frame holding module 1 and the frame with module
// 0 turned, one rectangle, an animation of two steps.
SpriteData twoFrameSprite()
{
    SpriteData s;
    s.Images = {{"a.png", 64, 32}, {"b.png", 16, 16}};
    SpriteModule m0;
    m0.SizeX = 10;
    m0.SizeY = 20;
    m0.Desc = u"DIM_960_540";
    SpriteModule m1;
    m1.Image = 1;
    m1.UMax = 0.5f;
    m1.SizeX = 4;
    m1.SizeY = 4;
    s.Modules = {m0, m1};
    SpriteFrame f0;
    // Module 1 is 4 x 4 and sits at (2, 3), so frame 0 spans x 2 to 6 and y 3 to 7.
    f0.FModules = {{1, 2, 3, 0}};
    f0.Rects = {{-1, -2, 3, 4}};
    f0.Desc = u"first";
    SpriteFrame f1;
    // Index 0 is module 0 in the first item but frame 0 in the second, where 0x10 marks a child
    // frame. Moved by (5, 5), the child's box reaches y 12, below the turned module's 10.
    f1.FModules = {{0, 0, 0, 0x04}, {0, 5, 5, 0x10}};
    s.Frames = {f0, f1};
    // The child frame is fitted before the frame that holds it.
    fitFrameBox(s, 0);
    fitFrameBox(s, 1);
    SpriteAnim anim;
    anim.AFrames = {{0, 2, 0, 0, 0}, {1, 1, -3, 4, 0x01}};
    anim.Desc = u"walk";
    s.Anims = {anim};
    return s;
}

// The file is read at raw byte offsets, not through a sprite reader, so a layout change made alike
// in writer and reader would still fail here.
TEST(SpriteWriter, LaysTheTablesOutWhereTheHeaderSays)
{
    std::string error;
    const std::vector<std::uint8_t> file = writeSprite(twoFrameSprite(), &error);
    // An empty result means refusal, and every read below needs real bytes, so the test stops
    // here.
    ASSERT_FALSE(file.empty()) << error;

    const std::uint32_t counts[7] = {2, 2, 1, 2, 3, 1, 2};
    // Bytes 0 to 3 hold the length of the description area, so the seven counts fill bytes 4 to
    // 31. The 3 counts frame items over the whole sprite: one in frame 0 and two in frame 1.
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(at32(file, 4 + 4 * i), counts[i]) << "count " << i;
    const std::uint32_t imageOffset = at32(file, 32), moduleOffset = at32(file, 36), frameOffset = at32(file, 44);
    const std::uint32_t fmoduleOffset = at32(file, 48), aframeOffset = at32(file, 56);
    const std::uint32_t descOffset = at32(file, 60), descLen = at32(file, 0);
    // The header is sixteen 32-bit words: one length, seven counts and eight offsets, 64 bytes in
    // all. The image table follows it directly.
    EXPECT_EQ(imageOffset, 64u);
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(at32(file, 4 * i) % 4, 0u) << "table " << i << " is 4-aligned";
    EXPECT_EQ(descOffset + descLen, file.size()) << "the description area ends the file";
    EXPECT_EQ(descLen % 2, 0u);

    EXPECT_EQ(textAt(file, descOffset), u"a.png;b.png;");
    EXPECT_EQ(at32(file, imageOffset + 8), 16u) << "image 1 width";
    // A module record takes 32 bytes. Its description offset, at +28, counts from the start of the
    // file and not from the description area.
    EXPECT_EQ(at32(file, moduleOffset + 32 + 4), 1u) << "module 1 image";
    EXPECT_EQ(textAt(file, at32(file, moduleOffset + 28)), u"DIM_960_540");

    // Frame 1: two items starting at item 1 of the table, box of the turned
    // 10 x 20 module (20 x 10) and the child frame at (5, 5).
    const std::size_t frame1 = frameOffset + 28;
    EXPECT_EQ(at16(file, frame1), 2u);
    EXPECT_EQ(at16(file, frame1 + 20), 1u);
    EXPECT_EQ(static_cast<std::int32_t>(at32(file, frame1 + 4)), 0);
    EXPECT_EQ(static_cast<std::int32_t>(at32(file, frame1 + 8)), 20);
    EXPECT_EQ(static_cast<std::int32_t>(at32(file, frame1 + 16)), 12) << "maxY reaches the child's module";
    EXPECT_EQ(textAt(file, at32(file, frameOffset + 24)), u"first");
    // Items take 8 bytes each with the flags in the last one. Frame 0 owns item 0, so the child
    // item of frame 1 is item 2.
    EXPECT_EQ(file[fmoduleOffset + 2 * 8 + 7], 0x10) << "the child item's flags";
    // Steps take 12 bytes each. The cast restores the sign, as -3 is stored as 65533.
    EXPECT_EQ(static_cast<std::int16_t>(at16(file, aframeOffset + 12 + 4)), -3);
    EXPECT_EQ(at32(file, aframeOffset + 12 + 8), 1u);
}

TEST(SpriteWriter, EqualDescriptionsShareOnePlace)
{
    SpriteData s = twoFrameSprite();
    // Frame 0 already has this text. Frame records are 28 bytes apart with the text's offset at
    // +24, so both fields must hold the same number.
    s.Frames[1].Desc = u"first";
    const std::vector<std::uint8_t> file = writeSprite(s);
    const std::uint32_t frameOffset = at32(file, 44);
    EXPECT_EQ(at32(file, frameOffset + 24), at32(file, frameOffset + 28 + 24));
}

// A child frame placed with flags is painted mirrored and turned about its
// origin, so its box in the parent is the child's box under those flags.
TEST(SpriteWriter, FittedBoxesFollowTheFlagsOfChildFrames)
{
    struct Case
    {
        std::uint8_t flags;
        std::int32_t minX, maxX, minY, maxY;
    };
    // The child's box is x 0 to 10, y 0 to 20. 0x01 mirrors x, 0x02 mirrors y, and 0x04 then takes
    // (x, y) to (-y, x), so mirroring comes before turning. For 0x05 the mirrored box is x -10 to
    // 0; turned, it is x -20 to 0, y -10 to 0, and at (100, 50) that gives 80 to 100 and 40 to 50.
    const Case cases[] = {
        {0x00, 100, 110, 50, 70}, {0x01, 90, 100, 50, 70}, {0x02, 100, 110, 30, 50},
        {0x04, 80, 100, 50, 60},  {0x05, 80, 100, 40, 50}, {0x07, 100, 120, 40, 50},
    };
    for (const Case& c : cases) {
        SpriteData s;
        SpriteModule m;
        m.SizeX = 10;
        m.SizeY = 20;
        s.Images = {{"a.png", 16, 32}};
        s.Modules = {m};
        SpriteFrame child, parent;
        child.FModules = {{0, 0, 0, 0}};
        parent.FModules = {{0, 100, 50, static_cast<std::uint8_t>(0x10 | c.flags)}};
        s.Frames = {child, parent};
        fitFrameBox(s, 0);
        fitFrameBox(s, 1);
        const SpriteFrame& f = s.Frames[1];
        EXPECT_EQ(f.MinX, c.minX) << "flags " << int(c.flags);
        EXPECT_EQ(f.MaxX, c.maxX) << "flags " << int(c.flags);
        EXPECT_EQ(f.MinY, c.minY) << "flags " << int(c.flags);
        EXPECT_EQ(f.MaxY, c.maxY) << "flags " << int(c.flags);
    }
}

TEST(SpriteWriter, RefusesWhatTheLoaderCouldNotSurvive)
{
    struct Case
    {
        const char* what;
        void (*spoil)(SpriteData&);
    };
    // The sprite has two images, modules and frames, so index 2 is the first one missing in each
    // table.
    const Case cases[] = {
        {"no module 0", [](SpriteData& s) { s.Modules.clear(); }},
        {"a module of no size", [](SpriteData& s) { s.Modules[1].SizeY = 0; }},
        {"a module of a missing image", [](SpriteData& s) { s.Modules[1].Image = 2; }},
        {"a missing module", [](SpriteData& s) { s.Frames[0].FModules[0].Index = 2; }},
        {"a missing child frame", [](SpriteData& s) { s.Frames[1].FModules[1].Index = 2; }},
        {"a frame holding itself", [](SpriteData& s) { s.Frames[1].FModules[1].Index = 1; }},
        {"a cycle of two frames",
         [](SpriteData& s) {
             // Frame 1 already holds frame 0, so this item closes the loop.
             s.Frames[0].FModules.push_back({1, 0, 0, 0x10});
         }},
        {"an animation without steps", [](SpriteData& s) { s.Anims[0].AFrames.clear(); }},
        {"a step of a missing frame", [](SpriteData& s) { s.Anims[0].AFrames[1].Frame = 2; }},
        {"an image name with ';'", [](SpriteData& s) { s.Images[0].Name = "a;b.png"; }},
        {"an image name that is not ASCII", [](SpriteData& s) { s.Images[0].Name = "\xc3\xa9.png"; }},
        {"an image name of 255 characters", [](SpriteData& s) { s.Images[0].Name = std::string(255, 'x'); }},
        {"an empty image name", [](SpriteData& s) { s.Images[1].Name.clear(); }},
    };
    for (const Case& c : cases) {
        // A fresh valid sprite for each case leaves the one spoiled field as the only reason to
        // refuse.
        SpriteData s = twoFrameSprite();
        c.spoil(s);
        std::string error;
        EXPECT_TRUE(writeSprite(s, &error).empty()) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
