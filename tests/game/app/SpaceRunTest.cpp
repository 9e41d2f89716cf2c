// The real game in the first space race, with the pad and a scripted tilt:
// the rocket at the bottom of the tube with its flame, the objects growing
// as they come, a rock shattering into fragments, a jolt raising the
// lightning shield, the rocket steered by tilting, and the win: the dive off
// the view, the race's trophy and the next level; then two rockets in a
// split screen. The pictures showing each stay in the tests' output folder
// to be looked at.

#include "ProgressFile.h"
#include "SceneRunSupport.h"

#include "ai/space/track/SpaceTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace test;

const int SPACE_1 = 2;
const int ROCKET_ANIM_STRAIGHT = 13;
const int ROCKET_ANIM_WIN_DIVE = 14;
const int FLAME_TOP_SPEED = 3;

// One line of the space trace: the rocket and the objects after a frame.
struct SpaceFrame
{
    int frame = 0;
    unsigned time = 0;
    std::string state;
    int anim = -1;
    float x = 0, y = 0;
    int visible = 0;
    float angle = 0, distance = 0, speed = 0;
    int flame = -1, shield = 0;
    float invincible = 0;
    int arrived = 0, won = 0, step = 0;
    int active = 0, whole = 0, fragments = 0;
    int nearestKind = -1;
    float nearestScale = 0;
    int bubbles = 0, shields = 0;
    // The second rocket of a split race; no state without one.
    std::string secondState;
    int secondAnim = -1;
    float secondX = 0, secondY = 0;
    int secondVisible = 0;
    float secondDistance = 0, secondAngle = 0;
};

std::vector<SpaceFrame> spaceTrace(const std::string& errors)
{
    std::vector<SpaceFrame> frames;
    for (size_t at = errors.find("space: frame "); at != std::string::npos; at = errors.find("space: frame ", at + 1)) {
        const size_t end = errors.find('\n', at);
        const std::string line = errors.substr(at, end - at);
        SpaceFrame f;
        char state[16] = {};
        if (std::sscanf(line.c_str(),
                        "space: frame %d time %u rocket %15s anim %d at %f %f visible %d angle %f distance %f speed %f "
                        "flame %d shield %d invincible %f arrived %d won %d step %d; objects active %d whole %d "
                        "fragments %d",
                        &f.frame, &f.time, state, &f.anim, &f.x, &f.y, &f.visible, &f.angle, &f.distance, &f.speed,
                        &f.flame, &f.shield, &f.invincible, &f.arrived, &f.won, &f.step, &f.active, &f.whole,
                        &f.fragments)
            != 19)
            continue;
        f.state = state;
        const size_t nearest = line.find(" nearest kind ");
        if (nearest != std::string::npos)
            std::sscanf(line.c_str() + nearest, " nearest kind %d scale %f", &f.nearestKind, &f.nearestScale);
        const size_t hud = line.find("; bubbles ");
        if (hud != std::string::npos)
            std::sscanf(line.c_str() + hud, "; bubbles %d shields %d", &f.bubbles, &f.shields);
        const size_t second = line.find("; second ");
        char secondState[16] = {};
        if (second != std::string::npos
            && std::sscanf(line.c_str() + second, "; second %15s anim %d at %f %f visible %d distance %f angle %f",
                           secondState, &f.secondAnim, &f.secondX, &f.secondY, &f.secondVisible, &f.secondDistance,
                           &f.secondAngle)
                   == 7)
            f.secondState = secondState;
        frames.push_back(f);
    }
    return frames;
}

// The first frame at or after the time.
const SpaceFrame* atTime(const std::vector<SpaceFrame>& frames, unsigned time)
{
    for (const SpaceFrame& f : frames)
        if (f.time >= time)
            return &f;
    return nullptr;
}

const SpaceFrame* first(const std::vector<SpaceFrame>& frames, const std::function<bool(const SpaceFrame&)>& test)
{
    for (const SpaceFrame& f : frames)
        if (test(f))
            return &f;
    return nullptr;
}

// The first picture of the scene whose frame passes the test, or -1.
int firstShotWhere(const Scene& scene, const std::vector<SpaceFrame>& frames,
                   const std::function<bool(const SpaceFrame&)>& test)
{
    for (int i = 0; i < scene.Shots; ++i) {
        const SpaceFrame* f = atTime(frames, scene.shotTime(i));
        if (f && test(*f))
            return i;
    }
    return -1;
}

