#pragma once

#include "core/SColor.h"
#include "core/dimension2d.h"

namespace vuz {
namespace scene {

// A camera-facing rectangle's size and its top and bottom shades.
class IBillboard
{
public:
    virtual ~IBillboard() {}

    // A zero width or height is stored as 1.
    virtual void setSize(const core::dimension2d<f32>& size) = 0;
    virtual const core::dimension2d<f32>& getSize() const = 0;
    // All four corners.
    virtual void setColor(const video::SColor& overallColor) = 0;
    virtual void setColor(const video::SColor& topColor, const video::SColor& bottomColor) = 0;
    virtual void getColor(video::SColor& topColor, video::SColor& bottomColor) const = 0;
};

} // namespace scene
} // namespace vuz
