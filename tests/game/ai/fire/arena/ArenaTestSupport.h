#pragma once

// The cat arena's pillar and platform in tests: their class sprites written
// where the level loads them, a Lua state giving the pillar's max HP, a
// physics world for their bodies, a ground box and contacts as the physics
// layer reports them, and the application timer stepped by hand.

#include "ai/fire/arena/CSkarnixPillar.h"
#include "ai/fire/arena/CSkarnixPlatform.h"
#include "ai/framework/LuaTuning.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const ARENA_PILLAR_SPRITE = "data/2d/lv03/pillar.bsprite";
const char* const ARENA_LEDGE_SPRITE = "data/2d/lv03/skarnix.bsprite";

// The pillar's max HP is the global PILLAR_HP at the factor 1.
const char* const ARENA_SCRIPT = R"(
PILLAR_HP = 100
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { PILLAR = PILLAR_HP } end
)";

// The pillar: 72 x 100 px standing on its position; its height is no
// multiple of 3, so the raise by a third shows how it is rounded.
const contentgen::SpriteRect ARENA_PILLAR_BOX = {-36, -100, 36, 0};
// The ledge: 203 x 101 px hanging below its position, so that each fifth,
// quarter and half of its sides is rounded.
const contentgen::SpriteRect ARENA_LEDGE_BOX = {-101, 0, 102, 101};

// One frame of the box, shown by each of `anims` animations, each a single
// step long enough that a test sees whether it was started over.
inline contentgen::SpriteData arenaBoxSprite(const char* image, const contentgen::SpriteRect& box, int anims)
{
    contentgen::SpriteData s;
    s.Images = {{image, 256, 128}};
    s.Modules = {spriteModule(0, static_cast<std::int16_t>(box.Right - box.Left),
                              static_cast<std::int16_t>(box.Bottom - box.Top))};
    s.Frames = {boxFrame(0, box)};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 250, 0, 0, 0}};
    s.Anims.assign(static_cast<size_t>(anims), anim);
    return s;
}

class ArenaTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, ARENA_SCRIPT);
        writeClassSprite(ARENA_PILLAR_SPRITE, arenaBoxSprite("pillar.bmp", ARENA_PILLAR_BOX, 5));
        // The cat's sprite: the ledge is its animation 16.
        writeClassSprite(ARENA_LEDGE_SPRITE, arenaBoxSprite("skarnix.bmp", ARENA_LEDGE_BOX, 20));
        step(FRAME_MS);
    }

    void TearDown() override
    {
        for (auto& actor : Actors)
            actor->DestroyPhysics(&World);
        Actors.clear();
        lua_close(L);
        L = nullptr;
        MechanismTest::TearDown();
    }

    // The class sprite at its level path, loaded anew by the next actor.
    void replaceSprite(const char* path, const contentgen::SpriteData& sprite)
    {
        ASpriteManager::GetSingleton()->RemoveAllASprites();
        writeClassSprite(path, sprite);
    }

    // An actor of a record at (x, y), loaded as the level loads it.
    template <class T> T* make(int x, int y)
    {
        T* actor = new T();
        Actors.emplace_back(actor);
        std::vector<short> fields = record(T::CLASS_ID, x, y);
        EXPECT_TRUE(actor->Init(fields.data()));
        return actor;
    }

    // Activated as the level activates it, with its body.
    template <class T> T* place(int x, int y)
    {
        T* actor = make<T>(x, y);
        actor->InitActorColBox();
        actor->Activate();
        actor->CreatePhysics(&World);
        return actor;
    }

    // A box of the level's geometry (no owner) of the category, below y 500.
    b2Shape* geometry(int category)
    {
        const float corners[][2] = {{-1000.0f, 500.0f}, {1000.0f, 500.0f}, {1000.0f, 600.0f}, {-1000.0f, 600.0f}};
        b2PolygonDef box;
        box.vertexCount = 4;
        for (int i = 0; i < box.vertexCount; ++i)
            box.vertices[i].Set(corners[i][0], corners[i][1]);
        box.isSensor = true;
        box.filter.categoryBits = static_cast<vuz::u16>(category);
        Unowned.emplace_back(new ShapeProperties());
        box.userData = Unowned.back().get();
        b2BodyDef def;
        return World.CreateBody(&def)->CreateShape(&box);
    }

    // A contact of the actor's shape with `other` as the listener reports
    // it, `other` first or second; (nx, ny) points from `other` to the actor.
    static b2ContactPoint touching(CActor& actor, b2Shape* other, float nx, float ny, float separation,
                                   bool otherFirst = true)
    {
        b2ContactPoint point;
        point.shape1 = otherFirst ? other : actor.m_shape;
        point.shape2 = otherFirst ? actor.m_shape : other;
        const float sign = otherFirst ? 1.0f : -1.0f;
        point.normal = b2Vec2(sign * nx, sign * ny);
        point.separation = separation;
        return point;
    }

    void frame(CActor& actor)
    {
        step(FRAME_MS);
        actor.Update();
    }

    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    std::vector<std::unique_ptr<ShapeProperties>> Unowned;
    std::vector<std::unique_ptr<CActor>> Actors;
};

} // namespace test
