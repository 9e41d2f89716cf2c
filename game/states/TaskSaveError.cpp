#include "states/TaskSaveError.h"

#include "common/text/LangMgr.h"
#include "states/Game.h"
#include "states/tqDialogBox.h"

namespace {

// Scales of both boxes, in SetScale's order; Japanese keeps the defaults.
const float SAVE_ERROR_BOX_SCALE_1 = 1.4f;
const float SAVE_ERROR_BOX_SCALE_2 = 1.0f;
const float SAVE_ERROR_BOX_SCALE_3 = 0.8f;

const wchar_t* const NOTICE_BEFORE_TEXT = L"The game could not be saved (";
const wchar_t* const NOTICE_AFTER_TEXT = L").\nShow what to do?";
const wchar_t* const ADVICE_TEXT = L"Free some storage space for the game. It tries again at its next save; "
                                   L"until then your progress is kept only while the game runs.";

// The notice asks yes or no: yes opens the advice, no is an answer.
const E_DIALOGBOX SHOW_ADVICE = DIALOGBOX_YES;
const E_DIALOGBOX DISMISS = DIALOGBOX_NO;
// The advice: OK is an answer, cancel goes back to the notice.
const E_DIALOGBOX ADVICE_TAKEN = DIALOGBOX_OK;
const E_DIALOGBOX BACK_TO_NOTICE = DIALOGBOX_CANCEL;

// The error texts are plain ASCII.
vuz::core::stringw Widened(const std::string& text)
{
    vuz::core::stringw wide;
    for (char c : text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

bool InitBox(tqDialogBox* box, const wchar_t* text, unsigned type)
{
    if (!LangMgr::IsJapanese())
        box->SetScale(SAVE_ERROR_BOX_SCALE_1, SAVE_ERROR_BOX_SCALE_2, SAVE_ERROR_BOX_SCALE_3);
    return box->Init(L"", text, type, tqDialogBox::BUTTONS_SIDE_BY_SIDE);
}

} // namespace

TaskSaveError::TaskSaveError(const char* text)
    : GameTaskInterface(TASK_SAVE_ERROR), m_advice(new tqDialogBox()), m_text(text ? text : ""),
      m_step(STEP_ASKING), m_callback(nullptr)
{
    m_noticeText = NOTICE_BEFORE_TEXT;
    m_noticeText += Widened(m_text);
    m_noticeText += NOTICE_AFTER_TEXT;
    m_dialog = new tqDialogBox();
    const bool noticeReady = InitBox(m_dialog, m_noticeText.c_str(), tqDialogBox::TYPE_YES_NO);
    const bool adviceReady = InitBox(m_advice, ADVICE_TEXT, tqDialogBox::TYPE_OK_CANCEL);
    m_dialog->Show();
    // Boxes without their buttons could never be answered: the press alone
    // ends the notice then.
    if (!noticeReady || !adviceReady)
        m_step = STEP_ANSWERED;
}

TaskSaveError::~TaskSaveError()
{
    delete m_advice;
    delete m_dialog;
}

void TaskSaveError::Answered()
{
    if (m_callback)
        m_callback(true);
    // Kept, so that an answer by touch or by the pause key, which is no jump
    // press, still ends the task with a later press.
    m_step = STEP_ANSWERED;
}

bool TaskSaveError::DoWork()
{
    if (m_step == STEP_ASKING) {
        const E_DIALOGBOX notice = m_dialog->Update();
        if (notice == SHOW_ADVICE) {
            m_advice->Show();
            m_dialog->Hide();
            return false;
        }
        if (notice == DISMISS) {
            Answered();
        } else {
            const E_DIALOGBOX advice = m_advice->Update();
            if (advice == ADVICE_TAKEN) {
                Game::FlushAchieveData();
                Answered();
            } else if (advice == BACK_TO_NOTICE) {
                m_dialog->Show();
                m_advice->Hide();
                return false;
            } else {
                return false;
            }
        }
    }
    return TakeFinishingPress();
}

void TaskSaveError::Draw()
{
    m_dialog->Draw();
    m_advice->Draw();
}
