// The real game in the rival bird's arena, started directly with a fresh
// saved game: the bird flies about the hero throwing hooks, the hero shoots
// it out of the air, whips it while it reels, and the bird escapes; its
// achievement's trophy shows. The pictures showing each stay in the tests'
// output folder to be looked at.

#include "ProgressFile.h"
#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;

using pad::WHIP;
// The arena's floor.
const float MINDROOK_FLOOR_Y = 600.0f;

// One line of the boss trace.
struct BossFrame
{
    int frame = 0;
    std::string state;
    int anim = -1;
    float x = 0, y = 0, vx = 0, vy = 0;
    int hp = -1, active = 0;
    float targetX = 0, targetY = 0;
    int aim = 0, stun = 0, stunOf = 0, flee = 0, fleeing = 0;
    float scale = 0;
    int removed = 0;
    unsigned hooks = 0;
    // The newest hook, when there is one.
    int hookFalling = -1;
    float hookX = 0, hookY = 0;
};

std::vector<BossFrame> bossTrace(const std::string& errors)
{
    std::vector<BossFrame> frames;
    size_t at = 0;
    while ((at = errors.find("mindrook: frame ", at)) != std::string::npos) {
        BossFrame f;
        char state[16] = {};
        if (std::sscanf(errors.c_str() + at,
                        "mindrook: frame %d state %15s anim %d at %f %f v %f %f hp %d active %d target %f %f aim %d "
                        "stun %d of %d flee %d fleeing %d scale %f removed %d hooks %u",
                        &f.frame, state, &f.anim, &f.x, &f.y, &f.vx, &f.vy, &f.hp, &f.active, &f.targetX, &f.targetY,
                        &f.aim, &f.stun, &f.stunOf, &f.flee, &f.fleeing, &f.scale, &f.removed, &f.hooks)
            == 19) {
            f.state = state;
            const size_t hook = errors.find(" newest falling ", at);
            if (hook != std::string::npos && hook < errors.find('\n', at))
                std::sscanf(errors.c_str() + hook, " newest falling %d at %f %f", &f.hookFalling, &f.hookX, &f.hookY);
            frames.push_back(f);
        }
        ++at;
    }
    return frames;
}

// The run with the boss trace beside the hero's.
struct BossRun : TracedRun<BossFrame>
{
    using TracedRun::firstShotWhere;
    // The first picture whose frame's boss line and view pass the test, or -1.
    int firstShotWhere(const Scene& shots, const std::function<bool(const BossFrame&, const PlayFrame&)>& test) const
    {
        for (int i = 0; i < shots.Shots; ++i) {
            const HeroFrame* h = frameAt(scene.frames, shots.shotTime(i));
            const BossFrame* b = h ? at(h->frame) : nullptr;
            const PlayFrame* v = h ? scene.viewOf(h->frame) : nullptr;
            if (b && v && test(*b, *v))
                return i;
        }
        return -1;
    }
};

bool inState(const BossFrame& f, const char* state)
{
    return f.state == state;
}

// The bird's purple body.
bool isPlumage(const vuz::video::SColor& c)
{
    return c.getBlue() > c.getGreen() + 20 && c.getBlue() > 40 && c.getRed() < 140;
}

// The hook's grey steel, lighter than the sky behind it, also while the
// caption dims the picture.
bool isSteel(const vuz::video::SColor& c)
{
    const int r = static_cast<int>(c.getRed());
    const int b = static_cast<int>(c.getBlue());
    return r > 125 && c.getGreen() > 125 && b > 125 && b - r < 25 && r - b < 25;
}

