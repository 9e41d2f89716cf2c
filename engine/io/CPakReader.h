#pragma once

#include "core/IReferenceCounted.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/IReadFile.h"

namespace vuz {
namespace io {

struct SPakFileHeader
{
    c8 tag[4] = {};
    s32 directoryPosition = 0;
    s32 directoryLength = 0;
};

struct SPakFileEntry
{
    core::stringc fullName;
    core::stringc lookupName;
    core::stringc directory;
    s32 position = 0;
    s32 length = 0;

    bool operator<(const SPakFileEntry& other) const { return lookupName < other.lookupName; }
    bool operator==(const SPakFileEntry& other) const { return lookupName == other.lookupName; }
};

// The entries of a PAK archive (a 12-byte header, the data, and a directory
// of 64-byte records), handed out as windows over the archive file.
class CPakReader : public IReferenceCounted
{
public:
    CPakReader(IReadFile* file, bool foldCase, bool dropPaths);
    ~CPakReader() override;

    virtual IReadFile* openFile(const c8* name);
    IReadFile* openFile(s32 index);
    s32 findFile(const c8* name);

    s32 getFileCount() const { return static_cast<s32>(entries.size()); }
    const SPakFileEntry* getFileInfo(s32 index) const;

    const c8* getArchiveFileName() const;

protected:
    bool scanLocalHeader();
    void extractFilename(SPakFileEntry* entry);
    void deletePathFromFilename(core::stringc& filename);

private:
    IReadFile* File;
    SPakFileHeader header;
    core::array<SPakFileEntry> entries;
    bool foldCase;
    bool dropPaths;
};

} // namespace io
} // namespace vuz
