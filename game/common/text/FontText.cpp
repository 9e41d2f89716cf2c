// Measuring, breaking and drawing text with a font.

#include "common/text/Font.h"

#include "common/base/GameAssert.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/Root.h"
#include "device/VuzDevice.h"
#include "nodes/BCTextSceneNode.h"
#include "nodes/TVQMaterials.h"
#include "scene/ISceneManager.h"
#include "video/ITexture.h"

#include <algorithm>
#include <cwchar>

namespace {

// GetPageRow stops counting once the rows pass this height.
const int PAGE_ROW_HEIGHT_LIMIT = 4200;
const float TEXT_LAYER_Z = 330.0f;

// The scene's batch node by its name; null when there is none.
BCTextSceneNode* TextNode(vuz::scene::ISceneNode* node)
{
    // The type id is what makes the static_cast below valid; a null node or one of another type
    // gives null.
    if (!node || node->getType() != BCTextSceneNode::SCENE_NODE_ID)
        return nullptr;
    return static_cast<BCTextSceneNode*>(node);
}

BCTextSceneNode* FirstTextLayer()
{
    vuz::VuzDevice* device = Root::GetSingleton()->m_device;
    vuz::scene::ISceneManager* manager = device ? device->getSceneManager() : nullptr;
    return manager ? TextNode(manager->getSceneNodeFromName(Graphics::BATCH_LAYER_NAME)) : nullptr;
}

} // namespace

// Turns a count argument into a real length. A negative count means the whole text and a larger
// one is cut to it: "abc" gives 3 for -1 or 10, and 2 for 2. The text must not be null; callers
// test that first.
int Font::TextLength(const wchar_t* str, int count)
{
    const int length = static_cast<int>(std::wcslen(str));
    return count < 0 || count > length ? length : count;
}

int Font::AlignedX(int x, int width, FontAlign align)
{
    switch (align) {
    case ALIGN_RIGHT:
        return x - width;
    case ALIGN_CENTER:
        // Integer division rounds the half width down: a width of 15 centred on 100 starts at 93.
        return x - width / 2;
    default:
        return x;
    }
}

// Measures the glyph or button picture at str and returns how many characters it takes up: 3 for
// an escape with its picture code, otherwise 1. Callers advance by that result, so an escape is
// not split into glyphs.
int Font::MeasureItem(const wchar_t* str, int remaining, int& w, int& h) const
{
    if (IsEscape(str, remaining)) {
        GetSpecialSymbolWidthHeight(str + 1, w, h);
        return 3;
    }
    w = GetCharWidth(str[0]);
    h = GetCharHeight(str[0]);
    return 1;
}

// The drawing counterpart of MeasureItem. Both must return the same counts and use the same
// widths, or drawn text would drift from its measured width and alignment would be off.
int Font::DrawItem(const wchar_t* str, int remaining, float x, float y, int& advance)
{
    if (IsEscape(str, remaining)) {
        DrawSpecialSymbol(str + 1, x, y, 0, nullptr, nullptr, nullptr, advance);
        return 3;
    }
    PaintGlyph(str[0], x, y);
    advance = GetCharWidth(str[0]);
    return 1;
}

void Font::PaintGlyph(wchar_t ch, float x, float y)
{
    m_pSprite->PaintFrame(FontMap(ch), x, y, 0, nullptr, nullptr, &m_renderFX);
}

// Measures up to the first new-line character or the end of the range and returns the characters
// consumed, the new-line included, so a caller can add the result to its pointer. Break characters
// are consumed but add no width.
int Font::MeasureLine(const wchar_t* str, int count, int& width, int& tallest) const
{
    width = 0;
    // Starting at the minimum height gives an empty line a height too, so rows keep moving down.
    tallest = m_minCharHeight;
    if (count > 0 && str[0] == m_newLineChar)
        return 1;
    const int gap = GetGap();
    int i = 0;
    while (i < count && str[i]) {
        const wchar_t c = str[i];
        if (c == m_newLineChar)
            return i + 1;
        if (c == m_breakChar) {
            ++i;
            continue;
        }
        int w, h;
        i += MeasureItem(str + i, count - i, w, h);
        width += w + gap;
        tallest = std::max(tallest, h);
    }
    // A gap was added after each item, one too many when the text runs out: items 10 and 12 wide
    // with a gap of 2 add up to 26 and leave 24. A line without items stays at 0.
    if (width > 0)
        width -= gap;
    return i;
}

