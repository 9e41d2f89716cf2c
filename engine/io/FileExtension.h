#pragma once

// How the readers know their files by name: an extension given in small
// letters matches in any case (".OBJ", ".Tga"), since files made where case
// does not count often carry upper-case extensions.

#include "core/vuzTypes.h"

#include <cstring>

namespace vuz {
namespace io {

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

// Whether the name's last extension is the given one (".png").
inline bool hasFileExtension(const c8* fileName, const c8* extension)
{
    const c8* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
    return dot && std::strlen(dot) == std::strlen(extension) && detail::startsFolded(dot, extension);
}

// Whether the extension (".bsp") stands anywhere in the name: the readers
// that claim a name holding it.
inline bool namesFileExtension(const c8* fileName, const c8* extension)
{
    for (const c8* at = fileName; at && *at; ++at)
        if (detail::startsFolded(at, extension))
            return true;
    return false;
}

} // namespace io
} // namespace vuz
