/*
 * Checks how CFileSystem resolves a name through mounted ZIP, PAK and folder archives and then the
 * disk, and what it reports when nothing opens. It also covers mounting and removal, path text,
 * the working directory, and the readers, writers and lists made from it. The fixture moves the
 * process into a temporary directory, so relative names land there. Archives are built as strings
 * by ZipBuilder and buildPak, written to disk and then mounted; from that point lookups may find
 * their entries before loose files. Created objects are reference counted, and readAndDrop
 * releases a read file along with taking its content.
 */
#include "io/CFileSystem.h"

#include "io/CAttributes.h"
#include "io/IFileList.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLReader.h"
#include "io/IXMLWriter.h"

#include "CurrentDirectory.h"
#include "RecordingLogger.h"
#include "TempDir.h"
#include "WithoutCapabilities.h"
#include "ZipBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;

// Drops the read file it is given.
std::string readAndDrop(IReadFile* file)
{
    // A failed open becomes a text of its own, so it shows up as a failed comparison instead of a
    // crash on a null pointer.
    if (!file)
        return "<null>";
    std::string content(static_cast<std::size_t>(file->getSize()), '\0');
    const s32 got = file->read(content.data(), static_cast<u32>(content.size()));
    // A short read shrinks the string to what arrived. A negative result counts as nothing read,
    // since casting it to size_t would ask for a huge string.
    content.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    file->drop();
    return content;
}

// Reads past the file system under test, so the writing tests do not depend on its readers. A file
// that cannot be opened gives an empty string.
std::string readDisk(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct PakEntry
{
    std::string name;
    std::string data;
};

// A 12-byte header, the data, then 64-byte directory records.
std::string buildPak(const std::vector<PakEntry>& entries)
{
    std::string data;
    std::vector<uint32_t> positions;
    for (const PakEntry& e : entries) {
        // Positions count from the start of the file, so the 12 header bytes are added to the data
        // gathered so far.
        positions.push_back(static_cast<uint32_t>(12 + data.size()));
        data += e.data;
    }
    std::string out = "PACK";
    // The header names the offset and the byte size of the directory, which follows the data. Two
    // entries of three bytes each lie at 12 and 15, put the directory at 18 and give it a size of
    // 128.
    test::putLE32(out, static_cast<uint32_t>(12 + data.size()));
    test::putLE32(out, static_cast<uint32_t>(64 * entries.size()));
    out += data;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::string name = entries[i].name;
        // The name field has a fixed width: shorter names are padded with zeros and longer ones
        // cut. With the two 4-byte numbers after it a record comes to 56 + 4 + 4 = 64 bytes.
        name.resize(56, '\0');
        out += name;
        test::putLE32(out, positions[i]);
        test::putLE32(out, static_cast<uint32_t>(entries[i].data.size()));
    }
    return out;
}

// TearDown drops the file system before the members go. They are destroyed in reverse order of
// declaration, so cwd goes before the directory it was pointed at.
class FileSystem : public testing::Test
{
protected:
    void SetUp() override
    {
        // If this assertion fails, SetUp returns with fs still null and GoogleTest runs TearDown
        // all the same, which is why TearDown tests the pointer.
        ASSERT_TRUE(cwd.change(dir.root()));
        fs = new CFileSystem();
    }
    void TearDown() override
    {
        if (fs)
            fs->drop();
    }

    test::TempDir dir;
    test::CurrentDirectory cwd;
    CFileSystem* fs = nullptr;
};

TEST_F(FileSystem, FactoryGivesOneReferenceAndNothingMounted)
{
    IFileSystem* made = createFileSystem();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getReferenceCount(), 1);
    dir.write("plain.txt", "disk");
    EXPECT_EQ(readAndDrop(made->createAndOpenFile("plain.txt")), "disk");
    // True means that the last reference went, so opening and dropping a file has left no extra
    // reference on the file system.
    EXPECT_TRUE(made->drop());
}

TEST_F(FileSystem, WithNothingMountedReadsComeFromDisk)
{
    const std::string absolute = dir.write("loose.txt", "disk bytes");

    IReadFile* file = fs->createAndOpenFile("loose.txt");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->getFileName(), "loose.txt");
    EXPECT_EQ(readAndDrop(file), "disk bytes");
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile(absolute.c_str())), "disk bytes");

    // Empty, null and unknown names all give a null file rather than an object that fails later.
    EXPECT_EQ(fs->createAndOpenFile(""), nullptr);
    EXPECT_EQ(fs->createAndOpenFile(nullptr), nullptr);
    EXPECT_EQ(fs->createAndOpenFile("missing.txt"), nullptr);
    EXPECT_FALSE(fs->existFile("missing.txt"));
    EXPECT_FALSE(fs->existFile(nullptr));
    EXPECT_TRUE(fs->existFile("loose.txt"));
}

