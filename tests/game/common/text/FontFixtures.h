#pragma once

// Fonts made for a test: a glyph sprite whose frames each hold one module of
// a chosen size, rectangle 0 its advance box, and a symbol sprite of six
// pictures. Glyphs and pictures are painted through Graphics onto the
// recording driver, where each painted quad tells its glyph by the module's
// texture column.

#include "game/common/draw2d/SpritePaintFixtures.h"

#include "common/text/Font.h"

#include <cmath>
#include <string>
#include <vector>

namespace test {

struct Glyph
{
    wchar_t ch;
    int w, h;
};

// Module i covers texture column i of COLUMNS.
const int FONT_TEXTURE_COLUMNS = 64;

inline contentgen::SpriteData glyphSprite(const std::vector<Glyph>& glyphs, const std::string& image)
{
    contentgen::SpriteData s;
    s.Images = {{image, 64, 64}};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        contentgen::SpriteModule module = spriteModule(0, static_cast<std::int16_t>(g.w), static_cast<std::int16_t>(g.h));
        module.UMin = static_cast<float>(i) / FONT_TEXTURE_COLUMNS;
        module.UMax = static_cast<float>(i + 1) / FONT_TEXTURE_COLUMNS;
        s.Modules.push_back(module);
        contentgen::SpriteFrame frame;
        frame.FModules = {{static_cast<std::uint16_t>(i), 0, 0, 0}};
        frame.Rects = {{0, 0, g.w, g.h}};
        frame.Desc = std::u16string(1, static_cast<char16_t>(g.ch));
        s.Frames.push_back(frame);
        contentgen::fitFrameBox(s, static_cast<int>(i));
    }
    return s;
}

// Capitals 30 wide, 'A' 50 high (taller than the least row), small letters
// 20 wide, the space 10, the newline character 15; '?' is not frame 0.
inline std::vector<Glyph> testGlyphs()
{
    return {{L'0', 18, 30}, {L'A', 30, 50}, {L'B', 30, 30}, {L'?', 22, 30}, {L'C', 30, 30}, {L'D', 30, 30},
            {L'H', 30, 30}, {L' ', 10, 30}, {L'#', 15, 30}, {L'%', 25, 30}, {L'K', 30, 30}, {L'a', 20, 30},
            {L'b', 20, 30}, {L'c', 20, 30}, {L'd', 20, 30}, {L'e', 20, 30}, {L'f', 20, 30}, {L'g', 20, 30},
            {L'h', 20, 30}};
}

// Six pictures; frame k is (40 + 10k) wide and (50 + 10k) high.
inline contentgen::SpriteData pictureSprite(const std::string& image)
{
    contentgen::SpriteData s;
    s.Images = {{image, 64, 64}};
    for (int k = 0; k < 6; ++k) {
        contentgen::SpriteModule module =
            spriteModule(0, static_cast<std::int16_t>(40 + 10 * k), static_cast<std::int16_t>(50 + 10 * k));
        module.UMin = 0.5f + static_cast<float>(k) / FONT_TEXTURE_COLUMNS;
        module.UMax = 0.5f + static_cast<float>(k + 1) / FONT_TEXTURE_COLUMNS;
        s.Modules.push_back(module);
        contentgen::SpriteFrame frame;
        frame.FModules = {{static_cast<std::uint16_t>(k), 0, 0, 0}};
        s.Frames.push_back(frame);
        contentgen::fitFrameBox(s, k);
    }
    return s;
}

// The button pictures of the game's fonts.
const vuz::s16 PICTURE_TABLE[] = {'A', 3, 'B', 5, 'X', 2, 'Y', 4, 'D', 1, 'E', 0};

class FontPaintTest : public SpritePaintTest
{
protected:
    static constexpr const char* FONT_FILE = "data/2d/test_font.bsprite";
    static constexpr const char* PICTURE_FILE = "data/2d/test_pictures.bsprite";

    void SetUp() override
    {
        SpritePaintTest::SetUp();
        Glyphs = testGlyphs();
        writeSprite(FONT_FILE, spriteBytes(glyphSprite(Glyphs, "test_font.png")));
        addTexture("data/2d/test_font.png");
        writeSprite(PICTURE_FILE, spriteBytes(pictureSprite("test_pictures.png")));
        Pictures = addTexture("data/2d/test_pictures.png");
        ASSERT_TRUE(TheFont.LoadFont(FONT_FILE));
    }

    void TearDown() override
    {
        TheFont.UnLoadSpecialSymbol();
        TheFont.UnLoadFont();
        SpritePaintTest::TearDown();
    }

    void writeSprite(const std::string& name, const Bytes& bytes)
    {
        Dir.write(name, std::string(bytes.begin(), bytes.end()));
    }

    void withPictures()
    {
        TheFont.LoadSpecialSymbol(PICTURE_FILE);
        TheFont.MapSpecialSymbol(PICTURE_TABLE, 6);
    }

    // The glyph a quad shows; '*' for a picture, 0 for none.
    wchar_t glyphOf(const PaintedQuad& quad) const
    {
        const float u = std::min({quad.v[0].TCoords.X, quad.v[1].TCoords.X, quad.v[2].TCoords.X, quad.v[3].TCoords.X});
        if (quad.texture == Pictures)
            return L'*';
        const int column = static_cast<int>(std::lround(u * FONT_TEXTURE_COLUMNS));
        return column >= 0 && column < static_cast<int>(Glyphs.size()) ? Glyphs[column].ch : 0;
    }

    // The glyphs drawn, in order, as text.
    std::wstring textOf(const std::vector<PaintedQuad>& quads) const
    {
        std::wstring text;
        for (const PaintedQuad& quad : quads)
            text += glyphOf(quad);
        return text;
    }

    std::vector<Glyph> Glyphs;
    vuz::video::ITexture* Pictures = nullptr;
    Font TheFont;
};

} // namespace test
