#pragma once

#include "scene/NodeAttributeReader.h"

#include "core/quaternion.h"
#include "video/ITexture.h"

namespace vuz {
namespace scene {

// Reads keys that a node or animator always takes from its list: a missing
// key takes what the list answers for it (zero, false, no texture); a present
// one must be of the written kind with finite numbers, or the setting stays
// as it was and the key is logged.
class ExpectedAttributeReader : public NodeAttributeReader
{
public:
    explicit ExpectedAttributeReader(io::IAttributes* in) : NodeAttributeReader(in) {}

    bool exists(const c8* name) const { return In->existsAttribute(name); }

    void expectFloat(const c8* name, f32& out) const
    {
        if (!exists(name))
            out = In->getAttributeAsFloat(name);
        else
            readFloat(name, out);
    }
    void expectInt(const c8* name, s32& out) const
    {
        if (!exists(name))
            out = In->getAttributeAsInt(name);
        else
            readInt(name, out);
    }
    void expectBool(const c8* name, bool& out) const
    {
        if (!exists(name))
            out = In->getAttributeAsBool(name);
        else
            readBool(name, out);
    }
    void expectVector(const c8* name, core::vector3df& out) const
    {
        if (!exists(name))
            out = In->getAttributeAsVector3d(name);
        else
            readVector(name, out);
    }
    void expectColorf(const c8* name, video::SColorf& out) const
    {
        if (!exists(name))
            out = In->getAttributeAsColorf(name);
        else
            readColorf(name, out);
    }
    void expectColor(const c8* name, video::SColor& out) const
    {
        if (!exists(name))
            out = In->getAttributeAsColor(name);
        else
            take(name, io::EAT_COLOR, [&] { return In->getAttributeAsColor(name); }, anyValue, out);
    }
    void expectQuaternion(const c8* name, core::quaternion& out) const
    {
        if (!exists(name))
            out = In->getAttributeAsQuaternion(name);
        else
            take(name, io::EAT_QUATERNION, [&] { return In->getAttributeAsQuaternion(name); },
                 [](const core::quaternion& q) {
                     return std::isfinite(q.X) && std::isfinite(q.Y) && std::isfinite(q.Z) && std::isfinite(q.W);
                 },
                 out);
    }
    // Null for a missing key or one of another kind.
    video::ITexture* texture(const c8* name) const
    {
        video::ITexture* found = nullptr;
        if (exists(name))
            take(name, io::EAT_TEXTURE, [&] { return In->getAttributeAsTexture(name); }, anyValue, found);
        return found;
    }
};

} // namespace scene
} // namespace vuz
