#pragma once

// UTF-8 as the services meet it in names and texts they did not make: cut
// only between characters, and bytes that form no character made visible.

#include <string>

namespace lumora {

// How many of the text's first `length` bytes can be kept without cutting a
// character in two (the text holds at least `length` bytes).
int Utf8CutLength(const char* text, int length);

// The text when it holds at most `max` bytes; a longer one is cut between
// characters to leave room for the ".." it then ends in (".." alone when
// `max` is below 3).
std::string Utf8Shortened(const std::string& text, int max);

// The text with every byte that is not part of a well-formed character
// (RFC 3629: no overlong forms, no surrogates, nothing above U+10FFFF)
// replaced by `standIn`.
std::string Utf8Repaired(const std::string& text, char standIn);

// The length of the well-formed character at `text`, 0 when none starts there.
int Utf8CharLength(const unsigned char* text, int available);

// One step through UTF-8 text: the character at `text` and its length. Bytes
// that form no character are one step of their own, its code point -1: a
// lead byte with the continuation bytes it announces that follow it (a
// sequence cut short, an overlong form, a surrogate, a value above U+10FFFF),
// or a byte that can lead nothing. A step never passes a byte that cannot
// continue its sequence, so a zero byte ending a text is never read past.
struct Utf8Step
{
    int codePoint;
    int length;
};
Utf8Step Utf8Read(const unsigned char* text, int available);

} // namespace lumora
