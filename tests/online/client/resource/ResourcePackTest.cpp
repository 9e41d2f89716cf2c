/*
 * Writes packs with the content generator and reads them back with the client's CLumoraResFile, so
 * both sides must agree on the format. A record is looked up by the hash of its name, sized, and
 * then read into a buffer of that size, which readWhole does in one go. Other tests overwrite
 * single words of a good pack to see whether Open, the lookup or the read notices. The rest covers
 * packs that cannot be opened and names the writer must refuse.
 */
#include "client/resource/CLumoraResFile.h"
#include "client/resource/PackHash.h"

#include "EndsWithin.h"
#include "WithoutCapabilities.h"
#include "online/client/ClientFileSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

using contentgen::PackMode;
using contentgen::PackRecord;
using lumora::CLumoraResFile;
using test::bytesOf;

namespace {

// The set holds a long repetitive record that compresses well, an empty one, and a name with a
// backslash.
std::vector<PackRecord> someRecords()
{
    return {{"menu.bsprite", bytesOf("menu sprite bytes")},
            {"a\\b.gtx", bytesOf(std::string(3000, 'x') + "end")},
            {"empty.bin", {}},
            {"EN.off", bytesOf("offsets")}};
}

// Reads a record as the resource layer does: sized by its stored size.
std::string readWhole(CLumoraResFile& pack, const char* name)
{
    // Each failure returns its own text starting with '<', which the test of broken packs looks
    // for. A record without a usable size is given up before any buffer is made.
    const CLumoraResFile::Entry* entry = pack.FindRecord(name);
    if (!entry)
        return "<none>";
    const int size = pack.GetRecordSize(entry);
    if (size < 0)
        return "<unsized>";
    std::string data(static_cast<std::size_t>(size), '\0');
    if (pack.ReadRecord(entry, data.data(), static_cast<unsigned>(size)) != 0)
        return "<broken>";
    return data;
}

std::uint32_t hashOf(const char* name)
{
    std::uint32_t hash = 0;
    EXPECT_TRUE(lumora::ComputePackHash(name, hash));
    return hash;
}

// Low byte first, as the pack stores its words: 7 becomes 07 00 00 00.
void put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

} // namespace

TEST(ResourcePack, NamesHashCaseAndSeparatorBlind)
{
    EXPECT_EQ(hashOf("menu.bsprite"), 0x74E90818u);
    EXPECT_EQ(hashOf("Menu.BSPRITE"), 0x74E90818u);
    EXPECT_EQ(hashOf("a/b.gtx"), hashOf("a\\b.gtx"));
    // An empty name hashes to 0 and is not refused.
    EXPECT_EQ(hashOf(""), 0u);
    // Bytes above 127 count as negative.
    EXPECT_EQ(hashOf("\xE9"), static_cast<std::uint32_t>(-23));
    std::uint32_t hash = 0;
    // 127 characters is the longest name that can be hashed; one more is refused.
    EXPECT_TRUE(lumora::ComputePackHash(std::string(127, 'a').c_str(), hash));
    EXPECT_FALSE(lumora::ComputePackHash(std::string(128, 'a').c_str(), hash));
}

TEST(ResourcePack, BothModesGiveEveryRecordBackAtItsSize)
{
    for (PackMode mode : {PackMode::Stored, PackMode::Zlib}) {
        test::ClientFiles files;
        files.writePack("test.pak", someRecords(), mode);
        CLumoraResFile pack;
        ASSERT_TRUE(pack.Open("test.pak"));
        EXPECT_EQ(pack.GetMode(), static_cast<int>(mode));
        EXPECT_EQ(pack.GetCount(), 4);
        for (const PackRecord& record : someRecords()) {
            const CLumoraResFile::Entry* entry = pack.FindRecord(record.name.c_str());
            ASSERT_NE(entry, nullptr) << record.name;
            // In both modes the size is that of the content, not of its compressed form, so it can
            // be used to make the buffer.
            EXPECT_EQ(pack.GetRecordSize(entry), static_cast<int>(record.data.size()));
            EXPECT_EQ(readWhole(pack, record.name.c_str()), test::textOf(record.data)) << record.name;
        }
        // The lookup goes by hash, so another case or separator finds the same record.
        EXPECT_EQ(readWhole(pack, "Menu.BSPRITE"), "menu sprite bytes");
        EXPECT_EQ(readWhole(pack, "a/b.gtx").size(), 3003u);
        EXPECT_EQ(readWhole(pack, "missing.gtx"), "<none>");
    }
}

