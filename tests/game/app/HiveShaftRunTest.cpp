// The real game on the thorn world's road: from near the thorn forest's end
// the hero walks into its level end; the summary passes him on to the hive
// shaft, the world's falling level, down which he is steered past a
// honeycomb, taking a pickup, shooting, around a bramble strip and on to
// the shaft's end, which leads into the queen's hive. The pictures of the
// forest's end, the shaft's top, the shaft partway down and the hive stay
// in the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;

const int THE_THORN_FOREST = 24;
const int THE_HIVE_SHAFT = 25;
const int THE_QUEENS_HIVE = 26;

// Near the forest's end, whose trigger begins at x 4150.
const int FOREST_START_X = 3950;
const float FOREST_END_X = 4150.0f;
// The shaft: the hero's start, the first honeycomb's shelf beside the
// plasma pickup, the bramble strip on the right wall and the end.
const float SHAFT_START_Y = 300.0f;
const float PLASMA_X = 1300.0f;
const float PLASMA_Y = 1560.0f;
const float BRAMBLE_LEFT = 1200.0f;
const float BRAMBLE_TOP = 2180.0f;
const float BRAMBLE_BOTTOM = 2210.0f;
const float SHAFT_END_Y = 3700.0f;
const float FALL_SPEED = 500.0f;
const int ANIM_FALLING = 98;
const int ANIM_FALL_SHOOT = 99;

// The stick of the on-screen pad held down, down-right and down-left.
const char* const STICK_DOWN = "0 83 300";
const char* const STICK_DOWN_RIGHT = "0 125 285";
const char* const STICK_DOWN_LEFT = "0 40 285";

// The shaft is playing well before this, however long the loading takes;
// the hero floats at his start until the stick is held.
const unsigned STEER_FROM = 6500;

// The level each frame of the run was played in, by the frames at which
// each level started playing.
struct LevelSpans
{
    std::vector<std::pair<int, int>> starts; // frame, level

    explicit LevelSpans(const std::string& errors)
    {
        for (size_t at = errors.find("level: frame "); at != std::string::npos;
             at = errors.find("level: frame ", at + 1)) {
            int frame = 0, level = -1;
            unsigned limit = 0;
            if (std::sscanf(errors.c_str() + at, "level: frame %d playing, limit %u, level %d", &frame, &limit,
                            &level) == 3)
                starts.emplace_back(frame, level);
        }
    }
    int levelAt(int frame) const
    {
        int level = -1;
        for (const auto& start : starts)
            if (start.first <= frame)
                level = start.second;
        return level;
    }
};

