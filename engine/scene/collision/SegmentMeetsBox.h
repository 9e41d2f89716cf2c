#pragma once

#include "core/aabbox3d.h"
#include "core/line3d.h"

#include <cmath>

namespace vuz {
namespace scene {

// Separating axes of a segment and a box: the box's three axes (in double
// precision) and the three crossed with the segment. A zero-length segment
// meets only a box holding its point.
inline bool segmentMeetsBox(const core::line3df& line, const core::aabbox3df& box)
{
    const core::vector3df e = (box.MaxEdge - box.MinEdge) * 0.5f;
    const core::vector3df t = (box.MinEdge + box.MaxEdge) * 0.5f - (line.start + line.end) * 0.5f;
    core::vector3df dir = line.end - line.start;
    const f64 half = dir.getLength() * 0.5;
    dir.normalize();

    if (std::fabs(static_cast<f64>(t.X)) > static_cast<f64>(e.X) + half * std::fabs(static_cast<f64>(dir.X)) ||
        std::fabs(static_cast<f64>(t.Y)) > static_cast<f64>(e.Y) + half * std::fabs(static_cast<f64>(dir.Y)) ||
        std::fabs(static_cast<f64>(t.Z)) > static_cast<f64>(e.Z) + half * std::fabs(static_cast<f64>(dir.Z)))
        return false;
    if (std::fabs(t.Y * dir.Z - t.Z * dir.Y) > e.Y * std::fabs(dir.Z) + e.Z * std::fabs(dir.Y))
        return false;
    if (std::fabs(t.Z * dir.X - t.X * dir.Z) > e.X * std::fabs(dir.Z) + e.Z * std::fabs(dir.X))
        return false;
    if (std::fabs(t.X * dir.Y - t.Y * dir.X) > e.X * std::fabs(dir.Y) + e.Y * std::fabs(dir.X))
        return false;
    return true;
}

} // namespace scene
} // namespace vuz
