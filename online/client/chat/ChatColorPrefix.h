#pragma once

// The colour prefix of a room line: a backslash, the colour index in
// decimal and a second backslash before the text, as every client of the
// room writes and reads it.

// The eight text colours (ARGB) a line may pick.
extern const unsigned g_chatColor[8];

class ChatColorPrefix
{
public:
    static constexpr int COLOR_COUNT = 8;
    // The longest colour number read between the two backslashes.
    static constexpr int MAX_DIGITS = 7;
    // An outgoing line with its prefix and terminating zero.
    static constexpr int LINE_SIZE = 256;

    // Where the line's text starts inside `text`, and its colour. Lines come
    // from other players: a colour outside 0..7 reads as 0, and a prefix of
    // more than MAX_DIGITS characters or without its closing backslash
    // leaves the whole text in colour 0. Null reads as "".
    static const char* Read(const char* text, int* colour);

    // Writes the prefixed line into out (size bytes, at least 1), the text
    // cut at a character boundary so that the whole line fits. The length
    // written, without the terminating zero.
    static int Write(char* out, int size, int colour, const char* text);

    // The colour word of an index, that of colour 0 outside 0..7.
    static unsigned ColorWord(int colour);
};
