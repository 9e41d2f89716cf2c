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
struct Layer
{
    PixelRect Area{0, 0, kFlagWidth, kFlagHeight};
    std::vector<PlacedShape> Shapes;
};

struct Flag
{
    int Line = 0;
    std::vector<Layer> Layers;
};

// A diagonal cross over a w x h area; the bars run past the corners so that
// their round ends fall outside.
std::vector<Shape> saltire(float w, float h, float weight, const Colour& c)
{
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
    for (const Shape& s : saltire(w, h, h * 0.2f, white))
        shapes.push_back(s);
    for (const Shape& s : saltire(w, h, h * 0.07f, red))
        shapes.push_back(s);
    shapes.push_back(solidShape(ShapeKind::Box, {0, h * 0.333f, w, h * 0.334f}, white));
    shapes.push_back(solidShape(ShapeKind::Box, {w / 2 - h * 0.167f, 0, h * 0.334f, h}, white));
    shapes.push_back(solidShape(ShapeKind::Box, {0, h * 0.4f, w, h * 0.2f}, red));
    shapes.push_back(solidShape(ShapeKind::Box, {w / 2 - h * 0.1f, 0, h * 0.2f, h}, red));
    return shapes;
}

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
        if (!m_current)
            return fail("'" + word + "' before the first 'flag' line");
        const float w = kFlagWidth, h = kFlagHeight;
        Layer layer;
        Colour c;
        float v[6] = {};
        if (word == "across" || word == "down")
            return bands(word == "across");
        if (word == "union") {
            if (!numbers(1, 4, v) || !noMoreThan(5))
                return false;
            layer.Area = {int(std::lround(v[0] * w)), int(std::lround(v[1] * h)), int(std::lround(v[2] * w)),
                          int(std::lround(v[3] * h))};
            for (const Shape& s : unionShapes(float(layer.Area.Width), float(layer.Area.Height)))
                layer.Shapes.push_back({s, Placement{}});
            return add(std::move(layer));
        }
        if (!colour(1, c))
            return false;
        std::vector<Shape> shapes;
        if (word == "box") {
            if (!numbers(2, 4, v) || !noMoreThan(6))
                return false;
            shapes.push_back(solidShape(ShapeKind::Box, {v[0] * w, v[1] * h, v[2] * w, v[3] * h}, c));
        } else if (word == "cross") {
            if (!numbers(2, 3, v) || !noMoreThan(5))
                return false;
            const float t = v[2] * h;
            shapes.push_back(solidShape(ShapeKind::Box, {0, v[1] * h - t / 2, w, t}, c));
            shapes.push_back(solidShape(ShapeKind::Box, {v[0] * w - t / 2, 0, t, h}, c));
        } else if (word == "saltire") {
            if (!numbers(2, 1, v) || !noMoreThan(3))
                return false;
            shapes = saltire(w, h, v[0] * h, c);
        } else if (word == "triangle") {
            if (!numbers(2, 6, v) || !noMoreThan(8))
                return false;
            shapes.push_back(solidShape(ShapeKind::Polygon,
                                   {v[0] * w, v[1] * h, v[2] * w, v[3] * h, v[4] * w, v[5] * h}, c));
        } else if (word == "disc") {
            if (!numbers(2, 3, v) || !noMoreThan(5))
                return false;
            shapes.push_back(solidShape(ShapeKind::Circle, {v[0] * w, v[1] * h, v[2] * h}, c));
        } else if (word == "oval") {
            if (!numbers(2, 4, v) || !noMoreThan(6))
                return false;
            shapes.push_back(solidShape(ShapeKind::Ellipse, {v[0] * w, v[1] * h, v[2] * h, v[3] * h}, c));
        } else if (word == "ring") {
            if (!numbers(2, 4, v) || !noMoreThan(6))
                return false;
            shapes.push_back(
                solidShape(ShapeKind::Wedge, {v[0] * w, v[1] * h, (v[2] - v[3]) * h, v[2] * h, 0, 360}, c));
        } else if (word == "star") {
            if (!numbers(2, 3, v) || !noMoreThan(5))
                return false;
            std::vector<float> corners;
            for (int k = 0; k < 10; ++k) {
                const float r = (k % 2 ? kStarInner : 1.0f) * v[2] * h;
                const float a = (k - 2.5f) * kStarCornerStep;
                corners.push_back(v[0] * w + r * std::cos(a));
                corners.push_back(v[1] * h + r * std::sin(a));
            }
            shapes.push_back(solidShape(ShapeKind::Polygon, std::move(corners), c));
        } else {
            return fail("unknown layer '" + word + "'");
        }
        for (const Shape& s : shapes)
            layer.Shapes.push_back({s, Placement{}});
        return add(std::move(layer));
    }

    bool finish() override
    {
        if (!Flags.count(kNeutral))
            return failFile("no neutral flag ('flag --')");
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
        if (code != kNeutral && lumora::CountryFlags::Index(code.c_str()) == 0)
            return fail("'" + code + "' is no country of the client's table");
        if (Flags.count(code))
            return fail("a second flag for " + code);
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

    // Bands of equal share, or of the share a number before a colour gives.
    // Each band reaches the far edge, so that the next one's edge lies over
    // it and no seam shows through.
    bool bands(bool across)
    {
        std::vector<std::pair<float, Colour>> list;
        float total = 0;
        for (std::size_t i = 1; i < Args.size(); ++i) {
            float share = 1;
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
        Layer layer;
        const float w = kFlagWidth, h = kFlagHeight;
        float at = 0;
        for (const auto& [share, c] : list) {
            const std::vector<float> box =
                across ? std::vector<float>{0, at * h, w, h - at * h} : std::vector<float>{at * w, 0, w - at * w, h};
            layer.Shapes.push_back({solidShape(ShapeKind::Box, box, c), Placement{}});
            at += share / total;
        }
        return add(std::move(layer));
    }

    bool add(Layer layer)
    {
        m_current->Layers.push_back(std::move(layer));
        return true;
    }

    Flag* m_current = nullptr;
};

RgbaImage drawFlag(const Flag& flag)
{
    RgbaImage image;
    image.Width = kFlagWidth;
    image.Height = kFlagHeight;
    image.Pixels.assign(std::size_t(kFlagWidth) * kFlagHeight * 4, 0);
    for (const Layer& layer : flag.Layers)
        drawShapes(image, layer.Area, 1, layer.Shapes);
    return image;
}

} // namespace

bool drawFlags(const std::string& recipe, std::vector<RgbaImage>& frames, std::string& error)
{
    FlagReader reader;
    if (!reader.readAll(recipe, error))
        return false;
    frames.clear();
    std::map<std::vector<std::uint8_t>, std::string> drawn;
    for (int frame = 0; frame <= lumora::CountryFlags::COUNT; ++frame) {
        const std::string code = frame == lumora::CountryFlags::NEUTRAL_FRAME ? kNeutral
                                                                              : lumora::CountryFlags::Code(frame);
        RgbaImage image = drawFlag(reader.Flags[code]);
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
