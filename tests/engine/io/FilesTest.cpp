#include "io/CLimitReadFile.h"
#include "io/CMemoryReadFile.h"
#include "io/CReadFile.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/ReadableFile.h"

#include "HeapUsage.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class Files : public testing::Test
{
protected:
    test::TempDir dir;
};

TEST_F(Files, MissingEmptyOrUnreachableNamesGiveNoFile)
{
    EXPECT_EQ(createReadFile(dir.path("missing.bin").c_str()), nullptr);
    EXPECT_EQ(createReadFile(""), nullptr);
    EXPECT_EQ(createReadFile(nullptr), nullptr);
    EXPECT_EQ(createWriteFile(dir.path("no/such/folder/out.bin").c_str(), false), nullptr);
    EXPECT_EQ(createWriteFile("", false), nullptr);

    // Made directly, a file that did not open reads and writes nothing.
    CReadFile closed("");
    char b[4];
    EXPECT_FALSE(closed.isOpen());
    EXPECT_EQ(closed.read(b, 4), 0);
    EXPECT_EQ(closed.read(b, 4, 0), 0);
    EXPECT_FALSE(closed.seek(1));
}

TEST_F(Files, DiskFileReadsAndPositionalReadsLeaveThePosition)
{
    std::string content;
    for (int i = 0; i < 100; ++i)
        content += static_cast<char>(i);
    dir.write("hundred.bin", content);

    IReadFile* f = createReadFile(dir.path("hundred.bin").c_str());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getSize(), 100);
    EXPECT_STREQ(f->getFileName(), dir.path("hundred.bin").c_str());
    EXPECT_FALSE(f->isAllInMemory());
    EXPECT_EQ(f->getBuffer(nullptr), nullptr);

    unsigned char b[20] = {};
    EXPECT_EQ(f->read(b, 3), 3);
    EXPECT_EQ(f->read(b, 10, 50), 10);
    EXPECT_EQ(b[0], 50);
    EXPECT_EQ(b[9], 59);
    EXPECT_EQ(f->getPos(), 3);
    EXPECT_TRUE(f->seek(95));
    EXPECT_EQ(f->read(b, 20), 5);
    EXPECT_EQ(f->read(b, 20), 0);
    EXPECT_TRUE(f->seek(-10, true));
    EXPECT_EQ(f->getPos(), 90);
    EXPECT_TRUE(f->drop());
}

// A stream that hands out bytes of a counter and records each read asked of
// it, as the system's read of a file would see them.
struct CountingStream
{
    std::vector<size_t> asked;
    size_t left = 0;
    unsigned char next = 0;

    static ssize_t read(void* cookie, char* buffer, size_t size)
    {
        CountingStream* self = static_cast<CountingStream*>(cookie);
        self->asked.push_back(size);
        const size_t n = std::min(size, self->left);
        for (size_t i = 0; i < n; ++i)
            buffer[i] = static_cast<char>(self->next++);
        self->left -= n;
        return static_cast<ssize_t>(n);
    }
};

// The kernel takes a signal only once a read of a regular file has ended:
// a read of 2 GiB in one call held the quit of the game for as long as it
// took. No call asks for more than a MiB, and the bytes come whole and in
// order; a stream that ends early gives what it had.
TEST(ReadInPieces, NoReadOfTheSystemAsksForMoreThanAMiB)
{
    const size_t MIB = 1 << 20;
    for (size_t have : {size_t(5 * MIB + 3), size_t(2 * MIB + 10)}) {
        SCOPED_TRACE(have);
        CountingStream counting;
        counting.left = have;
        std::FILE* stream = fopencookie(&counting, "rb", {CountingStream::read, nullptr, nullptr, nullptr});
        ASSERT_NE(stream, nullptr);
        const size_t wanted = 5 * MIB + 3;
        std::vector<unsigned char> bytes(wanted + 1, 0xEE);
        EXPECT_EQ(readInPieces(stream, bytes.data(), wanted), have);
        std::fclose(stream);
        EXPECT_GT(counting.asked.size(), 2u);
        EXPECT_LE(*std::max_element(counting.asked.begin(), counting.asked.end()), MIB);
        bool inOrder = true;
        for (size_t i = 0; i < have; ++i)
            inOrder = inOrder && bytes[i] == static_cast<unsigned char>(i);
        EXPECT_TRUE(inOrder);
        EXPECT_EQ(bytes[wanted], 0xEE) << "nothing past the bytes asked for";
    }
}

TEST_F(Files, WriteFileTruncatesOrAppends)
{
    const std::string name = dir.path("out.txt");
    for (bool append : {false, true}) {
        dir.write("out.txt", "old");
        IWriteFile* w = createWriteFile(name.c_str(), append);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->write("new", 3), 3);
        EXPECT_STREQ(w->getFileName(), name.c_str());
        w->drop();
        EXPECT_EQ(readAll(name), append ? "oldnew" : "new");
    }
}

