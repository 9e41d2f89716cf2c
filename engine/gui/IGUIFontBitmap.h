#pragma once

#include "gui/IGUIFont.h"

namespace vuz {
namespace gui {

class IGUISpriteBank;

// A font whose glyphs are sprites of a bank, one single-frame sprite each.
class IGUIFontBitmap : public IGUIFont
{
public:
    EGUI_FONT_TYPE getType() const override { return EGFT_BITMAP; }

    // Borrowed.
    virtual IGUISpriteBank* getSpriteBank() const = 0;
    // The glyph's sprite of the text's first character (the wrong-character
    // glyph when it is not in the font).
    virtual u32 getSpriteNoFromChar(const wchar_t* c) const = 0;
};

} // namespace gui
} // namespace vuz
