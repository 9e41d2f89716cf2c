#pragma once

#include "common/sound/CSoundManager.h"

// One sound an actor started.
struct SoundObject
{
    // -1 when the sound manager did not know the name.
    CSoundHandel handle;
    // As the actor passed it: names live as long as the actor (literals).
    const char* name;
    // A later sound of the same actor may cut this one off.
    bool stoppable;
};
