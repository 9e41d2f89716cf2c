// Any bytes as UTF-8 text for an online client font: line breaking at any
// width, link positions, measuring, cutting and drawing the page must stay
// inside the text and the font's 1000 line ends.

#include "ClientFontFuzz.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using fuzz::fontFile;
using fuzz::NullGraphics;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::vector<char> file = fontFile();
    static CLumoraASprite sprite(file.data(), 0, static_cast<int>(file.size()));
    if (size < 1)
        return 0;
    const int width = data[0] % 64;
    std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    text = text.c_str(); // the client's texts end at their first zero
    CLumoraFont font;
    font.SetSprite(&sprite);
    NullGraphics g;
    const int lines = font.InitPage(text.c_str(), width);
    if (lines < 1 || lines > CLumoraFont::MAX_LINES)
        __builtin_trap();
    for (int i = 0; i < lines; ++i)
        if (font.GetLineEnd(i) < -1 || font.GetLineEnd(i) > static_cast<int>(text.size()))
            __builtin_trap();
    font.DrawPage(&g, text.c_str(), 0, 0, data[0] & 0x2B, data[0] % 7);
    int out[4] = {};
    font.InitLinkPosition(text.c_str(), 0, 0, width, 1, static_cast<int>(text.size()), out);
    std::string copy = text;
    font.CutEnd(&copy[0], width);
    copy = text;
    font.CutFront(&copy[0], width);
    font.DrawStringEx(&g, text.c_str(), 0, 0, 0, width);
    return 0;
}
