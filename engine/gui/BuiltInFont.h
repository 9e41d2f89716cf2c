#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace gui {

// The built-in font "#DefaultFont": a whole BMP file (128 x 128, 4 bits per
// pixel) in the marker layout of the bitmap font, made by the content
// generator at build time.
extern const u8 BuiltInFontData[];
extern const u32 BuiltInFontDataSize;

} // namespace gui
} // namespace vuz
