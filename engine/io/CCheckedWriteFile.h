#pragma once

#include "io/IWriteFile.h"

#include <string>

namespace vuz {
namespace io {

// The largest file written: the most the readers take (MAX_READ_SIZE).
s64 largestWrittenFile();
// Lowers the limit, so that a test reaches it without writing gigabytes; a
// negative value puts the readers' limit back.
void setLargestWrittenFile(s64 bytes);

// Passes writes on and remembers why one failed: the XML writer reports
// nothing, and a document that lost bytes must not count as saved. A write
// that would carry the file past the largest one written is refused whole
// (nothing of it reaches the file), as is every write after a failure, so
// that no file is left that the readers refuse.
class CCheckedWriteFile : public IWriteFile
{
public:
    explicit CCheckedWriteFile(IWriteFile* file);
    ~CCheckedWriteFile() override;

    s32 write(const void* buffer, u32 sizeToWrite) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getPos() const override;
    const c8* getFileName() const override;

    // Why the writing failed, in a few words; null while nothing has.
    const c8* failure() const { return Failure.empty() ? nullptr : Failure.c_str(); }

private:
    IWriteFile* File;
    s64 Limit;
    // The file's end as far as this wrapper has taken it.
    s64 End;
    std::string Failure;
};

} // namespace io
} // namespace vuz
