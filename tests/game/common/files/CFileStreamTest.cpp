/*
 * Exercises reading a whole file into a zero-padded buffer under a size limit, handing that buffer
 * to a CMemoryStream, and replacing files on disk. A write goes to the target's name plus ".tmp"
 * and is then renamed over the target, so a failure leaves the old contents in place. Both
 * directions return false on failure and can give the reason as text. Recorded file calls let the
 * tests make a chosen call fail and check the order of the calls made.
 */
#include "common/files/CFileStream.h"
#include "common/files/CMemoryStream.h"
#include "io/ReadableFile.h"

#include "engine/io/RecordingFileCalls.h"
#include "engine/io/SaveTargets.h"
#include "game/GameFileSystemFixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

// A file that cannot be opened also comes back as an empty string, so a test that expects "" has
// to check separately that the file exists.
std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using CFileStreamTest = test::GameFileSystemFixture;

// Whatever the opener takes.
const vuz::io::SFileSizeLimit ANY = {vuz::io::MAX_READ_SIZE, "a file may hold"};

TEST_F(CFileStreamTest, ReadRoundsTheBufferUpWithZeros)
{
    CFileStream file;
    ASSERT_TRUE(file.RequestRead(Dir.write("five.bin", "\x01\x02\x03\x04\x05").c_str(), ANY));
    ASSERT_NE(file.GetData(), nullptr);
    EXPECT_EQ(file.GetLength(), 5u);
    // Five bytes take eight: the last three are zero.
    EXPECT_EQ(std::string(file.GetData(), 8), std::string("\x01\x02\x03\x04\x05\0\0\0", 8));

    // The same object is read into again: the new contents and length replace those of the first
    // file.
    ASSERT_TRUE(file.RequestRead(Dir.write("eight.bin", "ABCDEFGH").c_str(), ANY));
    EXPECT_EQ(file.GetLength(), 8u);
    EXPECT_EQ(std::string(file.GetData(), 8), "ABCDEFGH");
}

TEST_F(CFileStreamTest, FailedReadsAndTheBuffer)
{
    CFileStream file;
    ASSERT_TRUE(file.RequestRead(Dir.write("data.bin", "keep").c_str(), ANY));

    // A file that cannot be opened leaves the previous buffer.
    EXPECT_FALSE(file.RequestRead(Dir.path("missing.bin").c_str(), ANY));
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(std::string(file.GetData(), 4), "keep");

    // An empty file opens but fails.
    EXPECT_FALSE(file.RequestRead(Dir.write("empty.bin", "").c_str(), ANY));
    // Unlike a file that does not open, an empty one costs the stream its previous contents: the
    // length drops from 4 to 0.
    EXPECT_EQ(file.GetLength(), 0u);

    file.Clean();
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetLength(), 0u);
}

