#pragma once

#include "states/GameTaskInterface.h"

// Starts a level for a number of players in the task's turn; the game goes
// on meanwhile.
class TaskChangeLevel : public GameTaskInterface
{
public:
    TaskChangeLevel(int level, int playerCount)
        : GameTaskInterface(TASK_NONE), m_level(level), m_playerCount(playerCount)
    {
    }

    bool DoWork() override;
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_NORMAL; }
    bool StopGame() override { return false; }

private:
    int m_level;
    int m_playerCount;
};
