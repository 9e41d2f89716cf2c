// Tells whether SDL can open an audio device the way the game's mixer does,
// which the game cannot be asked: without one it ends at start-up.
// Exit status 0 when a device opens, 1 when none does.

#include "common/sound/SDLAudioPlayer.h"

#include <SDL.h>

int main()
{
    if (SDL_Init(SDL_INIT_AUDIO) < 0)
        return 1;
    // The device stays paused, so the callback never runs without a mixer.
    const bool opened = SDLAudioPlayer::openDevice(nullptr);
    if (opened)
        SDL_CloseAudio();
    SDL_Quit();
    return opened ? 0 : 1;
}
