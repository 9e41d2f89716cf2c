/*
 * Checks the snapshot that CFileList takes of the current directory when it is constructed: its
 * order, folder flags, full names and answers past the end. The tests first prepare a directory,
 * then move the process there with a CurrentDirectory object and construct the list last, because
 * the constructor is given no directory. namesOf and indexOf read the list back through IFileList,
 * the first to compare the whole order, the second to find one entry by name.
 */
#include "io/CFileList.h"

#include "CurrentDirectory.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;

std::vector<std::string> namesOf(const IFileList& list)
{
    std::vector<std::string> names;
    for (u32 i = 0; i < list.getFileCount(); ++i)
        names.push_back(list.getFileName(i));
    return names;
}

// The match is exact, case included. A missing name gives -1, which would become 0xFFFFFFFF as a
// u32, so callers assert that the result is not negative before using it as an index.
s32 indexOf(const IFileList& list, const std::string& name)
{
    for (u32 i = 0; i < list.getFileCount(); ++i)
        if (name == list.getFileName(i))
            return static_cast<s32>(i);
    return -1;
}

class FileList : public testing::Test
{
protected:
    test::TempDir dir;
};

TEST_F(FileList, EmptyDirectoryHoldsOnlyTheParentAndOutOfRangeIsNull)
{
    test::CurrentDirectory cwd(dir.root());
    CFileList list;

    ASSERT_EQ(list.getFileCount(), 1u);
    EXPECT_STREQ(list.getFileName(0), "..");
    EXPECT_TRUE(list.isDirectory(0));

    // Index 1 is the first past the end, and 0xFFFFFFFF would pass a bounds check made on signed
    // numbers, where it is -1.
    for (u32 index : {1u, 2u, 0xFFFFFFFFu}) {
        EXPECT_EQ(list.getFileName(index), nullptr);
        EXPECT_EQ(list.getFullFileName(index), nullptr);
        EXPECT_FALSE(list.isDirectory(index));
    }
}

TEST_F(FileList, FoldersComeFirstAndNamesFoldCase)
{
    dir.write("b.zip", "bb");
    dir.write("A.zip", "a");
    dir.write("a.ZIP", "aa");
    std::filesystem::create_directory(dir.path("sub"));

    test::CurrentDirectory cwd(dir.root());
    CFileList list;
    const std::vector<std::string> names = namesOf(list);

    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], "..");
    EXPECT_EQ(names[1], "sub");
    // 'A.zip' and 'a.ZIP' compare equal, so either may come first.
    EXPECT_TRUE((names[2] == "A.zip" && names[3] == "a.ZIP") || (names[2] == "a.ZIP" && names[3] == "A.zip"));
    EXPECT_EQ(names[4], "b.zip");

    const std::vector<bool> folders = {true, true, false, false, false};
    for (u32 i = 0; i < 5; ++i)
        EXPECT_EQ(list.isDirectory(i), folders[i]) << names[i];
}

TEST_F(FileList, OrderIsSignedBytesWithOnlyAsciiLettersFolded)
{
    // Folders: '-' and bytes of 0x80 and above come before "..".
    for (const char* folder : {"zeta", "-dash", "\xC3\xA9t\xC3\xA9", "Alpha"})
        std::filesystem::create_directory(dir.path(folder));
    // Files: '_' (0x5F) lies between 'Z' and 'a', so folding decides these.
    for (const char* file : {"bx", "_x", "Bxy", "ab", "abc", "\xC3\x89", "Zed", "a"})
        dir.write(file, "x");

    test::CurrentDirectory cwd(dir.root());
    CFileList list;

    // As signed bytes 0xC3 is -61, '-' is 45 and '.' is 46, which puts the accented folder first
    // and ".." third. Among the files '_' is 95, above 'B' (66) but below 'b' (98), so its place
    // before "Bxy" shows that letters fold to lower case.
    const std::vector<std::string> expected = {
        "\xC3\xA9t\xC3\xA9", "-dash", "..", "Alpha", "zeta",
        "\xC3\x89", "_x", "a", "ab", "abc", "bx", "Bxy", "Zed",
    };
    EXPECT_EQ(namesOf(list), expected);
}

