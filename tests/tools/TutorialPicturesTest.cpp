// The tutorial and help pictures (content/sprites/tutorial_*.sprite): their
// texts, each measured by drawing it alone as the generator draws it, never
// lie over one another, in the row where a level blinks its prompt to tap,
// across the picture's frame or under the help page's buttons, and no
// shape reaches into a word without holding it whole;
// the "how to play" picture shows the pad's controls where the game's pad
// has them.

#include "ProjectSprites.h"
#include "TutorialRecipes.h"

#include "common/input/PadLayout.h"
#include "states/BlinkingPrompts.h"
#include "states/menu/HelpPageLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::DrawnShape;

struct Picture
{
    std::string name;
    std::vector<DrawnShape> texts;
};

const std::vector<Picture>& pictures()
{
    static const std::vector<Picture> measured = [] {
        std::vector<Picture> found;
        for (const test::TutorialPicture& picture : test::tutorialPictures()) {
            found.push_back({picture.recipe, picture.textBoxes()});
            for (const DrawnShape& text : found.back().texts)
                EXPECT_TRUE(text.paints()) << picture.recipe << ": \"" << text.text << "\" paints nothing";
        }
        return found;
    }();
    return measured;
}

TEST(TutorialPictures, NoTextLiesOverAnotherOrInTheRowOfTheTapPrompt)
{
    ASSERT_GE(pictures().size(), 7u) << "the junkyard's and the help's pictures";
    for (const Picture& picture : pictures()) {
        SCOPED_TRACE(picture.name);
        EXPECT_FALSE(picture.texts.empty());
        for (std::size_t i = 0; i < picture.texts.size(); ++i) {
            const DrawnShape& a = picture.texts[i];
            EXPECT_TRUE(a.bottom <= TUTORIAL_PROMPT_ROW_TOP || a.top >= TUTORIAL_PROMPT_ROW_BOTTOM)
                << a << " lies in the prompt's row";
            for (std::size_t j = i + 1; j < picture.texts.size(); ++j)
                EXPECT_FALSE(a.overlaps(picture.texts[j])) << a << " over " << picture.texts[j];
        }
    }
}

// Each picture frames the 480 x 320 screen 12 pixels inside its edges; a text
// that crosses the frame runs off what a player can read. The help page
// paints its back button and arrows in its bottom row, left of the next
// arrow's right edge.
TEST(TutorialPictures, EveryTextStaysInsideTheFrameAndOutOfTheHelpPagesButtons)
{
    const float FRAME_LEFT = 12, FRAME_TOP = 12, FRAME_RIGHT = 468, FRAME_BOTTOM = 308;
    for (const Picture& picture : pictures()) {
        SCOPED_TRACE(picture.name);
        for (const DrawnShape& text : picture.texts) {
            EXPECT_TRUE(text.left >= FRAME_LEFT && text.top >= FRAME_TOP && text.right <= FRAME_RIGHT
                        && text.bottom <= FRAME_BOTTOM)
                << text << " crosses the frame";
            EXPECT_FALSE(text.left <= HelpPageLayout::NEXT_RIGHT && text.bottom > HelpPageLayout::ROW_TOP)
                << text << " lies under the help page's buttons";
        }
    }
}

// A shape either holds a text whole (a panel, a badge, the frame behind the
// words) or keeps off its letters: a bubble, an arrow or a figure drawn over
// a word blurs it. A button beside its label may touch the label's edge.
TEST(TutorialPictures, NoShapeIsDrawnOverALetterOfATextItDoesNotHoldWhole)
{
    // Pixels painted by both a text and a shape beside it, at most.
    const int TOUCHING = 4;
    for (const test::TutorialPicture& picture : test::tutorialPictures()) {
        SCOPED_TRACE(picture.recipe);
        ASSERT_EQ(picture.parsed.ModuleArt.size(), 1u) << "one module, the screen";
        struct Drawn
        {
            DrawnShape box;
            std::vector<bool> painted;
            std::uint32_t width = 0;
        };
        std::vector<Drawn> shapes;
        picture.forEachShapeDrawn([&](const PlacedShape& shape, const RgbaImage& alone, int density) {
            Drawn drawn;
            drawn.box.text = shape.Form.Text;
            drawn.box.isText = shape.Form.Kind == ShapeKind::Text;
            drawn.width = alone.Width;
            drawn.painted.resize(std::size_t(alone.Width) * alone.Height);
            for (std::uint32_t y = 0; y < alone.Height; ++y)
                for (std::uint32_t x = 0; x < alone.Width; ++x)
                    if (alone.Pixels[(std::size_t(y) * alone.Width + x) * 4 + 3] > 0) {
                        drawn.painted[std::size_t(y) * alone.Width + x] = true;
                        drawn.box.left = std::min(drawn.box.left, float(x) / density);
                        drawn.box.top = std::min(drawn.box.top, float(y) / density);
                        drawn.box.right = std::max(drawn.box.right, float(x + 1) / density);
                        drawn.box.bottom = std::max(drawn.box.bottom, float(y + 1) / density);
                    }
            shapes.push_back(std::move(drawn));
        });
        for (const Drawn& text : shapes) {
            if (!text.box.isText)
                continue;
            for (const Drawn& shape : shapes) {
                const DrawnShape& a = text.box;
                const DrawnShape& b = shape.box;
                if (b.isText || !b.paints())
                    continue;
                if (b.left <= a.left && b.top <= a.top && b.right >= a.right && b.bottom >= a.bottom)
                    continue;
                int both = 0;
                for (std::size_t i = 0; i < text.painted.size(); ++i)
                    both += text.painted[i] && shape.painted[i] ? 1 : 0;
                EXPECT_LE(both, TOUCHING) << b << " is drawn over " << a;
            }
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
                                        [&control](const DrawnShape& b) { return b.text == control.label; });
        ASSERT_NE(label, howToPlay->texts.end()) << "no label";
        const auto distance = [&label](const PadLayout::Place& p) {
            return std::hypot(label->centreX() - p.x, label->centreY() - p.y);
        };
        for (const Control& other : controls)
            if (&other != &control) {
                EXPECT_LT(distance(control.place), distance(other.place))
                    << *label << " is nearer the pad's " << other.label;
            }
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
