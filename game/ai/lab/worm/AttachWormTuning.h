#pragma once

// The small worms' tuning: the green organ reads these from "lab_params";
// each holds the value below until then. Speeds in px/s, y down.
extern float WORM_MOVE_V_X;
extern float WORM_JUMP_V_X_MIN;
extern float WORM_JUMP_V_X_MAX;
extern float WORM_JUMP_V_Y;
