/*
 * Reads the flag recipe into a map from country code to layers, then paints one picture per frame
 * from it. A 'flag' line opens an entry, and each layer line after it goes to that entry, so the
 * order of the lines decides both which flag gets a layer and which layer lies on top. Sizes are
 * written as shares of the flag and become pixels while the line is parsed, so the layers already
 * hold pixel shapes. Once every country of the client's table is known to have a flag, the drawing
 * goes through the table in frame order and refuses two pictures that are identical.
 */
#include "FlagRecipe.h"

#include "RecipeText.h"

#include "client/ui/CountryFlags.h"

#include <cmath>
#include <map>

namespace contentgen {

namespace {

// The neutral flag's name in the recipe.
const char* const kNeutral = "--";

// A star's inner corners lie this far out, as a share of its radius.
constexpr float kStarInner = 0.382f;

// A tenth of a turn, in radians: a star's corners are this far apart.
constexpr float kStarCornerStep = 0.62831853f;

// Shapes drawn inside an area of the flag, in that area's pixels.
struct FlagLayer
{
    // The whole flag unless a union sets a rectangle of its own.
    PixelRect Area{0, 0, kFlagWidth, kFlagHeight};
    std::vector<PlacedShape> Shapes;
};

struct Flag
{
    // Where the 'flag' line stood, so that drawFlags can still name it when two finished pictures
    // turn out alike.
    int Line = 0;
    std::vector<FlagLayer> Layers;
};

// A diagonal cross over a w x h area; the bars run past the corners so that
// their round ends fall outside.
std::vector<Shape> saltire(float w, float h, float weight, const Colour& c)
{
    // The overhang is the same share both ways, so the bars keep the slope of the diagonal and
    // still pass through the corners. On 78 x 53 the first runs from (-15.6, -10.6) to (93.6,
    // 63.6).
    const float dx = w * 0.2f, dy = h * 0.2f;
    Shape down = solidShape(ShapeKind::Line, {-dx, -dy, w + dx, h + dy}, c);
    Shape up = solidShape(ShapeKind::Line, {-dx, h + dy, w + dx, -dy}, c);
    down.Weight = up.Weight = weight;
    return {down, up};
}

// The union of crosses in a w x h area: blue, white and red saltires, and a
// red cross edged in white.
std::vector<Shape> unionShapes(float w, float h)
{
    const Colour blue = rgbColour(0x012169), white = rgbColour(0xFFFFFF), red = rgbColour(0xC8102E);
    std::vector<Shape> shapes = {solidShape(ShapeKind::Box, {0, 0, w, h}, blue)};
    // Later shapes cover earlier ones, so the order here is the picture. The red saltire is laid
    // along the middle of the white one and leaves (0.2 - 0.07) / 2 = 0.065 of the height showing
    // white on each side.
    for (const Shape& s : saltire(w, h, h * 0.2f, white))
        shapes.push_back(s);
    for (const Shape& s : saltire(w, h, h * 0.07f, red))
        shapes.push_back(s);
    // Both bars take their thickness from the height, so the arms match in any area. The white
    // ones are centred, as 0.333 + 0.334 / 2 = 0.5, and the red ones over them leave a white edge
    // of 0.067 of the height.
    shapes.push_back(solidShape(ShapeKind::Box, {0, h * 0.333f, w, h * 0.334f}, white));
    shapes.push_back(solidShape(ShapeKind::Box, {w / 2 - h * 0.167f, 0, h * 0.334f, h}, white));
    shapes.push_back(solidShape(ShapeKind::Box, {0, h * 0.4f, w, h * 0.2f}, red));
    shapes.push_back(solidShape(ShapeKind::Box, {w / 2 - h * 0.1f, 0, h * 0.2f, h}, red));
    return shapes;
}

// Places across are shares of the width and places down shares of the height, but thicknesses and
// radii go by the height alone, so that discs stay round and bars are equally thick both ways.
const float kW = kFlagWidth, kH = kFlagHeight;

// Each layer kind's shapes from its numbers (shares of the flag) and colour.
std::vector<Shape> boxLayer(const float* v, const Colour& c)
{
    return {solidShape(ShapeKind::Box, {v[0] * kW, v[1] * kH, v[2] * kW, v[3] * kH}, c)};
}

// Takes the crossing point and the thickness. With 0.5 0.5 0.2, t is 10.6 pixels, the level bar
// covers y 21.2 to 31.8 and the upright one x 33.7 to 44.3.
std::vector<Shape> crossLayer(const float* v, const Colour& c)
{
    const float t = v[2] * kH;
    return {solidShape(ShapeKind::Box, {0, v[1] * kH - t / 2, kW, t}, c),
            solidShape(ShapeKind::Box, {v[0] * kW - t / 2, 0, t, kH}, c)};
}

std::vector<Shape> saltireLayer(const float* v, const Colour& c) { return saltire(kW, kH, v[0] * kH, c); }

std::vector<Shape> triangleLayer(const float* v, const Colour& c)
{
    return {solidShape(ShapeKind::Polygon, {v[0] * kW, v[1] * kH, v[2] * kW, v[3] * kH, v[4] * kW, v[5] * kH}, c)};
}

std::vector<Shape> discLayer(const float* v, const Colour& c)
{
    return {solidShape(ShapeKind::Circle, {v[0] * kW, v[1] * kH, v[2] * kH}, c)};
}

// Both radii are shares of the height, so equal numbers give a circle.
std::vector<Shape> ovalLayer(const float* v, const Colour& c)
{
    return {solidShape(ShapeKind::Ellipse, {v[0] * kW, v[1] * kH, v[2] * kH, v[3] * kH}, c)};
}

std::vector<Shape> ringLayer(const float* v, const Colour& c)
{
    return {solidShape(ShapeKind::Wedge, {v[0] * kW, v[1] * kH, (v[2] - v[3]) * kH, v[2] * kH, 0, 360}, c)};
}

// Walks ten corners, outer and inner by turns. The first stands at -2.5 steps of 36 degrees, which
// is -90 degrees, so one point lies at the centre's x and one radius less in y.
std::vector<Shape> starLayer(const float* v, const Colour& c)
{
    std::vector<float> corners;
    for (int k = 0; k < 10; ++k) {
        const float r = (k % 2 ? kStarInner : 1.0f) * v[2] * kH;
        const float a = (k - 2.5f) * kStarCornerStep;
        corners.push_back(v[0] * kW + r * std::cos(a));
        corners.push_back(v[1] * kH + r * std::sin(a));
    }
    return {solidShape(ShapeKind::Polygon, std::move(corners), c)};
}

struct LayerKind
{
    const char* Word;
    // How many numbers follow the colour. It may not exceed 6, the length of the array parseLine
    // reads them into, and the function must not index beyond it.
    int Numbers;
    std::vector<Shape> (*Shapes)(const float* v, const Colour& c);
};

const LayerKind kLayerKinds[] = {{"box", 4, boxLayer},         {"cross", 3, crossLayer}, {"saltire", 1, saltireLayer},
                                 {"triangle", 6, triangleLayer}, {"disc", 3, discLayer},   {"oval", 4, ovalLayer},
                                 {"ring", 4, ringLayer},         {"star", 3, starLayer}};

class FlagReader : public RecipeLineReader
{
public:
    FlagReader() : RecipeLineReader(fileName(), 10) {}

