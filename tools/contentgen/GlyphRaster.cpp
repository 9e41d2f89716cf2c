/*
 * Draws single characters with FreeType and colours them into RGBA pictures placed relative to the
 * pen. open() loads the faces and sets the line metrics that setBold() and draw() rely on, and
 * first drops everything an earlier open() loaded. draw() takes the first face that has the
 * character, thickens and strokes its outline as asked, and renders letter and outline into two
 * grey coverage maps. Both maps share pen coordinates, so the last loop can sample them, and the
 * shifted shadow, at the same point and blend pixel by pixel.
 */
#include "GlyphRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace contentgen {

namespace {

std::string hexCode(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// A grey coverage picture and where its top-left pixel lies: x right of the
// pen, y above the baseline.
struct Coverage
{
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::vector<std::uint8_t> Values;

    float at(int x, int y) const // x right of the pen, y above the baseline
    {
        // Rows count downwards while y counts upwards: with Left 2 and Top 10, the point (3, 8) is
        // column 1, row 2. Points outside give 0, so callers may sample a shifted or smaller map
        // without clipping.
        const int column = x - Left, row = Top - y;
        if (column < 0 || row < 0 || column >= Width || row >= Height)
            return 0;
        return Values[std::size_t(row) * Width + column] / 255.0f;
    }
};

// Renders the glyph (consumed) into grey coverage, moved right by shiftX.
bool renderCoverage(FT_Glyph glyph, int shiftX, Coverage& out)
{
    // The last argument lets FreeType destroy the outline glyph once the bitmap replaces it. On
    // failure the old glyph is freed here instead, so the caller must not use it after either
    // result.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
    const bool grey = bitmap.pixel_mode == FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0;
    if (grey) {
        out.Left = bitmapGlyph->left + shiftX;
        out.Top = bitmapGlyph->top;
        out.Width = static_cast<int>(bitmap.width);
        out.Height = static_cast<int>(bitmap.rows);
        out.Values.resize(std::size_t(out.Width) * out.Height);
        for (int row = 0; row < out.Height; ++row) {
            // A negative pitch stores the rows bottom up.
            const int stored = bitmap.pitch >= 0 ? row : out.Height - 1 - row;
            const unsigned char* source = bitmap.buffer + std::ptrdiff_t(stored) * std::abs(bitmap.pitch);
            std::copy(source, source + out.Width, out.Values.begin() + std::ptrdiff_t(row) * out.Width);
        }
    }
    FT_Done_Glyph(glyph);
    return grey;
}

Colour mix(const Colour& a, const Colour& b, float t)
{
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t, a.A + (b.A - a.A) * t};
}

} // namespace

GlyphRasteriser::GlyphRasteriser() = default;

GlyphRasteriser::~GlyphRasteriser()
{
    close();
}

void GlyphRasteriser::close()
{
    // Faces and stroker belong to the library and have to go before it. Cleared lists and null
    // pointers allow repeated calls, also after an open() that failed halfway.
    for (FT_Face face : Faces)
        FT_Done_Face(face);
    Faces.clear();
    Paths.clear();
    Bold.clear();
    if (Stroker)
        FT_Stroker_Done(Stroker);
    Stroker = nullptr;
    if (Library)
        FT_Done_FreeType(Library);
    Library = nullptr;
}

bool GlyphRasteriser::open(const std::vector<std::string>& facePaths, int pixels, std::string& error)
{
    close();
    if (facePaths.empty() || pixels <= 0) {
        error = "a font needs a face and a size";
        return false;
    }
    if (FT_Init_FreeType(&Library) != 0 || FT_Stroker_New(Library, &Stroker) != 0) {
        error = "FreeType cannot start";
        return false;
    }
    for (const std::string& path : facePaths) {
        FT_Face face = nullptr;
        if (FT_New_Face(Library, path.c_str(), 0, &face) != 0) {
            error = "FreeType cannot open the face " + path;
            return false;
        }
        // Stored before the size is checked, so that close() also releases a face refused below.
        Faces.push_back(face);
        Paths.push_back(path);
        Bold.push_back(0);
        if (!FT_IS_SCALABLE(face) || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixels)) != 0) {
            error = path + " cannot be drawn at " + std::to_string(pixels) + " pixels";
            return false;
        }
    }
    // FreeType measures in 1/64 pixel and gives the descender as negative. Both are rounded up:
    // 912 (14.25 pixels) becomes 15, and -224 (3.5 below the baseline) becomes 4.
    const FT_Size_Metrics& metrics = Faces[0]->size->metrics;
    Ascender = static_cast<int>((metrics.ascender + 63) >> 6);
    Descender = static_cast<int>((-metrics.descender + 63) >> 6);
    return true;
}

// Has to follow open(), which resets each face to 0. An index without a face is ignored, and a
// negative width counts as 0.
void GlyphRasteriser::setBold(std::size_t face, float pixels)
{
    if (face < Bold.size())
        Bold[face] = std::max(0.0f, pixels);
}

int GlyphRasteriser::faceFor(char32_t c) const
{
    // Index 0 is the face's missing-glyph sign, so it means the letter is absent.
    for (std::size_t i = 0; i < Faces.size(); ++i)
        if (FT_Get_Char_Index(Faces[i], c) != 0)
            return static_cast<int>(i);
    return -1;
}