TEST(ResourcePack, SearchFindsEveryRecordOfAnySize)
{
    test::ClientFiles files;
    // Empty and single-record packs and sizes around powers of two are where a search that halves
    // a sorted directory tends to miss its first or last entry.
    for (int count : {0, 1, 2, 3, 4, 5, 7, 8, 16, 33, 100}) {
        std::vector<PackRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back({"file" + std::to_string(i) + ".bin", bytesOf(std::to_string(i * 7))});
        files.writePack("many.pak", records, PackMode::Stored);
        CLumoraResFile pack;
        ASSERT_TRUE(pack.Open("many.pak"));
        for (const PackRecord& record : records)
            EXPECT_EQ(readWhole(pack, record.name.c_str()), test::textOf(record.data)) << count << " " << record.name;
        // A name that is not there must end the search with null, also in the empty pack.
        EXPECT_EQ(pack.FindRecord("file999.bin"), nullptr);
    }
}

TEST(ResourcePack, StoredRecordTooLongForTheDestinationIsLeftOut)
{
    test::ClientFiles files;
    files.writePack("test.pak", someRecords(), PackMode::Stored);
    CLumoraResFile pack;
    ASSERT_TRUE(pack.Open("test.pak"));
    char small[4] = {'k', 'e', 'e', 'p'};
    // The record has 17 bytes and the buffer 4. The call still returns 0 and copies nothing, not
    // even a part, so a result of 0 does not prove that data arrived; callers have to size the
    // buffer with GetRecordSize first.
    EXPECT_EQ(pack.ReadRecord(pack.FindRecord("menu.bsprite"), small, sizeof small), 0);
    EXPECT_EQ(std::string(small, 4), "keep");
}

TEST(ResourcePack, BrokenPacksGiveNoRecord)
{
    std::vector<std::uint8_t> good;
    std::string error;
    ASSERT_TRUE(contentgen::writeResourcePack({{"one.bin", bytesOf("first")}, {"two.bin", bytesOf("second")}},
                                              PackMode::Zlib, good, error));
    const std::string pack = test::textOf(good);
    // Records sorted by hash: which one comes first decides which offsets to spoil.
    const bool oneFirst = hashOf("one.bin") < hashOf("two.bin");
    // Byte 0 holds the count and byte 4 the mode. The offsets follow 8 bytes apart, and after the
    // two records' own comes one that marks the end of the last.
    const std::size_t firstOffset = 12, secondOffset = 20, endOffset = 28;

    struct Case
    {
        const char* what;
        std::string bytes;
        bool opens;
        const char* lost; // a record that must not be found or read
        const char* fault; // what Open finds wrong; "" for what only reading finds
    };
    std::string negative = pack;
    put32(negative, 0, static_cast<std::uint32_t>(-1));
    std::string countPastFile = pack;
    // A directory of 1000 entries would be far longer than this file, so Open must refuse it
    // before reading any entry.
    put32(countPastFile, 0, 1000);
    std::string endPastFile = pack;
    // Only the last record reaches beyond the file, so the pack still opens and the last record
    // alone is expected to be lost.
    put32(endPastFile, endOffset, static_cast<std::uint32_t>(pack.size() + 1));
    std::string backwards = pack;
    // The second offset is also where the first record ends. At 9 it lies before that record's
    // start, so the record would have a negative length.
    put32(backwards, secondOffset, 9);
    std::string corrupt = pack;
    // The end of the file belongs to the last record's compressed data, which Open does not check;
    // only reading it fails.
    corrupt[corrupt.size() - 3] ^= 0x55;
    std::string hugeSize = pack;
    const std::size_t firstRecord = static_cast<std::uint8_t>(pack[firstOffset]);
    // A record begins with its unpacked size. The huge value has to be refused before a buffer of
    // that size is asked for.
    put32(hugeSize, firstRecord, 0x7FFFFFFF);
    std::string unknownMode = pack;
    put32(unknownMode, 4, 7);

    // The names are picked by hash order, because the writer sorts the records and the offsets
    // above are spoiled by position.
    const char* last = oneFirst ? "two.bin" : "one.bin";
    const char* first = oneFirst ? "one.bin" : "two.bin";
    const Case cases[] = {
        {"a negative count", negative, false, first, "negative record count"},
        {"a directory past the file", countPastFile, false, first, "directory beyond the end of the file"},
        {"a short header", pack.substr(0, 6), false, first, "shorter than its header"},
        {"an end past the file", endPastFile, true, last, "cut short: records beyond the end of the file"},
        {"offsets running backwards", backwards, true, first, "directory out of order"},
        {"a corrupt compressed record", corrupt, true, last, ""},
        {"an unpacked size above the cap", hugeSize, true, first, ""},
        {"an unknown mode", unknownMode, true, first, "unknown storage mode"},
    };
    for (const Case& c : cases) {
        test::ClientFiles files;
        files.write("bad.pak", c.bytes);
        CLumoraResFile reader;
        EXPECT_EQ(reader.Open("bad.pak"), c.opens) << c.what;
        // A fault is reported with the pack's name in front; an empty entry in the table means
        // that Open must report none.
        EXPECT_EQ(reader.GetFault(), *c.fault ? std::string("bad.pak: ") + c.fault : "") << c.what;
        EXPECT_EQ(readWhole(reader, c.lost).front(), '<') << c.what;
        if (!c.opens) {
            // After a failed Open no count from the bad header may remain.
            EXPECT_EQ(reader.GetCount(), 0) << c.what;
        }
    }
}