    std::map<std::string, Flag> Flags;

protected:
    bool parseLine() override
    {
        const std::string& word = Args[0].Text;
        if (word == "flag")
            return startFlag();
        // This also guards add and the band and union parsers, which use m_current without testing
        // it.
        if (!m_current)
            return fail("'" + word + "' before the first 'flag' line");
        if (word == "across" || word == "down")
            return bands(word == "across");
        if (word == "union")
            return unionLayer();
        for (const LayerKind& kind : kLayerKinds) {
            if (word != kind.Word)
                continue;
            Colour c;
            float v[6] = {};
            // The colour is argument 1 and the numbers start at 2, so a disc line has exactly five
            // arguments with its word.
            if (!colour(1, c) || !numbers(2, kind.Numbers, v) || !noMoreThan(2 + std::size_t(kind.Numbers)))
                return false;
            FlagLayer layer;
            for (const Shape& s : kind.Shapes(v, c))
                layer.Shapes.push_back({s, Placement{}});
            return add(std::move(layer));
        }
        return fail("unknown layer '" + word + "'");
    }

    bool finish() override
    {
        if (!Flags.count(kNeutral))
            return failFile("no neutral flag ('flag --')");
        // The table's countries count from 1; frame 0 belongs to the neutral flag, checked above.
        for (int i = 1; i <= lumora::CountryFlags::COUNT; ++i)
            if (!Flags.count(lumora::CountryFlags::Code(i)))
                return failFile(std::string("no flag for ") + lumora::CountryFlags::Code(i)
                                + ", a country of the client's table");
        return true;
    }

private:
    // The reader keeps a reference to its file's name.
    static const std::string& fileName()
    {
        static const std::string name = "online/flags.txt";
        return name;
    }

    bool startFlag()
    {
        std::string code;
        if (!name(1, code, "a country code") || !noMoreThan(2))
            return false;
        // Index answers 0 for a code it does not know. The neutral name is let through first, as
        // it stands for no country.
        if (code != kNeutral && lumora::CountryFlags::Index(code.c_str()) == 0)
            return fail("'" + code + "' is no country of the client's table");
        // Must come before the lookup below, which would hand back the existing flag and add the
        // new layers to it.
        if (Flags.count(code))
            return fail("a second flag for " + code);
        // The lookup creates the entry. A std::map never moves its elements, so the pointer stays
        // good while more flags are added.
        m_current = &Flags[code];
        m_current->Line = Line;
        return true;
    }

