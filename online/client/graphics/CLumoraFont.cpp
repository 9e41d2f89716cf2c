/*
 * Turns UTF-8 text and whole numbers into glyphs, which are the modules of frame 0 of a sprite,
 * and measures, breaks, cuts and paints them. Text passes through GetChar and GlyphOf; Advance
 * gives the pen step. BreakLines stores line ends in the font, and the page methods later apply
 * them to the text they are given, so layout and drawing must use the same text. Measuring
 * overwrites m_stringWidth and m_stringHeight, which Anchor then reads. m_subStart and m_subEnd
 * limit measuring and drawing to a byte range, and both are -1 outside DrawLines.
 */
#include "client/graphics/CLumoraFont.h"

#include "client/app/CLumora.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraGraphics.h"
#include "client/graphics/FontCharMap.h"

#include "services/korvo/Utf8Text.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const int kTextBlendAnchor = 0x14;

// Without a client instance the index is 0, so numbers get the comma of SeparatorGlyph.
int LanguageIndex()
{
    return g_pLumoraInstance ? g_pLumoraInstance->GetLanguageIndex() : 0;
}

} // namespace

// Lets BreakLines report where two byte positions of the text land. out takes four ints: x and y
// of start, then x and y of end. top is the offset of the current line below y and grows with each
// line break.
struct CLumoraFont::LinkProbe
{
    int x, y, start, end;
    int* out;
    int top;
};

CLumoraFont::CLumoraFont()
    : m_textColours{0, 0}, m_currentPalette(0), m_sprite(nullptr), m_lineSpacing(4), m_charSpacing(1), m_ownsSprite(false),
      m_lineEnds{}, m_lineCount(0), m_pageWidth(0), m_pageCut(false), m_subStart(-1), m_subEnd(-1), m_stringWidth(0),
      m_stringHeight(0), m_fontColour(0xFFFFFFFFu), m_scrollOffset(0), m_skipSeparator(false)
{
}

CLumoraFont::~CLumoraFont()
{
    if (m_ownsSprite)
        delete m_sprite;
}

// A kind that is not in kPairs keeps the pair 1, 0. For example, kind 8 finds {8, 3, 3} and sets
// both colours to 0x0000FF00.
void CLumoraFont::SetTextColor(int kind)
{
    static const unsigned kBrewStringColor[] = {0xFFFFFF00u, 0xFF000000u, 0x00FF0000u, 0x0000FF00u, 0x00000000u,
                                                0xDDDDEE00u, 0x11112200u, 0x00CFFF00u, 0x00005200u};
    static const int kPairs[][3] = {{2, 0, 0}, {4, 4, 4}, {8, 3, 3}, {16, 4, 0}, {32, 0, 4}};
    int first = 1, second = 0;
    for (const auto& pair : kPairs)
        if (pair[0] == kind) {
            first = pair[1];
            second = pair[2];
        }
    m_textColours[0] = kBrewStringColor[first];
    m_textColours[1] = kBrewStringColor[second];
}

// The font owns the new sprite. An owned sprite from before is deleted, so pointers to it must not
// be kept across this call.
CLumoraASprite* CLumoraFont::Load(const char* name, const char* imageName)
{
    if (m_ownsSprite)
        delete m_sprite;
    m_ownsSprite = true;
    m_sprite = new CLumoraASprite(name, imageName, 1, false);
    return m_sprite;
}

// The caller keeps ownership of the sprite. Passing the sprite the font already owns does not
// delete it; it only hands the ownership over to the caller.
void CLumoraFont::SetSprite(CLumoraASprite* sprite)
{
    if (m_ownsSprite && sprite != m_sprite)
        delete m_sprite;
    m_ownsSprite = false;
    m_sprite = sprite;
}

lumora::CLumoraImage* CLumoraFont::GetImage() const
{
    return m_sprite ? m_sprite->GetImage() : nullptr;
}

int CLumoraFont::GetFontHeight() const
{
    return m_sprite ? m_sprite->GetModuleHeight(0) : 0;
}

