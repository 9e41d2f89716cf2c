#pragma once

#include "common/draw2d/RenderFX.h"
#include "core/vuzTypes.h"

#include <cstdarg>
#include <memory>
#include <vector>

class ASprite;

namespace vuz {
namespace scene {
class ISceneNode;
} // namespace scene
} // namespace vuz

// A picture from the symbol sprite embedded in text: the escape character,
// 'K' and the picture's code.
struct symbol_st
{
    vuz::s32 code;
    vuz::s32 frame;
    // The frame's bounding rectangle in sprite units, unscaled.
    vuz::s32 width;
    vuz::s32 height;
};

// The rainbow colours callers index when they draw text letter by letter.
extern const vuz::u32 font_colors[8];
extern vuz::s32 font_color_arr_len;

// The text layers a font can draw on without a pass of its own.
enum BCTextNodeLayer : vuz::s32 {
    BC_TEXT_NODE_LAYER_00 = 0,
};

// A bitmap font whose glyphs are frames of a sprite: the frame's description
// is the character it draws and its rectangle 0 the pen's advance box. Text
// is measured, broken into lines (at the newline character, or wrapped at
// spaces and break marks) and painted glyph by glyph into the current 2D pass.
//
// "%K" and a code embed a picture of the symbol sprite; "%C", "%S", "%c" or
// "%s" and one more character are style marks that draw nothing. Positions are
// in the pass's coordinates, y the top of the line.
class Font
{
public:
    // Where x lies on the drawn text.
    enum FontAlign : vuz::s32 {
        ALIGN_LEFT = 0,
        ALIGN_CENTER = 1,
        ALIGN_RIGHT = 2,
    };

    // Smallest row and character height, in pixels.
    static constexpr vuz::s32 MIN_CHAR_HEIGHT = 40;
    static constexpr vuz::s32 CHAR_TABLE_SIZE = 256;
    // The colour index count that goes with no colour indices.
    static constexpr vuz::u32 NO_COLOR_INDICES = 0;

    // Whether the font is there and loaded.
    static bool Usable(const Font* font) { return font && font->IsLoaded(); }

    Font();
    virtual ~Font();

    // Takes the sprite registered under the path, or loads it with its
    // textures; false, with the resource error naming the file at fault, when
    // it cannot be had (missing or damaged). A (re)load resets the scale and
    // corner colours; the font colour stays. The flag is not used.
    bool LoadFont(const char* path, bool unused = false);
    void UnLoadFont();
    // The symbol sprite, once; a sprite that cannot be had sets the resource
    // error and gives false.
    bool LoadSpecialSymbol(const char* path, bool unused = false);
    void UnLoadSpecialSymbol();
    // count (code, frame) pairs of the symbol sprite; none clears the table.
    void MapSpecialSymbol(const vuz::s16* pairs, int count);
    // Builds the character table from the frames' descriptions.
    void SetFontTable();
    bool IsLoaded() const { return m_pSprite != nullptr; }

    // Colour words: alpha, red, green, blue from the top byte down.
    vuz::u32 GetFontColor() const { return m_fontColor; }
    void SetFontColor(vuz::u32 color);
    void SetScale(float scale);
    float GetScale() const;
    // In pixels at the current scale.
    void SetGap(int gap);
    int GetGap() const;
    void SetLineGap(int gap);
    int GetLineGap() const;
    void SetNewLineChar(wchar_t c) { m_newLineChar = c; }
    wchar_t GetNewLineChar() const { return m_newLineChar; }

    // The frame that draws the character; a character the font lacks draws
    // '?', and frame 0 when it lacks that too.
    int FontMap(wchar_t ch) const;
    int GetCharWidth(wchar_t ch) const;
    // At least MIN_CHAR_HEIGHT.
    int GetCharHeight(wchar_t ch) const;
    int GetFrameWidth(int frame) const;
    int GetFrameHeight(int frame) const;
    // Module 0 of the glyph sprite.
    int GetDefaultCharWidth() const;
    int GetDefaultCharHeight() const;

    // afterEscape points at the letter after the escape character.
    bool GetSpecialSymbol(wchar_t code, symbol_st* out) const;
    bool GetSpecialSymbolWidthHeight(const wchar_t* afterEscape, int& w, int& h) const;
    bool DrawSpecialSymbol(const wchar_t* afterEscape, float x, float y, int flags, void* unused1, void* unused2,
                           const RenderFX* fx, int& advance);

