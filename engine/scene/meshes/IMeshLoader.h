#pragma once

#include "core/IReferenceCounted.h"

#include <cstring>

namespace vuz {

namespace io {
class IReadFile;
} // namespace io

namespace scene {

class IAnimatedMesh;

// Reads one mesh file format for the scene manager.
class IMeshLoader : public virtual IReferenceCounted
{
public:
    ~IMeshLoader() override {}

    // The file name comes lower-cased.
    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
    // A new mesh for the caller, or null when the file cannot be read.
    virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

// Whether the name's last extension is exactly the given one (".obj").
inline bool hasFileExtension(const c8* fileName, const c8* extension)
{
    const c8* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    return dot && std::strcmp(dot, extension) == 0;
}

} // namespace scene
} // namespace vuz
