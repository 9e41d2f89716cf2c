/*
 * Checks an in-memory write file by reading back its content, size and position. Writes start at
 * the current position, replace what is there and extend the file when they run past its end. A
 * refused seek leaves the position as it was, and a refused write leaves the content.
 */
#include "io/CMemoryWriteFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

using vuz::io::CMemoryWriteFile;

std::string contents(const CMemoryWriteFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.getData()), file.getSize());
}

TEST(MemoryWriteFile, WritesGrowTheFileAndOverwriteAfterASeek)
{
    CMemoryWriteFile* file = new CMemoryWriteFile("doc.xml");
    EXPECT_STREQ(file->getFileName(), "doc.xml");
    EXPECT_EQ(file->getSize(), 0u);
    EXPECT_EQ(file->write("abcdef", 6), 6);
    EXPECT_EQ(file->getPos(), 6);
    ASSERT_TRUE(file->seek(2));
    // From position 2, four bytes replace "cdef" and the fifth extends the file from 6 bytes to 7.
    EXPECT_EQ(file->write("XYZWV", 5), 5);
    EXPECT_EQ(contents(*file), "abXYZWV");
    ASSERT_TRUE(file->seek(-3, true));
    EXPECT_EQ(file->write("", 0), 0);
    EXPECT_EQ(file->getPos(), 4);
    EXPECT_EQ(contents(*file), "abXYZWV");
    file->drop();
}

TEST(MemoryWriteFile, SeeksOutsideWhatWasWrittenAndBadWritesChangeNothing)
{
    CMemoryWriteFile* file = new CMemoryWriteFile(nullptr);
    EXPECT_STREQ(file->getFileName(), "");
    file->write("1234", 4);
    const struct
    {
        int pos;
        bool relative;
    } cases[] = {{5, false}, {-1, false}, {1, true}, {-5, true}, {INT_MAX, true}};
    // Position and size are both 4 here: 1 relative means 5, -5 relative means -1, and INT_MAX
    // relative would overflow a 32-bit sum.
    for (const auto& c : cases) {
        EXPECT_FALSE(file->seek(c.pos, c.relative)) << c.pos;
        EXPECT_EQ(file->getPos(), 4);
    }
    EXPECT_EQ(file->write(nullptr, 3), 0);
    EXPECT_EQ(file->write("x", 0xFFFFFFFFu), 0) << "past the positions a file can have";
    EXPECT_EQ(contents(*file), "1234");
    file->drop();
}

} // namespace
