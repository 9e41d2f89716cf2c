// The button pictures the fonts put into text and the menu sprite's back and
// dialog buttons, as the generator writes them from the project's content,
// painted where and as the game paints them; the worm jar's yes captions
// spelt as the menus' yes.

#include "contentgen/SpriteRecipe.h"
#include "contentgen/SpriteWriter.h"
#include "contentgen/StringTable.h"

#include "ContentTestSupport.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

const test::LoadedSprite& buttons()
{
    static const test::LoadedSprite loaded = test::loadProjectSprite("2d/botton.bsprite");
    return loaded;
}

using test::menu;

// The design screen with a margin, one pixel per design pixel.
test::Canvas paintOnScreen(const test::LoadedSprite& s, int frame, int x, int y, int flags)
{
    test::Canvas canvas(-100, -100, 1480, 920, 1);
    test::SoftwarePainter(s.Sprite, s.Sheets).paintFrame(canvas, frame, x, y, flags);
    return canvas;
}

struct Box
{
    float left, top, right, bottom;
};

// The box holding every painted pixel, and how many there are.
Box paintedBox(const test::Canvas& canvas, int& covered)
{
    Box box{1e9f, 1e9f, -1e9f, -1e9f};
    covered = 0;
    for (int y = 0; y < canvas.Height; ++y)
        for (int x = 0; x < canvas.Width; ++x)
            if (canvas.at(x, y)[3] > 0) {
                ++covered;
                box = {std::min(box.left, canvas.unitX(x)), std::min(box.top, canvas.unitY(y)),
                       std::max(box.right, canvas.unitX(x)), std::max(box.bottom, canvas.unitY(y))};
            }
    return box;
}

void expectInside(const Box& inner, const Box& outer)
{
    EXPECT_GE(inner.left, outer.left);
    EXPECT_GE(inner.top, outer.top);
    EXPECT_LE(inner.right, outer.right);
    EXPECT_LE(inner.bottom, outer.bottom);
}

TEST(ButtonPictures, SixPicturesFromTheOriginAtTheScaleTheFontsMeasureThem)
{
    const test::LoadedSprite& s = buttons();
    ASSERT_EQ(checkSprite(s.Sprite), "");
    // A font advances by a picture's box, unscaled, and paints it at the
    // sprite's scale: the two agree only at one unit per design pixel.
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_GE(s.Sprite.Frames.size(), 6u);
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        const SpriteFrame& f = s.Sprite.Frames[frame];
        EXPECT_EQ(f.MinX, 0) << "the picture starts at the pen";
        EXPECT_EQ(f.MinY, 0);
        // About the height of a row of text, which the font centres it on.
        EXPECT_GE(f.MaxX, 30);
        EXPECT_LE(f.MaxX, 60);
        EXPECT_GE(f.MaxY, 30);
        EXPECT_LE(f.MaxY, 60);
        int covered = 0;
        const Box painted = paintedBox(paintOnScreen(s, frame, 0, 0, 0), covered);
        EXPECT_GT(covered, f.MaxX * f.MaxY / 2);
        expectInside(painted, {0, 0, float(f.MaxX), float(f.MaxY)});
    }
}

TEST(ButtonPictures, EachFrameShowsItsButtonsColour)
{
    // Frames 0 E, 1 D, 2 X, 3 A, 4 Y, 5 B; the face buttons in their pad
    // colours, the other two grey. Sampled left of the letter.
    enum Hue { Grey, Blue, Green, Yellow, Red };
    const Hue hues[6] = {Grey, Grey, Blue, Green, Yellow, Red};
    for (int frame = 0; frame < 6; ++frame) {
        SCOPED_TRACE(frame);
        const test::Canvas canvas = paintOnScreen(buttons(), frame, 0, 0, 0);
        const SpriteFrame& f = buttons().Sprite.Frames[frame];
        const std::uint8_t* p = canvas.atUnit(f.MaxX * 0.2f, f.MaxY * 0.5f);
        const int r = p[0], g = p[1], b = p[2];
        EXPECT_GT(p[3], 200);
        switch (hues[frame]) {
        case Grey: EXPECT_LT(std::max({r, g, b}) - std::min({r, g, b}), 40); break;
        case Blue: EXPECT_GT(b, r + 40); break;
        case Green: EXPECT_GT(g, r + 40); EXPECT_GT(g, b + 40); break;
        case Yellow: EXPECT_GT(std::min(r, g), b + 60); break;
        case Red: EXPECT_GT(r, g + 60); EXPECT_GT(r, b + 60); break;
        }
    }
}

