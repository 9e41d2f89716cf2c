#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {
class ITexture;
} // namespace video
} // namespace vuz

// An animated sprite as a conveyor belt shows it: every quad of the belt
// takes the texture rectangle of the module the animation shows now. Lets the
// belt follow a sprite animation without depending on the 2D layer above it.
class IBeltAnimation
{
public:
    // Texture coordinates of a module's edges.
    struct ModuleRect
    {
        vuz::f32 left, top, right, bottom;
    };

    virtual ~IBeltAnimation() {}

    // The texture of the sprite's first image; null when it has none.
    virtual vuz::video::ITexture* GetBeltTexture() const = 0;
    // The rectangle of the module the current frame names, left and right
    // exchanged when the animation is mirrored; false when there is none.
    virtual bool GetBeltModuleRect(ModuleRect& rect) const = 0;
};
