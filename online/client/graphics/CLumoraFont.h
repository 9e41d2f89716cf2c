#pragma once

// A bitmap font of the online client: its glyphs are the frame modules of
// frame 0 of a sprite. Texts are UTF-8; the font maps them to glyphs,
// measures them, breaks them into lines for a width, draws lines with
// alignment, blocks of lines, texts cut to a width with "..", a marquee, and
// numbers grouped as the client's language writes them.

#include <cstdint>
#include <string>

class CLumoraASprite;

namespace lumora {
class CLumoraGraphics;
class CLumoraImage;
} // namespace lumora

class CLumoraFont
{
public:
    static constexpr int MAX_LINES = 1000;
    static constexpr int GLYPH_SPACE = 0;
    static constexpr int GLYPH_COMMA = 12;
    static constexpr int GLYPH_MINUS = 13;
    static constexpr int GLYPH_DOT = 14;
    static constexpr int GLYPH_ZERO = 16;
    // Anchors, as for images.
    static constexpr int ANCHOR_HCENTER = 0x01;
    static constexpr int ANCHOR_VCENTER = 0x02;
    static constexpr int ANCHOR_RIGHT = 0x08;
    static constexpr int ANCHOR_BOTTOM = 0x20;

    CLumoraFont();
    ~CLumoraFont();

    // Loads the glyph sprite "<name>" with the texture "<imageName>" and owns it.
    CLumoraASprite* Load(const char* name, const char* imageName);
    // Uses a sprite the caller made; the font does not own it.
    void SetSprite(CLumoraASprite* sprite);
    CLumoraASprite* GetSprite() const { return m_sprite; }

    // The glyph code of the character whose first byte is at pos (c - 32
    // below 128 is its glyph, 160..218 otherwise); pos is left on the
    // character's last byte. Bytes that form no character (a sequence cut
    // short or overlong, a stray byte) read as one 160.
    static int GetChar(const char* text, int& pos);
    static int GlyphOf(int code) { return code < 128 ? code - 32 : code; }

    void SetCharSpacing(int spacing) { m_charSpacing = spacing; }
    int GetCharSpacing() const { return m_charSpacing; }
    void SetLineSpacing(int spacing) { m_lineSpacing = spacing; }
    int GetLineSpacing() const { return m_lineSpacing; }
    void SetLineSpacingToDefault() { m_lineSpacing = GetFontHeight() / 2; }
    int GetLineHeight() const { return m_lineSpacing + GetFontHeight(); }
    // The height of module 0 (the space).
    int GetFontHeight() const;
    // Bytes start .. end - 1 only, for measuring and drawing; -1 ends it.
    void SetSubString(int start, int end)
    {
        m_subStart = start;
        m_subEnd = end;
    }
    // Two colours of the string colour table by kind: 2, 4, 8, 16 and 32
    // pick their pairs, any other kind the pair 1 and 0. Nothing draws with them.
    void SetTextColor(int kind);
    unsigned GetTextColor(int index) const { return m_textColours[index & 1]; }
    void SetFontColor(unsigned colour) { m_fontColour = colour; }
    unsigned GetFontColor() const { return m_fontColour; }
    void SetCurrentPalette(int palette) { m_currentPalette = palette; }
    int GetCurrentPalette() const { return m_currentPalette; }
    lumora::CLumoraImage* GetImage() const;
    int GetStringSize() const { return m_stringWidth; }
    int GetStringHeight() const { return m_stringHeight; }

    void UpdateStringSizeEN(const char* text);
    void UpdateStringSize(const char* text, bool) { UpdateStringSizeEN(text); }
    // As DrawNumber draws the value, without its minus sign.
    void UpdateStringSize(int value);

