// Loading a font, its character table, its metrics and its pictures.

#include "common/text/Font.h"

#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/Colors.h"
#include "common/files/CFileStream.h"
#include "common/files/GameFileSystem.h"
#include "common/runtime/GameGlobals.h"
#include "core/rect.h"

#include <cstring>
#include <string>

const vuz::u32 font_colors[8] = {0xFFFA69B7, 0xFF00A9F7, 0xFFE33131, 0xFFFDEE41,
                                 0xFFF5EFE5, 0xFF57DC01, 0xFFAE33F5, 0xFFFD8F01};
vuz::s32 font_color_arr_len = 8;

namespace {

const vuz::s32 LINE_GAP = 3;
const wchar_t NEW_LINE_CHAR = L'#';
const wchar_t BREAK_CHAR = L'|';
const wchar_t ESCAPE_CHAR = L'%';
const wchar_t FALLBACK_CHAR = L'?';
// Characters above the table's 16 bits are never found.
const vuz::u32 LARGEST_CHAR = 0xFFFF;

// Two fonts draw their quotes from fixed frames, whatever their tables say.
const char* const TITLE_FONT_FILE = "data/2d/font_t.bsprite";
const char* const JAPANESE_FONT_FILE = "data/2d/jpfont.bsprite";
const int TITLE_FONT_QUOTE_FRAME = 178;
const int JAPANESE_FONT_QUOTE_FRAME = 488;
const int JAPANESE_FONT_APOSTROPHE_FRAME = 489;

// The sprite manager's registry entry under the path, or a new one loaded
// with its textures; empty, with the resource error naming the file at fault,
// when the file is missing or it or a picture of it is damaged. The game's
// texts cannot be drawn without their fonts and button pictures.
std::shared_ptr<ASprite> SharedSprite(const char* path)
{
    ASpriteManager* manager = ASpriteManager::GetSingleton();
    std::shared_ptr<ASprite> sprite = manager->GetASprite(path);
    if (sprite)
        return sprite;
    // Checked here: the loader takes a missing file for damaged data.
    const std::string fault = CFileStream::OpenFault(path);
    if (!fault.empty()) {
        SetResourceError(std::string(path) + ": " + fault);
        return {};
    }
    const unsigned faultMark = LoadFault::Mark();
    sprite = manager->CreateASprite(path, path, true);
    if (!sprite)
        SetResourceErrorOfLoad(faultMark, path);
    return sprite;
}

} // namespace

Font::Font()
    : m_useSecondTexture(false), m_fontColor(OPAQUE_WHITE), m_minCharHeight(MIN_CHAR_HEIGHT), m_gap(0),
      m_lineGap(LINE_GAP), m_newLineChar(NEW_LINE_CHAR), m_breakChar(BREAK_CHAR), m_escapeChar(ESCAPE_CHAR)
{
}

Font::~Font()
{
    UnLoadSpecialSymbol();
    UnLoadFont();
}

bool Font::LoadFont(const char* path, bool)
{
    if (m_pSprite)
        UnLoadFont();
    if (!path)
        return false;
    m_pSprite = SharedSprite(path);
    if (!m_pSprite)
        return false;
    SetFontTable();
    m_renderFX.Reset();
    return true;
}

void Font::UnLoadFont()
{
    m_pSprite.reset();
    FreeFontTable();
    m_useSecondTexture = false;
    m_renderFX.Reset();
}

void Font::FreeFontTable()
{
    m_charTable.clear();
}

bool Font::LoadSpecialSymbol(const char* path, bool)
{
    if (m_pSpecialSymbolSprite)
        return true;
    if (path)
        m_pSpecialSymbolSprite = SharedSprite(path);
    return m_pSpecialSymbolSprite != nullptr;
}

void Font::UnLoadSpecialSymbol()
{
    if (!m_pSpecialSymbolSprite)
        return;
    m_pSpecialSymbolSprite.reset();
    MapSpecialSymbol(nullptr, 0);
}

