#pragma once

#include "core/vuzString.h"
#include "io/IWriteFile.h"

#include <cstdio>

namespace vuz {
namespace io {

// A disk file opened for writing: truncated, or appended to.
class CWriteFile : public IWriteFile
{
public:
    CWriteFile(const c8* fileName, bool append);
    ~CWriteFile() override;

    s32 write(const void* buffer, u32 sizeToWrite) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getPos() const override;
    const c8* getFileName() const override { return Filename.c_str(); }
    // The stream's buffer to the system: a full disk shows here, not in the
    // write that filled the buffer.
    bool flush() override;

    bool isOpen() const { return File != nullptr; }

private:
    core::stringc Filename;
    std::FILE* File;
};

} // namespace io
} // namespace vuz
