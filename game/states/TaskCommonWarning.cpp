#include "states/TaskCommonWarning.h"

#include "common/text/Font.h"
#include "common/text/LangMgr.h"
#include "states/tqDialogBox.h"

namespace {
// In SetScale's order; Japanese keeps the defaults.
const float BOX_SCALE_1 = 1.2f;
const float BOX_SCALE_2 = 0.8f;
const float BOX_SCALE_3 = 1.0f;
const int BUTTONS_SIDE_BY_SIDE = 0;
} // namespace

TaskCommonWarning::TaskCommonWarning(const wchar_t* text) : GameTaskInterface(TASK_NONE), m_text(text ? text : L"")
{
    m_dialog = new tqDialogBox();
    if (!LangMgr::IsJapanese()) {
        m_dialog->SetScale(BOX_SCALE_1, BOX_SCALE_2, BOX_SCALE_3);
        m_dialog->SetAlign(Font::ALIGN_CENTER);
    }
    m_dialog->Init(L"", m_text.c_str(), tqDialogBox::TYPE_ACKNOWLEDGE, BUTTONS_SIDE_BY_SIDE);
    m_dialog->Show();
}

TaskCommonWarning::~TaskCommonWarning()
{
    delete m_dialog;
}

void TaskCommonWarning::Draw()
{
    m_dialog->Draw();
}
