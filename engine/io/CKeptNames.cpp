/*
 * Remembers attribute values that could not be put to use, and attribute lists, so that a later
 * save can write them back. Names are copied text, at most one for each attribute, while the lists
 * are shared objects counted by grab and drop. Every path that adds a list pointer grabs it, and
 * clearLists drops each one, so copies of this object can be destroyed in any order.
 */
#include "io/CKeptNames.h"

#include "io/IAttributes.h"

namespace vuz {
namespace io {

// Copying the array copies only pointers, so each list needs a reference of its own for this
// object's destructor to drop.
CKeptNames::CKeptNames(const CKeptNames& other) : Names(other.Names), Lists(other.Lists)
{
    for (u32 i = 0; i < Lists.size(); ++i)
        Lists[i]->grab();
}

CKeptNames& CKeptNames::operator=(const CKeptNames& other)
{
    if (this == &other)
        return *this;
    // The other's lists are grabbed before ours go: they may be the same.
    for (u32 i = 0; i < other.Lists.size(); ++i)
        other.Lists[i]->grab();
    clearLists();
    Names = other.Names;
    Lists = other.Lists;
    return *this;
}

CKeptNames::~CKeptNames()
{
    clearLists();
}

// A linear search. A null attribute is never found, which lets find and forget take null without a
// test of their own.
s32 CKeptNames::indexOf(const c8* attribute) const
{
    if (!attribute)
        return -1;
    for (u32 i = 0; i < Names.size(); ++i)
        if (Names[i].Attribute == attribute)
            return static_cast<s32>(i);
    return -1;
}

void CKeptNames::keep(const c8* attribute, const core::stringc& value)
{
    if (!attribute)
        return;
    if (value.empty()) {
        forget(attribute);
        return;
    }
    const s32 index = indexOf(attribute);
    if (index >= 0)
        Names[static_cast<u32>(index)].Value = value;
    else
        Names.push_back({attribute, value});
}

void CKeptNames::forget(const c8* attribute)
{
    const s32 index = indexOf(attribute);
    if (index >= 0)
        Names.erase(static_cast<u32>(index));
}

void CKeptNames::clear()
{
    Names.clear();
    clearLists();
}

// Points into the Names array, so the pointer is good only until the next keep, forget or clear.
const core::stringc* CKeptNames::find(const c8* attribute) const
{
    const s32 index = indexOf(attribute);
    return index >= 0 ? &Names[static_cast<u32>(index)].Value : nullptr;
}

core::stringc CKeptNames::valueOr(const c8* attribute, const core::stringc& held) const
{
    const core::stringc* kept = find(attribute);
    return kept ? *kept : held;
}

void CKeptNames::keepMissingTexture(IAttributes* in, const c8* attribute)
{
    // The type test tells a texture attribute without a texture from an attribute that is absent
    // or of another kind.
    if (in && !in->getAttributeAsTexture(attribute) && in->getAttributeType(attribute) == EAT_TEXTURE)
        keep(attribute, in->getAttributeAsString(attribute));
    else
        forget(attribute);
}

void CKeptNames::writeTexture(IAttributes* out, const c8* attribute, video::ITexture* texture) const
{
    if (!out)
        return;
    // A real texture takes precedence over the kept name. With neither, addTexture is called with
    // null.
    const core::stringc* kept = texture ? nullptr : find(attribute);
    if (kept)
        out->addMissingTexture(attribute, kept->c_str(), false);
    else
        out->addTexture(attribute, texture, false);
}

void CKeptNames::keepList(IAttributes* list)
{
    if (!list)
        return;
    // A list passed twice is held twice and dropped twice.
    list->grab();
    Lists.push_back(list);
}

void CKeptNames::clearLists()
{
    for (u32 i = 0; i < Lists.size(); ++i)
        Lists[i]->drop();
    Lists.clear();
}

} // namespace io
} // namespace vuz
