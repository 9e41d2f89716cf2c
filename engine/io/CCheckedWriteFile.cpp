/*
 * Forwards writes to a wrapped file until one fails. Both write and flush test Failure first, so
 * the first reason is kept and later calls do nothing. Flush after the last write and before
 * asking for failure(), since buffered bytes can still be lost then.
 */
#include "io/CCheckedWriteFile.h"

#include <cerrno>
#include <cstring>

namespace vuz {
namespace io {

namespace {

const c8* const SHORT_WRITE = "a write to the file fell short";

} // namespace

CCheckedWriteFile::CCheckedWriteFile(IWriteFile* file, const SFileSizeLimit& limit)
    : File(file), Limit(limit), End(0)
{
    File->grab();
    const s32 start = File->getPos();
    // A negative position counts as 0.
    End = start > 0 ? start : 0;
}

CCheckedWriteFile::~CCheckedWriteFile() { File->drop(); }

s32 CCheckedWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (!Failure.empty())
        return 0;
    // The sum is made in 64 bits so it can't wrap. With a limit of 100 and End at 90, 10 bytes
    // pass and 11 are refused.
    if (End + static_cast<s64>(sizeToWrite) > Limit.most) {
        Failure = "it would be larger than the " + std::to_string(Limit.most) + " bytes " + Limit.holds;
        return 0;
    }
    const s32 written = File->write(buffer, sizeToWrite);
    if (written < 0 || static_cast<u32>(written) != sizeToWrite) {
        Failure = SHORT_WRITE;
        return written < 0 ? 0 : written;
    }
    End += written;
    return written;
}

bool CCheckedWriteFile::flush()
{
    if (!Failure.empty())
        return false;
    // Cleared so that a nonzero value afterwards stems from this flush, not an earlier call.
    errno = 0;
    if (!File->flush()) {
        const int error = errno;
        Failure = "the file's last bytes did not reach it";
        if (error != 0)
            Failure += std::string(" (") + std::strerror(error) + ")";
    }
    return Failure.empty();
}

bool CCheckedWriteFile::seek(s32 finalPos, bool relativeMovement) { return File->seek(finalPos, relativeMovement); }

s32 CCheckedWriteFile::getPos() const { return File->getPos(); }

const c8* CCheckedWriteFile::getFileName() const { return File->getFileName(); }

} // namespace io
} // namespace vuz
