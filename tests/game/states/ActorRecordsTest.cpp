/*
 * Exercises the two readers of actor records, one for a packed byte stream and one for XML, on
 * small inputs held in memory. Apart from the name lookup and the refusing sink, the tests pass
 * their input through readPacked or readXml and judge the ReadResult: the outcome, the error text,
 * the records delivered and the guard behind the buffer. Both readers fill one buffer owned by the
 * caller and hand it to a sink record by record, so a record must be copied as it arrives. The
 * expectations pin the field positions, the defaults and the exact counts at which a record is
 * refused.
 */
#include "states/ActorRecords.h"

#include "io/IReadFile.h"
#include "io/IXMLReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Record = std::array<short, ActorRecords::FIELD_COUNT>;

// The record buffer with a guard after it: no reader may write past the
// 128 fields.
struct GuardedRecord
{
    short fields[ActorRecords::FIELD_COUNT];
    short guard[8];
    // The 7 differs from the -1 that the tests expect in fields nobody wrote, so a reader that
    // relied on its caller to clear the buffer would fail those checks.
    GuardedRecord()
    {
        for (short& f : fields)
            f = 7;
        for (short& g : guard)
            g = 0x5A5A;
    }
    // Notices a write into the eight shorts right behind the fields. A write further out, or one
    // that happens to store 0x5A5A, goes unnoticed.
    bool guardIntact() const
    {
        for (short g : guard)
            if (g != 0x5A5A)
                return false;
        return true;
    }
};

// Both flags start as false, so the early return in readXml reads as a failed read.
struct ReadResult
{
    bool ok = false;
    std::string error;
    std::vector<Record> records;
    bool guardIntact = false;
};

// Encodes each record as one count byte followed by its fields, low byte first: {1, -1} becomes 02
// 01 00 FF FF. The count is cut to a byte, so a record may have at most 255 fields here; 256 would
// be written as 0.
std::vector<std::uint8_t> packed(const std::vector<std::vector<short>>& records)
{
    std::vector<std::uint8_t> bytes;
    for (const std::vector<short>& record : records) {
        bytes.push_back(static_cast<std::uint8_t>(record.size()));
        for (short field : record) {
            bytes.push_back(static_cast<std::uint8_t>(field & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>((field >> 8) & 0xFF));
        }
    }
    return bytes;
}

// The returned sink keeps a reference to the vector, which must therefore outlive the read. It
// copies the whole record because the reader reuses the same buffer for the next one, and it
// returns true to ask for more.
ActorRecords::RecordSink collectInto(std::vector<Record>& records)
{
    return [&records](short* record) {
        Record copy;
        std::copy(record, record + ActorRecords::FIELD_COUNT, copy.begin());
        records.push_back(copy);
        return true;
    };
}

ReadResult readPacked(const std::vector<std::uint8_t>& bytes)
{
    ReadResult result;
    GuardedRecord buffer;
    result.ok = ActorRecords::ReadPacked(bytes.data(), bytes.size(), buffer.fields, collectInto(result.records),
                                         &result.error);
    // Checked after the read and before the buffer goes out of scope, since the guard is part of
    // it.
    result.guardIntact = buffer.guardIntact();
    return result;
}

ReadResult readXml(const std::string& text)
{
    ReadResult result;
    // The file wants a writable buffer, hence the copy of the text. It lives until the function
    // returns, by which time both file and reader have been dropped.
    std::string bytes = text;
    vuz::io::IReadFile* file = vuz::io::createMemoryReadFile(&bytes[0], static_cast<vuz::s32>(bytes.size()),
                                                             "actors.xml", false);
    vuz::io::IXMLReader* reader = vuz::io::createIXMLReader(file);
    // Dropped before the null check so that the failure path gives up the file as well.
    file->drop();
    if (!reader) {
        ADD_FAILURE() << "no reader";
        return result;
    }
    GuardedRecord buffer;
    result.ok = ActorRecords::ReadXml(reader, buffer.fields, collectInto(result.records), &result.error);
    reader->drop();
    result.guardIntact = buffer.guardIntact();
    return result;
}

// n fields counting up from `first`, with no trigger ids.
std::vector<short> countingFields(int n, short first)
{
    // The reader takes FIELD_BANDED_TRIGGERS, index 67, as a number of trigger ids, so it gets 0
    // instead of its turn in the count. Otherwise countingFields(70, 100) would announce 167 ids
    // and be refused.
    std::vector<short> fields;
    for (int i = 0; i < n; ++i)
        fields.push_back(static_cast<short>(i == ActorRecords::FIELD_BANDED_TRIGGERS ? 0 : first + i));
    return fields;
}

// The names cover indices 0 to 66. BANDED_TRIGGERS has a place in the record but no index by name,
// case matters, and -1 stands for a name that is not found, a null one included.
TEST(ActorRecordNames, FieldsAreFoundByTheirNamesUpToMusicCatLevel)
{
    const struct
    {
        const wchar_t* name;
        int index;
    } cases[] = {{L"CLASS_ID", 0}, {L"EX_FLAGS", 5}, {L"POSZ", 15}, {L"KILLSCORE", 16}, {L"ELECT_FAN_ANGLE", 57},
                 {L"MUSIC_CAT_LEVEL", 66}, {L"BANDED_TRIGGERS", -1}, {L"posz", -1}, {L"", -1}, {nullptr, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ActorRecords::FieldIndex(c.name), c.index) << (c.name ? c.name : L"(null)");
}

TEST(PackedActorFile, AShortRecordKeepsTheFieldsAfterItsOwnFromTheRecordBefore)
{
    // The first record writes 100 to 169 into fields 0 to 69, with 0 at 67. The second writes 1, 2
    // and 3 over fields 0 to 2 and leaves the rest, so field 3 still holds 100 + 3 = 103. Field
    // 127 takes each record's own count, 70 and then 3.
    const ReadResult result = readPacked(packed({countingFields(70, 100), countingFields(3, 1)}));
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.records.size(), 2u);
    const Record& first = result.records[0];
    const Record& second = result.records[1];
    EXPECT_EQ(first[69], 169);
    EXPECT_EQ(first[70], -1) << "preset before the first record";
    EXPECT_EQ(first[126], -1) << "the packed form does not write 126";
    EXPECT_EQ(first[127], 70);
    EXPECT_EQ(second[0], 1);
    EXPECT_EQ(second[2], 3);
    EXPECT_EQ(second[3], 103) << "the first record's field";
    EXPECT_EQ(second[69], 169);
    EXPECT_EQ(second[127], 3);
    EXPECT_TRUE(result.guardIntact);
}

TEST(PackedActorFile, FieldsAreSignedLittleEndian)
{
    // After the count of 3 come the pairs 01 00, 34 12 and FF FF, which read as 1, 0x1234 and -1.
    const ReadResult result = readPacked({3, 0x01, 0x00, 0x34, 0x12, 0xFF, 0xFF});
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0][0], 1);
    EXPECT_EQ(result.records[0][1], 0x1234);
    EXPECT_EQ(result.records[0][2], -1);
    EXPECT_TRUE(readPacked({}).ok) << "an empty file holds no actors";
}

