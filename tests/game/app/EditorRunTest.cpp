// The real game's first level with the debug editor behind the game's
// receiver: shown by its key, its menu bar and windows drawn over the level,
// the trigger tool chosen on its tool window, then a tap on the position
// trigger and a selection event there, which brings the "Properties" window
// onto the trigger. The picture stays in the tests' output folder to be
// looked at.

#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace test;

// At the start (camera 540, 464; 1080 x 720 world pixels on the 480 x 320
// screen) the position trigger (360, 520 to 420, 580) is drawn around 173, 198.
const char* const EDITOR_SCRIPT = "at 0 editor\n"
                                  "at 1300 down 0 240 160\n"
                                  "at 1400 up 0 240 160\n"
                                  "at 1500 key 0x71 up\n"
                                  "at 1600 down 0 30 90\n"
                                  "at 1700 up 0 30 90\n"
                                  "at 1800 down 0 173 198\n"
                                  "at 1900 up 0 173 198\n"
                                  "at 2000 mouse 4 173 198\n"
                                  "at 2200 screenshot editor_level0.png\n"
                                  "at 2300 quit\n";

// The skin's window and menu grey: light, nearly without colour.
bool isEditorGrey(const vuz::video::SColor& c)
{
    const int r = static_cast<int>(c.getRed());
    const int g = static_cast<int>(c.getGreen());
    const int b = static_cast<int>(c.getBlue());
    return r > 150 && std::abs(r - g) < 12 && std::abs(g - b) < 12;
}

// The share of grey pixels in a block of the landscape screen, in percent.
int greyShare(vuz::video::IImage* picture, int left, int top, int right, int bottom)
{
    int grey = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            grey += isEditorGrey(logicalPixel(picture, x, y)) ? 1 : 0;
    return grey * 100 / ((right - left) * (bottom - top));
}

TEST(ScriptedRun, TheEditorShowsItsWindowsOverTheFirstLevelAndPropertiesOnTheTappedTrigger)
{
    const GameRun run = runLevelZeroTakingPictures("editor.run", EDITOR_SCRIPT, {"editor_level0.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    std::unique_ptr<vuz::video::IImage, void (*)(vuz::video::IImage*)> picture(
        loadOutputPicture("editor_level0.png"), [](vuz::video::IImage* image) {
            if (image)
                image->drop();
        });
    ASSERT_TRUE(picture);
    // The menu bar along the top, its captions dark on the grey.
    EXPECT_GE(greyShare(picture.get(), 0, 2, 480, 14), 40);
    // The "Tools" window's body right of its buttons.
    EXPECT_GE(greyShare(picture.get(), 70, 80, 190, 190), 75);
    // The "Properties" window from the tapped trigger down: its tabs, rows
    // and edit boxes, clipped by the screen's bottom.
    EXPECT_GE(greyShare(picture.get(), 180, 220, 365, 318), 70);
    // Its left edge at the tap, the level just left of it.
    EXPECT_LE(greyShare(picture.get(), 140, 220, 168, 318), 10);
    // The level where no editor window lies.
    EXPECT_LE(greyShare(picture.get(), 380, 150, 470, 200), 10);
}

} // namespace