TEST_F(FileSystem, ArchiveEntryIsFoundBeforeTheLooseFile)
{
    dir.write("update.zip", test::ZipBuilder().add("Data/Level.xml", "from archive").build());
    dir.write("data/level.xml", "from disk");
    dir.write("data/other.xml", "only on disk");

    // The first flag makes look-ups ignore case, the second makes them ignore paths. Here case is
    // folded and paths are kept.
    ASSERT_TRUE(fs->addZipFileArchive("update.zip", true, false));

    for (const char* name : {"data/level.xml", "DATA/LEVEL.XML", "Data/Level.xml"}) {
        IReadFile* file = fs->createAndOpenFile(name);
        ASSERT_NE(file, nullptr) << name;
        // The entry answers with its folded look-up name.
        EXPECT_STREQ(file->getFileName(), "data/level.xml");
        EXPECT_EQ(readAndDrop(file), "from archive") << name;
        EXPECT_TRUE(fs->existFile(name)) << name;
    }
    // Paths are kept: the bare name is not an entry, and there is no such loose file.
    EXPECT_EQ(fs->createAndOpenFile("level.xml"), nullptr);
    EXPECT_FALSE(fs->existFile("level.xml"));
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("data/other.xml")), "only on disk");
}

TEST_F(FileSystem, CompressedEntryFallsThroughToTheLooseFileButExists)
{
    // The last argument is the ZIP compression method: 8 is deflate and 0 is stored. The file
    // system opens stored entries and passes over deflated ones.
    dir.write("update.zip", test::ZipBuilder()
                                .add("Data/Level.xml", "deflated bytes", 8)
                                .add("data/extra.bin", "stored", 0)
                                .build());
    dir.write("data/level.xml", "from disk");
    ASSERT_TRUE(fs->addZipFileArchive("update.zip", true, false));

    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("data/level.xml")), "from disk");
    // The disk gets the name unchanged, and its names are case-sensitive.
    EXPECT_EQ(fs->createAndOpenFile("DATA/LEVEL.XML"), nullptr);

    // Without the loose file nothing can be opened, yet the archive still knows the name. For
    // archive entries, then, a true existFile does not promise that createAndOpenFile succeeds,
    // and callers still have to check for null.
    std::filesystem::remove(dir.path("data/level.xml"));
    EXPECT_EQ(fs->createAndOpenFile("data/level.xml"), nullptr);
    EXPECT_TRUE(fs->existFile("data/level.xml"));
    // The stringc overload has to agree with the one taking a plain pointer, for a hit as well as
    // for a miss below.
    EXPECT_TRUE(fs->existFile(core::stringc("Data/Level.XML")));
    EXPECT_FALSE(fs->existFile("data/absent.xml"));
    EXPECT_FALSE(fs->existFile(core::stringc("data/absent.xml")));
}

TEST_F(FileSystem, CompressedEntryGivesWayToALaterArchive)
{
    dir.write("first.zip", test::ZipBuilder().add("a.txt", "compressed", 8).build());
    dir.write("second.zip", test::ZipBuilder().add("a.txt", "stored").build());
    ASSERT_TRUE(fs->addZipFileArchive("first.zip", false, false));
    ASSERT_TRUE(fs->addZipFileArchive("second.zip", false, false));

    // The search must not stop at the first archive that lists the name. first.zip has "a.txt" but
    // cannot open it, so the look-up goes on to second.zip.
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("a.txt")), "stored");
}

TEST_F(FileSystem, FirstMountedArchiveWins)
{
    dir.write("a.zip", test::ZipBuilder().add("same.txt", "from a").build());
    dir.write("b.zip", test::ZipBuilder().add("same.txt", "from b").add("only-b.txt", "b alone").build());
    ASSERT_TRUE(fs->addZipFileArchive("a.zip", true, true));
    ASSERT_TRUE(fs->addZipFileArchive("b.zip", true, true));

    // Both archives hold "same.txt" and the earlier mount answers. A name missing from the first,
    // such as "only-b.txt", is still looked for in the second.
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("same.txt")), "from a");
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("only-b.txt")), "b alone");
}

