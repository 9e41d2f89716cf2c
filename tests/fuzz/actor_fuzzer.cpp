// Any bytes as a level's actor file, read both as the packed form and as the
// XML form: a read ends in records or in a failure, never in a crash, a read
// outside the input or a write past the 128 fields of the record.

#include "io/IReadFile.h"
#include "io/IXMLReader.h"
#include "states/ActorRecords.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const short GUARD = 0x5A5A;
const int GUARD_COUNT = 16;

struct GuardedRecord
{
    short fields[ActorRecords::FIELD_COUNT];
    short guard[GUARD_COUNT];
};

void checkGuard(const GuardedRecord& record)
{
    for (short g : record.guard)
        if (g != GUARD)
            __builtin_trap();
}

// A record handed on says how many fields its file gave.
bool checkRecord(short* record, bool xml)
{
    const short given = record[ActorRecords::FIELD_GIVEN_COUNT];
    if (given < 0 || (!xml && given > ActorRecords::MAX_PACKED_FIELDS))
        __builtin_trap();
    const short ids = record[ActorRecords::FIELD_BANDED_TRIGGERS];
    if (ids > (xml ? ActorRecords::MAX_XML_BANDED_IDS : ActorRecords::MAX_PACKED_BANDED_IDS))
        __builtin_trap();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    GuardedRecord record;
    std::fill(std::begin(record.guard), std::end(record.guard), GUARD);

    // Exactly the input's bytes, so that a read past them is seen.
    std::vector<std::uint8_t> packed(data, data + size);
    ActorRecords::ReadPacked(packed.data(), packed.size(), record.fields,
                             [](short* r) { return checkRecord(r, false); }, nullptr);
    checkGuard(record);

    std::vector<char> bytes(data, data + size);
    vuz::io::IReadFile* file = vuz::io::createMemoryReadFile(bytes.data(), static_cast<vuz::s32>(bytes.size()),
                                                             "actors.xml", false);
    if (!file)
        return 0;
    vuz::io::IXMLReader* reader = vuz::io::createIXMLReader(file);
    file->drop();
    if (!reader)
        return 0;
    ActorRecords::ReadXml(reader, record.fields, [](short* r) { return checkRecord(r, true); }, nullptr);
    reader->drop();
    checkGuard(record);
    return 0;
}
