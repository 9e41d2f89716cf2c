// The real game in the lab, with the pad, in copies of the game's folder
// staged for each scene. Beside the unbreakable eye window, its eyes come out
// and dart at the hero until he shoots the pump monkey working it: the
// monkey laughs and flies off, the window stops and lets no eye out again.
// Before the bottle monkey's catwalk, the monkey runs to the catwalk's end
// and throws bottles that break on the floor; shot from below with the gun
// aimed up, it backs off, runs and leaps off its line for good, and walking
// on through the storm hall, whipping its door open and thrown by its fan,
// the hero ends the level into the lab corridors. The pictures showing
// each stay in the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::RIGHT;
using pad::SHOOT;
using pad::UP_RIGHT;

const int LAB = 14;
const int CLASS_EYE_WINDOW = 77;
const int CLASS_PUMP_MONKEY = 83;

// The window the pump monkey works, and the monkey's animations.
const int WORKED_WINDOW = 10;
const int PUMP_HIT = 1;
const int PUMP_FLY = 2;
// The catwalk's ends and height; the level's end.
const float CATWALK_LEFT = 3700.0f;
const float CATWALK_RIGHT = 4400.0f;
const float CATWALK_Y = 480.0f;
const float LAB_ONE_LEVEL_END_LEFT = 9200.0f;
// The storm hall's fan knocks the suit off, so he reaches the end bare: the
// running bare hero's box reaches this far ahead of him.
const float BARE_RUN_BOX_RIGHT = 28.0f;

// One line of the monkeys' trace.
struct MonkeyFrame
{
    int frame = 0;
    bool hasPump = false;
    int pumpActive = 0, pumpAnim = -1, works = -1, workedPlays = 0;
    float pumpX = 0, pumpY = 0;
    int windowEyes = 0, windowAnim = -1, allEyes = 0;
    bool hasMonkey = false;
    std::string monkey;
    int monkeyActive = 0, monkeyRemoved = 0, hp = 0, lineEnd = 0, bottles = 0;
    float monkeyX = 0, monkeyY = 0;
};

std::vector<MonkeyFrame> monkeyTrace(const std::string& errors)
{
    std::vector<MonkeyFrame> frames;
    size_t at = 0;
    while ((at = errors.find("lab monkeys: frame ", at)) != std::string::npos) {
        const size_t end = errors.find('\n', at);
        const std::string line = errors.substr(at, end == std::string::npos ? std::string::npos : end - at);
        MonkeyFrame f;
        std::sscanf(line.c_str(), "lab monkeys: frame %d", &f.frame);
        size_t part = 0;
        while ((part = line.find("; ", part)) != std::string::npos) {
            part += 2;
            const char* p = line.c_str() + part;
            int id = 0, type = 0, active = 0, anim = 0, shown = 0, removed = 0, hp = 0, eyes = 0;
            char state[16] = {};
            if (std::sscanf(p, "pump %d active %d anim %d at %f %f works %d playing %d", &id, &f.pumpActive,
                            &f.pumpAnim, &f.pumpX, &f.pumpY, &f.works, &f.workedPlays)
                == 7) {
                f.hasPump = true;
            } else if (std::sscanf(p, "window %d type %d active %d anim %d shown %d removed %d hp %d eyes %d", &id,
                                   &type, &active, &anim, &shown, &removed, &hp, &eyes)
                       == 8) {
                f.allEyes += eyes;
                if (id == WORKED_WINDOW) {
                    f.windowEyes = eyes;
                    f.windowAnim = anim;
                }
            } else if (std::sscanf(p, "bottle monkey %15s active %d removed %d at %f %f hp %d end %d bottles %d", state,
                                   &f.monkeyActive, &f.monkeyRemoved, &f.monkeyX, &f.monkeyY, &f.hp, &f.lineEnd,
                                   &f.bottles)
                       == 8) {
                f.hasMonkey = true;
                f.monkey = state;
            }
        }
        frames.push_back(f);
        at = end == std::string::npos ? errors.size() : end;
    }
    return frames;
}

using MonkeyRun = TracedRun<MonkeyFrame>;

MonkeyRun playMonkeyLab(const std::vector<const Scene*>& scenes, const std::function<void(TempDir&)>& stage,
                  const std::function<void(RunScript&)>& moves)
{
    MonkeyRun run;
    run.scene = playStaged("lab_01", scenes, stage, moves);
    run.world = monkeyTrace(run.scene.game.errors);
    return run;
}

// Whether the monkey standing at world (x, y), its body 104 px tall, shows
// whole in the view and clear of the pad: above the stick and the buttons
// (their tops 150 of the 320 touch-space pixels down), or between them
// (170 and 330 of the 480 across).
bool clearOfPad(const PlayFrame& view, float x, float y)
{
    const float scale = 480.0f / view.viewWidth;
    const float sx = 240.0f + (x - view.cameraX) * scale;
    const float top = 160.0f + (y - 104.0f - view.cameraY) * scale;
    const float bottom = 160.0f + (y - view.cameraY) * scale;
    return sx > 20.0f && sx < 460.0f && top > 0.0f && (bottom < 150.0f || (sx > 170.0f && sx < 330.0f && bottom < 320.0f));
}

