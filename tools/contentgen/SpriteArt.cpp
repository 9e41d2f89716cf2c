/*
 * Turns a list of placed shapes into pixels of an RGBA image. drawShapes hands over one shape at a
 * time; drawShape builds a Geometry for it, finds the pixels that its turned and scaled box can
 * reach, and maps the centre of each such pixel back into the shape's own units. Geometry answers
 * with a signed distance, from which the cover of fill and outline follows, and blendPixel lays
 * the result over the pixel. The distance helpers work in shape units and know nothing of
 * placement or density.
 */
#include "SpriteArt.h"

#include "StrokeFont.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace contentgen {

namespace {

const float kPi = 3.14159265358979f;

float clamp01(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

float radians(float degrees)
{
    return degrees * kPi / 180;
}

float segmentDistance(const Segment& s, float x, float y)
{
    const float ex = s.X1 - s.X0, ey = s.Y1 - s.Y0;
    const float wx = x - s.X0, wy = y - s.Y0;
    const float length2 = ex * ex + ey * ey;
    // Clamping t keeps the nearest point between the two ends. A segment of length 0 takes t = 0
    // and counts as a point, which also avoids a division by 0.
    const float t = length2 > 0 ? clamp01((wx * ex + wy * ey) / length2) : 0;
    return std::hypot(wx - ex * t, wy - ey * t);
}

// The nearest segment decides, so crossing strokes merge into one shape. Taking off half the
// weight thickens the centre line and rounds its ends. With no strokes the result stays huge and
// nothing is covered.
float strokesDistance(const std::vector<Segment>& strokes, float weight, float x, float y)
{
    float nearest = std::numeric_limits<float>::max();
    for (const Segment& s : strokes)
        nearest = std::min(nearest, segmentDistance(s, x, y));
    return nearest - weight / 2;
}

// Even-odd inside test and the distance to the nearest edge.
float polygonDistance(const std::vector<float>& v, float x, float y)
{
    const std::size_t n = v.size() / 2;
    float nearest = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last corner, so the edge that closes the polygon is tested too.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        nearest = std::min(nearest, segmentDistance({xi, yi, xj, yj}, x, y));
        // A level edge fails the first test, so the division is never by 0. In the square from (0,
        // 0) to (10, 10) the point (4, 5) lies left of the right edge but not of the left one: one
        // flip, so it is inside, at distance -4.
        if ((yi > y) != (yj > y) && x < xi + (y - yi) * (xj - xi) / (yj - yi))
            inside = !inside;
    }
    return inside ? -nearest : nearest;
}

// Folds the point into one quarter of the box and measures to a box shrunk by r, then takes r off
// again. The radius is capped at half the shorter side. For a 10 x 6 box with round 2, the centre
// gives qx = -3 and qy = -1, so -1 - 2 = -3.
float boxDistance(const std::vector<float>& v, float round, float x, float y)
{
    const float halfW = v[2] / 2, halfH = v[3] / 2;
    const float r = std::min(round, std::min(halfW, halfH));
    const float qx = std::fabs(x - (v[0] + halfW)) - (halfW - r);
    const float qy = std::fabs(y - (v[1] + halfH)) - (halfH - r);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
}

// An estimate that is 0 on the edge and has the right sign on both sides. With radii 4 and 2 the
// point (6, 0) gives k0 = 1.5 and k1 = 0.375, so 1.5 * 0.5 / 0.375 = 2. At the centre k1 is 0,
// hence the fallback to the smaller radius.
float ellipseDistance(const std::vector<float>& v, float x, float y)
{
    const float px = x - v[0], py = y - v[1], rx = v[2], ry = v[3];
    const float k0 = std::hypot(px / rx, py / ry);
    const float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
    return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(rx, ry);
}

// A ring cut to the angles from..to: the farther of the ring's and the
// angle's distances (exact away from the corners, which is all an edge needs).
float wedgeDistance(const std::vector<float>& v, float x, float y)
{
    const float px = x - v[0], py = y - v[1], r1 = v[2], r2 = v[3];
    const float ring = std::fabs(std::hypot(px, py) - (r1 + r2) / 2) - (r2 - r1) / 2;
    const float span = v[5] - v[4];
    // A full turn has no cut edges, so the angle must not take part.
    if (span >= 360)
        return ring;
    const float mid = radians((v[4] + v[5]) / 2), half = radians(span / 2);
    // u runs along the middle of the wedge and w is the distance from that line. The absolute
    // value folds both cut edges onto one ray, at half the span from the middle.
    const float u = px * std::cos(mid) + py * std::sin(mid);
    const float w = std::fabs(-px * std::sin(mid) + py * std::cos(mid));
    const float ch = std::cos(half), sh = std::sin(half);
    // Behind the start of the ray the nearest point of it is the centre itself.
    const float toRay = u * ch + w * sh > 0 ? std::fabs(u * sh - w * ch) : std::hypot(u, w);
    const bool within = w * ch - u * sh < 0;
    return std::max(ring, within ? -toRay : toRay);
}

// Starts inside out, so the first point added sets all four sides.
struct Bounds
{
    float MinX = std::numeric_limits<float>::max(), MinY = std::numeric_limits<float>::max();
    float MaxX = std::numeric_limits<float>::lowest(), MaxY = std::numeric_limits<float>::lowest();

