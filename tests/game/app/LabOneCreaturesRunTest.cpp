// The real game in the lab's first level, with the pad, in copies of the
// game's folder whose hero starts by the scene played. A green organ wakes
// blinking, the hero shoots it once it has become a target, and its three
// worms drop out and crawl at him; a jumping brain hops to and fro over
// the floor; a hero stopping on a hidden electric ball sets it off, and a
// second later it discharges under his feet. The pictures showing each
// stay in the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::SHOOT;

const int CLASS_LEVIN_BALL = 76;

// The first organ and the brain stand on the floor at y 600; the ball lies
// on the path.
const float LABONE_FLOOR_Y = 600.0f;
const float FIRST_ORGAN_X = 900.0f;
const float BRAIN_X = 1700.0f;
// Where the ball is staged, beside the hero's start.
const int BALL_X = 400;

// One line of the lab's creatures after a frame of play: the first active
// organ (or "none") with its worms, the brain and the ball.
struct CreatureFrame
{
    int frame = 0;
    std::string organ;
    int organVisible = 0, organTarget = 0, worms = 0;
    float organX = 0, organY = 0;
    std::string worm;
    float wormX = 0, wormY = 0, wormVX = 0, wormVY = 0;
    bool hasBrain = false;
    int brainActive = 0, brainAnim = -1, brainHp = 0, brainRemoved = 0;
    float brainX = 0, brainY = 0, brainVX = 0, brainVY = 0;
    bool hasBall = false;
    int ballActive = 0, ballShown = 0, ballTriggered = 0;
    unsigned charge = 0;
};

std::vector<CreatureFrame> creatureTrace(const std::string& errors)
{
    std::vector<CreatureFrame> frames;
    size_t at = 0;
    while ((at = errors.find("lab creatures: frame ", at)) != std::string::npos) {
        const size_t eol = errors.find('\n', at);
        const std::string line = errors.substr(at, eol == std::string::npos ? std::string::npos : eol - at);
        ++at;
        CreatureFrame f;
        char organ[16] = {};
        if (std::sscanf(line.c_str(), "lab creatures: frame %d organ %15s", &f.frame, organ) != 2)
            continue;
        f.organ = organ;
        if (f.organ != "none") {
            char worm[16] = {};
            const int read = std::sscanf(line.c_str(),
                                         "lab creatures: frame %*d organ %*s visible %d target %d at %f %f worms %d "
                                         "worm %15s at %f %f v %f %f",
                                         &f.organVisible, &f.organTarget, &f.organX, &f.organY, &f.worms, worm,
                                         &f.wormX, &f.wormY, &f.wormVX, &f.wormVY);
            if (read < 5)
                continue;
            f.worm = read == 10 ? worm : "";
        }
        if (const char* brain = std::strstr(line.c_str(), "; brain "))
            f.hasBrain = std::sscanf(brain, "; brain active %d anim %d at %f %f v %f %f hp %d removed %d",
                                     &f.brainActive, &f.brainAnim, &f.brainX, &f.brainY, &f.brainVX, &f.brainVY,
                                     &f.brainHp, &f.brainRemoved)
                         == 8;
        if (const char* ball = std::strstr(line.c_str(), "; ball "))
            f.hasBall = std::sscanf(ball, "; ball active %d shown %d triggered %d charge %u", &f.ballActive,
                                    &f.ballShown, &f.ballTriggered, &f.charge)
                        == 4;
        frames.push_back(f);
    }
    return frames;
}

// A scene's run with the creatures' trace beside the hero's.
using CreatureRun = TracedRun<CreatureFrame>;

CreatureRun playLabOne(const std::vector<const Scene*>& scenes, const std::function<void(TempDir&)>& stage,
                       const std::function<void(RunScript&)>& moves)
{
    CreatureRun run;
    run.scene = playStaged("lab_01", scenes, stage, moves);
    run.world = creatureTrace(run.scene.game.errors);
    return run;
}

