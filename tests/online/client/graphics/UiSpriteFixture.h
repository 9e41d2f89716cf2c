#pragma once

// UI sprite files for the client's tests, written by the content generator's
// sprite writer.

#include "contentgen/UiSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

inline std::vector<std::uint8_t> uiSpriteFile(const contentgen::UiSprite& sprite)
{
    std::string error;
    std::vector<std::uint8_t> bytes = contentgen::encodeUiSprite(sprite, error);
    EXPECT_FALSE(bytes.empty()) << error;
    return bytes;
}

// A font whose glyphs 0..218 are all `width` wide and `height` tall, each its
// own module at (glyph * width, 0).
inline contentgen::UiSprite evenFontSprite(int width, int height)
{
    contentgen::UiSprite sprite;
    contentgen::UiFrame glyphs;
    for (int g = 0; g < 219; ++g) {
        sprite.Modules.push_back({g * width, 0, width, height});
        glyphs.Modules.push_back({g, 0, 0, 0});
    }
    sprite.Frames.push_back(glyphs);
    return sprite;
}

} // namespace test
