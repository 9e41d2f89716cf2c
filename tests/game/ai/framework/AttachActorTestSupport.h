#pragma once

// Pooled actors in tests: the pool, a physics world of a few ground boxes,
// the level's smoke, the game clock and heroes with fixed boxes.

#include "ai/framework/AttachActorStateInit.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/Physics.h"
#include "common/runtime/UniqueTimer.h"
#include "contentgen/PhysicsMap.h"

#include "game/ai/framework/EffectTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

// The ground boxes of the test map, by index.
enum PoolBox
{
    POOL_GROUND,      // ground 0..3000 x 700..760
    POOL_PASSABLE,    // ground of value -100, 3100..3200 x 700..760
    POOL_LAST_SOLID,  // ground of value -99, 3300..3400 x 700..760
    POOL_SOLID,       // solid 3500..3600 x 700..760
    POOL_BOX_COUNT,
};

// The level of the effects tests, with the level's own smoke.
class PoolLevel : public EffectLevel
{
public:
    PoolLevel()
    {
        Centre = vuz::core::vector2df(1000.0f, 500.0f);
    }
    CEffectManager* GetEffectManager() override { return &Effects; }

    CEffectManager Effects;
};

// A main player's hero with a fixed world box; an enemy attack of kind k
// costs it 10 + k.
class BoxHero : public HeroActor
{
public:
    BoxHero(int player, const vuz::core::rect<int>& box) : HeroActor(player), Box(box) { m_bActive = true; }
    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }
    int GetDamageFrom(int kind) override { return 10 + kind; }

    vuz::core::rect<int> Box;
};

class AttachActorTest : public EffectSpriteTest
{
protected:
    static constexpr const char* SPRITE = "data/2d/lv_common/bonus.bsprite";
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        EffectSpriteTest::SetUp();
        Timer = new UniqueTimer();
        Root::GetSingleton()->m_timer = Timer;
        Timer->SetIntervalTime(FRAME_MS);
        writeEffectSprites();
        ASSERT_TRUE(Level.Effects.Push(CEffect::TQ_EFFECT_SMOKE));

        contentgen::PhysicsMapData map;
        map.Records = {contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, 0, 0, 700, 3000, 760),
                       contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, -100, 3100, 700, 3200, 760),
                       contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, -99, 3300, 700, 3400, 760),
                       contentgen::physicsRect(PHY_BOX_TYPE_SOLID, 64, 0, 3500, 700, 3600, 760)};
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        const std::string path = Dir.write("level/map.bin", std::string(bytes.begin(), bytes.end()));
        ASSERT_TRUE(Physics::GetSingleton()->Create(path.c_str()));
        ASSERT_EQ(Physics::GetSingleton()->GetGroundBoxCount(), POOL_BOX_COUNT);
        Pool = CAttachActorManager::GetSingleton();
    }

    void TearDown() override
    {
        SAFE_DELETE(CAttachActorManager::Instance());
        SAFE_DELETE(Physics::Instance());
        SAFE_DELETE(CSoundManager::Instance());
        Level.Effects.Release();
        Root::GetSingleton()->m_timer = nullptr;
        SAFE_DELETE(Timer);
        EffectSpriteTest::TearDown();
    }

    b2Shape* box(PoolBox which) { return Physics::GetSingleton()->GetGroundBox(which); }

    // An active pooled actor in use, with a 20 x 20 px box centred on (x, y),
    // flying in the pooled actors' plain state.
    CAttachActor* take(float x, float y)
    {
        CAttachActor* actor = Pool->CreateAttachActor();
        EXPECT_TRUE(actor->Load(SPRITE, true));
        actor->SetAnimation(0, -1, true);
        actor->SetPosition(x, y, 0.0f);
        actor->m_bActive = true;
        actor->ChangeState(AttachActorStateInit::GetSingletonPtr());
        return actor;
    }

    static b2ContactPoint contact(float nx, float ny, float separation)
    {
        b2ContactPoint point;
        point.normal = b2Vec2(nx, ny);
        point.separation = separation;
        return point;
    }

    PoolLevel Level;
    UniqueTimer* Timer = nullptr;
    CAttachActorManager* Pool = nullptr;
};

} // namespace test
