// The real game with the pad, in copies of the game's folder whose hero
// starts where the road's launch and sky triggers stand: the rival's spring
// pad throws a jumping hero above its high ledge, which he steers onto; the
// lab corridors' fan rolls a jumping hero up its updraft onto the shelf; on
// the green planet a cow flies once across the sky as the hero walks past
// its trigger. On the ledge and the shelf he takes the pickups waiting there.
// The pictures stay in the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::JUMP;
using pad::RIGHT;

// A plain jump from a floor rises this far at most (jump speed 1000 px/s,
// gravity 2400 px/s^2), px.
const float PLAIN_JUMP_HEIGHT = 210.0f;
const float FLOOR_Y = 600.0f;

struct Ledge
{
    float left, right, y;
};

// The highest point (smallest y) the hero reaches.
float highest(const std::vector<HeroFrame>& frames)
{
    float top = frames.empty() ? 0.0f : frames.front().y;
    for (const HeroFrame& f : frames)
        top = std::min(top, f.y);
    return top;
}

// A standing hero's position lies this far above the ground, px.
const float STAND_HEIGHT = 16.0f;

// The first frame the hero stands on the ledge, or null.
const HeroFrame* standingOn(const std::vector<HeroFrame>& frames, const Ledge& ledge)
{
    for (const HeroFrame& f : frames)
        if (f.stand && f.x > ledge.left && f.x < ledge.right && f.y > ledge.y - STAND_HEIGHT - 4.0f
            && f.y < ledge.y)
            return &f;
    return nullptr;
}

// A hero launched from a pad or a fan: the launch, the landing on the
// ledge, and the pickups taken there.
void expectLaunchedOnto(const SceneRun& run, const Ledge& ledge, int pickupsThere, float floorY = FLOOR_Y)
{
    ASSERT_EQ(run.game.status, 0) << run.game.errors;
    ASSERT_GE(run.frames.size(), 60u) << run.game.errors;
    EXPECT_LT(highest(run.frames), ledge.y - 60.0f) << "launched above the ledge";
    EXPECT_LT(ledge.y, floorY - PLAIN_JUMP_HEIGHT) << "the ledge is beyond a plain jump";
    const HeroFrame* landed = standingOn(run.frames, ledge);
    ASSERT_NE(landed, nullptr) << "never stood on the ledge";
    const HeroFrame& last = run.frames.back();
    EXPECT_EQ(run.frames.front().pickups - last.pickups, pickupsThere) << "the pickups on the ledge";
}

TEST(ScriptedRun, TheRivalsSpringPadThrowsAJumpingHeroOntoItsHighLedge)
{
    const Scene shots("road_", "super_jump", 8, 2000, 250);
    const SceneRun run = playStaged(
        "mindrook", {&shots},
        [](TempDir& dir) {
            startHeroAt(dir, "mindrook", 1560);
            // The rival waits at the far end, out of the way.
            moveActor(dir, "mindrook", 26, 200);
        },
        [](RunScript& s) {
            s.press(2000, 2200, RIGHT);
            s.press(2250, 2400, JUMP);
            s.press(2600, 4300, RIGHT);
        });
    expectLaunchedOnto(run, {1792.0f, 2240.0f, 300.0f}, 2);
    shots.keep(2, "road_super_jump_up.png");
    shots.keep(7, "road_super_jump_ledge.png");
}

TEST(ScriptedRun, TheGutsGasColumnRollsAJumpingHeroUpOutOfThePocket)
{
    const Scene shots("road_", "roll_up", 20, 2000, 100);
    const SceneRun run = playStaged(
        "organ", {&shots}, [](TempDir& dir) { startHeroAt(dir, "organ", 290, 3740); },
        [](RunScript& s) {
            s.press(2400, 2550, JUMP);
            s.press(2900, 4000, RIGHT);
        });
    // From the pocket's floor (y 3760 at x 290) onto the chute's flat top,
    // where the health waiting there is taken.
    expectLaunchedOnto(run, {400.0f, 600.0f, 2481.0f}, 1, 3760.0f);
    // A picture of the roll in the column: its last, once the view has
    // followed the hero up.
    const int ANIM_ROLL_UP = 89;
    int rolling = -1;
    for (int i = 0; i < shots.Shots; ++i) {
        const HeroFrame* f = frameAt(run.frames, shots.shotTime(i));
        if (f && f->anim == ANIM_ROLL_UP)
            rolling = i;
    }
    ASSERT_GE(rolling, 0) << "no picture of the roll";
    shots.keep(rolling, "road_roll_up_column.png");
    shots.keep(19, "road_roll_up_flat_top.png");
}

TEST(ScriptedRun, ACowFliesOnceAcrossThePlanetsSkyAsTheHeroWalksPastItsTrigger)
{
    const Scene shots("road_", "cow", 12, 2000, 250);
    const SceneRun run = playStaged(
        "tibbet", {&shots}, [](TempDir& dir) { startHeroAt(dir, "tibbet", 500); },
        [](RunScript& s) { s.press(2000, 3000, RIGHT); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors;
    // The trigger spans x 700 to 800: the cow flies from the frame the
    // hero's body reaches it, and only once.
    const auto drawsCow = [](const PlayFrame& v) {
        return std::find(v.draw.begin(), v.draw.end(), "cow") != v.draw.end();
    };
    const auto firstCow = std::find_if(run.views.begin(), run.views.end(), drawsCow);
    ASSERT_NE(firstCow, run.views.end()) << "the cow never flew";
    const HeroFrame* hero = run.frameOf(firstCow->frame);
    ASSERT_NE(hero, nullptr);
    EXPECT_GT(hero->x, 700.0f - 2.0f * HERO_HALF_WIDTH);
    EXPECT_LT(hero->x, 800.0f + HERO_HALF_WIDTH);
    const auto lastCow = std::find_if(run.views.rbegin(), run.views.rend(), drawsCow);
    const int flight = lastCow->frame - firstCow->frame + 1;
    EXPECT_EQ(std::count_if(run.views.begin(), run.views.end(), drawsCow), flight) << "one flight, unbroken";
    EXPECT_LT(lastCow->frame, run.views.back().frame) << "the flight ends";
    // Half a second into the flight, the cow well in the sky.
    const int during = firstShotAfter(run, shots, firstCow->frame) + 2;
    ASSERT_GE(during, 2);
    ASSERT_LT(during, shots.Shots);
    const HeroFrame* shot = frameAt(run.frames, shots.shotTime(during));
    ASSERT_TRUE(shot && shot->frame <= lastCow->frame) << "the picture is taken during the flight";
    shots.keep(during, "road_flying_cow.png");
}

} // namespace
