#pragma once

#include "ai/framework/CActor.h"

#include <cstdint>

// A polygon corner at whole pixels.
inline b2Vec2 Corner(int x, int y) { return b2Vec2(static_cast<float>(x), static_cast<float>(y)); }

// The body of a level mechanism: one sensor polygon on a body made as every
// actor's is, whose shape carries a ground-box category and a value that
// the heroes' ground rules read.
class MechanismBody
{
public:
    // Vertices relative to the actor, clockwise on the screen. The actor's
    // shape definition becomes the polygon. A polygon the physics library
    // refuses (an empty or inverted box) leaves the body without a shape.
    static void Create(CActor& actor, b2World* world, const b2Vec2* vertices, int count, std::uint16_t category,
                       std::int16_t value);
    // The mechanisms' sensor polygon of at most b2_maxPolygonVertices
    // corners, without user data: friction 0.2, density 1, every mask bit.
    static b2PolygonDef SensorPolygon(const b2Vec2* vertices, int count, std::uint16_t category);
};
