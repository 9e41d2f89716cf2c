#pragma once

// The squirrel in tests: its class sprite and the death puff's written where
// the level loads them, a bank of its three sounds with the ones played
// recorded, its tuning table, a level with heroes whose boxes the tests
// place and the death effect, and the application timer stepped by hand.

#include "ai/framework/CEffectManager.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const SQUIRREL_SPRITE = "data/2d/lv_underwater/red_monster.bsprite";
const char* const SQUIRREL_DIE_SPRITE = "data/2d/lv_common/effect_die.bsprite";

const char* const SQUIRREL_SCRIPT = "function squirrel() return { SQUIRREL_THROW_WORM_V = 600 } end";

// Its body: 60 x 108 px, from 30 px left to 30 px right of its position and
// from 100 px above it to 8 below, on every frame.
const vuz::core::rect<int> SQUIRREL_BOX(-30, -100, 30, 8);

// The heroes and the death effect.
class SquirrelLevel : public MechanismLevel
{
public:
    CEffectManager* GetEffectManager() override { return Effects; }

    CEffectManager* Effects = nullptr;
};

class SquirrelTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/BONK8", "SFX/CRASH1", "SFX/CACKLE2"}));
        lua_tinker::dostring(L, SQUIRREL_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        // Six animations of two steps of 4 ticks (375 ms).
        writeClassSprite(SQUIRREL_SPRITE, boxAnimationsSprite("red_monster.bmp", 6, SQUIRREL_BOX, 2, 4));
        writeClassSprite(SQUIRREL_DIE_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Squirrels.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A squirrel read from the tuning, loaded from a record at (x, y) as the
    // level loads it.
    CSquirrel* makeSquirrel(int x = X, int y = Y)
    {
        g_bForceRefreshLua = true;
        CSquirrel* squirrel = new CSquirrel();
        g_bForceRefreshLua = false;
        Squirrels.emplace_back(squirrel);
        const std::vector<short> fields = record(CSquirrel::CLASS_ID, x, y);
        EXPECT_TRUE(squirrel->Init(fields.data()));
        EXPECT_TRUE(squirrel->LoadRes());
        return squirrel;
    }

    // Activated at (X, Y) and through a first frame of no time, the sounds
    // before forgotten.
    CSquirrel* waitingSquirrel()
    {
        CSquirrel* squirrel = makeSquirrel();
        squirrel->Activate();
        frame(*squirrel, 0);
        Played.clear();
        return squirrel;
    }

    // A hero standing at the squirrel's spot, in an ordinary state, and the
    // squirrel slamming him: grabbed, his answer in, the first slam sent.
    // What both were told before is forgotten.
    CSquirrel* slammingSquirrel(MechanismHero*& hero)
    {
        hero = &standingHero(static_cast<float>(X), static_cast<float>(Y));
        CSquirrel* squirrel = waitingSquirrel();
        answer(*squirrel, *hero);
        frame(*squirrel, 0);
        hero->Messages.clear();
        Played.clear();
        return squirrel;
    }

    // A main player standing at (x, y), alive, in the hero's wait state.
    MechanismHero& standingHero(float x, float y)
    {
        MechanismHero& hero = Heroes.Add(Level, x, y);
        hero.m_currentState = CWormStateWait::GetSingletonPtr();
        hero.SetHP(hero.GetMaxHP());
        return hero;
    }

    // One frame of `ms` on the game clock, then the squirrel's update.
    void frame(CSquirrel& squirrel, unsigned ms = FRAME_MS)
    {
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        squirrel.Update();
    }

    // A frame as long as its animation: it has ended when the squirrel's
    // next update looks.
    void playOut(CSquirrel& squirrel) { frame(squirrel, static_cast<unsigned>(squirrel.GetCurrentAnimationTotalTime())); }

    // The hero's answer to a grab, from `hero`.
    static void answer(CSquirrel& squirrel, CActor& hero, int sub = CSquirrel::SUB_HERO_ACCEPTS)
    {
        TQ_MESSAGE_PACK pack{TQ_MESSAGE_TAG_WORM, sub, 0, 0, &hero};
        squirrel.ReceiveMsg(pack);
    }

    // The big rat's message, from `rat`.
    static void ratSays(CSquirrel& squirrel, CActor* rat, int sub, TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_BIG_MOUSE)
    {
        TQ_MESSAGE_PACK pack{tag, sub, 0, 0, rat};
        squirrel.ReceiveMsg(pack);
    }

    const std::vector<CEffect::PlayRequest>& dieRequests()
    {
        return Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests();
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    SquirrelLevel Level;
    CEffectManager Effects;
    LevelHeroes Heroes;
    // A hero who hits; not a main player.
    MechanismHero Hitter{5};
    std::vector<std::unique_ptr<CSquirrel>> Squirrels;
};

} // namespace test
