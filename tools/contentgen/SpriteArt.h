#pragma once

// The pictures of sprite modules, drawn procedurally into a sheet. Every shape
// is a signed distance (negative inside), so one rule gives its fill, its
// outline and a one-pixel soft edge at any size and turn.

#include "NativeTexture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace contentgen {

// Straight (not premultiplied) colour, each channel 0 to 1.
struct Colour
{
    float R = 0, G = 0, B = 0, A = 0;
};

enum class PaintKind
{
    None,
    Solid,
    Vertical,   // From at the shape's top, To at its bottom
    Horizontal, // From at the left, To at the right
    Radial      // From at the centre, To at the edge (a wedge: inner to outer radius)
};

struct Paint
{
    PaintKind Kind = PaintKind::None;
    Colour From, To;
};

enum class ShapeKind
{
    Circle,  // centre x, y, radius
    Ellipse, // centre x, y, radius x, y
    Box,     // left, top, width, height; corners rounded by Round
    Polygon, // x, y of three or more corners
    Line,    // x, y of two or more points, Weight wide, round ends
    Wedge,   // centre x, y, inner and outer radius, from and to angle (degrees clockwise from the right)
    Text     // centre x, y, capital height; Weight wide strokes
};

struct Shape
{
    ShapeKind Kind = ShapeKind::Circle;
    std::vector<float> Values;
    float Round = 0;
    float Weight = 0;
    std::string Text;
    Paint Fill;
    // A band of this width around the outside of the shape's edge, so the
    // whole fill stays visible; no outline when the width is 0.
    Colour Outline;
    float OutlineWidth = 0;
};

// Where a shape lands: scaled, turned clockwise by Rotate degrees about its
// origin, then moved by (X, Y).
struct Placement
{
    float X = 0, Y = 0, Rotate = 0, Scale = 1;
};

// The placement of a shape placed by `inner` inside a picture placed by `outer`.
Placement combinePlacements(const Placement& outer, const Placement& inner);

struct PlacedShape
{
    Shape Form;
    Placement Where;
};

struct PixelRect
{
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// A shape filled with one colour.
Shape solidShape(ShapeKind kind, std::vector<float> values, const Colour& fill);
// The colour 0xRRGGBB.
Colour rgbColour(unsigned value, float alpha = 1);

// Signed distance from the point (x, y) to the shape's edge, in its units.
float shapeDistance(const Shape& shape, float x, float y);

// Lays a fill and an outline over one RGBA pixel (straight alpha). They cover
// separate parts of the pixel, so they add up (in premultiplied form) before
// the sum goes over what is there.
void blendPixel(std::uint8_t* pixel, const Colour& fill, float fillCover, const Colour& outline, float outlineCover);

// Draws the shapes in order over the image, inside `rect` only. One unit is
// `density` pixels; unit (0, 0) is the rectangle's top-left corner.
void drawShapes(RgbaImage& image, const PixelRect& rect, int density, const std::vector<PlacedShape>& shapes);

} // namespace contentgen
