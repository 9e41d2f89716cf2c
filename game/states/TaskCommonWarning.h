#pragma once

#include "core/vuzString.h"
#include "states/GameTaskInterface.h"

// A notice that holds the game until the player presses jump or touches
// the screen.
class TaskCommonWarning : public GameTaskInterface
{
public:
    explicit TaskCommonWarning(const wchar_t* text);
    ~TaskCommonWarning() override;

    bool DoWork() override { return TakeFinishingPress(); }
    void Draw() override;
    int GetTaskType() override { return TASK_TYPE_ERROR; }
    bool StopGame() override { return true; }

private:
    vuz::core::stringw m_text;
};
