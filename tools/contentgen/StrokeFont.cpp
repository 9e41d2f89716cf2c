#include "StrokeFont.h"

#include <cstdlib>

namespace contentgen {

namespace {

// Glyph cells: 4 wide, 6 tall, y downward; a glyph advances 6 (2 of gap).
const float kGlyphWidth = 4;
const float kGlyphHeight = 6;
const float kAdvance = 6;

struct Glyph
{
    char Character;
    // Polylines of "x,y" points separated by spaces; '|' starts a new one.
    // A polyline of one point is a dot.
    const char* Strokes;
};

const Glyph kGlyphs[] = {
    {'A', "0,6 0,2 2,0 4,2 4,6 | 0,4 4,4"},
    {'B', "0,0 0,6 3,6 4,5 4,4 3,3 0,3 | 0,0 3,0 4,1 4,2 3,3"},
    {'C', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5"},
    {'D', "0,0 0,6 2,6 4,4 4,2 2,0 0,0"},
    {'E', "4,0 0,0 0,6 4,6 | 0,3 3,3"},
    {'F', "4,0 0,0 0,6 | 0,3 3,3"},
    {'G', "4,1 3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,3 2,3"},
    {'H', "0,0 0,6 | 4,0 4,6 | 0,3 4,3"},
    {'I', "1,0 3,0 | 2,0 2,6 | 1,6 3,6"},
    {'J', "4,0 4,5 3,6 1,6 0,5"},
    {'K', "0,0 0,6 | 4,0 0,4 | 1,3 4,6"},
    {'L', "0,0 0,6 4,6"},
    {'M', "0,6 0,0 2,3 4,0 4,6"},
    {'N', "0,6 0,0 4,6 4,0"},
    {'O', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0"},
    {'P', "0,6 0,0 3,0 4,1 4,2 3,3 0,3"},
    {'Q', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 | 2,4 4,6"},
    {'R', "0,6 0,0 3,0 4,1 4,2 3,3 0,3 | 2,3 4,6"},
    {'S', "4,1 3,0 1,0 0,1 0,2 1,3 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'T', "0,0 4,0 | 2,0 2,6"},
    {'U', "0,0 0,5 1,6 3,6 4,5 4,0"},
    {'V', "0,0 2,6 4,0"},
    {'W', "0,0 1,6 2,3 3,6 4,0"},
    {'X', "0,0 4,6 | 4,0 0,6"},
    {'Y', "0,0 2,3 4,0 | 2,3 2,6"},
    {'Z', "0,0 4,0 0,6 4,6"},
    {'0', "1,0 3,0 4,1 4,5 3,6 1,6 0,5 0,1 1,0 | 3,1 1,5"},
    {'1', "1,1 2,0 2,6 | 1,6 3,6"},
    {'2', "0,1 1,0 3,0 4,1 4,2 0,6 4,6"},
    {'3', "0,1 1,0 3,0 4,1 4,2 3,3 1,3 | 3,3 4,4 4,5 3,6 1,6 0,5"},
    {'4', "3,6 3,0 0,4 4,4"},
    {'5', "4,0 0,0 0,3 3,3 4,4 4,5 3,6 0,6"},
    {'6', "3,0 1,0 0,1 0,5 1,6 3,6 4,5 4,4 3,3 0,3"},
    {'7', "0,0 4,0 1,6"},
    {'8', "1,0 3,0 4,1 4,2 3,3 1,3 0,2 0,1 1,0 | 1,3 0,4 0,5 1,6 3,6 4,5 4,4 3,3"},
    {'9', "4,3 1,3 0,2 0,1 1,0 3,0 4,1 4,5 3,6 1,6"},
    {'-', "1,3 3,3"},
    {'+', "0,3 4,3 | 2,1 2,5"},
    {'/', "0,6 4,0"},
    {'.', "2,6"},
    {'!', "2,0 2,4 | 2,6"},
    {'?', "0,1 1,0 3,0 4,1 4,2 2,3 2,4 | 2,6"},
    {' ', ""},
};

const Glyph* findGlyph(char c)
{
    for (const Glyph& glyph : kGlyphs)
        if (glyph.Character == c)
            return &glyph;
    return nullptr;
}

// Appends the glyph's strokes, its cell's top-left at (left, top), scaled.
void addGlyph(const Glyph& glyph, float left, float top, float scale, std::vector<Segment>& out)
{
    std::vector<float> points;
    auto endPolyline = [&] {
        // A polyline of one point is a dot: a stroke of no length.
        if (points.size() == 2)
            out.push_back({points[0], points[1], points[0], points[1]});
        for (std::size_t i = 2; i + 1 < points.size(); i += 2)
            out.push_back({points[i - 2], points[i - 1], points[i], points[i + 1]});
        points.clear();
    };
    for (const char* at = glyph.Strokes; *at;) {
        if (*at == ' ') {
            ++at;
        } else if (*at == '|') {
            endPolyline();
            ++at;
        } else {
            char* end = nullptr;
            const float x = std::strtof(at, &end);
            const float y = std::strtof(end + 1, &end);
            points.push_back(left + x * scale);
            points.push_back(top + y * scale);
            at = end;
        }
    }
    endPolyline();
}

} // namespace

bool strokeFontHas(char c)
{
    return findGlyph(c) != nullptr;
}

std::vector<Segment> layOutStrokeText(const std::string& text, float centreX, float centreY, float height)
{
    std::vector<Segment> out;
    if (text.empty())
        return out;
    const float scale = height / kGlyphHeight;
    const float width = (kAdvance * (text.size() - 1) + kGlyphWidth) * scale;
    float left = centreX - width / 2;
    const float top = centreY - height / 2;
    for (char c : text) {
        if (const Glyph* glyph = findGlyph(c))
            addGlyph(*glyph, left, top, scale, out);
        left += kAdvance * scale;
    }
    return out;
}

} // namespace contentgen