// Refused by its size before any of it is read (the sparse file would take
// seconds to read whole), and the previous buffer kept, as for a file that
// does not open; why names what is wrong in the readers' words.
TEST_F(CFileStreamTest, AFileLargerThanItsKindHoldsIsRefusedUnread)
{
    // The limit is a number and the words that end the message, so 17 bytes against it reads "more
    // than the 16 a sprite holds". Exactly 16 bytes are still accepted.
    const vuz::io::SFileSizeLimit sprite = {16, "a sprite holds"};
    const std::string largest = Dir.write("largest.bin", "");
    // Growing the empty file with truncate sets its size without writing any data, so even this
    // largest case is quick to set up.
    ASSERT_EQ(truncate(largest.c_str(), vuz::io::MAX_READ_SIZE), 0);
    const struct
    {
        std::string path;
        bool read;
        std::string why;
    } cases[] = {
        {Dir.write("sixteen.bin", std::string(16, 's')), true, ""},
        {Dir.write("seventeen.bin", std::string(17, 's')), false,
         "too large: 17 bytes, more than the 16 a sprite holds"},
        {largest, false, "too large: 2147483647 bytes, more than the 16 a sprite holds"},
        {Dir.path("missing.bin"), false, "missing"},
        {Dir.write("empty.bin", ""), false, "empty or unreadable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        CFileStream file;
        ASSERT_TRUE(file.RequestRead(Dir.write("kept.bin", "kept").c_str(), sprite));
        // The preset text shows that the reason is also written on success, where it has to end up
        // empty.
        std::string why = "not set";
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(file.RequestRead(c.path.c_str(), sprite, &why), c.read);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(why, c.why);
        // A successful read holds the new file, and the empty file has already displaced the old
        // buffer. In the other cases the refusal comes earlier, so the old contents must still be
        // there.
        if (!c.read && c.why != "empty or unreadable") {
            EXPECT_EQ(std::string(file.GetData(), file.GetLength()), "kept");
        }
    }
}

TEST_F(CFileStreamTest, MemoryStreamTakesTheBufferOver)
{
    CFileStream file;
    ASSERT_TRUE(file.RequestRead(Dir.write("values.bin", std::string("\x07\xFE\xFF\x04\x03\x02\x01", 7)).c_str(), ANY));

    // The stream starts without a buffer, so Attach has to come before the first read; reading
    // with no data asserts.
    CMemoryStream stream(nullptr, 0);
    stream.Attach(file);
    // The file gives up its pointer as the stream takes it, which leaves a single owner to free
    // the buffer.
    EXPECT_EQ(file.GetData(), nullptr);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(stream.GetLength(), 7u);
    EXPECT_EQ(stream.GetPosition(), 0u);

    // The seven bytes split as 07, FE FF and 04 03 02 01, low byte first: 7, then 0xFFFE as a
    // short, which is -2, then 0x01020304.
    EXPECT_EQ(stream.ReadUChar(), 7);
    EXPECT_EQ(stream.ReadShort(), -2);
    EXPECT_EQ(stream.ReadInt(), 0x01020304);

    // A second attach frees the first buffer and starts over.
    ASSERT_TRUE(file.RequestRead(Dir.write("second.bin", "\x2A").c_str(), ANY));
    stream.Attach(file);
    EXPECT_EQ(stream.GetPosition(), 0u);
    EXPECT_EQ(stream.ReadUChar(), 42);
}

TEST_F(CFileStreamTest, WriteReplacesTheFile)
{
    // The old contents are longer than the five new bytes, so a write that merely overwrote the
    // start would leave a visible tail.
    const std::string target = Dir.write("option.sav", "old contents that are longer");
    char data[] = {1, 0, 2, 0, 3};
    EXPECT_TRUE(CFileStream::RequestWrite(target.c_str(), data, sizeof data));
    EXPECT_EQ(readAll(target), std::string(data, sizeof data));
    EXPECT_TRUE(test::leftTemporaries(Dir.root()).empty());

    const std::string fresh = Dir.path("game.sav");
    EXPECT_TRUE(CFileStream::RequestWrite(fresh.c_str(), data, 3));
    EXPECT_EQ(readAll(fresh), std::string(data, 3));

    // Only the bytes asked for; none is an empty file.
    EXPECT_TRUE(CFileStream::RequestWrite(fresh.c_str(), data, 0));
    // This check is needed beside the next one, because a missing file would read as "" too.
    EXPECT_TRUE(std::filesystem::exists(fresh));
    EXPECT_EQ(readAll(fresh), "");
}

// A failed write leaves the old file as it was, no temporary file beside
// it, and says why.
TEST_F(CFileStreamTest, FailedWriteLeavesTheOldFile)
{
    const std::string target = Dir.write("option.sav", "old");
    std::string small(16, 'n');
    std::string large(1 << 20, 'N');
    const struct
    {
        const char* what;
        const char* call;
        int error;
        std::string* bytes;
        const char* reason;
    } cases[] = {
        {"a full disk, small", "write", ENOSPC, &small, "No space left on device"},
        {"a full disk, large", "write", ENOSPC, &large, "No space left on device"},
        {"no temporary file can be made", "open", EACCES, &small, "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::RecordingFileCalls calls;
        // The failure is tied to the temporary file's path and the recorder lives for one case
        // only, so the other file calls go through as usual.
        calls.failNext(c.call, target + ".tmp", c.error);
        std::string why;
        EXPECT_FALSE(CFileStream::RequestWrite(target.c_str(), c.bytes->data(), c.bytes->size(), &why));
        EXPECT_EQ(why, c.reason);
        EXPECT_EQ(readAll(target), "old");
        // The one entry counted is option.sav itself, so a temporary under any other name would be
        // noticed as well.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.root()), {}), 1) << "no temporary file left";
    }

    // The target cannot be replaced: a folder stands in its place.
    const std::string folder = Dir.path("taken");
    // The nested folder makes it visible afterwards that the refused write removed nothing from
    // inside the target.
    std::filesystem::create_directories(folder + "/inside");
    std::string why;
    EXPECT_FALSE(CFileStream::RequestWrite(folder.c_str(), small.data(), small.size(), &why));
    EXPECT_EQ(why, "a folder");
    EXPECT_TRUE(std::filesystem::is_directory(folder + "/inside"));

    // A folder that does not exist.
    EXPECT_FALSE(CFileStream::RequestWrite(Dir.path("nowhere/option.sav").c_str(), small.data(), small.size(), &why));
    EXPECT_EQ(why, "No such file or directory");
}

// Every save of the game (options, progress, the editor's level files) is
// written through here.
TEST_F(CFileStreamTest, WriteReachesTheDiskBeforeTheRenameAndTheFolderAfter)
{
    // The order matters after a power cut. If the rename reached the disk before the data, the
    // target's name could point at an incomplete file, and until the folder is synced the rename
    // itself can be lost.
    const std::string target = Dir.write("game.sav", "old");
    char data[] = {1, 2, 3};
    {
        test::RecordingFileCalls calls;
        ASSERT_TRUE(CFileStream::RequestWrite(target.c_str(), data, sizeof data));
        EXPECT_TRUE(calls.madeInOrder(test::RecordingFileCalls::durableReplacement(target, Dir.root())))
            << testing::PrintToString(calls.calls);
    }
    test::RecordingFileCalls calls;
    // Data that could not be flushed must fail the whole write, and the temporary file has to be
    // cleaned up on that path too.
    calls.failNext("fsync", target + ".tmp", EIO);
    EXPECT_FALSE(CFileStream::RequestWrite(target.c_str(), data, sizeof data));
    EXPECT_EQ(readAll(target), std::string(data, sizeof data)) << "the last whole file stays";
    EXPECT_TRUE(test::leftTemporaries(Dir.root()).empty());
}

TEST_F(CFileStreamTest, ExistAsksTheFileSystem)
{
    EXPECT_TRUE(CFileStream::Exist(Dir.write("here.bin", "x").c_str()));
    EXPECT_FALSE(CFileStream::Exist(Dir.path("gone.bin").c_str()));
}

// This is a plain TEST without the fixture, so no device has been set up, and each call has to
// return false rather than use a null one.
TEST(CFileStreamWithoutDevice, NothingWithoutAFileSystem)
{
    char data[] = {1};
    CFileStream file;
    EXPECT_FALSE(file.RequestRead("anything.bin", ANY));
    EXPECT_FALSE(CFileStream::RequestWrite("anything.bin", data, 1));
    EXPECT_FALSE(CFileStream::Exist("anything.bin"));
    // Root is a singleton as well, so an instance made along the way is deleted before other tests
    // run.
    SAFE_DELETE(Root::Instance());
}

using CFileStreamDeathTest = test::GameFileSystemFixture;

TEST_F(CFileStreamDeathTest, WriteWithoutDataStops)
{
    const std::string target = Dir.write("option.sav", "old");
    // Null data with a nonzero count is a caller's mistake and asserts instead of returning false.
    // It stops before the target is touched. The text says __null because that is what NULL
    // expands to with GCC and Clang.
    EXPECT_DEATH(CFileStream::RequestWrite(target.c_str(), nullptr, 4), "Assertion `data != __null' failed");
    EXPECT_EQ(readAll(target), "old");
}

} // namespace