    void add(float x, float y)
    {
        MinX = std::min(MinX, x), MaxX = std::max(MaxX, x);
        MinY = std::min(MinY, y), MaxY = std::max(MaxY, y);
    }
};

// A shape ready to be sampled: text and lines laid out once, bounds known.
class Geometry
{
public:
    // Reads Values by position without checking the count, so the shape must hold the numbers its
    // kind calls for.
    explicit Geometry(const Shape& shape) : Form(shape)
    {
        const std::vector<float>& v = shape.Values;
        switch (shape.Kind) {
        case ShapeKind::Circle:
            Box.add(v[0] - v[2], v[1] - v[2]);
            Box.add(v[0] + v[2], v[1] + v[2]);
            break;
        case ShapeKind::Ellipse:
            Box.add(v[0] - v[2], v[1] - v[3]);
            Box.add(v[0] + v[2], v[1] + v[3]);
            break;
        case ShapeKind::Box:
            Box.add(v[0], v[1]);
            Box.add(v[0] + v[2], v[1] + v[3]);
            break;
        case ShapeKind::Polygon:
            for (std::size_t i = 0; i + 1 < v.size(); i += 2)
                Box.add(v[i], v[i + 1]);
            break;
        case ShapeKind::Line:
            for (std::size_t i = 2; i + 1 < v.size(); i += 2)
                Strokes.push_back({v[i - 2], v[i - 1], v[i], v[i + 1]});
            addStrokeBounds();
            break;
        case ShapeKind::Text:
            Strokes = layOutStrokeText(shape.Text, v[0], v[1], v[2]);
            addStrokeBounds();
            break;
        case ShapeKind::Wedge:
            // Samples both arcs between the two angles, so the box fits the visible part: a wedge
            // from 0 to 90 degrees gets the box of that quarter, not of the whole circle.
            for (int i = 0; i <= 64; ++i) {
                const float a = radians(v[4] + (v[5] - v[4]) * i / 64);
                for (float r : {v[2], v[3]})
                    Box.add(v[0] + r * std::cos(a), v[1] + r * std::sin(a));
            }
            break;
        }
    }

    float distance(float x, float y) const
    {
        const std::vector<float>& v = Form.Values;
        switch (Form.Kind) {
        case ShapeKind::Circle:
            return std::hypot(x - v[0], y - v[1]) - v[2];
        case ShapeKind::Ellipse:
            return ellipseDistance(v, x, y);
        case ShapeKind::Box:
            return boxDistance(v, Form.Round, x, y);
        case ShapeKind::Polygon:
            return polygonDistance(v, x, y);
        case ShapeKind::Line:
        case ShapeKind::Text:
            return strokesDistance(Strokes, Form.Weight, x, y);
        case ShapeKind::Wedge:
            return wedgeDistance(v, x, y);
        }
        return 0;
    }

