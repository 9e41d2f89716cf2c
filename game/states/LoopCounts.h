#pragma once

// Loop counts of the sprites' animations and of the background music.
namespace Loops {
const int ONCE = 1;
// Until stopped or replaced.
const int FOREVER = -1;
} // namespace Loops