TEST(MenuSprite, TheBackButtonLiesWhereAFingerPressesIt)
{
    const test::LoadedSprite& s = menu();
    ASSERT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "units are design pixels";
    ASSERT_GE(s.Sprite.Frames.size(), 14u);
    // Painted at (120, 580); pressed while a finger is in design x 100 to
    // 257.5 and y 562.5 to 720.
    const Box pressRegion{100, 562.5f, 257.5f, 720};
    int normalCovered = 0, pressedCovered = 0;
    const test::Canvas normal = paintOnScreen(s, 0, 120, 580, 0), pressed = paintOnScreen(s, 1, 120, 580, 0);
    expectInside(paintedBox(normal, normalCovered), pressRegion);
    expectInside(paintedBox(pressed, pressedCovered), pressRegion);
    EXPECT_GT(normalCovered, 60 * 60);
    EXPECT_GT(pressedCovered, 60 * 60);
    EXPECT_FALSE(normal == pressed) << "pressing shows";
}

TEST(MenuSprite, DialogButtonsPaintedMirroredFillTheirTouchRectangleUnderTheLabel)
{
    const test::LoadedSprite& s = menu();
    // The dialog's buttons for one, two and three rows: label at (620, y);
    // touch rectangle (470, y - 35, 770, y + 70); the picture painted
    // mirrored at (770, y - 30).
    for (int y : {490, 360, 510, 410, 570}) {
        SCOPED_TRACE(y);
        const Box touch{470, float(y - 35), 770, float(y + 70)};
        for (int frame : {12, 13}) {
            int covered = 0;
            const test::Canvas canvas = paintOnScreen(s, frame, 770, y - 30, 0x01);
            const Box painted = paintedBox(canvas, covered);
            expectInside(painted, touch);
            EXPECT_GT(covered, 300 * 100 * 3 / 4) << "frame " << frame << " fills the rectangle";
            // Under the label's middle (a row of about 44 below y) the button
            // is opaque and not yellow, the label's colour.
            const std::uint8_t* under = canvas.atUnit(620, y + 22.0f);
            EXPECT_EQ(under[3], 255) << "frame " << frame;
            EXPECT_GT(under[2] + 40, std::min(under[0], under[1])) << "frame " << frame << " is yellowish";
        }
        EXPECT_FALSE(paintOnScreen(s, 12, 770, y - 30, 1) == paintOnScreen(s, 13, 770, y - 30, 1))
            << "the selected button looks different";
    }
    // The art lies right of the origin: unmirrored at the rectangle's left
    // edge it covers the same rectangle.
    int covered = 0;
    expectInside(paintedBox(paintOnScreen(s, 12, 470, 460, 0), covered), {470, 455, 770, 560});
}

