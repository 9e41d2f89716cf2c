#pragma once

#include "core/IReferenceCounted.h"
#include "io/FileExtension.h"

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

    // The manager hands the name over lower-cased; the readers take any case
    // themselves too, since files made where case does not count often carry
    // upper-case extensions.
    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
    // A new mesh for the caller, or null when the file cannot be read.
    virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

// The readers' name rules, in their namespace.
using io::hasFileExtension;
using io::namesFileExtension;

} // namespace scene
} // namespace vuz
