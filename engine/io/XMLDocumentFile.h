#pragma once

// Saving one XML document (a GUI, a scene) so that what is written can be
// read: a document that would pass the most the XML reader takes
// (xmlFileLimit), or that lost bytes on the way (a short write, a failed
// flush), does not count as saved, and saved by name it never takes the
// place of the file that was there.

#include "core/vuzTypes.h"

#include <functional>

namespace vuz {
namespace io {

class IFileSystem;
class IWriteFile;
class IXMLWriter;

// The header, then what `write` writes, through the file system's writer
// on the file. False, the reason logged with the file's name, when the
// writing failed; it then stops where it failed.
bool writeXMLDocument(IFileSystem* files, IWriteFile* file, const std::function<void(IXMLWriter*)>& write);

// The same into a temporary file of its own beside the named one, which
// replaces it only once the whole document is on the disk, as
// replaceFileDurably does (through a link, the file it names; read-only,
// refused): a document that cannot be written whole leaves the old file as
// it was (the reason logged).
bool replaceXMLDocument(IFileSystem* files, const c8* fileName, const std::function<void(IXMLWriter*)>& write);

} // namespace io
} // namespace vuz
