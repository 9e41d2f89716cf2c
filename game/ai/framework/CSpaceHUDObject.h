#pragma once

#include "common/draw2d/AnimObject2D.h"

// The space race's HUD, owned by a player's UInterface in a race level. So
// far it plays its sprite's first animation (updated and drawn as any sprite
// object); the race's counters arrive with the race.
class CSpaceHUDObject : public AnimObject2D
{
public:
    static constexpr const char* SPRITE_FILE = "data/2d/lv02/space.bsprite";

    // False without a sprite to show.
    bool Init();
    // Gives up the sprite; drawing shows nothing afterwards.
    void Release();
};
