#pragma once

// The chat's trace print: writes its text to standard error unchanged, as the
// player service's thread trace goes; standard output has the audio line only.
// Apart from lumora::KV_DEBUG_OUT of the player services, which prints nothing.
void KV_DEBUG_OUT(const char* text);
