/*
 * Keeps one Font pointer per type and fills a slot when its type is first asked for. GetFont and
 * GetFontEn go through AddFont before they read the slot. AddFont decides which slots are needed,
 * LoadSlot creates the Font, and LoadInto gives it sprite, pictures and colour. A failed load
 * travels back as false and reaches the caller as null. An empty slot in m_fonts means not loaded,
 * so a deleted or failed font is tried again at the next request.
 */
#include "common/text/FontManager.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/Colors.h"
#include "common/text/Font.h"
#include "common/text/LangMgr.h"
#include "core/vuzTypes.h"

namespace {

// Indexed by FontType, so the order must match the enum.
const char* const FONT_FILES[FontManager::FONT_TYPE_COUNT] = {
    "data/2d/font_m.bsprite",        "data/2d/font_t.bsprite", "data/2d/space_numbers.bsprite",
    "data/2d/jpfont.bsprite",        "data/2d/font_free.bsprite",
};
const char* const SYMBOL_FILE = "data/2d/botton.bsprite";
// (code, frame) of the button pictures in SYMBOL_FILE.
const vuz::s16 SYMBOL_TABLE[] = {'A', 3, 'B', 5, 'X', 2, 'Y', 4, 'D', 1, 'E', 0};
// Counts pairs, not values: 12 entries make 6 pictures.
const int SYMBOL_COUNT = sizeof SYMBOL_TABLE / sizeof SYMBOL_TABLE[0] / 2;

bool IsFontType(int type)
{
    return type >= 0 && type < FontManager::FONT_TYPE_COUNT;
}

} // namespace

FontManager::FontManager() : m_fonts()
{
}

FontManager::~FontManager() { Destory(); }

bool FontManager::LoadInto(Font* font, const char* path, bool withPictures)
{
    if (!font->LoadFont(path, true))
        return false;
    if (withPictures) {
        if (!font->LoadSpecialSymbol(SYMBOL_FILE, true))
            return false;
        font->MapSpecialSymbol(SYMBOL_TABLE, SYMBOL_COUNT);
    }
    font->SetFontColor(OPAQUE_WHITE);
    return true;
}

bool FontManager::LoadSlot(FontType type, bool withPictures)
{
    // A font already in the slot is loaded again in place, so pointers to it stay valid unless
    // that load fails.
    if (!m_fonts[type])
        m_fonts[type] = new Font();
    if (LoadInto(m_fonts[type], FONT_FILES[type], withPictures))
        return true;
    // Never handed out unloaded: the next request tries again and fails the same.
    SAFE_DELETE(m_fonts[type]);
    return false;
}

// Every first request of the menu, title or free-text font loads the
// Japanese font again: it takes the shared sprite and rebuilds its table.
bool FontManager::AddFont(FontType type)
{
    if (!IsFontType(type))
        return false;
    if (m_fonts[type])
        return true;
    switch (type) {
    case FONT_MENU:
    case FONT_TITLE:
    case FONT_FREE_TEXT:
        // The Japanese font goes first; if it fails, the requested slot stays empty. A first
        // request for FONT_TITLE thus fills slots 3 and 1.
        return LoadSlot(FONT_JAPANESE, true) && LoadSlot(type, true);
    case FONT_JAPANESE:
        return LoadSlot(type, true);
    case FONT_SPACE_NUMBERS:
        return LoadSlot(type, false);
    default:
        return false;
    }
}

bool FontManager::LoadAllFonts()
{
    // Fonts loaded before a failure stay in their slots.
    for (int type = 0; type < FONT_TYPE_COUNT; ++type)
        if (!AddFont(static_cast<FontType>(type)))
            return false;
    return true;
}

Font* FontManager::GetFont(FontType type)
{
    if (!IsFontType(type) || !AddFont(type))
        return nullptr;
    if ((type == FONT_MENU || type == FONT_TITLE) && LangMgr::IsJapanese())
        return m_fonts[FONT_JAPANESE];
    return m_fonts[type];
}

Font* FontManager::GetFontEn(FontType type)
{
    if (!IsFontType(type) || !AddFont(type))
        return nullptr;
    return m_fonts[type];
}

void FontManager::DeleteFont(FontType type)
{
    if (IsFontType(type))
        SAFE_DELETE(m_fonts[type]);
}

void FontManager::Destory()
{
    // Taken by reference so the slot itself is cleared, which lets the destructor run after an
    // explicit call.
    for (Font*& font : m_fonts)
        SAFE_DELETE(font);
}
