#pragma once

namespace lumora {

// A peer that closes early must give a send error, not end the program:
// broken-pipe signals are ignored for the whole process. SDL_net's shutdown
// puts the default back, so each call ignores them again.
void IgnoreBrokenPipes();

} // namespace lumora