TEST_F(FileSystem, ZipThenPakThenFolderThenDiskWhateverTheMountingOrder)
{
    // The names form a staircase: name.txt exists in all four places, pak.txt in three, folder.txt
    // in two and disk.txt in one. Each content names its source, so every open shows which place
    // answered.
    dir.write("folder/name.txt", "folder");
    dir.write("folder/pak.txt", "folder");
    dir.write("folder/folder.txt", "folder");
    dir.write("name.txt", "disk");
    dir.write("pak.txt", "disk");
    dir.write("folder.txt", "disk");
    dir.write("disk.txt", "disk");
    dir.write("game.pak", buildPak({{"name.txt", "pak"}, {"pak.txt", "pak"}}));
    dir.write("game.zip", test::ZipBuilder().add("name.txt", "zip").build());

    // Mounted in the reverse of the search order. If the order of mounting decided between the
    // kinds, name.txt would come from the folder instead of the ZIP.
    ASSERT_TRUE(fs->addFolderFileArchive("folder", false, false));
    ASSERT_TRUE(fs->addPakFileArchive("game.pak", false, false));
    ASSERT_TRUE(fs->addZipFileArchive("game.zip", false, false));

    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("name.txt")), "zip");
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("pak.txt")), "pak");
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("folder.txt")), "folder");
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("disk.txt")), "disk");
    for (const char* name : {"name.txt", "pak.txt", "folder.txt", "disk.txt"})
        EXPECT_TRUE(fs->existFile(name)) << name;
}

TEST_F(FileSystem, ExistFileFindsFolderArchiveFiles)
{
    dir.write("assets/only-here.txt", "x");
    ASSERT_TRUE(fs->addFolderFileArchive("assets", true, true));

    EXPECT_TRUE(fs->existFile("only-here.txt"));
    // The working directory has no such file, so the true answer above can only come from the
    // mounted folder.
    EXPECT_FALSE(std::filesystem::exists(dir.path("only-here.txt")));
    EXPECT_FALSE(fs->existFile("nowhere.txt"));
}

TEST_F(FileSystem, MountingMissingArchivesFailsAndPlainFilesMountEmpty)
{
    EXPECT_FALSE(fs->addZipFileArchive("missing.zip", true, false));
    EXPECT_FALSE(fs->addPakFileArchive("missing.pak", true, false));
    // A failed mount must leave nothing behind that could be removed.
    EXPECT_FALSE(fs->removeFileArchive("missing.zip"));
    EXPECT_FALSE(fs->removeFileArchive("missing.pak"));

    // Nothing was mounted, so the disk still answers.
    dir.write("notes.txt", "just text, no archive");
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("notes.txt")), "just text, no archive");

    // Being able to open the file is enough to mount it. Text that is no archive gives an archive
    // without entries, so look-ups pass through it to the disk.
    ASSERT_TRUE(fs->addZipFileArchive("notes.txt", true, false));
    ASSERT_TRUE(fs->addPakFileArchive("notes.txt", true, false));
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("notes.txt")), "just text, no archive");
    EXPECT_FALSE(fs->existFile("just"));

    // Both are mounted under that name: the ZIP list is searched first.
    EXPECT_TRUE(fs->removeFileArchive("notes.txt"));
    // The second removal takes the PAK mount of the same name, and the third finds none left.
    EXPECT_TRUE(fs->removeFileArchive("notes.txt"));
    EXPECT_FALSE(fs->removeFileArchive("notes.txt"));
}

TEST_F(FileSystem, MountFailuresAreLoggedWithTheArchiveName)
{
    // Attached before the first mount so that it records both failures.
    test::AttachedLogger log;
    EXPECT_FALSE(fs->addZipFileArchive("missing.zip", true, false));
    EXPECT_FALSE(fs->addPakFileArchive("gone/missing.pak", false, true));
    // Mounts that succeed, even of files that are no archive, say nothing.
    dir.write("notes.txt", "just text");
    EXPECT_TRUE(fs->addZipFileArchive("notes.txt", true, false));
    EXPECT_TRUE(fs->addPakFileArchive("notes.txt", true, false));

    const struct
    {
        const char* text;
        const char* hint;
    } expected[] = {
        {"Could not open file. Zipfile not added", "missing.zip"},
        {"Could not open file. Pakfile not added", "gone/missing.pak"},
    };
    // The count is asserted before the lines are indexed, and it also shows that the two
    // successful mounts logged nothing. The hint is compared with the whole name passed in, folder
    // part included.
    ASSERT_EQ(log.lines().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(log.lines()[i].text, expected[i].text);
        EXPECT_EQ(log.lines()[i].hint, expected[i].hint);
        EXPECT_EQ(log.lines()[i].level, ELL_ERROR);
    }
}

