#pragma once

#include "core/vector2d.h"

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

    // The direction to take for the wish `dir` against a surface that allows
    // the directions in `mask`: the wish itself when it lies between two
    // allowed neighbours, else the nearest allowed direction (up to two steps
    // away), else (0, 0).
    static vuz::core::vector2df GetAdjustedDir(vuz::core::vector2df dir, int mask);
    // Direction 0 for an index outside 0..7.
    static vuz::core::vector2df GetDirUnitVectorIndex(int index);
};
