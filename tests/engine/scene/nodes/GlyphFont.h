#pragma once

// A bitmap font for the text nodes: "A" and "B" are glyphs 8 and 12 pixels
// wide and 10 high, side by side on one texture of the bank, kerning 0.
// Every other character shows sprite 0, the "A".

#include "engine/gui/FakeBitmapFont.h"
#include "engine/gui/RecordingSpriteBank.h"

namespace test {

// Rectangle numbers of the glyphs.
constexpr vuz::u32 GLYPH_A = 0;
constexpr vuz::u32 GLYPH_B = 1;

// A sprite of one frame.
inline vuz::gui::SGUISprite glyphSprite(vuz::u32 texture, vuz::u32 rect)
{
    vuz::gui::SGUISprite sprite;
    vuz::gui::SGUIFrameRef frame;
    frame.TextureIndex = texture;
    frame.RectIndex = rect;
    sprite.Frames.push_back(frame);
    return sprite;
}

// The font holds the bank; the caller holds the font and keeps the texture
// alive, which the bank borrows.
inline FakeBitmapFont* glyphFont(vuz::video::ITexture* texture)
{
    RecordingSpriteBank* bank = new RecordingSpriteBank();
    bank->addTexture(texture);
    bank->getPositions().push_back(vuz::core::rect<vuz::s32>(0, 0, 8, 10));
    bank->getPositions().push_back(vuz::core::rect<vuz::s32>(8, 0, 20, 10));
    bank->getSprites().push_back(glyphSprite(0, GLYPH_A));
    bank->getSprites().push_back(glyphSprite(0, GLYPH_B));
    FakeBitmapFont* font = new FakeBitmapFont(bank);
    bank->drop();
    font->SpriteOf[L'A'] = 0;
    font->SpriteOf[L'B'] = 1;
    return font;
}

} // namespace test
