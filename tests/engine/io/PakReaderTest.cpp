/*
 * Builds small pak archives byte by byte, mounts them through CPakReader and checks what is
 * listed, found and read back. PakBuilder gathers records, a test may then override single header
 * or record values, and build lays out a 12-byte header, the data and a directory of 64-byte
 * records. The fixture's mount puts those bytes in a file of their own and returns a reader on it.
 * The earlier tests cover names, order and reading; the later ones give false positions, lengths
 * and cut files, and expect entries to be left out, refused or read short.
 */
#include "io/CPakReader.h"

#include "ArchiveTestSupport.h"
#include "TempDir.h"
#include "ZipBuilder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace vuz;
using namespace vuz::io;
using test::NONE;
using test::openAndRead;
using test::putLE32;
using test::Ref;

// An override changes only the number in the directory: the data is still written whole at its
// true place, so a test can make the two disagree.
struct PakRecord
{
    std::string name;
    std::string data;
    // Written in place of the true values.
    std::optional<int32_t> position;
    std::optional<int32_t> length;
};

// Header, the entries' data one after another, then the directory.
struct PakBuilder
{
    std::vector<PakRecord> records;
    std::string tag = "PACK";
    // Changes the header only. The directory still follows the data, so another value makes the
    // reader start inside it, past it or before the file.
    std::optional<int32_t> directoryPosition;
    std::optional<int32_t> directoryLength;

    PakBuilder& add(const std::string& name, const std::string& data)
    {
        records.push_back({name, data, {}, {}});
        return *this;
    }

    std::string build() const
    {
        std::string body;
        std::vector<uint32_t> positions;
        for (const PakRecord& r : records) {
            // Taken before the data is appended, so it is the entry's own start: 12 for the first,
            // and 17 for the second when the first holds 5 bytes.
            positions.push_back(static_cast<uint32_t>(12 + body.size()));
            body += r.data;
        }
        std::string directory;
        for (size_t i = 0; i < records.size(); ++i) {
            const PakRecord& r = records[i];
            // A shorter name is padded with zeros, a longer one cut. A name of exactly 56 bytes
            // leaves no zero in the field.
            std::string name = r.name.substr(0, 56);
            name.resize(56, '\0');
            directory += name;
            // Overrides are signed so that tests can write negative values; the cast keeps their
            // bits, so -5 is stored as FB FF FF FF.
            putLE32(directory, static_cast<uint32_t>(r.position.value_or(static_cast<int32_t>(positions[i]))));
            putLE32(directory, static_cast<uint32_t>(r.length.value_or(static_cast<int32_t>(r.data.size()))));
        }
        std::string out = tag.substr(0, 4);
        out.resize(4, '\0');
        putLE32(out, static_cast<uint32_t>(directoryPosition.value_or(static_cast<int32_t>(12 + body.size()))));
        putLE32(out, static_cast<uint32_t>(directoryLength.value_or(static_cast<int32_t>(directory.size()))));
        return out + body + directory;
    }
};

class PakReaderTest : public testing::Test
{
protected:
    Ref<CPakReader> mount(const std::string& bytes, bool foldCase = true, bool dropPaths = false)
    {
        // The number goes up with each mount, so an archive does not take the file name of an
        // earlier one in the same test.
        return test::mountBytes<CPakReader>(dir, "archive" + std::to_string(count++) + ".pak", bytes, foldCase,
                                            dropPaths);
    }

    test::TempDir dir;
    int count = 0;
};

// Mixed case and two folders give folding and path dropping something to act on. The data starts
// at 12 and 17, the directory at 21.
PakBuilder levelPak()
{
    PakBuilder pak;
    pak.add("Maps/Level1.BIN", "level").add("sound/hit.wav", "hit!");
    return pak;
}