TEST(PackedActorFile, ARecordThatDoesNotFitFailsAfterTheOnesBefore)
{
    // 68 fields are the fewest that include the id count at index 67. The announced 60 is refused
    // because ids start at 68 and the sixtieth would land on 127, where the record's count goes.
    std::vector<short> tooManyIds(68, 0);
    tooManyIds[ActorRecords::FIELD_BANDED_TRIGGERS] = 60;
    // 59 ids fill fields 68 to 126, which makes 127 fields in all, the largest record accepted.
    std::vector<short> mostIds(127, 0);
    mostIds[ActorRecords::FIELD_BANDED_TRIGGERS] = 59;
    // One count byte and four fields of two bytes make 9 bytes. A bad tail is therefore record 1
    // at byte 9, counting records from 0.
    const std::vector<std::uint8_t> good = packed({countingFields(4, 1)});
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> tail;
        bool ok;
        const char* error;
    } cases[] = {
        {"127 fields", packed({countingFields(127, 1)}), true, ""},
        {"128 fields", packed({countingFields(128, 1)}), false, "128 fields"},
        {"255 fields", packed({countingFields(255, 1)}), false, "255 fields"},
        {"cut in a field", {3, 1, 0, 2, 0, 3}, false, "cut short"},
        {"cut after its count", {5}, false, "cut short"},
        {"no fields", {0}, false, "record 1 at byte 9: no fields"},
        {"59 trigger ids", packed({mostIds}), true, ""},
        {"60 trigger ids", packed({tooManyIds}), false, "60 trigger ids"},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        const ReadResult result = readPacked(bytes);
        EXPECT_EQ(result.ok, c.ok) << c.what;
        // A refused tail does not take back the good record, which the sink already has.
        EXPECT_EQ(result.records.size(), c.ok ? 2u : 1u) << c.what;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
        EXPECT_TRUE(result.guardIntact) << c.what;
    }
}

