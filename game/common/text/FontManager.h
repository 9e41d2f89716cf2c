#pragma once

#include "common/base/Singleton.h"

class Font;

// Owns the game's five fonts and loads each on first use. In Japanese the
// Japanese font stands in for the menu and title fonts.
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

    // Creates and loads the font of that type unless its slot holds one;
    // false for an unknown type or a sprite that cannot be had, which is a
    // resource error naming the file. A font that failed leaves its slot
    // empty: no font is ever handed out without its sprite.
    bool AddFont(FontType type);
    // Every type in order; false at the first failure.
    bool LoadAllFonts();
    // Borrowed; null for a type outside 0 to 4 or when the font cannot be
    // loaded. In Japanese the menu and title fonts are the Japanese font.
    Font* GetFont(FontType type);
    // The same without the Japanese substitution.
    Font* GetFontEn(FontType type);
    void DeleteFont(FontType type);
    void Destory();

private:
    // Loads the sprite into the font, with the button pictures when asked,
    // and makes it white.
    static bool LoadInto(Font* font, const char* path, bool withPictures);
    // Loads (or loads again) the font of the slot, making it when the slot is
    // empty; a font that fails is deleted and the slot emptied.
    bool LoadSlot(FontType type, bool withPictures);

    Font* m_fonts[FONT_TYPE_COUNT];
};
