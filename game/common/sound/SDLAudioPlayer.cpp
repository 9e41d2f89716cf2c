#include "common/sound/SDLAudioPlayer.h"

#include "common/base/OneLine.h"
#include "common/sound/AudioLock.h"
#include "io/LittleEndian.h"
#include "io/ReadableFile.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using vuz::u32;
using vuz::u8;

SDLAudioPlayer* SDLPlayer = nullptr;

namespace {

const u32 RIFF_HEADER_SIZE = 12;
const u32 CHUNK_HEADER_SIZE = 8;
const u32 WAVE_FORMAT_SIZE = 16; // the fields SDL reads from "fmt "

bool hasTag(const u8* bytes, const char* tag)
{
    return std::memcmp(bytes, tag, 4) == 0;
}

// SDL 1.2 reads the format fields without checking the chunk's length, so a
// damaged file is refused here before SDL sees it. The walk follows SDL's
// own: "fact" and "LIST" may precede "fmt ", and any chunk may precede
// "data". Chunks SDL would refuse anyway are left for SDL to report.
const char* checkWaveLayout(const u8* file, size_t size)
{
    if (size < RIFF_HEADER_SIZE || !hasTag(file, "RIFF") || !hasTag(file + 8, "WAVE"))
        return "Unrecognized file type (not WAVE)";

    size_t offset = RIFF_HEADER_SIZE;
    bool formatSeen = false;
    for (;;) {
        if (size - offset < CHUNK_HEADER_SIZE)
            return "Truncated WAVE file";
        const u8* header = file + offset;
        const u32 length = vuz::io::readLE32(header + 4);
        offset += CHUNK_HEADER_SIZE;
        if (size - offset < length)
            return "Truncated WAVE file";
        offset += length;

        if (!formatSeen) {
            if (hasTag(header, "fact") || hasTag(header, "LIST"))
                continue;
            if (!hasTag(header, "fmt "))
                return nullptr;
            if (length < WAVE_FORMAT_SIZE)
                return "Truncated WAVE format chunk";
            formatSeen = true;
            continue;
        }
        if (hasTag(header, "data"))
            return nullptr;
    }
}

// The mixer keeps each sound whole in memory, so each kind has its most:
// some 17 minutes of music and some 2 minutes of one effect at 16 kHz mono
// 16-bit (every effect of a level stays loaded). The longest made is 4 s.
const std::int64_t MOST_MUSIC_BYTES = 32 << 20;
const std::int64_t MOST_EFFECT_BYTES = 4 << 20;

// The whole file, or false with why. Opened without blocking and only when it
// is a regular file: a pipe in its place would hold the game for ever.
bool readWholeFile(const char* path, bool music, std::vector<u8>& bytes, std::string& why)
{
    vuz::io::SFileOpenError error;
    std::int64_t size = 0;
    std::FILE* file = vuz::io::openReadableFile(path, &size, &error);
    if (!file) {
        why = vuz::io::describeFileOpenError(error);
        return false;
    }
    const std::int64_t most = music ? MOST_MUSIC_BYTES : MOST_EFFECT_BYTES;
    if (size > most) {
        why = vuz::io::describeTooLarge(size, most, music ? "a music file holds" : "a sound effect holds");
        std::fclose(file);
        return false;
    }
    bytes.resize(static_cast<size_t>(size));
    const bool whole = vuz::io::readInPieces(file, bytes.data(), bytes.size()) == bytes.size();
    std::fclose(file);
    if (!whole)
        why = "could not be read whole";
    return whole;
}

std::string hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%x", value);
    return text;
}

// v x 100 truncated toward zero, kept within 0..100.
int toVoiceVolume(float v)
{
    const float scaled = v * 100.0f;
    if (!(scaled > 0.0f))
        return 0;
    if (scaled >= 100.0f)
        return 100;
    return static_cast<int>(scaled);
}

} // namespace

bool SDLAudioPlayer::openDevice(SDLAudioPlayer* mixer)
{
    SDL_AudioSpec wanted;
    std::memset(&wanted, 0, sizeof(wanted));
    wanted.freq = FREQUENCY;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 1;
    wanted.samples = BUFFER_SAMPLES;
    wanted.callback = mixAudio;
    wanted.userdata = mixer;
    return SDL_OpenAudio(&wanted, nullptr) == 0;
}

