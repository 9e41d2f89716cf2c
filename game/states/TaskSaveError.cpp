#include "states/TaskSaveError.h"

#include "common/text/LangMgr.h"
#include "states/Game.h"
#include "states/MenuText.h"
#include "states/tqDialogBox.h"

#include <cstring>

namespace {

// Scales of both boxes, in SetScale's order; Japanese keeps the defaults.
const float SAVE_ERROR_BOX_SCALE_1 = 1.4f;
const float SAVE_ERROR_BOX_SCALE_2 = 1.0f;
const float SAVE_ERROR_BOX_SCALE_3 = 0.8f;

// The notice's and the advice's menu strings: each notice says what could not
// be saved or read and asks, on a line of its own, whether to show what to do.
struct Words
{
    // A tag that starts so gets these words.
    const char* tagStart;
    int notice;
    int advice;
};
// The failures to write the settings' file are tagged "[save]option:"; the
// other failures to write are the progress'.
const Words WORDS[] = {
    {TaskSaveError::SETTINGS_NOT_READ, 527, 528},
    {TaskSaveError::PROGRESS_NOT_READ, 526, 528},
    {"[save]option:", 524, 525},
    {"", 523, 525},
};

// The notice asks yes or no: yes opens the advice, no is an answer.
const E_DIALOGBOX SHOW_ADVICE = DIALOGBOX_YES;
const E_DIALOGBOX DISMISS = DIALOGBOX_NO;
// The advice has nothing to cancel: its one button, OK, is the answer. A
// cancel would go back to the notice, but a box of one button never gives it.
const E_DIALOGBOX ADVICE_TAKEN = DIALOGBOX_OK;
const E_DIALOGBOX BACK_TO_NOTICE = DIALOGBOX_CANCEL;

// The player's words for the failure, never its tag.
const Words& WordsOf(const std::string& failure)
{
    for (const Words& words : WORDS)
        if (failure.compare(0, std::strlen(words.tagStart), words.tagStart) == 0)
            return words;
    return WORDS[sizeof WORDS / sizeof WORDS[0] - 1];
}

bool InitBox(tqDialogBox* box, const wchar_t* text, unsigned type)
{
    if (!LangMgr::IsJapanese())
        box->SetScale(SAVE_ERROR_BOX_SCALE_1, SAVE_ERROR_BOX_SCALE_2, SAVE_ERROR_BOX_SCALE_3);
    return box->Init(L"", text, type, tqDialogBox::BUTTONS_SIDE_BY_SIDE);
}

} // namespace

const char TaskSaveError::PROGRESS_NOT_READ[] = "[read]progress";
const char TaskSaveError::SETTINGS_NOT_READ[] = "[read]option";

TaskSaveError::TaskSaveError(const char* text)
    : GameTaskInterface(TASK_SAVE_ERROR), m_advice(new tqDialogBox()), m_text(text ? text : ""),
      m_step(STEP_ASKING), m_callback(nullptr)
{
    m_dialog = new tqDialogBox();
    const Words& words = WordsOf(m_text);
    const bool noticeReady = InitBox(m_dialog, MenuText(words.notice), tqDialogBox::TYPE_YES_NO);
    const bool adviceReady = InitBox(m_advice, MenuText(words.advice), tqDialogBox::TYPE_ACKNOWLEDGE);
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
