#pragma once

#include "states/GameTaskInterface.h"

// The player signed out: with one profile there is nothing to do.
class TaskSigninQuit : public GameTaskInterface
{
public:
    TaskSigninQuit() : GameTaskInterface(TASK_NONE) {}

    bool DoWork() override { return true; }
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_ERROR; }
    bool StopGame() override { return true; }
};
