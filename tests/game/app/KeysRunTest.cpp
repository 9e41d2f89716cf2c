// The real game played with the keyboard alone, as a person at a desktop
// plays it: SDL key events in the game's queue (the run script's key action),
// no finger and no tilt from the script. Pictures stay in the tests' output
// folder to be looked at.

#include "ScriptedRunSupport.h"

#include "common/input/PadLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;

const int ANIM_HAND_OVER_HAND = 54;
// The bar across the first level's pit.
const float PIT_BAR_LEFT = 1880.0f;
const float PIT_BAR_RIGHT = 2080.0f;

// The tutorial tapped away with the jump key; right held on, a jump over the
// tyre and one over the spikes onto the platform before the pit, then a
// run-jump let go early that falls onto the bar; right again moves the hero
// along it hand over hand.
TEST(KeysRun, TheFirstPitIsJumpedAndItsBarSwungAlongWithTheKeyboardAlone)
{
    RunScript script;
    script.hold(1300, 1400, "Space");
    script.hold(1500, 6100, "Right");
    script.hold(2900, 3400, "Space");
    script.hold(4200, 4700, "Space");
    script.hold(5230, 5400, "Space");
    script.at(6200, "screenshot keys_bar_grab.png");
    script.hold(6300, 6600, "Right");
    script.at(6550, "screenshot keys_bar_along.png");
    script.at(7000, "quit");
    const GameRun run =
        runLevelZeroTakingPictures("keys_bar.run", script.text(), {"keys_bar_grab.png", "keys_bar_along.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("game: "), std::string::npos) << run.errors;

    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_FALSE(frames.empty());
    const auto grab = std::find_if(frames.begin(), frames.end(),
                                   [](const HeroFrame& f) { return f.state == STATE_HANG; });
    ASSERT_NE(grab, frames.end()) << "never grabbed the bar";
    EXPECT_GT(grab->x, PIT_BAR_LEFT);
    EXPECT_LT(grab->x, PIT_BAR_RIGHT);
    EXPECT_EQ(grab->lives, frames.front().lives) << "no life lost on the way";

    std::vector<HeroFrame> along;
    std::copy_if(grab, frames.end(), std::back_inserter(along),
                 [](const HeroFrame& f) { return f.state == STATE_HANG && f.anim == ANIM_HAND_OVER_HAND; });
    ASSERT_GE(along.size(), 4u) << "never moved along the bar";
    EXPECT_GT(along.back().x, along.front().x);
    for (auto f = grab; f != frames.end(); ++f)
        EXPECT_EQ(f->state, STATE_HANG) << "still hanging, frame " << f->frame;
}

// The first level opens on its tip while Right is held from the start, as
// when a player comes in running: letting Right go leaves the tip up, and
// the level plays once Space, pressed after, takes it away.
TEST(KeysRun, TheLevelsTipShownUnderAHeldKeyStaysWhenItIsLetGoAndAFreshPressTakesItAway)
{
    const unsigned SPACE_AT = 2500;
    RunScript script;
    script.hold(0, 1800, "Right");
    script.hold(SPACE_AT, SPACE_AT + 100, "Space");
    script.at(SPACE_AT + 700, "quit");
    const GameRun run = runLevelZero("keys_tip.run", script.text());
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_FALSE(frames.empty()) << "the level never played";
    EXPECT_GE(frames.front().time, SPACE_AT) << "the tip went before Space was pressed";
    EXPECT_EQ(frames.front().x, frames.back().x) << "Right, let go, moves no one";
}

// The hero's box about his position: his soles below it, his head above.
const float SOLES_BELOW = 16.0f;
const float HEAD_ABOVE = 83.0f;

// Where the hero's box shows on a frame of play, in the landscape screen's
// pixels.
struct ShownHero
{
    int frame = 0;
    float x = 0;
    float left = 0, top = 0, right = 0, soles = 0;
};

// The hero's box on each frame of play from `from` ms on that the pad is
// drawn over.
std::vector<ShownHero> heroUnderThePad(const GameRun& run, unsigned from)
{
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const std::vector<PlayFrame> views = playTrace(run.errors);
    std::vector<ShownHero> shown;
    for (const HeroFrame& f : frames) {
        const auto v =
            std::find_if(views.begin(), views.end(), [&f](const PlayFrame& p) { return p.frame == f.frame; });
        if (f.time < from || v == views.end() || std::find(v->draw.begin(), v->draw.end(), "pad") == v->draw.end())
            continue;
        const float scale = 480.0f / static_cast<float>(v->viewWidth);
        const float left = v->cameraX - static_cast<float>(v->viewWidth) / 2.0f;
        const float top = v->cameraY - static_cast<float>(v->viewHeight) / 2.0f;
        ShownHero h;
        h.frame = f.frame;
        h.x = f.x;
        h.left = (f.x - HERO_HALF_WIDTH - left) * scale;
        h.right = (f.x + HERO_HALF_WIDTH - left) * scale;
        h.top = (f.y - HEAD_ABOVE - top) * scale;
        h.soles = (f.y + SOLES_BELOW - top) * scale;
        shown.push_back(h);
    }
    return shown;
}

bool overlapsTheStick(const ShownHero& h)
{
    const float dx = PadLayout::STICK_CENTRE_X - std::clamp(PadLayout::STICK_CENTRE_X, h.left, h.right);
    const float dy = PadLayout::STICK_CENTRE_Y - std::clamp(PadLayout::STICK_CENTRE_Y, h.top, h.soles);
    return dx * dx + dy * dy < PadLayout::STICK_RADIUS * PadLayout::STICK_RADIUS;
}

// The intestine from its start, the tutorial tapped away with the jump key:
// the hero starts in the gutter at the first ramp's foot, and walking left
// to its wall, or turning back from it, he stands in the upper half of the
// screen, clear of the pad's stick, while the view turns after him.
TEST(KeysRun, TheIntestinesHeroWalksItsGutterAboveThePadsStick)
{
    RunScript script;
    script.hold(1300, 1400, "Space");
    script.hold(1700, 2700, "Left");
    script.at(2500, "screenshot keys_gutter.png");
    script.hold(2900, 3600, "Right");
    script.at(3700, "quit");
    const GameRun run = runLevelTakingPictures("organ", "keys_gutter.run", script.text(), {"keys_gutter.png"});
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    // The stick's top, in the landscape screen's pixels.
    const float STICK_TOP = PadLayout::STICK_CENTRE_Y - PadLayout::STICK_RADIUS;
    const std::vector<ShownHero> shown = heroUnderThePad(run, 1700);
    for (const ShownHero& h : shown)
        EXPECT_LT(h.soles, STICK_TOP) << "frame " << h.frame << " at " << h.x;
    EXPECT_GT(shown.size(), 40u);
}

// The rival's arena from its start: the hero walks left to the arena's wall
// and rests there while the bird flies at him, walks right, stops and turns
// back; on every frame he stands above the pad's stick and the bird flies
// within the view.
TEST(KeysRun, TheRivalsHeroRestsByTheLeftWallAndTurnsBackAboveThePadsStickWithTheBirdInView)
{
    RunScript script;
    script.hold(1300, 1400, "Space");
    script.hold(1700, 3900, "Left");
    script.at(4300, "screenshot keys_rival_wall.png");
    script.hold(4500, 6000, "Right");
    script.hold(6600, 7400, "Left");
    script.at(7500, "quit");
    const GameRun run = runLevelTakingPictures("mindrook", "keys_rival.run", script.text(), {"keys_rival_wall.png"});
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<ShownHero> shown = heroUnderThePad(run, 0);
    for (const ShownHero& h : shown)
        EXPECT_FALSE(overlapsTheStick(h)) << "frame " << h.frame << " at " << h.x;
    EXPECT_GT(shown.size(), 180u);
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](const HeroFrame& f) { return f.x < 80.0f; }))
        << "never at the wall";

    const std::vector<PlayFrame> views = playTrace(run.errors);
    int birds = 0;
    std::istringstream lines(run.errors);
    std::string line;
    while (std::getline(lines, line)) {
        int frame = 0;
        float x = 0, y = 0;
        if (std::sscanf(line.c_str(), "mindrook: frame %d state %*s anim %*d at %f %f", &frame, &x, &y) != 3)
            continue;
        const auto v =
            std::find_if(views.begin(), views.end(), [frame](const PlayFrame& p) { return p.frame == frame; });
        ASSERT_NE(v, views.end()) << "frame " << frame;
        EXPECT_LT(std::fabs(x - v->cameraX), static_cast<float>(v->viewWidth) / 2.0f) << "frame " << frame;
        EXPECT_LT(std::fabs(y - v->cameraY), static_cast<float>(v->viewHeight) / 2.0f) << "frame " << frame;
        ++birds;
    }
    EXPECT_GT(birds, 180);
}