TEST(PackedActorFile, ARefusingSinkEndsTheRead)
{
    std::vector<short> seen;
    GuardedRecord buffer;
    const std::vector<std::uint8_t> bytes = packed({countingFields(2, 1), countingFields(2, 5), countingFields(2, 9)});
    // The sink notes the first field before it decides, so the refused 5 is in the list while the
    // record starting with 9 is never offered. The null error pointer has to be accepted too.
    const bool ok = ActorRecords::ReadPacked(bytes.data(), bytes.size(), buffer.fields,
                                             [&seen](short* r) {
                                                 seen.push_back(r[0]);
                                                 return r[0] != 5;
                                             },
                                             nullptr);
    EXPECT_FALSE(ok);
    EXPECT_EQ(seen, (std::vector<short>{1, 5}));
}

// Counting the hero's elements from 0, BANDED_TRIGGERS stands at position 2. Each later element is
// stored at 67 plus its distance from there, whatever its name: the two ids at 68 and 69, POSY at
// 70, NOT_A_FIELD at 71. POSY also goes to field 3 by its name. The comment and the Other element
// yield no record.
TEST(XmlActorFile, FieldsGoByNameAndTriggerIdsByPosition)
{
    const ReadResult result = readXml(R"(<?xml version="1.0"?>
<Actors>
  <!-- the hero -->
  <Actor ParamNum="7">
    <CLASS_ID data="1"/>
    <POSX data="300"/>
    <BANDED_TRIGGERS data="2"/>
    <BANDED_TRIGGERS0 data="11"/>
    <BANDED_TRIGGERS1 data="12"/>
    <POSY data="580"/>
    <NOT_A_FIELD data="5"/>
  </Actor>
  <Other ParamNum="3"/>
  <Actor ParamNum="1">
    <LEVEL data="4"/>
  </Actor>
</Actors>
)");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.records.size(), 2u);
    const Record& hero = result.records[0];
    EXPECT_EQ(hero[0], 1);
    EXPECT_EQ(hero[2], 300);
    EXPECT_EQ(hero[3], 580);
    EXPECT_EQ(hero[67], 2);
    EXPECT_EQ(hero[68], 11);
    EXPECT_EQ(hero[69], 12);
    EXPECT_EQ(hero[70], 580) << "a field after the ids lands among them too";
    EXPECT_EQ(hero[71], 5) << "as does an unknown one";
    EXPECT_EQ(hero[126], 2) << "where BANDED_TRIGGERS stood";
    EXPECT_EQ(hero[127], 7);
    // Fields 9 to 11 come out as 0 when no element sets them, whereas field 4 shows the general
    // preset of -1.
    EXPECT_EQ(hero[9], 0) << "LEVEL defaults to 0";
    EXPECT_EQ(hero[10], 0);
    EXPECT_EQ(hero[11], 0);
    EXPECT_EQ(hero[4], -1);

    // Unlike the packed form, nothing carries over from the hero: its CLASS_ID of 1 is back to -1
    // here.
    const Record& second = result.records[1];
    EXPECT_EQ(second[9], 4);
    EXPECT_EQ(second[0], -1) << "preset for every actor";
    EXPECT_EQ(second[68], -1);
    EXPECT_EQ(second[126], 1) << "no BANDED_TRIGGERS: ParamNum";
    EXPECT_TRUE(result.guardIntact);
}

TEST(XmlActorFile, TriggerIdsAfterBandedTriggersFirstAreNotStored)
{
    // With BANDED_TRIGGERS at position 0 the reader behaves as if none had been seen: the count
    // still reaches field 67, but the id after it is dropped. CLASS_ID goes to its field by name
    // as usual.
    const ReadResult result = readXml(R"(<Actors><Actor ParamNum="3">
      <BANDED_TRIGGERS data="1"/>
      <BANDED_TRIGGERS0 data="11"/>
      <CLASS_ID data="1"/>
    </Actor></Actors>)");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0][67], 1);
    EXPECT_EQ(result.records[0][68], -1);
    EXPECT_EQ(result.records[0][69], -1);
    EXPECT_EQ(result.records[0][0], 1);
    EXPECT_EQ(result.records[0][126], 3) << "position 0 counts as none: ParamNum";
}

