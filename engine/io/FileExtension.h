#pragma once

// How the readers know their files by name: an extension given in small
// letters matches in any case (".OBJ", ".Tga"), since files made where case
// does not count often carry upper-case extensions.

#include "core/vuzTypes.h"

#include <cstring>
#include <string>
#include <vector>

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

// Every spelling of the lower-case extension (".jpg", ".Jpg", ... ".JPG"),
// the lower-case one first: a lookup that tries them finds a file named in
// any case on a disk that tells case apart, as the readers take any.
inline std::vector<std::string> extensionSpellings(const c8* extension)
{
    std::vector<std::string> spellings(1, extension);
    for (size_t i = 0; extension[i]; ++i) {
        const c8 c = extension[i];
        if (c < 'a' || c > 'z')
            continue;
        const size_t count = spellings.size();
        for (size_t k = 0; k < count; ++k) {
            std::string upper = spellings[k];
            upper[i] = static_cast<c8>(c - ('a' - 'A'));
            spellings.push_back(upper);
        }
    }
    return spellings;
}

} // namespace io
} // namespace vuz
