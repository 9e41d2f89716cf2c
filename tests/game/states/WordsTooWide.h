#pragma once

// The words of a text that the game's font cannot hold whole on a line of a
// given width: the font then breaks the word itself. Words end at spaces, at
// the font's line breaks and at the break marks of the Japanese texts.

#include "common/text/Font.h"

#include <sstream>
#include <string>

namespace test {

// Each such word quoted with its width, "?" for a letter outside ASCII; empty
// when every word fits.
inline std::string wordsTooWide(Font& font, const wchar_t* text, int width)
{
    std::wostringstream found;
    std::wstring word;
    for (const wchar_t* c = text;; ++c) {
        const bool end = *c == L'\0';
        if (end || *c == L' ' || *c == font.GetNewLineChar() || *c == L'|') {
            if (!word.empty() && font.GetPageRow(word.c_str(), width) > 1)
                found << L" \"" << word << L"\" (" << font.GetPageWidth(word.c_str(), 1 << 20) << L" px)";
            word.clear();
            if (end)
                break;
        } else {
            word += *c;
        }
    }
    std::string narrow;
    for (wchar_t w : found.str())
        narrow += w < 0x80 ? static_cast<char>(w) : '?';
    return narrow;
}

} // namespace test
