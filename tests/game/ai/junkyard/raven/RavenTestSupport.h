#pragma once

// The raven in tests: its sprite written where the level loads it, a
// tuning script of its own beside the hero's, a level whose main player 0
// is either a stand-in with a box the test places or the walking hero, and
// the application timer the tests step.

#include "ai/framework/CMessagePool.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/junkyard/raven/CRaven.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/hero/HeroTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

// The raven's table with the compiled values but two keys left out
// (RAVEN_TARGET_OFFSET_X, RAVEN_STOP_SWOOP_DOWN_MIN_TIME); crows have 90 HP,
// halved on easy; a touch costs 8 and a peck 300 (before the easy factor
// of the hero's script, 0.5).
constexpr const char* kRavenScript = R"(
RAVEN = {
    RAVEN_TARGET_OFFSET_Y = 100, RAVEN_FLY_SPEED_X = 300, RAVEN_FLY_SPEED_Y = 300,
    RAVEN_FLY_UP_Y_DISTANCE = 70, RAVEN_TURN_DISTANCE = 35,
    RAVEN_START_SWOOP_DOWN_MAX_X_DISTANCE = 50, RAVEN_START_SWOOP_DOWN_MAX_Y_DISTANCE = 240,
    RAVEN_START_SWOOP_DOWN_MIN_Y_DISTANCE = 50, RAVEN_FORCE_START_SWOOP_DOWN_X_DISTANCE = 15,
    RAVEN_PREPARE_SWOOP_DOWN_SPEED_X = 300, RAVEN_PREPARE_SWOOP_DOWN_SPEED_Y = 300,
    RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_X = 1000, RAVEN_PREPARE_SWOOP_DOWN_ACCELERATE_Y = 1000,
    RAVEN_SWOOP_DOWN_SPEED_X = 200, RAVEN_SWOOP_DOWN_SPEED_Y = 200,
    RAVEN_SWOOP_DOWN_ACCELERATE_X = 250, RAVEN_SWOOP_DOWN_ACCELERATE_Y = 250,
    RAVEN_STOP_SWOOP_DOWN_Y_DISTANCE = 25, RAVEN_PECK_RANGE = 40,
    RAVEN_PECK_OFFSET_X = 0, RAVEN_PECK_OFFSET_Y = 70,
    RAVEN_FLY_AWAY_SPEED_X = 300, RAVEN_FLY_AWAY_SPEED_Y = 300,
    RAVEN_HURT_SPEED = 100, RAVEN_HURT_TIME = 700, RAVEN_PECK_TIME = 3001, RAVEN_PECK_INTERVAL = 300,
    FEATHER_REDIRECTION_TIME_1 = 100, FEATHER_REDIRECTION_TIME_2 = 500,
    FEATHER_FLY_SPEED_1 = 0.8, FEATHER_FLY_SPEED_2 = 0.3, FEATHER_NUM = 20, FEATHER_HURT_NUM = 5,
}
function raven_property() return RAVEN end
MAXHP = { CROW = 90 }
function actor_maxhp() return MAXHP end
function maxhp_reduce_percent() return { easy = 0.5, normal = 1, hard = 1.5, original = 2 } end
function weapon_damage_table()
    return {
        general = { shoot_h = 6, shoot_w = 0.5 },
        damageparam = { easy = 0.5, normal = 1, hard = 1.5, original = 1.25,
                        hero_multiple = 2, enemy_multiple = 1 },
        whip = { general = 10, crow = 20 },
        shoot = { general = 5 },
        plasma = { general = 40 },
        attackhero = { crowattack = 8, crowpeck = 300 },
    }
end
)";

// The raven's box: 40 x 30 px standing on its position.
const contentgen::SpriteRect RAVEN_BOX = {-20, -30, 20, 0};
const int RAVEN_ANIMATIONS = 12;

