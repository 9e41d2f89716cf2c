#pragma once

#include "core/vuzTypes.h"

// A bitmap font whose glyphs are frames of a sprite.
class Font
{
public:
    // Where x lies on the drawn text.
    enum FontAlign : vuz::s32 {
        ALIGN_LEFT = 0,
        ALIGN_CENTER = 1,
        ALIGN_RIGHT = 2,
    };

    Font();
    virtual ~Font();

    // Colour words: alpha, red, green, blue from the top byte down.
    vuz::u32 GetFontColor() const { return m_fontColor; }
    void SetFontColor(vuz::u32 color) { m_fontColor = color; }

    // Draws count characters (-1: all) of the text from (x, y) in the current
    // colour; an unloaded font draws nothing.
    void DrawText(const wchar_t* str, int x, int y, FontAlign align, int count, const vuz::u32* colorIndices,
                  vuz::u32 colorIndexCount);

private:
    vuz::u32 m_fontColor;
};
