#pragma once

// The tutorial and help pictures' recipes (content/sprites/tutorial_*.sprite),
// read once per process: the words each picture shows, and what each of its
// shapes paints, measured by drawing the shape alone as the generator draws
// it, in pixels of the 480 x 320 screen the picture covers texel for pixel.

#include "contentgen/SpriteRecipe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// A shape's painted pixels: their bounding box, and the shape's text if it
// is one.
struct DrawnShape
{
    std::string text;
    bool isText = false;
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;

    bool paints() const { return left < right; }
    bool overlaps(const DrawnShape& o) const
    {
        return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
    }
    float centreX() const { return (left + right) / 2; }
    float centreY() const { return (top + bottom) / 2; }
    float area() const { return paints() ? (right - left) * (bottom - top) : 0.0f; }
};

inline std::ostream& operator<<(std::ostream& out, const DrawnShape& b)
{
    return out << (b.isText ? "\"" + b.text + "\"" : std::string("a shape")) << " " << b.left << ' ' << b.top << ' '
               << b.right << ' ' << b.bottom;
}

struct TutorialPicture
{
    std::string recipe; // "tutorial_05.sprite"
    std::string image;  // the PNG it writes, "tutorial_05.png"
    contentgen::SpriteRecipe parsed;

    // The texts, in the recipe's order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> found;
        for (const auto& module : parsed.ModuleArt)
            for (const contentgen::PlacedShape& shape : module)
                if (shape.Form.Kind == contentgen::ShapeKind::Text)
                    found.push_back(shape.Form.Text);
        return found;
    }

    // Whether some text shows the word whole (not inside a longer word).
    bool shows(const std::string& word) const
    {
        for (const std::string& text : texts()) {
            std::string cleaned = text;
            for (char& c : cleaned)
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    c = ' ';
            std::istringstream words(cleaned);
            std::string w;
            while (words >> w)
                if (w == word)
                    return true;
        }
        return false;
    }

    // Every shape of its modules drawn alone, with the pixels it paints (alpha
    // above 0), in the units of its module, which for these pictures is the
    // screen.
    void forEachShapeDrawn(const std::function<void(const contentgen::PlacedShape&, const contentgen::RgbaImage&,
                                                    int density)>& seen) const
    {
        for (std::size_t m = 0; m < parsed.ModuleArt.size(); ++m) {
            const contentgen::PixelRect& area = parsed.ModulePixels[m];
            const int density = parsed.Densities[parsed.Data.Modules[m].Image];
            for (const contentgen::PlacedShape& shape : parsed.ModuleArt[m]) {
                contentgen::RgbaImage alone;
                alone.Width = static_cast<std::uint32_t>(area.Width);
                alone.Height = static_cast<std::uint32_t>(area.Height);
                alone.Pixels.assign(std::size_t(alone.Width) * alone.Height * 4, 0);
                contentgen::drawShapes(alone, {0, 0, area.Width, area.Height}, density, {shape});
                seen(shape, alone, density);
            }
        }
    }

    std::vector<DrawnShape> drawnShapes(bool textsOnly = false) const
    {
        std::vector<DrawnShape> boxes;
        forEachShapeDrawn([&](const contentgen::PlacedShape& shape, const contentgen::RgbaImage& alone, int density) {
            const bool isText = shape.Form.Kind == contentgen::ShapeKind::Text;
            if (textsOnly && !isText)
                return;
            DrawnShape box;
            box.text = shape.Form.Text;
            box.isText = isText;
            for (std::uint32_t y = 0; y < alone.Height; ++y)
                for (std::uint32_t x = 0; x < alone.Width; ++x)
                    if (alone.Pixels[(std::size_t(y) * alone.Width + x) * 4 + 3] > 0) {
                        box.left = std::min(box.left, float(x) / density);
                        box.top = std::min(box.top, float(y) / density);
                        box.right = std::max(box.right, float(x + 1) / density);
                        box.bottom = std::max(box.bottom, float(y + 1) / density);
                    }
            boxes.push_back(box);
        });
        return boxes;
    }

    std::vector<DrawnShape> textBoxes() const { return drawnShapes(true); }
};

// Every tutorial recipe, by name.
inline const std::vector<TutorialPicture>& tutorialPictures()
{
    static const std::vector<TutorialPicture> read = [] {
        std::vector<TutorialPicture> found;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(CONTENT_DIR) + "/sprites")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("tutorial_", 0) != 0 || entry.path().extension() != ".sprite")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            TutorialPicture picture;
            picture.recipe = name;
            std::string error;
            EXPECT_TRUE(contentgen::parseSpriteRecipe(text.str(), name, picture.parsed, error)) << error;
            if (!picture.parsed.Data.Images.empty())
                picture.image = picture.parsed.Data.Images.front().Name;
            found.push_back(std::move(picture));
        }
        std::sort(found.begin(), found.end(),
                  [](const TutorialPicture& a, const TutorialPicture& b) { return a.recipe < b.recipe; });
        return found;
    }();
    return read;
}

// The recipe of the picture the game loads by that path ("data/2d/
// tutorial_05.png"), or null.
inline const TutorialPicture* tutorialPictureOf(const std::string& path)
{
    const std::string file = path.substr(path.rfind('/') + 1);
    for (const TutorialPicture& picture : tutorialPictures())
        if (picture.image == file)
            return &picture;
    return nullptr;
}

} // namespace test
