/*
 * Gathers small writes in a 64 KiB buffer and hands them on to a replacement file, which is put in
 * place only by finish(). One failed write sets a flag that stays set, so later writes return 0
 * and finish() stops before the replacement step. Written counts the bytes accepted so far,
 * including those still in the buffer.
 */
#include "io/CReplacingWriteFile.h"

#include <cstring>

namespace vuz {
namespace io {

namespace {

const u32 BUFFER_SIZE = 64 * 1024;

} // namespace

CReplacingWriteFile::CReplacingWriteFile(const c8* fileName)
    : Filename(fileName ? fileName : ""), Replacement(fileName), Written(0), Failed(false)
{
    Buffer.reallocate(BUFFER_SIZE);
}

bool CReplacingWriteFile::flush()
{
    if (Failed || !isOpen())
        return false;
    if (Buffer.size() > 0 && !Replacement.write(Buffer.const_pointer(), Buffer.size()))
        Failed = true;
    Buffer.set_used(0);
    return !Failed;
}

bool CReplacingWriteFile::finish() { return flush() && Replacement.finish(); }

core::stringc CReplacingWriteFile::describeFailure() const
{
    return core::stringc(Replacement.describeFailure().c_str());
}

s32 CReplacingWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (Failed || !isOpen())
        return 0;
    if (Buffer.size() + sizeToWrite > BUFFER_SIZE && !flush())
        return 0;
    // With 100 bytes gathered and 65536 arriving, the sum exceeds the buffer, so the flush above
    // has already sent the older bytes and this direct write keeps the order.
    if (sizeToWrite >= BUFFER_SIZE) {
        if (!Replacement.write(buffer, sizeToWrite)) {
            Failed = true;
            return 0;
        }
    } else {
        const u32 at = Buffer.size();
        Buffer.set_used(at + sizeToWrite);
        std::memcpy(Buffer.pointer() + at, buffer, sizeToWrite);
    }
    Written += sizeToWrite;
    return static_cast<s32>(sizeToWrite);
}

bool CReplacingWriteFile::seek(s32 finalPos, bool relativeMovement)
{
    const s64 target = relativeMovement ? Written + finalPos : finalPos;
    return target == Written;
}

s32 CReplacingWriteFile::getPos() const { return Written > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<s32>(Written); }

} // namespace io
} // namespace vuz
