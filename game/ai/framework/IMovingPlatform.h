#pragma once

#include "core/vector2d.h"

// A platform of another world that moves the hero standing on it by its own
// movement of the frame (the gem transfer, the software disk platform). The
// hero finds it as the owner of the box it touches.
class IMovingPlatform
{
public:
    virtual ~IMovingPlatform() {}

    // How far the platform moved in its last frame, px.
    virtual vuz::core::vector2df GetFrameMovement() const = 0;
};
