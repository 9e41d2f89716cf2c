// The real game at the junk pile, in each of the six languages, the game
// staged with the hero starting at the checkpoint before its arena: he walks
// into the pile's trigger, whose hint (the way to beat it: the crate the
// magnet drops, knocked onto the springboard) holds the level until a tap;
// then on to where he knocks the crate from, 140 px before where it lands,
// and waits for it. There the springboard stands on the screen, above the
// pad's shoot button. Pictures stay in the tests' output folder to be looked
// at: pile_hint_<language>.png and pile_spring_<language>.png.

#include "AppTestData.h"
#include "JunkyardRunSupport.h"

#include "common/input/PadLayout.h"
#include "common/text/LangMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pile_hint_run {

using namespace test;

// The checkpoint before the pile's arena; the box lands about x 17500 and
// the springboard's yellow board lies from x 17800 to 17900 at y 1692 to
// 1700, above its coil and stand down to the floor at y 1790.
const int ARENA_CHECKPOINT_X = 16450;
const int ARENA_CHECKPOINT_Y = 1640;
const float BOARD_LEFT = 17800.0f, BOARD_RIGHT = 17900.0f;
const float BOARD_TOP = 1692.0f, BOARD_BOTTOM = 1700.0f;
const float SPRING_BOTTOM = 1790.0f;
const float KNOCK_FROM_LEFT = 17300.0f, KNOCK_FROM_RIGHT = 17420.0f;

// The landscape screen's width.
const float SCREEN_WIDTH_PX = 480.0f;

const unsigned HINT_AT = 3000;
const unsigned HINT_TAP_AT = 3600;
const unsigned SPRING_AT = 7600;

bool isBoardYellow(const vuz::video::SColor& c)
{
    return c.getRed() > 170 && c.getGreen() > 150 && c.getBlue() < 110 && c.getRed() < c.getGreen() + 50;
}

TEST(ScriptedRun, TheJunkPilesHintNamesTheCrateAndTheSpringboardWhichStandsClearOfThePad)
{
    const struct
    {
        int language;
        const char* name;
    } languages[] = {{LangMgr::LANG_EN, "en"}, {LangMgr::LANG_FR, "fr"}, {LangMgr::LANG_IT, "it"},
                     {LangMgr::LANG_DE, "de"}, {LangMgr::LANG_ES, "es"}, {LangMgr::LANG_JP, "jp"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        const std::string hint = std::string("pile_hint_") + language.name + ".png";
        const std::string spring = std::string("pile_spring_") + language.name + ".png";
        TempDir dir;
        stageGameWithTuning(dir, {});
        startHeroAt(dir, "scrapvale", ARENA_CHECKPOINT_X, ARENA_CHECKPOINT_Y);
        dir.write("option.sav", optionFile({500, 500, 0, static_cast<std::int16_t>(language.language), 500, 1, 1}));
        RunScript s;
        s.at(0, "pad");
        s.press(1300, 1400, pad::TAP);
        // Into the pile's trigger; its hint holds the level until a tap.
        s.press(1500, 2200, pad::RIGHT);
        s.at(HINT_AT, "screenshot " + hint);
        s.press(HINT_TAP_AT, HINT_TAP_AT + 100, pad::TAP);
        // On to 140 px before where the box lands, facing it.
        s.press(3900, 5770, pad::RIGHT);
        s.at(SPRING_AT, "screenshot " + spring);
        s.at(SPRING_AT + 200, "quit");
        const GameRun run = runJunkyardStretch(dir, std::string("pile_hint_") + language.name + ".run", s.text(),
                                               {hint, spring});
        ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
        const std::vector<HeroFrame> frames = heroTrace(run.errors);
        const std::vector<PlayFrame> views = playTrace(run.errors);
        const auto viewOf = [&views](const HeroFrame* f) -> const PlayFrame* {
            const auto v = std::find_if(views.begin(), views.end(), [f](const PlayFrame& p) { return p.frame == f->frame; });
            return v == views.end() ? nullptr : &*v;
        };
        const HeroFrame* hinted = frameAt(frames, HINT_AT);
        const HeroFrame* waiting = frameAt(frames, SPRING_AT);
        ASSERT_TRUE(hinted && waiting && viewOf(hinted) && viewOf(waiting));

        const std::vector<std::string>& drawn = viewOf(hinted)->draw;
        EXPECT_GT(std::count(drawn.begin(), drawn.end(), "hint-dialog"), 0) << "the pile's hint is up";

        // Where he knocks the crate from, the springboard is on the screen,
        // drawn, and clear of the pad's buttons.
        EXPECT_GT(waiting->x, KNOCK_FROM_LEFT);
        EXPECT_LT(waiting->x, KNOCK_FROM_RIGHT);
        const PlayFrame& view = *viewOf(waiting);
        const float scale = SCREEN_WIDTH_PX / static_cast<float>(view.viewWidth);
        const float left = view.cameraX - static_cast<float>(view.viewWidth) / 2.0f;
        const float top = view.cameraY - static_cast<float>(view.viewHeight) / 2.0f;
        const float springLeft = (BOARD_LEFT - left) * scale, springRight = (BOARD_RIGHT - left) * scale;
        const float springTop = (BOARD_TOP - top) * scale, springBottom = (SPRING_BOTTOM - top) * scale;
        EXPECT_LT(springLeft, SCREEN_WIDTH_PX - 20.0f) << "on the screen";
        // The shoot button lies halfway out from the action cluster's centre
        // in the middle of its sector, within half the cluster's radius.
        const PadLayout::Place shoot = PadLayout::ActionButtonPlace(PadLayout::SHOOT_SECTOR_MIDDLE_DEGREES);
        const float shootRadius = PadLayout::ACTION_RADIUS / 2.0f;
        const float nearestX = std::clamp(shoot.x, springLeft, springRight);
        const float nearestY = std::clamp(shoot.y, springTop, springBottom);
        EXPECT_GT(std::hypot(shoot.x - nearestX, shoot.y - nearestY), shootRadius)
            << "the springboard from (" << springLeft << ", " << springTop << ") to (" << springRight << ", "
            << springBottom << ") lies under the shoot button";
        vuz::video::IImage* picture = loadOutputPicture(spring);
        ASSERT_NE(picture, nullptr);
        EXPECT_GT(pixelsOver(picture, view, BOARD_LEFT, BOARD_TOP, BOARD_RIGHT, BOARD_BOTTOM, isBoardYellow),
                  20)
            << "its yellow board is drawn";
        picture->drop();
    }
}

} // namespace pile_hint_run
