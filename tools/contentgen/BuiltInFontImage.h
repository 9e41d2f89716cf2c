#pragma once

// The GUI's built-in font: a whole BMP file (128 x 128, 4 bits per pixel, 5
// palette colours) in the bitmap font's marker layout, drawn from readable
// glyph sources.
//
// Layout: a 16 x 16 grid of 8 x 8 cells, cell n (row by row) being glyph box n,
// the box of character n + 32; the skin's icons are boxes 225-246. A box has
// its upper-left marker on its cell's corner (x, y) and its lower-right marker
// at (x + 6, y + 7), so every box is 6 wide and 7 high. Pixel (1, 0) holds the
// lower-right marker's colour and (2, 0) the background's, where the font
// looks for them: both lie in box 0, the space, which therefore has no ink.
//
// Source format: entries separated by blank lines; lines starting with ';'
// are comments. An entry is a header line, "char C" (C one printable ASCII
// character, or the word "space") or "icon NAME" (a skin icon name), then 7
// rows of '#' (ink) and '.' (none), all 5 or 6 wide. A 5-wide glyph starts one
// column into its box (the left column is the spacing); a 6-wide one fills
// the box and must leave its top-left pixel free for the marker.
//
// Palette: background black, ink white (so a drawing colour tints it), the
// upper-left marker red, the lower-right one blue and a spare grey, apart in
// every 5-bit channel as the engine's loader keeps only 5 bits of each.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

constexpr int kBuiltInFontSide = 128; // pixels
constexpr int kBuiltInFontCell = 8;   // pixels
constexpr int kBuiltInFontBoxes = 256;
constexpr int kBuiltInFontGlyphWidth = 6;
constexpr int kBuiltInFontGlyphHeight = 7;
constexpr std::uint32_t kBuiltInFontFileSize = 8266;

class BuiltInFontImage
{
public:
    // Markers and colour samples in place, every box blank.
    BuiltInFontImage();

    // Draws every entry of one source; sourceName prefixes the errors. A box
    // drawn twice, in this or an earlier source, is an error.
    bool addSource(const std::string& text, const std::string& sourceName, std::string& error);

    // The complete BMP file, rows bottom first as BMP stores them.
    std::vector<std::uint8_t> encodeBmp() const;

private:
    bool drawGlyph(int box, const std::vector<std::string>& rows, std::string& error);

    std::vector<std::uint8_t> Pixels; // palette indices, top row first
    std::array<bool, kBuiltInFontBoxes> Drawn{};
};

// A C++ source defining vuz::gui::BuiltInFontData and BuiltInFontDataSize
// as the given bytes.
std::string builtInFontSourceFile(const std::vector<std::uint8_t>& bmp);

} // namespace contentgen
