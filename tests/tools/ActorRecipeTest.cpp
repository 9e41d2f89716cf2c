/*
 * Runs the actor pipeline from recipe text to file bytes: parseActorRecipe turns the text into one
 * vector of fields per actor, and writeActorFile packs those vectors into length-prefixed binary
 * records. One test takes a real level of the project through both steps, and the others use short
 * texts or hand-made records to fix the layout and the limits. Parsing faults are matched by file
 * and line, writing faults by the number of the record. Both functions report through an error
 * string, so the tests look at that string as well as at the result.
 */
#include "contentgen/ActorRecipe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

// A file that cannot be opened gives an empty string here and no failure, so a wrong path only
// shows in the checks on the parsed result.
std::string readProjectFile(const std::string& relative)
{
    std::ifstream in(std::string(CONTENT_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The record argument is the byte offset of a record's count byte, not its number. Fields follow
// that byte as two bytes each, low byte first, so field 2 of the record at 141 starts at 141 + 1 +
// 4 = 146. Nothing checks the range, so the record must hold the field asked for.
std::int16_t field(const std::vector<std::uint8_t>& bytes, std::size_t record, int index)
{
    const std::size_t at = record + 1 + 2 * static_cast<std::size_t>(index);
    // The cast brings back the sign: bytes FE FF join to 0xFFFE, which reads as -2.
    return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

TEST(ActorFiles, ScrapvaleStartsWithAFullHeroRecord)
{
    std::vector<ActorRecordFields> records;
    std::string error;
    ASSERT_TRUE(parseActorRecipe(readProjectFile("levels/scrapvale/actors.txt"), "actors.txt", records, error))
        << error;
    const std::vector<std::uint8_t> bytes = writeActorFile(records, &error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_FALSE(bytes.empty());
    const int n = bytes[0];
    EXPECT_GE(n, 68);
    // Stops the test before the reads below could run past the end of a short file.
    ASSERT_GE(bytes.size(), 1u + 2u * n);
    EXPECT_EQ(field(bytes, 0, 0), 1) << "CLASS_ID";
    EXPECT_EQ(field(bytes, 0, 2), 300) << "POSX";
    EXPECT_EQ(field(bytes, 0, 3), 580) << "POSY";
    EXPECT_EQ(field(bytes, 0, 5), 0) << "EX_FLAGS";
    // Field 67 counts the trigger ids, which fill the record from field 68 on, so 70 fields mean 2
    // ids. A hero without a BANDED_TRIGGERS line would hold -1 here, not 0.
    EXPECT_EQ(field(bytes, 0, 67), n - 68) << "its trigger ids follow the count";
}

TEST(ActorFiles, RecordsAreWrittenWithTheirFieldsAndIds)
{
    // The text also mixes in a comment line, comments after a value and indented fields, none of
    // which may change the result.
    const std::string text = "# two actors\n"
                              "actor\nCLASS_ID 13\nPOSX -2\nBANDED_TRIGGERS 4 32767\n"
                              "actor\n  CLASS_ID 1   # the hero\n  EX_FLAGS 32\n";
    std::vector<ActorRecordFields> records;
    std::string error;
    ASSERT_TRUE(parseActorRecipe(text, "a.txt", records, error)) << error;
    ASSERT_EQ(records.size(), 2u);
    // 68 fixed fields and the two trigger ids.
    ASSERT_EQ(records[0].size(), 70u);
    EXPECT_EQ(records[0][0], 13);
    EXPECT_EQ(records[0][2], -2);
    EXPECT_EQ(records[0][1], -1) << "not given";
    EXPECT_EQ(records[0][67], 2);
    EXPECT_EQ(records[0][68], 4);
    EXPECT_EQ(records[0][69], 32767);
    ASSERT_EQ(records[1].size(), 68u);
    EXPECT_EQ(records[1][5], 32);
    EXPECT_EQ(records[1][67], -1) << "no BANDED_TRIGGERS line";

    const std::vector<std::uint8_t> bytes = writeActorFile(records, &error);
    // Each record is a count byte and two bytes per field: 1 + 2 * 70 and 1 + 2 * 68. Nothing
    // stands before or between them, so the second record starts at byte 141.
    ASSERT_EQ(bytes.size(), 1u + 140u + 1u + 136u);
    EXPECT_EQ(bytes[0], 70);
    EXPECT_EQ(field(bytes, 0, 2), -2);
    EXPECT_EQ(bytes[141], 68);
    EXPECT_EQ(field(bytes, 141, 5), 32);
}

TEST(ActorFiles, FaultsNameTheFileAndTheLine)
{
    // Sixty ids are one too many: 68 fixed fields and 59 ids make 127, the longest record the
    // writer takes.
    std::string tooManyIds = "actor\nCLASS_ID 1\nBANDED_TRIGGERS";
    for (int i = 0; i < 60; ++i)
        tooManyIds += " " + std::to_string(i);
    const struct
    {
        const char* text;
        std::string error;
    } cases[] = {
        {"CLASS_ID 1\n", "a.txt:1: 'CLASS_ID' before the first 'actor'"},
        {"actor\nCLASS_ID 1\nSPEED 3\n", "a.txt:3: unknown field 'SPEED'"},
        {"actor\nCLASS_ID 1\nPOSX 1\nPOSX 2\n", "a.txt:4: POSX given twice"},
        {"actor\nCLASS_ID 1\nPOSX 40000\n", "a.txt:3: POSX 40000 is outside -32768 to 32767"},
        {"actor\nCLASS_ID 1\nPOSX 1.5\n", "a.txt:3: POSX should be a whole number, not '1.5'"},
        {"actor\nCLASS_ID 1\nPOSX\n", "a.txt:3: 'POSX' needs POSX"},
        {"actor\nCLASS_ID 1\nPOSX 1 2\n", "a.txt:3:"},
        {"actor\nPOSX 1\nactor\nCLASS_ID 1\n", "a.txt:1: the actor has no CLASS_ID"},
        {"\nactor\nPOSX 1\n", "a.txt:2: the actor has no CLASS_ID"},
        {"actor 3\n", "a.txt:1:"},
        {"actor\nCLASS_ID 1\nBANDED_TRIGGERS -1\n", "a.txt:3: a trigger id -1 is outside 0 to 32767"},
        {tooManyIds.c_str(), "a.txt:3: 60 trigger ids, at most 59"},
        // A drifting platform's ring IDs must name platforms of the level.
        {"actor\nCLASS_ID 69\nID 1\nMAGGOT_PLATFORM_PREVIOUS 1\nMAGGOT_PLATFORM_BACK 2\n",
         "a.txt:1: MAGGOT_PLATFORM_BACK 2 names no platform of the level"},
        {"actor\nCLASS_ID 1\nID 2\nactor\nCLASS_ID 69\nID 1\nMAGGOT_PLATFORM_PREVIOUS 2\nMAGGOT_PLATFORM_BACK 1\n",
         "a.txt:4: MAGGOT_PLATFORM_PREVIOUS 2 names no platform of the level"},
        {"actor\nCLASS_ID 69\nID 1\n", "a.txt:1: MAGGOT_PLATFORM_PREVIOUS -1 names no platform of the level"},
        // The game cannot load a floating disk platform from a record.
        {"actor\nCLASS_ID 1\nactor\nCLASS_ID 115\nPOSX 3\n", "a.txt:3: CLASS_ID 115 cannot be loaded by the game"},
    };
    for (const auto& c : cases) {
        std::vector<ActorRecordFields> records;
        std::string error;
        EXPECT_FALSE(parseActorRecipe(c.text, "a.txt", records, error)) << c.text;
        // Only the start of the message is compared, so an entry like "a.txt:3:" fixes the line
        // and leaves the wording open.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.text;
    }
}

TEST(ActorFiles, ARingOfDriftingPlatformsNamingEachOtherIsAccepted)
{
    // The first platform names ID 5 before that actor appears in the text, so the ring can only be
    // judged once the whole recipe is read.
    const char* text = "actor\nCLASS_ID 69\nID 4\nMAGGOT_PLATFORM_PREVIOUS 5\nMAGGOT_PLATFORM_BACK 5\n"
                       "actor\nCLASS_ID 69\nID 5\nMAGGOT_PLATFORM_PREVIOUS 4\nMAGGOT_PLATFORM_BACK 4\n";
    std::vector<ActorRecordFields> records;
    std::string error;
    EXPECT_TRUE(parseActorRecipe(text, "a.txt", records, error)) << error;
    EXPECT_EQ(records.size(), 2u);
}

TEST(ActorFiles, TheWriterRefusesRecordsTheGameCannotRead)
{
    // No fields, one field above the limit of 127, and a count too large for the single count
    // byte.
    for (std::size_t size : {std::size_t(0), std::size_t(128), std::size_t(300)}) {
        std::string error;
        // The faulty record comes second, so "record 1" counts from zero. The good record before
        // it is not written either.
        EXPECT_TRUE(writeActorFile({ActorRecordFields(4, 1), ActorRecordFields(size, 1)}, &error).empty()) << size;
        EXPECT_NE(error.find("record 1"), std::string::npos) << error;
    }
    std::string error;
    // The longest record allowed: 1 + 2 * 127 = 255 bytes.
    EXPECT_EQ(writeActorFile({ActorRecordFields(127, 1)}, &error).size(), 255u);
    EXPECT_TRUE(writeActorFile({}, &error).empty()) << "no actors: an empty file";
}

} // namespace
