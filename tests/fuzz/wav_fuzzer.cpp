// Any bytes as a sound file for the mixer: loading refuses the file or gives
// a slot whose samples play to their end, never a crash or a read outside
// the decoded samples.

#include "GameFuzz.h"

#include "common/sound/SDLAudioPlayer.h"

#include <SDL.h>

#include <vector>

namespace {

std::string s_soundPath;
SDLAudioPlayer* s_player = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    s_soundPath = fuzz::startGame("wav_fuzzer", false) + "sound.wav";
    s_player = new SDLAudioPlayer();
    // The device thread stays out of the way: the fuzzer mixes itself.
    SDL_PauseAudio(1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeFile(s_soundPath, data, size);
    const int slot = s_player->load(s_soundPath.c_str(), -1);
    if (slot < 0)
        return 0;

    // Every decoded byte is mixed once; a voice that does not loop then ends.
    const int bufferBytes = SDLAudioPlayer::BUFFER_SAMPLES * 2;
    std::vector<unsigned char> buffer(bufferBytes);
    const vuz::u32 buffers = s_player->slotEntry(slot).length / bufferBytes + 1;
    s_player->play(slot, 100, 0);
    SDL_LockAudio();
    for (vuz::u32 i = 0; i < buffers; ++i)
        SDLAudioPlayer::mixAudio(s_player, buffer.data(), bufferBytes);
    SDL_UnlockAudio();
    if (s_player->isPlaying(slot))
        __builtin_trap();
    s_player->freeSound(slot);
    return 0;
}
