/*
 * Checks the exact bytes ByteWriter appends, comparing each result with a string that bytesOf
 * builds from a list of values. Single values and name fields come from a fresh temporary writer
 * per check. The patching test instead keeps one writer through a small file, where the order of
 * calls decides which lengths and offsets go in. The last test calls the free functions on a plain
 * string.
 */
#include "ByteWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::ByteWriter;

// The string carries its own length, so zero bytes count in a comparison instead of ending it.
std::string bytesOf(std::initializer_list<unsigned> values)
{
    std::string out;
    for (unsigned v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

TEST(ByteWriter, WritesEachValueLowByteFirst)
{
    struct Case
    {
        const char* what;
        // An owned copy, since bytes() refers into a temporary writer that is gone before the loop
        // reads the row.
        std::string written;
        std::string expected;
    };
    const Case cases[] = {
        {"u8", ByteWriter().u8(0xAB).bytes(), bytesOf({0xAB})},
        {"le16", ByteWriter().le16(0x1234).bytes(), bytesOf({0x34, 0x12})},
        {"s16 -2", ByteWriter().s16(-2).bytes(), bytesOf({0xFE, 0xFF})},
        {"le32", ByteWriter().le32(0x12345678).bytes(), bytesOf({0x78, 0x56, 0x34, 0x12})},
        {"s32 -1", ByteWriter().s32(-1).bytes(), bytesOf({0xFF, 0xFF, 0xFF, 0xFF})},
        // IEEE single 1.0 is 0x3F800000, double -2.0 is 0xC000000000000000.
        {"f32 1", ByteWriter().f32(1.0f).bytes(), bytesOf({0x00, 0x00, 0x80, 0x3F})},
        {"f64 -2", ByteWriter().f64(-2.0).bytes(), bytesOf({0, 0, 0, 0, 0, 0, 0x00, 0xC0})},
        {"text", ByteWriter().text("BB3D").bytes(), "BB3D"},
        {"cstring", ByteWriter().cstring("ab").bytes(), bytesOf({'a', 'b', 0})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.written, c.expected) << c.what;
}

TEST(ByteWriter, NamesFillTheirFieldCutOrPaddedWithZeros)
{
    EXPECT_EQ(ByteWriter().name("ab", 5).bytes(), bytesOf({'a', 'b', 0, 0, 0}));
    EXPECT_EQ(ByteWriter().name("abcdef", 4).bytes(), "abcd");
    EXPECT_EQ(ByteWriter().name("", 2).bytes(), bytesOf({0, 0}));
    EXPECT_EQ(ByteWriter().name("abc", 3).bytes(), "abc") << "an exact fit has no terminator";
}

TEST(ByteWriter, ReservedFieldsTakeLengthsAndOffsetsKnownLater)
{
    ByteWriter w;
    w.text("HEAD");
    const size_t tableOffset = w.reserveLE32();
    w.text("NODE");
    const size_t length = w.reserveLE32();
    EXPECT_EQ(length, 12u);
    w.le32(7).le16(1);
    // At offset 22 this stores 22 - 12 - 4 = 6, the bytes of le32 and le16; after u8(9) it would
    // be 7.
    w.patchLengthAfter(length);
    w.patchOffsetHere(tableOffset);
    const size_t table = w.mark();
    w.u8(9);
    // Overwrites "HEAD" in place, so the size stays the same.
    w.patchLE32(0, 0xDDCCBBAA);

    const std::string& b = w.bytes();
    // Stops here on a short result, before substr could throw.
    ASSERT_EQ(b.size(), 23u);
    EXPECT_EQ(b.substr(0, 4), bytesOf({0xAA, 0xBB, 0xCC, 0xDD}));
    EXPECT_EQ(b.substr(4, 4), bytesOf({22, 0, 0, 0})) << "where the table starts";
    EXPECT_EQ(b.substr(12, 4), bytesOf({6, 0, 0, 0})) << "the body after the length field";
    EXPECT_EQ(table, 22u);
}

// The free writers the archive builders use append the same bytes.
TEST(ByteWriter, FreeWritersAppendToAString)
{
    std::string out = "x";
    test::putLE16(out, 0x0102);
    test::putLE64(out, 0x0807060504030201ull);
    test::putF32(out, -0.0f);
    EXPECT_EQ(out, std::string("x") + bytesOf({2, 1, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0x80}));
    test::patchLE32(out, 1, 0);
    EXPECT_EQ(out.substr(1, 4), bytesOf({0, 0, 0, 0}));
}

} // namespace
