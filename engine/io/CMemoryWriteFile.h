#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/IWriteFile.h"

namespace vuz {
namespace io {

// A file written into memory, growing as it is written: a document can be
// built whole before any of it reaches the disk.
class CMemoryWriteFile : public IWriteFile
{
public:
    explicit CMemoryWriteFile(const c8* fileName);

    // Writes at the position, over what is there and on past the end.
    s32 write(const void* buffer, u32 sizeToWrite) override;
    // Only to a place between the start and the end of what was written.
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getPos() const override { return Pos; }
    const c8* getFileName() const override { return Filename.c_str(); }

    const u8* getData() const { return Bytes.const_pointer(); }
    u32 getSize() const { return Bytes.size(); }

private:
    core::array<u8> Bytes;
    s32 Pos;
    core::stringc Filename;
};

} // namespace io
} // namespace vuz
