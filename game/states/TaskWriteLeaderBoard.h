#pragma once

#include "states/GameTaskInterface.h"

// Scores go to no leader board on this platform: done at once.
class TaskWriteLeaderBoard : public GameTaskInterface
{
public:
    TaskWriteLeaderBoard() : GameTaskInterface(TASK_NONE) {}

    bool DoWork() override { return true; }
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_ERROR; }
    bool StopGame() override { return true; }
};
