// The real game in the thorn forest, with the pad, in a copy of the game's
// folder with the hero placed near the step: walking up to it, he is struck
// by the centipede on it and cut in two. The pictures showing it stay in
// the tests' output folder to be looked at.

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
using pad::RIGHT;


// The level: the step's face at x 800 with the first centipede on it at
// x 840.
const float CENTIPEDE_X = 840.0f;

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
std::string part(const std::string& line, const char* key)
{
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + std::strlen(key);
    const size_t end = line.find(';', from);
    return line.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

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
struct ForestRun
{
    SceneRun scene;
    std::vector<ForestFrame> forest;

    // The first forest frame after `from` that passes the test, or null.
    const ForestFrame* first(const std::function<bool(const ForestFrame&)>& test, int from = 0) const
    {
        for (const ForestFrame& f : forest)
            if (f.frame > from && test(f))
                return &f;
        return nullptr;
    }
    const ForestFrame* forestOf(int frame) const
    {
        return first([frame](const ForestFrame& f) { return f.frame == frame; }, frame - 1);
    }
    // The first picture of the scene taken at a frame whose hero and forest
    // lines pass the test, or -1.
    int firstShotWhere(const Scene& shots, const std::function<bool(const HeroFrame&, const ForestFrame&)>& test) const
    {
        for (int i = 0; i < shots.Shots; ++i) {
            const HeroFrame* h = frameAt(scene.frames, shots.shotTime(i));
            const ForestFrame* t = h ? forestOf(h->frame) : nullptr;
            if (t && test(*h, *t))
                return i;
        }
        return -1;
    }
};

ForestRun playForest(const std::vector<const Scene*>& scenes, const std::function<void(TempDir&)>& stage,
                     const std::function<void(RunScript&)>& moves,
                     const std::vector<std::pair<std::string, std::string>>& tuning = {})
{
    ForestRun run;
    run.scene = playStaged("thorn_01", scenes, stage, moves, tuning);
    run.forest = forestTrace(run.scene.game.errors);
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
    ASSERT_FALSE(run.forest.empty()) << "no forest trace";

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
    const ForestFrame* during = run.forestOf(cut->frame);
    ASSERT_TRUE(during);
    EXPECT_EQ(during->centipedes[0].state, "strike") << "cut while it strikes";
    for (const HeroFrame& h : run.scene.frames) {
        if (h.frame < strike->frame) {
            EXPECT_EQ(h.visible, 1) << "whole before its strike, frame " << h.frame;
        }
    }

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

} // namespace
