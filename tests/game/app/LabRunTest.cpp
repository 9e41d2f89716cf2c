// The real game in the lab corridors, with the pad, in a copy of the game's
// folder whose hero starts a few steps short of the iron cage. He walks into
// the cage, which switches the volts off and carries him up its rail and
// across above them; at its long halt the launcher rains balls at him from
// either side; with a short halt the cage comes down onto the far floor,
// lets him out with the volts live again, and walking on he ends the level
// into the lab's core. The pictures showing each stay in the tests' output
// folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::RIGHT;

const int CLASS_IRON_CAGE = 78;

const int LAB_CORRIDORS = 15;

// The cage's rail: from its start on the left floor up to the crossing's
// height, across above the volts to its long halt and down onto the far
// floor. The volts stand in the trench between x 1350 and 1950, the launch
// points at (1500, 260) and (2400, 260), the launcher at (1950, 400).
const float RAIL_START_X = 1000.0f;
const float RAIL_START_Y = 600.0f;
const float RAIL_UP_X = 1250.0f;
const float RAIL_CROSSING_Y = 480.0f;
const float RAIL_HALT_X = 1950.0f;
const float RAIL_END_X = 2250.0f;
const float FIRST_VOLT_X = 1350.0f;
const float CORRIDORS_LEVEL_END_LEFT = 2600.0f;
const float LAUNCH_POINTS[2][2] = {{1500.0f, 260.0f}, {2400.0f, 260.0f}};
const float LAUNCHER_X = 1950.0f;
const float LAUNCHER_Y = 400.0f;
const int VOLTS = 3;
// A rider stands this far above the cage's position.
const float RIDER_LIFT = 20.0f;
// How far a rider may trail the cage: its move over the longest frame.
const float RIDER_LAG = 8.0f;
// The cage's jolt, px.
const float JOLT = 5.0f;
// Speeds on the climb and the crossing, px/s, and the balls' speed.
const float CLIMB_SPEED = 80.0f;
const float CROSSING_SPEED = 120.0f;
const float BALL_SPEED = 1200.0f;

// Where the hero starts: a few steps short of the cage.
const int HERO_START_X = 850;

// One line of the lab trace: the cage, the volts and the launcher after a
// frame of play.
struct LabFrame
{
    int frame = 0;
    std::string cage;
    int cageActive = 0, segment = -1;
    unsigned cageTime = 0;
    float cageX = 0, cageY = 0;
    int inside = 0;
    int voltsLive = 0, voltsOff = 0;
    int launcherActive = 0, mode = -1;
    unsigned life = 0;
    int left = 0, point = -1, balls = 0, ballsInView = 0, removed = 0;
    bool hasBall = false;
    float ballX = 0, ballY = 0, ballVX = 0, ballVY = 0;
};

std::vector<LabFrame> labTrace(const std::string& errors)
{
    std::vector<LabFrame> frames;
    size_t at = 0;
    while ((at = errors.find("lab: frame ", at)) != std::string::npos) {
        LabFrame f;
        char cage[16] = {};
        const char* line = errors.c_str() + at;
        if (std::sscanf(line,
                        "lab: frame %d cage %15s active %d segment %d time %u at %f %f inside %d; volts live %d off "
                        "%d; launcher active %d mode %d life %u left %d point %d balls %d in view %d removed %d",
                        &f.frame, cage, &f.cageActive, &f.segment, &f.cageTime, &f.cageX, &f.cageY, &f.inside,
                        &f.voltsLive, &f.voltsOff, &f.launcherActive, &f.mode, &f.life, &f.left, &f.point, &f.balls,
                        &f.ballsInView, &f.removed)
            == 18) {
            f.cage = cage;
            const char* end = std::strchr(line, '\n');
            const char* ball = std::strstr(line, "; newest ball at ");
            if (ball && (!end || ball < end))
                f.hasBall = std::sscanf(ball, "; newest ball at %f %f v %f %f", &f.ballX, &f.ballY, &f.ballVX,
                                        &f.ballVY) == 4;
            frames.push_back(f);
        }
        ++at;
    }
    return frames;
}

// A scene's run with the lab trace beside the hero's.
using LabRun = TracedRun<LabFrame>;

