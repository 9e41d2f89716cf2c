// The real game in the thorn forest, with the pad, each scene in a copy of
// the game's folder whose actors' places and tuning bring it about within
// seconds. Walking up to the step, the hero is struck by the centipede on
// it and cut in two; from farther off he shoots it while it strikes, a drop
// of blood squirts, and at the next shot it dies throwing its blood about.
// The tongue in the floor pops out and lashes him away; a honeycomb hatches
// its swarms while he stands near, falls when he has shot it and bursts on
// the floor; walking on, he ends the level into the next, the hive shaft.
// The pictures showing each stay in the tests' output folder to be looked
// at.

#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;
using pad::JUMP;
using pad::LEFT;
using pad::RIGHT;
using pad::SHOOT;

const int THE_THORN_FOREST = 24;

// The level: the step's face at x 800 with the first centipede on it at
// x 840, the tongue in the floor at x 2200, the first honeycomb hanging at
// (3350, 420) over the floor at y 600.
const float CENTIPEDE_X = 840.0f;
const float TONGUE_X = 2200.0f;
const float FOREST_FLOOR_Y = 600.0f;
// Out of the tongue's sight at the start, so it is seen popping out.
const int LASH_HERO_X = 1750;
const int CLASS_HONEYCOMB = 64;
// The first honeycomb hung lower, where the hero's shots reach it.
const int LOW_COMB_Y = 545;

struct Centipede
{
    std::string state;
    int anim = -1, active = 0, shown = 0, removed = 0, hp = -1, drops = 0;
};

struct Tongue
{
    std::string state;
    int kind = -1, active = 0, shown = 0, removed = 0, right = 0;
    float x = 0, y = 0;
};

struct Comb
{
    std::string state;
    int active = 0, shown = 0, removed = 0, hp = -1, swarms = 0;
    float y = 0;
};

// The thorn line's forest parts after a frame of play.
struct ForestFrame
{
    int frame = 0;
    std::vector<Centipede> centipedes;
    std::vector<Tongue> tongues;
    std::vector<Comb> combs;
};

// The text of a line's part that begins with `key`, up to the next ';'.

bool parseForest(const std::string& line, ForestFrame& f)
{
    if (std::sscanf(line.c_str(), "thorn: frame %d", &f.frame) != 1 || line.find("; centipedes") == std::string::npos)
        return false;
    std::istringstream centipedes(part(line, "; centipedes"));
    for (std::string w; centipedes >> w;) {
        Centipede c;
        char state[16] = {};
        if (std::sscanf(w.c_str(), "%15[a-z]/%d/%d/%d/%d/%d/%d", state, &c.anim, &c.active, &c.shown, &c.removed,
                        &c.hp, &c.drops) == 7) {
            c.state = state;
            f.centipedes.push_back(c);
        }
    }
    std::istringstream tongues(part(line, "; tongues"));
    for (std::string w; tongues >> w;) {
        Tongue t;
        char state[16] = {};
        if (std::sscanf(w.c_str(), "%15[a-z]/%d/%d/%d/%d/%d/%f/%f", state, &t.kind, &t.active, &t.shown, &t.removed,
                        &t.right, &t.x, &t.y) == 8) {
            t.state = state;
            f.tongues.push_back(t);
        }
    }
    std::istringstream combs(part(line, "; combs"));
    for (std::string w; combs >> w;) {
        Comb c;
        char state[16] = {};
        if (std::sscanf(w.c_str(), "%15[a-z]/%d/%d/%d/%d/%d/%f", state, &c.active, &c.shown, &c.removed, &c.hp,
                        &c.swarms, &c.y) == 7) {
            c.state = state;
            f.combs.push_back(c);
        }
    }
    // The level lists actors of one depth latest first: back to file order.
    std::reverse(f.centipedes.begin(), f.centipedes.end());
    std::reverse(f.tongues.begin(), f.tongues.end());
    std::reverse(f.combs.begin(), f.combs.end());
    return f.centipedes.size() == 2 && f.tongues.size() == 2 && f.combs.size() == 2;
}

