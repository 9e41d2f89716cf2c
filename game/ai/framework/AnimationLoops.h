#pragma once

// Loop counts handed to SetAnimation.
const int LOOP_FOREVER = -1;
const int ONCE = 1;
