// Any bytes as UTF-8 text for an online client font: line breaking at any
// width, link positions, measuring, cutting and drawing the page must stay
// inside the text and the font's 1000 line ends.

#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

class NullGraphics : public lumora::CLumoraGraphics
{
public:
    NullGraphics() { ResetClip(); }
    unsigned ToNativeColor(unsigned c) override { return c; }
    unsigned ToRGB24Color(unsigned c) override { return c; }
    void SetPixel(int, int, unsigned) override {}
    void DrawRegion_NoClip_NoTranslat(lumora::CLumoraImage*, int, int, int, int, int, int, int, int) override {}
    void FillRect(int, int, int, int) override {}
    void DrawArc(int, int, int, int) override {}
    void DrawLine_NoClip_NoTranslat(int, int, int, int) override {}
    void DrawCircle(int, int, int) override {}
    void FillCircle(int, int, int) override {}
    void FillTriangle(int, int, int, int, int, int) override {}
};

// 219 glyphs of widths 1..7 and height 9, written as the sprite file.
std::vector<char> fontFile()
{
    std::vector<std::uint8_t> b = {0xDF, 0x03, 0x30, 0x04, 0, 0, 219, 0};
    auto put16 = [&b](int v) {
        b.push_back(static_cast<std::uint8_t>(v));
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    for (int g = 0; g < 219; ++g) {
        put16(g * 8);
        put16(0);
        put16(1 + g % 7);
        put16(9);
    }
    put16(219);
    for (int g = 0; g < 219; ++g)
        b.insert(b.end(), {static_cast<std::uint8_t>(g), 0, 0, 0, 0, 0});
    put16(1);
    b.insert(b.end(), {219, 0, 0, 0, 0, 0, 100, 9});
    put16(0);
    put16(0);
    return {b.begin(), b.end()};
}

} // namespace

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
