#pragma once

// Level records: 128 signed 16-bit fields per actor, and the two forms of
// a level's actor file (packed and XML) that hold them.

#include "core/vuzTypes.h"
#include "io/IXMLReader.h"
#include "states/ActorRecordFields.h"

#include <cstddef>
#include <functional>
#include <string>

namespace ActorRecords {

// The index of a named field 0..66, or -1.
int FieldIndex(const wchar_t* name);

// Takes each record read; false stops reading (the reader then fails).
typedef std::function<bool(short* record)> RecordSink;

// An actor is known by its 16-bit ID, so no level holds more than 65,536,
// and a packed record takes at most 255 bytes: a longer file is no actor
// file, and is refused before it is read.
const std::size_t MAX_PACKED_FILE_BYTES = 65536 * (1 + 2 * MAX_PACKED_FIELDS);

// A record of no fields (what a file of zeros holds), one that does not fit
// 128 fields, is cut short, or claims more trigger ids than it has room for
// fails the read with a message in *error; records before it have been
// passed on.
//
// Packed: one buffer for all records, preset to -1 once, so that a short
// record keeps the fields after its own from the one before.
bool ReadPacked(const vuz::u8* data, std::size_t size, short* record, const RecordSink& sink, std::string* error);

// XML: "Actors" holding "Actor" elements with ParamNum field elements each.
bool ReadXml(vuz::io::IXMLReader* reader, short* record, const RecordSink& sink, std::string* error);

} // namespace ActorRecords
