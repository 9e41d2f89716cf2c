/*
 * Checks typed and raw access through CMemoryStream over buffers that stay the tests' own. Reads
 * and writes share one position and stop at the end of the buffer: they transfer what fits and
 * return that count, while typed reads fill the missing bytes with zero. Seeking returns the
 * distance moved as a size_t and refuses the end itself, so only reading or writing gets the
 * position there. Null pointers and a missing buffer assert.
 */
#include "common/files/CMemoryStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Converting to unsigned char makes a byte such as 0xFF compare equal whether or not plain char is
// signed. The count must not exceed the buffer's size, as the end iterator is computed from it
// unchecked.
Bytes written(const std::vector<char>& buffer, size_t count)
{
    return Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
}

TEST(CMemoryStream, TypedWritesAreLittleEndian)
{
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer. Taking the base class
        // CStream means the writes are made through the base interface.
        size_t (*write)(CStream&);
        Bytes bytes;
    };
    const Case cases[] = {
        {"uchar 0xFF", [](CStream& s) { return s.WriteUChar(static_cast<unsigned char>(0xFF)); }, {0xFF}},
        {"uchar 7", [](CStream& s) { return s.WriteUChar(static_cast<unsigned char>(7)); }, {0x07}},
        {"short -2", [](CStream& s) { return s.WriteShort(static_cast<short>(-2)); }, {0xFE, 0xFF}},
        {"short 0x1234", [](CStream& s) { return s.WriteShort(static_cast<short>(0x1234)); }, {0x34, 0x12}},
        {"short -32768", [](CStream& s) { return s.WriteShort(static_cast<short>(-32768)); }, {0x00, 0x80}},
        {"int 0x01020304", [](CStream& s) { return s.WriteInt(0x01020304); }, {0x04, 0x03, 0x02, 0x01}},
        {"int -1", [](CStream& s) { return s.WriteInt(-1); }, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"int min", [](CStream& s) { return s.WriteInt(INT32_MIN); }, {0x00, 0x00, 0x00, 0x80}},
        {"uchar pointer",
         [](CStream& s) {
             const unsigned char v = 0xAB;
             return s.WriteUChar(&v);
         },
         {0xAB}},
        {"short pointer",
         [](CStream& s) {
             // As 16 bits, -300 is 65536 - 300 = 0xFED4, so D4 comes first and FE second.
             const short v = -300;
             return s.WriteShort(&v);
         },
         {0xD4, 0xFE}},
        {"int pointer",
         [](CStream& s) {
             const int v = 0x7F00FF01;
             return s.WriteInt(&v);
         },
         {0x01, 0xFF, 0x00, 0x7F}},
    };
    for (const Case& c : cases) {
        // Eight bytes are more than the widest write needs, so the position checked below is the
        // count written and not the buffer's end.
        std::vector<char> buffer(8, 0);
        CMemoryStream stream(buffer.data(), buffer.size());
        EXPECT_EQ(c.write(stream), c.bytes.size()) << c.what;
        EXPECT_EQ(stream.GetPosition(), c.bytes.size()) << c.what;
        EXPECT_EQ(written(buffer, c.bytes.size()), c.bytes) << c.what;
    }
}

TEST(CMemoryStream, TypedReadsAreLittleEndian)
{
    // The bytes split as FF, FE FF, 04 03 02 01 and 00 00 C0 3F. The last four make 0x3FC00000,
    // the IEEE 754 pattern of 1.5.
    std::vector<char> buffer = {'\xFF', '\xFE', '\xFF', '\x04', '\x03', '\x02', '\x01', '\x00', '\x00', '\xC0', '\x3F'};
    CMemoryStream stream(buffer.data(), buffer.size());
    EXPECT_EQ(stream.ReadUChar(), 255);
    EXPECT_EQ(stream.ReadShort(), -2);
    EXPECT_EQ(stream.ReadInt(), 0x01020304);
    EXPECT_FLOAT_EQ(stream.ReadFloat(), 1.5f);
    EXPECT_EQ(stream.GetPosition(), buffer.size());
}

TEST(CMemoryStream, WrittenValuesReadBack)
{
    std::vector<char> buffer(16, 0);
    CMemoryStream out(buffer.data(), buffer.size());
    out.WriteUChar(static_cast<unsigned char>(200));
    out.WriteShort(static_cast<short>(-12345));
    out.WriteInt(-987654321);
    out.WriteShort(static_cast<short>(32767));
    // 1 + 2 + 4 + 2 = 9 bytes: the values are packed without alignment.
    EXPECT_EQ(out.GetPosition(), 9u);

    CMemoryStream in(buffer.data(), buffer.size());
    EXPECT_EQ(in.ReadUChar(), 200);
    EXPECT_EQ(in.ReadShort(), -12345);
    EXPECT_EQ(in.ReadInt(), -987654321);
    EXPECT_EQ(in.ReadShort(), 32767);
}