// Works in two passes: MeasureLine first gives the width, which alignment needs before the first
// glyph is placed, then the items are drawn from left to right. The sprite is not tested here, so
// callers must have done so.
void Font::DrawOneLine(const wchar_t* str, int x, int y, int count, FontAlign align, int& outCount, int& outHeight,
                       const vuz::u32* colorIndices, vuz::u32 colorIndexCount)
{
    // Colour indices change the font's own colour on the way, so it is kept here and put back at
    // the end.
    const vuz::u32 savedColor = m_fontColor;
    int width;
    outCount = MeasureLine(str, count, width, outHeight);

    const int gap = GetGap();
    float pen = static_cast<float>(AlignedX(x, width, align));
    int i = 0;
    // outCount includes the new-line character; stopping at it keeps it unpainted while the caller
    // still steps over it.
    while (i < outCount && str[i] != m_newLineChar) {
        if (str[i] == m_breakChar) {
            ++i;
            continue;
        }
        // Indices past the table keep the colour: the table has only eight.
        if (colorIndices && colorIndexCount > 0) {
            // The index follows the character position and wraps round: with 3 indices, character
            // 4 uses entry 1. Break characters count as a position and a picture counts as three.
            const vuz::u32 index = colorIndices[static_cast<vuz::u32>(i) % colorIndexCount];
            if (index < static_cast<vuz::u32>(font_color_arr_len))
                SetFontColor(font_colors[index]);
        }
        int advance = 0;
        i += DrawItem(str + i, outCount - i, pen, static_cast<float>(y), advance);
        pen += static_cast<float>(advance + gap);
    }
    SetFontColor(savedColor);
}

void Font::DrawText(const wchar_t* str, int x, int y, FontAlign align, int count, const vuz::u32* colorIndices,
                    vuz::u32 colorIndexCount)
{
    if (!m_pSprite || !str)
        return;
    int remaining = TextLength(str, count);
    while (remaining > 0) {
        int consumed, rowHeight;
        DrawOneLine(str, x, y, remaining, align, consumed, rowHeight, colorIndices, colorIndexCount);
        GAME_ASSERT(rowHeight > 0);
        // A line that consumes nothing would repeat forever.
        if (consumed <= 0)
            break;
        str += consumed;
        remaining -= consumed;
        y += rowHeight;
    }
}

// Widths count up to the last accepted break (lineWidth) and since it
// (wordWidth, with the break character's own glyph). A first word wider than
// the line gives a line of one character.
int Font::GetOneLineInWidth(const wchar_t* str, int count, int maxWidth, int& outCount, int& outHeight,
                            int& outWidth) const
{
    const int gap = GetGap();
    int lineWidth = 0;
    int wordWidth = 0;
    // Index of the last place the line may end. It starts at 0, which makes breakPos + 1 at least
    // one character, so callers looping over the text move forward.
    int breakPos = 0;
    outHeight = m_minCharHeight;
    // Negative means no end found yet. With glyphs 10 wide, no gap and maxWidth 35, "AB CD" is
    // accepted up to the space at 20. The rest brings it to 50, so the line ends after the space:
    // outCount is 3 and outWidth 20.
    outCount = -1;
    int i = 0;
    while (i < count && str[i]) {
        const wchar_t c = str[i];
        // Unlike in MeasureLine, a new-line character does not end the line here; it is one more
        // place where the line may break.
        if (c == L' ' || c == m_breakChar || c == m_newLineChar) {
            // Strict here, not at the end of the text.
            if (lineWidth + wordWidth >= maxWidth) {
                outCount = breakPos + 1;
                outWidth = lineWidth - gap;
                break;
            }
            lineWidth += wordWidth;
            wordWidth = 0;
            breakPos = i;
            // A break character marks a place to break but has no width, so it is passed over
            // unmeasured.
            if (c == m_breakChar) {
                ++i;
                continue;
            }
        }
        int w, h;
        i += MeasureItem(str + i, count - i, w, h);
        wordWidth += w + gap;
        if (outHeight < h)
            outHeight = h + m_lineGap;
    }
    if (outCount < 0) {
        // Reached when the text ran out before a break was refused. Text that fills maxWidth
        // exactly is still accepted here; otherwise the line falls back to the last break.
        if (lineWidth + wordWidth <= maxWidth) {
            outCount = i;
            outWidth = lineWidth + wordWidth - gap;
        } else {
            outCount = breakPos + 1;
            outWidth = lineWidth - gap;
        }
    }
    if (outCount == 0 && count > 0 && str[0] == m_newLineChar)
        outCount = 1;
    return outWidth;
}

