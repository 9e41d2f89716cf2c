/*
 * Copies a text byte by byte, escaping control characters and passing bytes from 0x80 up
 * unchanged.
 */
#include "common/base/OneLine.h"

#include <cstdio>

std::string OneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '\n') {
            line += "\\n";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Holds the backslash, three digits and the terminator: byte 27 becomes \027.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\%03u", byte);
            line += escaped;
        } else {
            line += c;
        }
    }
    return line;
}
