// The tutorial and help pictures (content/sprites/tutorial_*.sprite): their
// texts, each measured by drawing it alone as the generator draws it, never
// lie over one another nor in the row where a level blinks its prompt to tap;
// the "how to play" picture shows the pad's controls where the game's pad
// has them.

#include "contentgen/SpriteRecipe.h"

#include "ProjectSprites.h"

#include "common/input/PadLayout.h"
#include "states/BlinkingPrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

struct TextBox
{
    std::string text;
    float left, top, right, bottom;

    bool overlaps(const TextBox& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
    float centreX() const { return (left + right) / 2; }
    float centreY() const { return (top + bottom) / 2; }
};

std::ostream& operator<<(std::ostream& out, const TextBox& b)
{
    return out << '"' << b.text << "\" " << b.left << ' ' << b.top << ' ' << b.right << ' ' << b.bottom;
}

struct Picture
{
    std::string name;
    std::vector<TextBox> texts;
};

// Every text of the recipe's modules, by the pixels it paints alone, in the
// units of its module (a tutorial picture's one module is the screen).
std::vector<TextBox> textBoxes(const SpriteRecipe& recipe)
{
    std::vector<TextBox> boxes;
    for (std::size_t m = 0; m < recipe.ModuleArt.size(); ++m) {
        const PixelRect& area = recipe.ModulePixels[m];
        const int density = recipe.Densities[recipe.Data.Modules[m].Image];
        for (const PlacedShape& shape : recipe.ModuleArt[m]) {
            if (shape.Form.Kind != ShapeKind::Text)
                continue;
            RgbaImage alone;
            alone.Width = static_cast<std::uint32_t>(area.Width);
            alone.Height = static_cast<std::uint32_t>(area.Height);
            alone.Pixels.assign(std::size_t(alone.Width) * alone.Height * 4, 0);
            drawShapes(alone, {0, 0, area.Width, area.Height}, density, {shape});
            TextBox box{shape.Form.Text, 1e9f, 1e9f, -1e9f, -1e9f};
            for (std::uint32_t y = 0; y < alone.Height; ++y)
                for (std::uint32_t x = 0; x < alone.Width; ++x)
                    if (alone.Pixels[(std::size_t(y) * alone.Width + x) * 4 + 3] > 0) {
                        box.left = std::min(box.left, float(x) / density);
                        box.top = std::min(box.top, float(y) / density);
                        box.right = std::max(box.right, float(x + 1) / density);
                        box.bottom = std::max(box.bottom, float(y + 1) / density);
                    }
            EXPECT_LT(box.left, box.right) << "\"" << box.text << "\" paints nothing";
            boxes.push_back(box);
        }
    }
    return boxes;
}

const std::vector<Picture>& pictures()
{
    static const std::vector<Picture> read = [] {
        std::vector<Picture> found;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(CONTENT_DIR) + "/sprites")) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("tutorial_", 0) != 0 || entry.path().extension() != ".sprite")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            SpriteRecipe recipe;
            std::string error;
            EXPECT_TRUE(parseSpriteRecipe(text.str(), name, recipe, error)) << error;
            found.push_back({name, textBoxes(recipe)});
        }
        std::sort(found.begin(), found.end(), [](const Picture& a, const Picture& b) { return a.name < b.name; });
        return found;
    }();
    return read;
}

TEST(TutorialPictures, NoTextLiesOverAnotherOrInTheRowOfTheTapPrompt)
{
    ASSERT_GE(pictures().size(), 7u) << "the junkyard's and the help's pictures";
    for (const Picture& picture : pictures()) {
        SCOPED_TRACE(picture.name);
        EXPECT_FALSE(picture.texts.empty());
        for (std::size_t i = 0; i < picture.texts.size(); ++i) {
            const TextBox& a = picture.texts[i];
            EXPECT_TRUE(a.bottom <= TUTORIAL_PROMPT_ROW_TOP || a.top >= TUTORIAL_PROMPT_ROW_BOTTOM)
                << a << " lies in the prompt's row";
            for (std::size_t j = i + 1; j < picture.texts.size(); ++j)
                EXPECT_FALSE(a.overlaps(picture.texts[j])) << a << " over " << picture.texts[j];
        }
    }
}

