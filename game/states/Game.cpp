/*
 * Reads, applies and saves the player's options, runs the queued tasks and reports save files that
 * cannot be read or written. ReadOptionData checks the file, holds its values in range and applies
 * them, or falls back to the defaults. A file that stands but cannot be used is noted by
 * DistrustSaveFile, and TellUnreadSaves later turns the notes into one task. The queues own their
 * tasks, and UpdateTask works on one at a time until it is finished.
 */
#include "states/Game.h"

#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWormBase.h"
#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/files/CFileStream.h"
#include "common/files/CMemoryStream.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/sound/CSoundManager.h"
#include "common/text/LangMgr.h"
#include "core/vuzMath.h"
#include "states/GSLevel.h"
#include "states/TaskSaveError.h"
#include "states/signin.h"

#include "io/DurableFile.h"
#include "io/ReadableFile.h"

#include <cstdio>
#include <string>

SAVEDATA Game::m_saveData[Game::SAVE_RECORD_COUNT] = {};
Achievement Game::playersAchievement[Game::MAX_MAIN_PLAYERS];

Game::TaskList Game::m_tasks;
Game::TaskList Game::m_tasksError;
Game::TaskList Game::m_tasksWarning;
// Points at a task that still sits in the queue named by m_pCurrentTaskList; the two are set and
// cleared together.
GameTaskInterface* Game::m_pCurrentTask = nullptr;
Game::TaskList* Game::m_pCurrentTaskList = nullptr;
// UnreadSave bits gathered by DistrustSaveFile until TellUnreadSaves queues the message.
int Game::m_unreadSaves = 0;

