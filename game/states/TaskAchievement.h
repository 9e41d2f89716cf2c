#pragma once

#include "states/GameTaskInterface.h"
#include "states/signin.h"

#include <vector>

// Writes a list of achievement ids to the platform's achievement store:
// the write is started, then waited for, then its end taken; the game goes
// on meanwhile.
class TaskAchievement : public GameTaskInterface
{
public:
    explicit TaskAchievement(const std::vector<int>& ids);

    bool DoWork() override;
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_NORMAL; }
    bool StopGame() override { return false; }

    enum Step {
        STEP_WRITE = 0,
        STEP_WAIT = 1,
        STEP_DONE = 2,
    };
    Step GetStep() const { return m_step; }
    // The store answered success.
    bool Succeeded() const { return m_bSucceeded; }

private:
    std::vector<int> m_ids;
    signin::_SAVE_SIGN m_sign;
    Step m_step;
    bool m_bSucceeded;
};
