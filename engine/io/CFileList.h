#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "io/IFileList.h"

namespace vuz {
namespace io {

// Snapshot of the current working directory, made in the constructor: ".."
// always first among the folders, folders before files, names compared with
// 'A'..'Z' folded and bytes as signed values.
class CFileList : public IFileList
{
public:
    CFileList();
    ~CFileList() override;

    u32 getFileCount() const override;
    const c8* getFileName(u32 index) const override;
    const c8* getFullFileName(u32 index) override;
    bool isDirectory(u32 index) const override;

    struct FileEntry
    {
        core::stringc Name;
        core::stringc FullName;
        s32 Size = 0;
        bool IsDirectory = false;

        bool operator<(const FileEntry& other) const;
    };

private:
    void readCurrentDirectory();

    core::stringc Directory;
    core::array<FileEntry> Entries;
};

} // namespace io
} // namespace vuz
