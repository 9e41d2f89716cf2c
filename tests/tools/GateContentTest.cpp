// The gate's and its wheel's content as the generator writes it: the sprite
// holds the gate with its body and spiked edge, the wheel at rest and a turn
// long enough to raise a gate all the way, with a box on every frame; the
// configuration script the gates' three whole numbers.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ActorMeasures.h"
#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

using test::TICK_MS;

bool spans(const SpriteRect& box)
{
    return box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom >= 0;
}

} // namespace

TEST(GateContent, TheGateStandsOnItsBarWithItsSpikedEdgeBelowAndTheWheelTurnsLongEnoughToOpenIt)
{
    const test::LoadedSprite wheel = test::loadProjectSprite("2d/lv03/wheel.bsprite");
    ASSERT_FALSE(wheel.File.empty());
    EXPECT_EQ(checkSprite(wheel.Sprite), "");
    EXPECT_EQ(wheel.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(wheel.Sprite.Anims.size(), 3u) << "gate, turning wheel, resting wheel";
    for (const SpriteAnim& anim : wheel.Sprite.Anims) {
        ASSERT_FALSE(anim.AFrames.empty());
        for (const SpriteAFrame& step : anim.AFrames) {
            EXPECT_GT(step.Time, 0) << "a step of no time";
            ASSERT_LT(static_cast<std::size_t>(step.Frame), wheel.Sprite.Frames.size());
            const SpriteFrame& frame = wheel.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            EXPECT_TRUE(spans(frame.Rects[0])) << "frame " << step.Frame << " stands on its position";
        }
    }
    // The gate's attack box is its lower edge, inside its bar.
    for (const SpriteAFrame& step : wheel.Sprite.Anims[0].AFrames) {
        const SpriteFrame& gate = wheel.Sprite.Frames[step.Frame];
        ASSERT_GE(gate.Rects.size(), 2u) << "the gate hurts through rectangle 1";
        const SpriteRect& body = gate.Rects[0];
        const SpriteRect& edge = gate.Rects[1];
        EXPECT_EQ(edge.Bottom, body.Bottom);
        EXPECT_TRUE(edge.Left >= body.Left && edge.Right <= body.Right && edge.Top > body.Top);
        EXPECT_GE(body.Bottom - body.Top, 200) << "a gate tall enough to block the way";
    }
    // At the gates' default speed the turn raises them all the way.
    int turnTicks = 0;
    for (const SpriteAFrame& step : wheel.Sprite.Anims[1].AFrames)
        turnTicks += step.Time;
    EXPECT_GE(turnTicks * TICK_MS * 300.0f / 1000.0f, 400.0f);
    EXPECT_GE(wheel.Sprite.Anims[1].AFrames.size(), 4u) << "the wheel is seen turning";
}

TEST(GateContent, TheScriptGivesTheGatesTheirThreeWholeNumbersAndTheirAttackAPrice)
{
    const test::ConfigTable table = test::configTable("gate_params()");
    EXPECT_EQ(table.KeyCount, 3) << "a key the gate does not read";
    const std::map<std::string, double> expected = {
        {"GATE_MOVE_UP_SPEED", 300.0}, {"GATE_MOVE_DOWN_SPEED", 1000.0}, {"GATE_MOVE_HEIGHT", 400.0}};
    EXPECT_EQ(table.Numbers, expected);
    const test::ConfigTable attack = test::configTable("weapon_damage_table().attackhero");
    EXPECT_EQ(attack.Numbers.count("gate"), 1u);
}
