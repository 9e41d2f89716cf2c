// The real game in the intestine, with the pad, each scene in a copy of the
// game's folder whose actors' places bring it about within seconds. On the
// first ramp a fish hovers until the hero's shot breaks it, gold balls hop
// down the slope to the left and vanish past the gutter's edge, and organ
// wheels roll down from the ramp's top, are lifted over the fold and drop
// into the gutter, where they are swallowed. In the arena the boss trigger
// drops the organ boss in; it squeezes acid at the hero beside it, bursts in
// blood under his shots, and the level ends into the next one. The pictures
// showing each stay in the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::LEFT;
using pad::SHOOT;

const int CLASS_IRON_FISH = 86;
const int CLASS_BALL_EMITTER = 87;

const int THE_INTESTINE = 22;

// The first ramp: from its foot at the gutter's edge (240, 9000) up to the
// right wall at (3360, 7544), with the fold the wheels are lifted over at
// x 1930..2010; the gutter below its foot swallows wheels below y 9050.
const float RAMP_FOOT_X = 240.0f, RAMP_FOOT_Y = 9000.0f;
const float RAMP_SLOPE = (9000.0f - 7544.0f) / (3360.0f - 240.0f);
const float FOLD_LEFT = 1930.0f;
// The fish the level has over the ramp.
const float FISH_X = 1200.0f, FISH_Y = 8420.0f;
const float SWALLOWED_BELOW = 9050.0f;
// Lifted over the fold, a wheel flies on down the ramp this high over it at
// most.
const float LIFTED_FLIGHT = 400.0f;
// Balls vanish left of this; they bounce off the ramp within these speeds
// (it lies below y 4000), and a frame's gravity on top.
const float BALLS_GONE_X = 100.0f;
const float BOUNCE_LOW = -1200.0f, BOUNCE_HIGH = -1000.0f;
const float BALL_FRAME_FALL = 2000.0f * 0.05f;
// The wheels' fall speed is held at 700; their animation follows their speed.
const float WHEEL_MOST_VY = 700.0f;
// The ball and wheel emitters' release intervals, ms.
// The emitters count a frame or two of play before the first traced one.
const unsigned BALL_INTERVAL = 2400;
const unsigned WHEEL_INTERVAL = 4000;

// The arena: its floor at y 1200, the boss trigger from x 600 to 950, the
// boss kept in x 14..1000, y 484..1203, the heroes left of x 1000.
const float ARENA_FLOOR = 1200.0f;
const float ARENA_RIGHT = 1000.0f;
const float ARENA_TOP = 484.0f, ARENA_BOTTOM = 1203.0f, ARENA_LEFT = 14.0f;
const float TRIGGER_RIGHT = 950.0f;
const float BOSS_SPAWN_X = 200.0f;
const float BOSS_DRIFT = 200.0f;
const int BOSS_ANIM_LAND = 4;

// Where the scenes stage their actors: the hero on the first ramp above
// the fish the level has over it, his gun level with it, turned down the
// ramp so that the view shows the fish and a ball emitter beyond it in its
// open middle, and the wheels' emitter at the ramp's top where the level
// has it; in the arena's doorway.
const int RAMP_HERO_X = 1360;
const int BALLS_X = 1100, BALLS_Y = 8515;
const int ARENA_HERO_X = 1060, ARENA_HERO_Y = 1185;
const unsigned SHOT_AT = 9000;

float rampAt(float x)
{
    return RAMP_FOOT_Y - RAMP_SLOPE * (x - RAMP_FOOT_X);
}

// A ball or a wheel shown.
struct Roller
{
    float x = 0, y = 0, vx = 0, vy = 0;
    int anim = -1;
    int shows = -1;
};

// One line of the intestine trace.
struct IntestineFrame
{
    int frame = 0;
    int fish = 0, fishGone = 0;
    bool hasBoss = false;
    std::string bossState;
    int bossAnim = -1, bossHp = 0;
    float bossX = 0, bossY = 0, bossVx = 0, bossVy = 0;
    int landed = 0, splashed = 0, untouchable = 0, bossActive = 0, bossVisible = 0;
    int acid = 0, splash = 0, blood = 0, bloodLanded = 0;
    std::vector<Roller> balls, wheels;
};