TEST(ScriptedRun, TheRocketRacesDownTheTubeShattersARockShieldsItselfAndWinsTheFirstRace)
{
    const Scene raceShots("space_", "race", 16, 1600, 150);
    const Scene shieldShots("space_", "shield", 8, 4600, 250);
    const Scene steerShots("space_", "steer", 12, 7000, 200);
    const Scene diveShots("space_", "dive", 24, 16000, 500);
    const SceneRun run = playStaged(
        "space_1", {&raceShots, &shieldShots, &steerShots, &diveShots},
        [](TempDir& dir) { dir.write("game.sav", freshProgress()); },
        [](RunScript& s) {
            // The phone lies flat; a jolt once the shield ball is taken, then
            // a tilt to the left and back.
            s.at(1500, "tilt 0 0 0");
            s.at(4500, "tilt 0 0 0.5");
            s.at(7000, "tilt 0 0.3 0.5");
            s.at(8500, "tilt 0 -0.05 0.5");
            // The trophy's button, then the summary.
            for (unsigned t = 26000; t <= 41000; t += 1500)
                s.press(t, t + 100, "0 258 280");
            s.at(44000, "pad");
        });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const std::vector<SpaceFrame> space = spaceTrace(run.game.errors);
    ASSERT_FALSE(space.empty()) << "no space trace";

    // The rocket starts at the bottom of the tube at the start speed and
    // reaches top speed, its long flame burning.
    const SpaceFrame& start = space.front();
    EXPECT_EQ(start.anim, ROCKET_ANIM_STRAIGHT);
    EXPECT_NEAR(start.x, 0.0f, 0.5f);
    EXPECT_NEAR(start.y, 250.0f, 0.5f);
    const int shownRocket = firstShotWhere(raceShots, space, [](const SpaceFrame& f) {
        return f.state == "normal" && f.visible && f.y > 249.0f && f.whole > 0;
    });
    ASSERT_GE(shownRocket, 0) << "no picture of the rocket";
    raceShots.keep(shownRocket, "space_rocket.png");

    // The objects grow as they come nearer.
    const SpaceFrame* far = first(space, [](const SpaceFrame& f) { return f.nearestKind > 0; });
    ASSERT_TRUE(far);
    const SpaceFrame* nearer = first(space, [&](const SpaceFrame& f) {
        return f.frame > far->frame && f.nearestKind == far->nearestKind && f.nearestScale > 2.0f * far->nearestScale;
    });
    ASSERT_TRUE(nearer) << "nothing grew";
    const int shownGrowing = firstShotWhere(raceShots, space, [](const SpaceFrame& f) {
        return f.whole >= 3 && f.nearestScale > 0.4f;
    });
    ASSERT_GE(shownGrowing, 0) << "no picture of an object close by";
    raceShots.keep(shownGrowing, "space_objects.png");

    // The first rock knocks the rocket: it reels, and the rock shatters into
    // fragments flying off the view.
    const SpaceFrame* reel = first(space, [](const SpaceFrame& f) { return f.state == "collide"; });
    ASSERT_TRUE(reel) << "the rocket never hit the rock";
    EXPECT_EQ(reel->speed, -300.0f);
    EXPECT_FALSE(run.sounds("SFX/BONK8").empty());
    const int shownFragments = firstShotWhere(raceShots, space, [](const SpaceFrame& f) { return f.fragments >= 2; });
    ASSERT_GE(shownFragments, 0) << "no picture of the fragments";
    raceShots.keep(shownFragments, "space_fragments.png");

    // The shield ball gives a charge; the jolt spends it on the lightning
    // shield, through which the next rock explodes.
    const SpaceFrame* charged = first(space, [](const SpaceFrame& f) { return f.shields == 1; });
    ASSERT_TRUE(charged) << "the shield ball was not taken";
    const SpaceFrame* shielded = first(space, [](const SpaceFrame& f) { return f.state == "shield"; });
    ASSERT_TRUE(shielded) << "the jolt raised no shield";
    EXPECT_GE(shielded->time, 4500u);
    EXPECT_EQ(shielded->shields, 0);
    EXPECT_FALSE(run.sounds("SFX/ELECTRICBUZZ").empty());
    EXPECT_FALSE(run.sounds("SFX/EXPLOSION").empty());
    const int shownShield =
        firstShotWhere(shieldShots, space, [](const SpaceFrame& f) { return f.shield == 1 && f.visible; });
    ASSERT_GE(shownShield, 0) << "no picture of the shield";
    shieldShots.keep(shownShield, "space_shield.png");

    // Tilted left the rocket climbs the tube's left side.
    const SpaceFrame* tilted = atTime(space, 8400);
    ASSERT_TRUE(tilted);
    EXPECT_GT(tilted->angle, 2.8f);
    EXPECT_LT(tilted->x, -150.0f);
    // The shield's blinking hides the rocket every other tenth of a second.
    const int shownSteer =
        firstShotWhere(steerShots, space, [](const SpaceFrame& f) { return f.angle > 2.5f && f.visible; });
    ASSERT_GE(shownSteer, 0);
    steerShots.keep(shownSteer, "space_steer.png");
    const SpaceFrame* top = first(space, [](const SpaceFrame& f) { return f.flame == FLAME_TOP_SPEED; });
    ASSERT_TRUE(top) << "never at top speed";

    // With no rival the rocket wins: the win music, the turn, and the dive
    // from the view's top right corner.
    const SpaceFrame* arrived = first(space, [](const SpaceFrame& f) { return f.arrived == 1; });
    ASSERT_TRUE(arrived) << "never arrived";
    EXPECT_EQ(arrived->won, 1);
    EXPECT_LE(arrived->distance, -56000.0f) << "20000 beyond the farthest object at -36000";
    const SpaceFrame* diving = first(space, [](const SpaceFrame& f) { return f.anim == ROCKET_ANIM_WIN_DIVE; });
    ASSERT_TRUE(diving) << "no dive";
    EXPECT_EQ(diving->state, "win");
    const int shownDive = firstShotWhere(diveShots, space, [](const SpaceFrame& f) {
        return f.anim == ROCKET_ANIM_WIN_DIVE && f.y > -300.0f && f.y < 300.0f;
    });
    ASSERT_GE(shownDive, 0) << "no picture of the dive";
    diveShots.keep(shownDive, "space_win_dive.png");

    // The race's trophy, then the summary and the next level.
    EXPECT_FALSE(run.sounds("SFX/OHYEAH1").empty()) << "no trophy";
    const std::vector<StateChange> changes = stateChangeTrace(run.game.errors);
    const auto summary = std::find_if(changes.begin(), changes.end(),
                                      [](const StateChange& c) { return c.state == STATE_SUMMARY; });
    ASSERT_NE(summary, changes.end()) << "the level never ended";
    EXPECT_EQ(summary->next, SPACE_1 + 1);
    const auto next = std::find_if(summary, changes.end(), [](const StateChange& c) { return c.state == STATE_LEVEL; });
    ASSERT_NE(next, changes.end()) << "the next level after the summary";
    EXPECT_EQ(levelsPlayed(run.game.errors), (std::vector<int>{SPACE_1, SPACE_1 + 1}));
}

