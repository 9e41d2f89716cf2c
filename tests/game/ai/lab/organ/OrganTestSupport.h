#pragma once

// The lab's green organ, its small worms, the jumping brain and the electric
// ball in tests: their class sprites and the death puff's written where the
// level loads them, the tuning and damage tables, a bank of their sounds
// with the ones played recorded, and a level of walking heroes whose boxes
// the tests place, under an application timer the tests step.

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWorm.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const GREEN_ORGAN_SPRITE = "data/2d/lv05/green_organ.bsprite";
const char* const BRAIN_SPRITE = "data/2d/lv05/brain_jump.bsprite";
const char* const ELEC_BALL_SPRITE = "data/2d/lv05/elec_ball.bsprite";
const char* const DIE_PUFF_SPRITE = "data/2d/lv_common/effect_die.bsprite";

// Where the tests put the organ.
const float ORGAN_X = 1000.0f;
const float ORGAN_Y = 500.0f;

// The tables at difficulty factor 1 (easy) and 2 (normal). Tuning values
// that differ from the compiled-in ones show they were read.
const char* const LAB_WORLD_SCRIPT = R"(
function weapon_damage_table()
    return {
        damageparam = { easy = 1, normal = 1, hard = 1, original = 1, hero_multiple = 1, enemy_multiple = 1 },
        attackhero = { crowattack = 5, general = 7, electric = 9 },
    }
end
function wormcfg01() return { WORM_MAX_HP = 100, WORM_MAX_HP_MULTIPLE = 1 } end
function maxhp_reduce_percent() return { easy = 1, normal = 2, hard = 3, original = 4 } end
function actor_maxhp() return { CROW = 80, ATTACHWORM = 60, BIT_BLOOD = 10 } end
function lab_params()
    return {
        GREEN_ORGAN_WAITTIME = 2000, GREEN_ORGAN_ATTACK_VX = 320, GREEN_ORGAN_ATTACK_VY = 50,
        GREEN_ORGAN_WORM_JUMP_V_X_MIN = 400, GREEN_ORGAN_WORM_JUMP_V_X_MAX = 800,
        GREEN_ORGAN_WORM_JUMP_V_Y = -600, GREEN_ORGAN_WORM_MOVE_V_X = 400,
        JUMP_BRAIN_INIT_V_X = 310, JUMP_BRAIN_INIT_V_Y = -1000,
        LEVIN_BALL_TRIGGER_DELAY_TIME = 1000,
    }
end
)";

// Every animation of these sprites: two steps of two ticks (187.5 ms).
const float ANIM_MS = 4.0f * 1000.0f / 21.333334f;
// The organ and its worms: 40 x 40 standing on the position.
const vuz::core::rect<int> ORGAN_BOX(-20, -40, 20, 0);
const int ORGAN_ANIMS = 9;

// A walking hero whose world box the test places (20 x 40 px standing on
// its position) and who records the attack kinds it was asked the damage of.
class LabHero : public CWorm
{
public:
    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }
    int GetDamageFrom(int kind) override
    {
        DamageKinds.push_back(kind);
        return 100;
    }

    void place(float x, float y)
    {
        SetPosition(x, y, 0.0f);
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        Box = vuz::core::rect<int>(ix - 10, iy - 40, ix + 10, iy);
    }

    vuz::core::rect<int> Box;
    std::vector<int> DamageKinds;
};

// The heroes (alive while active) and the death puff.
class LabWorldLevel : public FakeLevel
{
public:
    int GetMainPlayerCount() const override { return static_cast<int>(Players.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        return i >= 0 && i < static_cast<int>(Players.size()) ? Players[static_cast<size_t>(i)] : nullptr;
    }
    bool IsMainPlayerAlive(int i) const override
    {
        const CActor* player = GetMainPlayer(i);
        return player && player->m_bActive;
    }
    int GetMainPlayerAliveCount() const override
    {
        return static_cast<int>(
            std::count_if(Players.begin(), Players.end(), [](const CActor* p) { return p->m_bActive; }));
    }
    CActor* GetMainPlayerAlive(int n) const override
    {
        for (CActor* p : Players)
            if (p->m_bActive && n-- == 0)
                return p;
        return nullptr;
    }
    CEffectManager* GetEffectManager() override { return Effects; }

    std::vector<CActor*> Players;
    CEffectManager* Effects = nullptr;
};

class LabWorldTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/FART4", "SFX/ELECTRICBUZZ"}));
        lua_tinker::dostring(L, LAB_WORLD_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(DIE_PUFF_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Heroes.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // The class reads its tuning from the test's tables.
    template <class T> std::unique_ptr<T> make()
    {
        g_bForceRefreshLua = true;
        std::unique_ptr<T> actor(new T());
        g_bForceRefreshLua = false;
        return actor;
    }

    // A hero of the level standing at (x, y), active (alive).
    LabHero& addHero(float x, float y)
    {
        g_bForceRefreshLua = true;
        Heroes.emplace_back(new LabHero());
        g_bForceRefreshLua = false;
        LabHero& hero = *Heroes.back();
        hero.place(x, y);
        hero.m_bActive = true;
        Level.Players.push_back(&hero);
        return hero;
    }

    // One frame of `ms` on the game clock: the attacks of the last frame
    // are forgotten, then the actor updates.
    void frame(CActor& actor, unsigned ms = FRAME_MS)
    {
        for (auto& hero : Heroes)
            hero->CleanAttackerInfo();
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        actor.Update();
    }

    // Frames while the condition holds, at most `limit` of them; the count.
    template <class Condition> int frameWhile(CActor& actor, Condition condition, int limit = 500)
    {
        int n = 0;
        for (; n < limit && condition(); ++n)
            frame(actor);
        return n;
    }

    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    const std::vector<CEffect::PlayRequest>& puffs()
    {
        return Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests();
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    LabWorldLevel Level;
    CEffectManager Effects;
    // Whoever hits an actor in a test: no hero of the level.
    TaggedActor Hitter;
    std::vector<std::unique_ptr<LabHero>> Heroes;
};

} // namespace test
