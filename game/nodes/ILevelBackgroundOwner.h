#pragma once

#include "core/vector2d.h"

// What the level background node asks of the level that owns it. The level
// lies in a higher layer than the nodes, so it answers through this.
class ILevelBackgroundOwner
{
public:
    // Called while the background draws: at each change of layer group with
    // (index of the group just drawn, false), and after the last block with
    // (index of the last group, true). The level draws its actors in between.
    virtual void RenderLayer(int layer, bool last) const = 0;

    // The world point at the centre of the view, in game coordinates (y down).
    virtual vuz::core::vector2df GetCameraCentre() const = 0;

protected:
    virtual ~ILevelBackgroundOwner() {}
};
