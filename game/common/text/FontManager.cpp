#include "common/text/FontManager.h"

#include "common/base/SafeDelete.h"
#include "common/text/Font.h"

FontManager::FontManager() : m_fonts()
{
}

FontManager::~FontManager() { DestroyAllFonts(); }

void FontManager::DestroyAllFonts()
{
    for (Font*& font : m_fonts)
        SAFE_DELETE(font);
}

// Fonts are frames of sprites, and sprites cannot be loaded yet: no font of
// any type is available.
Font* FontManager::GetFont(FontType)
{
    return nullptr;
}
