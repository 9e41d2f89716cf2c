#include "io/CCheckedWriteFile.h"

#include "io/ReadableFile.h"

namespace vuz {
namespace io {

namespace {

s64 s_largestWrittenFile = MAX_READ_SIZE;

const c8* const SHORT_WRITE = "a write to the file fell short";

} // namespace

s64 largestWrittenFile() { return s_largestWrittenFile; }

void setLargestWrittenFile(s64 bytes) { s_largestWrittenFile = bytes < 0 ? MAX_READ_SIZE : bytes; }

CCheckedWriteFile::CCheckedWriteFile(IWriteFile* file)
    : File(file), Limit(largestWrittenFile()), End(0)
{
    File->grab();
    const s32 start = File->getPos();
    End = start > 0 ? start : 0;
}

CCheckedWriteFile::~CCheckedWriteFile() { File->drop(); }

s32 CCheckedWriteFile::write(const void* buffer, u32 sizeToWrite)
{
    if (!Failure.empty())
        return 0;
    if (End + static_cast<s64>(sizeToWrite) > Limit) {
        Failure = "it would be larger than the " + std::to_string(Limit) + " bytes a file may hold to be read";
        return 0;
    }
    const s32 written = File->write(buffer, sizeToWrite);
    if (written < 0 || static_cast<u32>(written) != sizeToWrite) {
        Failure = SHORT_WRITE;
        return written < 0 ? 0 : written;
    }
    End += written;
    return written;
}

bool CCheckedWriteFile::seek(s32 finalPos, bool relativeMovement) { return File->seek(finalPos, relativeMovement); }

s32 CCheckedWriteFile::getPos() const { return File->getPos(); }

const c8* CCheckedWriteFile::getFileName() const { return File->getFileName(); }

} // namespace io
} // namespace vuz
