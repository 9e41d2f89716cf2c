#pragma once

#include "states/GameTaskInterface.h"

// The choice of a storage device for saved games. This platform has one
// device, so nothing makes it; once queued it would hold the game for good.
class TaskSelectSaveDevice : public GameTaskInterface
{
public:
    TaskSelectSaveDevice();
    ~TaskSelectSaveDevice() override;

    bool DoWork() override { return false; }
    void Draw() override;
    int GetTaskType() override { return TASK_TYPE_ERROR; }
    bool StopGame() override { return true; }

private:
    tqDialogBox* m_secondDialog;
};
