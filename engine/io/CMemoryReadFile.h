/*
 * Declares a read file over a memory block, whose bytes can be copied out by read or reached
 * directly through getBuffer.
 */
#pragma once

#include "core/vuzString.h"
#include "io/IReadFile.h"

namespace vuz {
namespace io {

// A block of memory read as a file, without copying it.
class CMemoryReadFile : public IReadFile
{
public:
    CMemoryReadFile();
    CMemoryReadFile(void* memory, s32 len, const c8* fileName, bool deleteMemoryWhenDropped);
    ~CMemoryReadFile() override;

    void set(void* memory, s32 len, const c8* fileName);
    // False for a default-constructed file until set gives it a block. A length of 0 is valid.
    bool isValid() const { return Buffer && Len >= 0; }

    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override { return Len; }
    s32 getPos() const override { return Pos; }
    const c8* getFileName() const override { return Filename.c_str(); }
    const void* getBuffer(s32* pos) override;
    bool isAllInMemory() const override { return true; }

private:
    void* Buffer;
    s32 Len;
    s32 Pos;
    core::stringc Filename;
    // Fixed by the constructor and looked at only by the destructor.
    bool deleteMemoryWhenDropped;
};

} // namespace io
} // namespace vuz