TEST(CMemoryStream, ShortReadsStopAtTheEnd)
{
    std::vector<char> buffer = {1, 2, 3, 4, 5, 6};
    CMemoryStream stream(buffer.data(), buffer.size());
    EXPECT_EQ(stream.SetPosition(4), 4u);

    // The nines are markers: out[2] still being 9 after the read shows that nothing was written
    // beyond the two bytes available.
    char out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(stream.Read(out, 4), 2u);
    EXPECT_EQ(out[0], 5);
    EXPECT_EQ(out[1], 6);
    EXPECT_EQ(out[2], 9);
    EXPECT_EQ(stream.GetPosition(), 6u);
    EXPECT_EQ(stream.Read(out, 4), 0u);
    EXPECT_EQ(stream.GetPosition(), 6u);

    // A read of exactly what is left.
    stream.Seek(0, 0);
    EXPECT_EQ(stream.Read(out, 6), 6u);
    EXPECT_EQ(stream.GetPosition(), 6u);
}

TEST(CMemoryStream, TypedReadsOnShortDataFillWithZero)
{
    struct Case {
        size_t start;
        int value;
    };
    // From start 1 the bytes 22 33 44 55 make 0x55443322. From start 3 only 44 55 are left, which
    // with two zeros make 0x00005544. Start 4 is the last one possible, since SetPosition refuses
    // 5.
    std::vector<char> buffer = {'\x11', '\x22', '\x33', '\x44', '\x55'};
    // Reading an int from each start: the bytes past the end count as 0.
    const Case cases[] = {{1, 0x55443322}, {2, 0x00554433}, {3, 0x00005544}, {4, 0x00000055}};
    for (const Case& c : cases) {
        CMemoryStream stream(buffer.data(), buffer.size());
        stream.SetPosition(c.start);
        EXPECT_EQ(stream.ReadInt(), c.value) << c.start;
        EXPECT_EQ(stream.GetPosition(), buffer.size()) << c.start;
    }

    CMemoryStream stream(buffer.data(), buffer.size());
    stream.SetPosition(4);
    // One byte is left, so it becomes the low half of the short and the position reaches the end.
    // The reads after it find nothing and give 0.
    EXPECT_EQ(stream.ReadShort(), 0x55);
    EXPECT_EQ(stream.ReadShort(), 0);
    EXPECT_EQ(stream.ReadUChar(), 0);
    EXPECT_EQ(stream.ReadFloat(), 0.0f);
}

TEST(CMemoryStream, WritesStopAtTheEndOfTheBuffer)
{
    std::vector<char> buffer(6, 0);
    // The stream is told of only 5 of the 6 bytes. The sixth is a guard that has to stay 0
    // throughout.
    CMemoryStream stream(buffer.data(), 5);
    char data[] = {1, 2, 3, 4};
    EXPECT_EQ(stream.Write(data, 4), 4u);
    // The position is 4, so there is room for one byte, and only data[0] is written.
    EXPECT_EQ(stream.Write(data, 4), 1u);
    EXPECT_EQ(stream.GetPosition(), 5u);
    EXPECT_EQ(stream.Write(data, 4), 0u);
    EXPECT_EQ(stream.WriteInt(7), 0u);
    EXPECT_EQ(written(buffer, 6), (Bytes{1, 2, 3, 4, 1, 0}));

    stream.SetPosition(3);
    // Two bytes are left from position 3, so just the low bytes 0D and 0C are stored. A typed
    // write can thus be cut short, and only the returned count tells the caller.
    EXPECT_EQ(stream.WriteInt(0x0A0B0C0D), 2u);
    EXPECT_EQ(written(buffer, 6), (Bytes{1, 2, 3, 0x0D, 0x0C, 0}));
}

TEST(CMemoryStream, SetPositionRefusesTheEnd)
{
    std::vector<char> buffer(10, 0);
    CMemoryStream stream(buffer.data(), buffer.size());
    // The result is the new position minus the old one: 3 to 9 gives 6, and 9 to 5 gives -4
    // wrapped to size_t. A refused move gives 0 and leaves the position alone, so 0 by itself does
    // not tell a refusal from a move to the same place.
    struct Step {
        size_t target;
        size_t result;
        size_t position;
    };
    const Step steps[] = {
        {3, 3, 3},
        {9, 6, 9},
        {10, 0, 9},                              // at the end: refused
        {11, 0, 9},                              // past the end: refused
        {static_cast<size_t>(-1), 0, 9},
        {5, static_cast<size_t>(-4), 5},         // moving back wraps as size_t
        {0, static_cast<size_t>(-5), 0},
    };
    // All steps run on one stream, so each starts where the previous one ended and their order
    // matters.
    for (const Step& s : steps) {
        EXPECT_EQ(stream.SetPosition(s.target), s.result) << s.target;
        EXPECT_EQ(stream.GetPosition(), s.position) << s.target;
    }
    EXPECT_EQ(stream.Seek(static_cast<size_t>(7)), 7u);
    EXPECT_EQ(stream.GetPosition(), 7u);
}