// The lab corridors staged with the hero short of the cage, played and
// traced; he walks right into the cage.
LabRun playLab(const std::vector<const Scene*>& scenes, const std::function<void(RunScript&)>& moves,
               const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    LabRun run;
    run.scene = playStaged(
        "lab_02", scenes, [](TempDir& dir) { startHeroAt(dir, "lab_02", HERO_START_X); },
        [&](RunScript& s) {
            s.press(2000, 2700, RIGHT);
            moves(s);
        },
        tuning);
    run.world = labTrace(run.scene.game.errors);
    return run;
}

bool riding(const HeroFrame& h)
{
    return h.state == HERO_ON_VEHICLE && h.boundClass == CLASS_IRON_CAGE;
}

TEST(ScriptedRun, TheHeroRidesTheCageUpAndAcrossAboveTheSwitchedOffVoltsAndTheLauncherRainsBallsAtItsHalt)
{
    const Scene climbShots("lab_", "climb", 12, 3000, 250);
    const Scene crossShots("lab_", "cross", 20, 7000, 250);
    const Scene volleyShots("lab_", "volley", 30, 11000, 150);
    const LabRun run = playLab({&climbShots, &crossShots, &volleyShots}, [](RunScript& s) { s.at(15600, "pad"); });
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no lab trace";

    // Before he boards, the cage waits at its start and the volts are live.
    const HeroFrame* boards = run.firstHero(riding);
    ASSERT_TRUE(boards) << "never boarded";
    const LabFrame* waiting = run.first([](const LabFrame& f) { return f.cageActive == 1; });
    ASSERT_TRUE(waiting);
    EXPECT_LT(waiting->frame, boards->frame);
    for (const LabFrame& f : run.world)
        if (f.frame < boards->frame && f.cageActive) {
            EXPECT_EQ(f.cage, "wait") << f.frame;
            EXPECT_FLOAT_EQ(f.cageX, RAIL_START_X) << f.frame;
            EXPECT_EQ(f.inside, 0) << f.frame;
        }
    const LabFrame* before = run.at(boards->frame - 1);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->voltsLive + before->voltsOff, before->voltsLive) << "live until he boards";

    // Aboard, the volts are off for the whole ride and he stands on the
    // cage's floor wherever it goes.
    const LabFrame* off = run.first([](const LabFrame& f) { return f.inside == 1; }, boards->frame - 2);
    ASSERT_TRUE(off);
    EXPECT_LE(off->frame, boards->frame + 1);
    for (const LabFrame& f : run.world)
        if (f.frame > off->frame) {
            EXPECT_EQ(f.voltsLive, 0) << f.frame;
            const HeroFrame* h = run.scene.frameOf(f.frame);
            if (h && riding(*h)) {
                // He follows it within the frame's step.
                EXPECT_NEAR(h->x, f.cageX, RIDER_LAG) << f.frame;
                EXPECT_NEAR(h->y, f.cageY - RIDER_LIFT, RIDER_LAG + JOLT) << f.frame;
            }
        }

    // It climbs the first segment at the climbing speed, rests at the top
    // of its climb and crosses faster, level, above the volts.
    const LabFrame* climbing = run.first([](const LabFrame& f) { return f.segment == 0 && f.cage == "run" && f.cageX > RAIL_START_X + 20.0f; });
    ASSERT_TRUE(climbing) << "never set off";
    const LabFrame* later = run.first([&](const LabFrame& f) { return f.segment == 0 && f.frame >= climbing->frame + 30; });
    ASSERT_TRUE(later);
    // Its jolts go up and down: its way along the slope shows in x.
    const float slope = std::hypot(RAIL_UP_X - RAIL_START_X, RAIL_START_Y - RAIL_CROSSING_Y);
    const HeroFrame* h0 = run.scene.frameOf(climbing->frame);
    const HeroFrame* h1 = run.scene.frameOf(later->frame);
    ASSERT_TRUE(h0 && h1);
    EXPECT_NEAR((later->cageX - climbing->cageX) / ((h1->time - h0->time) / 1000.0f),
                CLIMB_SPEED * (RAIL_UP_X - RAIL_START_X) / slope, 5.0f);
    EXPECT_LT(later->cageY, climbing->cageY) << "up";
    const int shownClimb = run.firstShotWhere(climbShots, [](const HeroFrame& h, const LabFrame& l) {
        return riding(h) && l.segment == 0 && l.cageY < RAIL_START_Y - 40.0f && l.cageY > RAIL_CROSSING_Y + 20.0f;
    });
    ASSERT_GE(shownClimb, 0) << "no picture of the cage climbing its rail";
    climbShots.keep(shownClimb, "lab_cage_climbing.png");

    const LabFrame* rest = run.first([](const LabFrame& f) { return f.segment == 1 && f.cage == "rest"; });
    ASSERT_TRUE(rest) << "never rested at the top";
    EXPECT_NEAR(rest->cageX, RAIL_UP_X, 1.0f);
    EXPECT_NEAR(rest->cageY, RAIL_CROSSING_Y, JOLT + 0.5f);
    const LabFrame* crossing = run.first([](const LabFrame& f) { return f.segment == 1 && f.cage == "run" && f.cageX > RAIL_UP_X + 20.0f; });
    ASSERT_TRUE(crossing) << "never crossed";
    const LabFrame* further = run.first([&](const LabFrame& f) { return f.segment == 1 && f.frame >= crossing->frame + 30; });
    ASSERT_TRUE(further);
    const HeroFrame* c0 = run.scene.frameOf(crossing->frame);
    const HeroFrame* c1 = run.scene.frameOf(further->frame);
    ASSERT_TRUE(c0 && c1);
    EXPECT_NEAR((further->cageX - crossing->cageX) / ((c1->time - c0->time) / 1000.0f), CROSSING_SPEED, 12.0f);
    // It jolts up and back down by 5 px while it moves sideways.
    float lowest = 0.0f, highest = 10000.0f;
    for (const LabFrame& f : run.world)
        if (f.segment == 1 && f.cage == "run") {
            lowest = std::max(lowest, f.cageY);
            highest = std::min(highest, f.cageY);
        }
    EXPECT_GT(lowest - highest, JOLT - 0.5f);
    EXPECT_LT(lowest, RAIL_CROSSING_Y + JOLT + 0.5f);
    EXPECT_GT(highest, RAIL_CROSSING_Y - JOLT - 0.5f);
    EXPECT_FALSE(run.scene.sounds("SFX/CAGE").empty()) << "it rattles";
    const int shownCross = run.firstShotWhere(crossShots, [](const HeroFrame& h, const LabFrame& l) {
        return riding(h) && l.segment == 1 && l.cage == "run" && l.voltsOff == VOLTS && l.cageX > FIRST_VOLT_X;
    });
    ASSERT_GE(shownCross, 0) << "no picture of the cage over the dark volts";
    crossShots.keep(shownCross, "lab_cage_over_dark_volts.png");

    // Near its long halt the launcher starts: rain from its two points, the
    // volleys alternating between them, each ball leaving its point toward
    // the launcher at the balls' speed.
    const LabFrame* rain = run.first([](const LabFrame& f) { return f.launcherActive == 1; });
    ASSERT_TRUE(rain) << "the launcher never started";
    EXPECT_EQ(rain->mode, 1) << "rain from two points";
    EXPECT_GT(rain->cageX, RAIL_HALT_X - 300.0f);
    EXPECT_TRUE(std::all_of(run.world.begin(), run.world.end(),
                            [&](const LabFrame& f) { return f.frame >= rain->frame || f.balls == 0; }));
    std::vector<int> points;
    const LabFrame* previous = nullptr;
    for (const LabFrame& f : run.world) {
        if (f.launcherActive && f.point >= 0 && (points.empty() || f.point != points.back()))
            points.push_back(f.point);
        if (f.hasBall && previous && (!previous->hasBall || f.balls > previous->balls)) {
            // A new ball: where it left and how it flies.
            const float(&from)[2] = LAUNCH_POINTS[f.point == 0 ? 0 : 1];
            EXPECT_LT(std::hypot(f.ballX - from[0], f.ballY - from[1]), BALL_SPEED * 0.07f) << f.frame;
            EXPECT_NEAR(std::hypot(f.ballVX, f.ballVY), BALL_SPEED, 1.0f) << f.frame;
            EXPECT_GT((LAUNCHER_X - from[0]) * f.ballVX, 0.0f) << f.frame;
            EXPECT_GT(f.ballVY, 0.0f) << "down toward the launcher, frame " << f.frame;
        }
        previous = &f;
    }
    ASSERT_GE(points.size(), 2u) << "two volleys or more";
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_NE(points[i], points[i - 1]) << "volley " << i;
    const LabFrame* halted = run.first([](const LabFrame& f) { return f.segment == 2; });
    ASSERT_TRUE(halted) << "never reached its long halt";
    EXPECT_NEAR(halted->cageX, RAIL_HALT_X, 1.0f);
    EXPECT_TRUE(std::all_of(run.world.begin(), run.world.end(), [&](const LabFrame& f) {
        return f.frame < halted->frame || (f.cage == "rest" && std::fabs(f.cageX - RAIL_HALT_X) < 1.0f);
    })) << "it rests there past the run's end";
    const int shownVolley = run.firstShotWhere(volleyShots, [](const HeroFrame& h, const LabFrame& l) {
        return riding(h) && l.ballsInView >= 1 && l.hasBall && std::fabs(l.ballX - LAUNCHER_X) < 400.0f &&
               l.ballY < LAUNCHER_Y + 100.0f;
    });
    ASSERT_GE(shownVolley, 0) << "no picture of a ball flying at the cage";
    volleyShots.keep(shownVolley, "lab_ball_volley.png");
}

