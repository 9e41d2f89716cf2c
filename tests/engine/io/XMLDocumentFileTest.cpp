#include "io/XMLDocumentFile.h"

#include "CountingWriteFile.h"
#include "RecordingFileCalls.h"
#include "SaveTargets.h"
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

// Lowers the most an XML file holds for the scope's life.
class LowerLimit
{
public:
    explicit LowerLimit(s64 bytes) { setXMLFileLimit(bytes); }
    ~LowerLimit() { setXMLFileLimit(-1); }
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
    EXPECT_TRUE(test::leftTemporaries(dir.root()).empty());
    ASSERT_EQ(Log.lines().size(), 1u);
    EXPECT_EQ(Log.lines()[0].text,
              "Not saved, the file there is kept: it would be larger than the 1000 bytes an XML file holds");
    EXPECT_EQ(Log.lines()[0].hint, path);
    EXPECT_EQ(Log.lines()[0].level, ELL_ERROR);

    // Within the limit the same name is replaced, flushed before the rename.
    test::RecordingFileCalls calls;
    EXPECT_TRUE(replaceXMLDocument(Files, path.c_str(), elements(10)));
    EXPECT_TRUE(calls.madeInOrder(test::RecordingFileCalls::durableReplacement(path, dir.root())));
    const std::string written = test::TempDir::contents(path);
    EXPECT_EQ(written.size(), 4 + 4 * 23u + 10 * 20u);
    EXPECT_EQ(written.compare(0, 4, std::string("\xFF\xFE\0\0", 4)), 0);
    EXPECT_TRUE(test::leftTemporaries(dir.root()).empty());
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
        EXPECT_TRUE(test::leftTemporaries(dir.root()).empty());
    }

    EXPECT_FALSE(replaceXMLDocument(Files, dir.path("no/folder/scene.xml").c_str(), elements(1)));
    ASSERT_EQ(Log.lines().size(), 3u);
    EXPECT_EQ(Log.lines()[0].text, "Not saved, the file there is kept: a write to the file fell short");
    EXPECT_EQ(Log.lines()[1].text,
              "Not saved, the file there is kept: the file's last bytes did not reach it (No space left on device)");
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
              "Not saved: it would be larger than the 1000 bytes an XML file holds");
    EXPECT_EQ(Log.lines()[0].hint, "mine.xml");
}

// The writer fills exactly what the reader takes: a document of the most
// an XML file holds is saved and loads, one byte more is neither saved nor
// loaded. The real 64 MiB is counted without being kept.
TEST_F(XMLDocumentFile, TheWriterStopsWhereTheReaderDoes)
{
    // The header and the byte-order mark take 96 bytes, each element 20.
    const u32 count = 10;
    const s64 whole = 96 + 20 * count;
    std::string written;
    for (const s64 most : {whole, whole - 1}) {
        SCOPED_TRACE(most);
        const LowerLimit limit(most);
        CMemoryWriteFile* file = new CMemoryWriteFile("doc.xml");
        EXPECT_EQ(writeXMLDocument(Files, file, elements(count)), most == whole);
        if (most == whole)
            written.assign(reinterpret_cast<const char*>(file->getData()), file->getSize());
        file->drop();

        IReadFile* document = createMemoryReadFile(&written[0], static_cast<s32>(written.size()), "doc.xml", false);
        IXMLReader* reader = Files->createXMLReader(document);
        EXPECT_EQ(reader != nullptr, most == whole);
        if (reader)
            reader->drop();
        document->drop();
    }
    ASSERT_FALSE(Log.lines().empty());
    EXPECT_EQ(Log.lines().back().text, "too large: " + std::to_string(whole) + " bytes, more than the "
                                           + std::to_string(whole - 1) + " an XML file holds");
    EXPECT_EQ(Log.lines().back().hint, "doc.xml");

    test::CountingWriteFile* counted = new test::CountingWriteFile();
    CCheckedWriteFile* checked = new CCheckedWriteFile(counted, xmlFileLimit());
    static const std::vector<u8> block(1u << 20);
    const u32 blockSize = static_cast<u32>(block.size());
    for (u32 i = 0; i < 63; ++i)
        ASSERT_EQ(checked->write(block.data(), blockSize), static_cast<s32>(blockSize));
    EXPECT_EQ(checked->write(block.data(), blockSize - 1), static_cast<s32>(blockSize - 1));
    EXPECT_EQ(checked->write(block.data(), 1), 1);
    EXPECT_EQ(counted->Bytes, 64ll << 20);
    EXPECT_EQ(checked->failure(), nullptr);
    EXPECT_EQ(checked->write(block.data(), 1), 0);
    ASSERT_NE(checked->failure(), nullptr);
    EXPECT_EQ(std::string(checked->failure()), "it would be larger than the 67108864 bytes an XML file holds");
    EXPECT_EQ(counted->Bytes, 64ll << 20);
    checked->drop();
    counted->drop();
}

// Every byte given to a caller's file is counted: one it did not take, or
// a flush that lost the last of them, is a failed save with the reason, as
// a file on a full disk gives (/dev/full takes no byte, and its buffered
// stream only finds that out when flushed).
TEST_F(XMLDocumentFile, ACallersFileThatLosesBytesIsNotSaved)
{
    const s64 whole = 96 + 20 * 100;
    const struct
    {
        const char* what;
        s64 room;
        bool flushLoses;
        const char* reason;
    } cases[] = {
        {"no room at all", 0, false, "a write to the file fell short"},
        {"half of it", whole / 2, false, "a write to the file fell short"},
        {"all but its last byte", whole - 1, false, "a write to the file fell short"},
        {"its last bytes lost at the flush", -1, true, "the file's last bytes did not reach it"},
        {"room for all", whole, false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t logged = Log.lines().size();
        test::CountingWriteFile* file = new test::CountingWriteFile();
        file->Room = c.room;
        file->FlushLoses = c.flushLoses;
        EXPECT_EQ(writeXMLDocument(Files, file, elements(100)), c.reason == nullptr);
        file->drop();
        if (c.reason) {
            ASSERT_EQ(Log.lines().size(), logged + 1);
            EXPECT_EQ(Log.lines().back().text, std::string("Not saved: ") + c.reason);
            EXPECT_EQ(Log.lines().back().hint, "counted.xml");
        } else {
            EXPECT_EQ(Log.lines().size(), logged);
        }
    }

    const struct
    {
        u32 count;
        const char* reason;
    } full[] = {
        {0, "the file's last bytes did not reach it (No space left on device)"},
        {100000, "a write to the file fell short"},
    };
    for (const auto& c : full) {
        SCOPED_TRACE(c.count);
        IWriteFile* file = Files->createAndWriteFile("/dev/full", false);
        ASSERT_NE(file, nullptr);
        EXPECT_FALSE(writeXMLDocument(Files, file, elements(c.count)));
        file->drop();
        EXPECT_EQ(Log.lines().back().text, std::string("Not saved: ") + c.reason);
    }
}

} // namespace
