// Any bytes as a room line from another player: the colour read is always
// one of the eight, the text starts inside the line, and writing the text
// back with that colour always fits the outgoing line.

#include "client/chat/ChatColorPrefix.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The chat hands lines over as texts: they end at their first zero.
    const std::string line(reinterpret_cast<const char*>(data), size);
    const char* text = line.c_str();
    int colour = -1;
    const char* start = ChatColorPrefix::Read(text, &colour);
    if (colour < 0 || colour >= ChatColorPrefix::COLOR_COUNT)
        __builtin_trap();
    if (start < text || start > text + std::strlen(text))
        __builtin_trap();
    if (ChatColorPrefix::ColorWord(colour) == 0)
        __builtin_trap();

    char out[ChatColorPrefix::LINE_SIZE];
    const int written = ChatColorPrefix::Write(out, sizeof out, colour, start);
    if (written < 0 || written >= ChatColorPrefix::LINE_SIZE || static_cast<int>(std::strlen(out)) != written)
        __builtin_trap();
    int again = -1;
    const char* back = ChatColorPrefix::Read(out, &again);
    if (again != colour || std::strncmp(back, start, std::strlen(back)) != 0)
        __builtin_trap();
    return 0;
}