// Leaves pos on the last byte of the character, not after it, so that the ++pos of the calling
// loop reaches the next one: a two-byte character at 5 leaves pos at 6.
int CLumoraFont::GetChar(const char* text, int& pos)
{
    // A zero byte ends the text, and the step stops at it. Bytes that form no
    // character are one missing glyph, however many they are.
    const lumora::Utf8Step step = lumora::Utf8Read(reinterpret_cast<const unsigned char*>(text) + pos, 4);
    pos += step.length - 1;
    return step.codePoint < 0 ? lumora::FontCharMap::GLYPH_MISSING : lumora::FontCharMap::Code(step.codePoint);
}

// The step includes the spacing after the glyph. Without a sprite only that spacing is left.
int CLumoraFont::Advance(int glyph) const
{
    return m_charSpacing + (m_sprite ? m_sprite->GetFrameModuleWidth(0, glyph) : 0);
}

void CLumoraFont::PaintGlyph(lumora::CLumoraGraphics* g, int glyph, int x, int y)
{
    if (m_sprite)
        m_sprite->PaintFModule(g, 0, glyph, x, y, 0);
}

// Measures the sub range, or the whole text where its ends are -1. The width is that of the widest
// line, the height one font height plus a line step for each newline: with glyphs 10 high and a
// line spacing of 4, two newlines give 10 + 14 + 14 = 38. Characters without a glyph add nothing.
void CLumoraFont::UpdateStringSizeEN(const char* text)
{
    const int saved = m_currentPalette;
    const int spaceWidth = m_charSpacing + (m_sprite ? m_sprite->GetModuleWidth(0) : 0);
    int width = 0, cur = 0;
    m_stringHeight = GetFontHeight();
    const int length = text ? static_cast<int>(std::strlen(text)) : 0;
    const int end = m_subEnd < 0 ? length : (m_subEnd < length ? m_subEnd : length);
    for (int pos = m_subStart < 0 ? 0 : m_subStart; pos < end; ++pos) {
        const int c = GetChar(text, pos);
        if (c == ' ') {
            cur += spaceWidth;
        } else if (c == '\n') {
            width = cur > width ? cur : width;
            m_stringHeight += m_lineSpacing + GetFontHeight();
            cur = 0;
        } else if (GlyphOf(c) >= 0) {
            cur += Advance(GlyphOf(c));
        }
    }
    m_stringWidth = cur > width ? cur : width;
    m_currentPalette = saved;
}

int CLumoraFont::SeparatorGlyph(int language)
{
    if (language == 2)
        return GLYPH_DOT;
    if (language >= 3 && language <= 5)
        return GLYPH_SPACE;
    return GLYPH_COMMA;
}

// Measures a number as DrawNumber and NumberText group it, minus sign included, and sets
// m_skipSeparator for them, so they call it first.
void CLumoraFont::UpdateStringSize(int value)
{
    m_skipSeparator = false;
    m_stringWidth = 0;
    m_stringHeight = GetFontHeight();
    // The wider type lets the lowest int be negated without overflow.
    long long n = value;
    if (n < 0) {
        m_stringWidth += Advance(GLYPH_MINUS);
        n = -n;
    }
    int digits = 0;
    // Runs at least once, so 0 is measured as one digit.
    do {
        m_stringWidth += Advance(static_cast<int>(n % 10) + GLYPH_ZERO);
        n /= 10;
        ++digits;
    } while (n > 0);
    if (digits < 4)
        return;
    const int language = LanguageIndex();
    // Languages 3 and 5 write four digits without a gap, as 1234, and group only from five digits
    // on; language 4 groups four digits too.
    if ((language == 3 || language == 5) && digits == 4)
        m_skipSeparator = true;
    else
        m_stringWidth += (digits - 1) / 3 * Advance(SeparatorGlyph(language));
}

