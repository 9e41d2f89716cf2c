#pragma once

// What the word-wrapping elements share: their lines are runs of the text,
// taken by position, so that breaking a text costs time in step with its
// length however long its words are, and only the lines kept take blocks
// the size of the text.

#include "core/vuzArray.h"
#include "core/vuzString.h"

#include <string>

namespace vuz {
namespace gui {

class IGUIFont;

// The font's width of the whole text.
s32 textWidth(const IGUIFont* font, const core::stringw& text);

// Drops the line feed of every carriage return and line feed pair, as the
// line breakers do while they walk, in one pass over the text. True when
// the text changed.
bool dropLineFeedsAfterReturns(core::stringw& text);

// Widths of runs of one text, each line break measured as a space. The
// runs are copied into one buffer kept from run to run.
class LineMeasure
{
public:
    LineMeasure(const IGUIFont* font, const core::stringw& text) : Font(font), Text(text) {}

    // The width of the characters from begin up to end.
    s32 width(u32 begin, u32 end);

private:
    const IGUIFont* Font;
    const core::stringw& Text;
    std::wstring Run;
};

// Adds the characters from begin up to end as the last line, each line
// break shown as a space.
void pushLine(core::array<core::stringw>& lines, const core::stringw& text, u32 begin, u32 end);

} // namespace gui
} // namespace vuz
