/*
 * Checks typed little-endian reads, seeking and reopening on a file. Bytes missing at the end of
 * the file count as zero. A stream that is closed or was not opened tells -1 and reads zeros,
 * while opening a missing file asserts.
 */
#include "common/files/FileStream.h"

#include "game/GameFileSystemFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using FileStreamTest = test::GameFileSystemFixture;

TEST_F(FileStreamTest, ReadsTypedValuesLittleEndian)
{
    // s8 -128, u8 255, s16 -2, u16 0x8001, s32 0x01020304, u32 0xFFFFFFFE, f32 -0.75.
    const std::string bytes("\x80\xFF\xFE\xFF\x01\x80\x04\x03\x02\x01\xFE\xFF\xFF\xFF\x00\x00\x40\xBF", 18);
    FileStream stream;
    ASSERT_TRUE(stream.Open(Dir.write("values.bin", bytes).c_str()));
    EXPECT_EQ(stream.GetSize(), 18);
    EXPECT_EQ(stream.ReadS8(), -128);
    EXPECT_EQ(stream.ReadU8(), 255);
    EXPECT_EQ(stream.ReadS16(), -2);
    EXPECT_EQ(stream.ReadU16(), 0x8001);
    EXPECT_EQ(stream.ReadS32(), 0x01020304);
    EXPECT_EQ(stream.ReadU32(), 0xFFFFFFFEu);
    EXPECT_FLOAT_EQ(stream.ReadF32(), -0.75f);
    EXPECT_EQ(stream.Tell(), 18);
    // All 18 bytes are used up, so a whole int of missing bytes reads as 0.
    EXPECT_EQ(stream.ReadS32(), 0);
}

TEST_F(FileStreamTest, SeekAndTell)
{
    FileStream stream;
    ASSERT_TRUE(stream.Open(Dir.write("letters.bin", "ABCDEFGH").c_str()));
    struct Step {
        int offset;
        int whence;
        int position;
    };
    // The steps run on one stream in order. Whence 2 counts from the size, so offset -1 gives 7
    // and offset 0 gives 8, one past the last byte; CMemoryStream differs here and counts from the
    // last byte. An unknown whence and a target before the start leave the position alone.
    const Step steps[] = {
        {5, 0, 5}, {-2, 1, 3}, {1, 1, 4}, {-1, 2, 7}, {0, 2, 8}, {2, 5, 8}, {0, 0, 0}, {-1, 0, 0},
    };
    for (const Step& s : steps) {
        stream.Seek(s.offset, s.whence);
        EXPECT_EQ(stream.Tell(), s.position) << s.offset << " " << s.whence;
    }
    stream.Seek(6, 0);
    EXPECT_EQ(stream.ReadU16(), 'G' | ('H' << 8));
    stream.Seek(7, 0);
    // Only the byte at 7 is left, so 'H' is the low byte and the high byte is 0.
    EXPECT_EQ(stream.ReadU16(), 'H');

    // Reopening closes the first file.
    ASSERT_TRUE(stream.Open(Dir.write("other.bin", "\x05").c_str()));
    EXPECT_EQ(stream.GetSize(), 1);
    EXPECT_EQ(stream.ReadU8(), 5);

    stream.Close();
    EXPECT_EQ(stream.Tell(), -1);
    EXPECT_EQ(stream.ReadU8(), 0);
    EXPECT_EQ(stream.ReadS16(), 0);
}

TEST(FileStreamUnopened, ReadsZero)
{
    FileStream stream;
    EXPECT_EQ(stream.Tell(), -1);
    EXPECT_EQ(stream.ReadS8(), 0);
    EXPECT_EQ(stream.ReadU32(), 0u);
    EXPECT_EQ(stream.ReadF32(), 0.0f);
    stream.Seek(1, 0);
    EXPECT_EQ(stream.Tell(), -1);
}

using FileStreamDeathTest = test::GameFileSystemFixture;

TEST_F(FileStreamDeathTest, MissingFileStops)
{
    FileStream stream;
    EXPECT_DEATH(stream.Open(Dir.path("missing.bin").c_str()),
                 "Assertion `!\"FileStream: Open file failed. File not found.\"' failed");
}

} // namespace
