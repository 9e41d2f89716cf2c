#pragma once

#include "core/rect.h"
#include "core/vuzArray.h"
#include "core/vuzTypes.h"

namespace vuz {
namespace video {
class IImage;
} // namespace video

namespace gui {

// The built-in font "#DefaultFont": a whole BMP file (128 x 128, 4 bits per
// pixel) in the marker layout of the bitmap font, made by the content
// generator at build time.
extern const u8 BuiltInFontData[];
extern const u32 BuiltInFontDataSize;
const c8* const BuiltInFontName = "#DefaultFont";

// The built-in font's picture for a drawing layer without a video driver:
// A8R8G8B8, transparent but for the glyphs' ink, with the box of each glyph
// (box n holds character n + 32, as in the environment's font). Null when
// the picture does not read as a font.
video::IImage* createBuiltInFontImage(core::array<core::rect<s32>>& glyphs);

} // namespace gui
} // namespace vuz
