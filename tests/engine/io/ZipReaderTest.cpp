/*
 * Checks how the zip reader lists, finds and opens entries, and what it does with archives that
 * are cut short or carry false header fields. Test bytes mostly come from ZipBuilder, are turned
 * into a reader by the fixture's mount(), and are then queried through findFile, getFileInfo and
 * openFile. Two results are kept apart throughout: an entry can be listed, so that findFile gives
 * an index, and still refuse to open, which openAndRead reports as NONE. The last test covers the
 * folder reader, which answers the same calls from files on disk.
 */
#include "io/CZipReader.h"

#include "ArchiveTestSupport.h"
#include "RecordingLogger.h"
#include "TempDir.h"
#include "ZipBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;
using test::NONE;
using test::openAndRead;
using test::Ref;
using test::ZipBuilder;
using test::ZipEntry;

// GoogleTest builds a new fixture for each test, so each test starts with its own folder and with
// the archive counter at zero.
class ZipReaderTest : public testing::Test
{
protected:
    // The counter gives every mounted archive its own file name, so a test can hold several
    // readers at once without one archive replacing another. The first mount in a test is
    // archive0.zip, the second archive1.zip; a test below relies on that first name.
    Ref<CZipReader> mount(const std::string& bytes, bool foldCase = true, bool dropPaths = false)
    {
        return test::mountBytes<CZipReader>(dir, "archive" + std::to_string(count++) + ".zip", bytes, foldCase,
                                            dropPaths);
    }

    // Walks the directory by index, so the result shows the reader's own order and not the order
    // in which entries were added.
    std::vector<std::string> lookupNames(CZipReader* reader)
    {
        std::vector<std::string> names;
        for (s32 i = 0; i < reader->getFileCount(); ++i)
            names.push_back(reader->getFileInfo(i)->lookupName.c_str());
        return names;
    }

    test::TempDir dir;
    int count = 0;
};

// -- look-up ----------------------------------------------------------------

TEST_F(ZipReaderTest, FoldCaseDecidesWhichSpellingsFind)
{
    // The names differ in case on purpose: one upper, one lower, and one with the byte 0xC9 around
    // a plain T. A hex escape takes in every hex digit that follows it, so the letter after it
    // must not be one of A to F.
    const std::string zip =
        ZipBuilder().add("B.TXT", "bee").add("a.txt", "ay").add("\xC9T\xC9.TXT", "accent").build();
    struct Case
    {
        // Used both for mounting and for reading the expectation: the same request may succeed
        // with folding and fail without it, as "b.txt" does.
        bool foldCase;
        const char* request;
        std::string expected;
    } cases[] = {
        {true, "b.txt", "bee"},
        {true, "B.txt", "bee"},
        {true, "B.TXT", "bee"},
        {true, "A.TXT", "ay"},
        // Only 'A'..'Z' fold: an accented capital stays what it is.
        {true, "\xC9t\xC9.txt", "accent"},
        {true, "\xE9t\xE9.txt", NONE},
        {false, "b.txt", NONE},
        {false, "B.TXT", "bee"},
        {false, "a.txt", "ay"},
        {false, "A.txt", NONE},
        {false, "\xC9T\xC9.TXT", "accent"},
        {false, nullptr, NONE},
    };
    for (const Case& c : cases) {
        // A null request is one of the cases, and appending a null pointer to a std::string is
        // undefined, hence the substitute text.
        SCOPED_TRACE(std::string(c.foldCase ? "fold " : "keep ") + (c.request ? c.request : "(null)"));
        Ref<CZipReader> reader = mount(zip, c.foldCase, false);
        ASSERT_TRUE(reader);
        EXPECT_EQ(openAndRead(reader.get(), c.request), c.expected);
        // Ties the two ways of asking together: findFile must give an index exactly when the entry
        // can be read, and a negative number otherwise, also for the null request.
        EXPECT_EQ(reader->findFile(c.request) >= 0, c.expected != NONE);
    }

    // The stored names themselves are folded.
    Ref<CZipReader> folded = mount(zip, true, false);
    // "b.txt" was stored as "B.TXT", so finding it could also be explained by a comparison that
    // ignores case. The check of fullName below rules that out.
    const s32 b = folded->findFile("b.txt");
    ASSERT_GE(b, 0);
    EXPECT_STREQ(folded->getFileInfo(b)->fullName.c_str(), "b.txt");
}

