#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/DurableFile.h"
#include "io/IWriteFile.h"

namespace vuz {
namespace io {

// A disk file written to replace the one at its name: the bytes go to a
// temporary file beside it, and only finish() puts them in place (as the
// game's saves are written). Dropped unfinished, or after a failed write,
// it leaves the old file as it was. Small writes are gathered into one
// buffer before they reach the system, as a C stream does.
class CReplacingWriteFile : public IWriteFile
{
public:
    explicit CReplacingWriteFile(const c8* fileName);

    // Whether the temporary file could be made.
    bool isOpen() const { return Replacement.isOpen(); }
    // True when every byte was written and the file is in place.
    bool finish();
    // Whether the file took the place of the old one, even if finish()
    // then failed to flush the folder.
    bool isInPlace() const { return Replacement.isInPlace(); }
    // Why the step that failed did, in a few words ("read-only", "a
    // folder", the system's own).
    core::stringc describeFailure() const;

    s32 write(const void* buffer, u32 sizeToWrite) override;
    // Only appending is done: a seek anywhere but to the end fails.
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getPos() const override;
    const c8* getFileName() const override { return Filename.c_str(); }
    // The gathered writes to the temporary file.
    bool flush() override;

private:

    core::stringc Filename;
    DurableReplacement Replacement;
    s64 Written;
    core::array<u8> Buffer;
    bool Failed;
};

} // namespace io
} // namespace vuz
