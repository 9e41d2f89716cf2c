/*
 * Runs a memory stream and a file stream through one table of typed reads, so both have to agree
 * on byte order and sign. Writes are checked by the bytes they leave in memory, or by reading the
 * file back once the writing stream is gone. The other tests hold the memory stream and the raw
 * file to their edges: short counts, clamped positions, refused seeks and appending. Tests that
 * open files declare their ClientFiles first, so it outlives the streams using it.
 */
#include "client/resource/CLumoraFileStream.h"
#include "client/resource/CLumoraMemoryStream.h"
#include "client/resource/CLumoraRawFile.h"

#include "online/client/ClientFileSupport.h"

#include <gtest/gtest.h>

using lumora::CLumoraFileStream;
using lumora::CLumoraMemoryStream;
using lumora::CLumoraRawFile;

namespace {

// The first two bytes have their top bit set, so signed and unsigned short reads differ in either
// byte order.
const unsigned char kBytes[] = {0xFE, 0x81, 0x02, 0x03, 0x04, 0xF0};

// The typed reads of a stream over kBytes, from the start each time.
template <typename Stream>
void expectTypedReads(Stream& stream)
{
    struct Case
    {
        const char* what;
        int (lumora::CLumoraStream::*read)();
        int value;
    };
    // Little endian takes the first byte as the lowest: FE 81 gives 0x81FE, which is 33278
    // unsigned and -32258 as a short. ReadUIntBE returns a plain int too, so 0xFE810203 is
    // expected as the same negative number from both big endian int reads.
    const Case cases[] = {
        {"byte", &lumora::CLumoraStream::ReadByte, -2},
        {"unsigned byte", &lumora::CLumoraStream::ReadUByte, 0xFE},
        {"short LE", &lumora::CLumoraStream::ReadShortLE, static_cast<std::int16_t>(0x81FE)},
        {"unsigned short LE", &lumora::CLumoraStream::ReadUShortLE, 0x81FE},
        {"short BE", &lumora::CLumoraStream::ReadShortBE, static_cast<std::int16_t>(0xFE81)},
        {"unsigned short BE", &lumora::CLumoraStream::ReadUShortBE, 0xFE81},
        {"int LE", &lumora::CLumoraStream::ReadIntLE, 0x030281FE},
        {"unsigned int LE", &lumora::CLumoraStream::ReadUIntLE, 0x030281FE},
        {"int BE", &lumora::CLumoraStream::ReadIntBE, static_cast<std::int32_t>(0xFE810203)},
        {"unsigned int BE", &lumora::CLumoraStream::ReadUIntBE, static_cast<std::int32_t>(0xFE810203)},
    };
    for (const Case& c : cases) {
        stream.SetPosition(0);
        EXPECT_EQ((stream.*c.read)(), c.value) << c.what;
    }
}

} // namespace

TEST(Streams, TypedReadsTakeTheStatedByteOrder)
{
    unsigned char buffer[sizeof kBytes];
    std::copy(std::begin(kBytes), std::end(kBytes), buffer);
    CLumoraMemoryStream memory(buffer, sizeof buffer);
    expectTypedReads(memory);

    test::ClientFiles files;
    files.write("bytes.bin", std::string(std::begin(kBytes), std::end(kBytes)));
    CLumoraFileStream file;
    ASSERT_TRUE(file.Open("bytes.bin", lumora::kLumoraFileRead));
    EXPECT_TRUE(file.IsReadOnly());
    EXPECT_EQ(file.GetLength(), 6);
    expectTypedReads(file);
}

