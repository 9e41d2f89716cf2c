#pragma once

// A small stroke font for the labels drawn on sprites: capitals, digits and a
// few signs as polylines on a 4 x 6 grid. Strokes keep their shape at any
// size and take an outline like every other shape of the sprite art.

#include <string>
#include <vector>

namespace contentgen {

struct Segment
{
    float X0, Y0, X1, Y1;
};

// Whether the font draws c (a space draws nothing but is known).
bool strokeFontHas(char c);

// The strokes of text, centred on (centreX, centreY), capitals `height`
// units tall. Characters the font lacks are skipped; check with strokeFontHas.
std::vector<Segment> layOutStrokeText(const std::string& text, float centreX, float centreY, float height);

} // namespace contentgen
