#pragma once

#include "ai/framework/SoundObject.h"

#include <vector>

// The sounds one actor has started, so that it can avoid starting a sound
// twice, stop its own sounds by name and let a sound cut off its other
// interruptible ones. Forgetting the list does not stop the sounds.
class CMySoundManager
{
public:
    // With onlyIfNotPlaying, a listed sound of that name is not started again
    // and its handle is returned; with stopStoppable, the listed stoppable
    // sounds are stopped and forgotten first. `extra` is passed on.
    CSoundHandel MyPlaySound(const char* name, bool onlyIfNotPlaying, bool stoppable, bool stopStoppable, int extra);
    // Stops every listed sound of that name; the records stay until
    // MySoundUpdate finds them finished.
    void MyStopSound(const char* name);
    // Stops that sound; the list is left as it is.
    void MyStopSound(CSoundHandel handle);
    // Forgets the sounds that have finished, keeping the others' order.
    void MySoundUpdate();

    const std::vector<SoundObject>& GetSounds() const { return m_sounds; }

private:
    std::vector<SoundObject> m_sounds;
};
