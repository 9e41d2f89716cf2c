#include "services/korvo/BrokenPipe.h"

#include <csignal>
#include <mutex>

namespace lumora {

void IgnoreBrokenPipes()
{
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGPIPE, SIG_IGN); });
}

} // namespace lumora