SDLAudioPlayer::SDLAudioPlayer()
{
    if (!openDevice(this)) {
        std::printf("Can't open audio device");
        std::exit(1);
    }

    std::memset(voices, 0, sizeof(voices));
    std::memset(slots, 0, sizeof(slots));
    slotsUsed = 0;
    gameClocked = false;
    clockedSampleRest = 0;
    for (SDLAudioVoice& v : voices) {
        v.slot = -1;
        v.volume = 100;
        v.slots = slots;
    }

    SDL_PauseAudio(0);
}

SDLAudioPlayer::~SDLAudioPlayer()
{
    SDL_CloseAudio();
    freeAll();
}

int SDLAudioPlayer::findVoice(int slot) const
{
    for (int i = 0; i < VOICE_COUNT; ++i)
        if (voices[i].slot == slot)
            return i;
    return -1;
}

int SDLAudioPlayer::findFreeSlot() const
{
    for (int i = 1; i < SLOT_COUNT; ++i)
        if (!slots[i].data)
            return i;
    return -1;
}

// Only after the voice playing the slot has been stopped.
void SDLAudioPlayer::releaseSlot(int slot)
{
    if (slots[slot].data)
        SDL_FreeWAV(slots[slot].data);
    slots[slot].data = nullptr;
    slots[slot].length = 0;
}

int SDLAudioPlayer::load(const char* path, int slot, const char* name)
{
    if (slot >= SLOT_COUNT)
        return -1;
    if (slot >= 0) {
        if (slots[slot].data) {
            stop(slot);
            releaseSlot(slot);
        }
    } else {
        slot = findFreeSlot();
        if (slot < 0)
            return -1;
    }

    const std::string named = name ? name : path ? path : "(null)";
    std::vector<u8> file;
    std::string why;
    if (!readWholeFile(path, slot == 0, file, why)) {
        refuse(named, why);
        return -1;
    }
    if (const char* damage = checkWaveLayout(file.data(), file.size())) {
        refuse(named, damage);
        return -1;
    }

    SDL_AudioSpec wavFormat;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, &wavFormat, &data, &length)) {
        refuse(named, SDL_GetError());
        return -1;
    }
    std::string wrong;
    if (wavFormat.freq != FREQUENCY)
        wrong = "Freq is " + std::to_string(wavFormat.freq) + ", not 16000";
    else if (wavFormat.channels != 1)
        wrong = "Channels is " + std::to_string(wavFormat.channels) + ", not mono";
    // The device takes 16-bit signed samples as they are; anything else would play as noise.
    else if (wavFormat.format != AUDIO_S16LSB)
        wrong = "Format is 0x" + hex(wavFormat.format) + ", not S16LSB";
    if (!wrong.empty()) {
        refuse(named, wrong);
        SDL_FreeWAV(data);
        return -1;
    }
    refused.erase(named);

    if (slotsUsed < slot + 1)
        slotsUsed = slot + 1;
    slots[slot].data = data;
    slots[slot].length = length;
    return slot;
}

void SDLAudioPlayer::refuse(const std::string& name, const std::string& why)
{
    // The music is read afresh each time it starts: its file is named once.
    if (refused.insert(name).second)
        std::fprintf(stderr, "game: %s\n", OneLine(name + ": " + why).c_str());
}

int SDLAudioPlayer::play(int slot, int volume, int loop)
{
    if (!isSlotInRange(slot) || !slots[slot].data)
        return 0;
    stop(slot);

    AudioLock lock;
    const int index = findVoice(-1);
    if (index >= 0) {
        SDLAudioVoice& v = voices[index];
        v.slot = slot;
        v.active = true;
        v.loop = loop != 0;
        v.position = slots[slot].data;
        v.volume = volume;
    }
    return 1;
}

int SDLAudioPlayer::stop(int slot)
{
    AudioLock lock;
    const int index = findVoice(slot);
    if (index >= 0) {
        voices[index].slot = -1;
        voices[index].active = false;
    }
    return 1;
}

int SDLAudioPlayer::stopAll()
{
    AudioLock lock;
    for (SDLAudioVoice& v : voices) {
        v.slot = -1;
        v.active = false;
    }
    return 1;
}