// Taps of the shoot button from `from` to `to`.
void shootBetween(RunScript& s, unsigned from, unsigned to)
{
    for (unsigned t = from; t < to; t += 300)
        s.press(t, t + 100, SHOOT);
}

TEST(ScriptedRun, EyesDartFromTheWindowUntilTheHeroShootsThePumpMonkeyWhichFliesOffAndStopsIt)
{
    const Scene eyeShots("lab1_", "eyes", 16, 2000, 200);
    const Scene pumpShots("lab1_", "pump", 20, 5200, 150);
    const MonkeyRun run = playMonkeyLab(
        {&eyeShots, &pumpShots},
        [](TempDir& dir) {
            // The breakable window out of the way; the hero a step from the
            // pump monkey, below the window it works.
            moveActor(dir, "lab_01", CLASS_EYE_WINDOW, 100);
            startHeroAt(dir, "lab_01", 2700);
            moveActor(dir, "lab_01", CLASS_PUMP_MONKEY, 2820);
        },
        [](RunScript& s) {
            shootBetween(s, 5000, 8000);
            s.at(9500, "pad");
        });
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no monkey trace";

    // Eyes come out of the worked window while the monkey works.
    const MonkeyFrame* eyes = run.first([](const MonkeyFrame& f) { return f.windowEyes > 0; });
    ASSERT_TRUE(eyes) << "no eye ever came out";
    EXPECT_EQ(eyes->pumpAnim, 0);
    EXPECT_EQ(eyes->works, WORKED_WINDOW);
    for (const MonkeyFrame& f : run.world)
        ASSERT_LE(f.allEyes, 5) << f.frame;
    const int shownEyes =
        run.firstShotWhere(eyeShots, [](const HeroFrame&, const MonkeyFrame& m) { return m.windowEyes > 0; });
    ASSERT_GE(shownEyes, 0) << "no picture of the eyes";
    eyeShots.keep(shownEyes, "lab_eyes_from_window.png");

    // Shot, the monkey laughs, its window stops and it flies up for good.
    const MonkeyFrame* hit = run.first([](const MonkeyFrame& f) { return f.pumpAnim == PUMP_HIT; });
    ASSERT_TRUE(hit) << "the pump monkey was never hit";
    EXPECT_EQ(hit->workedPlays, 0);
    const std::vector<int> laughs = run.scene.sounds("SFX/LAUGH3");
    ASSERT_FALSE(laughs.empty());
    EXPECT_LE(std::abs(laughs.front() - hit->frame), 1);
    const MonkeyFrame* flying = run.first([](const MonkeyFrame& f) { return f.pumpAnim == PUMP_FLY; }, hit->frame);
    ASSERT_TRUE(flying);
    const MonkeyFrame* later = run.first(
        [&](const MonkeyFrame& f) { return f.pumpAnim == PUMP_FLY && f.pumpY < flying->pumpY - 150.0f; },
        flying->frame);
    ASSERT_TRUE(later) << "it never rose";
    EXPECT_FLOAT_EQ(later->pumpX, flying->pumpX);
    int peak = 0;
    for (const MonkeyFrame& f : run.world)
        if (f.frame >= hit->frame) {
            EXPECT_EQ(f.workedPlays, 0) << f.frame;
            EXPECT_LE(f.windowEyes, std::max(peak, hit->windowEyes)) << "no new eye at " << f.frame;
            peak = std::max(peak, f.windowEyes);
        }
    const int shownFlight = run.firstShotWhere(pumpShots, [&](const HeroFrame&, const MonkeyFrame& m) {
        return m.pumpAnim == PUMP_FLY && m.pumpY < flying->pumpY - 40.0f && m.pumpY > flying->pumpY - 300.0f;
    });
    ASSERT_GE(shownFlight, 0) << "no picture of the flight";
    pumpShots.keep(shownFlight, "lab_pump_monkey_flying.png");
}

