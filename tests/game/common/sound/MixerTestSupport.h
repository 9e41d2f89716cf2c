#pragma once

// The sound tests run the mixer's callback themselves, on the test's thread.

#include "common/sound/SDLAudioPlayer.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace test {

// Ends SDL's audio thread for a test that does not need the device: closing
// waits for the thread, so none of its callbacks runs afterwards (a pause
// would still let one run that had seen the device playing, however late the
// thread gets to it). The mixer stays; the test runs its callback.
inline void stopMixerThread()
{
    SDL_CloseAudio();
}

// Runs the callback of the mixer in SDLPlayer over n silent device buffers;
// returns the samples of the last one.
inline std::vector<std::int16_t> mixBuffers(int buffers = 1)
{
    std::vector<unsigned char> bytes(SDLAudioPlayer::BUFFER_SAMPLES * 2);
    for (int i = 0; i < buffers; ++i) {
        std::fill(bytes.begin(), bytes.end(), 0);
        SDLAudioPlayer::mixAudio(SDLPlayer, bytes.data(), static_cast<int>(bytes.size()));
    }
    std::vector<std::int16_t> samples;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        samples.push_back(static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return samples;
}

// The voice of SDLPlayer that plays the slot, or null.
inline const SDLAudioVoice* voiceOf(int slot)
{
    if (slot < 0)
        return nullptr;
    for (int i = 0; i < SDLAudioPlayer::VOICE_COUNT; ++i)
        if (SDLPlayer->voice(i).slot == slot)
            return &SDLPlayer->voice(i);
    return nullptr;
}

} // namespace test
