/*
 * Reads a level's actor records from either of two forms, packed bytes or XML, into one buffer
 * supplied by the caller, and passes that buffer to a sink after each record. Both readers check
 * counts before they write, so a damaged file ends in a message and false instead of a write past
 * the record. Besides the fields read, they store the number of fields given in field 127; the XML
 * reader also notes in field 126 where the trigger list began.
 */
#include "states/ActorRecords.h"

#include "io/LittleEndian.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace ActorRecords {


namespace {

// Level, left and right end default to 0 in the XML form.
const int XML_ZERO_DEFAULT_FIELDS[] = {9, 10, 11};

// A caller that wants no message passes null for error; the read still fails by its return value.
void Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
}

// Moves to the next element, passing text, comments and element ends.
bool NextElement(vuz::io::IXMLReader* reader)
{
    while (reader->read()) {
        if (reader->getNodeType() == vuz::io::XN_ELEMENT)
            return true;
    }
    return false;
}

bool IsName(const wchar_t* name, const wchar_t* expected) { return name && std::wcscmp(name, expected) == 0; }

// One "Actor": its ParamNum field elements into the record.
bool ReadXmlActor(vuz::io::IXMLReader* reader, short* record, int& value, int actor, std::string* error)
{
    const int paramNum = reader->getAttributeValueAsInt(L"ParamNum");
    if (paramNum == 0) {
        Fail(error, "actor " + std::to_string(actor) + ": no fields");
        return false;
    }
    // The count is stored in a 16-bit field below, so it has to fit a short.
    if (paramNum < 0 || paramNum > SHRT_MAX) {
        Fail(error, "actor " + std::to_string(actor) + ": ParamNum " + std::to_string(paramNum) + " out of range");
        return false;
    }
    // Unlike the packed form, each actor starts afresh here, so no field is left over from the
    // actor before. The range ends at field 126; 127 is set further down.
    std::fill(record, record + FIELD_BANDED_POSITION + 1, static_cast<short>(-1));
    int bandedAt = 0;
    for (int j = 0; j < paramNum; ++j) {
        if (!NextElement(reader)) {
            Fail(error, "actor " + std::to_string(actor) + ": the file ends after " + std::to_string(j) + " of " +
                            std::to_string(paramNum) + " fields");
            return false;
        }
        const wchar_t* name = reader->getNodeName();
        // An unreadable value repeats the one before.
        const wchar_t* data = reader->getAttributeValue(L"data");
        int parsed = 0;
        if (data && std::swscanf(data, L"%d", &parsed) == 1)
            value = parsed;
        // FieldIndex stops before field 67, so BANDED_TRIGGERS gives -1 here and is caught by name
        // below.
        const int field = FieldIndex(name);
        if (field >= 0)
            record[field] = static_cast<short>(value);
        if (IsName(name, ActorParamName[FIELD_BANDED_TRIGGERS])) {
            record[FIELD_BANDED_TRIGGERS] = static_cast<short>(value);
            bandedAt = j;
        } else if (bandedAt > 0) {
            // Elements after the count are ids by position, whatever their names: with the count
            // at j = 5, element 6 fills field 68 and element 63 fills 125, the last one allowed.
            const int idField = FIELD_BANDED_TRIGGERS + (j - bandedAt);
            if (idField > LAST_XML_ID_FIELD) {
                Fail(error, "actor " + std::to_string(actor) + ": more than " + std::to_string(MAX_XML_BANDED_IDS) +
                                " trigger ids");
                return false;
            }
            record[idField] = static_cast<short>(value);
        }
    }
    if (record[FIELD_BANDED_TRIGGERS] > MAX_XML_BANDED_IDS) {
        Fail(error, "actor " + std::to_string(actor) + ": " + std::to_string(record[FIELD_BANDED_TRIGGERS]) +
                        " trigger ids, at most " + std::to_string(MAX_XML_BANDED_IDS));
        return false;
    }
    record[FIELD_GIVEN_COUNT] = static_cast<short>(paramNum);
    record[FIELD_BANDED_POSITION] = static_cast<short>(bandedAt > 0 ? bandedAt : paramNum);
    // -1 stands for a field not given, so a -1 written in the file for one of these becomes 0 too.
    for (int field : XML_ZERO_DEFAULT_FIELDS) {
        if (record[field] == -1)
            record[field] = 0;
    }
    return true;
}

} // namespace

int FieldIndex(const wchar_t* name)
{
    if (!name)
        return -1;
    for (int i = 0; i < FIELD_BANDED_TRIGGERS; ++i) {
        if (std::wcscmp(ActorParamName[i], name) == 0)
            return i;
    }
    return -1;
}

// Each record is a count byte and that many little-endian 16-bit values: the bytes 2, 13, 0, 7, 0
// set field 0 to 13 and field 1 to 7. Empty data succeeds without a call to the sink.
bool ReadPacked(const vuz::u8* data, std::size_t size, short* record, const RecordSink& sink, std::string* error)
{
    std::fill(record, record + FIELD_COUNT, static_cast<short>(-1));
    std::size_t at = 0;
    for (int actor = 0; at < size; ++actor) {
        const int n = data[at];
        const std::string where = "record " + std::to_string(actor) + " at byte " + std::to_string(at);
        if (n == 0) {
            Fail(error, where + ": no fields");
            return false;
        }
        if (n > MAX_PACKED_FIELDS) {
            Fail(error, where + ": " + std::to_string(n) + " fields, at most " + std::to_string(MAX_PACKED_FIELDS));
            return false;
        }
        // The loop keeps at below size, so this subtraction cannot wrap around.
        if (size - at - 1 < 2u * n) {
            Fail(error, where + ": cut short (" + std::to_string(n) + " fields, " + std::to_string(size - at - 1) +
                            " bytes left)");
            return false;
        }
        ++at;
        for (int i = 0; i < n; ++i, at += 2)
            record[i] = static_cast<short>(vuz::io::readLE16(data + at));
        record[FIELD_GIVEN_COUNT] = static_cast<short>(n);
        if (record[FIELD_BANDED_TRIGGERS] > MAX_PACKED_BANDED_IDS) {
            Fail(error, where + ": " + std::to_string(record[FIELD_BANDED_TRIGGERS]) + " trigger ids, at most " +
                            std::to_string(MAX_PACKED_BANDED_IDS));
            return false;
        }
        // The sink sees the shared buffer itself: it must copy what it wants to keep, and what it
        // changes can carry over into a shorter record after it. Its refusal leaves *error
        // untouched.
        if (!sink(record))
            return false;
    }
    return true;
}

bool ReadXml(vuz::io::IXMLReader* reader, short* record, const RecordSink& sink, std::string* error)
{
    std::fill(record, record + FIELD_COUNT, static_cast<short>(-1));
    // A value that cannot be parsed keeps the one before, across actors too.
    int value = 0;
    int actor = 0;
    while (NextElement(reader)) {
        // Passes over the root element, and over field elements beyond an actor's ParamNum.
        if (!IsName(reader->getNodeName(), L"Actor"))
            continue;
        if (!ReadXmlActor(reader, record, value, actor++, error))
            return false;
        if (!sink(record))
            return false;
    }
    return true;
}

} // namespace ActorRecords