// The pad's controls, where the game's pad has them.
struct Control
{
    const char* label;
    PadLayout::Place place;
};

std::vector<Control> padControls()
{
    return {{"MOVE", {PadLayout::STICK_CENTRE_X, PadLayout::STICK_CENTRE_Y}},
            {"PAUSE", {PadLayout::PAUSE_CENTRE_X, PadLayout::PAUSE_CENTRE_Y}},
            {"JUMP", PadLayout::ActionButtonPlace(PadLayout::JUMP_SECTOR_MIDDLE_DEGREES)},
            {"SHOOT", PadLayout::ActionButtonPlace(PadLayout::SHOOT_SECTOR_MIDDLE_DEGREES)},
            {"WHIP", PadLayout::ActionButtonPlace(PadLayout::WHIP_SECTOR_MIDDLE_DEGREES)}};
}

TEST(TutorialPictures, HowToPlayLabelsEachControlOfThePadNearestWhereThePadHasIt)
{
    const auto howToPlay = std::find_if(pictures().begin(), pictures().end(),
                                        [](const Picture& p) { return p.name == "tutorial_01.sprite"; });
    ASSERT_NE(howToPlay, pictures().end());
    const std::vector<Control> controls = padControls();
    for (const Control& control : controls) {
        SCOPED_TRACE(control.label);
        const auto label = std::find_if(howToPlay->texts.begin(), howToPlay->texts.end(),
                                        [&control](const TextBox& b) { return b.text == control.label; });
        ASSERT_NE(label, howToPlay->texts.end()) << "no label";
        const auto distance = [&label](const PadLayout::Place& p) {
            return std::hypot(label->centreX() - p.x, label->centreY() - p.y);
        };
        for (const Control& other : controls)
            if (&other != &control)
                EXPECT_LT(distance(control.place), distance(other.place))
                    << *label << " is nearer the pad's " << other.label;
    }
}

TEST(TutorialPictures, HowToPlayShowsEachButtonInItsColourWhereThePadHasIt)
{
    const auto file = test::projectData().find("2d/tutorial_01.png");
    ASSERT_NE(file, test::projectData().end());
    const RgbaImage page = test::decodePng(file->second);
    ASSERT_GE(page.Width, 480u);
    ASSERT_GE(page.Height, 320u);
    // A few pixels off the middle, clear of a label or a mark drawn there.
    const auto pixel = [&page](PadLayout::Place p, float dx, float dy) {
        const auto x = static_cast<std::size_t>(p.x + dx), y = static_cast<std::size_t>(p.y + dy);
        return &page.Pixels[(y * page.Width + x) * 4];
    };
    const auto green = [](const std::uint8_t* c) { return c[1] > c[0] + 40 && c[1] > c[2] + 40; };
    const auto red = [](const std::uint8_t* c) { return c[0] > c[1] + 60 && c[0] > c[2] + 60; };
    const auto purple = [](const std::uint8_t* c) { return c[2] > c[1] + 40 && c[0] > c[1] + 20; };
    const struct
    {
        const char* name;
        float degrees;
        bool (*colour)(const std::uint8_t*);
    } buttons[] = {{"jump", PadLayout::JUMP_SECTOR_MIDDLE_DEGREES, +green},
                   {"shoot", PadLayout::SHOOT_SECTOR_MIDDLE_DEGREES, +red},
                   {"whip", PadLayout::WHIP_SECTOR_MIDDLE_DEGREES, +purple}};
    for (const auto& button : buttons) {
        SCOPED_TRACE(button.name);
        const PadLayout::Place place = PadLayout::ActionButtonPlace(button.degrees);
        for (const auto& d : {std::make_pair(0.0f, -20.0f), std::make_pair(0.0f, 20.0f), std::make_pair(20.0f, 8.0f)})
            EXPECT_TRUE(button.colour(pixel(place, d.first, d.second))) << d.first << " " << d.second;
    }
}

} // namespace
