#pragma once

#include "states/GameTaskInterface.h"

#include <string>

// Tells the player that a save file could not be written, or could not be
// read at start-up, and holds the game until the player has answered and
// then pressed on. The notice says in the language's words whether the
// progress or the settings were not saved or not read (the failure's tag
// stays for the program); its second box says what to do.
class TaskSaveError : public GameTaskInterface
{
public:
    // The tags of save files that stand but could not be read.
    static const char PROGRESS_NOT_READ[];
    static const char SETTINGS_NOT_READ[];

    explicit TaskSaveError(const char* text);
    ~TaskSaveError() override;

    bool DoWork() override;
    void Draw() override;
    int GetTaskType() override { return TASK_TYPE_ERROR; }
    bool StopGame() override { return true; }

    const std::string& GetText() const { return m_text; }
    // Called with true once the player has answered; null for none.
    void SetCallback(ResultCallback callback) { m_callback = callback; }

    tqDialogBox* GetNotice() const { return m_dialog; }
    tqDialogBox* GetAdvice() const { return m_advice; }

    // Where the flow stands: answering the boxes, or answered and waiting
    // for the press that ends the task.
    enum Step {
        STEP_ASKING = 0,
        STEP_ANSWERED = 1,
    };
    Step GetStep() const { return m_step; }

private:
    void Answered();

    tqDialogBox* m_advice;
    std::string m_text;
    Step m_step;
    ResultCallback m_callback;
};
