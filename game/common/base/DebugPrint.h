#pragma once

// The game's diagnostic print. It prints nothing in every build: the texts
// stay in the code for a debugger, and the player never sees them.
void debug_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline void debug_printf(const char*, ...)
{
}
