/*
 * Turns a wished movement into one that a surface's direction mask permits. The wish is sorted
 * into one of 16 half-sectors, which gives the nearest of eight unit directions and the order in
 * which its neighbours are tried against the mask. Squared components are compared with squared
 * tangents, so no angle or root is needed until a free wish is normalized.
 */
#include "ai/framework/ShapeProperties.h"

#include <cmath>

namespace {

const float DIAGONAL = 0.70710677f;

const vuz::core::vector2df DIRECTIONS[8] = {
    vuz::core::vector2df(1.0f, 0.0f),       vuz::core::vector2df(DIAGONAL, DIAGONAL),
    vuz::core::vector2df(0.0f, 1.0f),       vuz::core::vector2df(-DIAGONAL, DIAGONAL),
    vuz::core::vector2df(-1.0f, 0.0f),      vuz::core::vector2df(-DIAGONAL, -DIAGONAL),
    vuz::core::vector2df(0.0f, -1.0f),      vuz::core::vector2df(DIAGONAL, -DIAGONAL),
};

// tan² of 22.5 and 67.5 degrees: the borders of the half-sectors.
const double TAN2_22_5 = 0.17157287525380988;
const double TAN2_67_5 = 5.828427124746191;

bool allowed(int mask, int direction) { return (mask >> direction) & 1; }

} // namespace

vuz::core::vector2df ShapeProperties::GetDirUnitVectorIndex(int index)
{
    if (index < 0 || index > 7)
        index = 0;
    return DIRECTIONS[index];
}

vuz::core::vector2df ShapeProperties::GetAdjustedDir(vuz::core::vector2df dir, int mask)
{
    // Which of the 16 half-sectors of 22.5 degrees the wish lies in.
    const double x2 = static_cast<double>(dir.X) * dir.X;
    const double y2 = static_cast<double>(dir.Y) * dir.Y;
    int h;
    if (x2 * TAN2_22_5 > y2)
        h = 0;
    else if (y2 < x2)
        h = 1;
    else if (y2 < x2 * TAN2_67_5)
        h = 2;
    else
        h = 3;
    // Mirroring extends the first quadrant to the full circle: (-2, -1) gives h = 1, then 7 - 1 =
    // 6, then 15 - 6 = 9.
    int s = dir.X < 0 ? 7 - h : h;
    if (dir.Y < 0)
        s = 15 - s;

    const int nearest = ((s + 1) / 2) & 7;
    int candidates[3];
    // An odd half-sector lies just before its nearest direction, an even one just after, so
    // candidates[0] is the neighbour on the wish's own side. For (2, 1), s = 1, nearest is 1 and
    // the candidates are 0, 2 and 7.
    if (s & 1) {
        candidates[0] = (nearest - 1) & 7;
        candidates[1] = (nearest + 1) & 7;
        candidates[2] = (nearest - 2) & 7;
    } else {
        candidates[0] = (nearest + 1) & 7;
        candidates[1] = (nearest - 1) & 7;
        candidates[2] = (nearest + 2) & 7;
    }

    if (allowed(mask, nearest)) {
        if (!allowed(mask, candidates[0]))
            return DIRECTIONS[nearest];
        // The length test keeps a zero wish from being divided by zero.
        const float length = std::sqrt(dir.X * dir.X + dir.Y * dir.Y);
        return length > 0.0f ? vuz::core::vector2df(dir.X / length, dir.Y / length) : dir;
    }
    for (int candidate : candidates)
        if (allowed(mask, candidate))
            return DIRECTIONS[candidate];
    return vuz::core::vector2df(0.0f, 0.0f);
}
