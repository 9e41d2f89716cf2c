#pragma once

// The application lost (true) or regained (false) the foreground.
void SetInterrupt(bool interrupted);

extern bool g_pausedByInterruption;
extern bool isBGMPlayingWhenInterrupt;