// Breaks greedily at the last space that fits, or inside a word when its line has no space.
// m_lineEnds[i] is the byte of the space or newline that ends line i, or the last byte of its last
// character after a break inside a word; either way the next line starts one byte later. cur is
// the pen position on the line, brk the pen after its last space, or 0 when there is none.
void CLumoraFont::BreakLines(const char* text, int width, LinkProbe* probe)
{
    const int spaceWidth = m_charSpacing + (m_sprite ? m_sprite->GetFrameModuleWidth(0, GLYPH_SPACE) : 0);
    const int lineStep = m_lineSpacing + (m_sprite ? m_sprite->GetFrameModuleHeight(0, 0) : 0);
    const int length = static_cast<int>(std::strlen(text));
    s_bytesBroken += length;
    int line = 0, cur = 0, brk = 0, pos = 0;
    m_stringWidth = 0;
    m_pageWidth = width;
    m_pageCut = false;
    // Line ends stop at MAX_LINES: the last line takes the rest of the text.
    auto nextLine = [&]() {
        // Refusing leaves line unchanged, so that it stays a valid index into m_lineEnds.
        if (line + 1 >= MAX_LINES) {
            m_pageCut = true;
            return false;
        }
        ++line;
        brk = 0;
        if (probe)
            probe->top += lineStep;
        return true;
    };
    while (pos < length) {
        const int start = pos;
        if (probe && start == probe->start) {
            probe->out[0] = probe->x + cur;
            probe->out[1] = probe->y + probe->top;
        }
        if (probe && start == probe->end) {
            probe->out[2] = probe->x + cur;
            probe->out[3] = probe->y + probe->top;
        }
        const int c = GetChar(text, pos);
        int glyph = GlyphOf(c);
        if (c == ' ') {
            m_lineEnds[line] = start;
            cur += spaceWidth;
            brk = cur;
            if (cur < width) {
                ++pos;
                continue;
            }
            // With width 50, a space step of 5 and spacing 1, a pen at 46 goes to 51 and then 56.
            // The line breaks at this space, and the next one starts with cur at 56 - 51 - 1 = 4.
            glyph = GLYPH_SPACE; // kept: a space that reaches the width counts twice
        } else if (c == '\n') {
            m_lineEnds[line] = start;
            cur = 0;
            if (!nextLine())
                break;
            ++pos;
            continue;
        }
        if (glyph < 0) {
            ++pos;
            continue;
        }
        const int before = cur;
        cur += Advance(glyph);
        m_stringWidth = cur;
        // A glyph wider than the whole width stays alone on its line.
        if (cur <= width || (brk == 0 && before == 0)) {
            ++pos;
            continue;
        }
        // The line end was stored when the space was read. The part of the word after it moves
        // down, so its width becomes the pen of the new line: cur 53, brk 44 and spacing 1 give 8.
        if (brk != 0) {
            m_stringWidth = brk;
            cur = cur - brk - m_charSpacing;
            ++pos;
        } else {
            // No space to break at: the line ends before this character, and pos goes back to its
            // first byte so that it is read again on the new line.
            m_lineEnds[line] = start - 1;
            cur = 0;
            pos = start;
        }
        if (!nextLine())
            break;
    }
    // The loop stops before byte length, so a link that runs to the end of the text gets its end
    // here.
    if (probe && probe->end == length) {
        probe->out[2] = probe->x + cur;
        probe->out[3] = probe->y + probe->top;
    }
    // Also overwrites the end of a line that could not be followed by another, which gives it the
    // rest of the text. An empty text counts as one empty line.
    m_lineEnds[line] = length;
    m_lineCount = line + 1;
}

// Stores the layout that DrawPage needs and returns its line count, which is 1 for a null or empty
// text.
int CLumoraFont::InitPage(const char* text, int width)
{
    BreakLines(text ? text : "", width, nullptr);
    return m_lineCount;
}

// Runs the full line breaking, so it also replaces the layout stored by InitPage. start and end
// are byte offsets; one that is not the start of a character, nor an end equal to the text length,
// leaves its part of out unwritten.
void CLumoraFont::InitLinkPosition(const char* text, int x, int y, int width, int start, int end, int* out)
{
    if (!text || !out)
        return;
    LinkProbe probe{x, y, start, end, out, 0};
    BreakLines(text, width, &probe);
}

// Needs a fresh measure in m_stringWidth and m_stringHeight. Centring wins when it is combined
// with right or bottom; a width of 41 moves x by 20.
void CLumoraFont::Anchor(int anchor, int& x, int& y) const
{
    if (anchor & ANCHOR_RIGHT && !(anchor & ANCHOR_HCENTER))
        x -= m_stringWidth;
    else if (anchor & ANCHOR_HCENTER)
        x -= m_stringWidth >> 1;
    if (anchor & ANCHOR_BOTTOM && !(anchor & ANCHOR_VCENTER))
        y -= m_stringHeight;
    else if (anchor & ANCHOR_VCENTER)
        y -= m_stringHeight >> 1;
}

