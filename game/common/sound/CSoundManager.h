#pragma once

// The game's only way to make sound: effects by name from the banks that
// data/sound_config.lua describes, one music track in mixer slot 0, the two
// volumes, and the pause around interruptions. Main thread only; the mixer
// locks its own voices.

#include "common/base/Singleton.h"
#include "core/vuzString.h"

#include <functional>
#include <map>
#include <string>

// The mixer slot a sound plays in; -1 is no sound.
typedef int CSoundHandel;

// The volumes in use (the options file keeps them) and whether the sounds
// were paused as a whole.
extern float BGMVolume;
extern float SFXVolume;
extern bool isPausing;

class CSoundManager : public Singleton<CSoundManager>
{
public:
    // The music's entry in the playing map.
    static constexpr CSoundHandel BGM_HANDLE = -2;

    // Creates the mixer, which opens the audio device.
    CSoundManager();
    virtual ~CSoundManager();

    int StartUp();
    int StartUpIfNecessary();
    int ShutDown();
    void SetEnabled(bool enabled) { m_enabled = enabled; }

    // Loads every sound of a bank not loaded yet; sounds stay until shut-down.
    int LoadSound(const char* bank);

    // Starts an effect once. Unless forced, an effect that still plays is
    // not restarted and its handle is returned.
    CSoundHandel PlaySound(const char* name, int, bool force);
    // Told the name of every effect started, for runs that show what played;
    // an empty observer stops it.
    using PlayObserver = std::function<void(const char* name)>;
    static void SetPlayObserver(PlayObserver observer);
    // Reloads and starts the music; a loop count of -1 repeats it forever.
    int PlaySoundAsBG(const char* name, int loopCount);

    int StopSound(CSoundHandel handle);
    // Only the selector -1 acts: everything stops and the music is freed.
    int StopSound(int, int selector);
    int StopSound(const char* name);
    int ReleaseSound(int);

    // Pauses the music and stops the effects for good; twice is once.
    int PauseSoundALl();
    int ResumeSoundAll();
    int Reset();

    // Once per frame: forgets the effects that have ended.
    void Update();

    bool IsBGMPlaying();
    bool IsFinishedPlay(CSoundHandel handle);
    int SetBGMVolume(float v);
    int SetSFXVolume(float v);
    float GetBGMVolume();
    float GetSFXVolume();
    float GetDurationTime(const char* name);
    // Sound files the banks loaded so far (failed ones too).
    unsigned GetLoadedFileCount() const { return static_cast<unsigned>(m_fileSlots.size()); }

    // Never called by the game.
    int LoadSound(int);
    int iphoneLoadEffect(int);
    int PauseSound(int, int);
    int ResumeSound(int, int);
    bool IsBGMPaused();
    std::string MakePathNameMp3(const char* name);

private:
    void StopAllAndForget();

    bool m_enabled;
    bool m_started;
    float m_BGMVolume;
    float m_SFXVolume;
    // Names are kept as copies: callers may pass buffers that change later.
    std::map<std::string, CSoundHandel> m_unforcedSounds;
    std::map<CSoundHandel, std::string> m_playingSounds;
    std::map<vuz::core::stringc, int> m_fileSlots; // -1: the file failed to load
};