TEST(ScriptedRun, AfterAShortHaltTheCageSetsTheHeroDownOnTheFarFloorWithTheVoltsLiveAndTheLevelEndsIntoTheLabsCore)
{
    const Scene landingShots("lab_", "landing", 12, 18500, 150);
    // The long halt shortened to two seconds.
    const LabRun run = playLab(
        {&landingShots},
        [](RunScript& s) {
            s.press(20200, 22500, RIGHT);
            // Time for the next level to load.
            s.at(24500, "pad");
        },
        {{"IRON_CAGE_EVENT_TIME = [0-9]+", "IRON_CAGE_EVENT_TIME = 2000"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no lab trace";

    // At the end of its rail it lets him out on the far floor and the
    // volts come back on.
    const HeroFrame* boards = run.firstHero(riding);
    ASSERT_TRUE(boards) << "never boarded";
    const HeroFrame* out = run.firstHero([](const HeroFrame& h) { return !riding(h); }, boards->frame);
    ASSERT_TRUE(out) << "never let out";
    const LabFrame* landed = run.at(out->frame);
    ASSERT_TRUE(landed);
    EXPECT_NEAR(landed->cageX, RAIL_END_X, 2.0f);
    EXPECT_NEAR(landed->cageY, RAIL_START_Y, JOLT + 1.0f);
    EXPECT_EQ(landed->voltsLive, VOLTS);
    EXPECT_EQ(landed->inside, 1) << "the ride's flags stay set";
    const HeroFrame* standing = run.firstHero(
        [](const HeroFrame& h) { return h.stand == 1 && std::fabs(h.y - RAIL_START_Y) < 20.0f; }, out->frame);
    ASSERT_TRUE(standing) << "never stood on the far floor";
    EXPECT_GT(standing->x, RAIL_END_X - 100.0f);
    const int shownLanding = run.firstShotWhere(landingShots, [&](const HeroFrame& h, const LabFrame& l) {
        // Not blinking from a ball's hit, so that he is drawn.
        return h.frame > out->frame && !riding(h) && h.blink <= 0.0f && l.voltsLive == VOLTS;
    });
    ASSERT_GE(shownLanding, 0) << "no picture of the landing";
    landingShots.keep(shownLanding, "lab_cage_landing.png");

    // Walking on he reaches the level's end, which leads to the next level
    // of the table, the world's next part.
    const HeroFrame* atEnd = run.firstHero([](const HeroFrame& h) { return h.x + HERO_HALF_WIDTH > CORRIDORS_LEVEL_END_LEFT; }, out->frame);
    ASSERT_TRUE(atEnd) << "never reached the level's end";
    int nextPlays = -1;
    for (size_t at = run.scene.game.errors.find("level: frame "); at != std::string::npos;
         at = run.scene.game.errors.find("level: frame ", at + 1)) {
        int frame = 0, level = -1;
        unsigned limit = 0;
        if (std::sscanf(run.scene.game.errors.c_str() + at, "level: frame %d playing, limit %u, level %d", &frame,
                        &limit, &level) == 3 &&
            level == LAB_CORRIDORS + 1)
            nextPlays = frame;
    }
    EXPECT_GT(nextPlays, atEnd->frame);
    EXPECT_EQ(levelsPlayed(run.scene.game.errors), (std::vector<int>{LAB_CORRIDORS, LAB_CORRIDORS + 1}));
}

} // namespace
