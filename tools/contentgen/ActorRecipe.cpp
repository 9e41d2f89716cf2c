/*
 * Turns an actor recipe's text into records of 16-bit fields, and packs such records into an actor
 * file's bytes. An 'actor' line closes the record before it and opens a new one; the lines after
 * it set named fields of that newest record. Once the text ends, the last record is closed and the
 * platforms' neighbours are looked up, which has to wait until then because an ID may name a later
 * record.
 */
#include "ActorRecipe.h"

#include "ByteWriter.h"
#include "RecipeText.h"

#include "states/ActorRecordFields.h"

#include <climits>

namespace contentgen {

namespace {

using namespace ActorRecords;

// The maggot's drifting platforms name the two neighbours of their ring by
// record ID; the game stops at the first entry of one whose neighbour is
// missing.
const int CLASS_MAGGOT_PLATFORM = 69;
// Places in a record, which are also the places of the names in ActorParamName.
const int FIELD_CLASS_ID = 0;
const int FIELD_ID = 1;
const int FIELD_MAGGOT_PLATFORM_PREVIOUS = 26;
const int FIELD_MAGGOT_PLATFORM_BACK = 27;
// The floating disk platform reads nothing from its record and refuses it,
// which fails the whole actor file in the game.
const int CLASS_DISK_PLATFORM = 115;

// Narrows each character by a plain cast, which keeps the name intact only while it is ASCII.
std::string FieldName(int index)
{
    std::string name;
    for (const wchar_t* c = ActorParamName[index]; *c; ++c)
        name += static_cast<char>(*c);
    return name;
}

class ActorRecipeReader : public RecipeLineReader
{
public:
    ActorRecipeReader(const std::string& fileName, std::vector<ActorRecordFields>& records)
        : RecipeLineReader(fileName), Records(records)
    {
        for (int i = 0; i < NAMED_FIELD_COUNT; ++i)
            Names.push_back(FieldName(i));
    }

protected:
    bool parseLine() override
    {
        // A quoted "actor" is no keyword and goes on to the field lookup.
        if (Args[0].Text == "actor" && !Args[0].Quoted) {
            // The old record must be finished before the new one is added, since finishRecord
            // looks at the last record and at Given.
            if (!noMoreThan(1) || !finishRecord())
                return false;
            // Fields the recipe leaves out stay -1.
            Records.emplace_back(NAMED_FIELD_COUNT, static_cast<std::int16_t>(-1));
            Given.assign(NAMED_FIELD_COUNT, false);
            RecordLine = Line;
            RecordLines.push_back(Line);
            return true;
        }
        int field = -1;
        for (int i = 0; i < NAMED_FIELD_COUNT; ++i)
            if (Args[0].Text == Names[i])
                field = i;
        if (field < 0)
            return fail("unknown field '" + Args[0].Text + "'");
        // Given and Records are both empty until the first 'actor', so this check must come before
        // either is used.
        if (Records.empty())
            return fail("'" + Args[0].Text + "' before the first 'actor'");
        if (Given[field])
            return fail(Args[0].Text + " given twice");
        Given[field] = true;
        ActorRecordFields& record = Records.back();
        // Takes a list of ids, so it branches off before the limit of one value.
        if (field == FIELD_BANDED_TRIGGERS)
            return bandedTriggers(record);
        long value = 0;
        if (!noMoreThan(2) || !wholeNumber(1, SHRT_MIN, SHRT_MAX, value, Args[0].Text.c_str()))
            return false;
        record[field] = static_cast<std::int16_t>(value);
        return true;
    }