TEST(CMemoryStream, SeekByWhence)
{
    std::vector<char> buffer(10, 0);
    // Whence 0 rewinds first, so its result is counted from 0 and a refused offset leaves the
    // stream at the start. Whence 1 adds to the position. Whence 2 counts from the last byte,
    // index 9, not from the size: offset -4 gives 5, and from start 2 the result is 3. Other
    // values change nothing and return 0.
    struct Case {
        size_t start;
        size_t offset;
        int whence;
        size_t result;
        size_t position;
    };
    const Case cases[] = {
        {6, 4, 0, 4, 4},
        {6, 0, 0, 0, 0},                                           // the sprite loader's rewind
        {6, 10, 0, 0, 0},                                          // rewound, then refused
        {2, 5, 1, 5, 7},
        {7, static_cast<size_t>(-3), 1, static_cast<size_t>(-3), 4},  // back from the position
        {7, 3, 1, 0, 7},                                           // to the end: refused
        {2, 0, 2, 7, 9},                                           // the last byte
        {2, static_cast<size_t>(-4), 2, 3, 5},
        {2, 1, 2, 0, 2},
        {2, 1, 3, 0, 2},
        {2, 1, -1, 0, 2},
    };
    for (const Case& c : cases) {
        CMemoryStream stream(buffer.data(), buffer.size());
        stream.SetPosition(c.start);
        EXPECT_EQ(stream.Seek(c.offset, c.whence), c.result) << c.start << " " << c.whence;
        EXPECT_EQ(stream.GetPosition(), c.position) << c.start << " " << c.whence;
    }
}

TEST(CMemoryStream, CloneToNeedsRoomForEverything)
{
    std::vector<char> buffer = {1, 2, 3, 4, 5};
    CMemoryStream stream(buffer.data(), buffer.size());
    stream.SetPosition(3);

    char exact[5] = {};
    // The copy takes the whole buffer from its first byte although the position is 3, and leaves
    // that position as it was.
    EXPECT_EQ(stream.CloneTo(exact, 5), exact);
    EXPECT_EQ(std::memcmp(exact, buffer.data(), 5), 0);
    EXPECT_EQ(stream.GetPosition(), 3u);

    char small[4] = {9, 9, 9, 9};
    // Four bytes cannot hold five, so nothing at all is copied; the marker 9 shows there is no
    // partial copy.
    EXPECT_EQ(stream.CloneTo(small, 4), nullptr);
    EXPECT_EQ(small[0], 9);
    EXPECT_EQ(stream.CloneTo(nullptr, 100), nullptr);
}

TEST(CMemoryStreamDeathTest, NullPointersAndMissingBuffersStop)
{
    std::vector<char> buffer(4, 0);
    CMemoryStream stream(buffer.data(), buffer.size());
    // A stream can be constructed over a null buffer, even with a nonzero size. The assertion
    // comes at the first use.
    CMemoryStream empty(nullptr, 4);
    char out[4];

    EXPECT_DEATH(stream.Read(nullptr, 1), "Assertion `out' failed");
    EXPECT_DEATH(stream.Write(nullptr, 1), "Assertion `in' failed");
    EXPECT_DEATH(stream.WriteShort(static_cast<const short*>(nullptr)), "Assertion `in' failed");
    EXPECT_DEATH(stream.WriteInt(static_cast<const int*>(nullptr)), "Assertion `in' failed");
    EXPECT_DEATH(stream.WriteUChar(static_cast<const unsigned char*>(nullptr)), "Assertion `in' failed");
    EXPECT_DEATH(empty.Read(out, 1), "Assertion `mpData' failed");
    EXPECT_DEATH(empty.Write(out, 1), "Assertion `mpData' failed");
    EXPECT_DEATH(empty.ReadInt(), "Assertion `mpData' failed");
    // Even a move to 0, which would touch no data, needs a buffer.
    EXPECT_DEATH(empty.SetPosition(0), "Assertion `mpData' failed");
    EXPECT_DEATH(empty.Seek(0, 0), "Assertion `mpData' failed");
}

} // namespace