// The snowman's arena and the green planet start their hero beside the
// level's left wall, where the view, which starts on the hero, stops: from
// the first frame the pad is drawn over, as the view settles and as a tap of
// the jump key (which takes the planet's tip away) throws him up and down
// again, he stands above the pad's stick.
TEST(KeysRun, AtTheStartsByALeftWallTheHeroStandsAboveThePadsStickFromTheFirstFrame)
{
    for (const char* level : {"fyrn_2", "tibbet"}) {
        SCOPED_TRACE(level);
        const std::string picture = std::string("keys_first_frames_") + level + ".png";
        RunScript script;
        script.hold(1300, 1400, "Space");
        script.at(1650, "screenshot " + picture);
        script.at(3000, "quit");
        const GameRun run = runLevelTakingPictures(level, std::string("keys_first_frames_") + level + ".run",
                                                   script.text(), {picture});
        ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
        const std::vector<HeroFrame> frames = heroTrace(run.errors);
        ASSERT_FALSE(frames.empty()) << "the level never played";
        const std::vector<ShownHero> shown = heroUnderThePad(run, 0);
        for (const ShownHero& h : shown)
            EXPECT_FALSE(overlapsTheStick(h)) << "frame " << h.frame << " at " << h.x;
        EXPECT_GT(shown.size(), 40u);
    }
}

