#pragma once

// Whether a moving stair carries what stands on it.
enum E_STAIR_STATE
{
    STAIR_STATE_RUNNING = 0,
    STAIR_STATE_STOPPED = 1,
};
