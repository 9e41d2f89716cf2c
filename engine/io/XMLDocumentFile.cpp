/*
 * Writes XML documents through a size-checked file and logs why a save failed. Both entry points
 * share one routine that returns the failure as text, empty for success. One writes to a file the
 * caller has opened; the other writes to a replacement file and calls finish on it only after the
 * document was written without a failure.
 */
#include "io/XMLDocumentFile.h"

#include "core/os.h"
#include "io/CCheckedWriteFile.h"
#include "io/CReplacingWriteFile.h"
#include "io/FileSizeLimit.h"
#include "io/IFileSystem.h"
#include "io/IXMLWriter.h"

#include <string>

namespace vuz {
namespace io {

namespace {

// Why the document did not reach the file; empty when it did.
std::string writeDocument(IFileSystem* files, IWriteFile* file, const std::function<void(IXMLWriter*)>& write)
{
    CCheckedWriteFile* checked = new CCheckedWriteFile(file, xmlFileLimit());
    IXMLWriter* writer = files->createXMLWriter(checked);
    // Remains the answer only when no writer could be created; otherwise the checked file's
    // verdict replaces it.
    std::string failure = "no XML writer";
    if (writer) {
        writer->writeXMLHeader();
        write(writer);
        writer->drop();
        // A buffered file may still lose its last bytes.
        checked->flush();
        // Read after the flush, so that a loss of the last bytes counts, and copied into the
        // string before the checked file is dropped.
        failure = checked->failure() ? checked->failure() : "";
    }
    checked->drop();
    return failure;
}

void logNotSaved(const c8* prefix, const std::string& why, const c8* fileName)
{
    os::Printer::log((prefix + why).c_str(), fileName, ELL_ERROR);
}

} // namespace

bool writeXMLDocument(IFileSystem* files, IWriteFile* file, const std::function<void(IXMLWriter*)>& write)
{
    if (!files || !file)
        return false;
    const std::string failure = writeDocument(files, file, write);
    if (!failure.empty())
        logNotSaved("Not saved: ", failure, file->getFileName());
    return failure.empty();
}

bool replaceXMLDocument(IFileSystem* files, const c8* fileName, const std::function<void(IXMLWriter*)>& write)
{
    if (!files || !fileName)
        return false;
    const c8* const prefix = "Not saved, the file there is kept: ";
    CReplacingWriteFile* file = new CReplacingWriteFile(fileName);
    bool saved = false;
    std::string failure;
    if (!file->isOpen()) {
        logNotSaved(prefix, std::string("it cannot be written (") + file->describeFailure().c_str() + ")", fileName);
    } else if (!(failure = writeDocument(files, file, write)).empty()) {
        // finish is never reached on this path, so the old file is not replaced.
        logNotSaved(prefix, failure, fileName);
    } else if (file->finish()) {
        saved = true;
    } else if (!file->isInPlace()) {
        logNotSaved(prefix,
                    std::string("it could not be written whole to the disk (") + file->describeFailure().c_str() + ")",
                    fileName);
    } else {
        // Renamed into place, but its folder was not flushed: it may not last.
        logNotSaved("Saved, but it may not last: ",
                    std::string("its folder could not be flushed (") + file->describeFailure().c_str() + ")",
                    fileName);
    }
    // Unfinished, the temporary file goes with it.
    file->drop();
    // True only when finish succeeded: a document already in place whose folder could not be
    // flushed returns false as well.
    return saved;
}

} // namespace io
} // namespace vuz