int SDLAudioPlayer::pause(int slot)
{
    AudioLock lock;
    const int index = findVoice(slot);
    if (index >= 0)
        voices[index].active = false;
    return 1;
}

int SDLAudioPlayer::pauseAll()
{
    AudioLock lock;
    for (SDLAudioVoice& v : voices)
        v.active = false;
    return 1;
}

int SDLAudioPlayer::resume(int slot)
{
    AudioLock lock;
    const int index = findVoice(slot);
    if (index >= 0)
        voices[index].active = true;
    return 1;
}

int SDLAudioPlayer::resumeAll()
{
    AudioLock lock;
    for (SDLAudioVoice& v : voices)
        v.active = true;
    return 1;
}

// Locked although the main thread only reads: the callback writes the same
// fields, and an unlocked read would be a data race.
int SDLAudioPlayer::isPlaying(int slot)
{
    AudioLock lock;
    const int index = findVoice(slot);
    return index >= 0 && voices[index].active ? 1 : 0;
}

int SDLAudioPlayer::setVolume(int slot, float v)
{
    const int volume = toVoiceVolume(v);
    AudioLock lock;
    const int index = findVoice(slot);
    if (index >= 0)
        voices[index].volume = volume;
    return 1;
}

int SDLAudioPlayer::setVolumeSFX(float v)
{
    const int volume = toVoiceVolume(v);
    AudioLock lock;
    for (SDLAudioVoice& voice : voices)
        if (voice.slot != 0)
            voice.volume = volume;
    return 1;
}

int SDLAudioPlayer::setVolumeAll(float v)
{
    const int volume = toVoiceVolume(v);
    AudioLock lock;
    for (SDLAudioVoice& voice : voices)
        voice.volume = volume;
    return 1;
}

int SDLAudioPlayer::freeSound(int slot)
{
    if (!isSlotInRange(slot))
        return 1;
    stop(slot);
    releaseSlot(slot);
    return 1;
}

int SDLAudioPlayer::freeAll()
{
    stopAll();
    for (int i = 0; i < slotsUsed; ++i)
        releaseSlot(i);
    return 1;
}

int SDLAudioPlayer::getNumberPlayingFiles()
{
    return VOICE_COUNT;
}

int SDLAudioPlayer::setChannel(int, int)
{
    return 1;
}

void SDLAudioPlayer::mixVoice(SDLAudioVoice& v, unsigned char* stream, int len)
{
    const SDLAudioSlot& slot = v.slots[v.slot];
    const u8* end = slot.data + slot.length;
    const long remaining = end - v.position;
    const int n = remaining < len ? static_cast<int>(remaining) : len;

    SDL_MixAudio(stream, v.position, static_cast<Uint32>(n), v.volume);
    v.position += n;

    // The rest of this buffer stays silent: a loop restarts at the next callback.
    if (v.position >= end) {
        if (v.loop) {
            v.position = slot.data;
        } else {
            v.slot = -1;
            v.active = false;
        }
    }
}

void SDLAudioPlayer::setGameClocked(bool clocked)
{
    gameClocked = clocked;
    clockedSampleRest = 0;
    SDL_PauseAudio(clocked ? 1 : 0);
}

void SDLAudioPlayer::advance(unsigned ms)
{
    if (!gameClocked)
        return;
    const unsigned thousandths = ms * FREQUENCY + clockedSampleRest;
    const unsigned samples = thousandths / 1000;
    clockedSampleRest = thousandths % 1000;
    // In callback-sized pieces, so a loop restarts where the device would restart it.
    std::vector<unsigned char> buffer(BUFFER_SAMPLES * sizeof(Sint16));
    AudioLock lock;
    for (unsigned done = 0; done < samples; done += BUFFER_SAMPLES) {
        const unsigned piece = samples - done < BUFFER_SAMPLES ? samples - done : BUFFER_SAMPLES;
        std::fill(buffer.begin(), buffer.end(), 0);
        mixAudio(this, buffer.data(), static_cast<int>(piece * sizeof(Sint16)));
    }
}

void SDLAudioPlayer::mixAudio(void* userData, unsigned char* stream, int len)
{
    SDLAudioPlayer* player = static_cast<SDLAudioPlayer*>(userData);
    if (!player)
        return;
    for (SDLAudioVoice& v : player->voices)
        if (v.active && v.slot >= 0)
            player->mixVoice(v, stream, len);
}
