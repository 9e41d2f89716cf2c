/*
 * Sets SIGPIPE to ignored with std::signal; repeating the call changes nothing.
 */
#include "services/korvo/BrokenPipe.h"

#include <csignal>

namespace lumora {

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

} // namespace lumora
