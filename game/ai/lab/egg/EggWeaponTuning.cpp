/*
 * Holds the starting values that the shot and bomb states read.
 */
#include "ai/lab/egg/EggWeaponTuning.h"

float EGG_SHOT_VX = 600.0f;
float EGG_SHOT_VY = -800.0f;
float BOMB_LIFE_TIME = 1500.0f;
float BOMB_DAMAGE_RANGE = 200.0f;
float CHICKEN_BOMB_INIT_OFFSET_X = 50.0f;
float CHICKEN_BOMB_INIT_OFFSET_Y = 100.0f;