    // count -1: the whole string.
    int GetNumberOfLines(const wchar_t* str, int count = -1) const;
    int GetOneLineLength(const wchar_t* str, int count) const;
    bool GetLinesWidthHeight(const wchar_t* str, int& width, int& height) const;
    // How much of str fits in maxWidth, breaking at a space, a break mark or
    // the newline character; returns the line's width.
    int GetOneLineInWidth(const wchar_t* str, int count, int maxWidth, int& outCount, int& outHeight,
                          int& outWidth) const;
    int GetLinesCountInWidth(const wchar_t* str, int maxWidth, int& totalHeight, int count) const;
    // Wrapped lines of the text at that width; counting stops past 4200 pixels.
    int GetPageRow(const wchar_t* str, int maxWidth) const;
    // The widest of those lines, as DrawPage draws them; 0 for no text.
    int GetPageWidth(const wchar_t* str, int maxWidth) const;

    // Lines end only at the newline character; each row is as tall as its
    // tallest glyph, at least MIN_CHAR_HEIGHT. colorIndices pick a colour of
    // font_colors per character.
    void DrawText(const wchar_t* str, int x, int y, FontAlign align, int count, const vuz::u32* colorIndices,
                  vuz::u32 colorIndexCount);
    void DrawOneLine(const wchar_t* str, int x, int y, int count, FontAlign align, int& outCount, int& outHeight,
                     const vuz::u32* colorIndices, vuz::u32 colorIndexCount);
    // Wrapped to maxWidth; with maxHeight above 0 it stops when another row
    // would not fit, and outCount is the last drawn line's count (0 when all
    // was drawn).
    void DrawPage(const wchar_t* str, int x, int y, FontAlign align, int maxWidth, int maxHeight, int& outCount);
    void DrawOneLineInWidth(const wchar_t* str, int x, int y, int count, int maxWidth, FontAlign align,
                            int& outCount, int& outHeight);
    void DrawPageByLine(const wchar_t* str, int x, int y, FontAlign align, int maxWidth, int lineSpacing,
                        int skipLines, int maxLines);
    void DrawChar(wchar_t ch, int x, int y, FontAlign align, int& advance);
    // Batches the text into a text node instead of the pass's layer.
    void DrawTextOnNode(vuz::scene::ISceneNode* node, const wchar_t* str, int x, int y, FontAlign align,
                        int maxCharsPerLine);
    void DrawTextOnLayer(const wchar_t* str, int x, int y, FontAlign align, BCTextNodeLayer layer,
                         int maxCharsPerLine);

    // Formats into buffer, which holds size characters with the terminator;
    // what does not fit is dropped. Returns the characters written.
    static int Vswprintf(wchar_t* buffer, vuz::u32 size, const wchar_t* format, ...);

    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    // One (character, frame) pair of a bucket.
    struct CharFrame
    {
        vuz::u16 ch;
        vuz::u16 frame;
    };

    void FreeFontTable();
    // The sprite's own scale times this font's.
    float ScaleX() const;
    float ScaleY() const;
    // Whether str starts an escape that lies wholly inside the first
    // `remaining` characters; measuring and drawing agree on it.
    bool IsEscape(const wchar_t* str, int remaining) const;
    // The item at str: an escape (3 characters) or a glyph (1); its size.
    int MeasureItem(const wchar_t* str, int remaining, int& w, int& h) const;
    // The text up to and with the first newline character: how many
    // characters it takes, its width and its tallest item (at least
    // m_minCharHeight).
    int MeasureLine(const wchar_t* str, int count, int& width, int& tallest) const;
    // Paints the item at str at the pen; its advance.
    int DrawItem(const wchar_t* str, int remaining, float x, float y, int& advance);
    void PaintGlyph(wchar_t ch, float x, float y);
    static int AlignedX(int x, int width, FontAlign align);
    // The text's length, or count when that is not -1 (never past the end).
    static int TextLength(const wchar_t* str, int count);

    std::shared_ptr<ASprite> m_pSprite;
    std::shared_ptr<ASprite> m_pSpecialSymbolSprite;
    // Glyphs drawn with material 28 and both sprite textures; nothing sets it.
    bool m_useSecondTexture;
    vuz::u32 m_fontColor;
    vuz::s32 m_minCharHeight;
    // Sprite units, scaled when read.
    vuz::s32 m_gap;
    vuz::s32 m_lineGap;
    wchar_t m_newLineChar;
    // Never drawn and of no width: a place where wrapping may break a line.
    wchar_t m_breakChar;
    wchar_t m_escapeChar;
    RenderFX m_renderFX;
    // Bucket = character code modulo CHAR_TABLE_SIZE.
    std::vector<std::vector<CharFrame>> m_charTable;
    std::vector<symbol_st> m_specialSymbols;
};

// Formats without a size: the buffer must hold the whole output.
int sprintfW(wchar_t* buffer, const wchar_t* format, ...);
// The formatter both share.
int GL_vsprintf(wchar_t* buffer, const wchar_t* format, va_list args);
