/*
 * Checks the hook and the seesaw against the sprites and the Lua tuning that the build generates,
 * so that data and classes cannot drift apart unnoticed. The sprite tests load an actor from its
 * generated file, activate it and compare its boxes, shapes and animation frames with what the
 * class needs. The last test uses no sprite: it runs the generated config in a Lua state,
 * constructs both classes while a refresh is forced and reads the tuning values they took from it.
 */
#include "ai/framework/LuaTuning.h"
#include "ai/framework/mechanisms/CMoveHook.h"
#include "ai/framework/mechanisms/CSeesaw.h"
#include "common/draw2d/ASprite.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using vuz::core::rect;

const char* const SEESAW_FILE = GAME_DATA_DIR "/2d/lv_planet/seesaw.bsprite";
const char* const HOOK_FILE = GAME_DATA_DIR "/2d/lv_planet/moving_hook.bsprite";

// The hook and the seesaw on the sprites and the tuning the build generates.
class GeneratedHookAndSeesawData : public test::SpriteFileTest
{
protected:
    // Loaded as its record shows it, then activated.
    void activate(CActor& actor, const char* file, int seesawAngle = 0)
    {
        // Every field but the seesaw's angle is 0. The record is read before the sprite is loaded,
        // and its angle decides the kind: 20 gives a plank, -5 a press plate.
        std::vector<short> fields(CActor::RECORD_FIELD_COUNT, 0);
        fields[CActor::RECORD_SEESAW_ANGLE] = static_cast<short>(seesawAngle);
        actor.ReadParams(fields.data());
        ASSERT_TRUE(actor.Load(file, false)) << file;
        actor.InitActorColBox();
        actor.Activate();
    }

    test::MechanismLevel level;
    b2World world{b2AABB(), b2Vec2(0.0f, 0.0f), false};
};

TEST_F(GeneratedHookAndSeesawData, ThePlankIsAsLongAsItsBoxAndBothKindsGetTheirShapes)
{
    CSeesaw plank;
    CSeesaw plate;
    activate(plank, SEESAW_FILE, 20);
    activate(plate, SEESAW_FILE, -5);
    ASSERT_FALSE(plank.IsPressPlate());
    ASSERT_TRUE(plate.IsPressPlate());

    // A rider counts as off the plank beyond half its length from the centre.
    const rect<int> box = plank.GetActorColBox();
    // If the two differed, the riders would leave the plank at a point other than the end of its
    // box.
    EXPECT_EQ(plank.m_length, static_cast<float>(box.getWidth()));
    EXPECT_GE(box.getWidth(), 200);
    EXPECT_GT(box.getHeight(), 20) << "the plank's top lies 10 px below the box's top";

    for (CSeesaw* s : {&plank, &plate}) {
        s->CreatePhysics(&world);
        EXPECT_NE(s->m_shape, nullptr);
        EXPECT_NE(s->m_needleShape, nullptr);
        // The shapes are taken out of the world while the seesaw that made them still exists; both
        // are locals of this test.
        s->DestroyPhysics(&world);
    }
}

TEST_F(GeneratedHookAndSeesawData, ThePlateSpringsBackThroughTheFramesItSankThroughInMirroredOrder)
{
    CSeesaw plate;
    activate(plate, SEESAW_FILE, -5);
    const ASprite& sprite = *plate.m_pSprite;
    ASSERT_GE(sprite.GetNumberOfAnims(), 4);
    const int sink = 1;
    const int back = 2;
    const int n = sprite.GetNumberOfAFrames(sink);
    // With a single frame the mirrored order would hold whatever the data was.
    ASSERT_GT(n, 1);
    ASSERT_EQ(sprite.GetNumberOfAFrames(back), n);
    EXPECT_EQ(sprite.GetAnimDuration(sink), sprite.GetAnimDuration(back));
    for (int i = 0; i < n; ++i) {
        // The frames are paired from opposite ends: with five of them, step 0 of sinking matches
        // step 4 of springing back, and step 1 matches step 3. The times are paired the same way,
        // so the motion is mirrored in pace too.
        EXPECT_EQ(sprite.GetFrameFromAFrame(sink, i), sprite.GetFrameFromAFrame(back, n - 1 - i)) << i;
        EXPECT_EQ(sprite.GetAFrameTime(sink, i), sprite.GetAFrameTime(back, n - 1 - i)) << i;
    }
    // At rest the plate shows where a press starts; the body, placed by the
    // box, stays put while the plate sinks.
    EXPECT_EQ(sprite.GetFrameFromAFrame(3, 0), sprite.GetFrameFromAFrame(sink, 0));
    // Animation 3 is the plate at rest. Every sinking frame must have exactly its box, as the body
    // does not follow the animation.
    rect<int> rest;
    ASSERT_TRUE(sprite.GetAnimFrameRect(rest, 3, 0, 0, 0));
    for (int i = 0; i < n; ++i) {
        rect<int> pressed;
        ASSERT_TRUE(sprite.GetAnimFrameRect(pressed, sink, i, 0, 0)) << i;
        EXPECT_EQ(pressed, rest) << i;
    }
}

TEST_F(GeneratedHookAndSeesawData, TheHookHasABoxForTheCompanionToTouch)
{
    CMoveHook hook;
    activate(hook, HOOK_FILE);
    const rect<int> box = hook.GetActorColBox();
    EXPECT_GT(box.getWidth(), 0);
    EXPECT_GT(box.getHeight(), 0);
}

TEST_F(GeneratedHookAndSeesawData, TheTuningTablesGiveTheirValuesUnderTheKeysTheClassesRead)
{
    // A misspelt key would read as 0: a hook that never moves, a plank that
    // never swings.
    L = luaL_newstate();
    luaL_openlibs(L);
    lua_tinker::dofile(L, GAME_DATA_DIR "/game_config.lua");
    // The constructors fetch the tuning while this flag is on, so the config has to be run before
    // them and the Lua state must stay open until both are built.
    g_bForceRefreshLua = true;
    CMoveHook hook;
    CSeesaw seesaw;
    g_bForceRefreshLua = false;
    lua_close(L);
    // `L` is a global, so it is cleared to keep later code from using the closed state. The values
    // checked below are plain floats and outlast it.
    L = nullptr;
    const struct
    {
        const char* key;
        float value;
        float expected;
    } cases[] = {
        {"MOVEHOOK_MOVE_SPEED", MOVEHOOK_MOVE_SPEED, 150.0f},
        {"MOVEHOOK_MOVE_RANGE_UP", MOVEHOOK_MOVE_RANGE_UP, 300.0f},
        {"SEESAW_SWAY_SPEED_ANGLE", SEESAW_SWAY_SPEED_ANGLE, 360.0f},
        {"SEESAW_SWAY_FLITTER_ANGLE", SEESAW_SWAY_FLITTER_ANGLE, 5.0f},
        {"SEESAW_PHYSICS_RECTIFICATION", SEESAW_PHYSICS_RECTIFICATION, 50.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, c.expected) << c.key;
}

} // namespace
