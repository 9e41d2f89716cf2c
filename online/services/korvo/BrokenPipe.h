#pragma once

namespace lumora {

// A peer that closes early must give a send error, not end the program:
// broken-pipe signals are ignored for the whole process, once.
void IgnoreBrokenPipes();

} // namespace lumora
