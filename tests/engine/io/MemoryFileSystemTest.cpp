/*
 * Exercises a file system backed by a map from names to byte strings, through the calls a reader
 * would make. The fixture seeds two entries before each test, one holding a null byte and one
 * empty, and a test drops each file it opens. Covered are exact name lookup, the log of requests,
 * the independence of open files from later map changes, and XML reading on top of the overridden
 * open call.
 */
#include "MemoryFileSystem.h"

#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vuz;

class MemoryFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        // The explicit length of 6 keeps the null byte and the 1 after it; built from the pointer
        // alone, the string would stop at "BB3D".
        Files->addFile("models/arm.b3d", std::string("BB3D\0\x01", 6));
        Files->addFile("empty.txt", "");
    }
    void TearDown() override { Files->drop(); }

    // The whole file as read from position 0.
    static std::string readAll(io::IReadFile* file)
    {
        std::string out(static_cast<size_t>(file->getSize()), '\0');
        EXPECT_EQ(file->read(&out[0], static_cast<u32>(out.size())), file->getSize());
        return out;
    }

    // gtest builds a new fixture for each test, so entries and logged requests do not carry over.
    test::MemoryFileSystem* Files = new test::MemoryFileSystem();
};

TEST_F(MemoryFiles, OpensTheNamedBytesAndNothingElse)
{
    io::IReadFile* file = Files->createAndOpenFile("models/arm.b3d");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->getFileName(), "models/arm.b3d");
    EXPECT_EQ(file->getPos(), 0);
    EXPECT_EQ(readAll(file), std::string("BB3D\0\x01", 6));
    file->drop();

    io::IReadFile* empty = Files->createAndOpenFile("empty.txt");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getSize(), 0);
    empty->drop();

    for (const char* missing : {"models/ARM.b3d", "arm.b3d", "models/arm.b3d ", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(Files->createAndOpenFile(missing), nullptr) << (missing ? missing : "null");
    // Two opens that succeed and five that fail make 7; the null name comes last and is logged as
    // an empty string.
    EXPECT_EQ(Files->OpenRequests.size(), 7u) << "every request is kept, found or not";
    EXPECT_EQ(Files->OpenRequests[0], "models/arm.b3d");
    EXPECT_EQ(Files->OpenRequests[6], "");
}

TEST_F(MemoryFiles, AnOpenFileKeepsItsBytesWhenTheEntryChanges)
{
    io::IReadFile* file = Files->createAndOpenFile("models/arm.b3d");
    ASSERT_NE(file, nullptr);
    // This overwrites the map's string while the file is open, so the read below passes only if
    // the file has its own bytes.
    Files->addFile("models/arm.b3d", "other");
    Files->removeFile("empty.txt");
    EXPECT_EQ(readAll(file).substr(0, 4), "BB3D");
    file->drop();

    io::IReadFile* replaced = Files->createAndOpenFile("models/arm.b3d");
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(readAll(replaced), "other");
    replaced->drop();
    EXPECT_FALSE(Files->existFile("empty.txt"));
}

TEST_F(MemoryFiles, AnswersExistenceAndPathsFromTheMap)
{
    EXPECT_TRUE(Files->existFile("models/arm.b3d"));
    EXPECT_TRUE(Files->existFile(core::stringc("empty.txt")));
    EXPECT_FALSE(Files->existFile("models/skin.png"));
    EXPECT_FALSE(Files->existFile(static_cast<const c8*>(nullptr)));
    EXPECT_STREQ(Files->getAbsolutePath("models/arm.b3d").c_str(), "models/arm.b3d");
    // The real file system's name helpers still apply.
    EXPECT_STREQ(Files->getFileDir("models/arm.b3d").c_str(), "models");
}

TEST_F(MemoryFiles, XmlReadersOpenThroughTheMap)
{
    Files->addFile("scene.xml", "<mesh name=\"arm\"/>");
    io::IXMLReader* reader = Files->createXMLReader("scene.xml");
    ASSERT_NE(reader, nullptr);
    ASSERT_TRUE(reader->read());
    EXPECT_STREQ(reader->getNodeName(), L"mesh");
    reader->drop();
    EXPECT_EQ(Files->createXMLReader("missing.xml"), nullptr);
}

} // namespace
