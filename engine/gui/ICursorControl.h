#pragma once

#include "core/IReferenceCounted.h"
#include "core/position2d.h"
#include "core/rect.h"

namespace vuz {
namespace gui {

// The pointer in window coordinates.
class ICursorControl : public virtual IReferenceCounted
{
public:
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;

    // Relative positions: 0 to 1 across the window, or across the reference
    // rectangle while one is set.
    virtual void setPosition(const core::position2d<f32>& pos) = 0;
    virtual void setPosition(f32 x, f32 y) = 0;
    virtual void setPosition(const core::position2d<s32>& pos) = 0;
    virtual void setPosition(s32 x, s32 y) = 0;

    virtual const core::position2d<s32>& getPosition() = 0;
    virtual core::position2d<f32> getRelativePosition() = 0;

    // Null switches the reference rectangle off.
    virtual void setReferenceRect(core::rect<s32>* rect = nullptr) = 0;

    virtual ~ICursorControl() {}
};

} // namespace gui
} // namespace vuz
