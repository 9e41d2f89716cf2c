#pragma once

// Replacing a whole file so that it survives a crash or a power cut: the old
// file or the new one is found afterwards, never an empty or a torn one.

#include "core/vuzTypes.h"

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace vuz {
namespace io {

// The system calls a replacement makes, so that a test can fail one of them
// or watch their order.
struct SDurableFileCalls
{
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*unlink)(const char* path);
    // A rename that fails with EEXIST rather than replace what the new name holds.
    int (*renameNoReplace)(const char* from, const char* to);
};

// The calls every replacement makes; null puts the system's own back.
void setDurableFileCalls(const SDurableFileCalls* calls);

// What a replacement writes is its own: the bytes go to a temporary file
// made new beside the file it replaces ("<path>.tmp-" and a unique ending;
// nothing that stands at a name is opened, followed or written over), which
// is flushed to the disk and closed; only then is it renamed over the path,
// and the folder is flushed so that the new name lasts too. A link at the
// path has the file it names replaced, the link staying; the old file's
// permissions are kept. A folder, a file of another kind or a file the user
// may not write (read-only: no write permission at all, for the super-user
// too) is not replaced. A failure before the rename removes the temporary
// file and leaves the old one as it was. False on any failure, the folder's
// flush included (the new file is then in place, but may not last), with
// why in a few words when asked.
bool replaceFileDurably(const c8* path, const void* data, size_t size, std::string* why = nullptr);

// The same replacement written piece by piece, for a file too large to be
// held whole: the pieces go to the temporary file as they come, and
// finish() puts the file in place. A replacement given up, one whose write
// or finish failed, or one dropped unfinished removes the temporary file and
// leaves the old one as it was.
class DurableReplacement
{
public:
    explicit DurableReplacement(const c8* path);
    ~DurableReplacement();
    DurableReplacement(const DurableReplacement&) = delete;
    DurableReplacement& operator=(const DurableReplacement&) = delete;

    // Whether the temporary file was made and nothing has failed since.
    bool isOpen() const { return Fd >= 0; }
    // The system's error of the step that failed (0 while none has).
    int error() const { return Error; }
    // Why it failed in a few words: "read-only", "a folder", "not a regular
    // file", "a loop of links" or the system's own; empty while nothing has.
    std::string describeFailure() const;
    // Whether the new file took the path (finish() may still have failed
    // after that, flushing the folder).
    bool isInPlace() const { return InPlace; }
    // The file replaced: the path, or the file its links name.
    const std::string& target() const { return Target; }

    bool write(const void* data, size_t size);
    // Flushed, closed and renamed over the path, then the folder flushed;
    // false as replaceFileDurably says.
    bool finish();
    void giveUp();

private:
    bool takeTarget(const c8* path);
    void makeTemporary(mode_t mode, bool keepMode);
    void fail();

    std::string Target;
    std::string Temporary;
    int Fd;
    int Error;
    bool ReadOnly;
    bool InPlace;
};

// A replacement's temporary file is named "<path>" TEMPORARY_MARK and this
// many letters or digits.
constexpr const c8* TEMPORARY_MARK = ".tmp-";
constexpr size_t TEMPORARY_UNIQUE_LENGTH = 6;

// Whether anything (a file, a folder, a link) has the name: a save file that
// cannot be read is told apart from a first launch so.
bool standsAt(const c8* path);

// The next replacement of the path first moves what stands there aside
// (setAside); a replacement that cannot do so fails and leaves it in place.
// For a save file that was found but could not be read: the player's bytes
// are never written over. Main thread only.
void keepAsideBeforeReplacing(const c8* path);
// Whether the path waits for that.
bool isKeptAsideBeforeReplacing(const c8* path);
// Forgets every such path (tests).
void forgetPathsKeptAside();

// Moves what stands at the path to the first free name beside it,
// "<path>.bad", "<path>.bad2", "<path>.bad3" ..., never over an earlier one;
// `aside` (when given) gets that name. False, moving nothing, when nothing
// stands there or no name could be taken.
bool setAside(const c8* path, std::string* aside);

} // namespace io
} // namespace vuz