// What a race frame's trace says of the rocket and the rival.
struct RaceFrame
{
    unsigned time = 0;
    float angle = 0;
    int arrived = 0, won = 0;
    unsigned rivalArrive = 0;
};

std::vector<RaceFrame> raceTrace(const std::string& errors)
{
    std::vector<RaceFrame> frames;
    std::istringstream lines(errors);
    std::string line;
    while (std::getline(lines, line)) {
        RaceFrame f;
        const size_t angle = line.find(" angle ");
        const size_t arrived = line.find(" arrived ");
        if (line.rfind("space: frame ", 0) == 0 && angle != std::string::npos && arrived != std::string::npos
            && std::sscanf(line.c_str(), "space: frame %*d time %u", &f.time) == 1
            && std::sscanf(line.c_str() + angle, " angle %f", &f.angle) == 1
            && std::sscanf(line.c_str() + arrived, " arrived %d won %d", &f.arrived, &f.won) == 2) {
            frames.push_back(f);
        } else if (line.rfind("space rival: frame ", 0) == 0 && !frames.empty()) {
            const size_t arrive = line.find(" arrive ");
            if (arrive != std::string::npos)
                std::sscanf(line.c_str() + arrive, " arrive %u", &frames.back().rivalArrive);
        }
    }
    return frames;
}

const float TUBE_BOTTOM = 1.5707964f;
const int RIVALS_ARENA = 0;

// A race started on its own: the tutorial tapped away with the jump key, and
// Left held from the start for as long as given, which leans the phone and
// so the rocket's way round the tube; let go, the phone stays leant.
GameRun runRaceLeaningLeft(const char* level, unsigned leanMs, unsigned pictureAt, const std::string& picture,
                           unsigned quitAt)
{
    RunScript script;
    script.hold(2500, 2600, "Space");
    script.hold(3000, 3000 + leanMs, "Left");
    script.at(pictureAt, "screenshot " + picture);
    script.at(quitAt, "quit");
    return runLevelTakingPictures(level, std::string(level) + "_keys.run", script.text(), {picture});
}

// An unsteered rocket loses the second race (the centre of the tube holds
// rocks and no accelerator); a tap of Left that takes it off the centre wins.
TEST(KeysRun, TheSecondRaceIsWonByLeaningTheRocketOffItsRocksWithAKey)
{
    const GameRun run = runRaceLeaningLeft("space_2", 130, 6000, "keys_race_won.png", 16000);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<RaceFrame> race = raceTrace(run.errors);
    ASSERT_FALSE(race.empty()) << "no race trace";
    const auto in = std::find_if(race.begin(), race.end(), [](const RaceFrame& f) { return f.arrived == 1; });
    ASSERT_NE(in, race.end()) << "never arrived";
    EXPECT_EQ(in->won, 1);
    EXPECT_EQ(in->rivalArrive, 0u) << "the rival came first";
    const auto steered = std::find_if(race.begin(), race.end(), [](const RaceFrame& f) { return f.time >= 6000; });
    ASSERT_NE(steered, race.end());
    EXPECT_GT(steered->angle, TUBE_BOTTOM + 0.1f) << "left of the tube's bottom, and stays there";
}

// The sixth race steered by a longer lean onto a line of rocks: the rocket is
// thrown back by them until the rival comes in first, and the rival's arena
// follows.
TEST(KeysRun, TheSixthRaceIsLostByLeaningTheRocketIntoItsRocksWithAKey)
{
    const GameRun run = runRaceLeaningLeft("space_6", 440, 6550, "keys_race_rocks.png", 43000);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 4000);
    const std::vector<RaceFrame> race = raceTrace(run.errors);
    ASSERT_FALSE(race.empty()) << "no race trace";
    const auto in = std::find_if(race.begin(), race.end(), [](const RaceFrame& f) { return f.arrived == 1; });
    ASSERT_NE(in, race.end()) << "never arrived";
    EXPECT_EQ(in->won, 0);
    EXPECT_GT(in->rivalArrive, 0u);
    EXPECT_LT(in->rivalArrive, in->time);
    for (auto f = race.begin(); f != in; ++f) {
        if (f->time >= 5000) {
            EXPECT_GT(f->angle, TUBE_BOTTOM + 0.5f) << "held on the line of rocks at " << f->time;
        }
    }
    const std::string arena = "playing, limit 33, level " + std::to_string(RIVALS_ARENA) + "\n";
    EXPECT_NE(run.errors.find(arena), std::string::npos) << "the rival's arena did not follow";
}

} // namespace
