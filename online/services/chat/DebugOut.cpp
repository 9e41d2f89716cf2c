/*
 * Writes the text to standard error; a null one writes nothing.
 */
#include "services/chat/DebugOut.h"

#include <cstdio>

void KV_DEBUG_OUT(const char* text)
{
    std::fputs(text ? text : "", stderr);
}