void Font::DrawOneLineInWidth(const wchar_t* str, int x, int y, int count, int maxWidth, FontAlign align,
                              int& outCount, int& outHeight)
{
    int width;
    // Measuring decides both where the line ends and where the pen starts, so drawing covers
    // exactly the characters the caller will skip.
    GetOneLineInWidth(str, count, maxWidth, outCount, outHeight, width);
    const int gap = GetGap();
    float pen = static_cast<float>(AlignedX(x, width, align));
    int i = 0;
    while (i < outCount) {
        const wchar_t c = str[i];
        if (c == m_newLineChar) {
            // The new-line character did not end the line, so it leaves a gap as wide as a space
            // and paints nothing.
            pen += static_cast<float>(GetCharWidth(L' ') + gap);
            ++i;
            continue;
        }
        if (c == m_breakChar) {
            ++i;
            continue;
        }
        int advance = 0;
        i += DrawItem(str + i, outCount - i, pen, static_cast<float>(y), advance);
        pen += static_cast<float>(advance + gap);
    }
}

void Font::DrawPage(const wchar_t* str, int x, int y, FontAlign align, int maxWidth, int maxHeight, int& outCount)
{
    if (!m_pSprite || !str || !str[0])
        return;
    outCount = 0;
    int total = 0;
    int remaining = TextLength(str, -1);
    while (remaining > 0) {
        int consumed, rowHeight;
        DrawOneLineInWidth(str, x, y, remaining, maxWidth, align, consumed, rowHeight);
        GAME_ASSERT(rowHeight > 0);
        // A maxHeight of 0 or less means no limit. The test follows the drawing, so the first row
        // is painted even when it is too tall. With rows of 20 and maxHeight 50, the second row
        // brings total to 40 and drawing stops, as a third would need 60.
        if (maxHeight > 0) {
            total += rowHeight;
            // Another row of this height would not fit.
            if (total + rowHeight > maxHeight) {
                outCount = consumed;
                return;
            }
        }
        outCount = 0;
        str += consumed;
        remaining -= consumed;
        y += rowHeight + m_lineGap;
    }
}

// Measured without painting: dialogs count rows while laying out, outside
// any pass.
int Font::GetPageRow(const wchar_t* str, int maxWidth) const
{
    if (!m_pSprite || !str || !str[0])
        return 0;
    int lines = 0;
    int total = 0;
    int remaining = TextLength(str, -1);
    while (remaining > 0) {
        int consumed, rowHeight, width;
        // Uses the same line breaking as DrawPage, so both split the text alike for the same
        // maxWidth.
        GetOneLineInWidth(str, remaining, maxWidth, consumed, rowHeight, width);
        ++lines;
        total += rowHeight;
        // Rows of 40 stop the count at 105, where total reaches 4200.
        if (total + rowHeight > PAGE_ROW_HEIGHT_LIMIT)
            break;
        str += consumed;
        remaining -= consumed;
    }
    return lines;
}

