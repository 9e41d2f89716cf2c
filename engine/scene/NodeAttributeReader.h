/*
 * Each typed read passes its key, the expected attribute kind, a getter and a validity test to
 * take, which alone assigns the output. take compares the stored kind first and only then fetches
 * and tests the value, so the output changes exactly when the result is true. The getters capture
 * the name by reference, which works because they run inside take before the read returns.
 */
#pragma once

#include "core/SColor.h"
#include "core/os.h"
#include "core/vector3d.h"
#include "core/vuzString.h"
#include "io/IAttributes.h"

#include <cmath>

namespace vuz {
namespace scene {

// Reads a node's keys, each only when it is present with the kind the node
// writes and a usable value; anything else keeps the node's setting and is logged.
class NodeAttributeReader
{
public:
    // The list is not grabbed: it must be non-null and outlive the reader, as the reads use it
    // unchecked.
    explicit NodeAttributeReader(io::IAttributes* in) : In(in) {}

    bool readString(const c8* name, core::stringc& out) const
    {
        return take(name, io::EAT_STRING, [&] { return In->getAttributeAsString(name); }, anyValue, out);
    }
    bool readInt(const c8* name, s32& out) const
    {
        // Negative and very large integers pass too, so a caller with a narrower range has to
        // check it.
        return take(name, io::EAT_INT, [&] { return In->getAttributeAsInt(name); }, anyValue, out);
    }
    bool readBool(const c8* name, bool& out) const
    {
        return take(name, io::EAT_BOOL, [&] { return In->getAttributeAsBool(name); }, anyValue, out);
    }
    bool readFloat(const c8* name, f32& out) const
    {
        return take(name, io::EAT_FLOAT, [&] { return In->getAttributeAsFloat(name); },
                    [](f32 v) { return std::isfinite(v); }, out);
    }
    bool readVector(const c8* name, core::vector3df& out) const
    {
        return take(name, io::EAT_VECTOR3D, [&] { return In->getAttributeAsVector3d(name); }, finite, out);
    }
    bool readColorf(const c8* name, video::SColorf& out) const
    {
        return take(name, io::EAT_COLORF, [&] { return In->getAttributeAsColorf(name); },
                    [](const video::SColorf& c) {
                        return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
                    },
                    out);
    }

    bool readMatrix(const c8* name, core::matrix4& out) const
    {
        return take(name, io::EAT_MATRIX, [&] { return In->getAttributeAsMatrix(name); },
                    [](const core::matrix4& m) {
                        // One NaN or infinite element rejects the whole matrix, so the output is
                        // never half updated.
                        for (u32 i = 0; i < 16; ++i)
                            if (!std::isfinite(m[i]))
                                return false;
                        return true;
                    },
                    out);
    }

protected:
    static bool finite(const core::vector3df& v)
    {
        return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z);
    }

    // False, silently, when the key is absent.
    template <class T, class Get, class Valid>
    bool take(const c8* name, io::E_ATTRIBUTE_TYPE kind, const Get& get, const Valid& valid, T& out) const
    {
        const io::E_ATTRIBUTE_TYPE found = In->getAttributeType(name);
        if (found == io::EAT_UNKNOWN)
            return false;
        // The kind must match exactly: an integer stored under a float key is logged and refused,
        // not converted.
        if (found == kind) {
            const T value = get();
            if (valid(value)) {
                out = value;
                return true;
            }
        }
        os::Printer::log("Scene node attribute of the wrong kind or out of range ignored", name, ELL_WARNING);
        return false;
    }

    // Stands in for the validity test where each value of the right kind will do; the templated
    // call lets one object serve strings, integers and bools.
    struct AnyValue
    {
        template <class T>
        bool operator()(const T&) const
        {
            return true;
        }
    };
    static constexpr AnyValue anyValue{};

    io::IAttributes* In;
};

} // namespace scene
} // namespace vuz