TEST(MemoryFile, ReadsAndSeeksStayInsideTheBlock)
{
    char block[100];
    for (int i = 0; i < 100; ++i)
        block[i] = static_cast<char>(i);
    IReadFile* f = createMemoryReadFile(block, 100, "mem", false);
    char b[16];

    EXPECT_TRUE(f->seek(95));
    EXPECT_EQ(f->read(b, 10), 5);
    EXPECT_EQ(b[4], 99);
    EXPECT_EQ(f->getPos(), 100);
    EXPECT_EQ(f->read(b, 10), 0);
    EXPECT_FALSE(f->seek(1, true));
    EXPECT_TRUE(f->seek(100));
    EXPECT_FALSE(f->seek(101));
    EXPECT_EQ(f->getPos(), 100);
    // Before the start is refused as well, never read from.
    EXPECT_FALSE(f->seek(-1));
    EXPECT_FALSE(f->seek(-101, true));
    EXPECT_EQ(f->getPos(), 100);
    // A request so large it would wrap a 32-bit sum still stops at the end.
    EXPECT_TRUE(f->seek(90));
    EXPECT_EQ(f->read(b, 0xFFFFFFF0u), 10);

    EXPECT_TRUE(f->seek(7));
    s32 pos = -1;
    EXPECT_EQ(f->getBuffer(&pos), block);
    EXPECT_EQ(pos, 7);
    EXPECT_TRUE(f->isAllInMemory());
    EXPECT_EQ(f->read(b, 4, 0), 0);
    EXPECT_STREQ(f->getFileName(), "mem");
    f->drop();

    CMemoryReadFile unnamed;
    EXPECT_STREQ(unnamed.getFileName(), "0");
    EXPECT_FALSE(unnamed.isValid());
}

TEST(MemoryFile, OwningFileReleasesItsBlock)
{
    // Large enough that its release outweighs the file object's own bytes.
    const s32 bytes = 64 * 1024;

    // The block must come from the array form.
    char* owned = new char[bytes];
    IReadFile* f = createMemoryReadFile(owned, bytes, "owned", true);
    long long held = test::heapBytesInUse();
    EXPECT_TRUE(f->drop());
    EXPECT_GE(held - test::heapBytesInUse(), bytes);

    char* lent = new char[bytes];
    lent[bytes - 1] = 7;
    IReadFile* g = createMemoryReadFile(lent, bytes, "borrowed", false);
    held = test::heapBytesInUse();
    EXPECT_TRUE(g->drop());
    EXPECT_LT(held - test::heapBytesInUse(), bytes);
    EXPECT_EQ(lent[bytes - 1], 7);
    delete[] lent;
}

TEST(LimitFile, WindowClampsSeeksAndReadsOnlyItsStretch)
{
    char block[40];
    for (int i = 0; i < 40; ++i)
        block[i] = static_cast<char>(i);
    // Memory files have no positional read, so the window goes over one that has.
    struct PositionalMemory : CMemoryReadFile {
        using CMemoryReadFile::CMemoryReadFile;
        s32 read(void* b, u32 n, s32 p) override
        {
            const s32 saved = getPos();
            seek(p);
            const s32 r = CMemoryReadFile::read(b, n);
            seek(saved);
            return r;
        }
        s32 read(void* b, u32 n) override { return CMemoryReadFile::read(b, n); }
    };
    PositionalMemory* file = new PositionalMemory(block, 40, "base", false);
    file->seek(10);
    IReadFile* window = createLimitReadFile("entry", file, 10);
    EXPECT_EQ(file->getReferenceCount(), 2);
    EXPECT_EQ(window->getSize(), 10);

    EXPECT_TRUE(window->seek(20));
    EXPECT_EQ(window->getPos(), 10);
    EXPECT_TRUE(window->seek(-5));
    EXPECT_EQ(window->getPos(), 0);

    char b[32] = {};
    EXPECT_EQ(window->read(b, 20), 10);
    EXPECT_EQ(b[0], 10);
    EXPECT_EQ(b[9], 19);
    EXPECT_EQ(window->read(b, 1), 0);
    EXPECT_EQ(file->getPos(), 10);

    EXPECT_EQ(window->read(b, 20, 8), 2);
    EXPECT_EQ(b[0], 18);
    EXPECT_EQ(window->read(b, 4, 11), 0);
    EXPECT_EQ(window->read(b, 4, -1), 0);

    // A window over a window adds both starts.
    window->seek(2);
    IReadFile* inner = createLimitReadFile("inner", window, 3);
    EXPECT_EQ(inner->read(b, 10), 3);
    EXPECT_EQ(b[0], 12);
    EXPECT_EQ(b[2], 14);

    inner->drop();
    window->drop();
    EXPECT_EQ(file->getReferenceCount(), 1);
    file->drop();
}

} // namespace
