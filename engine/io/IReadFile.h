#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace io {

// A readable stream of bytes: a disk file, a block of memory, or a window onto
// another read file.
class IReadFile : public virtual IReferenceCounted
{
public:
    virtual ~IReadFile() {}

    // Reads at the given position; the current position stays where it was.
    virtual s32 read(void* buffer, u32 sizeToRead, s32 position) { (void)buffer, (void)sizeToRead, (void)position; return 0; }
    virtual s32 read(void* buffer, u32 sizeToRead) = 0;
    virtual bool seek(s32 finalPos, bool relativeMovement = false) = 0;
    virtual s32 getSize() const = 0;
    virtual s32 getPos() const = 0;
    virtual const c8* getFileName() const = 0;

    // The whole file's bytes when it is held in memory; the position goes out through pos.
    virtual const void* getBuffer(s32* pos) { (void)pos; return nullptr; }
    virtual const void* getExternalBuffer(const c8* name, s32* pos) { (void)name, (void)pos; return nullptr; }
    virtual bool isAllInMemory() const { return false; }
};

IReadFile* createReadFile(const c8* fileName);
IReadFile* createLimitReadFile(const c8* fileName, IReadFile* alreadyOpenedFile, s32 areaSize);
// The furthest a window may end: its reads are addressed in 32 bits.
const s64 MAX_WINDOW_END = 0x7FFFFFFF;
IReadFile* createMemoryReadFile(void* memory, s32 size, const c8* fileName, bool deleteMemoryWhenDropped);

} // namespace io
} // namespace vuz