void CLumoraFont::DrawStringEN(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, bool dash)
{
    if (!text)
        return;
    const int saved = m_currentPalette;
    // Other anchors need no size, so the size fields then keep the values of an earlier measure.
    if (anchor & (ANCHOR_HCENTER | ANCHOR_VCENTER | ANCHOR_RIGHT | ANCHOR_BOTTOM)) {
        UpdateStringSizeEN(text);
        Anchor(anchor, x, y);
    }
    const int length = static_cast<int>(std::strlen(text));
    const int end = m_subEnd < 0 ? length : (m_subEnd < length ? m_subEnd : length);
    const int left = x + (m_charSpacing >> 1);
    int pen = left;
    for (int pos = m_subStart < 0 ? 0 : m_subStart; pos < end; ++pos) {
        const int c = GetChar(text, pos);
        const int glyph = GlyphOf(c);
        if (c == ' ') {
            pen += Advance(GLYPH_SPACE);
        } else if (c == '\n') {
            y += m_lineSpacing + (m_sprite ? m_sprite->GetFrameModuleHeight(0, 0) : 0);
            // Every line returns to the same left edge: the anchor places the block as a whole, it
            // does not centre each line.
            pen = left;
        } else if (glyph >= 0) {
            // The dash form takes its picture from module 0 of the frame numbered GLYPH_MINUS, 3
            // pixels lower, while the pen still moves by the width of the minus in frame 0.
            if (dash && glyph == GLYPH_MINUS && m_sprite)
                m_sprite->PaintFModule(g, GLYPH_MINUS, 0, pen, y + 3, 0);
            else
                PaintGlyph(g, glyph, pen, y);
            pen += Advance(glyph);
        }
    }
    m_currentPalette = saved;
}

// Sets the font colour itself and leaves texture blending off afterwards, whatever it was before.
void CLumoraFont::DrawString(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor)
{
    if (!g)
        return;
    g->EnableTextureBlend(true);
    g->SetARGBColor(m_fontColour);
    DrawStringEN(g, text, x, y, anchor, false);
    g->EnableTextureBlend(false);
}

namespace {

// " .." at the end of a cut text becomes "...".
void EndWithThreeDots(char* s)
{
    const std::size_t len = std::strlen(s);
    if (len > 3 && s[len - 3] == ' ' && s[len - 2] == '.' && s[len - 1] == '.')
        s[len - 3] = '.';
}

// Continuation bytes of UTF-8 have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The start of the character that byte i belongs to.
std::size_t CharStartAt(const char* s, std::size_t i)
{
    while (i > 0 && IsContinuation(s[i]))
        --i;
    return i;
}

// The first character start at or after byte i.
std::size_t CharStartFrom(const char* s, std::size_t i)
{
    while (s[i] != '\0' && IsContinuation(s[i]))
        ++i;
    return i;
}

// Two dots replace the text from byte i on.
void DotsFrom(char* s, std::size_t i)
{
    s[i] = s[i + 1] = '.';
    s[i + 2] = '\0';
}

} // namespace

// Cuts drop whole characters, so that no UTF-8 character is left half.
const char* CLumoraFont::CutEnd(char* s, int width)
{
    UpdateStringSizeEN(s);
    if (m_stringWidth <= width)
        return s;
    std::size_t len = std::strlen(s);
    if (len >= 2)
        DotsFrom(s, CharStartAt(s, len - 2));
    UpdateStringSizeEN(s);
    while (m_stringWidth > width) {
        len = std::strlen(s);
        if (len > 3) {
            DotsFrom(s, CharStartAt(s, len - 3));
        } else if (len == 3) {
            if (s[1] == '.' && s[2] == '.')
                s[2] = '\0';
            else
                s[1] = s[2] = '.';
        } else if (len == 2) {
            if (s[0] == '.' && s[1] == '.')
                s[1] = '\0';
            else
                s[0] = s[1] = '.';
        } else if (len == 1 && s[0] != '.') {
            s[0] = '.';
        } else {
            break;
        }
        UpdateStringSizeEN(s);
    }
    EndWithThreeDots(s);
    return s;
}

