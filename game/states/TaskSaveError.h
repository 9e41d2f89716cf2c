#pragma once

#include "states/GameTaskInterface.h"

#include <string>

// Tells the player that a save file could not be written and holds the game
// until the player answers.
class TaskSaveError : public GameTaskInterface
{
public:
    explicit TaskSaveError(const char* text);

    bool DoWork() override;
    // The notice's two dialog boxes come with the dialog layer; until then
    // nothing is drawn.
    void Draw() override {}
    int GetTaskType() override { return TASK_TYPE_ERROR; }
    bool StopGame() override { return true; }

    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
