#pragma once

// A locust swarm in tests: its sheet, its tuning with the built-in values
// but four locusts asked for and negative drift bounds, and a swarm made
// from its record and brought into play as its creator does.

#include "ai/elect/locust/CLocustManager.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"

#include "game/ai/elect/ElectTestSupport.h"

namespace test {

const char* const LOCUST_SPRITE = "data/2d/lv_elect/elect_boss01.bsprite";
// A locust's box, 20 x 20 about its position.
const vuz::core::rect<int> LOCUST_BOX(-10, -10, 10, 10);

// 600 hit points: a stage for every 100 lost.
const char* const LOCUST_SCRIPT = R"(
function actor_maxhp() return { SPIDER = 100, VENOM = 1, LOCUST_MANAGER = 600, BUMP_LOCUST = 30 } end
function locust_params() return {
  LOCUST_NUM = 4, LOCUST_SPLINE_OFFSET_X = -900, LOCUST_SPLINE_OFFSET_Y = 20,
  LOCUST_SPEED_MIN = 500, LOCUST_SPEED_MAX = 700, LOCUST_BUMP_SPEED_MIN = 700, LOCUST_BUMP_SPEED_MAX = 1000,
  LOCUST_BUMP_TIME_MIN = 1700, LOCUST_BUMP_TIME_MAX = 2400, LOCUST_FLOAT_Y_MIN = -150, LOCUST_FLOAT_Y_MAX = -350,
  LOCUST_SPLINE_LEFT = 550, LOCUST_SPLINE_RIGHT = 1450, LOCUST_SPLINE_WIDTH = 1700, LOCUST_SPLINE_TOP = -300,
  LOCUST_SPLINE_BOTTOM = 300, LOCUST_SPLINE_HEIGHT = 600, LOCUST_SPLINE_RADIUS = 100, LOCUST_DISTANCE = 20,
  LOCUST_HURT_TIME = 200, LOCUST_HITS_TO_DROP = 6 } end
)";

// Ten animations of one frame, the bursts (6, 7) three steps long.
inline contentgen::SpriteData locustSprite()
{
    std::vector<std::vector<int>> anims(10, std::vector<int>{0, 0});
    anims[6] = anims[7] = {0, 0, 0};
    return framesSprite("locust.bmp", 1, LOCUST_BOX, anims);
}

class LocustTest : public ElectTest
{
protected:
    // The swarm spawns here; its sweep line starts 900 px left, 20 px lower.
    static constexpr int SPAWN_X = 2000;
    static constexpr int SPAWN_Y = 300;

    void SetUp() override
    {
        ElectTest::SetUp();
        lua_tinker::dostring(L, LOCUST_SCRIPT);
        writeClassSprite(LOCUST_SPRITE, locustSprite());
    }

    void TearDown() override
    {
        LOCUST_TUNING = LocustTuning();
        ElectTest::TearDown();
    }

    // Made from its record and activated by hand: the level never does.
    std::unique_ptr<CLocustManager> swarm()
    {
        std::unique_ptr<CLocustManager> s = make<CLocustManager>(record(CLocustManager::CLASS_ID, SPAWN_X, SPAWN_Y));
        if (s) {
            s->InitActorColBox();
            s->Activate();
        }
        return s;
    }

    static int pooledInUse()
    {
        int used = 0;
        const vuz::core::array<CAttachActor*>& pool = CAttachActorManager::GetSingleton()->m_pool;
        for (vuz::u32 i = 0; i < pool.size(); ++i)
            used += pool[i]->m_bInUse ? 1 : 0;
        return used;
    }

    // A hit of that damage and kind on flying locust i, seen by the next frame.
    static void hit(CLocustManager& s, int i, int damage, int kind = 1)
    {
        s.m_locusts[static_cast<vuz::u32>(i)]->AddAttacker(&s, damage, kind);
    }

    // Frames of FRAME_MS until the swarm is in that state (at most `limit`).
    template <class State> bool until(CLocustManager& s, int limit = 2000)
    {
        for (int i = 0; i < limit && s.GetCurrentState() != State::GetSingletonPtr(); ++i)
            levelFrame(s);
        return s.GetCurrentState() == State::GetSingletonPtr();
    }
};

} // namespace test