TEST(ScriptedRun, AnOrganBlinksAwakeItsWormsCrawlAtTheHeroABrainHopsAndABallDischargesUnderHisFeet)
{
    // The hero starts left of the first organ and shoots it once it shows
    // for good.
    const Scene blinkShots("labone_", "blink", 30, 300, 100);
    const Scene wormShots("labone_", "worms", 20, 3300, 100);
    const CreatureRun organs = playLabOne(
        {&blinkShots, &wormShots}, [](TempDir& dir) { startHeroAt(dir, "lab_01", 600); },
        [](RunScript& s) { s.press(3000, 3100, SHOOT); });
    ASSERT_EQ(organs.scene.game.status, 0) << organs.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(organs.world.empty()) << "no creature trace";

    // It wakes hidden, shows and hides in turn, then stays shown as a target.
    const CreatureFrame* awake = organs.first([](const CreatureFrame& f) { return f.organ == "normal"; });
    ASSERT_TRUE(awake) << "the organ never woke";
    EXPECT_NEAR(awake->organX, FIRST_ORGAN_X, 1.0f);
    EXPECT_EQ(awake->organVisible, 0);
    const CreatureFrame* shown = organs.first([](const CreatureFrame& f) { return f.organVisible == 1; }, awake->frame);
    ASSERT_TRUE(shown);
    const CreatureFrame* hiddenAgain =
        organs.first([](const CreatureFrame& f) { return f.organVisible == 0; }, shown->frame);
    ASSERT_TRUE(hiddenAgain);
    const CreatureFrame* target = organs.first([](const CreatureFrame& f) { return f.organTarget == 1; });
    ASSERT_TRUE(target) << "never became a target";
    EXPECT_GT(target->frame, hiddenAgain->frame);
    for (const CreatureFrame& f : organs.world)
        if (f.frame < target->frame && f.organ == "normal") {
            EXPECT_EQ(f.organTarget, 0) << f.frame;
        }
    const int blinking = organs.firstShotWhere(blinkShots, [&](const HeroFrame&, const CreatureFrame& c) {
        return c.organ == "normal" && c.organTarget == 0 && c.organVisible == 1 && c.frame > hiddenAgain->frame;
    });
    ASSERT_GE(blinking, 0) << "no picture of the organ shown while it blinks";
    blinkShots.keep(blinking, "labone_organ_blinking.png");

    // Shot, it dies and lets out its three worms, which crawl at the hero.
    const CreatureFrame* dead = organs.first([](const CreatureFrame& f) { return f.organ == "dead"; });
    ASSERT_TRUE(dead) << "the shot never ended the organ";
    const CreatureFrame* out = organs.first([](const CreatureFrame& f) { return f.worms == 3; }, dead->frame);
    ASSERT_TRUE(out) << "no worms";
    EXPECT_EQ(out->organVisible, 0);
    const CreatureFrame* crawling = organs.first([](const CreatureFrame& f) { return f.worm == "crawl"; });
    ASSERT_TRUE(crawling) << "the worms never crawled";
    EXPECT_NEAR(crawling->wormY, LABONE_FLOOR_Y, 25.0f) << "on the floor";
    const CreatureFrame* moving =
        organs.first([](const CreatureFrame& f) { return f.worm == "crawl" && f.wormVX < -100.0f; });
    ASSERT_TRUE(moving) << "never crawled toward the hero on the left";
    EXPECT_FLOAT_EQ(moving->wormVX, -400.0f);
    const int shownWorms = organs.firstShotWhere(wormShots, [](const HeroFrame&, const CreatureFrame& c) {
        return c.worm == "crawl" && c.worms == 3 && c.wormVX < 0.0f;
    });
    ASSERT_GE(shownWorms, 0) << "no picture of the worms crawling";
    wormShots.keep(shownWorms, "labone_worms_crawling.png");

    // The brain hops right from its place and back again.
    const Scene hopShots("labone_", "hop", 45, 300, 100);
    const CreatureRun brain = playLabOne(
        {&hopShots}, [](TempDir& dir) { startHeroAt(dir, "lab_01", 1500); }, [](RunScript&) {});
    ASSERT_EQ(brain.scene.game.status, 0) << brain.scene.game.errors.substr(0, 4000);
    const CreatureFrame* up = brain.first([](const CreatureFrame& f) { return f.brainActive && f.brainVY < -500.0f; });
    ASSERT_TRUE(up) << "the brain never jumped";
    EXPECT_GT(up->brainVX, 0.0f) << "its first jump goes right";
    const CreatureFrame* back = brain.first(
        [](const CreatureFrame& f) { return f.brainActive && f.brainVY < -500.0f && f.brainVX < 0.0f; }, up->frame);
    ASSERT_TRUE(back) << "the brain never jumped back";
    EXPECT_GT(back->brainX, BRAIN_X + 100.0f) << "back from where it landed";
    const int hop = brain.firstShotWhere(hopShots, [](const HeroFrame&, const CreatureFrame& c) {
        return c.brainActive && c.brainAnim == 2 && c.brainY < LABONE_FLOOR_Y - 100.0f;
    });
    ASSERT_GE(hop, 0) << "no picture of the brain mid-hop";
    hopShots.keep(hop, "labone_brain_mid_hop.png");

    // The hero lands on the ball; more than a second later it discharges.
    const Scene zapShots("labone_", "zap", 40, 300, 100);
    const CreatureRun ball = playLabOne(
        {&zapShots},
        [](TempDir& dir) {
            moveActor(dir, "lab_01", CLASS_LEVIN_BALL, BALL_X);
            startHeroAt(dir, "lab_01", BALL_X, 450);
        },
        [](RunScript&) {});
    ASSERT_EQ(ball.scene.game.status, 0) << ball.scene.game.errors.substr(0, 4000);
    const CreatureFrame* set = ball.first([](const CreatureFrame& f) { return f.ballActive && f.ballTriggered == 1; });
    ASSERT_TRUE(set) << "the ball never went off";
    EXPECT_EQ(set->ballShown, 0);
    const CreatureFrame* zap = ball.first([](const CreatureFrame& f) { return f.ballActive && f.ballShown == 1; });
    ASSERT_TRUE(zap) << "the ball never discharged";
    EXPECT_GT(zap->charge, 1000u);
    // The delay counts from the frame he landed in.
    const HeroFrame* beforeStep = ball.scene.frameOf(set->frame - 1);
    const HeroFrame* zapHero = ball.scene.frameOf(zap->frame);
    ASSERT_TRUE(beforeStep && zapHero);
    EXPECT_GT(zapHero->time - beforeStep->time, 1000u);
    EXPECT_FALSE(ball.scene.sounds("SFX/ELECTRICBUZZ").empty());
    const int zapped = ball.firstShotWhere(zapShots, [](const HeroFrame& h, const CreatureFrame& c) {
        return c.ballActive && c.ballShown == 1 && std::fabs(h.x - BALL_X) < 40.0f;
    });
    ASSERT_GE(zapped, 0) << "no picture of the ball discharging under the hero";
    zapShots.keep(zapped, "labone_ball_discharging.png");
}

} // namespace
