// The real game in the fire world's second wave, with the pad, each scene in
// a copy of the game's folder whose tuning or hero's start brings it about
// within seconds. In the snowman's arena one shot brings the snowman down to
// its last hit points, so that it throws its volley of three; more shots
// kill it, and it leaves its reward gem where it fell. In the first fire
// cave, started further on: a shadow wakes and lunges over the hero; an
// office worker throws a bundle of money that sheds its notes as it flies;
// the hero lashes the wheel, runs under the raised gate, is stopped by the
// second gate once it has dropped, lashes the second wheel and runs on; the
// bomb cat's bomb calls down sinkers that fall across the screen. The
// pictures showing each stay in the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace test;

using pad::TAP;
using pad::RIGHT;
using pad::LEFT;
using pad::WHIP;
using pad::SHOOT;

// Floors at y 600, where a standing hero's position is 584.
const float FW2_FLOOR_Y = 600.0f;
const float FW2_HERO_ON_FLOOR_Y = 584.0f;

// The first fire cave in a copy of the game with the tuning changes, its
// hero started at x: the tutorial tapped away, then the moves and the
// scene's pictures.
SceneRun playTheCave(int startX, const Scene& scene, const std::function<void(RunScript&)>& moves,
                     const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    TempDir dir;
    stageGameWithTuning(dir, tuning);
    startHeroAt(dir, "fyrn1", startX);
    if (::testing::Test::HasFatalFailure())
        return SceneRun();
    RunScript s;
    s.at(0, "pad");
    s.press(1300, 1400, TAP);
    moves(s);
    scene.takeShots(s);
    return playScene(dir, "fyrn_1", s);
}

// The columns of `width` px over a band of the world holding at least
// `least` pixels that pass the test.
int columnsWith(const SceneRun& run, const Scene& scene, int i, float left, float top, float right, float bottom,
                float width, int least, const std::function<bool(const vuz::video::SColor&)>& test)
{
    int columns = 0;
    for (float x = left; x + width <= right; x += width)
        columns += countOver(run, scene, i, x, top, x + width, bottom, test) >= least ? 1 : 0;
    return columns;
}

bool isFireball(const vuz::video::SColor& c)
{
    return c.getRed() > 220 && c.getGreen() > 120 && c.getBlue() < 120;
}

// The reward gem's pink; the arena's lava and rock are orange and brown.
bool isGemPink(const vuz::video::SColor& c)
{
    return c.getRed() > 180 && c.getBlue() > 120 && c.getGreen() + 40 < c.getRed();
}

// The shadow's purple smoke; the cave is red and brown.
bool isShadowPurple(const vuz::video::SColor& c)
{
    return c.getBlue() > c.getRed() + 6 && c.getBlue() > c.getGreen() + 6 && c.getRed() < 110;
}

// The bundle's green and the notes' five paper colours: green, teal, cream,
// yellow and pink, all far brighter than the cave and not grey.
bool isMoney(const vuz::video::SColor& c)
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    const int spread = std::max(r, std::max(g, b)) - std::min(r, std::min(g, b));
    return (g > r + 30 && g > b + 10) || (g > 150 && b > 100 && spread > 25);
}

// Iron grey: the gate's plates and the sinkers.
bool isIron(const vuz::video::SColor& c)
{
    const int r = c.getRed(), g = c.getGreen(), b = c.getBlue();
    return r > 30 && r < 170 && std::abs(r - g) < 14 && b >= r && b - r < 24;
}

// The snowman's arena. It stands at x 760 (its tuning pops it up there
// again each time) and stands long before a volley of one, so that the shot
// that takes it to 3 of its 9 hit points comes first and its first volley
// is of three.
const float SNOWMAN_X = 760.0f;
const float SNOWMAN_Y = 592.0f;
const float FIREBALL_START = SNOWMAN_X - 180.0f;
const float FIREBALL_SPEED = 500.0f;
const float FIREBALL_OFFSETS[3] = {0.0f, -30.0f, 20.0f};

