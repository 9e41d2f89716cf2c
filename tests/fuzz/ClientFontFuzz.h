#pragma once

// An online client font for the fuzzers: 219 glyphs of widths 1..7 and
// height 9, built in memory, and graphics that draw nowhere.

#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/graphics/CLumoraGraphics.h"

#include <cstdint>
#include <vector>

namespace fuzz {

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
inline std::vector<char> fontFile()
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

} // namespace fuzz
