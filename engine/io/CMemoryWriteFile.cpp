#include "io/CMemoryWriteFile.h"

#include <climits>
#include <cstring>

namespace vuz {
namespace io {

CMemoryWriteFile::CMemoryWriteFile(const c8* fileName) : Pos(0), Filename(fileName ? fileName : "") {}

s32 CMemoryWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    // Positions are signed 32-bit: nothing is written that would pass them.
    if (!buffer || sizeToWrite > static_cast<u32>(INT_MAX - Pos))
        return 0;
    const u32 end = static_cast<u32>(Pos) + sizeToWrite;
    // Doubling keeps a document written piece by piece linear in its size.
    if (end > Bytes.allocated_size())
        Bytes.reallocate(end > Bytes.allocated_size() * 2 ? end : Bytes.allocated_size() * 2);
    if (end > Bytes.size())
        Bytes.set_used(end);
    if (sizeToWrite > 0)
        std::memcpy(Bytes.pointer() + Pos, buffer, sizeToWrite);
    Pos = static_cast<s32>(end);
    return static_cast<s32>(sizeToWrite);
}

bool CMemoryWriteFile::seek(s32 finalPos, bool relativeMovement)
{
    const long long target = relativeMovement ? static_cast<long long>(Pos) + finalPos : finalPos;
    if (target < 0 || target > static_cast<long long>(Bytes.size()))
        return false;
    Pos = static_cast<s32>(target);
    return true;
}

} // namespace io
} // namespace vuz
