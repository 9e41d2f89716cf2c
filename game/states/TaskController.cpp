#include "states/TaskController.h"

#include "common/text/Font.h"
#include "common/text/LangMgr.h"
#include "states/tqDialogBox.h"

#include <cstdio>

namespace {
// In SetScale's order; Japanese keeps the defaults.
const float BOX_SCALE_1 = 1.2f;
const float BOX_SCALE_2 = 0.8f;
const float BOX_SCALE_3 = 1.0f;
const int BUTTONS_SIDE_BY_SIDE = 0;
const int TEXT_CAPACITY = 64;
} // namespace

TaskController::TaskController(int pad) : GameTaskInterface(TASK_NONE)
{
    char text[TEXT_CAPACITY];
    std::snprintf(text, sizeof text, "Controller%d disconnected!", pad);
    for (const char* c = text; *c; ++c)
        m_text += static_cast<wchar_t>(*c);
    m_dialog = new tqDialogBox();
    if (!LangMgr::IsJapanese()) {
        m_dialog->SetScale(BOX_SCALE_1, BOX_SCALE_2, BOX_SCALE_3);
        m_dialog->SetAlign(Font::ALIGN_CENTER);
    }
    m_dialog->Init(L"", m_text.c_str(), tqDialogBox::TYPE_ACKNOWLEDGE, BUTTONS_SIDE_BY_SIDE);
    m_dialog->Show();
}

TaskController::~TaskController()
{
    delete m_dialog;
}

void TaskController::Draw()
{
    m_dialog->Draw();
}