// Drops characters from the front and writes two dots over the bytes before the rest: "Hello"
// becomes "..lo", "..o", ".o", ".." and ".". The result points into s, so it lives only as long as
// that buffer.
const char* CLumoraFont::CutFront(char* s, int width)
{
    UpdateStringSizeEN(s);
    if (m_stringWidth <= width)
        return s;
    char* p = s;
    if (std::strlen(p) >= 3) {
        p = s + CharStartFrom(s, 3) - 2;
        p[0] = p[1] = '.';
    }
    UpdateStringSizeEN(p);
    while (m_stringWidth > width) {
        const std::size_t len = std::strlen(p);
        if (len > 3) {
            p += CharStartFrom(p, 3) - 2;
            p[0] = p[1] = '.';
        } else if (len == 3 || len == 2) {
            if (p[0] == '.' && p[1] == '.')
                ++p;
            else
                p[0] = p[1] = '.';
        } else if (len == 1 && p[0] != '.') {
            p[0] = '.';
        } else {
            break;
        }
        UpdateStringSizeEN(p);
    }
    EndWithThreeDots(p);
    return p;
}

void CLumoraFont::DrawString(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width)
{
    if (!text)
        return;
    // CutEnd writes into its buffer, so it works on a copy.
    std::string copy(text);
    DrawString(g, CutEnd(&copy[0], width), x, y, anchor);
}

void CLumoraFont::DrawStringBetween(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int left,
                                    int right)
{
    if (!text)
        return;
    std::string copy(text);
    const char* shown = CutEnd(&copy[0], right - left);
    // Measured again because CutEnd may turn a space into a dot after its last measure.
    UpdateStringSizeEN(shown);
    int start = x;
    if (anchor & ANCHOR_RIGHT && !(anchor & ANCHOR_HCENTER))
        start -= m_stringWidth;
    else if (anchor & ANCHOR_HCENTER)
        start -= m_stringWidth >> 1;
    // The right edge is handled first and the left edge last, so the left one wins. With edges 0
    // and 100, a centred text 40 wide at x 90 would span 70 to 110; a shift of -10 puts it at 60
    // to 100.
    int shift = 0;
    if (start + m_stringWidth > right)
        shift = right - start - m_stringWidth;
    if (start + shift < left)
        shift = left - start;
    DrawString(g, shown, x + shift, y, anchor);
}

// Keeps the end of the text visible where the DrawString with a width keeps its start.
void CLumoraFont::DrawStringEx(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width)
{
    if (!text)
        return;
    std::string copy(text);
    DrawString(g, CutFront(&copy[0], width), x, y, anchor);
}

// Draws the layout of the last InitPage, which must have been made for this text. If lines is
// positive and less than the line count, the last place shows only "...": 3 of 5 lines draw two
// lines and the dots. Otherwise the whole page is drawn.
void CLumoraFont::DrawPage(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int lines)
{
    if (!text || !g)
        return;
    const int n = (lines > 0 && lines < m_lineCount) ? lines - 1 : m_lineCount;
    const int top = PageTop(y, anchor, n);
    DrawLines(g, text, x, top, anchor, n);
    if (n < m_lineCount)
        DrawString(g, "...", x, top + n * GetLineHeight(), anchor);
}

// Breaks the text itself, so it needs no InitPage before it, but replaces the stored layout.
void CLumoraFont::DrawPageIn(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width,
                             int lines)
{
    if (!text || !g)
        return;
    InitPage(text, width);
    DrawWrapped(g, text, x, y, anchor, width, lines);
}

void CLumoraFont::DrawWrapped(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width,
                              int lines)
{
    if (lines <= 0 || m_lineCount <= lines) {
        DrawLines(g, text, x, PageTop(y, anchor, m_lineCount), anchor, m_lineCount);
        return;
    }
    // With 5 lines and room for 3, two are drawn as broken, and the text from the third on is
    // joined into one line cut to the width.
    const int keep = lines - 1;
    const int top = PageTop(y, anchor, lines);
    DrawLines(g, text, x, top, anchor, keep);
    DrawRest(g, text, keep, x, top + keep * GetLineHeight(), anchor, width);
}

