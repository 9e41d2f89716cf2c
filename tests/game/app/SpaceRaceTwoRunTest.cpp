// The real game in the fourth space race with the rocket never steered: the
// HUD's bar with the rival's and the rocket's markers and the counters, the
// rival bird close by in its near pose, rings fading in and the final rings
// of the run to the finish, clouds and stars behind, the rival arriving
// first and the lost race's dive, and then the fight with the rival on foot.
// The pictures showing each stay in the tests' output folder.

#include "ProgressFile.h"
#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;

const int SPACE_4 = 13;
const int MINDROOK = 0;
const int ROCKET_ANIM_LOSE_DIVE = 15;
const int RIVAL_ANIM_NEAR = 1;

struct RaceFrame
{
    int frame = 0;
    unsigned time = 0;
    std::string rocket;
    int anim = -1;
    int arrived = 0, won = 0;
    std::string rival;
    int rivalAnim = -1;
    float rivalScale = 0;
    unsigned rivalArrive = 0;
    int rings = 0, finals = 0, faintest = 256, clouds = 0, stars = 0;
    int bubbles = -1;
};

// The race's three trace lines of each frame, merged.
std::vector<RaceFrame> raceTrace(const std::string& errors)
{
    std::vector<RaceFrame> frames;
    size_t at = 0;
    while ((at = errors.find("space", at)) != std::string::npos) {
        const size_t end = errors.find('\n', at);
        const std::string line = errors.substr(at, end - at);
        at = end;
        char name[16] = {};
        int frame = 0;
        if (std::sscanf(line.c_str(), "space: frame %d", &frame) == 1) {
            RaceFrame f;
            f.frame = frame;
            if (std::sscanf(line.c_str(), "space: frame %d time %u rocket %15s anim %d", &f.frame, &f.time, name,
                            &f.anim)
                != 4)
                continue;
            f.rocket = name;
            const size_t result = line.find(" arrived ");
            if (result != std::string::npos)
                std::sscanf(line.c_str() + result, " arrived %d won %d", &f.arrived, &f.won);
            const size_t hud = line.find("; bubbles ");
            if (hud != std::string::npos)
                std::sscanf(line.c_str() + hud, "; bubbles %d", &f.bubbles);
            frames.push_back(f);
        } else if (!frames.empty() && std::sscanf(line.c_str(), "space rival: frame %d state %15s", &frame, name) == 2
                   && frame == frames.back().frame) {
            RaceFrame& f = frames.back();
            f.rival = name;
            std::sscanf(line.c_str(), "space rival: frame %*d state %*s anim %d distance %*f angle %*f speed %*f "
                                      "arrive %u scale %f",
                        &f.rivalAnim, &f.rivalArrive, &f.rivalScale);
        } else if (!frames.empty() && std::sscanf(line.c_str(), "space scenery: frame %d", &frame) == 1
                   && frame == frames.back().frame) {
            RaceFrame& f = frames.back();
            std::sscanf(line.c_str(), "space scenery: frame %*d rings %d final %d faintest %d clouds %d stars %d",
                        &f.rings, &f.finals, &f.faintest, &f.clouds, &f.stars);
        }
    }
    return frames;
}

const RaceFrame* atTime(const std::vector<RaceFrame>& frames, unsigned time)
{
    for (const RaceFrame& f : frames)
        if (f.time >= time)
            return &f;
    return nullptr;
}

const RaceFrame* first(const std::vector<RaceFrame>& frames, const std::function<bool(const RaceFrame&)>& test)
{
    for (const RaceFrame& f : frames)
        if (test(f))
            return &f;
    return nullptr;
}

// The first picture of the scene whose frame passes the test, or -1.
int firstShotWhere(const Scene& scene, const std::vector<RaceFrame>& frames,
                   const std::function<bool(const RaceFrame&)>& test)
{
    for (int i = 0; i < scene.Shots; ++i) {
        const RaceFrame* f = atTime(frames, scene.shotTime(i));
        if (f && test(*f))
            return i;
    }
    return -1;
}