TEST_F(FileSystem, ArchiveMountedFromInsideAnotherArchive)
{
    const std::string inner = test::ZipBuilder().add("Deep/Treasure.txt", "found it").build();
    dir.write("outer.zip", test::ZipBuilder().add("Packs/Inner.zip", inner).build());
    ASSERT_TRUE(fs->addZipFileArchive("outer.zip", true, false));

    // There is no such disk file: the name reaches the mounted outer archive.
    ASSERT_FALSE(std::filesystem::exists(dir.path("Packs/Inner.zip")));
    // Mounting looks its file up as any open does. outer.zip was mounted with case ignored, so the
    // upper-case name matches its entry "Packs/Inner.zip".
    ASSERT_TRUE(fs->addZipFileArchive("PACKS/INNER.ZIP", true, false));
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("deep/treasure.txt")), "found it");

    // The inner archive keeps its window onto the outer one alive.
    EXPECT_TRUE(fs->removeFileArchive("outer.zip"));
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("deep/treasure.txt")), "found it");

    // It is known by its entry's look-up name, not the name it was mounted with.
    EXPECT_FALSE(fs->removeFileArchive("PACKS/INNER.ZIP"));
    EXPECT_TRUE(fs->removeFileArchive("packs/inner.zip"));
    // With the inner archive gone too, no mounted archive or loose file has the name any more.
    EXPECT_EQ(fs->createAndOpenFile("deep/treasure.txt"), nullptr);
}

TEST_F(FileSystem, RemovalTakesTheLastMountedMatchAndIsCaseSensitive)
{
    // Two different archives mounted under one name: x.zip is replaced on disk
    // between the mounts.
    dir.write("x.zip", test::ZipBuilder().add("e.txt", "first").build());
    ASSERT_TRUE(fs->addZipFileArchive("x.zip", false, false));
    dir.write("next.zip", test::ZipBuilder().add("e.txt", "second").add("only-second.txt", "2").build());
    // Renaming replaces the directory entry and leaves the old file's bytes alone, so the first
    // archive can go on reading them. Writing over x.zip in place would change the data underneath
    // it.
    std::filesystem::rename(dir.path("next.zip"), dir.path("x.zip"));
    ASSERT_TRUE(fs->addZipFileArchive("x.zip", false, false));

    EXPECT_FALSE(fs->removeFileArchive("never-mounted.zip"));
    EXPECT_FALSE(fs->removeFileArchive("X.ZIP"));
    EXPECT_FALSE(fs->removeFileArchive(nullptr));

    // Opening and removing work from opposite ends: the first mount answers look-ups, while
    // removal takes the last one. That is why "first" is still read after one removal.
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("e.txt")), "first");
    ASSERT_TRUE(fs->removeFileArchive("x.zip"));
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("e.txt")), "first");
    // This name was only in the second archive, so its absence shows which of the two mounts was
    // removed.
    EXPECT_EQ(fs->createAndOpenFile("only-second.txt"), nullptr);
    ASSERT_TRUE(fs->removeFileArchive("x.zip"));
    EXPECT_EQ(fs->createAndOpenFile("e.txt"), nullptr);
    EXPECT_FALSE(fs->removeFileArchive("x.zip"));
}

TEST_F(FileSystem, RemovalKeepsTheOtherArchivesInOrder)
{
    for (const char* name : {"one", "two", "three"}) {
        const std::string zip = std::string(name) + ".zip";
        dir.write(zip, test::ZipBuilder().add("who.txt", name).build());
        ASSERT_TRUE(fs->addZipFileArchive(zip.c_str(), false, false));
    }
    // Removing from the front must move the others up without reordering them. Filling the gap
    // with the last archive would make "three" answer next instead of "two".
    ASSERT_TRUE(fs->removeFileArchive("one.zip"));
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("who.txt")), "two");
    ASSERT_TRUE(fs->removeFileArchive("two.zip"));
    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("who.txt")), "three");
}

TEST_F(FileSystem, FolderArchiveIsRemovedOnlyByItsPathWithSeparator)
{
    dir.write("data/a.txt", "in data");
    ASSERT_TRUE(fs->addFolderFileArchive("data", true, false));
    // The folder is not checked at mounting.
    ASSERT_TRUE(fs->addFolderFileArchive("no-such-folder", true, false));

    IReadFile* file = fs->createAndOpenFile("a.txt");
    ASSERT_NE(file, nullptr);
    // The file carries the name that was asked for, not the joined path "data/a.txt".
    EXPECT_STREQ(file->getFileName(), "a.txt");
    EXPECT_EQ(readAndDrop(file), "in data");

    // The folder is recorded as "data/", and removal compares the whole text, so the name used for
    // mounting does not match.
    EXPECT_FALSE(fs->removeFileArchive("data"));
    EXPECT_TRUE(fs->removeFileArchive("data/"));
    EXPECT_EQ(fs->createAndOpenFile("a.txt"), nullptr);
    EXPECT_TRUE(fs->removeFileArchive("no-such-folder/"));
    EXPECT_FALSE(fs->removeFileArchive("data/"));
}