TEST(XmlActorFile, CompactFilesKeepTheirFirstField)
{
    // The same actor on one line, with line breaks between the tags, and with a comment and a
    // separate closing tag. None of these extras may count towards the two fields that ParamNum
    // announces.
    for (const char* text : {
             R"(<Actors><Actor ParamNum="2"><CLASS_ID data="1"/><POSX data="300"/></Actor></Actors>)",
             "<Actors>\n<Actor ParamNum=\"2\">\n<CLASS_ID data=\"1\"/>\n<POSX data=\"300\"/>\n</Actor>\n</Actors>",
             R"(<Actors><Actor ParamNum="2"><!-- hero --><CLASS_ID data="1"></CLASS_ID><POSX data="300"/></Actor></Actors>)",
         }) {
        const ReadResult result = readXml(text);
        ASSERT_TRUE(result.ok) << result.error;
        ASSERT_EQ(result.records.size(), 1u) << text;
        EXPECT_EQ(result.records[0][0], 1) << text;
        EXPECT_EQ(result.records[0][2], 300) << text;
    }
}

TEST(XmlActorFile, AnUnreadableValueRepeatsTheOneBefore)
{
    // CLASS_ID sets the 13 that POSX, which is no number, and POSY, which has no data, then
    // repeat. The -2.9 is cut towards zero to -2, and that is what the next actor's ID receives.
    const ReadResult result = readXml(R"(<Actors><Actor ParamNum="4">
      <CLASS_ID data="13"/><POSX data="x"/><POSY/><POSZ data="-2.9"/>
    </Actor><Actor ParamNum="1"><ID data=""/></Actor></Actors>)");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.records.size(), 2u);
    EXPECT_EQ(result.records[0][2], 13);
    EXPECT_EQ(result.records[0][3], 13);
    EXPECT_EQ(result.records[0][15], -2);
    EXPECT_EQ(result.records[1][1], -2) << "across actors too";
}

TEST(XmlActorFile, BadRecordsFailWithoutWritingPastTheRecord)
{
    // The count of 3 passes the check on its own; it is the sixty id elements that run too far.
    // ParamNum is 62 for CLASS_ID, BANDED_TRIGGERS and the ids.
    std::string manyIds = R"(<Actors><Actor ParamNum="62"><CLASS_ID data="1"/><BANDED_TRIGGERS data="3"/>)";
    for (int i = 0; i < 60; ++i)
        manyIds += "<BANDED_TRIGGERS" + std::to_string(i) + " data=\"" + std::to_string(i) + "\"/>";
    manyIds += "</Actor></Actors>";
    // 58 ids fill fields 68 to 125, the most that XML allows. That is one fewer than in the packed
    // form, because field 126 is written here as well.
    std::string idsToField125 = R"(<Actors><Actor ParamNum="60"><CLASS_ID data="1"/><BANDED_TRIGGERS data="58"/>)";
    for (int i = 0; i < 58; ++i)
        idsToField125 += "<BANDED_TRIGGERS" + std::to_string(i) + " data=\"" + std::to_string(i) + "\"/>";
    idsToField125 += "</Actor></Actors>";

    const struct
    {
        const char* what;
        std::string text;
        bool ok;
        // Records that reached the sink before the read stopped: the actor that promises 5 fields
        // and has 1 fails after its predecessor was delivered.
        std::size_t records;
        const char* error;
    } cases[] = {
        {"ids up to field 125", idsToField125, true, 1, ""},
        {"ids past field 125", manyIds, false, 0, "trigger ids"},
        {"a count over 58", R"(<Actors><Actor ParamNum="2"><CLASS_ID data="1"/><BANDED_TRIGGERS data="59"/></Actor></Actors>)",
         false, 0, "59 trigger ids"},
        {"ParamNum past the file",
         R"(<Actors><Actor ParamNum="1"><ID data="1"/></Actor><Actor ParamNum="5"><ID data="2"/></Actor></Actors>)",
         false, 1, "ends after 1 of 5"},
        {"negative ParamNum", R"(<Actors><Actor ParamNum="-1"/></Actors>)", false, 0, "ParamNum -1"},
        {"no fields", R"(<Actors><Actor ParamNum="0"/></Actors>)", false, 0, "actor 0: no fields"},
        {"no actors", "<Actors></Actors>", true, 0, ""},
    };
    for (const auto& c : cases) {
        const ReadResult result = readXml(c.text);
        EXPECT_EQ(result.ok, c.ok) << c.what;
        EXPECT_EQ(result.records.size(), c.records) << c.what;
        EXPECT_NE(result.error.find(c.error), std::string::npos) << c.what << ": " << result.error;
        EXPECT_TRUE(result.guardIntact) << c.what;
    }
}

} // namespace