// Folding makes stored names and requests match in any case. Dropping paths ignores the folder on
// both sides, so "other/LEVEL1.bin" finds "Maps/Level1.BIN", and a backslash ends a folder as a
// slash does.
TEST_F(PakReaderTest, NamesFoldAndPathsDropAsInZipArchives)
{
    const std::string bytes = levelPak().build();
    struct Case
    {
        bool foldCase;
        bool dropPaths;
        const char* request;
        std::string expected;
    } cases[] = {
        {true, false, "maps/level1.bin", "level"},
        {true, false, "MAPS/LEVEL1.BIN", "level"},
        {true, false, "Level1.BIN", NONE},
        {true, false, "sound/hit.wav", "hit!"},
        {true, true, "level1.bin", "level"},
        {true, true, "other/LEVEL1.bin", "level"},
        {true, true, "x\\HIT.wav", "hit!"},
        {false, false, "Maps/Level1.BIN", "level"},
        {false, false, "maps/level1.bin", NONE},
        {false, true, "Level1.BIN", "level"},
        {false, true, "level1.bin", NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.request) + (c.foldCase ? " fold" : "") + (c.dropPaths ? " drop" : ""));
        Ref<CPakReader> reader = mount(bytes, c.foldCase, c.dropPaths);
        EXPECT_EQ(openAndRead(reader.get(), c.request), c.expected);
    }

    // Must come before the mount, which uses the present count and then raises it; built
    // afterwards, this would name the next archive.
    const std::string path = dir.path("archive" + std::to_string(count) + ".pak");
    Ref<CPakReader> reader = mount(bytes, true, false);
    EXPECT_EQ(std::string(reader->getArchiveFileName()), path);
    Ref<IReadFile> level(reader->openFile("maps/level1.bin"));
    ASSERT_TRUE(level);
    EXPECT_EQ(level->getSize(), 5);
    EXPECT_STREQ(level->getFileName(), "maps/level1.bin");
    const SPakFileEntry* entry = reader->getFileInfo(reader->findFile("maps/level1.bin"));
    ASSERT_NE(entry, nullptr);
    // The entry holds the folded name, not the "Maps/Level1.BIN" written in the archive, and its
    // directory keeps the closing slash.
    EXPECT_STREQ(entry->fullName.c_str(), "maps/level1.bin");
    EXPECT_STREQ(entry->directory.c_str(), "maps/");
    EXPECT_EQ(entry->position, 12);
    EXPECT_EQ(entry->length, 5);
}

TEST_F(PakReaderTest, NameFillingTheWholeFieldHasNoTerminator)
{
    const std::string longName(56, 'q');
    PakBuilder pak;
    pak.add(longName, "full").add("next", "n");
    Ref<CPakReader> reader = mount(pak.build(), false, false);
    ASSERT_EQ(reader->getFileCount(), 2);
    const s32 at = reader->findFile(longName.c_str());
    ASSERT_GE(at, 0);
    // The position follows the name directly and is 12 here, stored as 0C 00 00 00. A reader that
    // looked for a terminator would take the 0C too and give 57 characters.
    EXPECT_EQ(reader->getFileInfo(at)->fullName.size(), 56u);
    EXPECT_EQ(openAndRead(reader.get(), longName.c_str()), "full");
}

// A tag that differs only in its last two bytes is still accepted, while a change in the first two
// gives an empty listing. The length counts whole 64-byte records: 130 holds two with 2 bytes
// over, and 63 holds none.
TEST_F(PakReaderTest, TagAndDirectoryLengthDecideTheEntries)
{
    struct Case
    {
        const char* tag;
        std::optional<int32_t> directoryLength;
        s32 expected;
    } cases[] = {
        {"PACK", std::nullopt, 3},
        {"PAXX", std::nullopt, 3},
        {"PK\x03\x04", std::nullopt, 0},
        {"pACK", std::nullopt, 0},
        {"APCK", std::nullopt, 0},
        {"PACK", 130, 2},
        {"PACK", 64, 1},
        {"PACK", 63, 0},
        {"PACK", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + std::to_string(c.directoryLength.value_or(-1)));
        PakBuilder pak;
        pak.add("a", "1").add("b", "22").add("c", "333");
        pak.tag = c.tag;
        pak.directoryLength = c.directoryLength;
        Ref<CPakReader> reader = mount(pak.build());
        EXPECT_EQ(reader->getFileCount(), c.expected);
    }

    // A reader made without a file must still answer: no entries, an empty name and nothing to
    // open.
    Ref<CPakReader> none(new CPakReader(nullptr, true, false));
    EXPECT_EQ(none->getFileCount(), 0);
    EXPECT_STREQ(none->getArchiveFileName(), "");
    EXPECT_EQ(none->openFile("a"), nullptr);
}