namespace {

const char* const OPTION_FILE_NAME = Game::OPTION_FILE_NAME;
const unsigned char OPTION_FILE_VERSION = 1;
const unsigned OPTION_FILE_SIZE = Game::OPTION_FILE_SIZE;
const int OPTION_STREAM_CAPACITY = 1024;

const float VOLUME_SCALE = 1000.0f;
const float MOTION_SCALE = 1000.0f;
// A setting from -0.5 to 0.5 is stored as 0 to 1000. The default of 500 gives 500 / 1000 - 0.5 =
// 0.
const float MOTION_OFFSET = 0.5f;
const vuz::s16 DEFAULT_MOTION_VALUE = 500;
const float DEFAULT_VOLUME = 1.0f;

// What a stored value may be; a file from elsewhere is held to these.
const vuz::s16 STORED_VOLUME_MAX = 1000; // a volume of 1.0
const vuz::s16 STORED_MOTION_MAX = 1000; // a motion setting of 0.5
const vuz::s16 TOUCHPAD_MODE_MAX = 1;    // 0 fixed stick, 1 floating stick

// The seven values in file order.
vuz::s16 OPTION_DATA::* const OPTION_FIELDS[] = {
    &OPTION_DATA::sfxVolume,    &OPTION_DATA::bgmVolume,     &OPTION_DATA::touchpadMode,   &OPTION_DATA::language,
    &OPTION_DATA::motionSensor, &OPTION_DATA::reorientation, &OPTION_DATA::bannerMessages,
};

// Out-of-range values are held to their ranges, flags become 0 or 1, and an
// unknown language keeps the one in use.
void HoldOptionsInRange(OPTION_DATA& data)
{
    const vuz::s16 zero = 0;
    // A stored 1500 becomes 1000 and a stored -3 becomes 0, so the volume set from it stays
    // between 0.0 and 1.0.
    data.sfxVolume = vuz::core::clamp(data.sfxVolume, zero, STORED_VOLUME_MAX);
    data.bgmVolume = vuz::core::clamp(data.bgmVolume, zero, STORED_VOLUME_MAX);
    data.touchpadMode = vuz::core::clamp(data.touchpadMode, zero, TOUCHPAD_MODE_MAX);
    if (data.language < 0 || data.language >= LangMgr::LANG_COUNT)
        data.language = static_cast<vuz::s16>(LangMgr::GetLangId());
    data.motionSensor = vuz::core::clamp(data.motionSensor, zero, STORED_MOTION_MAX);
    data.reorientation = data.reorientation != 0 ? 1 : 0;
    data.bannerMessages = data.bannerMessages != 0 ? 1 : 0;
}

enum OptionFileRead { OPTIONS_READ, NO_OPTION_FILE, OPTION_FILE_NOT_READ };

// Only a file as SaveOptionData writes it counts: its size and its version;
// `why` says what else a file that stands is.
OptionFileRead ReadOptionFile(OPTION_DATA& data, std::string& why)
{
    CFileStream file;
    // No file at all is a first run and gets the defaults without a word. A file that stands but
    // cannot be read is told apart, so that it is kept aside before a save replaces it.
    if (!file.RequestRead(OPTION_FILE_NAME, Game::OPTION_FILE_LIMIT, &why))
        return vuz::io::standsAt(OPTION_FILE_NAME) ? OPTION_FILE_NOT_READ : NO_OPTION_FILE;
    // The exact size is checked before anything is taken from the stream, so a file cut short is
    // turned down before its values are read.
    if (file.GetLength() != OPTION_FILE_SIZE) {
        why = "size " + std::to_string(file.GetLength()) + ", not " + std::to_string(OPTION_FILE_SIZE);
        return OPTION_FILE_NOT_READ;
    }
    CMemoryStream stream(nullptr, 0);
    stream.Attach(file);
    const unsigned char version = stream.ReadUChar();
    if (version != OPTION_FILE_VERSION) {
        why = "version " + std::to_string(version) + ", not " + std::to_string(OPTION_FILE_VERSION);
        return OPTION_FILE_NOT_READ;
    }
    // SaveOptionData walks the same table, so its order is the layout of the file: the version
    // byte, then seven shorts. Adding or moving an entry changes that layout, and the size and
    // version constants have to follow.
    for (vuz::s16 OPTION_DATA::*field : OPTION_FIELDS)
        data.*field = stream.ReadShort();
    return OPTIONS_READ;
}

void ApplyOptions(const OPTION_DATA& data)
{
    touchpad_mode = data.touchpadMode;
    // Set before the strings are loaded, because their path is looked up from the language in use.
    LangMgr::SetLangId(data.language);
    LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::GetLangId()), LangMgr::TEXT_MENU,
                           LangMgr::MENU_STRING_COUNT);
    SetMotionSensor(data.motionSensor / MOTION_SCALE - MOTION_OFFSET);
    SetReorientationEnabled(data.reorientation != 0);
    SetBannerMessageEnabled(data.bannerMessages != 0);
    // The sound manager takes volumes only once started.
    if (CSoundManager* sound = CSoundManager::Instance()) {
        // A stored 250 gives a volume of 0.25.
        sound->SetSFXVolume(data.sfxVolume / VOLUME_SCALE);
        sound->SetBGMVolume(data.bgmVolume / VOLUME_SCALE);
    }
}

// What is wrong with a save file that stands, given what its reader found:
// the opener's words when the reader found nothing to say.
std::string WhyNotRead(const char* name, const std::string& found)
{
    if (!found.empty())
        return found;
    // Asked only when the reader gave no reason; the fixed words are the last resort, so the
    // result is never empty.
    const std::string opener = vuz::io::whyUnreadable(name);
    return opener.empty() ? "cannot be read" : opener;
}

// First run: the language stays the one taken from the device.
void ApplyDefaultOptions(OPTION_DATA& data)
{
    data.sfxVolume = 0;
    data.bgmVolume = 0;
    data.touchpadMode = 0;
    touchpad_mode = 0;
    data.motionSensor = DEFAULT_MOTION_VALUE;
    data.reorientation = 1;
    data.bannerMessages = 1;
    SetBannerMessageEnabled(true);
    if (CSoundManager* sound = CSoundManager::Instance()) {
        sound->SetSFXVolume(DEFAULT_VOLUME);
        sound->SetBGMVolume(DEFAULT_VOLUME);
    }
}

} // namespace

