#pragma once

// Name rules shared by the ZIP and PAK readers: how a stored name becomes the
// key an entry is found by, how a requested name is cut to match, and the
// sorted look-up itself.

#include "core/vuzArray.h"
#include "core/vuzString.h"

namespace vuz {
namespace io {
namespace archive {

// Fills the look-up name and the directory from a stored name that already
// holds the entry's full name. Only '/' separates here: a stored '\' is part
// of the name.
inline void deriveNames(core::stringc& fullName, bool foldCase, bool dropPaths, core::stringc& lookupName,
                        core::stringc& directory)
{
    if (foldCase)
        fullName.make_lower();

    const s32 slash = fullName.findLast('/');
    if (slash > 0) {
        lookupName = fullName.subString(static_cast<u32>(slash) + 1, static_cast<s32>(fullName.size()) - slash - 1);
        directory = fullName.subString(0, slash + 1);
    } else {
        lookupName = fullName;
        directory = "";
    }

    if (!dropPaths)
        lookupName = fullName;
}

// Keeps what follows the last '/' or '\' of a requested name, unless that
// separator is its first character.
inline void cutPath(core::stringc& name)
{
    s32 last = name.findLast('/');
    const s32 back = name.findLast('\\');
    if (back > last)
        last = back;
    if (last > 0)
        name = name.subString(static_cast<u32>(last) + 1, static_cast<s32>(name.size()) - last - 1);
}

// Entries order and compare by their look-up name alone.
template <class Entry>
s32 findEntry(core::array<Entry>& entries, const c8* name, bool foldCase, bool dropPaths)
{
    Entry probe;
    probe.lookupName = name;
    if (foldCase)
        probe.lookupName.make_lower();
    if (dropPaths)
        cutPath(probe.lookupName);
    return entries.binary_search(probe);
}

} // namespace archive
} // namespace io
} // namespace vuz
