#pragma once

// The lab's monkeys and eye windows in tests: the monkey's and the eyeball's
// sprites written where the level loads them (every animation two steps of
// four ticks, 375 ms), a bank of their sounds with the ones played recorded,
// the attach-actor pool, their tuning, hit points and attack damage, the
// effects of a death puff and a burst, and a level with heroes whose boxes
// the tests place, an actor list and line physics.

#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/eyewindow/CEyeWindow.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/junkyard/dog/DogTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const MONKEY_SPRITE = "data/2d/lv05/monkey.bsprite";
const char* const EYEBALL_SPRITE = "data/2d/lv05/eyeball.bsprite";

// A monkey's body stands on its position; a bottle's, a window's and an
// eye's lie about theirs.
const contentgen::SpriteRect MONKEY_BOX{-28, -104, 28, 0};
const contentgen::SpriteRect BOTTLE_BOX{-8, -16, 8, 16};
const contentgen::SpriteRect WINDOW_BOX{-44, -44, 44, 44};
const contentgen::SpriteRect EYE_BOX{-18, -18, 18, 18};
// ms of every animation of the test sprites.
const float MONKEY_ANIM_MS = 8.0f * 1000.0f / 21.333334f;

// `count` animations of two steps of four ticks, animation `special`
// showing the second box.
inline contentgen::SpriteData twoBoxSprite(const char* image, int count, const contentgen::SpriteRect& box,
                                           int special, const contentgen::SpriteRect& specialBox)
{
    contentgen::SpriteData s;
    s.Images = {{image, 128, 128}};
    s.Modules = {spriteModule(0, static_cast<std::int16_t>(box.Right - box.Left),
                              static_cast<std::int16_t>(box.Bottom - box.Top)),
                 spriteModule(0, static_cast<std::int16_t>(specialBox.Right - specialBox.Left),
                              static_cast<std::int16_t>(specialBox.Bottom - specialBox.Top))};
    s.Frames = {boxFrame(0, box), boxFrame(1, specialBox)};
    for (int i = 0; i < 2; ++i)
        contentgen::fitFrameBox(s, i);
    for (int a = 0; a < count; ++a) {
        const std::uint16_t frame = a == special ? 1 : 0;
        contentgen::SpriteAnim anim;
        anim.AFrames.assign(2, contentgen::SpriteAFrame{frame, 4, 0, 0, 0});
        s.Anims.push_back(anim);
    }
    return s;
}

// A peck (kind 1) costs a hero 101; the enemies' damage factor is 1.5.
const char* const MONKEY_SCRIPT = R"(
function weapon_damage_table()
    return {
        damageparam = { easy = 1, normal = 1, hard = 1, original = 1, hero_multiple = 1, enemy_multiple = 1.5 },
        attackhero = { crowattack = 101, general = 102 },
    }
end
function wormcfg01() return { WORM_G = 2000, WORM_MAX_HP = 1000, WORM_MAX_HP_MULTIPLE = 1 } end
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { BIT_BLOOD = 30, BOTTELE_MONKEY = 60 } end
function lab_params()
    return {
        EYEBALL_V_X = 100, EYEBALL_V_Y = 173, EYEBALL_WAIT_TIME = 100, EYEBALL_FLY_TIME = 300,
        ATTACK_DISTANCE = 150, PURSUE_DISTANCE = 400, PURSUE_VELOCITY = 600, HURT_BACK_VELOCITY = 400,
        RUNAWAY_VELOCITY_X = 600, RUNAWAY_VELOCITY_Y = -1500, THROW_INTERVAL_TIME = 500,
    }
end
)";

typedef DogHero MonkeyHero;

// The heroes (alive while active), the actors, the effects and the lines.
class MonkeyLevel : public FakeLevel
{
public:
    int GetMainPlayerCount() const override { return static_cast<int>(Players.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        return i >= 0 && i < GetMainPlayerCount() ? Players[static_cast<size_t>(i)] : nullptr;
    }
    bool IsMainPlayerAlive(int i) const override
    {
        const CActor* player = GetMainPlayer(i);
        return player && player->m_bActive;
    }
    int GetMainPlayerAliveCount() const override
    {
        return static_cast<int>(std::count_if(Players.begin(), Players.end(), [](CActor* p) { return p->m_bActive; }));
    }
    CActor* GetMainPlayerAlive(int n) const override
    {
        for (CActor* player : Players)
            if (player->m_bActive && n-- == 0)
                return player;
        return nullptr;
    }
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    CEffectManager* GetEffectManager() override { return Effects; }

    std::vector<CActor*> Players;
    vuz::core::array<CActor*> Actors;
    CEffectManager* Effects = nullptr;
};

class MonkeyTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/LAUGH3", "SFX/PYOONG", "SFX/GLASS3"}));
        lua_tinker::dostring(L, MONKEY_SCRIPT);
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(MONKEY_SPRITE, twoBoxSprite("monkey.bmp", 7, MONKEY_BOX, 4, BOTTLE_BOX));
        writeClassSprite(EYEBALL_SPRITE, twoBoxSprite("eyeball.bmp", 4, WINDOW_BOX, 0, EYE_BOX));
        writeClassSprite("data/2d/lv_common/effect_die.bsprite", effectSprite());
        writeClassSprite("data/2d/lv_common/effect_bomb.bsprite", effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_BOMB));
        Level.Effects = &Effects;
        CEyeWindow::ResetFlyEyePool();
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Actors.clear();
        CEyeWindow::ResetFlyEyePool();
        SAFE_DELETE(CAttachActorManager::Instance());
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // An active hero of the level standing at (x, y): 20 x 40 px.
    MonkeyHero& hero(float x, float y)
    {
        g_bForceRefreshLua = true;
        Heroes.emplace_back(new MonkeyHero());
        g_bForceRefreshLua = false;
        MonkeyHero& h = *Heroes.back();
        h.place(x, y);
        h.m_bActive = true;
        Level.Players.push_back(&h);
        return h;
    }

    // An actor of type T made from the record as the level makes it, in the
    // level's list; its tuning read anew.
    template <class T> T* make(std::vector<short> fields)
    {
        g_bForceRefreshLua = true;
        T* actor = new T();
        g_bForceRefreshLua = false;
        Actors.emplace_back(actor);
        EXPECT_TRUE(actor->Init(fields.data()));
        actor->InitActorColBox();
        Level.Actors.push_back(actor);
        return actor;
    }

    // The clock moves on a frame; the heroes forget the attacks of the last.
    void tick(unsigned ms = FRAME_MS)
    {
        for (auto& h : Heroes) {
            h->CleanAttackerInfo();
            h->Hits.clear();
        }
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
    }

    size_t effects(int kind) { return Effects.GetEffect(kind)->GetRequests().size(); }
    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    MonkeyLevel Level;
    CEffectManager Effects;
    std::vector<std::unique_ptr<MonkeyHero>> Heroes;
    std::vector<std::unique_ptr<CActor>> Actors;
};

} // namespace test