// The last line needs no spacing below it: with font height 10 and line height 14, a height of 40
// holds (40 - 10) / 14 + 1 = 3 lines, which take 38.
int CLumoraFont::LinesIn(int height) const
{
    const int lh = GetLineHeight();
    if (height < GetFontHeight() || lh <= 0)
        return 0;
    return (height - GetFontHeight()) / lh + 1;
}

void CLumoraFont::DrawPageBetween(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width,
                                  int top, int bottom)
{
    if (!text || !g)
        return;
    const int fit = std::max(1, LinesIn(bottom - top));
    const int shown = std::min(InitPage(text, width), fit);
    // Each line is centred on its place, so the block reaches half a glyph
    // beyond its first and last line.
    const int first = PageTop(y, ANCHOR_VCENTER, shown) - GetFontHeight() / 2;
    const int height = (shown - 1) * GetLineHeight() + GetFontHeight();
    // The top edge wins where even one line is taller than the room.
    int shift = 0;
    if (first + height > bottom)
        shift = bottom - first - height;
    if (first + shift < top)
        shift = top - first;
    y += shift;
    // PageTop tests the bottom flag before centring, so that flag must go for the block to be
    // centred on y.
    DrawWrapped(g, text, x, y, (anchor & ~ANCHOR_BOTTOM) | ANCHOR_VCENTER, width, fit);
}

// Gives the anchor point of the first line, not always its upper edge. With line height 14, 3
// lines and y 100, bottom gives 72, so the last line sits at 100; centring gives 86, so the middle
// one does.
int CLumoraFont::PageTop(int y, int anchor, int lines) const
{
    const int lh = GetLineHeight();
    if (anchor & ANCHOR_BOTTOM)
        return y + lh * (1 - lines);
    if (anchor & ANCHOR_VCENTER)
        return y - ((lh * (lines - 1)) >> 1);
    return y;
}

void CLumoraFont::DrawRest(lumora::CLumoraGraphics* g, const char* text, int line, int x, int y, int anchor,
                           int width)
{
    // A line more than one line height outside the clip is skipped before any of its text is
    // measured.
    if (g->GetClipY() > y + GetLineHeight() || g->GetClipY() + g->GetClipHeight() < y - GetLineHeight())
        return;
    const std::size_t length = std::strlen(text);
    // The rest starts one byte after the end of the line before; the limit covers a line that
    // already ended at the terminator.
    const char* rest = text + (line == 0 ? 0 : std::min<std::size_t>(m_lineEnds[line - 1] + 1, length));
    const std::size_t restLength = length - static_cast<std::size_t>(rest - text);
    // Only its start can show: a few characters past the width are enough
    // for the cut, however long the rest, so only they are copied.
    const int spaceWidth = Advance(GLYPH_SPACE);
    int wide = 0, past = 0;
    std::size_t end = 0;
    // Stops at the third character for which the width is exceeded. A rest that fits is copied
    // whole, so CutEnd adds no dots to it.
    while (end < restLength && past < 3) {
        int pos = static_cast<int>(end);
        const int c = GetChar(rest, pos);
        wide += c == ' ' || c == '\n' ? spaceWidth : (GlyphOf(c) >= 0 ? Advance(GlyphOf(c)) : 0);
        past += wide > width;
        end = static_cast<std::size_t>(pos) + 1;
    }
    std::string shown(rest, end);
    // Newlines become spaces before the cut, because measuring and drawing would otherwise start a
    // new line at them.
    for (char& c : shown)
        if (c == '\n')
            c = ' ';
    DrawString(g, CutEnd(&shown[0], width), x, y, anchor);
}

