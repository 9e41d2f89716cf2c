#pragma once

#include "common/draw2d/AnimObject2D.h"

// The space race's HUD, owned by a player's UInterface in a race level: it
// plays its sprite's first animation and keeps the race's per-player
// counters, which the race writes through the first player's HUD.
class CSpaceHUDObject : public AnimObject2D
{
public:
    static constexpr const char* SPRITE_FILE = "data/2d/lv02/space.bsprite";
    static const int PLAYER_COUNT = 2;

    // False without a sprite to show.
    bool Init();
    // Gives up the sprite; drawing shows nothing afterwards.
    void Release();

    // A bubble of the player passed uncollected; nothing counts combos yet.
    void ComboBreak(int) {}

    // Bubbles collected and shield charges held, by player.
    int m_bonusCount[PLAYER_COUNT] = {0, 0};
    int m_shieldCount[PLAYER_COUNT] = {0, 0};
};
