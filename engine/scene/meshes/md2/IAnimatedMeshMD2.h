#pragma once

#include "scene/meshes/IAnimatedMesh.h"

namespace vuz {
namespace scene {

// The standard animations of a keyframe model, numbered 0 to 20.
enum EMD2_ANIMATION_TYPE : s32 {
    EMAT_STAND = 0,
    EMAT_RUN,
    EMAT_ATTACK,
    EMAT_PAIN_A,
    EMAT_PAIN_B,
    EMAT_PAIN_C,
    EMAT_JUMP,
    EMAT_FLIP,
    EMAT_SALUTE,
    EMAT_FALLBACK,
    EMAT_WAVE,
    EMAT_POINT,
    EMAT_CROUCH_STAND,
    EMAT_CROUCH_WALK,
    EMAT_CROUCH_ATTACK,
    EMAT_CROUCH_PAIN,
    EMAT_CROUCH_DEATH,
    EMAT_DEATH_FALLBACK,
    EMAT_DEATH_FALLFORWARD,
    EMAT_DEATH_FALLBACKSLOW,
    EMAT_BOOM,
    EMD2_ANIMATION_TYPE_COUNT
};

// A keyframe mesh whose frames are key frames times 4, with named
// animations.
class IAnimatedMeshMD2 : public IAnimatedMesh
{
public:
    // The loop and speed of a standard animation, in that frame unit.
    virtual void getFrameLoop(EMD2_ANIMATION_TYPE type, s32& begin, s32& end, s32& fps) const = 0;
    // False when the mesh has no animation of that name.
    virtual bool getFrameLoop(const c8* name, s32& begin, s32& end, s32& fps) const = 0;
    virtual s32 getAnimationCount() const = 0;
    // Null out of range.
    virtual const c8* getAnimationName(s32 index) const = 0;
};

} // namespace scene
} // namespace vuz
