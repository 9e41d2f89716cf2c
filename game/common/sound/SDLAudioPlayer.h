#pragma once

// The game's software mixer over SDL's audio device: 16 kHz mono 16-bit
// sample slots played on six voices. SDL's audio thread runs mixAudio; the
// main thread changes voices only under SDL's audio lock, and changes a slot
// only after the voice playing it has been stopped.

#include "core/vuzTypes.h"

#include <set>
#include <string>

struct SDLAudioSlot
{
    vuz::u8* data; // decoded by SDL, freed with SDL_FreeWAV
    vuz::u32 length; // bytes
};

struct SDLAudioVoice
{
    bool active; // mixed only while set; a paused voice keeps its slot
    const vuz::u8* position; // next byte to mix
    int volume; // 0..100 from the setters; play stores its argument as given
    bool loop;
    int slot; // -1 when the voice is free
    SDLAudioSlot* slots;
};

class SDLAudioPlayer
{
public:
    static constexpr int VOICE_COUNT = 6;
    static constexpr int SLOT_COUNT = 1024;
    static constexpr int FREQUENCY = 16000;
    static constexpr int BUFFER_SAMPLES = 512;

    // Opens the audio device; without one the process ends with code 1.
    SDLAudioPlayer();
    ~SDLAudioPlayer();

    SDLAudioPlayer(const SDLAudioPlayer&) = delete;
    SDLAudioPlayer& operator=(const SDLAudioPlayer&) = delete;

    // A negative slot picks the first free effect slot (never 0). Returns the
    // slot, or -1 when the file is refused: named on standard error with why,
    // "game: NAME: WHY" as the game names its other files, once until it
    // loads. The name is the path unless given (the game gives it below its
    // folder). Slot 0 holds music, the others effects, each kind refused by
    // its size past its most.
    int load(const char* path, int slot, const char* name = nullptr);
    int play(int slot, int volume, int loop);
    int stop(int slot);
    int stopAll();
    int pause(int slot);
    int pauseAll();
    int resume(int slot);
    int resumeAll();
    int isPlaying(int slot);
    int setVolume(int slot, float v);
    int setVolumeSFX(float v);
    int setVolumeAll(float v);
    int freeSound(int slot);
    int freeAll();
    int getNumberPlayingFiles();
    int setChannel(int, int);

    // Opens SDL's audio device in the mixer's format with mixAudio as the
    // callback, left paused; false when no device takes that format.
    static bool openDevice(SDLAudioPlayer* mixer);

    // SDL's audio callback; userData is the mixer (null mixes nothing).
    static void mixAudio(void* userData, unsigned char* stream, int len);

    // A run faster than real time (scripted runs at full speed) moves the
    // sounds by the game clock instead: the device stops pulling samples and
    // each advance() mixes the next milliseconds of play, unheard.
    void setGameClocked(bool clocked);
    void advance(unsigned ms);

    // Read-only views for diagnostics and tests.
    const SDLAudioVoice& voice(int index) const { return voices[index]; }
    const SDLAudioSlot& slotEntry(int index) const { return slots[index]; }
    int slotCount() const { return slotsUsed; }

private:
    bool isSlotInRange(int slot) const { return slot >= 0 && slot < SLOT_COUNT; }
    int findVoice(int slot) const;
    int findFreeSlot() const;
    void releaseSlot(int slot);
    void mixVoice(SDLAudioVoice& voice, unsigned char* stream, int len);
    // The line on standard error, unless the name was refused before.
    void refuse(const std::string& name, const std::string& why);

    SDLAudioVoice voices[VOICE_COUNT];
    SDLAudioSlot slots[SLOT_COUNT];
    int slotsUsed; // one more than the highest slot ever loaded
    bool gameClocked;
    unsigned clockedSampleRest; // thousandths of a sample not mixed yet
    std::set<std::string> refused; // named, and not loaded since
};

// The one mixer, created by the sound manager.
extern SDLAudioPlayer* SDLPlayer;
