#pragma once

// Where the on-screen pad's controls lie, in pixels of the 480 x 320
// landscape touch space. The pad reads and places its keys by these, and the
// content generator draws the help picture's controls by them, so this header
// holds numbers and arithmetic only.

#include "core/vuzMath.h"

#include <cmath>

namespace PadLayout {

// The action cluster: jump, shoot and whip share one circle, split into
// three 120-degree sectors.
constexpr float ACTION_CENTRE_X = 423.0f;
constexpr float ACTION_CENTRE_Y = 250.0f;
constexpr float ACTION_RADIUS = 80.0f;
constexpr float PAUSE_CENTRE_X = 449.0f;
constexpr float PAUSE_CENTRE_Y = 30.0f;
constexpr float PAUSE_RADIUS = 20.0f;
constexpr float STICK_CENTRE_X = 83.0f;
constexpr float STICK_CENTRE_Y = 235.0f;
constexpr float STICK_RADIUS = 80.0f;
constexpr float STICK_DEAD_ZONE = 15.0f;

// The middles of the action sectors, clockwise from the right-pointing axis
// (y points down): jump lower right, shoot left, whip upper right.
constexpr float JUMP_SECTOR_MIDDLE_DEGREES = 60.0f;
constexpr float SHOOT_SECTOR_MIDDLE_DEGREES = 180.0f;
constexpr float WHIP_SECTOR_MIDDLE_DEGREES = 300.0f;

struct Place
{
    float x;
    float y;
};

// An action button's place: the middle of its sector, halfway out from the
// cluster's centre.
inline Place ActionButtonPlace(float sectorMiddleDegrees)
{
    const float radians = sectorMiddleDegrees * vuz::core::DEGTORAD;
    return {ACTION_CENTRE_X + ACTION_RADIUS / 2.0f * std::cos(radians),
            ACTION_CENTRE_Y + ACTION_RADIUS / 2.0f * std::sin(radians)};
}

} // namespace PadLayout
