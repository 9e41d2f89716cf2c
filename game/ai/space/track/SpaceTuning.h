#pragma once

// The race's tuning, shared by its classes: compiled-in defaults until the
// object manager reads "SpaceObjectCfg" once per run. Speeds and distances
// are signed: forward is negative. The HUD's keys, the finish's among them,
// live with the HUD.

#include "ai/framework/CSpaceHUDObject.h"

// Track units ahead of the camera at which objects come into play.
extern float SPACE_CAMERA_MAX_DISTANCE;
// Seconds.
extern int WORM_INVINCIBLE_DURATION;
extern int WORM_INSANE_SPEED_DURATION;
// Track units per second, and per second squared.
extern float SPACE_WORM_NORMAL_SPEED;
extern float SPACE_WORM_NORMAL_ACCELERATE;
extern float SPACE_WORM_NORMAL_DECELERATE;
extern float SPACE_WORM_ACCEBALL_DECELERATE;
extern float SPACE_WORM_MAX_SPEED;
extern float SPACE_WORM_INSANE_SPEED;
extern float SPACE_MINDROOK_NORMAL_SPEED;
extern float SPACE_MINDROOK_NORMAL_ACCELERATE;
extern float SPACE_MINDROOK_MAX_SPEED;
// The rival's distance factor by difficulty, then its look-ahead for
// obstacles: consecutive, read in one loop.
extern float SPACE_MINDROOK_SPEED_PERCENT[3];
extern float SPACE_ROCK_AVOID_DISTANCE;
extern float SPACE_BALL_AVOID_DISTANCE;
extern float SPACE_BALL_COLLIDE_DISTANCE;
// Record-depth units from the farthest object to the finish.
extern float SPACE_RINGS_LAST_DIS;

// Reads every key of "SpaceObjectCfg" into the globals.
void ReadSpaceObjectTuning();
// The compiled-in values again (tests start from them).
void ResetSpaceObjectTuning();
