#pragma once

// What the word-wrapping elements share: their lines are runs of the text,
// taken by position, so that breaking a text costs time in step with its
// length however long its words are.

#include "core/vuzString.h"

namespace vuz {
namespace gui {

class IGUIFont;

// Drops the line feed of every carriage return and line feed pair, as the
// line breakers do while they walk, in one pass over the text. True when
// the text changed.
bool dropLineFeedsAfterReturns(core::stringw& text);

// The font's width of the whole text.
s32 textWidth(const IGUIFont* font, const core::stringw& text);

// The characters from begin up to end, each line break shown as a space.
core::stringw lineCharacters(const core::stringw& text, u32 begin, u32 end);

// The font's width of those characters.
s32 lineCharactersWidth(const IGUIFont* font, const core::stringw& text, u32 begin, u32 end);

} // namespace gui
} // namespace vuz
