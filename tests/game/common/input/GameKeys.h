#pragma once

// The game keys in tests: the raw code the on-screen pad sends for a game
// key, so that a test presses what a finger would.

#include "common/input/Keyboard.h"

namespace test {

// 0 when no single raw code stands for exactly that key.
inline unsigned char rawKeyOf(int gameKey)
{
    for (const KeyListEntry& entry : KEY_LIST)
        if (entry.mask == gameKey)
            return entry.rawCode;
    return 0;
}

} // namespace test