void Game::ReadOptionData()
{
    // When the content cannot be opened, neither the file nor the defaults are applied, and
    // m_bOptionRead keeps its value.
    if (!signin::open_content_read(0, signin::SAVE_CONTENT, nullptr))
        return;

    // A file that is not ours (cut short, another version, garbage) is taken
    // as no file: applying nothing would leave the game muted, and the muted
    // values would be saved over it at exit.
    OPTION_DATA& record = m_saveData[0].m_option;
    // Read into a local first, so the record is replaced only by a file that passed its checks and
    // was held in range.
    OPTION_DATA fromFile = {};
    std::string why;
    const OptionFileRead read = ReadOptionFile(fromFile, why);
    if (read == OPTIONS_READ) {
        HoldOptionsInRange(fromFile);
        record = fromFile;
        ApplyOptions(record);
    } else {
        ApplyDefaultOptions(record);
    }
    if (read == OPTION_FILE_NOT_READ)
        DistrustSaveFile(OPTION_FILE_NAME, why, UNREAD_SETTINGS);
    m_saveData[0].m_bOptionRead = true;

    signin::close_content(signin::SAVE_CONTENT, nullptr);
}

void Game::SaveOptionData(const OPTION_DATA& data)
{
    if (!signin::open_content_write(0, signin::SAVE_CONTENT, nullptr, false)) {
        SaveError("[save]option:content_write");
        return;
    }

    // The record takes the new options before the file is written, so the game keeps them in
    // memory even if the write fails.
    m_saveData[0].m_option = data;
    m_saveData[0].m_bOptionSaved = true;

    char buffer[OPTION_STREAM_CAPACITY] = {};
    CMemoryStream stream(buffer, sizeof buffer);
    stream.WriteUChar(OPTION_FILE_VERSION);
    for (vuz::s16 OPTION_DATA::*field : OPTION_FIELDS)
        stream.WriteShort(m_saveData[0].m_option.*field);
    std::string why;
    // The position is the number of bytes written so far, so only the version and the seven values
    // go to the file and not the whole 1024-byte buffer.
    if (!CFileStream::RequestWrite(OPTION_FILE_NAME, buffer, stream.GetPosition(), &why))
        SaveFailed(OPTION_FILE_NAME, why, "[save]option:write");

    signin::close_content(signin::SAVE_CONTENT, nullptr);
}

void Game::RegisterCurrentLevel(GSLevel* level)
{
    // Both places must name the same level, so they are set together here.
    m_Curlevel = level;
    IActorLevel::SetCurrent(level);
}

float Game::GetCurLevelDifficulty()
{
    const int difficulty = GetDifficulty();
    // A difficulty outside the table gives 0 instead of reading past it.
    return difficulty >= 0 && difficulty < DIFFICULTY_COUNT ? m_curLevelDifficulty[difficulty] : 0.0f;
}

// From here the queue owns the task and deletes it when it finishes or when all tasks are
// released, so the returned pointer is good only until then.
GameTaskInterface* Game::PushTask(GameTaskInterface* task)
{
    if (!task)
        return nullptr;
    switch (task->GetTaskType()) {
    case GameTaskInterface::TASK_TYPE_ERROR:
        m_tasksError.push_back(task);
        break;
    case GameTaskInterface::TASK_TYPE_WARNING:
        m_tasksWarning.push_back(task);
        break;
    case GameTaskInterface::TASK_TYPE_NORMAL:
        m_tasks.push_back(task);
        break;
    default:
        break;
    }
    return task;
}

bool Game::UpdateTask()
{
    GameTaskInterface::KeepHeldFingerFromGame();
    if (IsResourceError())
        return false;
    // A running task is finished before the queues are looked at again. An error pushed during a
    // normal task waits for that task, then goes ahead of the warnings and the other normal tasks.
    if (!m_pCurrentTask) {
        TaskList* const queues[] = {&m_tasksError, &m_tasksWarning, &m_tasks};
        for (TaskList* queue : queues) {
            if (!queue->empty()) {
                m_pCurrentTaskList = queue;
                // The task stays in its queue while it runs, so FindTaskByTag still finds it.
                m_pCurrentTask = *queue->begin();
                break;
            }
        }
        if (!m_pCurrentTask)
            return false;
    }
    // The game runs in the frame in which a task finishes.
    if (m_pCurrentTask->DoWork()) {
        RemoveCurrentGameTask();
        return false;
    }
    // True tells the caller to hold the game while the task runs; each task decides this for
    // itself.
    return m_pCurrentTask->StopGame();
}

