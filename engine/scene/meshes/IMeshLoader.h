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

    // The manager hands the name over lower-cased; the readers take any case
    // themselves too, since files made where case does not count often carry
    // upper-case extensions.
    virtual bool isALoadableFileExtension(const c8* fileName) const = 0;
    // A new mesh for the caller, or null when the file cannot be read.
    virtual IAnimatedMesh* createMesh(io::IReadFile* file) = 0;
};

namespace detail {
inline c8 foldAscii(c8 c) { return c >= 'A' && c <= 'Z' ? static_cast<c8>(c + ('a' - 'A')) : c; }

// Whether text starts with the lower-case prefix, A-Z folded.
inline bool startsFolded(const c8* text, const c8* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (foldAscii(*text) != *prefix)
            return false;
    return true;
}
} // namespace detail

// Whether the name's last extension is the given lower-case one (".obj"), in
// any case (".OBJ", ".Obj").
inline bool hasFileExtension(const c8* fileName, const c8* extension)
{
    const c8* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    return dot && std::strlen(dot) == std::strlen(extension) && detail::startsFolded(dot, extension);
}

// Whether the lower-case extension (".bsp") stands anywhere in the name, in
// any case: the readers that claim a name holding it.
inline bool namesFileExtension(const c8* fileName, const c8* extension)
{
    for (const c8* at = fileName; at && *at; ++at)
        if (detail::startsFolded(at, extension))
            return true;
    return false;
}

} // namespace scene
} // namespace vuz