TEST(ScriptedRun, TheSnowmanThrowsAVolleyOfThreeOnceHurtAndLeavesItsGemWhereItDies)
{
    TempDir dir;
    stageGameWithTuning(dir, {{"SNOWMAN_WAIT_TIME_ONE = [0-9]+", "SNOWMAN_WAIT_TIME_ONE = 4000"},
                              {"SNOWMAN_RANDOM_POS_MIN = [0-9.]+", "SNOWMAN_RANDOM_POS_MIN = 760.0"},
                              {"SNOWMAN_RANDOM_POS_MAX = [0-9.]+", "SNOWMAN_RANDOM_POS_MAX = 760.0"}});
    const Scene volley("fw2_", "volley", 16, 5000, 100);
    const Scene gem("fw2_", "gem", 10, 12500, 400);
    RunScript s;
    s.at(0, "pad");
    // A few steps in, one shot at the snowman, and shooting again after its
    // volley until it dies.
    s.press(1500, 2200, RIGHT);
    s.press(3000, 3100, SHOOT);
    s.press(7000, 10000, SHOOT);
    volley.takeShots(s);
    gem.takeShots(s);
    const SceneRun run = playScene(dir, "fyrn_2", s);
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    ASSERT_GE(run.frames.size(), 300u) << run.game.errors.substr(0, 4000);

    // One round spent before the first volley, which is of three.
    const std::vector<int> launches = run.sounds("SFX/FIRE");
    ASSERT_GE(launches.size(), 3u);
    const HeroFrame* before = run.frameOf(launches[0] - 1);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->rounds, run.frames.front().rounds - 1);
    EXPECT_LT(launches[2] - launches[0], 12) << "three in one volley";

    // A picture after the third launch shows the three balls where they
    // fly, one behind the other.
    const int v = firstShotAfter(run, volley, launches[2]);
    ASSERT_GE(v, 0);
    const HeroFrame* at = frameAt(run.frames, volley.shotTime(v));
    ASSERT_TRUE(at);
    for (int i = 0; i < 3; ++i) {
        const HeroFrame* launch = run.frameOf(launches[static_cast<size_t>(i)]);
        ASSERT_TRUE(launch);
        const float x = FIREBALL_START - FIREBALL_SPEED * static_cast<float>(at->time - launch->time) / 1000.0f;
        const float y = SNOWMAN_Y + FIREBALL_OFFSETS[i];
        EXPECT_GT(countOver(run, volley, v, x - 40, y - 40, x + 40, y + 4, isFireball), 15)
            << "ball " << i << " near x " << x << " in picture " << v;
    }
    volley.keep(v, "fw2_snowman_volley.png");

    // Dead, it bursts for five seconds and leaves its gem where it fell.
    const std::vector<int> bursts = run.sounds("SFX/SPLOCH");
    ASSERT_FALSE(bursts.empty()) << "it died";
    const HeroFrame* death = run.frameOf(bursts.front());
    ASSERT_TRUE(death);
    int shown = -1;
    for (int i = 0; i < gem.Shots; ++i) {
        const HeroFrame* f = frameAt(run.frames, gem.shotTime(i));
        ASSERT_TRUE(f);
        const int pink = countOver(run, gem, i, SNOWMAN_X - 60, SNOWMAN_Y - 40, SNOWMAN_X + 60, FW2_FLOOR_Y + 30, isGemPink);
        if (f->time + 100 < death->time + 5000)
            EXPECT_LT(pink, 10) << "no gem before the snowman is gone, picture " << i;
        else if (f->time > death->time + 5400 && shown < 0 && pink > 100)
            shown = i;
    }
    ASSERT_GE(shown, 0) << "no picture of the gem where the snowman fell";
    gem.keep(shown, "fw2_snowman_gem.png");
}

// The first fire cave's long floor past the first ledge.
const float SHADOW_X = 5000.0f;