void Font::MapSpecialSymbol(const vuz::s16* pairs, int count)
{
    m_specialSymbols.clear();
    if (count <= 0 || !pairs)
        return;
    GAME_ASSERT(m_pSpecialSymbolSprite);
    for (int i = 0; i < count; ++i) {
        symbol_st symbol;
        symbol.code = pairs[2 * i];
        symbol.frame = pairs[2 * i + 1];
        const vuz::core::rect<int> box = m_pSpecialSymbolSprite->GetFrameBoundingRect(symbol.frame, 0);
        symbol.width = box.LowerRightCorner.X - box.UpperLeftCorner.X;
        symbol.height = box.LowerRightCorner.Y - box.UpperLeftCorner.Y;
        m_specialSymbols.push_back(symbol);
    }
}

// Several frames of one character: the last one wins.
void Font::SetFontTable()
{
    if (!m_pSprite)
        return;
    m_charTable.assign(CHAR_TABLE_SIZE, {});
    for (int f = 0; f < m_pSprite->GetNumberOfFrames(); ++f) {
        // Descriptions load sign-extended: the character is the low 16 bits.
        const vuz::u16 ch = static_cast<vuz::u16>(m_pSprite->GetFrameDesc(f)[0] & 0xFFFF);
        std::vector<CharFrame>& bucket = m_charTable[ch % CHAR_TABLE_SIZE];
        bool replaced = false;
        for (CharFrame& entry : bucket)
            if (entry.ch == ch) {
                entry.frame = static_cast<vuz::u16>(f);
                replaced = true;
                break;
            }
        if (!replaced)
            bucket.push_back(CharFrame{ch, static_cast<vuz::u16>(f)});
    }
}

void Font::SetFontColor(vuz::u32 color)
{
    m_fontColor = color;
    m_renderFX.SetColors(color, color, color, color);
}

void Font::SetScale(float scale)
{
    m_renderFX.SetScale(scale, scale);
}

float Font::GetScale() const
{
    return m_renderFX.GetScaleX();
}

float Font::ScaleX() const
{
    GAME_ASSERT(m_pSprite);
    return m_renderFX.GetScaleX() * m_pSprite->m_dimScaleX * m_pSprite->m_defaultScaleX;
}

float Font::ScaleY() const
{
    GAME_ASSERT(m_pSprite);
    return m_renderFX.GetScaleY() * m_pSprite->m_dimScaleY * m_pSprite->m_defaultScaleY;
}

void Font::SetGap(int gap)
{
    m_gap = static_cast<vuz::s32>(static_cast<float>(gap) / ScaleX());
}

int Font::GetGap() const
{
    return static_cast<int>(static_cast<float>(m_gap) * ScaleX());
}

void Font::SetLineGap(int gap)
{
    m_lineGap = static_cast<vuz::s32>(static_cast<float>(gap) / ScaleY());
}

int Font::GetLineGap() const
{
    return static_cast<int>(static_cast<float>(m_lineGap) * ScaleY());
}

// Only the quote characters themselves take the fixed quote frames, and only
// in a font that has them: a test of the bucket (code % 256) would draw every
// character of those buckets (U+5927 among them) as a quote.
int Font::FontMap(wchar_t ch) const
{
    if (!m_pSprite)
        return 0;
    const vuz::core::stringc file = m_pSprite->GetSpriteName();
    const int frames = m_pSprite->GetNumberOfFrames();
    if (ch == L'"' && file == TITLE_FONT_FILE && TITLE_FONT_QUOTE_FRAME < frames)
        return TITLE_FONT_QUOTE_FRAME;
    if (file == JAPANESE_FONT_FILE) {
        if (ch == L'"' && JAPANESE_FONT_QUOTE_FRAME < frames)
            return JAPANESE_FONT_QUOTE_FRAME;
        if (ch == L'\'' && JAPANESE_FONT_APOSTROPHE_FRAME < frames)
            return JAPANESE_FONT_APOSTROPHE_FRAME;
    }
    const vuz::u32 code = static_cast<vuz::u32>(ch);
    if (code <= LARGEST_CHAR && !m_charTable.empty())
        for (const CharFrame& entry : m_charTable[code % CHAR_TABLE_SIZE])
            if (entry.ch == code)
                return entry.frame;
    return ch == FALLBACK_CHAR ? 0 : FontMap(FALLBACK_CHAR);
}

