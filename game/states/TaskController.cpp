/*
 * Words the notice of a lost pad and shows it in a box the task owns.
 */
#include "states/TaskController.h"

#include "states/TaskNoticeBox.h"
#include "states/tqDialogBox.h"

#include <cstdio>

namespace {
// Room for any int: the longest takes 11 characters, 35 for the whole text.
const int TEXT_CAPACITY = 64;
} // namespace

TaskController::TaskController(int pad) : GameTaskInterface(TASK_NONE)
{
    char text[TEXT_CAPACITY];
    std::snprintf(text, sizeof text, "Controller%d disconnected!", pad);
    // Widening char by char works because the text is plain ASCII.
    for (const char* c = text; *c; ++c)
        m_text += static_cast<wchar_t>(*c);
    m_dialog = MakeTaskNoticeBox(m_text.c_str());
}

TaskController::~TaskController()
{
    delete m_dialog;
}

void TaskController::Draw()
{
    m_dialog->Draw();
}