TEST_F(PakReaderTest, DirectoryIsSortedBySignedBytes)
{
    PakBuilder pak;
    // Each entry's data is its own name, so reading it back shows that the sort kept every name
    // with its own position.
    for (const char* name : {"b", "\xE9", "ab", "a", "B", "\x80z", "abc"})
        pak.add(name, name);
    Ref<CPakReader> reader = mount(pak.build(), false, false);
    // As signed bytes 0x80 is -128 and 0xE9 is -23, so both come before "B" at 66. A name that
    // begins another comes first: "ab", then "abc".
    const std::vector<std::string> expected = {"\x80z", "\xE9", "B", "a", "ab", "abc", "b"};
    ASSERT_EQ(reader->getFileCount(), static_cast<s32>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_STREQ(reader->getFileInfo(static_cast<s32>(i))->lookupName.c_str(), expected[i].c_str());
        EXPECT_EQ(reader->findFile(expected[i].c_str()), static_cast<s32>(i));
        EXPECT_EQ(openAndRead(reader.get(), expected[i].c_str()), expected[i]);
    }
    // "aa" would sort between "a" and "ab", so the search ends among neighbours and must not
    // return one of them.
    EXPECT_EQ(reader->findFile("aa"), -1);
    EXPECT_EQ(reader->getFileInfo(static_cast<s32>(expected.size())), nullptr);
}

