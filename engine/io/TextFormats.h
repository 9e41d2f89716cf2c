#pragma once

// How characters travel through the XML text formats: the writer encodes
// them, and what the wide reader delivers of a file (each byte of an 8-bit
// file sign-extended, each 16-bit unit of a UTF-16 file on its own) is
// turned back into the characters the writer was given.

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/IXMLReader.h"

namespace vuz {
namespace io {

// Appends the character's UTF-8 bytes (one to four).
void appendUtf8(core::array<u8>& bytes, u32 character);

// Turns the units the wide reader delivered of a file of the source format
// into the characters its writer was given, in place: in a UTF-16 file each
// surrogate pair is joined into one character; in an 8-bit file each
// well-formed UTF-8 sequence becomes its character, and every other byte
// stays the sign-extended unit the reader made of it (which every writer
// gives back as that byte). UTF-32 text stays as it is.
void decodeAsWritten(core::stringw& text, ETEXT_FORMAT source);

} // namespace io
} // namespace vuz