void Game::RenderTask()
{
    if (IsResourceError() || !m_pCurrentTask)
        return;
    m_pCurrentTask->Draw();
}

GameTaskInterface* Game::FindTaskByTag(GameTaskInterface::GameTaskName tag)
{
    TaskList* const queues[] = {&m_tasks, &m_tasksError, &m_tasksWarning};
    for (TaskList* queue : queues) {
        for (TaskList::Iterator it = queue->begin(); it != queue->end(); ++it) {
            if ((*it)->GetTag() == tag)
                return *it;
        }
    }
    return nullptr;
}

void Game::RemoveCurrentGameTask()
{
    if (!m_pCurrentTask)
        return;
    if (m_pCurrentTaskList) {
        for (TaskList::Iterator it = m_pCurrentTaskList->begin(); it != m_pCurrentTaskList->end(); ++it) {
            if (*it == m_pCurrentTask) {
                // The loop must end here, as the erased iterator cannot be advanced.
                m_pCurrentTaskList->erase(it);
                break;
            }
        }
    }
    // Deleted only after it has left the queue, so the queue does not keep a pointer to a freed
    // task.
    delete m_pCurrentTask;
    m_pCurrentTask = nullptr;
    m_pCurrentTaskList = nullptr;
}

void Game::ReleaseAllTasks()
{
    GameTaskInterface::ForgetHeldFinger();
    // The current task is also in one of the queues, so it is only forgotten here; the loop below
    // deletes it once with the rest.
    m_pCurrentTask = nullptr;
    m_pCurrentTaskList = nullptr;
    TaskList* const queues[] = {&m_tasks, &m_tasksError, &m_tasksWarning};
    for (TaskList* queue : queues) {
        for (TaskList::Iterator it = queue->begin(); it != queue->end(); ++it)
            delete *it;
        queue->clear();
    }
}

void Game::DistrustSaveFile(const char* name, const std::string& why, UnreadSave kind)
{
    // A file read again (the splash reads the options anew) is named once.
    if (vuz::io::isKeptAsideBeforeReplacing(name))
        return;
    const std::string what = WhyNotRead(name, why);
    std::fprintf(stderr, "game: %s: %s; kept aside before the next save over it\n", name, what.c_str());
    vuz::io::keepAsideBeforeReplacing(name);
    // Kept as bits, so that several unreadable files can be told with one task.
    m_unreadSaves |= kind;
}

void Game::TellUnreadSaves()
{
    if (m_unreadSaves == 0)
        return;
    // Lost progress outranks lost settings: when both bits are set, only the progress message is
    // queued.
    PushTask(new TaskSaveError((m_unreadSaves & UNREAD_PROGRESS) != 0 ? TaskSaveError::PROGRESS_NOT_READ
                                                                       : TaskSaveError::SETTINGS_NOT_READ));
    // Cleared so that a later call does not queue the same message again.
    m_unreadSaves = 0;
}

GameTaskInterface* SaveFailed(const char* name, const std::string& why, const char* text)
{
    // The file and the reason go to standard error; the task gets only `text`.
    std::fprintf(stderr, "game: %s: %s; not saved\n", name, why.empty() ? "cannot be written" : why.c_str());
    return SaveError(text);
}

GameTaskInterface* SaveError(const char* text)
{
    // While a save error is queued or on screen, a further failure gets that task back and its own
    // text is dropped, so repeated failures do not pile up messages.
    if (GameTaskInterface* queued = Game::FindTaskByTag(GameTaskInterface::TASK_SAVE_ERROR))
        return queued;
    return Game::PushTask(new TaskSaveError(text));
}