    // No 'actor' line follows the last record, so it is closed here, before the rings are checked.
    bool finish() override { return finishRecord() && ringsClosed(); }

private:
    // The ids follow the name; their count is the field's value.
    bool bandedTriggers(ActorRecordFields& record)
    {
        // The name itself is not counted: with ids 4 and 9 the field becomes 2, and both are
        // appended to the record. Without ids it becomes 0, not -1.
        const std::size_t count = Args.size() - 1;
        if (count > static_cast<std::size_t>(MAX_PACKED_BANDED_IDS))
            return fail(std::to_string(count) + " trigger ids, at most " + std::to_string(MAX_PACKED_BANDED_IDS));
        record[FIELD_BANDED_TRIGGERS] = static_cast<std::int16_t>(count);
        for (std::size_t i = 1; i <= count; ++i) {
            long id = 0;
            if (!wholeNumber(i, 0, SHRT_MAX, id, "a trigger id"))
                return false;
            // A field can be given only once, so the ids form one block right after the named
            // fields, wherever the line stands in the recipe.
            record.push_back(static_cast<std::int16_t>(id));
        }
        return true;
    }

    bool finishRecord()
    {
        // There is no record yet at the first 'actor' line, which passes. Given[0] is CLASS_ID's
        // flag.
        if (!Records.empty() && !Given[0])
            return failAt(RecordLine, "the actor has no CLASS_ID");
        if (!Records.empty() && Records.back()[FIELD_CLASS_ID] == CLASS_DISK_PLATFORM)
            return failAt(RecordLine, "CLASS_ID 115 cannot be loaded by the game; its level would not start");
        return true;
    }

    bool isPlatform(std::size_t r) const { return Records[r][FIELD_CLASS_ID] == CLASS_MAGGOT_PLATFORM; }

    // Every ring ID of a drifting platform names a platform of the level.
    bool ringsClosed()
    {
        for (std::size_t r = 0; r < Records.size(); ++r) {
            if (!isPlatform(r))
                continue;
            for (int field : {FIELD_MAGGOT_PLATFORM_PREVIOUS, FIELD_MAGGOT_PLATFORM_BACK}) {
                const std::int16_t id = Records[r][field];
                bool found = false;
                // Looks through the whole level, before and after the platform and at the platform
                // itself. A neighbour left out is looked up as -1.
                for (std::size_t o = 0; o < Records.size() && !found; ++o)
                    found = isPlatform(o) && Records[o][FIELD_ID] == id;
                if (!found)
                    return failAt(RecordLines[r], Names[field] + " " + std::to_string(id) +
                                                      " names no platform of the level");
            }
        }
        return true;
    }

    std::vector<ActorRecordFields>& Records;
    std::vector<std::string> Names;
    // Which fields the current record was given; the value alone cannot tell, as -1 may also be
    // written out.
    std::vector<bool> Given;
    int RecordLine = 0;
    // The 'actor' line of each record, at the same index as in Records, for faults found after the
    // reading is over.
    std::vector<int> RecordLines;
};

} // namespace

// Fills the caller's vector directly, so after a failure it holds what was read up to the fault.
bool parseActorRecipe(const std::string& text, const std::string& fileName, std::vector<ActorRecordFields>& records,
                      std::string& error)
{
    records.clear();
    ActorRecipeReader reader(fileName, records);
    return reader.readAll(text, error);
}

std::vector<std::uint8_t> writeActorFile(const std::vector<ActorRecordFields>& records, std::string* error)
{
    ByteWriter out;
    for (std::size_t r = 0; r < records.size(); ++r) {
        const ActorRecordFields& record = records[r];
        // The count is stored in a single byte, so it is checked before the cast. A record of 3
        // fields takes 7 bytes: the count, then 2 for each field.
        if (record.empty() || record.size() > static_cast<std::size_t>(MAX_PACKED_FIELDS)) {
            if (error)
                *error = "record " + std::to_string(r) + " has " + std::to_string(record.size()) +
                         " fields, not 1 to " + std::to_string(MAX_PACKED_FIELDS);
            return {};
        }
        out.put8(static_cast<std::uint8_t>(record.size()));
        for (std::int16_t field : record)
            out.put16(static_cast<std::uint16_t>(field));
    }
    return out.take();
}

} // namespace contentgen
