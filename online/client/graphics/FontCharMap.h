#pragma once

// Which glyph of an online client font shows a character: c - 32 below 128
// (a tab as the space), the glyphs 160..218 for the accented letters and
// signs the fonts carry, 160 for everything else. The content generator
// draws the glyphs from the same table.

#include <cstdint>

namespace lumora {

struct FontCharMap
{
    static constexpr int GLYPH_COUNT = 219;
    static constexpr int GLYPH_MISSING = 160;
    static constexpr int GLYPH_FIRST_EXTENDED = 161;

    // Glyph codes of U+0080..U+00FF (GetChar's code; below 128 it is drawn as
    // code - 32).
    static int Latin1Code(int codePoint)
    {
        static const std::uint16_t kPairs[][2] = {
            {0xA1, 212}, {0xA3, 214}, {0xA4, 213}, {0xA5, 215}, {0xB0, 218}, {0xBF, 209}, {0xC0, 161},
            {0xC1, 162}, {0xC2, 163}, {0xC3, 164}, {0xC4, 165}, {0xC7, 210}, {0xC8, 166}, {0xC9, 167},
            {0xCA, 168}, {0xCB, 169}, {0xCC, 170}, {0xCD, 171}, {0xCE, 172}, {0xCF, 173}, {0xD1, 183},
            {0xD2, 174}, {0xD3, 175}, {0xD4, 176}, {0xD5, 177}, {0xD6, 178}, {0xD9, 179}, {0xDA, 180},
            {0xDB, 181}, {0xDC, 182}, {0xDF, 207}, {0xE0, 184}, {0xE1, 185}, {0xE2, 186}, {0xE3, 187},
            {0xE4, 188}, {0xE7, 211}, {0xE8, 189}, {0xE9, 190}, {0xEA, 191}, {0xEB, 192}, {0xEC, 193},
            {0xED, 194}, {0xEE, 195}, {0xEF, 196}, {0xF1, 206}, {0xF2, 197}, {0xF3, 198}, {0xF4, 199},
            {0xF5, 200}, {0xF6, 201}, {0xF9, 202}, {0xFA, 203}, {0xFB, 204}, {0xFC, 205}, {0xFD, 57},
            {0xFE, 48},  {0xFF, 34}};
        for (const auto& pair : kPairs)
            if (pair[0] == codePoint)
                return pair[1];
        return GLYPH_MISSING;
    }

    // GetChar's code of any code point. A tab is drawn, measured and broken
    // at as a space: the fonts have no glyph for it.
    static int Code(int codePoint)
    {
        if (codePoint == '\t')
            return ' ';
        if (codePoint < 0x80)
            return codePoint;
        if (codePoint < 0x100)
            return Latin1Code(codePoint);
        if (codePoint == 0x2122)
            return 216;
        if (codePoint == 0x20AC)
            return 213;
        if (codePoint == 0x2022)
            return 217;
        return GLYPH_MISSING;
    }

    // The glyph number of a code: c - 32 below 128 (negative below the space).
    static int Glyph(int code) { return code < 128 ? code - 32 : code; }

    // The character a glyph of 161..218 is drawn from; 0 for none.
    static char32_t ExtendedCharacter(int glyph)
    {
        if (glyph == 213)
            return 0x20AC; // the euro sign; U+00A4 shares it
        if (glyph == 216)
            return 0x2122;
        if (glyph == 217)
            return 0x2022;
        for (int c = 0xA0; c < 0x100; ++c)
            if (Latin1Code(c) == glyph)
                return static_cast<char32_t>(c);
        return 0;
    }
};

} // namespace lumora
