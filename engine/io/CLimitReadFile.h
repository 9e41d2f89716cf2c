#pragma once

#include "core/vuzString.h"
#include "io/IReadFile.h"

namespace vuz {
namespace io {

// A window onto a stretch of another read file, starting at that file's
// position when the window is made. Archive entries are handed out this way.
class CLimitReadFile : public IReadFile
{
public:
    CLimitReadFile(IReadFile* alreadyOpenedFile, s32 areaSize, const c8* name);
    ~CLimitReadFile() override;

    s32 read(void* buffer, u32 sizeToRead, s32 position) override;
    s32 read(void* buffer, u32 sizeToRead) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getSize() const override { return AreaSize; }
    s32 getPos() const override { return Pos; }
    const c8* getFileName() const override { return Filename.c_str(); }

private:
    core::stringc Filename;
    s32 AreaSize;
    s32 AreaStart;
    s32 Pos;
    IReadFile* File;
};

} // namespace io
} // namespace vuz
