#pragma once

#include "states/GameTaskInterface.h"

// Calls its callback with its flag in the task's turn, the game held until then.
class TaskCallBack : public GameTaskInterface
{
public:
    TaskCallBack(ResultCallback callback, bool flag) : GameTaskInterface(TASK_NONE), m_callback(callback), m_flag(flag)
    {
    }

    bool DoWork() override;
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_NORMAL; }
    bool StopGame() override { return true; }

private:
    ResultCallback m_callback;
    bool m_flag;
};