TEST(ScriptedRun, AnUnsteeredRocketLosesTheFourthRaceToTheRivalAndTheFightOnFootFollows)
{
    const Scene raceShots("space4_", "race", 30, 1600, 300);
    const Scene finishShots("space4_", "finish", 30, 11000, 500);
    const Scene diveShots("space4_", "dive", 30, 26000, 500);
    const Scene bossShots("space4_", "boss", 4, 44000, 1000);
    const SceneRun run = playStaged(
        "space_4", {&raceShots, &finishShots, &diveShots, &bossShots},
        [](TempDir& dir) { dir.write("game.sav", freshProgress()); },
        [](RunScript& s) {
            // The phone lies flat all race long.
            s.at(1500, "tilt 0 0 0");
        });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const std::vector<RaceFrame> race = raceTrace(run.game.errors);
    ASSERT_FALSE(race.empty()) << "no space trace";
    const RaceFrame& start = race.front();
    EXPECT_EQ(start.clouds, 3);
    EXPECT_EQ(start.stars, 14);
    EXPECT_EQ(start.rival, "normal");

    // The HUD: both markers and the bubble counter, with bubbles taken.
    const int shownHud = firstShotWhere(raceShots, race, [](const RaceFrame& f) { return f.bubbles > 0; });
    ASSERT_GE(shownHud, 0) << "no bubble taken";
    raceShots.keep(shownHud, "space4_hud.png");

    // The rival close by, in its near pose.
    const int shownRival = firstShotWhere(raceShots, race, [](const RaceFrame& f) {
        return f.rivalAnim == RIVAL_ANIM_NEAR && f.rivalScale > 0.5f;
    });
    ASSERT_GE(shownRival, 0) << "no picture of the rival near";
    raceShots.keep(shownRival, "space4_rival_near.png");

    // Rings fade in as they come; clouds and stars drift behind.
    const int shownRings =
        firstShotWhere(raceShots, race, [](const RaceFrame& f) { return f.rings > 10 && f.faintest < 100; });
    ASSERT_GE(shownRings, 0) << "no picture of fading rings";
    raceShots.keep(shownRings, "space4_rings.png");
    raceShots.keep(raceShots.Shots - 1, "space4_clouds_stars.png");

    // Past the last object the final rings lead to the finish.
    const RaceFrame* finals = first(race, [](const RaceFrame& f) { return f.finals > 0; });
    ASSERT_TRUE(finals) << "no final rings";
    const int shownFinals = firstShotWhere(finishShots, race, [](const RaceFrame& f) { return f.finals > 5; });
    ASSERT_GE(shownFinals, 0) << "no picture of the final rings; the first came at " << finals->time;
    finishShots.keep(shownFinals, "space4_final_rings.png");

    // The rival arrives first; the rocket arrives later and has lost.
    const RaceFrame* rivalIn = first(race, [](const RaceFrame& f) { return f.rivalArrive > 0; });
    const RaceFrame* rocketIn = first(race, [](const RaceFrame& f) { return f.arrived == 1; });
    ASSERT_TRUE(rivalIn) << "the rival never arrived";
    ASSERT_TRUE(rocketIn) << "the rocket never arrived";
    EXPECT_LT(rivalIn->frame, rocketIn->frame);
    EXPECT_EQ(rocketIn->won, 0);
    const RaceFrame* dive = first(race, [](const RaceFrame& f) { return f.anim == ROCKET_ANIM_LOSE_DIVE; });
    ASSERT_TRUE(dive) << "no lose dive";
    EXPECT_EQ(dive->rocket, "lose");
    const int shownDive =
        firstShotWhere(diveShots, race, [](const RaceFrame& f) { return f.anim == ROCKET_ANIM_LOSE_DIVE; });
    ASSERT_GE(shownDive, 0) << "no picture of the dive; it began at " << dive->time;
    diveShots.keep(shownDive, "space4_lose_dive.png");

    // Then the fight on foot: the boss level, the first of the level table,
    // with a walking hero after the race's last frame.
    EXPECT_EQ(levelsPlayed(run.game.errors), (std::vector<int>{SPACE_4, MINDROOK}));
    const size_t lastRace = run.game.errors.rfind("space: frame ");
    ASSERT_NE(run.game.errors.find("hero: frame ", lastRace), std::string::npos) << "the boss level never loaded";
    bossShots.keep(bossShots.Shots - 1, "space4_boss_level.png");
}

} // namespace
