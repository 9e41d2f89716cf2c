#include "states/TaskLoad.h"

#include "common/files/GameFileSystem.h"
#include "io/IReadFile.h"
#include "states/Game.h"
#include "states/signin.h"
#include "states/tqDialogBox.h"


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
    // A longer file is cut to what the callers' buffers take: no more of it is read.
    vuz::io::IFileSystem* files = GetGameFileSystem();
    vuz::io::IReadFile* file = files ? files->createAndOpenFile(m_fileName.c_str()) : nullptr;
    char data[LOAD_SIZE] = {};
    const vuz::s32 size = file ? file->read(data, LOAD_SIZE) : 0;
    if (file)
        file->drop();
    signin::close_content(signin::SAVE_CONTENT, nullptr);
    if (size <= 0) {
        SaveError("TaskLoad1");
        return true;
    }
    if (m_callback)
        m_callback(data, static_cast<unsigned>(size));
    return true;
}

void TaskLoad::Draw()
{
    m_dialog->Draw();
}
