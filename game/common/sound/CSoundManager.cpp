/*
 * Plays effects and one music track by name through the SDL player that the constructor creates.
 * LoadSound asks a Lua script for a bank's file names and maps each to a mixer slot; PlaySound
 * looks the slot up there, so a bank must be loaded before its effects can start. Two maps record
 * what plays: one by handle, for stopping and finish checks, and one by name, for effects that
 * must not restart while they play. Update prunes both once a frame. StartUp has to come first, as
 * playing, loading and stopping are skipped until then.
 */
#include "common/sound/CSoundManager.h"

#include "common/base/DebugPrint.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/sound/SDLAudioPlayer.h"
#include "lua/LuaTinker.h"

#include <climits>

// PlaySound and PlaySoundAsBG read these globals at each start, not the manager's members, so
// until they are set a sound starts at volume 0.
float BGMVolume = 0.0f;
float SFXVolume = 0.0f;
bool isPausing = false;

namespace {

const char* const SOUND_FILES_PATH = "data/sounds/";

// The sound's file below the game's folder, as its reports name it.
std::string soundFile(const char* name, const char* extension)
{
    return std::string(SOUND_FILES_PATH) + name + extension;
}

std::string soundPath(const char* name, const char* extension)
{
    return std::string(appPath) + soundFile(name, extension);
}

// Loads the sound into the slot (-1: a free one), named below the game's folder.
int loadSound(const char* name, int slot)
{
    return SDLPlayer->load(soundPath(name, ".wav").c_str(), slot, soundFile(name, ".wav").c_str());
}

// trunc(100 x volume), unclamped; only values beyond int are held at its ends.
int startVolume(float volume)
{
    // Scaled as a double so that INT_MAX compares exactly: 0.5 gives 50, and 1.5 gives 150.
    const double scaled = 100.0 * static_cast<double>(volume);
    // Only NaN differs from itself; casting it to int would be undefined, so it becomes 0.
    if (scaled != scaled)
        return 0;
    if (scaled >= static_cast<double>(INT_MAX))
        return INT_MAX;
    if (scaled <= static_cast<double>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(scaled);
}

} // namespace

CSoundManager::CSoundManager() : m_enabled(true), m_started(false), m_BGMVolume(1.0f), m_SFXVolume(1.0f)
{
    SDLPlayer = new SDLAudioPlayer();
}

CSoundManager::~CSoundManager()
{
    // The manager owns the global player, and clears the pointer so that it does not outlive the
    // object.
    delete SDLPlayer;
    SDLPlayer = nullptr;
}

int CSoundManager::StartUp()
{
    m_started = true;
    return 1;
}

int CSoundManager::StartUpIfNecessary()
{
    if (m_started)
        return 0;
    debug_printf("It is NECESSARY to start up sound manager.\n");
    return StartUp() == 1 ? 1 : -1;
}

int CSoundManager::ShutDown()
{
    if (m_started) {
        // The flag is cleared last, because StopSound and ReleaseSound act only while it is set.
        StopSound(0, -1);
        ReleaseSound(-1);
        m_started = false;
    }
    return 1;
}

int CSoundManager::LoadSound(const char* bank)
{
    if (!m_started) {
        debug_printf("Load sound %s skipped because NOT started up.", bank ? bank : "");
        return 1;
    }
    if (!bank)
        return 0;
    if (!*bank)
        return 1;

    const ScriptCalls calls(SOUND_CONFIG_SCRIPT);
    // A bank's sounds stay in the mixer's effect slots, of which there are
    // one fewer than slots: the music keeps slot 0.
    const int count = CallForNumberIn(0, SDLAudioPlayer::SLOT_COUNT - 1, "GetSFXCount", bank);
    for (int i = 1; i <= count; ++i) {
        const char* text = lua_tinker::call<const char*>(L, "GetSFXFileNames", bank, i);
        if (!text)
            continue;
        const std::string source =
            "`GetSFXFileNames(" + std::string(bank) + ", " + std::to_string(i) + ")' returned a path";
        text = HeldToLength(source, text, lua_tinker::text_kind::path);
        // A script failure ends the loop, but the files loaded before it keep their slots and the
        // call still returns 1.
        if (lua_tinker::has_failed(L))
            break;
        const vuz::core::stringc name(text);
        // A file listed twice, or by two banks, is loaded once. A failed load leaves its -1 in the
        // map too, so it is not tried again.
        if (m_fileSlots.find(name) != m_fileSlots.end())
            continue;
        m_fileSlots[name] = loadSound(name.c_str(), -1);
    }
    return 1;
}

namespace {

CSoundManager::PlayObserver& PlayObserverOf()
{
    // Created on first use, so an observer can be set before any manager exists.
    static CSoundManager::PlayObserver observer;
    return observer;
}

} // namespace

void CSoundManager::SetPlayObserver(PlayObserver observer)
{
    PlayObserverOf() = std::move(observer);
}

CSoundHandel CSoundManager::PlaySound(const char* name, int, bool force)
{
    if (!m_started) {
        debug_printf("Play sound %s skipped because NOT started up.", name ? name : "");
        return -1;
    }
    if (g_isInterrupted) {
        debug_printf("Play sfx %s failed because game is interrupted.\n", name ? name : "");
        return -1;
    }
    if (!name)
        return -1;

    const auto file = m_fileSlots.find(vuz::core::stringc(name));
    if (file == m_fileSlots.end())
        return -1;

    if (!force) {
        // A repeated unforced call gets the slot already playing and starts nothing, until Update
        // or a stop removes the name.
        const auto playing = m_unforcedSounds.find(name);
        if (playing != m_unforcedSounds.end())
            return playing->second;
    }

    // The handle is the slot even when the mixer had no voice left for it.
    const CSoundHandel slot = file->second;
    SDLPlayer->play(slot, startVolume(SFXVolume), 0);
    // An empty observer tests false here; calling it would throw.
    if (PlayObserverOf())
        PlayObserverOf()(name);
    m_playingSounds[slot] = name;
    if (!force)
        m_unforcedSounds[name] = slot;
    return slot;
}

int CSoundManager::PlaySoundAsBG(const char* name, int loopCount)
{
    if (g_isInterrupted) {
        debug_printf("Play sound %s as BG failed because game is interrupted.\n", name ? name : "");
        return 1;
    }
    if (!m_started) {
        debug_printf("Play sound %s as BGM skipped because NOT started up.", name ? name : "");
        return 1;
    }
    if (!m_enabled || !name)
        return 1;

    // New music ends a pause; with the flag still set, Update would go on skipping its pruning.
    isPausing = false;
    // Read from storage every time; loading slot 0 stops the previous music.
    loadSound(name, 0);
    // Only -1 asks for looping; any other count, 0 or 3 alike, passes false.
    SDLPlayer->play(0, startVolume(BGMVolume), loopCount == -1);
    // Recorded under -2 rather than slot 0, so that Update's test for handles from 0 up passes it
    // over.
    m_playingSounds[BGM_HANDLE] = name;
    return 1;
}

int CSoundManager::StopSound(CSoundHandel handle)
{
    if (!m_started) {
        debug_printf("Stop sound handle skipped because NOT started up.");
        return 1;
    }
    if (!m_enabled)
        return 1;

    // The mixer is told to stop even when the handle has no record; the result is then 0.
    SDLPlayer->stop(handle);
    const auto playing = m_playingSounds.find(handle);
    if (playing == m_playingSounds.end())
        return 0;
    // The name is read from the record, so this erase must come before the record itself goes.
    m_unforcedSounds.erase(playing->second);
    m_playingSounds.erase(playing);
    return 1;
}

int CSoundManager::StopSound(int sound, int selector)
{
    if (!m_started) {
        debug_printf("Stop sound %d skipped because NOT started up.", sound);
        return 1;
    }
    if (m_enabled && selector == -1)
        StopAllAndForget();
    return 1;
}

void CSoundManager::StopAllAndForget()
{
    for (const auto& playing : m_playingSounds)
        SDLPlayer->stop(playing.first);
    // The music's record is keyed -2, so its slot is stopped by number before being freed. Effects
    // stay loaded, which keeps the slots in m_fileSlots valid for later plays.
    SDLPlayer->stop(0);
    SDLPlayer->freeSound(0);
    m_playingSounds.clear();
    m_unforcedSounds.clear();
}

int CSoundManager::StopSound(const char* name)
{
    if (!m_started) {
        debug_printf("Stop sound %s skipped because NOT started up.", name ? name : "");
        return 1;
    }
    if (!m_enabled || !name)
        return 0;

    // A forced start adds no entry here, so it has to be stopped through its handle.
    const auto unforced = m_unforcedSounds.find(name);
    if (unforced == m_unforcedSounds.end())
        return 0;
    const CSoundHandel handle = unforced->second;
    SDLPlayer->stop(handle);
    m_playingSounds.erase(handle);
    m_unforcedSounds.erase(unforced);
    return 1;
}

int CSoundManager::ReleaseSound(int sound)
{
    if (!m_started) {
        debug_printf("Release sound %d skipped because NOT started up.", sound);
        return 1;
    }
    // The number passed only reaches the log: whatever it is, everything stops and the music is
    // freed, provided sound is enabled.
    StopSound(0, -1);
    return 1;
}

int CSoundManager::PauseSoundALl()
{
    if (!m_started) {
        debug_printf("Pause all sounds skipped because NOT started up.");
        return 1;
    }
    if (isPausing)
        return 1;

    // The music keeps its place; effects are dropped, not resumed later.
    SDLPlayer->pause(0);
    for (const auto& playing : m_playingSounds)
        SDLPlayer->stop(playing.first);
    // The music's entry goes as well; IsBGMPlaying and ResumeSoundAll do not need it, since they
    // address slot 0 directly.
    m_playingSounds.clear();
    m_unforcedSounds.clear();
    isPausing = true;
    return 1;
}

int CSoundManager::ResumeSoundAll()
{
    if (!m_started) {
        debug_printf("Resume all sounds skipped because NOT started up.");
        return 1;
    }
    if (isPausing) {
        SDLPlayer->resume(0);
        isPausing = false;
    }
    return 1;
}

int CSoundManager::Reset()
{
    if (!m_started) {
        debug_printf("Reset sound manager skipped because NOT started up.");
        return 1;
    }
    isPausing = false;
    return 1;
}

void CSoundManager::Update()
{
    InGameMediaPlayer::GetSingleton();
    if (!m_started || !m_enabled || isPausing)
        return;

    // The music's entry stays until the music is stopped.
    for (auto it = m_playingSounds.begin(); it != m_playingSounds.end();) {
        // Erasing returns the next entry, which keeps the loop valid while it removes.
        if (it->first >= 0 && !SDLPlayer->isPlaying(it->first))
            it = m_playingSounds.erase(it);
        else
            ++it;
    }
    // An effect that has ended may be started again.
    for (auto it = m_unforcedSounds.begin(); it != m_unforcedSounds.end();) {
        if (!SDLPlayer->isPlaying(it->second))
            it = m_unforcedSounds.erase(it);
        else
            ++it;
    }
}

bool CSoundManager::IsBGMPlaying()
{
    return m_started && SDLPlayer->isPlaying(0);
}

bool CSoundManager::IsFinishedPlay(CSoundHandel handle)
{
    if (!m_started || !m_enabled || handle < 0)
        return true;
    // Answers from the records, not the mixer, so an effect that ran out counts as finished only
    // after the next Update.
    return m_playingSounds.find(handle) == m_playingSounds.end();
}

int CSoundManager::SetBGMVolume(float v)
{
    // Before StartUp the value is dropped, not remembered for later.
    if (!m_started)
        return 0;
    SDLPlayer->setVolume(0, v);
    m_BGMVolume = v;
    // Later music starts read this global, while the call above changes the slot already in use.
    BGMVolume = v;
    return 1;
}

int CSoundManager::SetSFXVolume(float v)
{
    if (!m_started)
        return 0;
    SDLPlayer->setVolumeSFX(v);
    m_SFXVolume = v;
    SFXVolume = v;
    return 1;
}

float CSoundManager::GetBGMVolume()
{
    return BGMVolume;
}

float CSoundManager::GetSFXVolume()
{
    return SFXVolume;
}

float CSoundManager::GetDurationTime(const char* name)
{
    if (!m_started || !m_enabled || !name)
        return 0.0f;
    const ScriptCalls calls(SOUND_CONFIG_SCRIPT);
    lua_tinker::table info = lua_tinker::call<lua_tinker::table>(L, "GetInfoByName", name);
    const int bank = info.get<int>("BankID");
    const int sound = info.get<int>("SoundID");
    const int duration = info.get<int>("Duration");
    // A negative id yields 0, whatever duration the script gave.
    if (bank < 0 || sound < 0)
        return 0.0f;
    return static_cast<float>(duration);
}

int CSoundManager::LoadSound(int)
{
    return 0;
}

int CSoundManager::iphoneLoadEffect(int)
{
    return 0xFFFFFF;
}

int CSoundManager::PauseSound(int, int)
{
    return 0;
}

int CSoundManager::ResumeSound(int, int)
{
    return 0;
}

bool CSoundManager::IsBGMPaused()
{
    return isPausing;
}

std::string CSoundManager::MakePathNameMp3(const char* name)
{
    // Only builds the path, without checking that the file exists; a null name is treated as
    // empty.
    return soundPath(name ? name : "", ".mp3");
}