    // Where (x, y) lies along the paint's gradient, 0 to 1.
    float gradientPosition(PaintKind kind, float x, float y) const
    {
        const float width = Box.MaxX - Box.MinX, height = Box.MaxY - Box.MinY;
        const std::vector<float>& v = Form.Values;
        switch (kind) {
        case PaintKind::Vertical:
            return height > 0 ? clamp01((y - Box.MinY) / height) : 0;
        case PaintKind::Horizontal:
            return width > 0 ? clamp01((x - Box.MinX) / width) : 0;
        case PaintKind::Radial:
            // These kinds measure from their own centre. For a wedge that matters: the middle of a
            // quarter ring's box is not the ring's centre.
            if (Form.Kind == ShapeKind::Circle)
                return clamp01(std::hypot(x - v[0], y - v[1]) / v[2]);
            if (Form.Kind == ShapeKind::Ellipse)
                return clamp01(std::hypot((x - v[0]) / v[2], (y - v[1]) / v[3]));
            if (Form.Kind == ShapeKind::Wedge)
                return clamp01((std::hypot(x - v[0], y - v[1]) - v[2]) / (v[3] - v[2]));
            // Half the longer side counts as the edge: a 10 x 4 box reaches To 5 units from its
            // middle, and points beyond that are clamped.
            return clamp01(std::hypot(x - (Box.MinX + Box.MaxX) / 2, y - (Box.MinY + Box.MaxY) / 2)
                           / (std::max(width, height) / 2));
        default:
            return 0;
        }
    }

    const Bounds& bounds() const { return Box; }

private:
    // Each end is widened by half the weight both up-left and down-right, so the box holds
    // whichever way the segment runs.
    void addStrokeBounds()
    {
        for (const Segment& s : Strokes) {
            Box.add(s.X0 - Form.Weight / 2, s.Y0 - Form.Weight / 2);
            Box.add(s.X1 + Form.Weight / 2, s.Y1 + Form.Weight / 2);
            Box.add(s.X0 + Form.Weight / 2, s.Y0 + Form.Weight / 2);
            Box.add(s.X1 - Form.Weight / 2, s.Y1 - Form.Weight / 2);
        }
    }

    // A reference, not a copy: the shape must outlive the Geometry.
    const Shape& Form;
    std::vector<Segment> Strokes;
    Bounds Box;
};

// Alpha is mixed like the other channels, so a gradient can fade out.
Colour paintAt(const Paint& paint, const Geometry& geometry, float x, float y)
{
    if (paint.Kind == PaintKind::Solid)
        return paint.From;
    const float t = geometry.gradientPosition(paint.Kind, x, y);
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {mix(paint.From.R, paint.To.R), mix(paint.From.G, paint.To.G), mix(paint.From.B, paint.To.B),
            mix(paint.From.A, paint.To.A)};
}

void drawShape(RgbaImage& image, const PixelRect& rect, int density, const PlacedShape& placed)
{
    const Shape& shape = placed.Form;
    const Placement& where = placed.Where;
    const Geometry geometry(shape);
    const float cosR = std::cos(radians(where.Rotate)), sinR = std::sin(radians(where.Rotate));

    // The shape's box with its outline and a pixel of soft edge, in shape units.
    const float margin = shape.OutlineWidth + 1.0f / (density * where.Scale);
    const Bounds& b = geometry.bounds();
    // A turned box is no longer upright, so all four corners are placed and boxed again.
    Bounds placedBox;
    for (float x : {b.MinX - margin, b.MaxX + margin})
        for (float y : {b.MinY - margin, b.MaxY + margin})
            placedBox.add(where.X + where.Scale * (x * cosR - y * sinR), where.Y + where.Scale * (x * sinR + y * cosR));
    // Clamped as floats first: a box far outside the module must not overflow an int.
    auto pixelSpan = [density](float from, float to, int start, int length, int& first, int& end) {
        // Rounds outward and then limits to the rectangle: at density 2, a span from -1.2 to 3.3
        // units becomes pixels 0 to 7.
        first = start + static_cast<int>(std::max(0.0f, std::min<float>(length, std::floor(from * density))));
        end = start + static_cast<int>(std::max(0.0f, std::min<float>(length, std::ceil(to * density))));
    };
    int left, right, top, bottom;
    pixelSpan(placedBox.MinX, placedBox.MaxX, rect.X, rect.Width, left, right);
    pixelSpan(placedBox.MinY, placedBox.MaxY, rect.Y, rect.Height, top, bottom);

    for (int py = top; py < bottom; ++py) {
        for (int px = left; px < right; ++px) {
            // Measures from the pixel's centre, relative to the rectangle. With rect.X 16 and
            // density 2, pixel 17 lies at 1.5 / 2 = 0.75 units.
            const float dx = (px - rect.X + 0.5f) / density - where.X;
            const float dy = (py - rect.Y + 0.5f) / density - where.Y;
            // Undoes the placement in reverse order: the move is off already, then the turn, then
            // the scale.
            const float x = (dx * cosR + dy * sinR) / where.Scale;
            const float y = (-dx * sinR + dy * cosR) / where.Scale;
            // Distances in pixels: half a pixel either side of an edge is the soft edge.
            const float edge = geometry.distance(x, y) * where.Scale * density;
            const float inside = clamp01(0.5f - edge);
            // The cover of the shape grown by the outline; less `inside` it leaves the band alone.
            // On the edge with a 2 pixel outline, inside is 0.5 and withOutline 1, so fill and
            // outline share the pixel without a gap.
            const float withOutline = clamp01(0.5f - (edge - shape.OutlineWidth * where.Scale * density));
            const bool filled = shape.Fill.Kind != PaintKind::None;
            const Colour fill = filled ? paintAt(shape.Fill, geometry, x, y) : Colour();
            std::uint8_t* pixel = &image.Pixels[(std::size_t(py) * image.Width + px) * 4];
            blendPixel(pixel, fill, filled ? inside : 0, shape.Outline,
                       shape.OutlineWidth > 0 ? withOutline - inside : 0);
        }
    }
}

} // namespace

