#pragma once

#include "core/IReferenceCounted.h"

namespace vuz {
namespace io {

// A listing of one directory on disk, taken once. Archives never appear in it.
class IFileList : public virtual IReferenceCounted
{
public:
    virtual ~IFileList() {}

    virtual u32 getFileCount() const = 0;

    // Null when index is out of range.
    virtual const c8* getFileName(u32 index) const = 0;

    // The directory the list was made in, joined with the entry's name. Not
    // const: the text is built on first request and kept.
    virtual const c8* getFullFileName(u32 index) = 0;

    // False when index is out of range.
    virtual bool isDirectory(u32 index) const = 0;
};

} // namespace io
} // namespace vuz
