#pragma once

#include "states/GameTaskInterface.h"

// A save in the background that this platform never needs: the save files
// are written at once by their callers. Nothing makes it; once queued it
// would hold the normal queue for good.
class TaskSave : public GameTaskInterface
{
public:
    TaskSave() : GameTaskInterface(TASK_SAVE) {}

    bool DoWork() override { return false; }
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_NORMAL; }
    bool StopGame() override { return false; }
};
