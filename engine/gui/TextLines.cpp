#include "gui/TextLines.h"

#include "gui/IGUIFont.h"

namespace vuz {
namespace gui {

s32 textWidth(const IGUIFont* font, const core::stringw& text) { return font->getDimension(text.c_str()).Width; }

bool dropLineFeedsAfterReturns(core::stringw& text)
{
    const u32 size = text.size();
    u32 kept = 0;
    wchar_t previous = 0;
    for (u32 i = 0; i < size; ++i) {
        const wchar_t c = text[i];
        if (!(c == L'\n' && previous == L'\r'))
            text[kept++] = c;
        previous = c;
    }
    if (kept == size)
        return false;
    text = text.subString(0, static_cast<s32>(kept));
    return true;
}

core::stringw lineCharacters(const core::stringw& text, u32 begin, u32 end)
{
    core::stringw characters(text.c_str() + begin, end - begin);
    for (u32 i = 0; i < characters.size(); ++i)
        if (characters[i] == L'\r' || characters[i] == L'\n')
            characters[i] = L' ';
    return characters;
}

s32 lineCharactersWidth(const IGUIFont* font, const core::stringw& text, u32 begin, u32 end)
{
    return textWidth(font, lineCharacters(text, begin, end));
}

} // namespace gui
} // namespace vuz
