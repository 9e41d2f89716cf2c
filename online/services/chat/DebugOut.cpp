#include "services/chat/DebugOut.h"

#include <cstdio>

void KV_DEBUG_OUT(const char* text)
{
    std::printf("%s", text ? text : "");
    std::fflush(stdout);
}
