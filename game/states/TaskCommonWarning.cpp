/*
 * Shows a warning in a notice box that the task makes, draws and deletes.
 */
#include "states/TaskCommonWarning.h"

#include "states/TaskNoticeBox.h"
#include "states/tqDialogBox.h"

TaskCommonWarning::TaskCommonWarning(const wchar_t* text) : GameTaskInterface(TASK_NONE), m_text(text ? text : L"")
{
    // Built from the task's own copy, which outlives the box.
    m_dialog = MakeTaskNoticeBox(m_text.c_str());
}

TaskCommonWarning::~TaskCommonWarning()
{
    delete m_dialog;
}

void TaskCommonWarning::Draw()
{
    m_dialog->Draw();
}
