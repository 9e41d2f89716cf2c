#pragma once

// Box tests shared by the octrees that sort triangles into octants.

#include "core/aabbox3d.h"

#include <cmath>

namespace vuz {
namespace scene {

const f32 OCTANT_EMPTY_EXTENT = 0.000001f;

// Faces count as touching.
inline bool boxesTouch(const core::aabbox3df& a, const core::aabbox3df& b)
{
    return a.MinEdge.X <= b.MaxEdge.X && a.MinEdge.Y <= b.MaxEdge.Y && a.MinEdge.Z <= b.MaxEdge.Z &&
           a.MaxEdge.X >= b.MinEdge.X && a.MaxEdge.Y >= b.MinEdge.Y && a.MaxEdge.Z >= b.MinEdge.Z;
}

// Maximum equal to minimum within OCTANT_EMPTY_EXTENT on every axis.
inline bool hasNoExtent(const core::aabbox3df& box)
{
    const core::vector3df extent = box.MaxEdge - box.MinEdge;
    return std::fabs(extent.X) <= OCTANT_EMPTY_EXTENT && std::fabs(extent.Y) <= OCTANT_EMPTY_EXTENT &&
           std::fabs(extent.Z) <= OCTANT_EMPTY_EXTENT;
}

// Whether halving the box makes it smaller on some axis. Not so for
// non-finite boxes (NaN, infinite halves) or extents of a few ulps, where a
// child would get back the whole box and split forever.
inline bool halvingShrinks(const core::aabbox3df& box, const core::vector3df& middle)
{
    return (box.MinEdge.X < middle.X && middle.X < box.MaxEdge.X) ||
           (box.MinEdge.Y < middle.Y && middle.Y < box.MaxEdge.Y) ||
           (box.MinEdge.Z < middle.Z && middle.Z < box.MaxEdge.Z);
}

} // namespace scene
} // namespace vuz
