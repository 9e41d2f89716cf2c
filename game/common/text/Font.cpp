#include "common/text/Font.h"

namespace {
const vuz::u32 WHITE = 0xFFFFFFFF;
} // namespace

Font::Font() : m_fontColor(WHITE)
{
}

Font::~Font()
{
}

// No glyph sprite can be loaded yet, and an unloaded font draws nothing.
void Font::DrawText(const wchar_t*, int, int, FontAlign, int, const vuz::u32*, vuz::u32)
{
}
