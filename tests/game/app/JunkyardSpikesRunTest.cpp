// The real game at the junkyard's spike strip beside the first platform: the
// hero runs into it from either side, held on the stick, and is let go. Each
// time the strip hurts him it throws him clear of it, back the way he came, so
// that he is never hurt twice on one spot without having moved away; with the
// stick let go he stands clear of it, alive. Pictures stay in the tests'
// output folder: spikes_from_left and spikes_from_right, the hero thrown out.

#include "JunkyardRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace test;

// The strip (content/levels/scrapvale/physics.txt) and the hero's body
// radius: a hero whose middle is further than this from the strip's sides
// does not touch it.
const float SPIKES_LEFT = 1440.0f;
const float SPIKES_RIGHT = 1504.0f;
const float BODY_RADIUS = 28.0f;
// A throw is the first frame of an upward speed of about the hurt bounce
// speed (700 px/s) or more.
const float THROWN_VY = -300.0f;

struct Approach
{
    const char* name;
    int startX;
    const char* stick;
    // The side he came from, -1 left, +1 right.
    int side;
};

// He starts on the floor, runs at the strip for as long as a player who
// does not let go would, then lets go and stands.
std::string approachScript(const Approach& a)
{
    RunScript s;
    s.at(0, "pad");
    s.press(1300, 1400, pad::TAP);
    s.at(1500, std::string("down ") + a.stick);
    s.at(3500, std::string("up ") + a.stick);
    s.at(4800, std::string("screenshot spikes_from_") + a.name + ".png");
    s.at(6000, "quit");
    return s.text();
}

TEST(ScriptedRun, TheJunkyardsSpikeStripHurtsAHeroRunningIntoItFromEitherSideAndThrowsHimClear)
{
    const Approach approaches[] = {{"left", 1297, pad::RIGHT, -1}, {"right", 1650, pad::LEFT, +1}};
    for (const Approach& a : approaches) {
        SCOPED_TRACE(std::string("from the ") + a.name);
        TempDir dir;
        stageGameWithTuning(dir, {});
        startHeroAt(dir, "scrapvale", a.startX);
        const std::string picture = std::string("spikes_from_") + a.name + ".png";
        const GameRun run = runJunkyardStretch(dir, std::string("spikes_") + a.name + ".run", approachScript(a),
                                               {picture});
        ASSERT_EQ(run.status, 0) << run.errors;
        const std::vector<HeroFrame> frames = heroTrace(run.errors);
        ASSERT_GE(frames.size(), 100u) << run.errors.substr(0, 2000);

        // The throws: the frames where the hero is sent up, standing at the
        // strip.
        std::vector<size_t> throws;
        for (size_t i = 1; i < frames.size(); ++i)
            if (frames[i].vy < THROWN_VY && !(frames[i - 1].vy < THROWN_VY))
                throws.push_back(i);
        ASSERT_FALSE(throws.empty()) << "never thrown";
        const HeroFrame& first = frames[throws.front()];
        EXPECT_GT(first.x, SPIKES_LEFT - BODY_RADIUS - 10.0f);
        EXPECT_LT(first.x, SPIKES_RIGHT + BODY_RADIUS + 10.0f);
        const auto lowest = std::min_element(frames.begin(), frames.end(),
                                             [](const HeroFrame& x, const HeroFrame& y) { return x.hp < y.hp; });
        EXPECT_LT(lowest->hp, frames.front().hp) << "hurt by the strip";
        EXPECT_GT(lowest->frame, first.frame);
        const auto hurt = std::find_if(frames.begin() + static_cast<long>(throws.front()), frames.end(),
                                       [](const HeroFrame& f) { return f.state == STATE_HURT; });
        ASSERT_NE(hurt, frames.end());
        EXPECT_LE(hurt->frame, first.frame + 1) << "hurt as he is thrown";

        // Thrown back the way he came, and between two throws he got away
        // from the strip: clear of it by more than his body.
        EXPECT_EQ(first.vx < 0.0f ? -1 : first.vx > 0.0f ? 1 : 0, a.side) << "thrown at " << first.vx;
        for (size_t t = 0; t + 1 < throws.size(); ++t) {
            bool away = false;
            for (size_t i = throws[t]; i < throws[t + 1]; ++i)
                away = away || frames[i].x < SPIKES_LEFT - BODY_RADIUS || frames[i].x > SPIKES_RIGHT + BODY_RADIUS;
            EXPECT_TRUE(away) << "hurt again at frame " << frames[throws[t + 1]].frame << " without getting away since "
                              << frames[throws[t]].frame << " (x " << frames[throws[t]].x << ")";
        }
        EXPECT_LE(throws.size(), 4u) << "thrown over and over";

        // Let go, he stands clear of the strip on his side, alive, no longer
        // hurt, his lives all kept.
        const HeroFrame& last = frames.back();
        EXPECT_NE(last.state, STATE_HURT);
        EXPECT_EQ(last.vy, 0.0f);
        if (a.side < 0)
            EXPECT_LT(last.x, SPIKES_LEFT - BODY_RADIUS);
        else
            EXPECT_GT(last.x, SPIKES_RIGHT + BODY_RADIUS);
        EXPECT_GT(last.hp, 0);
        EXPECT_EQ(last.lives, frames.front().lives);
    }
}

} // namespace
