/*
 * Serves reads from a block of memory by copying from the current position and moving it on. The
 * block itself is not copied, so it must outlive this object unless ownership was handed over.
 */
#include "io/CMemoryReadFile.h"

#include <cstring>

namespace vuz {
namespace io {

CMemoryReadFile::CMemoryReadFile() : Buffer(nullptr), Len(0), Pos(0), Filename("0"), deleteMemoryWhenDropped(false) {}

CMemoryReadFile::CMemoryReadFile(void* memory, s32 len, const c8* fileName, bool deleteMemoryWhenDropped)
    : Buffer(memory), Len(len), Pos(0), Filename(fileName), deleteMemoryWhenDropped(deleteMemoryWhenDropped)
{
}

CMemoryReadFile::~CMemoryReadFile()
{
    // The block is freed as an array of c8, so memory handed over must come from new c8[].
    if (deleteMemoryWhenDropped && Buffer)
        delete[] static_cast<c8*>(Buffer);
}

// Rewinds to the start of the new block. On a default-constructed object the ownership flag is
// false, so the block stays the caller's.
void CMemoryReadFile::set(void* memory, s32 len, const c8* fileName)
{
    Buffer = memory;
    Len = len;
    Pos = 0;
    Filename = fileName;
}

s32 CMemoryReadFile::read(void* buffer, u32 sizeToRead)
{
    // 64-bit sums so a huge request cannot wrap around the length test.
    s64 amount = sizeToRead;
    // With Len 10 and Pos 8, a request for 5 copies 2, and the next read returns 0.
    if (Pos + amount > Len)
        amount = static_cast<s64>(Len) - Pos;
    if (amount <= 0)
        return 0;
    std::memcpy(buffer, static_cast<const c8*>(Buffer) + Pos, static_cast<std::size_t>(amount));
    Pos += static_cast<s32>(amount);
    return static_cast<s32>(amount);
}

// The end itself is a valid target. A refused seek leaves Pos unchanged.
bool CMemoryReadFile::seek(s32 finalPos, bool relativeMovement)
{
    const s64 target = relativeMovement ? static_cast<s64>(Pos) + finalPos : finalPos;
    // A target before the start is refused like one past the end.
    if (target > Len || target < 0)
        return false;
    Pos = static_cast<s32>(target);
    return true;
}

const void* CMemoryReadFile::getBuffer(s32* pos)
{
    if (pos)
        *pos = Pos;
    return Buffer;
}

IReadFile* createMemoryReadFile(void* memory, s32 size, const c8* fileName, bool deleteMemoryWhenDropped)
{
    return new CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}

} // namespace io
} // namespace vuz
