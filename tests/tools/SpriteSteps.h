#pragma once

// The steps of a generated sprite's animations as the content tests read
// them: the rectangles each step shows, and how long an animation runs.

#include "contentgen/SpriteData.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace test {

// The body of every step of animation a, or a failure for a step without one.
inline std::vector<contentgen::SpriteRect> stepBodies(const contentgen::SpriteData& sprite, std::size_t a)
{
    std::vector<contentgen::SpriteRect> bodies;
    if (a >= sprite.Anims.size()) {
        ADD_FAILURE() << "no animation " << a;
        return bodies;
    }
    for (const contentgen::SpriteAFrame& step : sprite.Anims[a].AFrames) {
        const bool framed = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty();
        EXPECT_TRUE(framed && step.Time > 0) << "animation " << a << " has an empty step";
        if (framed)
            bodies.push_back(sprite.Frames[step.Frame].Rects[0]);
    }
    EXPECT_FALSE(bodies.empty()) << "animation " << a;
    return bodies;
}

// The rectangles of each step's frame of the animation; a missing animation
// or frame fails the test.
inline std::vector<std::vector<contentgen::SpriteRect>> stepRects(const contentgen::SpriteData& sprite,
                                                                  std::size_t anim)
{
    std::vector<std::vector<contentgen::SpriteRect>> rects;
    if (anim >= sprite.Anims.size()) {
        ADD_FAILURE() << "no animation " << anim;
        return rects;
    }
    for (const contentgen::SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        EXPECT_GT(step.Time, 0) << "animation " << anim;
        if (step.Frame < sprite.Frames.size())
            rects.push_back(sprite.Frames[step.Frame].Rects);
        else
            ADD_FAILURE() << "animation " << anim << " shows no frame";
    }
    EXPECT_FALSE(rects.empty()) << "animation " << anim;
    return rects;
}

// How long the animation runs, in ticks.
inline int ticksOf(const contentgen::SpriteAnim& anim)
{
    int ticks = 0;
    for (const contentgen::SpriteAFrame& step : anim.AFrames)
        ticks += step.Time;
    return ticks;
}

} // namespace test