void CLumoraFont::DrawLines(lumora::CLumoraGraphics* g, const char* text, int x, int top, int anchor, int lines)
{
    const int lh = GetLineHeight();
    const int length = static_cast<int>(std::strlen(text));
    // The last line of a text cut at MAX_LINES holds all the rest.
    if (m_pageCut && lines == m_lineCount) {
        DrawLines(g, text, x, top, anchor, lines - 1);
        DrawRest(g, text, lines - 1, x, top + (lines - 1) * lh, anchor, m_pageWidth);
        return;
    }
    for (int i = 0; i < lines; ++i) {
        const int yi = top + i * lh;
        const int end = m_lineEnds[i] < length ? m_lineEnds[i] : length;
        const char last = text[end];
        m_subStart = i == 0 ? 0 : m_lineEnds[i - 1] + 1;
        // A blank or the terminator at the line end is left out; any other byte belongs to the
        // last character and is kept. "ab cd" broken at its space has end 2 and draws bytes 0 to
        // 1, then starts again at 3.
        m_subEnd = (last == ' ' || last == '\t' || last == '\n' || last == '\0') ? end : end + 1;
        if (g->GetClipY() <= yi + lh && g->GetClipY() + g->GetClipHeight() >= yi - lh)
            DrawString(g, text, x, yi, anchor);
    }
    // Later measures and draws would otherwise be limited to the range of the last line.
    m_subStart = m_subEnd = -1;
}

// Moves the text one pixel to the left per call, so the speed follows the call rate. The offset
// belongs to the font, and strings scrolled with the same font share it. At width 200 and a string
// 80 wide it restarts after passing 180.
void CLumoraFont::DrawScrollString(lumora::CLumoraGraphics* g, const char* text, int x, int y, int width)
{
    if (!g)
        return;
    g->SaveClip();
    g->SetClip(x, y, width, GetFontHeight());
    m_scrollOffset += 1;
    DrawString(g, text, x + width / 2 - m_scrollOffset, y, kTextBlendAnchor);
    if (m_scrollOffset > width / 2 + m_stringWidth || m_scrollOffset < 0)
        m_scrollOffset = 0;
    g->LoadClip();
}

// Paints from the right edge leftwards, lowest digit first. The size is taken without the sign, so
// the minus hangs to the left of the anchored digits. Colour and blending are left as the caller
// set them.
void CLumoraFont::DrawNumber(lumora::CLumoraGraphics* g, int value, int x, int y, int anchor)
{
    long long n = value < 0 ? -static_cast<long long>(value) : value;
    UpdateStringSize(static_cast<int>(n > 0x7FFFFFFF ? 0x7FFFFFFF : n));
    Anchor(anchor, x, y);
    const int separator = SeparatorGlyph(LanguageIndex());
    int pen = x + m_stringWidth;
    for (int i = 0;; ++i) {
        // Every fourth slot is a separator: 1234567 fills slots 0 to 2 with 7, 6, 5, slot 3 with a
        // separator, 4 to 6 with 4, 3, 2, slot 7 with a separator and slot 8 with 1.
        if (i % 4 == 3) {
            if (separator == GLYPH_SPACE && m_skipSeparator)
                continue;
            pen -= Advance(separator);
            PaintGlyph(g, separator, pen, y);
            continue;
        }
        const int digit = static_cast<int>(n % 10) + GLYPH_ZERO;
        pen -= Advance(digit);
        PaintGlyph(g, digit, pen, y);
        n /= 10;
        // Leaving right after the highest digit keeps a separator from being painted before it, as
        // in 123.
        if (n == 0)
            break;
    }
    if (value < 0) {
        pen -= Advance(GLYPH_MINUS);
        PaintGlyph(g, GLYPH_MINUS, pen, y);
    }
}

std::string CLumoraFont::NumberText(int value)
{
    // Called for m_skipSeparator, though it also overwrites the string size.
    UpdateStringSize(value);
    const int separator = SeparatorGlyph(LanguageIndex());
    long long n = value < 0 ? -static_cast<long long>(value) : value;
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        const std::size_t left = digits.size() - i;
        // left counts the digits from this one to the end, so 1234567 gets separators before the 2
        // and the 5.
        if (i > 0 && left % 3 == 0 && !(separator == GLYPH_SPACE && m_skipSeparator))
            out += static_cast<char>(separator + 32);
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

// The width test includes the minus sign. A number that is too wide is drawn as text cut with
// dots, in the font colour set by DrawString.
void CLumoraFont::DrawNumber(lumora::CLumoraGraphics* g, int value, int x, int y, int anchor, int width)
{
    UpdateStringSize(value);
    if (m_stringWidth <= width)
        DrawNumber(g, value, x, y, anchor);
    else
        DrawString(g, NumberText(value).c_str(), x, y, anchor, width);
}