std::vector<IntestineFrame> intestineTrace(const std::string& errors)
{
    std::vector<IntestineFrame> frames;
    const std::string lead = "intestine: frame ";
    for (size_t at = errors.find(lead); at != std::string::npos; at = errors.find(lead, at + 1)) {
        const std::string line = errors.substr(at, errors.find('\n', at) - at);
        IntestineFrame f;
        std::istringstream parts(line);
        std::string part;
        while (std::getline(parts, part, ';')) {
            std::istringstream in(part);
            std::string word, skip;
            in >> word;
            if (word == "intestine:")
                in >> skip >> f.frame >> skip >> f.fish >> skip >> f.fishGone;
            else if (word == "boss") {
                f.hasBoss = true;
                in >> f.bossState >> skip >> f.bossAnim >> skip >> f.bossHp >> skip >> f.bossX >> f.bossY >> skip >>
                    f.bossVx >> f.bossVy >> skip >> f.landed >> skip >> f.splashed >> skip >> f.untouchable >> skip >>
                    f.bossActive >> skip >> f.bossVisible;
            } else if (word == "acid")
                in >> f.acid >> skip >> f.splash >> skip >> f.blood >> skip >> f.bloodLanded;
            else if (word == "ball" || word == "wheel") {
                Roller r;
                in >> r.x >> r.y >> skip >> r.vx >> r.vy >> skip >> r.anim;
                if (word == "ball")
                    in >> skip >> r.shows;
                (word == "ball" ? f.balls : f.wheels).push_back(r);
            }
        }
        frames.push_back(f);
    }
    return frames;
}

// A scene's run with the intestine trace beside the hero's.
using IntestineRun = TracedRun<IntestineFrame>;

IntestineRun playIntestine(const std::vector<const Scene*>& scenes, const std::function<void(TempDir&)>& stage,
                           const std::function<void(RunScript&)>& moves,
                           const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    IntestineRun run;
    run.scene = playStaged("organ", scenes, stage, moves, tuning);
    run.world = intestineTrace(run.scene.game.errors);
    return run;
}

// Whether the point shows in the open middle of the landscape screen, clear
// of the pad's stick, its buttons and the HUD.
bool inView(const PlayFrame* view, float x, float y)
{
    if (!view || view->viewWidth <= 0 || view->viewHeight <= 0)
        return false;
    const float sx = (x - view->cameraX) * 480.0f / static_cast<float>(view->viewWidth) + 240.0f;
    const float sy = (y - view->cameraY) * 320.0f / static_cast<float>(view->viewHeight) + 160.0f;
    return sx > 150.0f && sx < 420.0f && sy > 40.0f && sy < 210.0f;
}

// The animation a wheel of that speed shows.
int wheelAnimFor(float speed)
{
    return speed > 500.0f ? 0 : speed > 200.0f ? 1 : speed > 50.0f ? 2 : 3;
}

