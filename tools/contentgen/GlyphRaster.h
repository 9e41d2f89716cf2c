#pragma once

// Letters of TrueType faces drawn with FreeType into coloured pictures: the
// letter filled, a band of outline around it and a shadow behind it, as the
// font recipes ask. One pixel is one sprite unit.

#include "NativeTexture.h"
#include "SpriteArt.h"

#include <string>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct FT_StrokerRec_;

namespace contentgen {

struct GlyphStyle
{
    // The fill runs from Top at the first face's ascender to Bottom at its
    // descender, so every letter of a row shares one gradient.
    Colour FillTop{1, 1, 1, 1};
    Colour FillBottom{1, 1, 1, 1};
    // A band this wide (pixels) around the letter; none at 0.
    Colour Outline;
    float OutlineWidth = 0;
    // The letter and its outline once more, behind, moved by (ShadowX, ShadowY); none while clear.
    Colour Shadow;
    int ShadowX = 0, ShadowY = 0;
};

// One letter, placed from the pen on the baseline.
struct GlyphPicture
{
    // Empty (0 x 0) for a letter without ink, such as the space.
    RgbaImage Image;
    int Left = 0;    // the picture's left edge, right of the pen
    int Top = 0;     // the picture's top edge, above the baseline
    int Advance = 0; // how far the pen moves on
};

class GlyphRasteriser
{
public:
    GlyphRasteriser();
    ~GlyphRasteriser();
    GlyphRasteriser(const GlyphRasteriser&) = delete;
    GlyphRasteriser& operator=(const GlyphRasteriser&) = delete;

    // The faces in the order they are asked for a letter, all `pixels` per em.
    bool open(const std::vector<std::string>& facePaths, int pixels, std::string& error);

    // The letters of an opened face drawn with strokes this much thicker
    // (pixels), and moved on that much more: a regular face made to stand
    // beside a bold one.
    void setBold(std::size_t face, float pixels);

    // The first face that has the letter; -1 when none has it.
    int faceFor(char32_t c) const;

    // The first face's line above and below the baseline, whole pixels.
    int ascender() const { return Ascender; }
    int descender() const { return Descender; }

    // The letter as the first face that has it draws it. An outline widens
    // the letter's box by its width, rounded, on both sides: the pen starts
    // that far left of the letter and moves on that much more, so outlines
    // of neighbours do not run into each other's letters.
    bool draw(char32_t c, const GlyphStyle& style, GlyphPicture& out, std::string& error);

private:
    void close();

    FT_LibraryRec_* Library = nullptr;
    FT_StrokerRec_* Stroker = nullptr;
    std::vector<FT_FaceRec_*> Faces;
    std::vector<std::string> Paths;
    std::vector<float> Bold;
    int Ascender = 0, Descender = 0;
};

} // namespace contentgen