std::vector<ForestFrame> forestTrace(const std::string& errors)
{
    std::vector<ForestFrame> frames;
    size_t at = 0;
    while ((at = errors.find("thorn: frame ", at)) != std::string::npos) {
        const size_t end = errors.find('\n', at);
        ForestFrame f;
        if (parseForest(errors.substr(at, end == std::string::npos ? std::string::npos : end - at), f))
            frames.push_back(f);
        ++at;
    }
    return frames;
}

// A scene's run with the forest trace beside the hero's.
using ForestRun = TracedRun<ForestFrame>;

ForestRun playForest(const std::vector<const Scene*>& scenes, const std::function<void(TempDir&)>& stage,
                     const std::function<void(RunScript&)>& moves,
                     const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    ForestRun run;
    run.scene = playStaged("thorn_01", scenes, stage, moves, tuning);
    run.world = forestTrace(run.scene.game.errors);
    return run;
}

TEST(ScriptedRun, WalkingUpToTheStepTheHeroIsStruckByTheCentipedeAndCutInTwo)
{
    const Scene strikeShots("thorn01_", "strike", 30, 2200, 100);
    // The hero starts a little before the step and walks right into it.
    const ForestRun run = playForest(
        {&strikeShots}, [](TempDir& dir) { startHeroAt(dir, "thorn_01", 560); },
        [](RunScript& s) { s.press(2000, 5200, RIGHT); });
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no forest trace";

    const ForestFrame* strike =
        run.first([](const ForestFrame& f) { return f.centipedes[0].state == "strike"; });
    ASSERT_TRUE(strike) << "it never struck";
    const HeroFrame* hero = run.scene.frameOf(strike->frame);
    ASSERT_TRUE(hero);
    EXPECT_LT(CENTIPEDE_X - hero->x, 120.0f) << "only a hero within its range";
    const HeroFrame* cut = nullptr;
    for (const HeroFrame& h : run.scene.frames)
        if (!cut && h.frame >= strike->frame && h.visible == 0)
            cut = &h;
    ASSERT_TRUE(cut) << "he was never cut";
    const ForestFrame* during = run.at(cut->frame);
    ASSERT_TRUE(during);
    EXPECT_EQ(during->centipedes[0].state, "strike") << "cut while it strikes";
    for (const HeroFrame& h : run.scene.frames) {
        if (h.frame < strike->frame) {
            EXPECT_EQ(h.visible, 1) << "whole before its strike, frame " << h.frame;
        }
    }
    // Never hit, neither centipede shows a drop of its blood, asleep or awake.
    for (const ForestFrame& f : run.world)
        for (const Centipede& c : f.centipedes)
            EXPECT_EQ(c.drops, 0) << "frame " << f.frame;

    const int shownStrike = run.firstShotWhere(strikeShots, [](const HeroFrame& h, const ForestFrame& f) {
        return f.centipedes[0].state == "strike" && f.centipedes[0].anim >= 3 && h.visible == 1;
    });
    const int shownHalves = run.firstShotWhere(strikeShots, [&](const HeroFrame& h, const ForestFrame&) {
        return h.frame > cut->frame + 5 && h.visible == 0;
    });
    ASSERT_GE(shownStrike, 0) << "no picture of the strike, from frame " << strike->frame;
    ASSERT_GE(shownHalves, 0) << "no picture of the halves, cut at frame " << cut->frame;
    strikeShots.keep(shownStrike, "thorn01_centipede_strike.png");
    strikeShots.keep(shownHalves, "thorn01_hero_halves.png");
}