int Font::GetPageWidth(const wchar_t* str, int maxWidth) const
{
    if (!m_pSprite || !str)
        return 0;
    // Starting at 0 keeps out the negative width that a line gets when its first word does not fit
    // and the gap is taken from nothing.
    int widest = 0;
    int remaining = TextLength(str, -1);
    while (remaining > 0) {
        int consumed, rowHeight, width;
        GetOneLineInWidth(str, remaining, maxWidth, consumed, rowHeight, width);
        widest = std::max(widest, width);
        if (consumed <= 0)
            break;
        str += consumed;
        remaining -= consumed;
    }
    return widest;
}

void Font::DrawPageByLine(const wchar_t* str, int x, int y, FontAlign align, int maxWidth, int lineSpacing,
                          int skipLines, int maxLines)
{
    if (!m_pSprite || !str)
        return;
    int remaining = TextLength(str, -1);
    // Skipped rows are measured but not drawn, and y does not move, so the first visible row lands
    // at y. With skipLines 2 and maxLines 3, the third to fifth rows are drawn.
    for (int skipped = 0; skipped < skipLines && remaining > 0; ++skipped) {
        int consumed, rowHeight, width;
        GetOneLineInWidth(str, remaining, maxWidth, consumed, rowHeight, width);
        str += consumed;
        remaining -= consumed;
    }
    for (int drawn = 0; drawn < maxLines && remaining > 0; ++drawn) {
        int consumed, rowHeight;
        DrawOneLineInWidth(str, x, y, remaining, maxWidth, align, consumed, rowHeight);
        GAME_ASSERT(rowHeight > 0);
        str += consumed;
        remaining -= consumed;
        // The caller's lineSpacing takes the place of m_lineGap here.
        y += rowHeight + lineSpacing;
    }
}

int Font::GetLinesCountInWidth(const wchar_t* str, int maxWidth, int& totalHeight, int count) const
{
    totalHeight = 0;
    if (!str)
        return 0;
    // Here a count of 0 also means the whole text, whereas TextLength alone would take it as no
    // characters.
    int remaining = TextLength(str, count <= 0 ? -1 : count);
    int lines = 0;
    while (remaining > 0) {
        int consumed, rowHeight, width;
        GetOneLineInWidth(str, remaining, maxWidth, consumed, rowHeight, width);
        totalHeight += rowHeight;
        ++lines;
        str += consumed;
        remaining -= consumed;
    }
    return lines;
}

bool Font::GetLinesWidthHeight(const wchar_t* str, int& width, int& height) const
{
    if (!str)
        return false;
    width = 0;
    height = 0;
    int remaining = TextLength(str, -1);
    while (remaining > 0) {
        int lineWidth, tallest;
        // Only new-line characters split the text here; there is no maximum width to wrap at.
        const int consumed = MeasureLine(str, remaining, lineWidth, tallest);
        width = std::max(width, lineWidth);
        // The line gap is added only for lines taller than the minimum height, such as those with
        // a tall picture.
        height += tallest > m_minCharHeight ? tallest + m_lineGap : m_minCharHeight;
        str += consumed;
        remaining -= consumed;
    }
    return true;
}

int Font::GetOneLineLength(const wchar_t* str, int count) const
{
    if (!str)
        return 0;
    int width, tallest;
    // Measuring stops at the first new-line character, so later lines do not count towards the
    // width.
    MeasureLine(str, TextLength(str, count), width, tallest);
    return width;
}

int Font::GetNumberOfLines(const wchar_t* str, int count) const
{
    if (!str)
        return 0;
    const int length = TextLength(str, count);
    // Counts separators plus one: empty text is one line, and a new-line at the very end adds
    // another.
    return 1 + static_cast<int>(std::count(str, str + length, m_newLineChar));
}

