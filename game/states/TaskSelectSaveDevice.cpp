/*
 * Fills two one-button boxes, the request to choose a device and the notice that none was chosen,
 * and draws both for as long as the task lives.
 */
#include "states/TaskSelectSaveDevice.h"

#include "states/tqDialogBox.h"

namespace {
const wchar_t* const CHOOSE_TEXT = L"Choose a storage device for saved games.";
const wchar_t* const NONE_CHOSEN_TEXT = L"No storage device chosen: the game will not be saved.";
} // namespace

TaskSelectSaveDevice::TaskSelectSaveDevice() : GameTaskInterface(TASK_NONE), m_secondDialog(new tqDialogBox())
{
    // Made in the body because m_dialog belongs to the base class, which the initializer list
    // cannot set.
    m_dialog = new tqDialogBox();
    m_dialog->Init(L"", CHOOSE_TEXT, tqDialogBox::TYPE_ACKNOWLEDGE, tqDialogBox::BUTTONS_SIDE_BY_SIDE);
    m_secondDialog->Init(L"", NONE_CHOSEN_TEXT, tqDialogBox::TYPE_ACKNOWLEDGE, tqDialogBox::BUTTONS_SIDE_BY_SIDE);
    m_dialog->Show();
}

TaskSelectSaveDevice::~TaskSelectSaveDevice()
{
    delete m_secondDialog;
    delete m_dialog;
}

void TaskSelectSaveDevice::Draw()
{
    m_dialog->Draw();
    m_secondDialog->Draw();
}
