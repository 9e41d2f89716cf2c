#pragma once

// How much of a text the engine's built-in font inks, for tests that find a
// message drawn in it by its pixels.

#include "gui/BuiltInFont.h"
#include "video/IImage.h"

#include <cstdint>
#include <string>

namespace test {

// The glyph pixels of the text that are not transparent, summed over its
// characters; -1 without the font's picture.
inline int builtInInk(const std::string& text)
{
    vuz::core::array<vuz::core::rect<vuz::s32>> glyphs;
    vuz::video::IImage* picture = vuz::gui::createBuiltInFontImage(glyphs);
    if (!picture)
        return -1;
    const auto* rows = static_cast<const std::uint8_t*>(picture->lock());
    int ink = 0;
    for (unsigned char c : text) {
        const vuz::core::rect<vuz::s32>& box = glyphs[static_cast<vuz::u32>(c - 32)];
        for (int y = box.UpperLeftCorner.Y; y < box.LowerRightCorner.Y; ++y)
            for (int x = box.UpperLeftCorner.X; x < box.LowerRightCorner.X; ++x)
                ink += rows[y * picture->getPitch() + x * 4 + 3] != 0 ? 1 : 0;
    }
    picture->unlock();
    picture->drop();
    return ink;
}

} // namespace test
