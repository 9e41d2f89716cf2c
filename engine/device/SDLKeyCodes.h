#pragma once

#include "core/vuzTypes.h"

namespace vuz {

// The engine's key code (the Windows virtual-key numbering the GUI and the
// game read) of an SDL 1.2 key symbol; 0 for a key the numbering lacks.
s32 keyCodeFromSDL(int sdlKey);
// The first SDL key symbol with that engine key code; 0 for none.
int sdlKeyFromKeyCode(s32 code);

} // namespace vuz
