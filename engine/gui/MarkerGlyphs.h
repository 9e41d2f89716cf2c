#pragma once

#include "core/rect.h"
#include "core/vuzArray.h"

namespace vuz {
namespace video {
class IImage;
} // namespace video

namespace gui {

// The glyph boxes of a bitmap font's marker picture. The top row's first
// three pixels give the colours of a box's upper-left corner, of its
// lower-right corner and of the background; boxes open in reading order and
// each lower-right corner closes the oldest box still open. Reading clears
// the markers and the background to 0.
struct SMarkerGlyphs
{
    // Every box opened, in the order it opened; one never closed keeps its
    // upper-left corner as its lower-right.
    core::array<core::rect<s32>> Boxes;
    // How many of the first boxes were closed.
    s32 Closed = 0;
    // A lower-right corner closed no box: the picture is not a font, and
    // the scan stopped there.
    bool Broken = false;
};

// Reads an A1R5G5B5 or A8R8G8B8 picture; false when it cannot be read at
// all (another format, under 3 pixels wide, or not lockable).
bool scanMarkerGlyphs(video::IImage* image, SMarkerGlyphs& glyphs);

} // namespace gui
} // namespace vuz
