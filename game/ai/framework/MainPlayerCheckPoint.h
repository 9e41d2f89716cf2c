#pragma once

// Where a main player comes back after losing a life in a restarted level.
struct MAINPLAYER_CHECK_POINT
{
    // -1 marks an empty entry.
    int checkPointID;
    float x;
    float y;
    // The hero was in its bare state.
    bool bare;
};