TEST(MenuSprite, TheHelpArrowsLieInTheirTouchZonesAndPointTheirWays)
{
    const test::LoadedSprite& s = menu();
    ASSERT_GE(s.Sprite.Frames.size(), 38u);
    // Painted at (300, 580) and (480, 580); pressed while a finger is in
    // design x 307 to 419.5 and 487 to 599.5, y 562.5 to 720, where frame 1
    // shows instead.
    const struct
    {
        int frame;
        int x;
        Box zone;
        bool right;
    } arrows[] = {{37, 300, {307, 562.5f, 419.5f, 720}, false}, {36, 480, {487, 562.5f, 599.5f, 720}, true}};
    for (const auto& arrow : arrows) {
        SCOPED_TRACE(arrow.frame);
        int covered = 0;
        const test::Canvas canvas = paintOnScreen(s, arrow.frame, arrow.x, 580, 0);
        const Box painted = paintedBox(canvas, covered);
        expectInside(painted, arrow.zone);
        EXPECT_GT(covered, 80 * 80);
        // The white arrow ends bluntly at its tail and in a point at its tip.
        const auto isWhite = [&canvas](int x, int y) {
            const std::uint8_t* p = canvas.at(x, y);
            return p[3] > 200 && std::min({p[0], p[1], p[2]}) > 230;
        };
        int left = canvas.Width, right = -1;
        for (int y = 0; y < canvas.Height; ++y)
            for (int x = 0; x < canvas.Width; ++x)
                if (isWhite(x, y)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GT(right - left, 40);
        const auto height = [&](int x) {
            int count = 0;
            for (int y = 0; y < canvas.Height; ++y)
                count += isWhite(x, y);
            return count;
        };
        const int tail = height(arrow.right ? left + 3 : right - 3);
        const int tip = height(arrow.right ? right - 3 : left + 3);
        EXPECT_GT(tail, 2 * tip) << "tail " << tail << ", tip " << tip;
    }
}

TEST(HelpPictures, SevenNumberedPagesFillTheScreenEachItsOwn)
{
    // The help page draws each sheet texel for pixel over the 480 x 320
    // screen; each page has its number in a badge at the top left.
    std::vector<contentgen::RgbaImage> pages;
    for (const char* name : {"2d/tutorial_01.png", "2d/tutorial_03.png", "2d/tutorial_04.png", "2d/tutorial_05.png",
                             "2d/tutorial_06.png", "2d/tutorial_07.png", "2d/tutorial_08.png"}) {
        SCOPED_TRACE(name);
        const auto file = test::projectData().find(name);
        ASSERT_NE(file, test::projectData().end());
        pages.push_back(test::decodePng(file->second));
        const contentgen::RgbaImage& page = pages.back();
        ASSERT_GE(page.Width, 480u);
        ASSERT_GE(page.Height, 320u);
        const auto pixel = [&page](int x, int y) { return &page.Pixels[(std::size_t(y) * page.Width + x) * 4]; };
        int opaque = 0;
        for (int y = 0; y < 320; y += 4)
            for (int x = 0; x < 480; x += 4)
                opaque += pixel(x, y)[3] == 255;
        EXPECT_EQ(opaque, 120 * 80) << "no hole over the screen";
        if (pages.size() > 1) {
            // The badge's white ring and digit.
            int white = 0;
            for (int y = 18; y < 82; ++y)
                for (int x = 18; x < 82; ++x)
                    white += std::min({pixel(x, y)[0], pixel(x, y)[1], pixel(x, y)[2]}) > 220;
            EXPECT_GT(white, 400);
        }
    }
    for (std::size_t i = 1; i < pages.size(); ++i)
        EXPECT_NE(pages[i].Pixels, pages[i - 1].Pixels) << "page " << i;
}

// Each Latin language's yes on the worm jar (module yes_<language> of the
// continue sprite) is the menus' yes (string 7) as the dialogs and the
// continue screen show it: Italian SÌ, Spanish SÍ, one spelling everywhere.
// The Japanese caption is romanised: the label font has no kana.
TEST(JarCaptions, EachLatinLanguagesYesIsTheMenusYes)
{
    const std::string name = "continue_yes.sprite";
    std::ifstream in(std::string(CONTENT_DIR) + "/sprites/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    SpriteRecipe recipe;
    std::string error;
    ASSERT_TRUE(parseSpriteRecipe(text.str(), name, recipe, error)) << error;
    const int YES = 7;
    const int latinLanguages = kLanguageCount - 1;
    for (int language = 0; language < latinLanguages; ++language) {
        SCOPED_TRACE(languageSuffix(language));
        std::vector<std::string> strings;
        const auto file = test::projectData().find(stringFileName(language));
        ASSERT_TRUE(file != test::projectData().end() && test::readMenuStrings(file->second, strings));
        ASSERT_GT(strings.size(), std::size_t(YES));
        const std::string wanted = std::string("yes_") + languageSuffix(language);
        std::vector<std::string> captions;
        for (std::size_t m = 0; m < recipe.Data.Modules.size(); ++m)
            if (recipe.Data.Modules[m].Desc == std::u16string(wanted.begin(), wanted.end()))
                for (const PlacedShape& shape : recipe.ModuleArt[m])
                    if (shape.Form.Kind == ShapeKind::Text)
                        captions.push_back(shape.Form.Text);
        EXPECT_EQ(captions, std::vector<std::string>{strings[YES]});
    }
}

} // namespace
