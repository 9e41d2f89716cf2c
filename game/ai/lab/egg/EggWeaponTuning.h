#pragma once

// Compiled-in numbers of the egg weapons and the chicken bomb.
// px/s: an egg shot's horizontal speed, and the upward speed of the egg the
// owner's throwing animation sends.
extern float EGG_SHOT_VX;
extern float EGG_SHOT_VY;
// ms: the bomb's fuse.
extern float BOMB_LIFE_TIME;
// px between the bomb's and a victim's positions.
extern float BOMB_DAMAGE_RANGE;
// px right of and below the owner where a bomb hangs.
extern float CHICKEN_BOMB_INIT_OFFSET_X;
extern float CHICKEN_BOMB_INIT_OFFSET_Y;
