#pragma once

#include "io/FileSizeLimit.h"
#include "io/IWriteFile.h"

#include <string>

namespace vuz {
namespace io {

// Passes writes on and remembers why one failed: the XML writer reports
// nothing, and a document that lost bytes must not count as saved. A write
// that would carry the file past the most its kind holds is refused whole
// (nothing of it reaches the file), as is every write after a failure, so
// that no file is left that its reader refuses.
class CCheckedWriteFile : public IWriteFile
{
public:
    CCheckedWriteFile(IWriteFile* file, const SFileSizeLimit& limit);
    ~CCheckedWriteFile() override;

    s32 write(const void* buffer, u32 sizeToWrite) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getPos() const override;
    const c8* getFileName() const override;
    // The file's own flush; a failed one is remembered as a write is.
    bool flush() override;

    // Why the writing failed, in a few words; null while nothing has.
    const c8* failure() const { return Failure.empty() ? nullptr : Failure.c_str(); }

private:
    IWriteFile* File;
    SFileSizeLimit Limit;
    // The file's end as far as this wrapper has taken it.
    s64 End;
    std::string Failure;
};

} // namespace io
} // namespace vuz