// Pixels of the rocket's red hull in a square of the landscape screen
// (logical pixels) around a point.
int hullPixelsAround(vuz::video::IImage* picture, int x, int y, int half)
{
    int hull = 0;
    for (int dy = -half; dy <= half; ++dy)
        for (int dx = -half; dx <= half; ++dx) {
            const vuz::video::SColor c = logicalPixel(picture, x + dx, y + dy);
            hull += c.getRed() > 90 && c.getRed() > 2.5f * c.getGreen() && c.getRed() > 2.5f * c.getBlue() ? 1 : 0;
        }
    return hull;
}

// Where a point of a view lands on the landscape screen, in logical pixels
// of 2.25 design pixels each: the views are centred at 120 and 360.
int viewX(int view, float x) { return 120 + 240 * view + static_cast<int>(x / 2.25f); }
int viewY(float y) { return 160 + static_cast<int>(y / 2.25f); }

// The first race with the pad on the screen, the shield ball taken and its
// charge kept: the HUD's shield counter, its gold icon and its number, stands
// whole left of the hint button and the pad's pause button in the top right
// corner, which would cover it.
TEST(ScriptedRun, TheRacesShieldCounterStandsWholeLeftOfTheHintAndPauseButtons)
{
    const Scene hudShots("space_", "hud", 8, 3000, 200);
    const SceneRun run = playStaged(
        "space_1", {&hudShots}, [](TempDir& dir) { dir.write("game.sav", freshProgress()); },
        [](RunScript& s) { s.at(1500, "tilt 0 0 0"); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const std::vector<SpaceFrame> space = spaceTrace(run.game.errors);
    const int charged = firstShotWhere(hudShots, space, [](const SpaceFrame& f) { return f.shields == 1; });
    ASSERT_GE(charged, 0) << "the shield ball was not taken in time";
    hudShots.keep(charged, "space_hud_shield.png");
    const Picture picture = hudShots.shot(charged);
    ASSERT_TRUE(picture);
    // The icon's gold in the top band between the middle of the screen and
    // the hint button (x 372 on).
    int gold = 0;
    for (int y = 20; y < 65; ++y)
        for (int x = 240; x < 365; ++x) {
            const vuz::video::SColor c = logicalPixel(picture.get(), x, y);
            gold += c.getRed() > 180 && c.getGreen() > 120 && c.getBlue() < 90 ? 1 : 0;
        }
    EXPECT_GT(gold, 30) << "the shield counter's icon";
}

// A copy of the first race with a second rocket, for player two: each
// player's view in its own half of the screen, the same race in both while
// they fly level; the first rock knocks one of them back, and the other,
// now ahead, shows far up the tube in the view of the one behind.
TEST(ScriptedRun, TwoRocketsRaceInSplitViewsEachSeeingTheOtherAhead)
{
    const Scene splitShots("space_", "split", 40, 1600, 100);
    const SceneRun run = playStaged(
        "space_1", {&splitShots},
        [](TempDir& dir) {
            dir.write("game.sav", freshProgress());
            // The rocket's record again, for player two, right after it.
            const std::string path = dir.path("data/level/space1/actors.bin");
            std::ifstream in(path, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            ASSERT_GE(bytes.size(), 1u + 2u * 9u);
            ASSERT_EQ(static_cast<unsigned char>(bytes[1]) | (static_cast<unsigned char>(bytes[2]) << 8), 29)
                << "the rocket's record first";
            const size_t length = 1 + 2 * static_cast<unsigned char>(bytes[0]);
            std::string second = bytes.substr(0, length);
            second[1 + 2 * 1] = static_cast<char>(0x84); // an ID of its own
            second[2 + 2 * 1] = 0x03;
            second[1 + 2 * 8] = 1; // its player
            second[2 + 2 * 8] = 0;
            bytes.insert(length, second);
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        },
        [](RunScript& s) { s.at(1500, "tilt 0 0 0"); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const std::vector<SpaceFrame> space = spaceTrace(run.game.errors);
    ASSERT_FALSE(space.empty()) << "no space trace";
    ASSERT_FALSE(space.front().secondState.empty()) << "no second rocket";

    // Level, both halves show the same race. The second rocket starts
    // blinking: the first one's start read the invulnerable time before the
    // tuning was loaded.
    const int levelShot = firstShotWhere(splitShots, space, [](const SpaceFrame& f) {
        return f.distance == f.secondDistance && f.visible && f.secondVisible;
    });
    ASSERT_GE(levelShot, 0) << "no picture of both rockets level";
    const Picture same = splitShots.shot(levelShot);
    ASSERT_TRUE(same);
    for (int view = 0; view < 2; ++view)
        EXPECT_GT(hullPixelsAround(same.get(), viewX(view, 0.0f), viewY(SpaceTrack::HERO_RADIUS), 20), 100)
            << "no rocket at the bottom of view " << view;
    splitShots.keep(levelShot, "space_split_level.png");

    // The first rock: one rocket reels; the rock bursts in the other's view
    // too, so the other flies on and is soon ahead.
    const SpaceFrame* parted = first(space, [](const SpaceFrame& f) {
        return std::fabs(f.distance - f.secondDistance) >= SpaceTrack::NEAR_LIMIT;
    });
    ASSERT_TRUE(parted) << "the rockets never parted";
    EXPECT_TRUE(parted->state == "collide" || parted->secondState == "collide");
    // A picture with the one ahead shown and far enough to be apart from
    // the one behind.
    const int aheadShot = firstShotWhere(splitShots, space, [](const SpaceFrame& f) {
        const float gap = f.distance - f.secondDistance;
        const bool secondAhead = gap > 0.0f;
        return std::fabs(gap) >= 400.0f && std::fabs(gap) <= SpaceTrack::OTHER_HERO_MAX_AHEAD
               && (secondAhead ? f.secondVisible : f.visible);
    });
    ASSERT_GE(aheadShot, 0) << "no picture of one rocket ahead of the other";
    const SpaceFrame* ahead = atTime(space, splitShots.shotTime(aheadShot));
    ASSERT_TRUE(ahead);
    const bool secondAhead = ahead->distance > ahead->secondDistance;
    // It shows where the projection puts it in the view of the one behind;
    // the same place in its own view shows no rocket.
    const SpacePoint point = SpaceTrack::ProjectOffset(secondAhead ? ahead->secondAngle : ahead->angle,
                                                       std::fabs(ahead->distance - ahead->secondDistance));
    const int behind = secondAhead ? 0 : 1;
    const Picture apart = splitShots.shot(aheadShot);
    ASSERT_TRUE(apart);
    EXPECT_GE(hullPixelsAround(apart.get(), viewX(behind, point.x), viewY(point.y), 8), 3)
        << "no rocket ahead at " << point.x << ", " << point.y << " in view " << behind;
    EXPECT_EQ(hullPixelsAround(apart.get(), viewX(1 - behind, point.x), viewY(point.y), 8), 0);
    splitShots.keep(aheadShot, "space_split_ahead.png");
}

} // namespace
