#pragma once

// Physics maps the tests write with the content generator's writer.

#include "contentgen/PhysicsMap.h"

namespace test {

// A point of a box or a line, in the map's unsigned 16-bit coordinates.
inline contentgen::PhysicsPoint at(int x, int y)
{
    contentgen::PhysicsPoint p;
    p.X = static_cast<std::uint16_t>(x);
    p.Y = static_cast<std::uint16_t>(y);
    return p;
}

} // namespace test
