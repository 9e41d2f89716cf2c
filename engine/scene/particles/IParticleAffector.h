#pragma once

#include "io/IAttributeExchangingObject.h"
#include "scene/particles/SParticle.h"

namespace vuz {
namespace scene {

enum E_PARTICLE_AFFECTOR_TYPE : s32 {
    EPAT_NONE = 0,
    EPAT_ATTRACT = 1,
    EPAT_FADE_OUT = 2,
    EPAT_GRAVITY = 3,
    EPAT_ROTATE = 4,
    EPAT_SIZE = 5,
    EPAT_SPIN = 6,
    EPAT_COUNT = 7,
};

// Attribute names of the affector types, indexed by E_PARTICLE_AFFECTOR_TYPE.
inline const c8* const ParticleAffectorTypeNames[] = {"None", "Attract", "FadeOut", "Gravity",
                                                      "Rotate", "Size",   "Spin",    nullptr};

// Changes a particle system node's particles every step.
class IParticleAffector : public virtual io::IAttributeExchangingObject
{
public:
    IParticleAffector() : Enabled(true) {}
    ~IParticleAffector() override {}

    // A disabled affector returns at once.
    virtual void affect(u32 now, SParticle* particlesArray, u32 count) = 0;

    virtual void setEnabled(bool enabled) { Enabled = enabled; }
    virtual bool getEnabled() const { return Enabled; }

    // Reads consecutive attributes from startIndex; the index after the
    // last one it took.
    virtual s32 deserializeAttributes(s32 /*startIndex*/, io::IAttributes* /*in*/,
                                      io::SAttributeReadWriteOptions* /*options*/)
    {
        return 0;
    }
    using io::IAttributeExchangingObject::deserializeAttributes;

    virtual E_PARTICLE_AFFECTOR_TYPE getType() const = 0;

protected:
    bool Enabled;
};

} // namespace scene
} // namespace vuz
