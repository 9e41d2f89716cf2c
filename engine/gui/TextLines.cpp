/*
 * Measures and copies runs of a text by position. Each line break becomes exactly one space in
 * both, so the width measured for a run is that of the line later pushed for it.
 */
#include "gui/TextLines.h"

#include "gui/IGUIFont.h"

namespace vuz {
namespace gui {

namespace {

wchar_t shownInLine(wchar_t c) { return c == L'\r' || c == L'\n' ? L' ' : c; }

} // namespace

s32 textWidth(const IGUIFont* font, const core::stringw& text) { return font->getDimension(text.c_str()).Width; }

bool dropLineFeedsAfterReturns(core::stringw& text)
{
    const u32 size = text.size();
    u32 kept = 0;
    wchar_t previous = 0;
    for (u32 i = 0; i < size; ++i) {
        const wchar_t c = text[i];
        // The text is compacted in place, as kept never passes i. The previous character is the
        // one read, not the one kept, so "\r\n\n" loses only its first line feed and "a\r\nb"
        // shrinks from 4 characters to 3.
        if (!(c == L'\n' && previous == L'\r'))
            text[kept++] = c;
        previous = c;
    }
    if (kept == size)
        return false;
    text = text.subString(0, static_cast<s32>(kept));
    return true;
}

s32 LineMeasure::width(u32 begin, u32 end)
{
    Run.clear();
    for (u32 i = begin; i < end; ++i)
        Run.push_back(shownInLine(Text[i]));
    return Font->getDimension(Run.c_str()).Width;
}

void pushLine(core::array<core::stringw>& lines, const core::stringw& text, u32 begin, u32 end)
{
    // Filled where it lies: a line copied into the array would take a
    // second block of its size.
    lines.push_back(core::stringw());
    core::stringw& line = lines.getLast();
    line.reallocate(end - begin + 1);
    for (u32 i = begin; i < end; ++i)
        line.append(shownInLine(text[i]));
}

} // namespace gui
} // namespace vuz