void Font::DrawChar(wchar_t ch, int x, int y, FontAlign align, int& advance)
{
    // Set before the early return, so a character that is not drawn moves the caller's pen by
    // nothing.
    advance = 0;
    if (!m_pSprite || ch == m_newLineChar || ch == m_breakChar)
        return;
    const int frame = FontMap(ch);
    advance = GetFrameWidth(frame);
    const float left = static_cast<float>(AlignedX(x, advance, align));
    Graphics* graphics = CurrentGraphics();
    if (graphics && m_useSecondTexture) {
        // The second-texture path puts the sprite's textures 0 and 1 on the matching material
        // layers itself, then selects the font material that goes with them. Clamping keeps
        // samples at a texture's edge from wrapping to the opposite side.
        graphics->mMaterialMode = Graphics::MATERIAL_MODE_SWAP_TEXTURE;
        for (vuz::u32 layer = 0; layer < 2; ++layer) {
            vuz::video::ITexture* texture = m_pSprite->GetTex(static_cast<int>(layer));
            if (texture) {
                texture->setWrapU(vuz::video::ETWRAP_CLAMP_TO_EDGE);
                texture->setWrapV(vuz::video::ETWRAP_CLAMP_TO_EDGE);
            }
            graphics->mMaterial.setTexture(layer, texture);
        }
        graphics->mMaterial.setMaterialType(static_cast<vuz::video::E_MATERIAL_TYPE>(GMT_FONT));
    } else if (graphics) {
        graphics->mMaterialMode = Graphics::MATERIAL_MODE_REBUILD;
    }
    m_pSprite->PaintFrame(frame, left, static_cast<float>(y), 0, nullptr, nullptr, &m_renderFX);
    // Put back after painting so that later drawing does not inherit the swap mode.
    if (graphics)
        graphics->mMaterialMode = Graphics::MATERIAL_MODE_REBUILD;
}

void Font::DrawTextOnNode(vuz::scene::ISceneNode* node, const wchar_t* str, int x, int y, FontAlign align,
                          int maxCharsPerLine)
{
    BCTextSceneNode* pTextNode = TextNode(node);
    GAME_ASSERT(pTextNode != nullptr);
    Graphics* graphics = CurrentGraphics();
    if (!m_pSprite || !str || !graphics)
        return;
    graphics->mMaterialMode = Graphics::MATERIAL_MODE_REBUILD;
    // While these fields are set, the glyphs painted below are meant for this node. The early
    // return comes before them, and the break in the loop still reaches the reset at the end.
    graphics->mCacheEnabled = true;
    graphics->mCacheNode = pTextNode;
    int remaining = TextLength(str, -1);
    while (remaining > 0) {
        // The limit cuts by characters, not at words: with 4, "abcdefghij" becomes "abcd", "efgh"
        // and "ij". A new-line character can end a row sooner.
        const int lineLimit = maxCharsPerLine < 0 ? remaining : std::min(maxCharsPerLine, remaining);
        int consumed, rowHeight;
        DrawOneLine(str, x, y, lineLimit, align, consumed, rowHeight, nullptr, 0);
        GAME_ASSERT(rowHeight > 0);
        // A maxCharsPerLine of 0 ends here, since an empty range consumes nothing.
        if (consumed <= 0)
            break;
        str += consumed;
        remaining -= consumed;
        y += rowHeight;
    }
    graphics->mMaterialMode = Graphics::MATERIAL_MODE_KEEP;
    graphics->mCacheEnabled = false;
    graphics->mCacheNode = nullptr;
}

void Font::DrawTextOnLayer(const wchar_t* str, int x, int y, FontAlign align, BCTextNodeLayer layer,
                           int maxCharsPerLine)
{
    BCTextSceneNode* pTextNode = layer == BC_TEXT_NODE_LAYER_00 ? FirstTextLayer() : nullptr;
    // Only BC_TEXT_NODE_LAYER_00 is looked up; another layer, or a scene without the batch node,
    // gives null. The node is used on the next line, so it must exist.
    GAME_ASSERT(pTextNode != nullptr);
    pTextNode->setPosition(vuz::core::vector3df(0.0f, 0.0f, TEXT_LAYER_Z));
    Graphics* graphics = CurrentGraphics();
    if (!m_pSprite || !graphics)
        return;
    // UI mode covers just this call and is switched off afterwards, whatever it was before. A null
    // str is handled inside DrawTextOnNode.
    graphics->mUIMode = true;
    DrawTextOnNode(pTextNode, str, x, y, align, maxCharsPerLine);
    graphics->mUIMode = false;
}
