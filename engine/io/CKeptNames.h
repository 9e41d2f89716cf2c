#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace io {

class IAttributes;

// What a file named that could not be had (a mesh, a texture, a font, a
// height map, a level's buffer), under the attribute that named it, and the
// material lists a file gave a node that had nothing to take them: written
// back as read by the next save, so that a load and a save without the files
// lose no reference. Every kind that names a file keeps them here.
class CKeptNames
{
public:
    CKeptNames() = default;
    CKeptNames(const CKeptNames& other);
    CKeptNames& operator=(const CKeptNames& other);
    ~CKeptNames();

    // An empty value forgets the attribute's.
    void keep(const c8* attribute, const core::stringc& value);
    void forget(const c8* attribute);
    // Names and lists alike: the holder now has what the file named.
    void clear();
    bool holdsNames() const { return Names.size() != 0; }

    // The kept value, or null.
    const core::stringc* find(const c8* attribute) const;
    // What to write under the attribute: the kept value, else the one held.
    core::stringc valueOr(const c8* attribute, const core::stringc& held) const;

    // Keeps the name of a texture the list names and could not give (its
    // attribute holds the name without a texture); forgets it otherwise.
    void keepMissingTexture(IAttributes* in, const c8* attribute);
    // The texture, or without one the kept name in its place.
    void writeTexture(IAttributes* out, const c8* attribute, video::ITexture* texture) const;

    // Lists, in file order, for materials the holder has no place for;
    // each is held until cleared.
    void keepList(IAttributes* list);
    void clearLists();
    u32 listCount() const { return Lists.size(); }
    IAttributes* list(u32 index) const { return index < Lists.size() ? Lists[index] : nullptr; }

private:
    struct SName
    {
        core::stringc Attribute;
        core::stringc Value;
    };

    s32 indexOf(const c8* attribute) const;

    core::array<SName> Names;
    core::array<IAttributes*> Lists;
};

} // namespace io
} // namespace vuz
