/*
 * Holds the online string table to its rules in three stages: the project's strings.tsv must
 * parse, damaged variants of it must be refused with a fitting message, and the encoded bytes must
 * have the layout spelled out here. The damaged tables are made from the real one with withRow and
 * rowOf, so that one fault at a time meets parseOnlineStrings. The encoding test fills an
 * OnlineStringTable by hand and skips the parser, and the last test builds the packs from
 * CONTENT_DIR.
 */
#include "contentgen/Generator.h"
#include "contentgen/OnlineStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

using namespace contentgen;

namespace {

std::string projectTable()
{
    // A file that cannot be opened yields an empty string here, which then fails the project
    // table's test.
    std::ifstream in(std::string(CONTENT_DIR) + "/online/strings.tsv", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The project's table with the row of one id replaced (or dropped when the
// new row is empty).
std::string withRow(int id, const std::string& row)
{
    std::istringstream in(projectTable());
    std::string line, out;
    // The tab belongs to the prefix, so that id 25 does not also match the row of 250.
    const std::string prefix = std::to_string(id) + "\t";
    while (std::getline(in, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0) {
            if (!row.empty())
                out += row + "\n";
            continue;
        }
        out += line + "\n";
    }
    return out;
}

// A row whose French text differs from the others.
std::string rowOf(int id, const std::string& text, const std::string& french)
{
    // Eight columns: the id, two notes, then five languages with French third, which is index 2 in
    // texts.
    return std::to_string(id) + "\tused\tmeaning\t" + text + "\t" + text + "\t" + french + "\t" + text + "\t" + text;
}

} // namespace

TEST(OnlineStrings, TheProjectTableHoldsEveryStringInFiveLanguages)
{
    OnlineStringTable table;
    std::string error;
    ASSERT_TRUE(parseOnlineStrings(projectTable(), table, error)) << error;
    ASSERT_EQ(table.texts.size(), static_cast<std::size_t>(kOnlineStringCount));
    // Countries 52 to 134 in the order of the client's country codes.
    EXPECT_EQ(table.texts[52][0], "United States");
    EXPECT_EQ(table.texts[119][0], "American Samoa");
    EXPECT_EQ(table.texts[134][4], "Venezuela");
    EXPECT_EQ(table.texts[123][1], "Spanien");
    EXPECT_NE(table.texts[196][2].find("%s"), std::string::npos);
}

TEST(OnlineStrings, BadTablesFailTheBuild)
{
    struct Case
    {
        const char* what;
        std::string source;
        const char* message;
    };
    // Named strings, because Case keeps only a const char*: the c_str() of a temporary would
    // dangle by the time the loop reads it.
    const std::string oneShort = std::to_string(kOnlineStringCount - 1) + " strings";
    const std::string outOfRange = "not a number from 0 to " + std::to_string(kOnlineStringCount - 1);
    // Rows appended to projectTable() rely on the file ending with a line break; otherwise they
    // would join its last row.
    const Case cases[] = {
        {"a table one string short", withRow(200, ""), oneShort.c_str()},
        {"a French 196 with one %s", withRow(196, rowOf(196, "%s and %s", "%s seulement")), "French"},
        {"a specifier changed", withRow(24, rowOf(24, "%d new", "%s nouveaux")), "format specifiers"},
        {"a specifier where none is passed", withRow(25, rowOf(25, "100%", "100%")), "format specifiers"},
        {"an empty translation", withRow(25, rowOf(25, "Messages", "")), "empty text"},
        {"an id given twice", projectTable() + rowOf(25, "Again", "Encore") + "\n", "already given"},
        {"an id out of range", projectTable() + rowOf(kOnlineStringCount, "Extra", "Extra") + "\n", outOfRange.c_str()},
        {"a missing column", withRow(25, "25\tused\tmeaning\tMessages"), "columns"},
    };
    for (const Case& c : cases) {
        OnlineStringTable table;
        std::string error;
        EXPECT_FALSE(parseOnlineStrings(c.source, table, error)) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(OnlineStrings, TablesEncodeAsEndOffsetsAndZeroEndedTexts)
{
    OnlineStringTable table;
    table.texts.resize(3);
    table.texts[0][2] = "ab";
    table.texts[1][2] = "";
    table.texts[2][2] = "c|d";
    const std::vector<std::uint8_t> offsets = encodeOnlineOffsets(table, 2);
    // Little-endian 16-bit numbers: the count, 3, then where each text ends, its zero included.
    // "ab" ends at 3, the empty text at 4 and "c|d" at 8, so a text starts where the one before it
    // ends.
    const std::vector<std::uint8_t> expectedOffsets = {3, 0, 3, 0, 4, 0, 8, 0};
    EXPECT_EQ(offsets, expectedOffsets);
    const std::vector<std::uint8_t> texts = encodeOnlineTexts(table, 2);
    // The length is given because the texts contain zeros; without it the string would stop after
    // "ab".
    const std::string expectedTexts("ab\0\0c|d\0", 8);
    EXPECT_EQ(std::string(texts.begin(), texts.end()), expectedTexts);
}

TEST(OnlineStrings, TheProgramFilesAreTheThreePacks)
{
    DataFiles files;
    std::string error;
    ASSERT_TRUE(buildProgramFiles(CONTENT_DIR, files, error)) << error;
    ASSERT_EQ(files.size(), 3u);
    // Checked before the lookups below, which would otherwise add an empty entry for an absent
    // name and read its first byte.
    for (const char* name : {kOnlineStringPack, kOnlineFontPack, kOnlineArtPack})
        ASSERT_EQ(files.count(name), 1u) << name;
    // Ten string records, 14 font sprites and their sheet, the menu and flag
    // sprites with theirs; all zlib.
    const std::vector<std::uint8_t>& strings = files[kOnlineStringPack];
    EXPECT_EQ(strings[0], 10);
    EXPECT_EQ(strings[4], 1);
    EXPECT_EQ(files[kOnlineFontPack][0], 15);
    EXPECT_EQ(files[kOnlineFontPack][4], 1);
    EXPECT_EQ(files[kOnlineArtPack][0], 4);
    EXPECT_EQ(files[kOnlineArtPack][4], 1);
}
