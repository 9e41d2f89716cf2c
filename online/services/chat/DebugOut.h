#pragma once

// The chat's trace print: writes its text to standard output unchanged.
// Apart from lumora::KV_DEBUG_OUT of the player services, which prints nothing.
void KV_DEBUG_OUT(const char* text);