// The hero, staged at x 300 (the arena starts him at x 400), from where the
// moves below were timed to the bird's flight, shoots three times while the
// bird flies about throwing hooks (the third shot stuns it), walks right
// under the reeling bird and whips it; with no hit point left (started
// directly, the arena counts the first level as the one before it) it
// flees, escapes and its trophy shows.
TEST(ScriptedRun, TheRivalBirdThrowsHooksIsShotDownWhippedWhileReelingAndEscapesForItsTrophy)
{
    const Scene hookShots("mindrook_", "hooks", 16, 1500, 120);
    const Scene stunShots("mindrook_", "stunned", 8, 6800, 120);
    const Scene fleeShots("mindrook_", "flight", 20, 8500, 150);
    const Scene trophyShots("mindrook_", "trophy", 8, 12400, 400);
    BossRun run;
    run.scene = playStaged(
        "mindrook", {&hookShots, &stunShots, &fleeShots, &trophyShots},
        [](TempDir& dir) {
            dir.write("game.sav", freshProgress());
            startHeroAt(dir, "mindrook", 300);
        },
        [](RunScript& s) {
            s.press(3000, 3100, pad::SHOOT);
            s.press(3300, 3400, pad::SHOOT);
            s.press(6500, 6600, pad::SHOOT);
            s.press(7200, 8150, pad::RIGHT);
            s.press(8180, 8280, WHIP);
            s.press(8400, 8500, WHIP);
            s.at(15700, "pad");
        });
    run.world = bossTrace(run.scene.game.errors);
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no boss trace";

    // One hit point after the first level; it starts on the hero and aims.
    const BossFrame& start = run.world.front();
    EXPECT_EQ(start.hp, 1);
    EXPECT_FLOAT_EQ(start.targetX, 300.0f);
    const BossFrame* thrown = run.first([](const BossFrame& f) { return inState(f, "shoot"); });
    ASSERT_TRUE(thrown) << "it never threw";
    EXPECT_GE(thrown->hooks, 1u);
    EXPECT_FALSE(run.scene.sounds("SFX/SCOOTER2").empty());
    // A hook flying in view above the floor, clear of the bird.
    const int inFlight = run.firstShotWhere(hookShots, [](const BossFrame& f, const PlayFrame& v) {
        const float left = v.cameraX - static_cast<float>(v.viewWidth) / 2.0f;
        const bool clear = std::fabs(f.hookX - f.x) > 80.0f || std::fabs(f.hookY - f.y) > 80.0f;
        return f.hookFalling >= 0 && clear && f.hookY < MINDROOK_FLOOR_Y - 40.0f && f.hookX > left + 20.0f &&
               f.hookX < left + static_cast<float>(v.viewWidth) - 20.0f;
    });
    ASSERT_GE(inFlight, 0) << "no picture of a hook in flight";
    const BossFrame* hookShown = run.at(frameAt(run.scene.frames, hookShots.shotTime(inFlight))->frame);
    EXPECT_GT(countOver(run.scene, hookShots, inFlight, hookShown->hookX - 30.0f, hookShown->hookY - 30.0f,
                        hookShown->hookX + 30.0f, hookShown->hookY + 30.0f, isSteel),
              3)
        << "the hook where the trace has it";
    hookShots.keep(inFlight, "mindrook_hooks.png");

    // The third shot stuns it, after more than a second of aiming.
    const BossFrame* stunned = run.first([](const BossFrame& f) { return inState(f, "stun"); });
    ASSERT_TRUE(stunned) << "never stunned";
    EXPECT_GT(stunned->aim, 1000);
    const int reeling = run.firstShotWhere(stunShots, [](const BossFrame& f) { return inState(f, "stun"); });
    ASSERT_GE(reeling, 0) << "no picture of the stunned bird";
    const BossFrame* shown = run.at(frameAt(run.scene.frames, stunShots.shotTime(reeling))->frame);
    EXPECT_GT(countOver(run.scene, stunShots, reeling, shown->x - 30.0f, shown->y - 30.0f, shown->x + 30.0f,
                        shown->y + 30.0f, isPlumage),
              20)
        << "the bird where the trace has it";
    stunShots.keep(reeling, "mindrook_stunned.png");

    // The whip wounds it: its last hit point; it flees for about two
    // seconds, then dashes off, shrinking, and is gone two seconds later.
    const BossFrame* fled = run.first([](const BossFrame& f) { return inState(f, "flee"); }, stunned->frame);
    ASSERT_TRUE(fled) << "never whipped";
    EXPECT_EQ(fled->hp, 0);
    EXPECT_FALSE(run.scene.sounds("SFX/BUZZARD2").empty());
    const BossFrame* escape = run.first([](const BossFrame& f) { return inState(f, "flee") && f.anim == 5; }, fled->frame);
    ASSERT_TRUE(escape) << "never escaped";
    EXPECT_EQ(escape->frame - fled->frame, 57) << "within the flee's last 100 ms";
    const BossFrame* gone = run.first([](const BossFrame& f) { return f.removed == 1; }, escape->frame);
    ASSERT_TRUE(gone) << "never removed";
    EXPECT_EQ(gone->frame - escape->frame, 61) << "over 2000 ms after the dash";
    const int flight = run.firstShotWhere(fleeShots, [](const BossFrame& f) { return inState(f, "flee") && f.fleeing; });
    ASSERT_GE(flight, 0) << "no picture of its flight";
    fleeShots.keep(flight, "mindrook_flight.png");

    // The achievement is new: its trophy shows after the escape.
    const int trophy = run.lastShotWithStep(trophyShots, "trophy-screen");
    ASSERT_GE(trophy, 0) << "no trophy screen";
    EXPECT_GT(frameAt(run.scene.frames, trophyShots.shotTime(trophy))->frame, gone->frame);
    trophyShots.keep(trophy, "mindrook_trophy.png");
}

} // namespace