TEST(ScriptedRun, ShotWhileItStrikesTheCentipedeSquirtsADropThenDiesThrowingItsBlood)
{
    const Scene deathShots("thorn01_", "blood", 45, 3000, 100);
    // Its strike range reaches the hero standing well off the step, where
    // it cannot touch him, and two shots kill it. He walks right, stops and
    // shoots while it strikes.
    const ForestRun run = playForest(
        {&deathShots}, [](TempDir& dir) { startHeroAt(dir, "thorn_01", 440); },
        [](RunScript& s) {
            s.press(2000, 2300, RIGHT);
            s.press(2400, 7000, SHOOT);
            // Time for its death to play out and its blood to fall away.
            s.at(10000, "pad");
        },
        {{"CENTIPEDE_ATTACK_RANGE_X = [0-9]+", "CENTIPEDE_ATTACK_RANGE_X = 420"},
         {"CENTIPEDE = [0-9]+", "CENTIPEDE = 8"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no forest trace";

    const ForestFrame* hurt =
        run.first([](const ForestFrame& f) { return f.centipedes[0].hp > 0 && f.centipedes[0].hp < 8; });
    ASSERT_TRUE(hurt) << "never hit";
    EXPECT_EQ(hurt->centipedes[0].drops, 1) << "one drop squirts";
    for (const ForestFrame& f : run.world) {
        if (f.frame < hurt->frame) {
            EXPECT_EQ(f.centipedes[0].hp, 8);
        }
    }
    const ForestFrame* dead = run.first([](const ForestFrame& f) { return f.centipedes[0].hp == 0; }, hurt->frame);
    ASSERT_TRUE(dead) << "never died";
    EXPECT_EQ(dead->centipedes[0].anim, 6);
    EXPECT_EQ(dead->centipedes[0].drops, 7) << "all seven thrown";
    EXPECT_FALSE(run.scene.sounds("SFX/CRASH2").empty());
    const ForestFrame* gone = run.first([](const ForestFrame& f) { return f.centipedes[0].removed == 1; }, dead->frame);
    ASSERT_TRUE(gone) << "it never left play";
    for (const HeroFrame& h : run.scene.frames)
        EXPECT_EQ(h.visible, 1) << "never touched, frame " << h.frame;

    // A few frames on, the drops have left it and fly.
    const int shownBlood = run.firstShotWhere(deathShots, [&](const HeroFrame& h, const ForestFrame& f) {
        return h.frame >= dead->frame + 4 && f.centipedes[0].hp == 0 && f.centipedes[0].drops >= 5;
    });
    ASSERT_GE(shownBlood, 0) << "no picture of its death, from frame " << dead->frame;
    deathShots.keep(shownBlood, "thorn01_centipede_blood.png");
}

TEST(ScriptedRun, TheTongueInTheFloorPopsOutAndLashesTheHeroAway)
{
    const Scene lashShots("thorn01_", "lash", 30, 2000, 100);
    const ForestRun run = playForest(
        {&lashShots}, [](TempDir& dir) { startHeroAt(dir, "thorn_01", LASH_HERO_X); },
        // He stops short of it, within its reach.
        [](RunScript& s) { s.press(2000, 2870, RIGHT); });
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no forest trace";

    const ForestFrame* out = run.first([](const ForestFrame& f) { return f.tongues[0].state == "out"; });
    ASSERT_TRUE(out) << "it never popped out";
    for (const ForestFrame& f : run.world) {
        if (f.frame < out->frame) {
            EXPECT_EQ(f.tongues[0].shown, 0) << "hidden before, frame " << f.frame;
        }
    }
    const ForestFrame* lash = run.first([](const ForestFrame& f) { return f.tongues[0].state == "lash"; }, out->frame);
    ASSERT_TRUE(lash) << "it never lashed";
    // Thrown: up and back to the left, away from it.
    const HeroFrame* thrown = nullptr;
    for (const HeroFrame& h : run.scene.frames)
        if (!thrown && h.frame >= lash->frame && h.vx < -100.0f && h.vy < 0.0f && h.x < TONGUE_X)
            thrown = &h;
    ASSERT_TRUE(thrown) << "the hero was never thrown away";
    EXPECT_FALSE(run.scene.sounds("SFX/GREENAPPEARS").empty());

    const int shownLash = run.firstShotWhere(lashShots, [&](const HeroFrame& h, const ForestFrame& f) {
        return h.frame >= thrown->frame && f.tongues[0].shown && h.y < FOREST_FLOOR_Y - 25.0f;
    });
    ASSERT_GE(shownLash, 0) << "no picture of the lash, thrown at frame " << thrown->frame;
    lashShots.keep(shownLash, "thorn01_tongue_lash.png");
}

TEST(ScriptedRun, AHoneycombHatchesSwarmsShotDeadItFallsAndBurstsAndWalkingOnTheLevelEnds)
{
    const Scene swarmShots("thorn01_", "swarms", 30, 2400, 150);
    const Scene burstShots("thorn01_", "burst", 30, 7000, 60);
    // Past the tongues, near the first honeycomb hung low, the hero turns
    // to it, waits while it hatches, shoots it dead and walks on to the
    // level's end. Swarms die at a touch of a hero.
    const ForestRun run = playForest(
        {&swarmShots, &burstShots},
        [](TempDir& dir) {
            startHeroAt(dir, "thorn_01", 3150);
            moveActor(dir, "thorn_01", CLASS_HONEYCOMB, 3350, LOW_COMB_Y);
        },
        [](RunScript& s) {
            s.press(2000, 2100, RIGHT);
            s.press(6800, 8000, SHOOT);
            s.press(9000, 16000, RIGHT);
            // Time for the summary and the next level.
            s.at(21000, "pad");
        },
        {{"\\bHONEYCOMB = [0-9]+", "HONEYCOMB = 10"}, {"HONEYCOMB_INTERVAL = [0-9]+", "HONEYCOMB_INTERVAL = 800"}});
    ASSERT_EQ(run.scene.game.status, 0) << run.scene.game.errors.substr(0, 4000);
    ASSERT_FALSE(run.world.empty()) << "no forest trace";

    const ForestFrame* hatched = run.first([](const ForestFrame& f) { return f.combs[0].swarms > 0; });
    ASSERT_TRUE(hatched) << "it never hatched";
    const ForestFrame* two = run.first([](const ForestFrame& f) { return f.combs[0].swarms >= 2; }, hatched->frame);
    ASSERT_TRUE(two) << "one swarm at a time, every interval";
    const int shownSwarms = run.firstShotWhere(swarmShots, [](const HeroFrame&, const ForestFrame& f) {
        return f.combs[0].swarms >= 2 && f.combs[0].shown;
    });
    ASSERT_GE(shownSwarms, 0) << "no picture of its swarms";
    swarmShots.keep(shownSwarms, "thorn01_honeycomb_swarms.png");

    const ForestFrame* dead = run.first([](const ForestFrame& f) { return f.combs[0].state == "dead"; });
    ASSERT_TRUE(dead) << "never died";
    EXPECT_FALSE(run.scene.sounds("SFX/FART4").empty());
    const ForestFrame* burst = run.first([](const ForestFrame& f) { return f.combs[0].removed == 1; }, dead->frame);
    ASSERT_TRUE(burst) << "it never burst";
    const ForestFrame* before = run.at(burst->frame - 1);
    ASSERT_TRUE(before);
    EXPECT_GT(before->combs[0].y, LOW_COMB_Y + 30.0f) << "it fell before it burst";
    EXPECT_GE(before->combs[0].y, FOREST_FLOOR_Y - 10.0f) << "onto the floor";
    const int shownBurst = run.firstShotWhere(burstShots, [&](const HeroFrame& h, const ForestFrame& f) {
        return h.frame >= burst->frame && f.combs[0].removed;
    });
    ASSERT_GE(shownBurst, 0) << "no picture of the burst at frame " << burst->frame;
    burstShots.keep(shownBurst, "thorn01_honeycomb_burst.png");

    // The level ends into the next level of the table, the hive shaft: a
    // sub-level, which the summary passes on to at once, within the frame.
    EXPECT_EQ(levelsPlayed(run.scene.game.errors), (std::vector<int>{THE_THORN_FOREST, THE_THORN_FOREST + 1}))
        << "the level never ended into the next";
    const std::vector<StateChange> changes = stateChangeTrace(run.scene.game.errors);
    EXPECT_TRUE(std::none_of(changes.begin(), changes.end(),
                             [](const StateChange& c) { return c.state == STATE_SUMMARY; }))
        << "no summary screen before a sub-level";
}

} // namespace
