/*
 * Opens files for readers that load them whole, turning away any above a given size, and keeps the
 * XML limit in one process-wide variable.
 */
#include "io/FileSizeLimit.h"

#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "io/ReadableFile.h"

namespace vuz {
namespace io {

namespace {

// The shift is done in int: 67108864, which fits.
const s64 MOST_XML_FILE_BYTES = 64 << 20;
s64 s_xmlFileLimit = MOST_XML_FILE_BYTES;

} // namespace

SFileSizeLimit xmlFileLimit() { return {s_xmlFileLimit, "an XML file holds"}; }

// Zero is a real limit: only empty files then pass.
void setXMLFileLimit(s64 most) { s_xmlFileLimit = most < 0 ? MOST_XML_FILE_BYTES : most; }

IReadFile* openWithinLimit(IFileSystem* files, const c8* name, const SFileSizeLimit& limit, std::string* why)
{
    std::string reason;
    IReadFile* file = files && name ? files->createAndOpenFile(name) : nullptr;
    if (!file) {
        const core::stringc fault = files ? files->describeOpenFailure(name) : core::stringc("no file system");
        reason = fault.size() > 0 ? fault.c_str() : "could not be opened";
    } else if (file->getSize() > limit.most) {
        reason = describeTooLarge(file->getSize(), limit.most, limit.holds);
        // The message above needs the file's size, so the reference goes last.
        file->drop();
        file = nullptr;
    }
    if (why)
        *why = reason;
    return file;
}

} // namespace io
} // namespace vuz
