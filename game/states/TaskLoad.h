#pragma once

#include "states/GameTaskInterface.h"

#include <string>

// Reads a save file of the save content and hands its bytes to the caller,
// showing "Loading Save..." meanwhile. A failure raises the save-error
// notice instead: "TaskLoad0" when the content cannot be opened, "TaskLoad1"
// when the file cannot be read.
class TaskLoad : public GameTaskInterface
{
public:
    // At most this many bytes of the file are handed on.
    static constexpr unsigned LOAD_SIZE = 1024;
    typedef void (*LoadedCallback)(const char* data, unsigned size);

    TaskLoad(const char* fileName, LoadedCallback callback);
    ~TaskLoad() override;

    bool DoWork() override;
    void Draw() override;
    int GetTaskType() override { return TASK_TYPE_NORMAL; }
    bool StopGame() override { return m_bStopGame; }

private:
    std::string m_fileName;
    LoadedCallback m_callback;
    bool m_bStopGame;
};
