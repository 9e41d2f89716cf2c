#pragma once

// A font of fixed-width glyphs for widget tests: every glyph is GlyphWidth
// pixels wide (plus the kerning width) and every line Height pixels high, as
// "A" is. It records each draw it is asked for and counts the characters it
// measures. FakeFontOn puts it on another font interface, such as the bitmap
// font's.

#include "gui/IGUIFont.h"

#include <string>
#include <vector>

namespace test {

struct FontDraw
{
    std::wstring text;
    vuz::core::rect<vuz::s32> position;
    vuz::video::SColor color;
    bool hcenter = false;
    bool vcenter = false;
    bool clipped = false;
    // Copied; meaningful only when clipped.
    vuz::core::rect<vuz::s32> clip;
};

template <class Base>
class FakeFontOn : public Base
{
public:
    explicit FakeFontOn(vuz::s32 glyphWidth = 8, vuz::s32 height = 12) : GlyphWidth(glyphWidth), Height(height) {}

    void draw(const wchar_t* text, const vuz::core::rect<vuz::s32>& position, vuz::video::SColor color,
              bool hcenter = false, bool vcenter = false, const vuz::core::rect<vuz::s32>* clip = nullptr) override
    {
        FontDraw call;
        call.text = text ? text : L"";
        call.position = position;
        call.color = color;
        call.hcenter = hcenter;
        call.vcenter = vcenter;
        call.clipped = clip != nullptr;
        if (clip)
            call.clip = *clip;
        Draws.push_back(call);
    }
    void draw(const vuz::c8* text, const vuz::core::rect<vuz::s32>& position, vuz::video::SColor color,
              bool hcenter = false, bool vcenter = false, const vuz::core::rect<vuz::s32>* clip = nullptr) override
    {
        const std::wstring wide = widen(text);
        draw(wide.c_str(), position, color, hcenter, vcenter, clip);
    }
    void drawInTexture(const wchar_t*, vuz::video::ITexture*, vuz::core::rect<vuz::s32>, vuz::video::SColor, bool,
                       bool) override
    {
    }
    void drawInTexture(const vuz::c8*, vuz::video::ITexture*, vuz::core::rect<vuz::s32>, vuz::video::SColor, bool,
                       bool) override
    {
    }

    // CR, LF and CR LF each break a line; the widest line and all lines' height.
    vuz::core::dimension2d<vuz::s32> getDimension(const wchar_t* text) const override
    {
        vuz::s32 width = 0;
        vuz::s32 lines = 1;
        vuz::s32 line = 0;
        for (const wchar_t* c = text ? text : L""; *c; ++c) {
            ++Measured;
            if (*c == L'\r' || *c == L'\n') {
                if (*c == L'\r' && c[1] == L'\n')
                    ++c;
                ++lines;
                line = 0;
                continue;
            }
            line += GlyphWidth + KerningWidth;
            if (line > width)
                width = line;
        }
        return vuz::core::dimension2d<vuz::s32>(width, lines * Height);
    }
    vuz::core::dimension2d<vuz::s32> getDimension(const vuz::c8* text) const override
    {
        return getDimension(widen(text).c_str());
    }
    vuz::s32 getCharacterFromPos(const wchar_t* text, vuz::s32 pixelX) const override
    {
        vuz::s32 sum = 0;
        for (vuz::s32 i = 0; text && text[i]; ++i) {
            sum += GlyphWidth;
            if (sum >= pixelX)
                return i;
        }
        return -1;
    }

    void setKerningWidth(vuz::s32 kerning) override { KerningWidth = kerning; }
    void setKerningHeight(vuz::s32 kerning) override { KerningHeight = kerning; }
    void setBorder(vuz::u32, vuz::video::SColor) override {}
    vuz::s32 getKerningWidth(const wchar_t* = nullptr, const wchar_t* = nullptr) const override
    {
        return KerningWidth;
    }
    vuz::s32 getKerningHeight() const override { return KerningHeight; }
    void setTracking(vuz::s32 tracking) override { Tracking = tracking; }
    vuz::s32 getTracking() const override { return Tracking; }

    // The texts drawn, in order.
    std::vector<std::wstring> texts() const
    {
        std::vector<std::wstring> found;
        for (const FontDraw& call : Draws)
            found.push_back(call.text);
        return found;
    }

    vuz::s32 GlyphWidth;
    vuz::s32 Height;
    vuz::s32 KerningWidth = 0;
    vuz::s32 KerningHeight = 0;
    vuz::s32 Tracking = 0;
    std::vector<FontDraw> Draws;
    // Characters getDimension has gone through.
    mutable unsigned long long Measured = 0;

private:
    static std::wstring widen(const vuz::c8* text)
    {
        std::wstring wide;
        for (const vuz::c8* c = text ? text : ""; *c; ++c)
            wide += static_cast<wchar_t>(static_cast<unsigned char>(*c));
        return wide;
    }
};

class FakeFont : public FakeFontOn<vuz::gui::IGUIFont>
{
public:
    using FakeFontOn::FakeFontOn;
};

} // namespace test