// Animations 0 .. 11 of the one frame, each of two steps of two ticks.
inline contentgen::SpriteData birdSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"bird.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 40, 30)};
    s.Frames = {boxFrame(0, RAVEN_BOX)};
    contentgen::fitFrameBox(s, 0);
    for (int i = 0; i < RAVEN_ANIMATIONS; ++i)
        s.Anims.push_back(twoStepAnim(0));
    return s;
}

class RavenTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Lua = new HeroLuaState();
        lua_tinker::dostring(L, kRavenScript);
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
        Level = new HeroTestLevel();
        writeClassSprite(CRaven::SPRITE, birdSprite());
        step(FRAME_MS);
        Timer->SetCurrentTime(10000);
    }

    void TearDown() override
    {
        Ravens.clear();
        Worms.clear();
        SAFE_DELETE(Level);
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(Lua);
        MechanismTest::TearDown();
    }

    // Runs Lua in the test's script state.
    static void lua(const std::string& code) { lua_tinker::dostring(L, code.c_str()); }

    // A raven of a record at (x, y) that reads the tuning anew, loaded as the
    // level loads it; kept by the test.
    CRaven* makeRaven(float x, float y, short peck = 1, short killScore = -1)
    {
        std::vector<short> fields = record(CRaven::CLASS_ID, static_cast<int>(x), static_cast<int>(y));
        fields[CRaven::RECORD_RAVEN_PECK] = peck;
        fields[CActor::RECORD_KILLSCORE] = killScore;
        g_bForceRefreshLua = true;
        Ravens.emplace_back(new CRaven());
        g_bForceRefreshLua = false;
        CRaven* raven = Ravens.back().get();
        EXPECT_TRUE(raven->Init(fields.data()));
        EXPECT_TRUE(raven->LoadRes());
        return raven;
    }

    // A raven activated and past its first update: chasing.
    CRaven* flyingRaven(float x, float y, short peck = 1, short killScore = -1)
    {
        CRaven* raven = makeRaven(x, y, peck, killScore);
        raven->Activate();
        raven->Update();
        return raven;
    }

    // Main player 0: a stand-in whose 20 x 20 box is centred on (x, y).
    MechanismHero& boxHero(float x, float y)
    {
        Stand.SetPosition(x, y, 0.0f);
        placeBox(x, y);
        Level->Players = {&Stand};
        return Stand;
    }
    void placeBox(float x, float y)
    {
        Stand.m_pos = vuz::core::vector3df(x, y, 0.0f);
        Stand.Box = vuz::core::rect<int>(static_cast<int>(x) - 10, static_cast<int>(y) - 10, static_cast<int>(x) + 10,
                                         static_cast<int>(y) + 10);
    }

    // Main player 0: the walking hero, active, standing at (x, y).
    CWorm* worm(float x, float y)
    {
        g_bForceRefreshLua = true;
        Worms.emplace_back(new CWorm());
        g_bForceRefreshLua = false;
        CWorm* hero = Worms.back().get();
        hero->m_spawnPos = vuz::core::vector2df(x, y);
        Level->Players = {hero};
        hero->Activate();
        hero->SetPosition(x, y, 0.0f);
        return hero;
    }

    // The raven's attacks on the walking hero still in its mailbox.
    static std::vector<TQ_MESSAGE_PACK> ravenMessages(CWorm* hero)
    {
        std::vector<TQ_MESSAGE_PACK> found;
        for (int i = 0; TQ_MESSAGE_PACK* pack = hero->m_msgPool->GetMsg(i, TQ_MESSAGE_TAG_RAVEN, 1); ++i)
            found.push_back(*pack);
        return found;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            for (auto& raven : Ravens)
                raven->Update();
    }

    HeroLuaState* Lua = nullptr;
    HeroTestLevel* Level = nullptr;
    MechanismHero Stand{0};
    std::vector<std::unique_ptr<CRaven>> Ravens;
    std::vector<std::unique_ptr<CWorm>> Worms;
};

} // namespace test
