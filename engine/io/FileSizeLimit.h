#pragma once

// A reader that takes a file whole knows the most its kind of file holds,
// and refuses a larger one by its size before reading any of it: a file of
// 2 GiB is not read for half a minute to be found wrong.

#include "core/vuzTypes.h"

#include <string>

namespace vuz {
namespace io {

class IFileSystem;
class IReadFile;

struct SFileSizeLimit
{
    s64 most;
    // What holds that most, as the refusal ends: "too large: N bytes, more
    // than the MOST " followed by this ("a sprite holds").
    const c8* holds;
};

// The most an XML file holds, for the reader and the writers alike: the
// reader holds each character in four bytes (256 MiB for the 64 MiB), and a
// file written past it would never load.
SFileSizeLimit xmlFileLimit();
// Lowers it for both, so that a test reaches it with a small document; a
// negative value puts the 64 MiB back.
void setXMLFileLimit(s64 most);

// The file the file system opens under the name when it holds at most
// limit.most bytes; null otherwise, with why: the open's reason ("missing",
// "a folder", ...) or that it is too large.
IReadFile* openWithinLimit(IFileSystem* files, const c8* name, const SFileSizeLimit& limit, std::string* why);

} // namespace io
} // namespace vuz