// The two covers must add up to at most 1, as drawShape's do. Half cover of opaque white on an
// empty pixel gives outA 0.5 and colour 0.5 / 0.5 = 1: stored as 255 with alpha 128, so soft edges
// do not darken.
void blendPixel(std::uint8_t* pixel, const Colour& fill, float fillCover, const Colour& outline, float outlineCover)
{
    const float fa = fill.A * fillCover, oa = outline.A * outlineCover;
    const float sa = fa + oa;
    // Leaves the pixel as it is, and keeps outA above 0 for the division below.
    if (sa <= 0)
        return;
    const float da = pixel[3] / 255.0f;
    const float outA = sa + da * (1 - sa);
    const float source[3] = {fill.R * fa + outline.R * oa, fill.G * fa + outline.G * oa, fill.B * fa + outline.B * oa};
    for (int c = 0; c < 3; ++c) {
        const float value = (source[c] + pixel[c] / 255.0f * da * (1 - sa)) / outA;
        pixel[c] = static_cast<std::uint8_t>(std::lround(clamp01(value) * 255));
    }
    pixel[3] = static_cast<std::uint8_t>(std::lround(clamp01(outA) * 255));
}

// Scales are uniform, so they multiply and angles add. An inner X of 3 under an outer placement at
// (10, 0), turned 90 degrees and scaled by 2, lands at (10, 6).
Placement combinePlacements(const Placement& outer, const Placement& inner)
{
    const float cosR = std::cos(radians(outer.Rotate)), sinR = std::sin(radians(outer.Rotate));
    Placement out;
    out.X = outer.X + outer.Scale * (inner.X * cosR - inner.Y * sinR);
    out.Y = outer.Y + outer.Scale * (inner.X * sinR + inner.Y * cosR);
    out.Rotate = outer.Rotate + inner.Rotate;
    out.Scale = outer.Scale * inner.Scale;
    return out;
}

// Builds the geometry anew on each call, laying out text again; drawShape builds it once for all
// its pixels.
float shapeDistance(const Shape& shape, float x, float y)
{
    return Geometry(shape).distance(x, y);
}

Shape solidShape(ShapeKind kind, std::vector<float> values, const Colour& fill)
{
    Shape s;
    s.Kind = kind;
    s.Values = std::move(values);
    s.Fill = {PaintKind::Solid, fill, fill};
    return s;
}

Colour rgbColour(unsigned value, float alpha)
{
    return {((value >> 16) & 0xFF) / 255.0f, ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f, alpha};
}

// The order matters: a later shape is blended over what earlier ones left.
void drawShapes(RgbaImage& image, const PixelRect& rect, int density, const std::vector<PlacedShape>& shapes)
{
    for (const PlacedShape& shape : shapes)
        drawShape(image, rect, density, shape);
}

} // namespace contentgen