TEST(ScriptedRun, TheBottleMonkeyThrowsFromItsCatwalkShotItLeapsOffAndTheLevelEndsIntoTheCorridors)
{
    const Scene bottleShots("lab1_", "bottle", 20, 2000, 100);
    const Scene leapShots("lab1_", "leap", 24, 7400, 33);
    const MonkeyRun run = playMonkeyLab(
        {&bottleShots, &leapShots},
        [](TempDir& dir) {
            moveActor(dir, "lab_01", CLASS_EYE_WINDOW, 100);
            startHeroAt(dir, "lab_01", 3500);
        },
        [](RunScript& s) {
            // Pushing the stick up and right he steps closer, out of reach
            // of his gun's forward shots, and shoots up at the monkey on the
            // catwalk's end.
            s.press(4000, 4700, UP_RIGHT);
            shootBetween(s, 4250, 4700);
            // He keeps within its chase distance as it backs off right, so
            // it runs away; then he walks back under the end it leaps off.
            s.press(4700, 6500, RIGHT);
            s.press(6700, 7500, pad::LEFT);
            // On through the storm hall: held at its door from about 15.6 s,
            // he whips it open; its fan throws him on to the level's end.
            s.press(9000, 27000, RIGHT);
            s.press(16500, 16600, pad::WHIP);
            s.press(17500, 17600, pad::WHIP);
            // Time for the next level to load.
            s.at(29000, "pad");
        });
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no monkey trace";

    // The hero far off, it runs to the catwalk's near end and throws from
    // there; its bottles break on the floor with glass.
    const MonkeyFrame* atEnd = run.first([](const MonkeyFrame& f) { return f.hasMonkey && f.lineEnd == 1; });
    ASSERT_TRUE(atEnd) << "never reached the catwalk's end";
    EXPECT_NEAR(atEnd->monkeyX, CATWALK_LEFT, 12.0f);
    EXPECT_NEAR(atEnd->monkeyY, CATWALK_Y, 1.0f);
    const MonkeyFrame* throwing = run.first([](const MonkeyFrame& f) { return f.bottles > 0; });
    ASSERT_TRUE(throwing);
    const std::vector<int> glass = run.scene.sounds("SFX/GLASS3");
    ASSERT_FALSE(glass.empty()) << "no bottle broke";
    EXPECT_GT(glass.front(), throwing->frame);
    const int shownBottle = run.firstShotWhere(bottleShots, [&](const HeroFrame& h, const MonkeyFrame& m) {
        return m.bottles > 0 && h.frame > throwing->frame;
    });
    ASSERT_GE(shownBottle, 0) << "no picture of a bottle";
    bottleShots.keep(shownBottle, "lab_bottle_thrown.png");
    // A picture just after a bottle broke, its burst on the floor.
    int broken = -1;
    for (int i = 0; i < bottleShots.Shots && broken < 0; ++i) {
        const HeroFrame* h = frameAt(run.scene.frames, bottleShots.shotTime(i));
        for (int g : glass)
            if (h && h->frame >= g && h->frame <= g + 3)
                broken = i;
    }
    ASSERT_GE(broken, 0) << "no picture of a bottle breaking";
    bottleShots.keep(broken, "lab_bottle_breaking.png");

    // Shot, it backs off along its line, then runs and leaps up off it and
    // is gone for good.
    const MonkeyFrame* hurt = run.first([](const MonkeyFrame& f) { return f.monkey == "hurt"; });
    ASSERT_TRUE(hurt) << "the bottle monkey was never hit";
    const MonkeyFrame* away = run.first([](const MonkeyFrame& f) { return f.monkey == "runaway"; }, hurt->frame);
    ASSERT_TRUE(away) << "it never ran away";
    // Shot from the left, it backed off right to its line's far end.
    const HeroFrame* shooter = run.scene.frameOf(hurt->frame);
    ASSERT_TRUE(shooter);
    EXPECT_LT(shooter->x, hurt->monkeyX);
    EXPECT_GT(away->monkeyX, CATWALK_RIGHT - 30.0f);
    const MonkeyFrame* leaping = run.first(
        [](const MonkeyFrame& f) { return f.monkey == "runaway" && f.monkeyY < CATWALK_Y - 60.0f; }, away->frame);
    ASSERT_TRUE(leaping) << "it never leapt";
    EXPECT_TRUE(std::fabs(leaping->monkeyX - CATWALK_LEFT) < 12.0f || std::fabs(leaping->monkeyX - CATWALK_RIGHT) < 12.0f)
        << "off an end of its line, at " << leaping->monkeyX;
    const MonkeyFrame* gone = run.first([](const MonkeyFrame& f) { return f.monkeyRemoved == 1; }, leaping->frame);
    ASSERT_TRUE(gone) << "it never left play";
    EXPECT_EQ(gone->monkeyActive, 0);
    const int shownLeap = run.firstShotWhere(leapShots, [&](const HeroFrame& h, const MonkeyFrame& m) {
        const PlayFrame* view = run.scene.viewOf(h.frame);
        return view && clearOfPad(*view, m.monkeyX, m.monkeyY) && m.monkey == "runaway" && m.monkeyY < CATWALK_Y - 40.0f &&
               m.monkeyY > CATWALK_Y - 500.0f;
    });
    ASSERT_GE(shownLeap, 0) << "no picture of the leap";
    leapShots.keep(shownLeap, "lab_bottle_monkey_leaping.png");

    // Walking on he reaches the level's end, which leads to the lab corridors.
    EXPECT_TRUE(std::any_of(run.scene.frames.begin(), run.scene.frames.end(),
                            [](const HeroFrame& h) { return h.x + BARE_RUN_BOX_RIGHT > LAB_ONE_LEVEL_END_LEFT; }))
        << "never reached the level's end";
    EXPECT_EQ(levelsPlayed(run.scene.game.errors), (std::vector<int>{LAB, LAB + 1}));
}

} // namespace