    // The line count; lines end where GetLineEnd says. Stops at MAX_LINES:
    // the last line then holds the rest of the text, which DrawPage cuts to
    // the width with "..".
    int InitPage(const char* text, int width);
    // The bytes of text every font has broken into lines so far: tests
    // count what a screen measures.
    static long BytesBroken() { return s_bytesBroken; }
    int GetLineCount() const { return m_lineCount; }
    int GetLineEnd(int line) const { return line >= 0 && line < m_lineCount ? m_lineEnds[line] : 0; }
    // Breaks as InitPage and gives where bytes start and end lie: out[0..1]
    // and out[2..3].
    void InitLinkPosition(const char* text, int x, int y, int width, int start, int end, int* out);

    void DrawStringEN(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, bool dash);
    void DrawString(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor);
    // Cut at the end to width, ending in "..".
    void DrawString(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width);
    // Moved in to lie between left and right where the anchor puts it
    // past one of them; cut at the end with ".." when wider than that.
    void DrawStringBetween(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int left, int right);
    // Cut at the front to width, starting with "..".
    void DrawStringEx(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width);
    // The lines of the last InitPage of text; with 0 < lines < line count,
    // lines - 1 of them and "...".
    void DrawPage(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int lines);
    // Wrapped to width in at most `lines` lines (0: all); the last one shown
    // holds the rest of the text, cut with "..".
    void DrawPageIn(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width, int lines);
    // How many lines a block of this font's lines can have in `height` pixels.
    int LinesIn(int height) const;
    // Wrapped to width and centred on y, kept between top and bottom: a
    // block that would cross one of them is moved in, and one taller than
    // the room shows the lines that fit, the last cut with "..".
    void DrawPageBetween(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width, int top,
                         int bottom);
    // One marquee step; callers measure the text first.
    void DrawScrollString(lumora::CLumoraGraphics* g, const char* text, int x, int y, int width);
    void DrawNumber(lumora::CLumoraGraphics* g, int value, int x, int y, int anchor);
    // A number wider than width is cut with "..".
    void DrawNumber(lumora::CLumoraGraphics* g, int value, int x, int y, int anchor, int width);
    // The number as DrawNumber writes it, with its language's separators.
    std::string NumberText(int value);

    // The cuts of DrawString and DrawStringEx as they would draw them.
    const char* CutEnd(char* text, int width);
    const char* CutFront(char* text, int width);

    CLumoraFont(const CLumoraFont&) = delete;
    CLumoraFont& operator=(const CLumoraFont&) = delete;

private:
    struct LinkProbe;

    int Advance(int glyph) const;
    void PaintGlyph(lumora::CLumoraGraphics* g, int glyph, int x, int y);
    void BreakLines(const char* text, int width, LinkProbe* probe);
    // The language's separator glyph and whether a 4-digit number drops it.
    static int SeparatorGlyph(int language);
    void Anchor(int anchor, int& x, int& y) const;
    // The first line's y of a block of lines anchored at y.
    int PageTop(int y, int anchor, int lines) const;
    void DrawLines(lumora::CLumoraGraphics* g, const char* text, int x, int top, int anchor, int lines);
    // The lines of the last InitPage of text, as DrawPageIn draws them.
    void DrawWrapped(lumora::CLumoraGraphics* g, const char* text, int x, int y, int anchor, int width, int lines);
    // The text from line `line` on as one line, cut to width with "..".
    void DrawRest(lumora::CLumoraGraphics* g, const char* text, int line, int x, int y, int anchor, int width);

    static inline long s_bytesBroken = 0;
    unsigned m_textColours[2];
    int m_currentPalette;
    CLumoraASprite* m_sprite;
    int m_lineSpacing;
    int m_charSpacing;
    bool m_ownsSprite;
    int m_lineEnds[MAX_LINES];
    int m_lineCount;
    // The width of the last page, and whether its text needed more lines.
    int m_pageWidth;
    bool m_pageCut;
    int m_subStart;
    int m_subEnd;
    int m_stringWidth;
    int m_stringHeight;
    unsigned m_fontColour;
    int m_scrollOffset;
    bool m_skipSeparator;
};