TEST_F(FileList, ManyEntriesSortCompletely)
{
    std::vector<std::string> expected = {".."};
    // Written from 99 down to 0, the reverse of the expected order, with a zero before single
    // digits so that text order equals number order.
    for (int i = 99; i >= 0; --i) {
        const std::string name = (i < 10 ? "f0" : "f") + std::to_string(i);
        dir.write(name, "x");
    }
    for (int i = 0; i < 100; ++i)
        expected.push_back((i < 10 ? "f0" : "f") + std::to_string(i));

    test::CurrentDirectory cwd(dir.root());
    CFileList list;
    EXPECT_EQ(namesOf(list), expected);
}

TEST_F(FileList, FullNamesJoinTheListedDirectoryAndSurviveAChange)
{
    dir.write("update/x.zip", "PK");
    test::CurrentDirectory cwd(dir.path("update"));
    const std::string listed = test::CurrentDirectory::current();

    CFileList list;
    const s32 x = indexOf(list, "x.zip");
    ASSERT_GE(x, 0);

    // The snapshot keeps its directory: leaving it changes nothing.
    ASSERT_TRUE(cwd.change(dir.root()));
    dir.write("update/late.zip", "PK");

    const c8* first = list.getFullFileName(static_cast<u32>(x));
    EXPECT_EQ(std::string(first), listed + "/x.zip");
    // Asking again must give the same pointer, so a text handed out earlier is not replaced by a
    // second request.
    EXPECT_EQ(list.getFullFileName(static_cast<u32>(x)), first);
    EXPECT_STREQ(list.getFullFileName(0), (listed + "/..").c_str());
    EXPECT_EQ(list.getFileCount(), 2u);
}

TEST_F(FileList, RootFullNamesHaveOneSeparator)
{
    test::CurrentDirectory cwd("/");
    CFileList list;

    ASSERT_STREQ(list.getFileName(0), "..");
    // The root already ends in its separator, so joining with another would give "//..".
    EXPECT_STREQ(list.getFullFileName(0), "/..");

    const s32 tmp = indexOf(list, "tmp");
    ASSERT_GE(tmp, 0);
    EXPECT_TRUE(list.isDirectory(static_cast<u32>(tmp)));
    EXPECT_STREQ(list.getFullFileName(static_cast<u32>(tmp)), "/tmp");
}

TEST_F(FileList, EntriesWithoutStatusKeepTheListingsType)
{
    std::filesystem::create_directory(dir.path("real"));
    std::filesystem::create_directory_symlink(dir.path("real"), dir.path("linked"));
    std::filesystem::create_symlink(dir.path("nowhere"), dir.path("dangling"));

    test::CurrentDirectory cwd(dir.root());
    CFileList list;

    ASSERT_EQ(list.getFileCount(), 4u);
    // The status follows the link to the folder; a dangling link has none and
    // its listing type is a link, not a folder.
    const s32 linked = indexOf(list, "linked");
    const s32 dangling = indexOf(list, "dangling");
    ASSERT_GE(linked, 0);
    ASSERT_GE(dangling, 0);
    EXPECT_TRUE(list.isDirectory(static_cast<u32>(linked)));
    EXPECT_FALSE(list.isDirectory(static_cast<u32>(dangling)));
    // The folders "..", "linked" and "real" take 0 to 2, so the link without a target comes after
    // them although "dangling" sorts before "linked".
    EXPECT_EQ(dangling, 3);
}

TEST_F(FileList, VanishedWorkingDirectoryListsOnlyTheParent)
{
    std::filesystem::create_directory(dir.path("gone"));
    test::CurrentDirectory cwd(dir.path("gone"));
    // Removed while the process stands in it, so the list has neither a directory text nor entries
    // to read.
    std::filesystem::remove(dir.path("gone"));

    CFileList list;
    ASSERT_EQ(list.getFileCount(), 1u);
    EXPECT_STREQ(list.getFileName(0), "..");
    EXPECT_TRUE(list.isDirectory(0));
    // No directory text: the full name is the bare name.
    EXPECT_STREQ(list.getFullFileName(0), "..");
}

} // namespace
