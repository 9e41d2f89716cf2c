#pragma once

#include <cstdint>

class CActor;

// The user data of every physics shape of the game: who owns it (null for a
// ground box), the directions a ground box allows and its value (damage or
// speed), which the actors touching it read.
struct ShapeProperties
{
    CActor* m_owner = nullptr;
    // Bit i allows direction i: 0 right, then clockwise on the screen in
    // steps of 45 degrees (2 down, 4 left, 6 up). A new entry allows up only.
    std::int16_t m_direction = 64;
    std::int16_t m_damage = 0;
};
