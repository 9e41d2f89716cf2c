// The computer mouse's content as the generator writes it: every animation
// it and its shots play, with a body about their positions, the landing
// ending, and the tuning table whole.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

const char* const MOUSE_SHEET = "2d/lv_elect/computer_mouse.bsprite";

TEST(ComputerMouseContent, TheSheetPlaysTheMouseAndItsShotWithBodiesAboutTheirPositions)
{
    const test::LoadedSprite loaded = test::loadProjectSprite(MOUSE_SHEET);
    ASSERT_FALSE(loaded.File.empty());
    EXPECT_EQ(checkSprite(loaded.Sprite), "");
    // Waiting and dying, landing, the shot.
    for (std::size_t anim : {0u, 4u, 5u}) {
        // These ASSERTs come before the indexing they guard: first the animation, then each step's
        // frame, then the frame's rectangle 0.
        ASSERT_LT(anim, loaded.Sprite.Anims.size());
        ASSERT_FALSE(loaded.Sprite.Anims[anim].AFrames.empty()) << anim;
        for (const SpriteAFrame& step : loaded.Sprite.Anims[anim].AFrames) {
            ASSERT_LT(step.Frame, loaded.Sprite.Frames.size()) << anim;
            const SpriteFrame& frame = loaded.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << anim;
            const SpriteRect& box = frame.Rects[0];
            // The four strict comparisons put the position inside the body; a box with an edge on
            // 0 fails.
            EXPECT_LT(box.Left, 0) << anim;
            EXPECT_GT(box.Right, 0) << anim;
            EXPECT_LT(box.Top, 0) << anim;
            EXPECT_GT(box.Bottom, 0) << anim;
            // Asked of every step in the three animations: a step without a time could keep an
            // animation from moving on.
            EXPECT_GT(step.Time, 0) << anim << ": the landing must end";
        }
    }
}

TEST(ComputerMouseContent, TheTuningHoldsEveryKey)
{
    const test::ConfigTable mouse = test::configTable("computer_mouse_params()");
    // Exactly four keys, the four listed below, so a new key must be added here too.
    EXPECT_EQ(mouse.KeyCount, 4);
    const struct
    {
        const char* key;
        double value;
    } built[] = {
        {"JUMP_HEIGHT", 200},
        {"LAND_WAIT_TIME", 500},
        {"DEFAULT_WARNING_RANGE", 2000},
        {"DEFAULT_ATTACKING_RANGE", 2000},
    };
    for (const auto& b : built) {
        // Checked before at(), which would throw on a missing key; this way the failure names the
        // key.
        ASSERT_EQ(mouse.Numbers.count(b.key), 1u) << b.key;
        // The values are pinned exactly, so retuning the mouse means changing this list as well.
        EXPECT_EQ(mouse.Numbers.at(b.key), b.value) << b.key;
    }
}

} // namespace
