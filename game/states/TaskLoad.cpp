#include "states/TaskLoad.h"

#include "common/files/CFileStream.h"
#include "states/Game.h"
#include "states/signin.h"
#include "states/tqDialogBox.h"

#include <cstring>

namespace {
// No buttons: the box only tells what the game is doing.
const unsigned NO_BUTTONS = 0;
} // namespace

TaskLoad::TaskLoad(const char* fileName, LoadedCallback callback)
    : GameTaskInterface(TASK_LOAD), m_fileName(fileName ? fileName : ""), m_callback(callback), m_bStopGame(true)
{
    m_dialog = new tqDialogBox();
    m_dialog->Init(L"", L"Loading Save...", NO_BUTTONS, tqDialogBox::BUTTONS_SIDE_BY_SIDE);
    m_dialog->Show();
}

TaskLoad::~TaskLoad()
{
    delete m_dialog;
}

bool TaskLoad::DoWork()
{
    if (!signin::open_content_read(signin::SAVE_USER, signin::SAVE_CONTENT, nullptr)) {
        SaveError("TaskLoad0");
        return true;
    }
    CFileStream file;
    if (!file.RequestRead(m_fileName.c_str())) {
        signin::close_content(signin::SAVE_CONTENT, nullptr);
        SaveError("TaskLoad1");
        return true;
    }
    // A longer file is cut to what the callers' buffers take.
    char data[LOAD_SIZE] = {};
    const unsigned size = file.GetLength() < LOAD_SIZE ? file.GetLength() : LOAD_SIZE;
    std::memcpy(data, file.GetData(), size);
    signin::close_content(signin::SAVE_CONTENT, nullptr);
    if (m_callback)
        m_callback(data, size);
    return true;
}

void TaskLoad::Draw()
{
    m_dialog->Draw();
}