TEST(ScriptedRun, AFishHoversBallsHopDownTheRampAndWheelsRollOverTheFoldIntoTheGutter)
{
    const Scene fishShots("intestine_", "fish", 6, 3200, 200);
    const Scene ballShots("intestine_", "ball", 24, 4000, 150);
    const Scene wheelShots("intestine_", "wheel", 40, 5400, 100);
    // The hero stands on the first ramp above the fish and a ball emitter
    // and turns to face them; the wheels come down the ramp behind him from
    // its top, where their emitter stands; between two wheels he turns to
    // the fish again and shoots it.
    const IntestineRun run = playIntestine(
        {&fishShots, &ballShots, &wheelShots},
        [](TempDir& dir) {
            startHeroAt(dir, "organ", RAMP_HERO_X, static_cast<int>(rampAt(RAMP_HERO_X)) - 15);
            moveActor(dir, "organ", CLASS_BALL_EMITTER, BALLS_X, BALLS_Y);
        },
        [](RunScript& s) {
            s.press(1500, 1560, LEFT);
            s.press(SHOT_AT - 300, SHOT_AT - 240, LEFT);
            s.press(SHOT_AT, SHOT_AT + 100, SHOOT);
            s.at(11500, "pad");
        });
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no intestine trace";
    const int firstFrame = run.world.front().frame;
    const unsigned start = run.timeOf(firstFrame);

    // The fish hovers in view until the shot breaks it, with its sound and
    // puff, and never comes back.
    const int shownFish = run.firstShotWhere(fishShots, [&](const HeroFrame& h, const IntestineFrame& f) {
        return f.fish >= 1 && inView(run.scene.viewOf(h.frame), FISH_X, FISH_Y);
    });
    ASSERT_GE(shownFish, 0) << "no picture of the fish";
    fishShots.keep(shownFish, "intestine_fish.png");
    const IntestineFrame* broken = run.first([](const IntestineFrame& f) { return f.fishGone == 1; });
    ASSERT_TRUE(broken) << "the shot never broke the fish";
    EXPECT_GE(run.timeOf(broken->frame), SHOT_AT);
    EXPECT_TRUE(std::all_of(run.world.begin(), run.world.end(),
                            [&](const IntestineFrame& f) { return f.frame < broken->frame || f.fishGone == 1; }));
    const std::vector<int> farts = run.scene.sounds("SFX/FART4");
    ASSERT_EQ(farts.size(), 1u);
    EXPECT_LE(std::abs(farts[0] - broken->frame), 1);

    // The first ball leaves strictly after its interval, falls onto the
    // ramp and hops down it to the left; each bounce leaves the slope below
    // y 4000 within its band, and no ball is shown past x 100.
    const IntestineFrame* firstBall = run.first([](const IntestineFrame& f) { return !f.balls.empty(); });
    ASSERT_TRUE(firstBall) << "no ball";
    EXPECT_GE(run.timeOf(firstBall->frame) - start + 3 * FRAME_MS, BALL_INTERVAL);
    EXPECT_LT(run.timeOf(firstBall->frame) - start, BALL_INTERVAL + 4 * FRAME_MS);
    EXPECT_FLOAT_EQ(firstBall->balls[0].x, static_cast<float>(BALLS_X));
    int bounces = 0;
    float leftmost = BALLS_X;
    for (size_t i = 1; i < run.world.size(); ++i)
        for (const Roller& b : run.world[i].balls) {
            EXPECT_GT(b.x, BALLS_GONE_X - 20.0f) << "a ball shown past the edge at frame " << run.world[i].frame;
            leftmost = std::min(leftmost, b.x);
            const auto before = std::find_if(run.world[i - 1].balls.begin(), run.world[i - 1].balls.end(),
                                             [&](const Roller& p) { return std::fabs(p.x - b.x) < 60.0f; });
            if (before == run.world[i - 1].balls.end() || before->vy < 0.0f || b.vy > BOUNCE_HIGH + 200.0f)
                continue;
            ++bounces;
            EXPECT_GE(b.vy, BOUNCE_LOW) << "frame " << run.world[i].frame;
            EXPECT_LE(b.vy, BOUNCE_HIGH + BALL_FRAME_FALL) << "frame " << run.world[i].frame;
            EXPECT_LT(b.vx, 0.0f) << "down the slope to the left";
        }
    EXPECT_GE(bounces, 3);
    EXPECT_LT(leftmost, BALLS_X - 600.0f) << "the balls hop far down the ramp";
    const int shownBall = run.firstShotWhere(ballShots, [&](const HeroFrame& h, const IntestineFrame& f) {
        return std::any_of(f.balls.begin(), f.balls.end(), [&](const Roller& b) {
            return b.vy < 0.0f && b.y < rampAt(b.x) - 100.0f && inView(run.scene.viewOf(h.frame), b.x, b.y);
        });
    });
    ASSERT_GE(shownBall, 0) << "no picture of a ball in the air";
    ballShots.keep(shownBall, "intestine_ball.png");

    // The first wheel leaves strictly after its interval; the wheels roll
    // down the ramp, their fall held at 700 and their animation chosen by
    // their speed, are lifted over the fold and reach the gutter, where they
    // vanish.
    const IntestineFrame* firstWheel = run.first([](const IntestineFrame& f) { return !f.wheels.empty(); });
    ASSERT_TRUE(firstWheel) << "no wheel";
    EXPECT_GE(run.timeOf(firstWheel->frame) - start + 3 * FRAME_MS, WHEEL_INTERVAL);
    EXPECT_LT(run.timeOf(firstWheel->frame) - start, WHEEL_INTERVAL + 4 * FRAME_MS);
    int checked = 0;
    bool pastFold = false;
    for (const IntestineFrame& f : run.world)
        for (const Roller& w : f.wheels) {
            EXPECT_LE(w.vy, WHEEL_MOST_VY + 50.0f) << "frame " << f.frame;
            EXPECT_LT(w.y, SWALLOWED_BELOW + 30.0f) << "shown in the gutter at frame " << f.frame;
            pastFold = pastFold || w.x < FOLD_LEFT - 100.0f;
            const float speed = std::hypot(w.vx, w.vy);
            // A frame's fall may carry the speed over a bound after the
            // choice.
            const bool nearEdge = std::fabs(speed - 500.0f) < 70.0f || std::fabs(speed - 200.0f) < 70.0f ||
                                  std::fabs(speed - 50.0f) < 70.0f;
            if (!nearEdge) {
                ++checked;
                EXPECT_EQ(w.anim, wheelAnimFor(speed)) << "speed " << speed << " at frame " << f.frame;
            }
        }
    EXPECT_GT(checked, 50);
    EXPECT_TRUE(pastFold) << "no wheel got over the fold";
    const int shownWheel = run.firstShotWhere(wheelShots, [&](const HeroFrame& h, const IntestineFrame& f) {
        return std::any_of(f.wheels.begin(), f.wheels.end(), [&](const Roller& w) {
            return w.y < rampAt(w.x) && w.y > rampAt(w.x) - LIFTED_FLIGHT && inView(run.scene.viewOf(h.frame), w.x, w.y);
        });
    });
    ASSERT_GE(shownWheel, 0) << "no picture of a wheel coming down the ramp";
    wheelShots.keep(shownWheel, "intestine_wheel.png");
}

