/*
 * Starts sounds through the shared CSoundManager and records the handle, name and stoppable flag
 * of each. MyPlaySound consults the records to reuse a sound or cut off others, stopping by name
 * looks the handles up in them, and MySoundUpdate drops the finished ones. Without regular updates
 * a finished sound would still count as playing.
 */
#include "ai/framework/CMySoundManager.h"

#include <algorithm>
#include <cstring>

namespace {

CSoundManager* Sounds()
{
    return CSoundManager::GetSingleton();
}

bool SameName(const char* a, const char* b)
{
    // A null name equals nothing, not even another null.
    return a && b && std::strcmp(a, b) == 0;
}

} // namespace

CSoundHandel CMySoundManager::MyPlaySound(const char* name, bool onlyIfNotPlaying, bool stoppable,
                                          bool stopStoppable, int extra)
{
    if (onlyIfNotPlaying) {
        for (const SoundObject& sound : m_sounds)
            if (SameName(sound.name, name))
                return sound.handle;
    }
    // Reached only when no listed sound was reused, so a repeated request cuts nothing off.
    if (stopStoppable) {
        for (const SoundObject& sound : m_sounds)
            if (sound.stoppable)
                Sounds()->StopSound(sound.handle);
        // The sounds must be stopped before this, as their handles go with the records.
        m_sounds.erase(std::remove_if(m_sounds.begin(), m_sounds.end(),
                                      [](const SoundObject& sound) { return sound.stoppable; }),
                       m_sounds.end());
    }
    // Always a new voice, even when the same sound plays for someone else.
    const CSoundHandel handle = Sounds()->PlaySound(name, extra, true);
    m_sounds.push_back(SoundObject{handle, name, stoppable});
    return handle;
}

void CMySoundManager::MyStopSound(const char* name)
{
    for (const SoundObject& sound : m_sounds)
        if (SameName(sound.name, name))
            Sounds()->StopSound(sound.handle);
}

void CMySoundManager::MyStopSound(CSoundHandel handle)
{
    Sounds()->StopSound(handle);
}

void CMySoundManager::MySoundUpdate()
{
    m_sounds.erase(std::remove_if(m_sounds.begin(), m_sounds.end(),
                                  [](const SoundObject& sound) { return Sounds()->IsFinishedPlay(sound.handle); }),
                   m_sounds.end());
}
