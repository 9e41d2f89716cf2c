// The real game on the junkyard's bosses' floor, the game staged with the
// hero starting there: he walks into the truck's trigger, whose hint holds
// the level; its "tap to continue" waits until a tap can close the hint, then
// blinks half a second on and half off, and a tap lets the level go on.
// Pictures stay in the tests' output folder to be looked at.

#include "JunkyardRunSupport.h"
#include "PictureChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace boss_hint_run {

using namespace test;

// Pictures every 100 ms over the walk into the trigger and the hint.
const unsigned HINT_SHOTS_FROM = 1500;
const unsigned HINT_SHOTS_EVERY = 100;
const int HINT_SHOTS = 36;
const unsigned HINT_TAP_AT = 5300;
// The prompt's band of the landscape screen: two title lines above its
// bottom, in the middle, between the pad's stick and its buttons.
const int PROMPT_LEFT = 170;
const int PROMPT_TOP = 255;
const int PROMPT_WIDTH = 165;
const int PROMPT_HEIGHT = 50;
const int SCREEN_LANDSCAPE_WIDTH = 480;

std::string hintShotName(int i)
{
    return "hint_" + std::to_string(i) + ".png";
}

// Whether the run drew the hint in the frame playing at a time.
bool hintDrawnAt(const SceneRun& scene, unsigned time)
{
    const HeroFrame* h = frameAt(scene.frames, time);
    const PlayFrame* v = h ? scene.viewOf(h->frame) : nullptr;
    return v && std::count(v->draw.begin(), v->draw.end(), "hint-dialog") > 0;
}

TEST(ScriptedRun, TheTrucksHintWaitsForATapToBePossibleThenBlinksItsPrompt)
{
    TempDir dir;
    stageJunkyardAt(dir, BOSSES_STRETCH);
    RunScript s;
    s.at(0, "pad");
    s.press(1300, 1400, pad::TAP);
    // Into the truck's trigger.
    s.press(1500, 2300, pad::RIGHT);
    std::vector<std::string> pictures;
    for (int i = 0; i < HINT_SHOTS; ++i) {
        pictures.push_back(hintShotName(i));
        s.at(HINT_SHOTS_FROM + HINT_SHOTS_EVERY * static_cast<unsigned>(i), "screenshot " + pictures.back());
    }
    s.press(HINT_TAP_AT, HINT_TAP_AT + 100, pad::TAP);
    s.at(HINT_TAP_AT + 600, "quit");
    const GameRun run = runJunkyardStretch(dir, "boss_hint.run", s.text(), pictures);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const SceneRun scene{run, heroTrace(run.errors), playTrace(run.errors)};

    std::vector<Picture> shots;
    int firstHinted = -1, lastHinted = -1;
    for (int i = 0; i < HINT_SHOTS; ++i) {
        shots.emplace_back(loadOutputPicture(hintShotName(i)), [](vuz::video::IImage* p) {
            if (p)
                p->drop();
        });
        ASSERT_TRUE(shots.back()) << hintShotName(i);
        if (hintDrawnAt(scene, HINT_SHOTS_FROM + HINT_SHOTS_EVERY * static_cast<unsigned>(i))) {
            if (firstHinted < 0)
                firstHinted = i;
            lastHinted = i;
        }
    }
    ASSERT_GE(firstHinted, 0) << "the hint never showed";
    ASSERT_GE(lastHinted - firstHinted, 20) << "the hint holds the level until the tap";
    EXPECT_FALSE(hintDrawnAt(scene, HINT_TAP_AT + 300)) << "the tap closed it";

    // The level stands still under the hint, and no pad is drawn over it:
    // above the prompt's band nothing changes.
    // For its first 750 ms a tap cannot close it, and no prompt shows.
    const auto promptDiffers = [&](int a, int b) {
        return differingPixelsIn(shots[a].get(), shots[b].get(), PROMPT_LEFT, PROMPT_TOP, PROMPT_WIDTH, PROMPT_HEIGHT);
    };
    for (int i = firstHinted + 1; i <= lastHinted; ++i) {
        SCOPED_TRACE(hintShotName(i));
        EXPECT_EQ(differingPixelsIn(shots[firstHinted].get(), shots[i].get(), 0, 0, SCREEN_LANDSCAPE_WIDTH, PROMPT_TOP),
                  0);
        if (i <= firstHinted + 5) {
            EXPECT_EQ(promptDiffers(firstHinted, i), 0) << "a prompt before a tap can close the hint";
        }
    }
    // Then it blinks: shown in five of each ten pictures a second.
    int shown = 0, hidden = 0, firstShown = -1, hiddenLater = -1;
    for (int i = firstHinted + 9; i <= lastHinted; ++i) {
        if (promptDiffers(firstHinted, i) > 200) {
            ++shown;
            if (firstShown < 0)
                firstShown = i;
        } else {
            ++hidden;
            if (firstShown >= 0 && hiddenLater < 0)
                hiddenLater = i;
        }
    }
    EXPECT_GE(shown, 4);
    EXPECT_GE(hidden, 4);
    ASSERT_GE(firstShown, 0);
    ASSERT_GE(hiddenLater, 0);
    // Nothing is drawn over the prompt, the pad's stick and buttons at its
    // ends included: its lit letters reach as far left of the middle as right.
    const auto litByPrompt = [&](int x, int y) {
        const PicturePixel p = at(shots[firstShown].get(), x, y);
        return std::min({p.r, p.g, p.b}) > 200 &&
               logicalPixel(shots[firstShown].get(), x, y).color != logicalPixel(shots[hiddenLater].get(), x, y).color;
    };
    int litFrom = -1, litTo = -1;
    for (int x = 0; x < SCREEN_LANDSCAPE_WIDTH; ++x) {
        for (int y = PROMPT_TOP; y < PROMPT_TOP + PROMPT_HEIGHT; ++y) {
            if (litByPrompt(x, y)) {
                litFrom = litFrom < 0 ? x : litFrom;
                litTo = x;
                break;
            }
        }
    }
    ASSERT_GE(litFrom, 0);
    EXPECT_NEAR(litFrom + litTo, SCREEN_LANDSCAPE_WIDTH - 1, 4)
        << "the prompt is lit from " << litFrom << " to " << litTo;
    const std::string out = TempDir::outputDir();
    std::filesystem::copy_file(out + "/" + hintShotName(firstHinted), out + "/boss_hint_waiting.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(out + "/" + hintShotName(firstShown), out + "/boss_hint_prompt.png",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(out + "/" + hintShotName(hiddenLater), out + "/boss_hint_blink_off.png",
                               std::filesystem::copy_options::overwrite_existing);
    for (const std::string& picture : pictures)
        std::filesystem::remove(out + "/" + picture);
}

