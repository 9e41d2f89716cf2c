#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace io {

class IWriteFile : public virtual IReferenceCounted
{
public:
    virtual ~IWriteFile() {}
    virtual s32 write(const void* buffer, u32 sizeToWrite) = 0;
    virtual bool seek(s32 finalPos, bool relativeMovement = false) = 0;
    virtual s32 getPos() const = 0;
    virtual const c8* getFileName() const = 0;
    // Hands on to the system what the file still holds of the writes; false
    // when any of it was lost. A file that passes every write straight on
    // has nothing to hand on.
    virtual bool flush() { return true; }
};

IWriteFile* createWriteFile(const c8* fileName, bool append);

} // namespace io
} // namespace vuz
