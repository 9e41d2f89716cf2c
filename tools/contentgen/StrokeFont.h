#pragma once

// A small stroke font for the labels drawn on sprites: capitals, the
// accented capitals of the game's languages, digits and a few signs as
// polylines on a 4 x 6 grid. Strokes keep their shape at any size and take
// an outline like every other shape of the sprite art. Texts are UTF-8.

#include <string>
#include <vector>

namespace contentgen {

struct Segment
{
    float X0, Y0, X1, Y1;
};

// Whether the font draws c (a space draws nothing but is known).
bool strokeFontHas(char32_t c);

// Whether the font draws every character of the text; when not, `missing`
// names the first it lacks, or says that the text is not UTF-8.
bool strokeFontDrawsAll(const std::string& text, std::string& missing);

// The strokes of text, centred on (centreX, centreY), capitals `height`
// units tall; accents reach above them. Characters the font lacks are
// skipped; check with strokeFontDrawsAll.
std::vector<Segment> layOutStrokeText(const std::string& text, float centreX, float centreY, float height);

} // namespace contentgen