TEST(Streams, WritesLayOutTheStatedByteOrder)
{
    CLumoraMemoryStream memory(12);
    memory.WriteShortLE(0x1234);
    memory.WriteShortBE(0x1234);
    memory.WriteIntLE(0x01020304);
    memory.WriteIntBE(0x01020304);
    const unsigned char expected[] = {0x34, 0x12, 0x12, 0x34, 4, 3, 2, 1, 1, 2, 3, 4};
    EXPECT_EQ(std::string(memory.GetBuffer(), 12), std::string(std::begin(expected), std::end(expected)));

    test::ClientFiles files;
    {
        // The inner scope destroys the writer before the file is opened for reading, which needs
        // all five bytes to be there.
        CLumoraFileStream out;
        ASSERT_TRUE(out.Open("out.bin", lumora::kLumoraFileWrite));
        EXPECT_FALSE(out.IsReadOnly());
        out.WriteIntBE(0x0A0B0C0D);
        out.WriteByte(0x7F);
    }
    CLumoraFileStream in;
    ASSERT_TRUE(in.Open("out.bin", lumora::kLumoraFileRead));
    EXPECT_EQ(in.ReadIntBE(), 0x0A0B0C0D);
    EXPECT_EQ(in.ReadByte(), 0x7F);
}

TEST(Streams, MemoryReadsAndWritesStopAtTheLength)
{
    char buffer[4] = {1, 2, 3, 4};
    CLumoraMemoryStream memory(buffer, sizeof buffer);
    EXPECT_FALSE(memory.IsReadOnly());
    memory.Skip(3);
    char out[8] = {};
    EXPECT_EQ(memory.Read(out, 8), 1);
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(memory.GetPosition(), 4);
    // Past the end a value reads as zero bytes.
    EXPECT_EQ(memory.ReadIntLE(), 0);
    EXPECT_EQ(memory.Write("xyz", 3), 0);

    memory.SetPosition(2);
    EXPECT_EQ(memory.Write("abcdef", 6), 2);
    // The literal is split because a hex escape takes in every hex digit after it, and a and b are
    // hex digits.
    EXPECT_EQ(std::string(buffer, 4), std::string("\x01\x02" "ab", 4));
    // A position below zero becomes 0 and the call still returns 1; one past the end becomes the
    // length, 4.
    EXPECT_EQ(memory.SetPosition(-5), 1);
    EXPECT_EQ(memory.GetPosition(), 0);
    memory.SetPosition(99);
    EXPECT_EQ(memory.GetPosition(), 4);
    memory.Skip(-99);
    EXPECT_EQ(memory.GetPosition(), 0);

    // Closing forgets the caller's buffer without freeing it.
    memory.Close();
    EXPECT_EQ(memory.GetLength(), 0);
    EXPECT_EQ(memory.Read(out, 1), 0);
    EXPECT_EQ(buffer[0], 1);
}

TEST(Streams, RawFileSeeksOnlyByTheThreeOrigins)
{
    test::ClientFiles files;
    files.write("ten.bin", "0123456789");
    CLumoraRawFile file;
    EXPECT_EQ(file.GetLength(), 0);
    ASSERT_TRUE(file.Open("ten.bin", lumora::kLumoraFileRead));
    EXPECT_EQ(file.GetLength(), 10);
    EXPECT_EQ(file.Seek(4, 0), 1);
    EXPECT_EQ(file.Seek(1, 3), 0);
    EXPECT_EQ(file.GetPosition(), 4);
    EXPECT_EQ(file.Seek(1, 1), 1);
    EXPECT_EQ(file.GetPosition(), 5);
    // Origin 2 counts from the end: 10 - 2 = 8, which leaves two bytes to read of the four asked
    // for.
    EXPECT_EQ(file.Seek(-2, 2), 1);
    char last[4] = {};
    EXPECT_EQ(file.Read(last, 4), 2);
    EXPECT_EQ(std::string(last), "89");
    // A seek to before the start is refused here, where the memory stream would clamp it to 0.
    EXPECT_EQ(file.Seek(-1, 0), 0);

    // Append mode adds at the end.
    {
        CLumoraRawFile append;
        ASSERT_TRUE(append.Open("ten.bin", lumora::kLumoraFileAppend));
        EXPECT_EQ(append.Write("AB", 2), 2);
    }
    CLumoraRawFile again;
    ASSERT_TRUE(again.Open("ten.bin", lumora::kLumoraFileRead));
    EXPECT_EQ(again.GetLength(), 12);
    EXPECT_FALSE(CLumoraRawFile().Open("absent.bin", lumora::kLumoraFileRead));
}