TEST_F(ZipReaderTest, DropPathsFindsEntriesByTheirLastPart)
{
    // Two entries share the last part "one.png", so with paths dropped they compete for one
    // look-up name, while "c.txt" has no rival.
    const std::string zip = ZipBuilder().add("x/one.png", "X").add("y/one.png", "Y").add("a/b/c.txt", "C").build();

    Ref<CZipReader> dropping = mount(zip, true, true);
    const s32 found = dropping->findFile("one.png");
    ASSERT_GE(found, 0);
    // The folder in the request plays no part once paths are dropped: "z/one.png" names a folder
    // that is not in the archive and still gives the same index as "one.png". Both kinds of slash
    // are cut, and case is folded as well.
    for (const char* request : {"z/one.png", "z\\one.png", "x/one.png", "y/one.png", "ONE.PNG"})
        EXPECT_EQ(dropping->findFile(request), found) << request;
    // Which twin answers is fixed by the sorted order, whichever it is.
    const std::string twin = dropping->getFileInfo(found)->fullName.c_str();
    EXPECT_TRUE(twin == "x/one.png" || twin == "y/one.png");
    // The content must belong to the entry whose fullName was reported, so index and data cannot
    // come from different twins.
    EXPECT_EQ(openAndRead(dropping.get(), "one.png"), twin == "x/one.png" ? "X" : "Y");

    // A failed look-up passes -1 on to getFileInfo, which answers null for it, so the assertion
    // below catches both failures.
    const SZipFileEntry* c = dropping->getFileInfo(dropping->findFile("c.txt"));
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->lookupName.c_str(), "c.txt");
    EXPECT_STREQ(c->directory.c_str(), "a/b/");
    EXPECT_STREQ(c->fullName.c_str(), "a/b/c.txt");

    Ref<CZipReader> keeping = mount(zip, true, false);
    // With paths kept, the last part alone is not a name, and a wrong folder is no longer ignored.
    EXPECT_EQ(keeping->findFile("one.png"), -1);
    EXPECT_EQ(keeping->findFile("z/one.png"), -1);
    EXPECT_EQ(openAndRead(keeping.get(), "x/one.png"), "X");
    EXPECT_EQ(openAndRead(keeping.get(), "y/one.png"), "Y");
    // Paths kept: the look-up name is the whole stored name, the directory still split off.
    const SZipFileEntry* kept = keeping->getFileInfo(keeping->findFile("a/b/c.txt"));
    ASSERT_NE(kept, nullptr);
    EXPECT_STREQ(kept->lookupName.c_str(), "a/b/c.txt");
    EXPECT_STREQ(kept->directory.c_str(), "a/b/");
}

TEST_F(ZipReaderTest, SeparatorRulesDifferForStoredAndRequestedNames)
{
    // One name has a backslash inside it, the other a slash as its first character; both are
    // places where cutting a stored name and cutting a request could disagree.
    const std::string zip = ZipBuilder().add("dir\\file", "back").add("/top.txt", "top").build();

    // A stored '\' is part of the name, yet every request is cut after one.
    Ref<CZipReader> dropping = mount(zip, true, true);
    // With paths dropped, the request "dir\file" is cut to "file", but the entry is still listed
    // as "dir\file", so they never meet. "file" and "dir/file" end up as the same "file" and fail
    // the same way.
    for (const char* request : {"dir\\file", "file", "dir/file"})
        EXPECT_EQ(dropping->findFile(request), -1) << request;
    // A separator in first place does not cut.
    EXPECT_EQ(openAndRead(dropping.get(), "/top.txt"), "top");
    // The leading slash stays part of the look-up name, so the name without it is a different one.
    EXPECT_EQ(dropping->findFile("top.txt"), -1);
    const SZipFileEntry* top = dropping->getFileInfo(dropping->findFile("/top.txt"));
    ASSERT_NE(top, nullptr);
    EXPECT_STREQ(top->lookupName.c_str(), "/top.txt");
    // Since nothing was cut off, there is no directory part either.
    EXPECT_STREQ(top->directory.c_str(), "");

    Ref<CZipReader> keeping = mount(zip, true, false);
    // Without path dropping the request is not cut, so it equals the stored name and the entry can
    // be reached after all.
    EXPECT_EQ(openAndRead(keeping.get(), "dir\\file"), "back");
}

