#pragma once

#include "common/base/Singleton.h"

class Font;

// Owns the game's five fonts and loads each on first use.
class FontManager : public Singleton<FontManager>
{
public:
    enum FontType : int {
        FONT_MENU = 0,
        FONT_TITLE = 1,
        FONT_SPACE_NUMBERS = 2,
        FONT_JAPANESE = 3,
        FONT_FREE_TEXT = 4,
        FONT_TYPE_COUNT = 5,
    };

    FontManager();
    virtual ~FontManager();

    // Borrowed; null for a type outside 0 to 4 or when the font cannot be loaded.
    Font* GetFont(FontType type);
    // Later requests load them again.
    void DestroyAllFonts();

private:
    Font* m_fonts[FONT_TYPE_COUNT];
};
