// The real game in the underwater world, with the pad, each scene in a copy
// of the game's folder whose actors' places bring it about within seconds:
// in the second level a squirrel seizes the hero and slams him. The picture
// showing it stays in the tests' output folder to be looked at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace test;

const char* const TAP = "0 240 160";
const char* const LEFT = "0 26 235";

const int CLASS_SQUIRREL = 36;

const int HERO_ANIM_SQUIRREL_HOLD = 74;
const int HERO_ANIM_SQUIRREL_LAST_SLAM = 77;

const float FLOOR_Y = 600.0f;
// The second level: a squirrel at x 3000.
const float SQUIRREL_X = 3000.0f;

// The first frame after `from` that passes the test, or null.
const HeroFrame* firstFrame(const SceneRun& run, const std::function<bool(const HeroFrame&)>& test, int from = 0)
{
    for (const HeroFrame& f : run.frames)
        if (f.frame > from && test(f))
            return &f;
    return nullptr;
}

// A level of the underwater world in a copy of the game with the tuning
// changes and the staging: the tutorial tapped away, then the moves and the
// scene's pictures.
SceneRun playUnderwater(const char* level, const Scene& scene, const std::function<void(TempDir&)>& stage,
                        const std::function<void(RunScript&)>& moves,
                        const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    TempDir dir;
    stageGameWithTuning(dir, tuning);
    stage(dir);
    if (::testing::Test::HasFatalFailure())
        return SceneRun();
    RunScript s;
    s.at(0, "pad");
    s.press(1300, 1400, TAP);
    moves(s);
    scene.takeShots(s);
    return playScene(dir, level, s);
}

// The hero's pink head; the squirrel is red, the water teal.
bool isHeroPink(const vuz::video::SColor& c)
{
    return c.getRed() > 200 && c.getGreen() > 120 && c.getGreen() < 190 && c.getBlue() > 150 && c.getBlue() < 200;
}

TEST(ScriptedRun, ASquirrelSeizesTheHeroAndSlamsHimFiveTimes)
{
    const Scene slam("uw_", "slam", 32, 2200, 150);
    const SceneRun run = playUnderwater(
        "underWater_2", slam,
        [](TempDir& dir) { startHeroAt(dir, "underwater2", static_cast<int>(SQUIRREL_X) + 250, 580); },
        [](RunScript& s) { s.press(1500, 2200, LEFT); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const auto held = [](const HeroFrame& f) {
        return f.boundClass == CLASS_SQUIRREL && (f.anim == HERO_ANIM_SQUIRREL_HOLD || f.anim == HERO_ANIM_SQUIRREL_LAST_SLAM);
    };
    const HeroFrame* seized = firstFrame(run, held);
    ASSERT_TRUE(seized) << "the squirrel never seized him";
    EXPECT_NEAR(seized->x, SQUIRREL_X, 1.0f) << "he is held where it stands";
    // Four slams of one pose and a last of the other, then the cackle and
    // the throw.
    EXPECT_TRUE(firstFrame(run, [](const HeroFrame& f) { return f.anim == HERO_ANIM_SQUIRREL_LAST_SLAM; }));
    EXPECT_EQ(run.sounds("SFX/BONK8").size() + run.sounds("SFX/CRASH1").size(), 5u);
    EXPECT_EQ(run.sounds("SFX/CACKLE2").size(), 1u);
    const HeroFrame* thrown = firstFrame(run, [](const HeroFrame& f) { return f.boundClass == -1; }, seized->frame);
    ASSERT_TRUE(thrown);
    EXPECT_LT(thrown->hp, seized->hp);
    // The picture that shows most of his pink head in its grip.
    int shown = -1;
    int most = 20;
    for (int i = 0; i < slam.Shots; ++i) {
        const HeroFrame* f = frameAt(run.frames, slam.shotTime(i));
        if (!f || !held(*f))
            continue;
        const int pink = countOver(run, slam, i, SQUIRREL_X - 150, FLOOR_Y - 200, SQUIRREL_X + 150, FLOOR_Y + 10, isHeroPink);
        if (pink > most) {
            most = pink;
            shown = i;
        }
    }
    ASSERT_GE(shown, 0);
    slam.keep(shown, "uw_squirrel_slam.png");
}

} // namespace