bool GlyphRasteriser::draw(char32_t c, const GlyphStyle& style, GlyphPicture& out, std::string& error)
{
    const int faceIndex = faceFor(c);
    if (faceIndex < 0) {
        error = "no face has the character " + hexCode(c);
        return false;
    }
    FT_Face face = Faces[faceIndex];
    // Outlines only: some faces carry hand-made bitmaps at small sizes, which cannot take an outline.
    FT_Glyph glyph = nullptr;
    if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0
        || FT_Get_Glyph(face->glyph, &glyph) != 0) {
        error = Paths[faceIndex] + " cannot load " + hexCode(c);
        return false;
    }
    const float bold = Bold[faceIndex];
    if (bold > 0 && glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        // Grown by half the width on every side, then moved right by that
        // half, so that the letter keeps its left bearing.
        FT_Outline& outline = reinterpret_cast<FT_OutlineGlyph>(glyph)->outline;
        const FT_Pos strength = static_cast<FT_Pos>(std::lround(bold * 64));
        FT_Outline_Embolden(&outline, strength);
        FT_Outline_Translate(&outline, strength / 2, 0);
    }
    const int pad = static_cast<int>(std::lround(style.OutlineWidth));
    // The thickening was done on a copy of the glyph and does not show in the slot's advance, so
    // it is added by hand: 608 (9.5 pixels) rounds to 10, and a bold of 1.5 adds 2.
    const int advance = static_cast<int>((face->glyph->advance.x + 32) >> 6) + static_cast<int>(std::lround(bold));

    Coverage fill, band;
    bool ok = glyph->format == FT_GLYPH_FORMAT_OUTLINE;
    if (ok && style.OutlineWidth > 0) {
        FT_Stroker_Set(Stroker, static_cast<FT_Fixed>(style.OutlineWidth * 64), FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // The outer border of the stroke is the letter grown by the width;
        // the letter itself stays ours (a failed stroke leaves null).
        FT_Glyph grown = glyph;
        ok = FT_Glyph_StrokeBorder(&grown, Stroker, 0, 0) == 0 && renderCoverage(grown, pad, band);
    }
    // renderCoverage() frees the glyph whether it succeeds or not; only when it is not called must
    // the glyph be freed here.
    if (ok)
        ok = renderCoverage(glyph, pad, fill);
    else
        FT_Done_Glyph(glyph);
    if (!ok) {
        error = Paths[faceIndex] + " cannot draw " + hexCode(c);
        return false;
    }
    const Coverage& body = style.OutlineWidth > 0 ? band : fill;
    const bool shadow = style.Shadow.A > 0;

    // The picture's box holds the body and, moved, its shadow.
    int left = body.Left, right = body.Left + body.Width, top = body.Top, bottom = body.Top - body.Height;
    if (shadow) {
        left = std::min(left, body.Left + style.ShadowX);
        right = std::max(right, body.Left + body.Width + style.ShadowX);
        top = std::max(top, body.Top - style.ShadowY);
        bottom = std::min(bottom, body.Top - body.Height - style.ShadowY);
    }
    // Nothing is written to out before this point, so a failed draw leaves the caller's picture
    // alone. A letter without ink still returns its advance.
    out = GlyphPicture();
    out.Advance = advance + 2 * pad;
    if (body.Width == 0 || body.Height == 0)
        return true;
    out.Left = left;
    out.Top = top;
    out.Image.Width = static_cast<std::uint32_t>(right - left);
    out.Image.Height = static_cast<std::uint32_t>(top - bottom);
    out.Image.Pixels.assign(std::size_t(out.Image.Width) * out.Image.Height * 4, 0);
    const float em = static_cast<float>(std::max(1, Ascender + Descender));
    for (int row = 0; row < static_cast<int>(out.Image.Height); ++row) {
        const int y = top - row;
        // Half a pixel below the row's top edge is its centre. With ascender 15 and descender 5,
        // the row at y 15 gets 0.5 / 20 = 0.025 and the row at y -4 gets 0.975; ink beyond the
        // line takes the end colours.
        const Colour paint = mix(style.FillTop, style.FillBottom,
                                 std::min(1.0f, std::max(0.0f, (Ascender - (y - 0.5f)) / em)));
        for (int column = 0; column < static_cast<int>(out.Image.Width); ++column) {
            const int x = left + column;
            std::uint8_t* pixel = &out.Image.Pixels[(std::size_t(row) * out.Image.Width + column) * 4];
            // The shadow goes first so that the letter covers it. A positive ShadowY moves it
            // down: for 2, the pixel at y 8 takes the body's value at y 10.
            if (shadow)
                blendPixel(pixel, style.Shadow, body.at(x - style.ShadowX, y + style.ShadowY), Colour(), 0);
            const float inside = fill.at(x, y);
            // The grown shape includes the letter, so the letter's share is taken off: where the
            // letter covers 0.4 of a pixel and the band all of it, the ring gets 0.6.
            const float ring = style.OutlineWidth > 0 ? std::max(0.0f, band.at(x, y) - inside) : 0;
            blendPixel(pixel, paint, inside, style.Outline, ring);
        }
    }
    return true;
}

} // namespace contentgen