TEST_F(FileSystem, PakArchiveIsFoundAndRemovedByName)
{
    dir.write("game.pak", buildPak({{"Maps/One.txt", "map one"}}));
    ASSERT_TRUE(fs->addPakFileArchive("game.pak", true, true));

    EXPECT_EQ(readAndDrop(fs->createAndOpenFile("ONE.TXT")), "map one");
    // With paths ignored the folder part of the request is dropped as well, so "x/one.txt" finds
    // "Maps/One.txt" although no "x" exists.
    EXPECT_TRUE(fs->existFile("x/one.txt"));
    EXPECT_TRUE(fs->removeFileArchive("game.pak"));
    EXPECT_FALSE(fs->existFile("one.txt"));
}

TEST_F(FileSystem, FileDirSplitsAtTheLastSeparatorOfEitherKind)
{
    // The result is the text before the last '/' or '\\', whichever comes later. Without a
    // separator it is ".". A separator in first place leaves an empty text rather than "/", while
    // "//x" splits at its second slash and keeps the first.
    const struct
    {
        const char* name;
        const char* dir;
    } cases[] = {
        {"data/2d/a.png", "data/2d"}, {"a.png", "."},   {"/a.png", ""},     {"", "."},
        {"a\\b/c", "a\\b"},           {"a/b\\c", "a/b"}, {"\\a.png", ""},   {"data/", "data"},
        {"c:\\x\\y.txt", "c:\\x"},    {"//x", "/"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(fs->getFileDir(c.name).c_str(), c.dir) << "'" << c.name << "'";
}

TEST_F(FileSystem, FileBasenameFollowsTheLastDotAnywhere)
{
    // The last dot is searched in the whole name, not just after the last separator. In
    // "old.d/readme" it stands at 3 while the base name starts at 6, so dropping the extension
    // leaves nothing. "file.tar.gz" loses only its last part.
    const struct
    {
        const char* name;
        bool keepExtension;
        const char* base;
    } cases[] = {
        {"data/hero.png", true, "hero.png"},
        {"data/hero.png", false, "hero"},
        {"dir/file.tar.gz", false, "file.tar"},
        {"old.d/readme", false, ""},
        {"old.d/readme", true, "readme"},
        {"readme", false, "readme"},
        {"readme", true, "readme"},
        {".cfg", false, ""},
        {".cfg", true, ".cfg"},
        {"data/", true, ""},
        {"data/", false, ""},
        {"hero.png", false, "hero"},
        {"a\\b\\c.txt", false, "c"},
        {"a\\b\\c.txt", true, "c.txt"},
        {"", false, ""},
        {"x/.hidden", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(fs->getFileBasename(c.name, c.keepExtension).c_str(), c.base)
            << "'" << c.name << "' keep=" << c.keepExtension;
}

TEST_F(FileSystem, AbsolutePathResolvesOrGivesTheNameBack)
{
    dir.write("sub/file.txt", "x");
    std::filesystem::create_directory_symlink(dir.path("sub"), dir.path("link"));
    // Resolved by the standard library, so the comparison also holds when the temporary directory
    // itself is reached through a link.
    const std::string real = std::filesystem::canonical(dir.path("sub/file.txt")).string();

    EXPECT_STREQ(fs->getAbsolutePath("sub/../sub/./file.txt").c_str(), real.c_str());
    EXPECT_STREQ(fs->getAbsolutePath("link/file.txt").c_str(), real.c_str());
    // A name that cannot be resolved comes back unchanged, so the result may still be relative and
    // does not show that the file exists.
    EXPECT_STREQ(fs->getAbsolutePath("sub/missing.txt").c_str(), "sub/missing.txt");
    EXPECT_STREQ(fs->getAbsolutePath("").c_str(), "");
}

TEST_F(FileSystem, SavedWorkingDirectoryLeadsBack)
{
    std::filesystem::create_directory(dir.path("sub"));
    const std::string before = test::CurrentDirectory::current();

    const c8* text = fs->getWorkingDirectory();
    ASSERT_STREQ(text, before.c_str());
    // A copy is needed because the returned pointer leads into a shared buffer, which a later
    // getWorkingDirectory call may overwrite.
    const std::string saved = text;

    ASSERT_TRUE(fs->changeWorkingDirectoryTo("sub"));
    EXPECT_EQ(test::CurrentDirectory::current(), before + "/sub");
    // Changing does not touch the shared text.
    EXPECT_STREQ(text, saved.c_str());

    // A failed change must leave the process where it was, which the check below confirms.
    EXPECT_FALSE(fs->changeWorkingDirectoryTo("no-such-folder"));
    EXPECT_FALSE(fs->changeWorkingDirectoryTo(nullptr));
    EXPECT_EQ(test::CurrentDirectory::current(), before + "/sub");

    ASSERT_TRUE(fs->changeWorkingDirectoryTo(saved.c_str()));
    EXPECT_EQ(test::CurrentDirectory::current(), before);
}

TEST_F(FileSystem, WorkingDirectoryBufferIsSharedAndKeptWhenTooLong)
{
    IFileSystem* other = createFileSystem();
    const c8* mine = fs->getWorkingDirectory();
    // Two file systems hand out the same pointer, so a call on either one can change the text that
    // a caller of the other still holds.
    EXPECT_EQ(other->getWorkingDirectory(), mine);
    other->drop();

    std::filesystem::create_directory(dir.path("short"));
    ASSERT_TRUE(fs->changeWorkingDirectoryTo("short"));
    const std::string shortDir = fs->getWorkingDirectory();

    // A directory of 1024 characters or more does not fit the buffer.
    std::string deep = dir.path("short");
    // Each round adds 101 characters and the loop ends at 1100 or more, well past the limit.
    // Single folder names stay at 100, because file systems commonly limit a name to 255 bytes.
    while (deep.size() < 1100)
        deep += "/" + std::string(100, 'd');
    std::filesystem::create_directories(deep);
    ASSERT_TRUE(fs->changeWorkingDirectoryTo(deep.c_str()));
    // The change itself succeeded, but the new path does not fit, so the buffer still holds the
    // text of the last directory that did.
    EXPECT_STREQ(fs->getWorkingDirectory(), shortDir.c_str());
}

TEST_F(FileSystem, MemoryFilesNeedABlock)
{
    EXPECT_EQ(fs->createMemoryReadFile(nullptr, 4, "none", false), nullptr);

    char block[] = "memory";
    // The array has seven bytes with its terminator, and the length of 6 leaves that out of the
    // file. The false flag keeps the block with the caller, as it must for an array on the stack.
    IReadFile* file = fs->createMemoryReadFile(block, 6, "block.bin", false);
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file->getFileName(), "block.bin");
    EXPECT_EQ(readAndDrop(file), "memory");

    // An owned block goes with the file.
    c8* owned = new c8[3];
    std::memcpy(owned, "own", 3);
    // Passing true hands over the new[] block, so the test must not delete it. The block has no
    // terminator; the length alone bounds the read.
    EXPECT_EQ(readAndDrop(fs->createMemoryReadFile(owned, 3, "owned", true)), "own");
}

TEST_F(FileSystem, WriteFilesTruncateOrAppend)
{
    dir.write("out.txt", "old");
    // The first pass truncates "old" and leaves "new", the second appends to it, giving "newnew".
    for (bool append : {false, true}) {
        IWriteFile* file = fs->createAndWriteFile("out.txt", append);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->write("new", 3), 3);
        file->drop();
    }
    EXPECT_EQ(readDisk(dir.path("out.txt")), "newnew");
    // Missing parent folders are not created, so the open fails.
    EXPECT_EQ(fs->createAndWriteFile("no/such/folder.txt", false), nullptr);
}

TEST_F(FileSystem, FileListShowsTheCurrentDiskDirectoryOnly)
{
    dir.write("packed.zip", test::ZipBuilder().add("inside.txt", "x").build());
    std::filesystem::create_directory(dir.path("sub"));
    ASSERT_TRUE(fs->addZipFileArchive("packed.zip", false, false));

    IFileList* list = fs->createFileList();
    ASSERT_NE(list, nullptr);
    // "..", "sub" and packed.zip itself: the entry inside the mounted archive is not listed.
    ASSERT_EQ(list->getFileCount(), 3u);
    EXPECT_STREQ(list->getFileName(0), "..");
    EXPECT_STREQ(list->getFileName(1), "sub");
    EXPECT_STREQ(list->getFileName(2), "packed.zip");
    EXPECT_EQ(std::string(list->getFullFileName(2)), test::CurrentDirectory::current() + "/packed.zip");
    list->drop();
}

TEST_F(FileSystem, XmlReadersByNameOrFile)
{
    dir.write("level.xml", "<level name=\"one\"/>");
    dir.write("packed.zip", test::ZipBuilder().add("Packed.xml", "<packed/>").build());
    ASSERT_TRUE(fs->addZipFileArchive("packed.zip", true, true));

    IXMLReader* wide = fs->createXMLReader("level.xml");
    ASSERT_NE(wide, nullptr);
    ASSERT_TRUE(wide->read());
    EXPECT_EQ(wide->getNodeType(), XN_ELEMENT);
    EXPECT_STREQ(wide->getNodeName(), L"level");
    EXPECT_STREQ(wide->getAttributeValue(L"name"), L"one");
    wide->drop();

    // This name exists only as an archive entry, so XML readers use the same look-up as
    // createAndOpenFile, with case and paths ignored by this mount.
    IXMLReaderUTF8* narrow = fs->createXMLReaderUTF8("PACKED.XML");
    ASSERT_NE(narrow, nullptr);
    ASSERT_TRUE(narrow->read());
    EXPECT_STREQ(narrow->getNodeName(), "packed");
    narrow->drop();

    // The caller keeps its own reference to a file it hands over.
    IReadFile* file = fs->createAndOpenFile("level.xml");
    ASSERT_NE(file, nullptr);
    IXMLReader* fromFile = fs->createXMLReader(file);
    ASSERT_NE(fromFile, nullptr);
    fromFile->drop();
    IXMLReaderUTF8* narrowFromFile = fs->createXMLReaderUTF8(file);
    ASSERT_NE(narrowFromFile, nullptr);
    narrowFromFile->drop();
    // Both readers are gone, so whatever references they took on the file must have been given
    // back.
    EXPECT_EQ(file->getReferenceCount(), 1);
    file->drop();

    EXPECT_EQ(fs->createXMLReader("missing.xml"), nullptr);
    EXPECT_EQ(fs->createXMLReaderUTF8("missing.xml"), nullptr);
    // The cast selects the overload taking a file; a bare nullptr would fit the one taking a name
    // as well.
    EXPECT_EQ(fs->createXMLReader(static_cast<IReadFile*>(nullptr)), nullptr);
    EXPECT_EQ(fs->createXMLReaderUTF8(static_cast<IReadFile*>(nullptr)), nullptr);
}

TEST_F(FileSystem, XmlWritersByNameTruncateOrFail)
{
    // Filled with a letter that the new document does not use, so a 'z' found afterwards would be
    // left over from the old content.
    dir.write("save.xml", std::string(200, 'z'));

    IXMLWriter* writer = fs->createXMLWriter("save.xml");
    ASSERT_NE(writer, nullptr);
    writer->writeElement(L"saved", true);
    // Dropped before reading back, so that the output has been closed and reached the disk.
    writer->drop();
    const std::string written = readDisk(dir.path("save.xml"));
    // Single bytes are searched for, so the checks hold whatever width the writer gives its
    // characters.
    EXPECT_EQ(written.find('z'), std::string::npos);
    EXPECT_NE(written.find('s'), std::string::npos);

    EXPECT_EQ(fs->createXMLWriter("no/such/folder.xml"), nullptr);

    // A writer over no file is still made.
    IXMLWriter* detached = fs->createXMLWriter(static_cast<IWriteFile*>(nullptr));
    // It is only made and released here; nothing is written through it.
    ASSERT_NE(detached, nullptr);
    detached->drop();
}

TEST_F(FileSystem, EmptyAttributesStartEmpty)
{
    // Lists holding a real driver are tested with the video driver.
    IAttributes* attributes = fs->createEmptyAttributes(nullptr);
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->getAttributeCount(), 0u);
    EXPECT_EQ(attributes->getReferenceCount(), 1);
    // The cast reaches the concrete class, to check that a null driver stays null in the new list.
    CAttributes* concrete = dynamic_cast<CAttributes*>(attributes);
    ASSERT_NE(concrete, nullptr);
    EXPECT_EQ(concrete->getVideoDriver(), nullptr);
    attributes->drop();
}

} // namespace

