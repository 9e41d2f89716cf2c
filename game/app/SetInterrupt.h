#pragma once

#include "common/runtime/GameGlobals.h"

// The application lost (true) or regained (false) the foreground.
void SetInterrupt(bool interrupted);

// The sounds as the first deactivation of the current interruption found
// them; the reactivation restores them and clears the recorded flag.
extern bool isBGMPlayingWhenInterrupt;
extern bool isPausingWhenInterrupt;
extern bool g_soundsRecordedAtInterrupt;
