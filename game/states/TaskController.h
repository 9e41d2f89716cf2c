#pragma once

#include "core/vuzString.h"
#include "states/GameTaskInterface.h"

// A game pad was disconnected: the notice is shown for the frame the task runs.
class TaskController : public GameTaskInterface
{
public:
    explicit TaskController(int pad);
    ~TaskController() override;

    bool DoWork() override { return true; }
    void Draw() override;
    int GetTaskType() override { return TASK_TYPE_ERROR; }
    bool StopGame() override { return true; }

    const vuz::core::stringw& GetText() const { return m_text; }

private:
    vuz::core::stringw m_text;
};
