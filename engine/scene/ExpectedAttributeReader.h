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
        expect(name, out, [&] { return In->getAttributeAsFloat(name); }, [&] { readFloat(name, out); });
    }
    void expectInt(const c8* name, s32& out) const
    {
        expect(name, out, [&] { return In->getAttributeAsInt(name); }, [&] { readInt(name, out); });
    }
    void expectBool(const c8* name, bool& out) const
    {
        expect(name, out, [&] { return In->getAttributeAsBool(name); }, [&] { readBool(name, out); });
    }
    void expectVector(const c8* name, core::vector3df& out) const
    {
        expect(name, out, [&] { return In->getAttributeAsVector3d(name); }, [&] { readVector(name, out); });
    }
    void expectColorf(const c8* name, video::SColorf& out) const
    {
        expect(name, out, [&] { return In->getAttributeAsColorf(name); }, [&] { readColorf(name, out); });
    }
    void expectColor(const c8* name, video::SColor& out) const
    {
        const auto get = [&] { return In->getAttributeAsColor(name); };
        expect(name, out, get, [&] { take(name, io::EAT_COLOR, get, anyValue, out); });
    }
    void expectQuaternion(const c8* name, core::quaternion& out) const
    {
        const auto get = [&] { return In->getAttributeAsQuaternion(name); };
        expect(name, out, get, [&] { take(name, io::EAT_QUATERNION, get, finiteQuaternion, out); });
    }
    // Null for a missing key or one of another kind.
    video::ITexture* texture(const c8* name) const
    {
        video::ITexture* found = nullptr;
        if (exists(name))
            take(name, io::EAT_TEXTURE, [&] { return In->getAttributeAsTexture(name); }, anyValue, found);
        return found;
    }

private:
    template <class T, class Missing, class Present>
    void expect(const c8* name, T& out, const Missing& missing, const Present& present) const
    {
        if (exists(name))
            present();
        else
            out = missing();
    }

    static bool finiteQuaternion(const core::quaternion& q)
    {
        return std::isfinite(q.X) && std::isfinite(q.Y) && std::isfinite(q.Z) && std::isfinite(q.W);
    }
};

} // namespace scene
} // namespace vuz