    bool numbers(std::size_t first, int count, float* out)
    {
        for (int i = 0; i < count; ++i)
            if (!number(first + std::size_t(i), out[i], "a place or size"))
                return false;
        return true;
    }

    bool unionLayer()
    {
        float v[4] = {};
        if (!numbers(1, 4, v) || !noMoreThan(5))
            return false;
        FlagLayer layer;
        // The area is in whole pixels, and the shapes are built from the rounded size so that they
        // fill it exactly. Half the flag each way, 39 x 26.5, becomes 39 x 27.
        layer.Area = {int(std::lround(v[0] * kW)), int(std::lround(v[1] * kH)), int(std::lround(v[2] * kW)),
                      int(std::lround(v[3] * kH))};
        for (const Shape& s : unionShapes(float(layer.Area.Width), float(layer.Area.Height)))
            layer.Shapes.push_back({s, Placement{}});
        return add(std::move(layer));
    }

    // Bands of equal share, or of the share a number before a colour gives.
    // Each band reaches the far edge, so that the next one's edge lies over
    // it and no seam shows through.
    bool bands(bool across)
    {
        std::vector<std::pair<float, Colour>> list;
        float total = 0;
        for (std::size_t i = 1; i < Args.size(); ++i) {
            float share = 1;
            // Anything that does not start with '#' is taken as a share, and the colour must
            // follow it. A band without a number counts as 1.
            if (Args[i].Text[0] != '#') {
                if (!positive(i, share, "a band's share"))
                    return false;
                ++i;
            }
            Colour c;
            if (!colour(i, c))
                return false;
            list.emplace_back(share, c);
            total += share;
        }
        if (list.size() < 2)
            return fail("'" + Args[0].Text + "' needs two bands or more");
        FlagLayer layer;
        // The shares are divided by their total, so they need not add up to 1. Shares 1, 2, 1 on
        // 'across' start at 0, 0.25 and 0.75, giving bands at y 0, 13.25 and 39.75 that all reach
        // down to 53.
        float at = 0;
        for (const auto& [share, c] : list) {
            const std::vector<float> box = across ? std::vector<float>{0, at * kH, kW, kH - at * kH}
                                                  : std::vector<float>{at * kW, 0, kW - at * kW, kH};
            layer.Shapes.push_back({solidShape(ShapeKind::Box, box, c), Placement{}});
            at += share / total;
        }
        return add(std::move(layer));
    }

    bool add(FlagLayer layer)
    {
        m_current->Layers.push_back(std::move(layer));
        return true;
    }

    Flag* m_current = nullptr;
};

// Starts from pixels that are zero in all four channels, which is what stays wherever no layer
// draws.
RgbaImage drawFlag(const Flag& flag)
{
    RgbaImage image;
    image.Width = kFlagWidth;
    image.Height = kFlagHeight;
    image.Pixels.assign(std::size_t(kFlagWidth) * kFlagHeight * 4, 0);
    for (const FlagLayer& layer : flag.Layers)
        drawShapes(image, layer.Area, 1, layer.Shapes);
    return image;
}

} // namespace

bool drawFlags(const std::string& recipe, std::vector<RgbaImage>& frames, std::string& error)
{
    FlagReader reader;
    if (!reader.readAll(recipe, error))
        return false;
    // Cleared only after the recipe was read, so a malformed recipe leaves the caller's frames
    // alone. When two flags are alike, frames keeps the pictures made before the second one.
    frames.clear();
    // Keyed by the pixels rather than the recipe's words, so two flags written differently but
    // drawn the same are caught too.
    std::map<std::vector<std::uint8_t>, std::string> drawn;
    for (int frame = 0; frame <= lumora::CountryFlags::COUNT; ++frame) {
        const std::string code = frame == lumora::CountryFlags::NEUTRAL_FRAME ? kNeutral
                                                                              : lumora::CountryFlags::Code(frame);
        RgbaImage image = drawFlag(reader.Flags[code]);
        // When the pixels are already in the map nothing is inserted, and 'same' points to the
        // flag drawn earlier. Otherwise the map holds its own copy, which is why the image can be
        // moved away below.
        const auto [same, fresh] = drawn.emplace(image.Pixels, code);
        if (!fresh) {
            error = "online/flags.txt:" + std::to_string(reader.Flags[code].Line) + ": the flag of " + code +
                    " is the flag of " + same->second;
            return false;
        }
        frames.push_back(std::move(image));
    }
    return true;
}

} // namespace contentgen