TEST(ScriptedRun, AShadowWakesAndLungesOverTheHero)
{
    const Scene lunge("fw2_", "lunge", 20, 2000, 100);
    // Within 300 px of the shadow, and waiting.
    const SceneRun run = playTheCave(4700, lunge, [](RunScript& s) { s.press(1500, 1800, RIGHT); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const std::vector<int> growls = run.sounds("SFX/BIGMON2");
    ASSERT_FALSE(growls.empty()) << "it bit";
    const HeroFrame* hero = run.frameOf(growls.front());
    ASSERT_TRUE(hero);
    EXPECT_LT(SHADOW_X - hero->x, 300.0f);
    int shown = -1;
    for (int i = firstShotAfter(run, lunge, growls.front()); i >= 0 && i < lunge.Shots && shown < 0; ++i) {
        const HeroFrame* f = frameAt(run.frames, lunge.shotTime(i));
        ASSERT_TRUE(f);
        // Over the hero, between him and where it lurked.
        if (countOver(run, lunge, i, f->x - 130, f->y - 240, f->x + 110, f->y - 50, isShadowPurple) > 150)
            shown = i;
    }
    ASSERT_GE(shown, 0) << "no picture of the shadow lunging over the hero";
    lunge.keep(shown, "fw2_shadow_lunge.png");
}

TEST(ScriptedRun, AnOfficeWorkerThrowsABundleOfMoneyThatShedsItsNotes)
{
    const Scene money("fw2_", "money", 20, 1500, 100);
    // Thrown from further, slower, and shedding notes from the hand on.
    const SceneRun run =
        playTheCave(5700, money, [](RunScript&) {},
                    {{"OFFICEWORK_SHOOT_X = [0-9]+", "OFFICEWORK_SHOOT_X = 700"},
                     {"OFFICEWORK_MONEY_MOVE_SPEED_X = [0-9]+", "OFFICEWORK_MONEY_MOVE_SPEED_X = 250"},
                     {"OFFICEWORK_FLY_DISPERSE_DISTANCE = [0-9]+", "OFFICEWORK_FLY_DISPERSE_DISTANCE = 0"},
                     {"OFFICEWORK_FLY_MONEY_INTERVAL = [0-9.]+", "OFFICEWORK_FLY_MONEY_INTERVAL = 60.0"}});
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const std::vector<int> throws = run.sounds("SFX/PAPER");
    ASSERT_FALSE(throws.empty()) << "no throw";
    int shown = -1;
    for (int i = firstShotAfter(run, money, throws.front()); i >= 0 && i < money.Shots && shown < 0; ++i) {
        const HeroFrame* f = frameAt(run.frames, money.shotTime(i));
        ASSERT_TRUE(f);
        // Still in flight, short of the hero, who is not hurt yet: the
        // bundle and its notes at several places between him and the
        // worker (the hero's pink head left out).
        if (f->hp == run.frames.front().hp
            && columnsWith(run, money, i, f->x + 30, f->y - 300, f->x + 450, FW2_FLOOR_Y, 30.0f, 4, isMoney) >= 3)
            shown = i;
    }
    ASSERT_GE(shown, 0) << "no picture of a bundle and its notes";
    // The bundle hits: the hero is hurt.
    EXPECT_LT(run.frames.back().hp, run.frames.front().hp);
    money.keep(shown, "fw2_money_bundle.png");
}

// The gates stand at x 7150 and 7550, the wheels at 6950 and 7350.
const float GATE_XS[2] = {7150.0f, 7550.0f};
const float GATE_HALF_WIDTH = 48.0f;
// The ledge the second lift gem rises to starts at x 8000, its top at y 300.
const float FW2_LEDGE_X = 8000.0f;
const float FW2_LEDGE_Y = 300.0f;

TEST(ScriptedRun, TheWheelsRaiseTheGatesForTheHeroToRunUnder)
{
    const Scene gates("fw2_", "gate", 40, 2000, 150);
    const SceneRun run = playTheCave(6820, gates, [](RunScript& s) {
        // To the first wheel, a lash, and on under the first gate against
        // the second, which has dropped by then.
        s.press(1500, 1780, RIGHT);
        s.press(1900, 2000, WHIP);
        s.press(2200, 4800, RIGHT);
        // Back past the second wheel, turned to it, a lash and on.
        s.press(4900, 5350, LEFT);
        s.press(5500, 5560, RIGHT);
        s.press(5700, 5800, WHIP);
        s.press(6000, 7500, RIGHT);
    });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const std::vector<int> lashes = run.sounds("SFX/WHIP2");
    ASSERT_GE(lashes.size(), 2u);

    // Under the first gate after the first lash, stopped before the second
    // until the second lash, through after it.
    const auto firstPast = [&run](float x) {
        const auto f = std::find_if(run.frames.begin(), run.frames.end(), [x](const HeroFrame& h) { return h.x > x; });
        return f == run.frames.end() ? -1 : f->frame;
    };
    const int pastFirst = firstPast(GATE_XS[0] + GATE_HALF_WIDTH);
    const int pastSecond = firstPast(GATE_XS[1] + GATE_HALF_WIDTH);
    ASSERT_GT(pastFirst, lashes[0]);
    ASSERT_GT(pastSecond, lashes[1]) << "the dropped gate stopped him";
    const auto stopped = std::find_if(run.frames.begin(), run.frames.end(), [&](const HeroFrame& h) {
        return h.frame > pastFirst && h.frame < lashes[1] && h.vx > 0 && h.x > GATE_XS[1] - 150;
    });
    EXPECT_NE(stopped, run.frames.end()) << "he ran up against the second gate";

    // A picture of a gate raised over the way, its foot high above the
    // floor with nothing below it.
    int shown = -1;
    for (int i = firstShotAfter(run, gates, lashes[0]); i >= 0 && i < gates.Shots && shown < 0; ++i) {
        const HeroFrame* f = frameAt(run.frames, gates.shotTime(i));
        ASSERT_TRUE(f);
        for (float x : GATE_XS) {
            const int below = countOver(run, gates, i, x - 36, FW2_FLOOR_Y - 200, x + 36, FW2_FLOOR_Y - 10, isIron);
            const int above = countOver(run, gates, i, x - 36, FW2_FLOOR_Y - 480, x + 36, FW2_FLOOR_Y - 420, isIron);
            if (shown < 0 && below == 0 && above > 200 && std::fabs(f->x - x) < 300)
                shown = i;
        }
    }
    ASSERT_GE(shown, 0) << "no picture of a raised gate";
    gates.keep(shown, "fw2_gate_raised.png");
}

TEST(ScriptedRun, TheBombCatsBombCallsDownSinkersAcrossTheScreen)
{
    const Scene sinkers("fw2_", "sinkers", 20, 3000, 150);
    const SceneRun run = playTheCave(7630, sinkers, [](RunScript&) {});
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    // The bomb lands, then the sinkers one after the other.
    const std::vector<int> landings = run.sounds("SFX/BONK8");
    ASSERT_GE(landings.size(), 4u);
    // In the air over the view right of the gates, the pad's ring and
    // short of the pause button in its top right corner, above the floor
    // and the last ledge: over the pictures at places all across it, and
    // the picture with most at once kept, two or more.
    const float COLUMN = 100.0f;
    std::set<int> columnsSeen;
    int shown = -1, most = 1;
    for (int i = firstShotAfter(run, sinkers, landings[1]); i >= 0 && i < sinkers.Shots; ++i) {
        const HeroFrame* f = frameAt(run.frames, sinkers.shotTime(i));
        const PlayFrame* view = f ? run.viewOf(f->frame) : nullptr;
        ASSERT_TRUE(view);
        const float perPixel = static_cast<float>(view->viewWidth) / 480.0f;
        const float top = view->cameraY - static_cast<float>(view->viewHeight) / 2;
        const float left = view->cameraX - static_cast<float>(view->viewWidth) / 2;
        const float right = left + static_cast<float>(view->viewWidth) - 60.0f * perPixel;
        int inAir = 0;
        for (float x = std::max(GATE_XS[1] + 100, left + 170.0f * perPixel); x + COLUMN <= right; x += COLUMN)
            if (countOver(run, sinkers, i, x, top, x + COLUMN, (x + COLUMN <= FW2_LEDGE_X ? FW2_FLOOR_Y : FW2_LEDGE_Y) - 40.0f,
                          isIron)
                >= 30) {
                columnsSeen.insert(static_cast<int>(x / COLUMN));
                ++inAir;
            }
        if (inAir > most) {
            shown = i;
            most = inAir;
        }
    }
    EXPECT_GE(columnsSeen.size(), 4u) << "the sinkers fall across the screen";
    ASSERT_GE(shown, 0) << "no picture of sinkers falling across the screen";
    sinkers.keep(shown, "fw2_sinkers.png");
}

} // namespace