// A pack that stands but does not open is not taken for an empty one (a
// folder) nor waited on (a pipe): like a missing one it finds nothing, is not
// damaged, and says why it did not open; a pack that opens says nothing.
TEST(ResourcePack, APackThatDoesNotOpenSaysWhy)
{
    test::ClientFiles files;
    files.writePack("good.pak", {{"one.bin", bytesOf("first")}}, PackMode::Stored);
    std::filesystem::create_directories(files.path("folder.pak"));
    ASSERT_EQ(mkfifo(files.path("pipe.pak").c_str(), 0600), 0);
    files.write("locked.pak", "bytes");
    // Without any permission bits the file exists but cannot be opened by an ordinary user.
    ASSERT_EQ(chmod(files.path("locked.pak").c_str(), 0), 0);
    // A fault is added to the answer, so a pack that is wrongly called damaged fails the
    // comparison.
    const auto whyNot = [](const char* name) {
        CLumoraResFile pack;
        const bool opened = pack.Open(name);
        const std::string why = opened ? "<opened>" : pack.GetOpenFailure();
        return why + (pack.GetFault().empty() ? "" : ", damaged: " + pack.GetFault());
    };
    const struct
    {
        const char* name;
        const char* why;
    } cases[] = {
        {"good.pak", "<opened>"},
        {"missing.pak", "missing"},
        {"folder.pak", "a folder"},
        {"pipe.pak", "not a regular file"},
    };
    for (const auto& c : cases) {
        // An open that waits on the pipe would never end.
        const test::EndsWithin deadline(std::string("opening ") + c.name, std::chrono::seconds(10));
        EXPECT_EQ(whyNot(c.name), c.why) << c.name;
    }
    // A privileged user may read the file despite its mode, so the question is asked with those
    // capabilities dropped.
    EXPECT_EQ(test::askedWithoutCapabilities([&] { return whyNot("locked.pak"); }), "permission denied");
}

TEST(ResourcePack, SkippedModeLeavesTheDestination)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(contentgen::writeResourcePack({{"one.bin", bytesOf("first")}}, PackMode::Stored, bytes, error));
    std::string pack = test::textOf(bytes);
    // Mode 2 is neither stored nor zlib, yet the pack opens and the read returns 0 with the
    // destination unchanged. Mode 7 in the test of broken packs is reported as a fault instead.
    put32(pack, 4, 2);
    test::ClientFiles files;
    files.write("skip.pak", pack);
    CLumoraResFile reader;
    ASSERT_TRUE(reader.Open("skip.pak"));
    char destination[5] = {'a', 'b', 'c', 'd', 'e'};
    EXPECT_EQ(reader.ReadRecord(reader.FindRecord("one.bin"), destination, sizeof destination), 0);
    EXPECT_EQ(std::string(destination, 5), "abcde");
}

TEST(ResourcePack, WriterRefusesNamesItCannotKeyApart)
{
    std::vector<std::uint8_t> pack;
    std::string error;
    // Both names hash alike once case and separators are levelled. The directory finds records by
    // hash, so one of the two could never be reached.
    EXPECT_FALSE(contentgen::writeResourcePack({{"a/b", {}}, {"A\\B", {}}}, PackMode::Stored, pack, error));
    EXPECT_NE(error.find("same name hash"), std::string::npos) << error;
    // This name is one character too long to hash and could not be looked up.
    EXPECT_FALSE(contentgen::writeResourcePack({{std::string(128, 'n'), {}}}, PackMode::Stored, pack, error));
}
