#pragma once

// The meteor shower in tests: its stones' sprite written where the level
// loads it, a bank of its sounds with the ones played recorded, its tuning
// table, a level with heroes whose boxes the tests place and its camera at
// the origin, and the application timer stepped by hand.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/LuaTuning.h"
#include "ai/planet/meteor/CMeteor.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const METEOR_SPRITE = "data/2d/lv_planet/meteor.bsprite";

// The compiled-in values, so that the tests hold whatever the game's table says.
const char* const METEOR_SCRIPT =
    "function meteor_params() return { METEOR_STONE_TIME = 9000, METEOR_STONE_INTERVAL = 500,"
    " METEOR_STONE_INTERVAL_DAMPING = 50, METEOR_STONE_MIN_INTERVAL = 50, METEOR_STONE_SIN_PARAM_LITTLE = 4000,"
    " METEOR_MIDDLE_STONE_START = 1000, METEOR_STONE_SIN_PARAM_MIDDLE = 5000, METEOR_BIG_STONE_START = 3000,"
    " METEOR_STONE_SIN_PARAM_BIG = 5000, METEOR_MIDDLE_STONE_SECOND_START = 6000,"
    " METEOR_STONE_SIN_SCONED_MIDDLE = 2000, METEOR_LITTLE_STONE_SECOND_START = 7000,"
    " METEOR_STONE_SIN_SCONED_LITTLE = 2000, METEOR_STONE_SPEED = 1500 } end";

// Every stone's body: 40 x 40 px about its position.
const vuz::core::rect<int> STONE_BOX(-20, -20, 20, 20);

class MeteorTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 10;
    // Four animations of two steps of 4 ticks (375 ms).
    static constexpr int STEPS = 2;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/BONK8", "SFX/CRASH2"}));
        lua_tinker::dostring(L, METEOR_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(METEOR_SPRITE, boxAnimationsSprite("meteor.bmp", 4, STONE_BOX, STEPS, 4));
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Meteors.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A shower read from the tuning, loaded as the level loads it.
    CMeteor* makeMeteor()
    {
        g_bForceRefreshLua = true;
        CMeteor* meteor = new CMeteor();
        g_bForceRefreshLua = false;
        Meteors.emplace_back(meteor);
        const std::vector<short> fields = record(CMeteor::CLASS_ID, 0, 0);
        EXPECT_TRUE(meteor->Init(fields.data()));
        EXPECT_TRUE(meteor->LoadRes());
        return meteor;
    }

    // Woken, as its boss trigger has the level do.
    CMeteor* raining()
    {
        CMeteor* meteor = makeMeteor();
        meteor->Activate();
        Played.clear();
        return meteor;
    }

    // A shower woken whose own stones never come: the tests throw them.
    CMeteor* quiet()
    {
        CMeteor* meteor = raining();
        meteor->m_nextStoneTime = 1e9f;
        return meteor;
    }

    // Slot i flying as a stone of that animation at (x, y), as a due stone is thrown.
    static CAttachActor* throwStone(CMeteor& meteor, int i, int anim, float x, float y)
    {
        CAttachActor* stone = meteor.m_stones[i];
        stone->SetAnimation(anim, -1, true);
        stone->m_collideType = anim == CMeteor::ANIM_BIG ? CAttachActor::COLLIDE_LAND : CAttachActor::COLLIDE_BOUNCE_ON;
        stone->SetPosition(x, y, 0.0f);
        meteor.LoadAttackActorState(stone);
        meteor.m_stoneHit[i] = false;
        meteor.m_stoneActive[i] = true;
        return stone;
    }

    // One frame of `ms` on the game clock, then the shower's update; the
    // heroes' attacks of the frame before forgotten.
    void frame(CMeteor& meteor, unsigned ms = FRAME_MS)
    {
        Heroes.ForgetAttacks();
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        meteor.Update();
    }

    int activeStones(const CMeteor& meteor) const
    {
        int n = 0;
        for (bool active : meteor.m_stoneActive)
            n += active;
        return n;
    }

    int played(const std::string& name) const { return static_cast<int>(std::count(Played.begin(), Played.end(), name)); }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    MechanismLevel Level;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CMeteor>> Meteors;
};

} // namespace test
