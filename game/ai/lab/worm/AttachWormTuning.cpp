/*
 * Holds the changeable speeds that the crawl and leap states read.
 */
#include "ai/lab/worm/AttachWormTuning.h"

float WORM_MOVE_V_X = 400.0f;
float WORM_JUMP_V_X_MIN = 400.0f;
float WORM_JUMP_V_X_MAX = 800.0f;
float WORM_JUMP_V_Y = -600.0f;
