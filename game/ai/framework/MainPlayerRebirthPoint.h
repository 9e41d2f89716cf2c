#pragma once

#include <cstdint>

// A rebirth point of one player: where and when it was taken.
struct MAINPLAYER_REBIRTH_POINT
{
    // ms of the game timer; 0 for none.
    std::uint32_t time;
    float x;
    float y;
};