TEST_F(ZipReaderTest, DirectoryIsSortedBySignedBytesAndSearchedByHalving)
{
    // The names are added out of order, so a correct result must come from sorting. Read as signed
    // bytes, 0x80 is -128 and 0xE9 is -23, while 'B' is 66 and 'a' is 97. Folding is off below
    // because it would turn "B" into a second "b".
    const std::string zip = ZipBuilder()
                                .add("b", "1")
                                .add("\xE9", "2")
                                .add("ab", "3")
                                .add("a", "4")
                                .add("B", "5")
                                .add("\x80z", "6")
                                .add("abc", "7")
                                .build();
    Ref<CZipReader> reader = mount(zip, false, false);
    // Bytes 0x80..0xFF are negative, so they come first; a prefix sorts before its extensions.
    const std::vector<std::string> expected = {"\x80z", "\xE9", "B", "a", "ab", "abc", "b"};
    EXPECT_EQ(lookupNames(reader.get()), expected);
    // A search by halving works only if it compares names the same way as the sort did. Looking up
    // every name, those with negative bytes included, would show a difference between the two
    // orders.
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(reader->findFile(expected[i].c_str()), static_cast<s32>(i));
    // "aa" would belong between "a" and "ab", so the search has to end between two neighbours
    // without settling for either.
    EXPECT_EQ(reader->findFile("aa"), -1);
    EXPECT_EQ(reader->findFile(""), -1);

    // Many entries in reverse order: every one found at the index holding it.
    ZipBuilder many;
    std::vector<std::string> names;
    for (int i = 299; i >= 0; --i) {
        // 7919 leaves 919 modulo 1000, which shares no factor with 1000, so the 300 numbers are
        // all different. For i = 299 the product is 2367781 and the name "f781.png".
        std::string name = "f" + std::to_string(i * 7919 % 1000) + (i % 3 ? ".png" : ".xml");
        if (i % 11 == 0)
            name = "\xF0" + name;
        // The names are kept in the order they were added, apart from the reader, so that the
        // look-ups below do not depend on its sorting.
        names.push_back(name);
        // Each entry holds its own name as data.
        many.add(name, name);
    }
    Ref<CZipReader> big = mount(many.build(), false, false);
    ASSERT_EQ(big->getFileCount(), 300);
    // Strictly smaller, not just smaller or equal: this shows the order and also that no name
    // occurs twice.
    for (s32 i = 1; i < big->getFileCount(); ++i)
        EXPECT_TRUE(big->getFileInfo(i - 1)->lookupName < big->getFileInfo(i)->lookupName);
    for (const std::string& name : names) {
        const s32 at = big->findFile(name.c_str());
        ASSERT_GE(at, 0) << name;
        EXPECT_STREQ(big->getFileInfo(at)->lookupName.c_str(), name.c_str());
    }
    EXPECT_EQ(big->findFile("f0.pn"), -1);
    // Valid indices run from 0 to 299. One step outside on either side gives null, which other
    // tests here use when they pass a findFile result straight to getFileInfo.
    EXPECT_EQ(big->getFileInfo(300), nullptr);
    EXPECT_EQ(big->getFileInfo(-1), nullptr);
}

// -- opening ------------------------------------------------------------------

