#pragma once

#include "core/vuzString.h"
#include "io/IReadFile.h"

#include <cstdio>

namespace vuz {
namespace io {

// A disk file opened for reading; its size is measured once when it opens.
// Only a regular file of at most 2^31-1 bytes opens (CFileSystem::openForReading).
class CReadFile : public IReadFile
{
public:
    explicit CReadFile(const c8* fileName);
    ~CReadFile() override;

    s32 read(void* buffer, u32 sizeToRead, s32 position) override;
    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override { return FileSize; }
    s32 getPos() const override;
    const c8* getFileName() const override { return Filename.c_str(); }

    virtual bool isOpen() const { return File != nullptr; }

private:
    std::FILE* File;
    s32 FileSize;
    core::stringc Filename;
};

} // namespace io
} // namespace vuz
