#pragma once

// The electric fan's and its button's sheets in tests: the fan's six
// animations on one frame whose collision box is 120 x 40 standing on its
// position, the streaks' two animations, the button's four.

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

namespace test {

const char* const ELECT_FAN_SPRITE = "data/2d/lv_elect/elect_fan.bsprite";
const char* const FAN_STREAK_SPRITE = "data/2d/lv_elect/effect_elect_fan.bsprite";
const char* const FAN_BUTTON_SPRITE = "data/2d/lv_elect/fan_button.bsprite";

inline contentgen::SpriteData electFanSprite(int animations = 6)
{
    return boxSprite("fan.bmp", 128, 64, {-60, -40, 60, 0}, animations);
}

inline contentgen::SpriteData fanStreakSprite(int animations = 2)
{
    return boxSprite("streak.bmp", 16, 64, {-2, -20, 2, 20}, animations);
}

inline contentgen::SpriteData fanButtonSprite(int animations = 4)
{
    return boxSprite("button.bmp", 32, 64, {-16, -48, 16, 0}, animations);
}

} // namespace test
