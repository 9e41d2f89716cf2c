#pragma once

#include <SDL.h>

// Holds SDL's audio lock for its scope: the mixer callback neither runs nor
// starts meanwhile, so the main thread may change what it reads.
class AudioLock
{
public:
    AudioLock() { SDL_LockAudio(); }
    ~AudioLock() { SDL_UnlockAudio(); }

    AudioLock(const AudioLock&) = delete;
    AudioLock& operator=(const AudioLock&) = delete;
};