int Font::GetFrameWidth(int frame) const
{
    GAME_ASSERT(m_pSprite);
    vuz::core::rect<int> box;
    if (!m_pSprite->GetFrameRect(box, frame, 0, 0))
        box = m_pSprite->GetFrameBoundingRect(frame, 0);
    return static_cast<int>(0.5f + static_cast<float>(box.getWidth()) * ScaleX());
}

int Font::GetFrameHeight(int frame) const
{
    GAME_ASSERT(m_pSprite);
    vuz::core::rect<int> box;
    if (!m_pSprite->GetFrameRect(box, frame, 0, 0))
        box = m_pSprite->GetFrameBoundingRect(frame, 0);
    return static_cast<int>(static_cast<float>(box.getHeight()) * ScaleY());
}

int Font::GetCharWidth(wchar_t ch) const
{
    return GetFrameWidth(FontMap(ch));
}

int Font::GetCharHeight(wchar_t ch) const
{
    const int h = GetFrameHeight(FontMap(ch));
    return h > m_minCharHeight ? h : m_minCharHeight;
}

int Font::GetDefaultCharWidth() const
{
    GAME_ASSERT(m_pSprite);
    return m_pSprite->GetModuleWidth(0);
}

int Font::GetDefaultCharHeight() const
{
    GAME_ASSERT(m_pSprite);
    return m_pSprite->GetModuleHeight(0);
}

bool Font::GetSpecialSymbol(wchar_t code, symbol_st* out) const
{
    GAME_ASSERT(!m_specialSymbols.empty());
    GAME_ASSERT(out);
    if (code == 0)
        return false;
    for (const symbol_st& symbol : m_specialSymbols)
        if (symbol.code == code) {
            *out = symbol;
            return true;
        }
    return false;
}

namespace {

bool IsStyleLetter(wchar_t c)
{
    return c == L'C' || c == L'S' || c == L'c' || c == L's';
}

bool IsPictureLetter(wchar_t c)
{
    return c == L'K' || c == L'k';
}

} // namespace

bool Font::GetSpecialSymbolWidthHeight(const wchar_t* p, int& w, int& h) const
{
    if (!m_pSpecialSymbolSprite || m_specialSymbols.empty() || !p)
        return false;
    w = h = 0;
    if (IsStyleLetter(p[0]))
        return true;
    symbol_st symbol;
    if (!IsPictureLetter(p[0]) || !GetSpecialSymbol(p[1], &symbol))
        return false;
    w = symbol.width;
    h = symbol.height;
    return true;
}

// Drawing and measuring take the same escapes (IsEscape): otherwise a text
// ending in a picture would be measured with the picture and drawn as three
// glyphs.
bool Font::DrawSpecialSymbol(const wchar_t* p, float x, float y, int flags, void* unused1, void* unused2,
                             const RenderFX* fx, int& advance)
{
    if (!m_pSpecialSymbolSprite || m_specialSymbols.empty() || !p || !p[0] || !p[1])
        return false;
    if (IsStyleLetter(p[0])) {
        advance = 0;
        return true;
    }
    symbol_st symbol;
    if (!IsPictureLetter(p[0]) || !GetSpecialSymbol(p[1], &symbol))
        return false;
    advance = symbol.width;
    // Centred on the height of 'H'; the integer halving rounds toward zero.
    const int lift = (symbol.height - GetCharHeight(L'H')) / 2;
    const int top = static_cast<int>(y - static_cast<float>(lift));
    m_pSpecialSymbolSprite->PaintFrame(symbol.frame, static_cast<float>(static_cast<int>(x)), static_cast<float>(top),
                                       flags, unused1, unused2, fx);
    return true;
}

bool Font::IsEscape(const wchar_t* str, int remaining) const
{
    if (remaining < 3 || str[0] != m_escapeChar || !str[1] || !str[2])
        return false;
    int w, h;
    return GetSpecialSymbolWidthHeight(str + 1, w, h);
}