TEST_F(ZipReaderTest, OpenedEntryIsAnIndependentWindowThatOutlivesTheReader)
{
    // A second entry follows the five bytes, so a read that ignored the end of the window would
    // return more bytes from the archive.
    const std::string zip = ZipBuilder().add("Dir/Five.BIN", "12345").add("next.txt", "after").build();
    Ref<CZipReader> reader = mount(zip, true, false);
    // This was the first mount of the test, hence the number 0 in the name.
    EXPECT_EQ(std::string(reader->getArchiveFileName()), dir.path("archive0.zip"));

    // Two windows on the same entry, asked for in different spellings. Each must keep its own
    // position, which the interleaved reads below depend on.
    Ref<IReadFile> a(reader->openFile("DIR/FIVE.bin"));
    Ref<IReadFile> b(reader->openFile("dir/five.bin"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->getSize(), 5);
    // The opened file carries the folded stored name, not the spelling of the request.
    EXPECT_STREQ(a->getFileName(), "dir/five.bin");

    char buf[16] = {};
    EXPECT_EQ(a->read(buf, 2), 2);
    EXPECT_EQ(std::string(buf, 2), "12");
    EXPECT_EQ(b->read(buf, 10), 5);
    EXPECT_EQ(std::string(buf, 5), "12345");
    // Reading all of b in between has not moved a, which still stands after its first two bytes.
    EXPECT_EQ(a->getPos(), 2);
    // Ten bytes are asked for and three are left, so the count returned is 3; the next read at the
    // end gives 0 and no error.
    EXPECT_EQ(a->read(buf, 10), 3);
    EXPECT_EQ(std::string(buf, 3), "345");
    EXPECT_EQ(a->read(buf, 10), 0);

    // Dropping the reader leaves the windows their own hold on the archive.
    reader.reset();
    ASSERT_TRUE(b->seek(1));
    EXPECT_EQ(b->read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "234");
    // The third argument is the position to read from. The window stands at 4 after the seek and
    // the read before, yet this read starts again at 0 and gives "123".
    EXPECT_EQ(b->read(buf, 3, 0), 3);
    EXPECT_EQ(std::string(buf, 3), "123");
}

TEST_F(ZipReaderTest, CompressedEntriesAreListedButDoNotOpen)
{
    // The third argument of add is the compression method from the zip format. 8 is deflate;
    // entries without the argument are stored as they are.
    const std::string zip = ZipBuilder()
                                .add("packed.txt", "\x78\x9c garbage", 8)
                                .add("odd.txt", "method twelve", 12)
                                .add("plain.txt", "plain")
                                .build();
    Ref<CZipReader> reader = mount(zip);
    ASSERT_EQ(reader->getFileCount(), 3);
    EXPECT_GE(reader->findFile("packed.txt"), 0);
    EXPECT_GE(reader->findFile("odd.txt"), 0);
    EXPECT_EQ(openAndRead(reader.get(), "packed.txt"), NONE);
    EXPECT_EQ(openAndRead(reader.get(), "odd.txt"), NONE);
    // The plain entry comes after the two that do not open, so their data must have been stepped
    // over by the right amount.
    EXPECT_EQ(openAndRead(reader.get(), "plain.txt"), "plain");
}

TEST_F(ZipReaderTest, OnlyUnknownMethodsAreLoggedByTheirLookUpName)
{
    // A Zip64 entry with stored data: it does not open either, but for a reason other than its
    // method, so it must leave no line in the log.
    ZipEntry piped;
    piped.name = "-";
    piped.data = "hi\n";
    piped.zip64 = true;
    const std::string zip = ZipBuilder()
                                .add("Deflated.txt", "\x78\x9c garbage", 8)
                                .add("sub/Odd.BIN", "method twelve", 12)
                                .add("other/LZMA.txt", "method fourteen", 14)
                                .add("plain.txt", "plain")
                                .add(piped)
                                .build();
    Ref<CZipReader> reader = mount(zip, true, true);

    // Attached after the mount, so the lines counted below come from opening entries and not from
    // reading the directory.
    test::AttachedLogger log;
    for (const char* name : {"deflated.txt", "odd.bin", "lzma.txt", "plain.txt", "-", "absent.txt"})
        openAndRead(reader.get(), name);

    const char* const logged[] = {"odd.bin", "lzma.txt"};
    // Six names are asked for and two lines expected: neither the deflated entry, nor the Zip64
    // one, nor the absent name logs anything. It is an assertion because the loop below indexes
    // the lines.
    ASSERT_EQ(log.lines().size(), std::size(logged));
    for (size_t i = 0; i < std::size(logged); ++i) {
        SCOPED_TRACE(logged[i]);
        EXPECT_EQ(log.lines()[i].text, "file has unsupported compression method.");
        // The hint is the look-up name: "sub/Odd.BIN" is logged as "odd.bin", folded and without
        // its folder.
        EXPECT_EQ(log.lines()[i].hint, logged[i]);
        EXPECT_EQ(log.lines()[i].level, ELL_ERROR);
    }
}

TEST_F(ZipReaderTest, ArchiveInsideAnArchiveReadsThroughTheWindow)
{
    const std::string inner = ZipBuilder().add("deep.txt", "from inside").add("x.txt", "x").build();
    // The leading entry keeps the inner archive away from position 0. Its header starts at 30 + 8
    // + 5 = 43 and its data at 43 + 30 + 9 = 82, so inner offsets taken as outer ones would land
    // in the wrong place.
    const std::string outer = ZipBuilder().add("lead.txt", "first").add("inner.zip", inner).build();
    Ref<CZipReader> reader = mount(outer);
    Ref<IReadFile> window(reader->openFile("inner.zip"));
    ASSERT_TRUE(window);

    // The reader takes any IReadFile, so a window serves as an archive file, and its entry name
    // becomes the archive's name.
    Ref<CZipReader> nested(new CZipReader(window.get(), true, false));
    EXPECT_STREQ(nested->getArchiveFileName(), "inner.zip");
    EXPECT_EQ(openAndRead(nested.get(), "deep.txt"), "from inside");
    EXPECT_EQ(openAndRead(nested.get(), "x.txt"), "x");
}

TEST_F(ZipReaderTest, ArchivesWrittenByTheZipToolRead)
{
    // The shell's "command -v" fails when the tool is missing; the test is then skipped and not
    // counted as a failure.
    if (std::system("command -v zip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "zip is not installed";
    dir.write("src/Data/Level.xml", "<level/>");
    dir.write("src/readme", "read me");
    // Running inside src makes the tool store "Data/Level.xml" without the temporary path in
    // front. The quotes keep a path with spaces in one piece.
    const std::string cd = "cd '" + dir.path("src") + "' && ";
    // -0 stores without compressing, which matters because compressed entries do not open; -X
    // leaves out extra file attributes.
    ASSERT_EQ(std::system((cd + "zip -0 -X -q ../plain.zip Data/Level.xml readme").c_str()), 0);
    // Written to a pipe, the tool flags every entry with a trailing data descriptor.
    ASSERT_EQ(std::system((cd + "zip -0 -X -q -fz- - Data/Level.xml readme | cat > ../streamed.zip").c_str()), 0);
    // Data from standard input, entry "-", gets Zip64 sizes, which are not read.
    ASSERT_EQ(std::system((cd + "printf 'hi\\n' | zip -0 -X -q ../stdin.zip - Data/Level.xml readme").c_str()), 0);

    const struct
    {
        const char* name;
        s32 entries;
    } archives[] = {{"plain.zip", 2}, {"streamed.zip", 2}, {"stdin.zip", 3}};
    for (const auto& archive : archives) {
        SCOPED_TRACE(archive.name);
        Ref<IReadFile> file(createReadFile(dir.path(archive.name).c_str()));
        ASSERT_TRUE(file);
        Ref<CZipReader> reader(new CZipReader(file.get(), true, false));
        EXPECT_EQ(reader->getFileCount(), archive.entries);
        // Holds for all three archives: two have no entry "-", and in the third it is listed as
        // one of three but does not open.
        EXPECT_EQ(openAndRead(reader.get(), "-"), NONE);
        EXPECT_EQ(openAndRead(reader.get(), "DATA/LEVEL.XML"), "<level/>");
        EXPECT_EQ(openAndRead(reader.get(), "readme"), "read me");
    }
}

// -- damaged and hostile archives ---------------------------------------------

TEST_F(ZipReaderTest, ForeignFilesGiveAnEmptyDirectory)
{
    // A reader without a file must still answer every call, as an archive with no entries.
    Ref<CZipReader> none(new CZipReader(nullptr, true, false));
    EXPECT_EQ(none->getFileCount(), 0);
    EXPECT_STREQ(none->getArchiveFileName(), "");
    EXPECT_EQ(none->openFile("a"), nullptr);

    // Ordinary text, no bytes, three of the four bytes of a local header signature, and a bare end
    // record of 4 + 18 = 22 bytes, the smallest valid zip file. The lengths are given explicitly
    // because the pieces are raw bytes.
    const std::string foreign[] = {
        "just a plain text file\n",
        "",
        std::string("PK\x03", 3),
        std::string("PK\x05\x06", 4) + std::string(18, '\0'),
        ZipBuilder().build(),
    };
    for (const std::string& bytes : foreign) {
        Ref<CZipReader> reader = mount(bytes);
        ASSERT_TRUE(reader);
        EXPECT_EQ(reader->getFileCount(), 0);
        EXPECT_EQ(reader->findFile("just a plain text file"), -1);
        EXPECT_EQ(reader->findFile(nullptr), -1);
        EXPECT_EQ(reader->openFile(nullptr), nullptr);
    }
}

TEST_F(ZipReaderTest, EveryTruncationKeepsTheEntriesBeforeTheCut)
{
    // The middle entry is empty, so its data starts and ends where the third header begins.
    const std::vector<std::pair<std::string, std::string>> files = {
        {"one.txt", "first entry"}, {"two.txt", ""}, {"three.txt", "third entry data"}};
    ZipBuilder builder;
    std::vector<size_t> headerAt, dataAt;
    size_t at = 0;
    for (const auto& f : files) {
        builder.add(f.first, f.second);
        headerAt.push_back(at);
        // A local header has 30 fixed bytes, then the name, then the data. So "one.txt" has data
        // at 37 to 48, "two.txt" a header at 48 and its data position at 85, and "three.txt" a
        // header at 85 and data at 124 to 140.
        dataAt.push_back(at + 30 + f.first.size());
        at = dataAt.back() + f.second.size();
    }
    const std::string zip = builder.build();

    // Runs up to and including the full size. Cuts from 140 on damage only what follows the
    // entries, and all three must still be listed and read.
    for (size_t cut = 0; cut <= zip.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        Ref<CZipReader> reader = mount(zip.substr(0, cut));
        ASSERT_TRUE(reader);
        s32 expectedCount = 0;
        for (size_t i = 0; i < files.size(); ++i) {
            // A whole signature lists an entry: the rest of a short header reads as zeros.
            const bool listed = headerAt[i] + 4 <= cut;
            if (listed)
                ++expectedCount;
            // When the cut falls inside the header or name, the name may be incomplete, so the
            // entry is counted but not looked up.
            if (!listed || dataAt[i] > cut)
                continue;
            // Data cut short still reads, up to the end of the file.
            const std::string& data = files[i].second;
            // With a cut at 40, "one.txt" has 40 - 37 = 3 of its 11 bytes and must read as "fir".
            const size_t present = std::min(data.size(), cut - dataAt[i]);
            EXPECT_EQ(openAndRead(reader.get(), files[i].first.c_str()), data.substr(0, present));
        }
        EXPECT_EQ(reader->getFileCount(), expectedCount);
    }
}

TEST_F(ZipReaderTest, LongNamesAreCutToTheNameBuffer)
{
    // The buffer keeps 1023 characters, so the first two lengths stay whole and 1024 loses one.
    // 65535 is the largest length the 16-bit field of the header can hold.
    for (size_t length : {1022u, 1023u, 1024u, 2000u, 65535u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        // The second entry shows that the scan steps over the full stored name and not just over
        // the part that was kept.
        const std::string zip = ZipBuilder().add(name, "long").add("after.txt", "after").build();
        Ref<CZipReader> reader = mount(zip, false, false);
        ASSERT_EQ(reader->getFileCount(), 2);
        const std::string kept = name.substr(0, std::min<size_t>(length, 1023));
        EXPECT_EQ(openAndRead(reader.get(), kept.c_str()), "long");
        EXPECT_EQ(openAndRead(reader.get(), "after.txt"), "after");
    }
}

TEST_F(ZipReaderTest, HeaderFieldsThatLieFailCleanly)
{
    // Puts the false entry between two good ones. "lead.txt" takes 30 + 8 + 4 = 42 bytes, so the
    // false header always starts at 42, and "tail.txt" shows whether the scan got past it.
    auto lying = [](ZipEntry e) {
        return ZipBuilder().add("lead.txt", "lead").add(e).add("tail.txt", "tail").build();
    };

    // A name running past the end of the file: what was there is the name.
    {
        ZipEntry e;
        e.name = "short";
        e.nameLength = 0xFFFF;
        Ref<CZipReader> reader = mount(lying(e), false, false);
        EXPECT_EQ(openAndRead(reader.get(), "lead.txt"), "lead");
        // The two are the lead and the false entry; the tail's header was swallowed as part of the
        // name.
        EXPECT_EQ(reader->getFileCount(), 2);
        EXPECT_EQ(reader->findFile("tail.txt"), -1);
    }
    // Extra field running past the end: listed, nothing to read.
    {
        ZipEntry e;
        e.name = "extra.bin";
        e.extra = std::string(4, 'e');
        e.data = "data";
        std::string zip = lying(e);
        // Bytes 28 and 29 of the header at 42 hold the length of the extra field. Setting both to
        // 0xFF claims 65535 bytes where 4 were written, so the data would start beyond the end of
        // the file.
        zip[30 + 8 + 4 + 28] = '\xFF';
        zip[30 + 8 + 4 + 29] = '\xFF';
        Ref<CZipReader> reader = mount(zip, false, false);
        EXPECT_EQ(reader->getFileCount(), 2);
        EXPECT_EQ(openAndRead(reader.get(), "extra.bin"), "");
        EXPECT_EQ(openAndRead(reader.get(), "lead.txt"), "lead");
    }
    // A size beyond any 32-bit file: listed, ends the scan, cannot be opened.
    for (uint32_t size : {0xFFFFFFF0u, 0x80000000u}) {
        ZipEntry e;
        e.name = "huge.bin";
        e.data = "abc";
        // As signed 32-bit numbers the two sizes are -16 and -2147483648, so a step to the next
        // header based on them would go backwards.
        e.compressedSize = size;
        Ref<CZipReader> reader = mount(lying(e), false, false);
        EXPECT_EQ(reader->getFileCount(), 2);
        EXPECT_GE(reader->findFile("huge.bin"), 0);
        EXPECT_EQ(openAndRead(reader.get(), "huge.bin"), NONE);
        EXPECT_EQ(reader->findFile("tail.txt"), -1);
    }
    // A window that would end past the 32-bit range cannot be addressed.
    for (uint32_t size : {0x7FFFFFFFu, 0x7FFFFFF0u}) {
        ZipEntry e;
        e.name = "edge.bin";
        e.data = "abc";
        // The data starts at 42 + 30 + 8 = 80. Even the smaller size ends at 0x7FFFFFF0 + 80 =
        // 0x80000040, past the largest signed 32-bit number.
        e.compressedSize = size;
        Ref<CZipReader> reader = mount(lying(e), false, false);
        EXPECT_EQ(reader->getFileCount(), 2);
        EXPECT_EQ(openAndRead(reader.get(), "edge.bin"), NONE);
    }
    // A size past the end that still fits a window: the reads come up short.
    {
        ZipEntry e;
        e.name = "big.bin";
        e.data = "abc";
        // Here the data starts at 79, and 0x7FFFFF00 + 79 = 0x7FFFFF4F still fits, so the entry
        // opens.
        e.compressedSize = 0x7FFFFF00;
        const std::string zip = lying(e);
        Ref<CZipReader> reader = mount(zip, false, false);
        EXPECT_EQ(reader->getFileCount(), 2);
        Ref<IReadFile> big(reader->openFile("big.bin"));
        ASSERT_TRUE(big);
        // The size is the one the header claims, not what the file holds, so a caller must go by
        // the count each read returns.
        EXPECT_EQ(big->getSize(), 0x7FFFFF00);
        // Everything from the entry's data to the end of the file.
        EXPECT_EQ(test::readRest(big.get()), zip.substr(42 + 30 + 7));
    }
}

TEST_F(ZipReaderTest, DataDescriptorEntriesAreSizedFromTheCentralDirectory)
{
    // In the zip format a data descriptor follows the data and holds sizes not known when the
    // header was written. Its signature is optional, so both forms are built.
    auto described = [](const std::string& name, const std::string& data, bool signature, uint16_t method = 0) {
        ZipEntry e;
        e.name = name;
        e.data = data;
        e.method = method;
        e.flags = ZipBuilder::DATA_DESCRIPTOR;
        e.descriptorSignature = signature;
        return e;
    };
    ZipBuilder builder;
    // Ordinary entries at both ends, and between them stored, compressed and empty ones with a
    // descriptor. The last one is reached only if every descriptor before it was stepped over
    // correctly.
    builder.add("first.txt", "first")
        .add(described("signed.txt", "with signature", true))
        .add(described("bare.txt", "without signature", false))
        .add(described("packed.txt", "deflated bytes", true, 8))
        .add(described("empty.txt", "", true))
        .add("last.txt", "last");

    Ref<CZipReader> reader = mount(builder.build());
    EXPECT_EQ(reader->getFileCount(), 6);
    EXPECT_EQ(openAndRead(reader.get(), "first.txt"), "first");
    EXPECT_EQ(openAndRead(reader.get(), "signed.txt"), "with signature");
    EXPECT_EQ(openAndRead(reader.get(), "bare.txt"), "without signature");
    EXPECT_GE(reader->findFile("packed.txt"), 0);
    EXPECT_EQ(openAndRead(reader.get(), "packed.txt"), NONE);
    EXPECT_EQ(openAndRead(reader.get(), "empty.txt"), "");
    EXPECT_EQ(openAndRead(reader.get(), "last.txt"), "last");

    // Without a central directory such an entry cannot be sized: the scan stops there.
    Ref<CZipReader> cut = mount(builder.build(false));
    // The same builder is used again without the central directory. The count of 1 shows that the
    // entry at which the scan stops is itself left out.
    EXPECT_EQ(cut->getFileCount(), 1);
    EXPECT_EQ(openAndRead(cut.get(), "first.txt"), "first");
    EXPECT_EQ(cut->findFile("signed.txt"), -1);
}

TEST_F(ZipReaderTest, Zip64EntriesAreListedUnopenableAndHideNothingAfterThem)
{
    // As the zip tool writes data it reads from a pipe.
    auto piped = [](const std::string& name, uint16_t flags, bool signature) {
        ZipEntry e;
        e.name = name;
        e.data = "hi\n";
        e.zip64 = true;
        e.flags = flags;
        e.descriptorSignature = signature;
        return e;
    };
    // The three places a Zip64 entry can leave its sizes here; the expectations are the same for
    // each.
    const struct
    {
        const char* why;
        uint16_t flags;
        bool signature;
    } cases[] = {
        {"sizes in the extra field", 0, true},
        {"sizes in a 64-bit descriptor", ZipBuilder::DATA_DESCRIPTOR, true},
        {"64-bit descriptor without its signature", ZipBuilder::DATA_DESCRIPTOR, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ZipBuilder builder;
        // A Zip64 entry comes first and another in the middle, each followed by a plain one, so
        // the scan has to recover twice.
        builder.add(piped("-", c.flags, c.signature))
            .add("good.txt", "good")
            .add(piped("again.bin", c.flags, c.signature))
            .add("last.txt", "last");

        Ref<CZipReader> reader = mount(builder.build());
        EXPECT_EQ(reader->getFileCount(), 4);
        EXPECT_GE(reader->findFile("-"), 0);
        EXPECT_EQ(openAndRead(reader.get(), "-"), NONE);
        EXPECT_EQ(openAndRead(reader.get(), "again.bin"), NONE);
        EXPECT_EQ(openAndRead(reader.get(), "good.txt"), "good");
        EXPECT_EQ(openAndRead(reader.get(), "last.txt"), "last");

        // Without a central directory nothing says where the next entry starts.
        Ref<CZipReader> cut = mount(builder.build(false));
        // Unlike the descriptor entries in the test before, the Zip64 entry is itself listed when
        // the scan ends at it.
        EXPECT_EQ(cut->getFileCount(), 1);
        EXPECT_EQ(openAndRead(cut.get(), "-"), NONE);
        EXPECT_EQ(cut->findFile("good.txt"), -1);
    }
}

TEST_F(ZipReaderTest, InputsOnceFoundByFuzzingStayHarmless)
{
    struct Case
    {
        const char* why;
        const char* hex;
        // The expected number of entries in the directory, and below it how many of them open.
        s32 listed;
        s32 opened;
    } cases[] = {
        // Size 0x7FFFFFFF at data position 45: the window's last byte lay past the 32-bit range.
        {"window end overflow",
         "504b03040000000000000021612a744f0000ffffff7f000000004b698bda8b8b8b8b8b757474ff747474748b5c", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Folding is set to the opposite of dropping, so two runs try each option both on and off.
        for (bool drop : {false, true}) {
            Ref<CZipReader> reader = mount(test::fromHex(c.hex), !drop, drop);
            EXPECT_EQ(reader->getFileCount(), c.listed);
            EXPECT_EQ(test::openEveryEntry(reader.get()), c.opened);
        }
    }
}

// -- folder archives ----------------------------------------------------------

TEST_F(ZipReaderTest, FolderArchiveOpensFilesBelowItsPath)
{
    dir.write("data/a.txt", "disk a");
    dir.write("data/sub/b.txt", "disk b");

    // Both options are switched on, so that the checks below can show they have no effect on a
    // folder.
    Ref<CUnZipReader> folder(new CUnZipReader(nullptr, dir.path("data").c_str(), true, true));
    EXPECT_EQ(std::string(folder->getBasePath().c_str()), dir.path("data") + "/");
    EXPECT_STREQ(folder->getArchiveFileName(), "");
    // The files on disk are not listed, so a folder cannot be walked by index.
    EXPECT_EQ(folder->getFileCount(), 0);

    Ref<IReadFile> a(folder->openFile("a.txt"));
    ASSERT_TRUE(a);
    // The opened file is named as it was requested, without the base path.
    EXPECT_STREQ(a->getFileName(), "a.txt");
    EXPECT_EQ(test::readRest(a.get()), "disk a");
    EXPECT_EQ(openAndRead(folder.get(), "sub/b.txt"), "disk b");

    // Neither folding nor path dropping applies to a folder.
    EXPECT_EQ(folder->findFile("a.txt"), 1);
    // Two different files both answer 1, so for a folder the result means found and is not an
    // index for getFileInfo.
    EXPECT_EQ(folder->findFile("sub/b.txt"), 1);
    // Folding would have turned this into "a.txt" and found it. The check needs a file system that
    // tells upper and lower case apart.
    EXPECT_EQ(folder->findFile("A.TXT"), -1);
    EXPECT_EQ(folder->findFile("b.txt"), -1);
    EXPECT_EQ(folder->findFile("missing.txt"), -1);

    // Through the base class, as the file system's search calls it.
    CZipReader* asZip = folder.get();
    // The call must reach the folder's own way of opening although the pointer is of the base
    // type; a search of the listed entries would find none.
    EXPECT_EQ(openAndRead(asZip, "a.txt"), "disk a");

    struct Case
    {
        std::string given;
        std::string stored;
    } paths[] = {{"data", "data/"}, {"data/", "data/"}, {"data\\", "data\\"}, {"", "/"}};
    // A slash is added unless the path already ends in one of either kind, so "data\" stays as it
    // is. An empty path becomes "/".
    for (const Case& c : paths) {
        Ref<CUnZipReader> f(new CUnZipReader(nullptr, c.given.c_str(), false, false));
        EXPECT_EQ(std::string(f->getBasePath().c_str()), c.stored) << c.given;
    }
}

} // namespace