// Played with the keyboard, as a player runs in: Right is held into the
// truck's trigger and on while the hint opens, and let go once a tap could
// close it; the hint stays up, since that key went down before it showed.
// A fresh press of Space closes it.
TEST(KeysRun, TheTrucksHintOpenedUnderAHeldKeyStaysWhenItIsLetGoAndAFreshPressClosesIt)
{
    const unsigned RIGHT_LET_GO_AT = 4300;
    const unsigned STILL_UP_AT = 4800;
    const unsigned SPACE_AT = 5300;
    TempDir dir;
    stageJunkyardAt(dir, BOSSES_STRETCH);
    RunScript s;
    s.hold(1300, 1400, "Space");
    s.hold(1500, RIGHT_LET_GO_AT, "Right");
    s.at(STILL_UP_AT, "screenshot boss_hint_key_let_go.png");
    s.hold(SPACE_AT, SPACE_AT + 100, "Space");
    s.at(SPACE_AT + 600, "quit");
    const GameRun run =
        runJunkyardStretch(dir, "boss_hint_keys.run", s.text(), {"boss_hint_key_let_go.png"});
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const SceneRun scene{run, heroTrace(run.errors), playTrace(run.errors)};
    // Up while Right is still held, a second and more after it opened.
    unsigned opened = 0;
    for (unsigned t = 1500; t < RIGHT_LET_GO_AT && !opened; t += 20)
        opened = hintDrawnAt(scene, t) ? t : 0;
    ASSERT_GT(opened, 0u) << "the hint never opened while Right was held";
    ASSERT_LT(opened + 1000, RIGHT_LET_GO_AT) << "a tap could not close it yet when Right was let go";
    EXPECT_TRUE(hintDrawnAt(scene, STILL_UP_AT)) << "letting go of Right closed the hint";
    EXPECT_TRUE(hintDrawnAt(scene, SPACE_AT - 20));
    EXPECT_FALSE(hintDrawnAt(scene, SPACE_AT + 400)) << "a fresh press of Space closes it";
}

} // namespace boss_hint_run