TEST(ScriptedRun, TheOrganBossDropsInSqueezesAcidAtTheHeroBurstsInBloodAndTheLevelEndsIntoTheNext)
{
    const Scene acidShots("intestine_", "acid", 40, 3000, 100);
    const Scene bloodShots("intestine_", "blood", 30, 8500, 100);
    // The hero walks from the arena's doorway into the trigger, taps the
    // boss's hint away, walks on a little and waits for the boss to come to
    // him; then he shoots it: with 200 hit points it
    // falls to the second shot that lands once the first's pause is over.
    const IntestineRun run = playIntestine(
        {&acidShots, &bloodShots},
        [](TempDir& dir) { startHeroAt(dir, "organ", ARENA_HERO_X, ARENA_HERO_Y); },
        [](RunScript& s) {
            s.press(2000, 2700, LEFT);
            // The boss's hint holds the level until a tap.
            s.press(3400, 3500, pad::TAP);
            // A few steps on towards it.
            s.press(3600, 4200, LEFT);
            for (unsigned t = 7000; t < 11500; t += 500)
                s.press(t, t + 100, SHOOT);
            // The next level is a space race: its tutorial holds it until a tap.
            s.press(19000, 19100, pad::TAP);
            s.at(20000, "pad");
        },
        {{"ORGAN_BOSS_MAX_HP = [0-9]+", "ORGAN_BOSS_MAX_HP = 200"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no intestine trace";

    // The boss waits out of play until the hero walks into the trigger; it
    // comes in at its place, drifting right as it falls, and splashes where
    // it lands.
    const IntestineFrame* in = run.first([](const IntestineFrame& f) { return f.bossActive == 1; });
    ASSERT_TRUE(in) << "the boss never came";
    const HeroFrame* walker = run.scene.frameOf(in->frame);
    ASSERT_TRUE(walker);
    EXPECT_LT(walker->x - HERO_HALF_WIDTH, TRIGGER_RIGHT) << "his box in the trigger";
    EXPECT_EQ(in->bossState, "show");
    EXPECT_NEAR(in->bossX, BOSS_SPAWN_X, 10.0f);
    EXPECT_FLOAT_EQ(in->bossVx, BOSS_DRIFT);
    const IntestineFrame* splash =
        run.first([](const IntestineFrame& f) { return f.splash == 1 && f.bossAnim == BOSS_ANIM_LAND; }, in->frame);
    ASSERT_TRUE(splash) << "no landing splash";
    EXPECT_GT(splash->bossX, BOSS_SPAWN_X);
    EXPECT_NEAR(splash->bossY, ARENA_FLOOR, 40.0f);

    // It keeps to the arena and holds the hero left of x 1000 while it is in
    // play.
    for (const IntestineFrame& f : run.world) {
        if (!f.bossActive || !f.bossVisible)
            continue;
        EXPECT_GE(f.bossX, ARENA_LEFT);
        EXPECT_LE(f.bossX, ARENA_RIGHT);
        EXPECT_GE(f.bossY, ARENA_TOP);
        EXPECT_LE(f.bossY, ARENA_BOTTOM);
        const HeroFrame* h = run.scene.frameOf(f.frame);
        if (h) {
            EXPECT_LE(h->x, ARENA_RIGHT) << "frame " << f.frame;
        }
    }

    // With the hero beside it, it squeezes a jet of acid.
    const IntestineFrame* squeeze =
        run.first([](const IntestineFrame& f) { return f.bossState == "squeeze" && f.acid >= 1; }, splash->frame);
    ASSERT_TRUE(squeeze) << "it never squeezed";
    const HeroFrame* target = run.scene.frameOf(squeeze->frame);
    ASSERT_TRUE(target);
    EXPECT_LT(std::fabs(target->x - squeeze->bossX), 260.0f);
    const int shownAcid = run.firstShotWhere(acidShots, [&](const HeroFrame& h, const IntestineFrame& f) {
        return f.acid >= 1 && inView(run.scene.viewOf(h.frame), f.bossX, f.bossY - 60.0f);
    });
    ASSERT_GE(shownAcid, 0) << "no picture of the acid jet";
    acidShots.keep(shownAcid, "intestine_acid.png");
    EXPECT_FALSE(run.scene.sounds("SFX/SPLOCH").empty());

    // A shot hurts it and leaves it untouchable for two seconds; the next
    // shot after that kills it, and it bursts in four drops of blood.
    const IntestineFrame* hurt = run.first([](const IntestineFrame& f) { return f.bossState == "hurt"; });
    ASSERT_TRUE(hurt) << "never hurt";
    EXPECT_GT(hurt->untouchable, 1900);
    EXPECT_EQ(hurt->bossHp, 100);
    const IntestineFrame* dead = run.first([](const IntestineFrame& f) { return f.bossState == "dead"; });
    ASSERT_TRUE(dead) << "never killed";
    EXPECT_GE(run.timeOf(dead->frame) - run.timeOf(hurt->frame), 2000u);
    EXPECT_EQ(dead->bossHp, 0);
    EXPECT_EQ(dead->blood, 4);
    EXPECT_FALSE(run.scene.sounds("SFX/PUKE5").empty());
    const int shownBlood = run.firstShotWhere(bloodShots, [&](const HeroFrame& h, const IntestineFrame& f) {
        return f.bossState == "dead" && f.blood - f.bloodLanded >= 2 &&
               inView(run.scene.viewOf(h.frame), f.bossX, f.bossY - 60.0f);
    });
    ASSERT_GE(shownBlood, 0) << "no picture of the blood burst";
    bloodShots.keep(shownBlood, "intestine_blood.png");

    // Once its death has played it is gone, and the level ends into the
    // next level of the table: the summary, then that level.
    const IntestineFrame* gone =
        run.first([](const IntestineFrame& f) { return !f.bossActive || !f.bossVisible; }, dead->frame);
    ASSERT_TRUE(gone) << "it never left";
    const std::vector<StateChange> changes = stateChangeTrace(run.scene.game.errors);
    const auto summary = std::find_if(changes.begin(), changes.end(),
                                      [](const StateChange& c) { return c.state == STATE_SUMMARY; });
    ASSERT_NE(summary, changes.end()) << "the level never ended";
    EXPECT_GE(summary->frame, gone->frame);
    EXPECT_EQ(summary->next, THE_INTESTINE + 1);
    const auto next = std::find_if(summary, changes.end(), [](const StateChange& c) { return c.state == STATE_LEVEL; });
    ASSERT_NE(next, changes.end()) << "the next level after the summary";
    EXPECT_EQ(next->level, THE_INTESTINE + 1);
    EXPECT_EQ(levelsPlayed(run.scene.game.errors), (std::vector<int>{THE_INTESTINE, THE_INTESTINE + 1}));
}

} // namespace
