#pragma once

#include "states/GameTaskInterface.h"

// The player's profile may have changed: this platform has one profile, so
// the caller hears at once that the sign-in holds.
class TaskSigninChange : public GameTaskInterface
{
public:
    explicit TaskSigninChange(ResultCallback callback) : GameTaskInterface(TASK_NONE), m_callback(callback) {}

    bool DoWork() override;
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_ERROR; }
    bool StopGame() override { return true; }

private:
    ResultCallback m_callback;
};