namespace {

// The reason the file system gives for a file it cannot open, asked without
// capabilities.
std::string reasonWithoutCapabilities(const std::string& path)
{
    // Root may open a file whatever its mode, so a permission failure can be seen only with the
    // capabilities gone. The answer travels back as text, and "<opened>" keeps success apart from
    // an empty reason.
    return test::askedWithoutCapabilities([&] {
        CFileSystem* files = new CFileSystem();
        IReadFile* file = files->createAndOpenFile(path.c_str());
        return file ? std::string("<opened>") : std::string(files->describeOpenFailure(path.c_str()).c_str());
    });
}

} // namespace

// A file that does not open is named with its reason, and is not there; a
// file that opens has none. Files past 2^31-1 bytes (sparse here, so they cost no disk) are
// refused as too large rather than sized in 32 bits: 4 GiB read as empty and
// 4 GiB + 3 as its first 3 bytes.
TEST_F(FileSystem, AFileThatCannotBeOpenedIsNamedWithItsReason)
{
    // Extends an empty file to the given size without writing data. The sizes need a 64-bit off_t.
    const auto sparse = [&](const char* name, off_t size) {
        const std::string path = dir.write(name, "");
        EXPECT_EQ(truncate(path.c_str(), size), 0) << name;
    };
    dir.write("plain.bin", "bytes");
    // A plain file used as a folder in a path. The system reports this differently from an absent
    // name, but both are described as "missing".
    dir.write("not a folder", "bytes");
    std::filesystem::create_directories(dir.path("folder.bin"));
    ASSERT_EQ(mkfifo(dir.path("pipe.bin").c_str(), 0600), 0);
    // The largest size that still opens, 2^31-1 bytes; the next file is one byte longer and is
    // refused.
    sparse("largest.bin", 0x7FFFFFFF);
    sparse("two.bin", 0x80000000LL);
    sparse("four.bin", 0x100000000LL);
    sparse("four_and_three.bin", 0x100000003LL);
    std::filesystem::create_symlink("nowhere.bin", dir.path("dangling.bin"));
    // Points at itself, so following it never reaches a file.
    std::filesystem::create_symlink("loop.bin", dir.path("loop.bin"));
    std::filesystem::create_symlink("plain.bin", dir.path("link.bin"));
    const struct
    {
        const char* name;
        std::string reason;
    } cases[] = {
        {"plain.bin", ""},
        {"link.bin", ""},
        {"largest.bin", ""},
        {"missing.bin", "missing"},
        {"not a folder/inside.bin", "missing"},
        // The link stands, so "missing" would puzzle whoever looks.
        {"dangling.bin", "a link to a missing file"},
        {"loop.bin", "a loop of links"},
        {"folder.bin", "a folder"},
        // Its open would wait for a writer for ever.
        {"pipe.bin", "not a regular file"},
        {"two.bin", "too large: 2147483648 bytes, more than the 2147483647 a file may hold"},
        {"four.bin", "too large: 4294967296 bytes, more than the 2147483647 a file may hold"},
        {"four_and_three.bin", "too large: 4294967299 bytes, more than the 2147483647 a file may hold"},
        {"", "no file name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IReadFile* file = fs->createAndOpenFile(c.name);
        EXPECT_EQ(file != nullptr, c.reason.empty());
        // No archive is mounted, so the free function that opens from disk must agree with the
        // file system on every case.
        IReadFile* direct = createReadFile(c.name);
        EXPECT_EQ(direct != nullptr, c.reason.empty());
        if (direct)
            direct->drop();
        if (file) {
            // The name is wrapped in a std::string to compare text rather than pointers. The other
            // files that open, plain.bin and the link to it, hold the 5 bytes of "bytes".
            EXPECT_EQ(file->getSize(), c.name == std::string("largest.bin") ? 0x7FFFFFFF : 5);
            file->drop();
        }
        EXPECT_EQ(fs->describeOpenFailure(c.name).c_str(), c.reason);
        // Asked without waiting on the pipe: only a file that opens is there.
        EXPECT_EQ(fs->existFile(c.name), c.reason.empty());
    }

    const std::string locked = dir.write("locked.bin", "bytes");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(reasonWithoutCapabilities(locked), "permission denied");
    // The counterpart: an ordinary file still opens without capabilities, so the refusal above
    // comes from the mode of 0.
    EXPECT_EQ(reasonWithoutCapabilities(dir.path("plain.bin")), "<opened>");
}

// An archive's entry that opens has no reason; a compressed one, which the
// archive cannot open, is named so rather than missing.
TEST_F(FileSystem, AnArchivesEntryIsNamedByWhetherTheArchiveOpensIt)
{
    dir.write("update.zip",
              test::ZipBuilder().add("data/stored.bin", "stored", 0).add("data/deflated.bin", "deflated", 8).build());
    ASSERT_TRUE(fs->addZipFileArchive("update.zip", true, false));
    EXPECT_EQ(fs->describeOpenFailure("data/stored.bin"), "");
    // The name is known but leads to nothing that opens, as there is no loose file of that name
    // yet.
    EXPECT_EQ(fs->describeOpenFailure("data/deflated.bin"), "an archive's entry that cannot be opened");
    dir.write("data/deflated.bin", "loose");
    // The reason follows the whole look-up, not the archive alone: once a loose file can stand in
    // for the compressed entry, there is no failure to describe.
    EXPECT_EQ(fs->describeOpenFailure("data/deflated.bin"), "") << "the loose file opens";
    EXPECT_EQ(fs->describeOpenFailure("data/absent.bin"), "missing");
}
