#include "ai/space/track/SpaceTrack.h"

#include "common/runtime/GameGlobals.h"

#include <algorithm>
#include <cmath>

namespace {
// The tube tilts 15 degrees about the screen's x axis and the picture rolls
// 15 degrees about the view axis.
const float COS_ANGLE_X = 0.9659258f;
const float SIN_ANGLE_X = -0.25881904f;
const float COS_ANGLE_Z = 0.9659258f;
const float SIN_ANGLE_Z = 0.25881904f;
const float ANGLE_OFFSET = 0.2617994f;
} // namespace

float SpaceTrack::RecordDepth(short posY)
{
    return static_cast<float>(4 * static_cast<int>(posY));
}

float SpaceTrack::RecordAngle(short posX, float x0)
{
    const float angle = PI / 2.0f - PI * (static_cast<float>(posX) - x0) / static_cast<float>(SCREEN_WIDTH);
    return std::min(PI, std::max(0.0f, angle));
}

SpacePoint SpaceTrack::ProjectOffset(float angle, float u)
{
    // The tilt leaves out the cos factor on the tube's own y and any y term
    // in the depth: intended, the race is tuned to it.
    const float phi = angle - ANGLE_OFFSET;
    const float X = TUBE_RADIUS * std::cos(phi);
    const float Y = TUBE_RADIUS * std::sin(phi) + u * SIN_ANGLE_X;
    const float l = EYE_DISTANCE + u * COS_ANGLE_X;
    SpacePoint point;
    point.x = (X * COS_ANGLE_Z - Y * SIN_ANGLE_Z) * EYE_DISTANCE / l;
    point.y = (Y * COS_ANGLE_Z + X * SIN_ANGLE_Z) * EYE_DISTANCE / l;
    point.scale = EYE_DISTANCE / l;
    return point;
}

bool SpaceTrack::Project(float angle, float viewDepth, SpacePoint& point)
{
    if (viewDepth < NEAR_LIMIT) {
        point.scale = 0.0f;
        return false;
    }
    point = ProjectOffset(angle, viewDepth - EYE_DISTANCE);
    return true;
}

float SpaceTrack::ProjectArc(float viewDepth, SpacePoint& point)
{
    const float alpha = (viewDepth - EYE_DISTANCE) / RING_ARC_RADIUS;
    const float X = -RING_ARC_RADIUS * (1.0f - std::cos(alpha));
    const float Y = RING_ARC_RADIUS * std::sin(alpha) * SIN_ANGLE_X;
    const float l = EYE_DISTANCE + RING_ARC_RADIUS * std::sin(alpha) * COS_ANGLE_X;
    point.x = (X * COS_ANGLE_Z - Y * SIN_ANGLE_Z) * EYE_DISTANCE / l;
    point.y = (Y * COS_ANGLE_Z + X * SIN_ANGLE_Z) * EYE_DISTANCE / l;
    point.scale = 2.0f * EYE_DISTANCE / l;
    return alpha;
}
