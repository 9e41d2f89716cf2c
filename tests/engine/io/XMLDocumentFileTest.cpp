#include "io/XMLDocumentFile.h"

#include "CountingWriteFile.h"
#include "RecordingFileCalls.h"
#include "RecordingLogger.h"
#include "TempDir.h"

#include "io/CCheckedWriteFile.h"
#include "io/CFileSystem.h"
#include "io/CMemoryWriteFile.h"
#include "io/IXMLWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;

const std::string USERS_FILE = "the file a user had";

// Lowers the largest file written for the scope's life.
class LowerLimit
{
public:
    explicit LowerLimit(s64 bytes) { setLargestWrittenFile(bytes); }
    ~LowerLimit() { setLargestWrittenFile(-1); }
    LowerLimit(const LowerLimit&) = delete;
    LowerLimit& operator=(const LowerLimit&) = delete;
};

// The header, then that many empty elements, 20 bytes each in UTF-32.
std::function<void(IXMLWriter*)> elements(u32 count)
{
    return [count](IXMLWriter* writer) {
        for (u32 i = 0; i < count; ++i)
            writer->writeElement(L"e", true);
    };
}

class XMLDocumentFile : public testing::Test
{
protected:
    XMLDocumentFile() : Files(new CFileSystem()) {}
    ~XMLDocumentFile() override { Files->drop(); }

    CFileSystem* Files;
    test::AttachedLogger Log;
};

// A document that would pass the largest file the readers take is not
// written: the old file stays as it was and no temporary file is left.
TEST_F(XMLDocumentFile, ADocumentPastTheLimitLeavesTheOldFileAsItWas)
{
    test::TempDir dir;
    const std::string path = dir.write("gui.xml", USERS_FILE);
    const LowerLimit limit(1000);

    EXPECT_FALSE(replaceXMLDocument(Files, path.c_str(), elements(100)));
    EXPECT_EQ(test::TempDir::contents(path), USERS_FILE);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    ASSERT_EQ(Log.lines().size(), 1u);
    EXPECT_EQ(Log.lines()[0].text,
              "Not saved, the file there is kept: it would be larger than the 1000 bytes a file may hold to be read");
    EXPECT_EQ(Log.lines()[0].hint, path);
    EXPECT_EQ(Log.lines()[0].level, ELL_ERROR);

    // Within the limit the same name is replaced, flushed before the rename.
    test::RecordingFileCalls calls;
    EXPECT_TRUE(replaceXMLDocument(Files, path.c_str(), elements(10)));
    EXPECT_TRUE(calls.madeInOrder(test::RecordingFileCalls::durableReplacement(path, dir.root())));
    const std::string written = test::TempDir::contents(path);
    EXPECT_EQ(written.size(), 4 + 4 * 23u + 10 * 20u);
    EXPECT_EQ(written.compare(0, 4, std::string("\xFF\xFE\0\0", 4)), 0);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// A disk that fills up, within the document or at its last bytes, or a name
// where no file can be made, also leaves the old file; each is named.
TEST_F(XMLDocumentFile, AFailedWriteLeavesTheOldFileAndSaysWhy)
{
    test::TempDir dir;
    const std::string path = dir.write("scene.xml", USERS_FILE);
    // 200 KB go to the disk in pieces as they are written, 2 KB at the end.
    for (const u32 count : {10000u, 100u}) {
        SCOPED_TRACE(count);
        test::RecordingFileCalls calls;
        calls.failNext("write", ".tmp", ENOSPC, 8);
        EXPECT_FALSE(replaceXMLDocument(Files, path.c_str(), elements(count)));
        EXPECT_EQ(test::TempDir::contents(path), USERS_FILE);
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    }

    EXPECT_FALSE(replaceXMLDocument(Files, dir.path("no/folder/scene.xml").c_str(), elements(1)));
    ASSERT_EQ(Log.lines().size(), 3u);
    EXPECT_EQ(Log.lines()[0].text, "Not saved, the file there is kept: a write to the file fell short");
    EXPECT_EQ(Log.lines()[1].text,
              "Not saved, the file there is kept: it could not be written whole to the disk (No space left on device)");
    EXPECT_EQ(Log.lines()[2].text,
              "Not saved, the file there is kept: it cannot be written (No such file or directory)");
}

// A caller's own file gets no more than the limit: the writing stops before
// the write that would pass it.
TEST_F(XMLDocumentFile, ACallersFileIsWrittenUpToTheLimitAndTheSaveFails)
{
    const LowerLimit limit(1000);
    CMemoryWriteFile* file = new CMemoryWriteFile("mine.xml");
    EXPECT_FALSE(writeXMLDocument(Files, file, elements(100)));
    EXPECT_LE(file->getSize(), 1000u);
    EXPECT_GT(file->getSize(), 1000u - 20u);
    file->drop();
    ASSERT_EQ(Log.lines().size(), 1u);
    EXPECT_EQ(Log.lines()[0].text,
              "Not saved: it would be larger than the 1000 bytes a file may hold to be read");
    EXPECT_EQ(Log.lines()[0].hint, "mine.xml");
}

// At the readers' own limit, 2^31 - 1 bytes, counted without being kept.
TEST(CheckedWriteFile, StopsAtTheLargestFileTheReadersTake)
{
    test::CountingWriteFile* counted = new test::CountingWriteFile();
    CCheckedWriteFile* checked = new CCheckedWriteFile(counted);
    static const std::vector<u8> block(1u << 20);
    const u32 blockSize = static_cast<u32>(block.size());
    for (u32 i = 0; i < 2047; ++i)
        ASSERT_EQ(checked->write(block.data(), blockSize), static_cast<s32>(blockSize));
    EXPECT_EQ(counted->Bytes, 2047ll << 20);
    EXPECT_EQ(checked->failure(), nullptr);
    // A last whole block would make 2^31 bytes; one byte less fits exactly.
    EXPECT_EQ(checked->write(block.data(), blockSize), 0);
    ASSERT_NE(checked->failure(), nullptr);
    EXPECT_EQ(std::string(checked->failure()),
              "it would be larger than the 2147483647 bytes a file may hold to be read");
    EXPECT_EQ(counted->Bytes, 2047ll << 20);
    checked->drop();

    counted->Bytes = 0;
    checked = new CCheckedWriteFile(counted);
    for (u32 i = 0; i < 2047; ++i)
        checked->write(block.data(), blockSize);
    EXPECT_EQ(checked->write(block.data(), blockSize - 1), static_cast<s32>(blockSize - 1));
    EXPECT_EQ(counted->Bytes, 0x7FFFFFFFll);
    EXPECT_EQ(checked->failure(), nullptr);
    EXPECT_EQ(checked->write(block.data(), 1), 0);
    EXPECT_NE(checked->failure(), nullptr);
    checked->drop();
    counted->drop();
}

} // namespace
