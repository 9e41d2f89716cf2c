// The electric bee's and the USB snake's content as the generator writes it:
// every animation each plays with a body to meet the hero, the snake resting
// on the ground its shape stands on, and the tuning tables whole.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SpriteSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

TEST(ElectBeeSnakeContent, EachSheetPlaysEveryAnimationWithABodyAboutItsPosition)
{
    const struct
    {
        const char* path;
        std::vector<std::size_t> played;
    } sheets[] = {
        // The bee flies, flinches and dies; its sparks show 5 to 7.
        {"2d/lv_elect/elect_bee.bsprite", {0, 2, 3, 5, 6, 7}},
        // The snake crawls and wraps; the perch shows 1.
        {"2d/lv_elect/usbsnake.bsprite", {0, 1, 2}},
    };
    for (const auto& sheet : sheets) {
        const test::LoadedSprite loaded = test::loadProjectSprite(sheet.path);
        ASSERT_FALSE(loaded.File.empty()) << sheet.path;
        EXPECT_EQ(checkSprite(loaded.Sprite), "") << sheet.path;
        for (std::size_t anim : sheet.played)
            for (const SpriteRect& box : test::stepBodies(loaded.Sprite, anim)) {
                EXPECT_LT(box.Left, 0) << sheet.path << " " << anim;
                EXPECT_GT(box.Right, 0) << sheet.path << " " << anim;
                EXPECT_LT(box.Top, 0) << sheet.path << " " << anim;
                EXPECT_GT(box.Bottom, 0) << sheet.path << " " << anim;
            }
    }
}

// The snake's shape is the default circle of radius 20 centred 12 px above
// its position: it rests on ground 8 px below it, and the body that catches
// a hero reaches down to that ground.
TEST(ElectBeeSnakeContent, TheSnakesBodyReachesTheGroundItRestsOn)
{
    const test::LoadedSprite snake = test::loadProjectSprite("2d/lv_elect/usbsnake.bsprite");
    for (std::size_t anim : {0u, 2u})
        for (const SpriteRect& box : test::stepBodies(snake.Sprite, anim))
            EXPECT_EQ(box.Bottom, 8) << anim;
}

TEST(ElectBeeSnakeContent, TheTuningHoldsEveryKeyOfTheBeeAndTheSnakeTheirHitPointsAndTheStingsDamage)
{
    const test::ConfigTable bee = test::configTable("electbee_params()");
    EXPECT_EQ(bee.KeyCount, 16);
    const struct
    {
        const char* key;
        double value;
    } built[] = {
        {"ELECTBEE_TARGET_OFFSET_X", 80},  {"ELECTBEE_TARGET_OFFSET_Y", -150}, {"ELECTBEE_CHASE_SPEED", 600},
        {"ELECTBEE_CHASE_ACC", 50},        {"ELECTBEE_FLYUP_SPEED_X", 400},    {"ELECTBEE_FLYUP_SPEED_Y", 400},
        {"ELECTBEE_FLYUP_DISTANCE", 300},  {"ELECTBEE_READY_DISTANCE", 300},   {"ELECTBEE_RANGE_X", 500},
        {"ELECTBEE_RANGE_Y", 1000},        {"ELECTBEE_WAIT_TIME", 200},        {"ELECTBEE_HURT_TIME", 200},
        {"ELECTBEE_ATTACK_SPEED", 800},    {"ELECTBEE_ATTACK_ACC", 1000},      {"ELECTBEE_READY_SPEED", 300},
        {"ELECTBEE_READY_ACC", 100},
    };
    for (const auto& b : built) {
        ASSERT_EQ(bee.Numbers.count(b.key), 1u) << b.key;
        EXPECT_EQ(bee.Numbers.at(b.key), b.value) << b.key;
    }
    const test::ConfigTable snake = test::configTable("usbsnake_params()");
    EXPECT_EQ(snake.KeyCount, 1);
    ASSERT_EQ(snake.Numbers.count("time_from_awake_to_fall"), 1u);
    EXPECT_EQ(snake.Numbers.at("time_from_awake_to_fall"), 2000.0);
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    for (const char* key : {"ELECT_BEE", "USB_SNAKE_MAX_HP"}) {
        ASSERT_EQ(hp.Numbers.count(key), 1u) << key;
        EXPECT_GT(hp.Numbers.at(key), 0.0) << key;
    }
    EXPECT_GT(test::attackHeroDamage("electbee"), 0.0);
}

} // namespace