TEST(ScriptedRun, TheHeroWalksOffTheThornForestAndFallsDownTheHiveShaftIntoTheQueensHive)
{
    const Scene forestShots("road_", "forest", 20, 1500, 100);
    const Scene shaftShots("road_", "shaft", 95, 4000, 200);
    const SceneRun run = playStaged(
        "thorn_01", {&forestShots, &shaftShots},
        [](TempDir& dir) { startHeroAt(dir, "thorn_01", FOREST_START_X); },
        [](RunScript& s) {
            s.press(2000, 3500, pad::RIGHT);
            // Down-right to the plasma's line, then down onto it past the
            // honeycomb; a shot at the comb; down-left clear of the bramble
            // strip on the right wall, back right and down to the end.
            const unsigned t = STEER_FROM;
            s.at(t, std::string("down ") + STICK_DOWN_RIGHT);
            s.at(t + 800, std::string("move ") + STICK_DOWN);
            s.press(t + 2700, t + 3000, pad::SHOOT);
            s.at(t + 3200, std::string("move ") + STICK_DOWN_LEFT);
            s.at(t + 3800, std::string("move ") + STICK_DOWN_RIGHT);
            s.at(t + 4400, std::string("move ") + STICK_DOWN);
            s.at(t + 7000, std::string("up ") + STICK_DOWN);
            // Time for the summary and the queen's hive.
            s.at(23000, "pad");
        });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const LevelSpans spans(run.game.errors);
    EXPECT_EQ(levelsPlayed(run.game.errors), (std::vector<int>{THE_THORN_FOREST, THE_HIVE_SHAFT, THE_QUEENS_HIVE}));

    // The forest walked to its end.
    std::vector<HeroFrame> forest, shaft;
    for (const HeroFrame& h : run.frames) {
        if (spans.levelAt(h.frame) == THE_THORN_FOREST)
            forest.push_back(h);
        else if (spans.levelAt(h.frame) == THE_HIVE_SHAFT)
            shaft.push_back(h);
    }
    ASSERT_FALSE(forest.empty());
    EXPECT_GT(forest.back().x, FOREST_END_X - 30.0f) << "into the forest's end";

    // The shaft: the hero falls from its top, steered both ways at the
    // falling speed, never back up, to its end.
    ASSERT_GE(shaft.size(), 100u);
    EXPECT_EQ(shaft.front().y, SHAFT_START_Y);
    EXPECT_LT(shaft.front().time, STEER_FROM) << "the shaft plays before the steering";
    const auto falling = [](const HeroFrame& h) { return h.anim == ANIM_FALLING && h.vy == FALL_SPEED; };
    EXPECT_TRUE(std::any_of(shaft.begin(), shaft.end(), [&](const HeroFrame& h) { return falling(h) && h.vx > 0.0f; }))
        << "steered right";
    EXPECT_TRUE(std::any_of(shaft.begin(), shaft.end(), [&](const HeroFrame& h) { return falling(h) && h.vx < 0.0f; }))
        << "steered left";
    for (size_t i = 1; i < shaft.size(); ++i) {
        EXPECT_GE(shaft[i].y, shaft[i - 1].y) << "never thrown back, frame " << shaft[i].frame;
        const bool besideBramble = shaft[i].y > BRAMBLE_TOP - 40.0f && shaft[i].y < BRAMBLE_BOTTOM + 40.0f;
        if (besideBramble) {
            EXPECT_LT(shaft[i].x, BRAMBLE_LEFT - HERO_HALF_WIDTH) << "clear of the bramble, frame " << shaft[i].frame;
        }
    }
    EXPECT_GT(shaft.back().y, SHAFT_END_Y - 50.0f) << "down to its end";
    ASSERT_GE(shaft.front().pickups, 1);
    EXPECT_LT(shaft.back().pickups, shaft.front().pickups) << "a pickup taken on the way";
    EXPECT_TRUE(std::any_of(shaft.begin(), shaft.end(), [](const HeroFrame& h) { return h.anim == ANIM_FALL_SHOOT; }))
        << "shot while falling";
    const std::vector<int> plasmaShots = run.sounds("SFX/PLASMAGUN");
    ASSERT_EQ(plasmaShots.size(), 1u) << "the plasma taken, shot";
    EXPECT_EQ(spans.levelAt(plasmaShots[0]), THE_HIVE_SHAFT);

    // Its end leads on through the summary to the queen's hive.
    const std::vector<StateChange> changes = stateChangeTrace(run.game.errors);
    const auto summary = std::find_if(changes.begin(), changes.end(),
                                      [](const StateChange& c) { return c.state == STATE_SUMMARY; });
    ASSERT_NE(summary, changes.end()) << "the shaft never ended";
    EXPECT_EQ(summary->next, THE_QUEENS_HIVE);
    const auto hive = std::find_if(summary, changes.end(), [](const StateChange& c) { return c.state == STATE_LEVEL; });
    ASSERT_NE(hive, changes.end()) << "the queen's hive after the summary";

    // The pictures: the forest's end with the hero near it, the shaft's
    // top before the fall, the shaft partway down by the plasma, the hive.
    const auto shotIn = [&](const Scene& scene, int level, const std::function<bool(const HeroFrame&)>& test) {
        for (int i = 0; i < scene.Shots; ++i) {
            // A hero frame far after the picture's time: it was taken while loading.
            const HeroFrame* h = frameAt(run.frames, scene.shotTime(i));
            if (h && h->time < scene.shotTime(i) + 2 * FRAME_MS && spans.levelAt(h->frame) == level && test(*h))
                return i;
        }
        return -1;
    };
    const int forestEnd = shotIn(forestShots, THE_THORN_FOREST, [](const HeroFrame& h) { return h.x > 4050.0f; });
    // Once the level has faded in.
    const unsigned shaftShown = shaft.front().time + 1600u;
    const int shaftTop = shotIn(shaftShots, THE_HIVE_SHAFT,
                                [&](const HeroFrame& h) { return h.y == SHAFT_START_Y && h.time > shaftShown; });
    const int shaftDown = shotIn(shaftShots, THE_HIVE_SHAFT, [](const HeroFrame& h) {
        return h.y > PLASMA_Y - 300.0f && h.y < PLASMA_Y && h.x > PLASMA_X - 50.0f;
    });
    const HeroFrame* inHive = nullptr;
    for (const HeroFrame& h : run.frames)
        if (!inHive && spans.levelAt(h.frame) == THE_QUEENS_HIVE)
            inHive = &h;
    ASSERT_TRUE(inHive) << "the hero never played in the queen's hive";
    const unsigned hiveShown = inHive->time + 1600u;
    const int queensHive =
        shotIn(shaftShots, THE_QUEENS_HIVE, [&](const HeroFrame& h) { return h.time > hiveShown; });
    ASSERT_GE(forestEnd, 0) << "no picture of the forest's end";
    ASSERT_GE(shaftTop, 0) << "no picture of the shaft's top";
    ASSERT_GE(shaftDown, 0) << "no picture partway down the shaft";
    ASSERT_GE(queensHive, 0) << "no picture of the queen's hive";
    forestShots.keep(forestEnd, "road_thorn_forest_end.png");
    shaftShots.keep(shaftTop, "road_hive_shaft_top.png");
    shaftShots.keep(shaftDown, "road_hive_shaft_down.png");
    shaftShots.keep(queensHive, "road_queens_hive.png");
}

} // namespace