TEST_F(PakReaderTest, OpenedEntryIsAnIndependentWindowThatOutlivesTheReader)
{
    Ref<CPakReader> reader = mount(levelPak().build());
    Ref<IReadFile> a(reader->openFile("maps/level1.bin"));
    Ref<IReadFile> b(reader->openFile("maps/level1.bin"));
    ASSERT_TRUE(a && b);
    // Gives up the test's reference before anything is read, so the opened files must keep what
    // they need by themselves.
    reader.reset();

    char buf[8] = {};
    EXPECT_EQ(a->read(buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "lev");
    // Asks for 8 and gets 5: the window ends with the entry, though "hit!" follows in the archive.
    // That it starts at "l" shows that a's read did not move b.
    EXPECT_EQ(b->read(buf, 8), 5);
    EXPECT_EQ(std::string(buf, 5), "level");
    EXPECT_EQ(a->read(buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "el");
}

// The file is 210 bytes long. Negative and overlong lengths are expected to list all that fits up
// to its end: from at + 64 there are 128 bytes left, so two records, and from at + 150 only 42, so
// none. A position before the file or at its end lists nothing.
TEST_F(PakReaderTest, HostileDirectoryIsBoundedByTheFile)
{
    // Three records; the directory starts after 6 data bytes.
    const int32_t at = 12 + 6;
    struct Case
    {
        std::optional<int32_t> position;
        std::optional<int32_t> length;
        s32 expected;
    } cases[] = {
        {std::nullopt, -64, 3},
        {std::nullopt, -1, 3},
        {std::nullopt, INT_MIN, 3},
        {std::nullopt, 0x7FFFFFC0, 3},
        {at + 64, 64 * 3, 2},
        {at + 100, 64, 1},
        {at + 150, 64, 0},
        {-12, 64 * 3, 0},
        {INT_MIN, 64 * 3, 0},
        {INT_MAX, 64 * 3, 0},
        {at + 64 * 3, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.position.value_or(at)) + " " + std::to_string(c.length.value_or(0)));
        PakBuilder pak;
        pak.add("a", "1").add("b", "22").add("c", "333");
        pak.directoryPosition = c.position;
        pak.directoryLength = c.length;
        Ref<CPakReader> reader = mount(pak.build());
        EXPECT_EQ(reader->getFileCount(), c.expected);
        // A directory that starts in the middle of a record takes name bytes for positions and
        // lengths, so an entry may not open. Those that do are read to their end, with no
        // expectation about the content.
        for (s32 i = 0; i < reader->getFileCount(); ++i) {
            Ref<IReadFile> f(reader->openFile(i));
            if (f)
                test::readRest(f.get());
        }
    }
}

TEST_F(PakReaderTest, EntriesPointingOutsideTheFileFailCleanly)
{
    PakBuilder pak;
    pak.add("good", "good").add("negpos", "x").add("neglen", "y").add("past", "z").add("long", "tail");
    // These indexes follow the order of the add calls; the sorted order exists only in the reader.
    pak.records[1].position = -5;
    pak.records[2].length = -1;
    pak.records[3].position = 1 << 30;
    pak.records[4].length = 0x7FFFFF00;
    Ref<CPakReader> reader = mount(pak.build(), false, false);
    ASSERT_EQ(reader->getFileCount(), 5);
    EXPECT_EQ(openAndRead(reader.get(), "good"), "good");
    EXPECT_GE(reader->findFile("negpos"), 0);
    EXPECT_EQ(openAndRead(reader.get(), "negpos"), NONE);
    EXPECT_EQ(openAndRead(reader.get(), "neglen"), NONE);
    // Position 1 << 30 with length 1 is a valid window, only beyond the file: it opens and reads
    // nothing, while a negative position or length does not open.
    EXPECT_EQ(openAndRead(reader.get(), "past"), "");

    // Longer than the file: reads stop at its end, after the directory.
    Ref<IReadFile> longer(reader->openFile("long"));
    ASSERT_TRUE(longer);
    EXPECT_EQ(longer->getSize(), 0x7FFFFF00);
    const std::string rest = test::readRest(longer.get());
    EXPECT_EQ(rest.substr(0, 4), "tail");
    EXPECT_EQ(rest.size(), 4u + 5 * 64);
}

// Position plus length may reach 0x7FFFFFFF but not pass it. "edge" ends exactly there and opens,
// though it has no bytes to read; "over" ends one further and is refused. "start" keeps its true
// position 14, which is enough to push the largest length past the limit.
TEST_F(PakReaderTest, WindowsMustEndInsideTheAddressableRange)
{
    PakBuilder pak;
    pak.add("edge", "e").add("over", "o").add("start", "s");
    pak.records[0].position = 0x7FFFFFFE;
    pak.records[0].length = 1;
    pak.records[1].position = 0x7FFFFFFE;
    pak.records[1].length = 2;
    pak.records[2].length = 0x7FFFFFFF;
    Ref<CPakReader> reader = mount(pak.build(), false, false);
    EXPECT_EQ(openAndRead(reader.get(), "edge"), "");
    EXPECT_EQ(openAndRead(reader.get(), "over"), NONE);
    EXPECT_EQ(openAndRead(reader.get(), "start"), NONE);
}

TEST_F(PakReaderTest, InputsOnceFoundByFuzzingStayHarmless)
{
    // An entry that cannot be opened still counts as listed, so the two numbers may differ.
    struct Case
    {
        const char* why;
        const char* hex;
        s32 listed;
        s32 opened;
    } cases[] = {
        // Position 796094561 and length 1701995852: the window's end lay past the 32-bit range.
        {"window end overflow",
         "5041434b15000000800000006c6576656c686974214d6170732f4c6576656c31ffffffffffffffffffffffffffffffffffff"
         "ffffffffffffffffffffffffffffffff2ec20000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000000000005041434b15000000800000006c6576656c686974214d6170732f4c6572656c"
         "312e42494e003700000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
         "000000000000000000000000000000",
         2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Each input runs twice, once with names folded and paths kept, once the other way round.
        for (bool drop : {false, true}) {
            Ref<CPakReader> reader = mount(test::fromHex(c.hex), !drop, drop);
            EXPECT_EQ(reader->getFileCount(), c.listed);
            EXPECT_EQ(test::openEveryEntry(reader.get()), c.opened);
        }
    }
}

TEST_F(PakReaderTest, EveryTruncationReadsOnlyWholeRecords)
{
    PakBuilder pak;
    pak.add("one", "first").add("two", "second!").add("three", "third entry");
    const std::string bytes = pak.build();
    const size_t directoryAt = 12 + 5 + 7 + 11;
    for (size_t cut = 0; cut <= bytes.size(); ++cut) {
        SCOPED_TRACE(cut);
        Ref<CPakReader> reader = mount(bytes.substr(0, cut));
        // The check against directoryAt also keeps the unsigned subtraction from wrapping. The
        // directory starts at 35, so a cut at 98 leaves 63 bytes of it and no record, and a cut at
        // 99 leaves one.
        const s32 whole = cut < 12 || cut < directoryAt ? 0 : static_cast<s32>((cut - directoryAt) / 64);
        EXPECT_EQ(reader->getFileCount(), whole);
        for (s32 i = 0; i < reader->getFileCount(); ++i) {
            const SPakFileEntry* e = reader->getFileInfo(i);
            // The data lies ahead of the directory, so a cut that leaves a whole record has left
            // all the data too.
            EXPECT_EQ(openAndRead(reader.get(), e->lookupName.c_str()),
                      e->lookupName == "one" ? "first" : e->lookupName == "two" ? "second!" : "third entry");
        }
    }
}

} // namespace
