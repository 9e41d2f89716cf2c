#include "io/CReplacingWriteFile.h"

#include <cstring>

namespace vuz {
namespace io {

CReplacingWriteFile::CReplacingWriteFile(const c8* fileName)
    : Filename(fileName ? fileName : ""), Replacement(fileName), Written(0)
{
}

bool CReplacingWriteFile::finish() { return Replacement.finish(); }

core::stringc CReplacingWriteFile::describeFailure() const
{
    return core::stringc(std::strerror(Replacement.error()));
}

s32 CReplacingWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (!Replacement.write(buffer, sizeToWrite))
        return 0;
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
