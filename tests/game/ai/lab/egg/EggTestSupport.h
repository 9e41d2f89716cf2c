#pragma once

// The egg weapons and the fly chicken in tests: the birds' sprite and the
// bomb's written where the level loads them, the effects of a burst, a
// bank of their sounds with the ones played recorded, the attached-actor
// pool, a level with heroes whose boxes and gun rounds the tests set, its
// dynamic pickups, foreground and achievements, and the application timer
// stepped by hand.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWorm.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/egg/AttachCloneList.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/junkyard/truck/TruckTestSupport.h"
#include "game/ai/lab/LabSprites.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const CHICKEN_BOMB_SPRITE = "data/2d/lv03/bomb_cat.bsprite";

// The birds' body 180 x 100 px about their position; an egg's or a
// missile's 20 x 20 px, standing on its position; a bomb's 40 x 40 about it.
const contentgen::SpriteRect BIRD_BOX{-90, -50, 90, 50};
const contentgen::SpriteRect EGG_BOX{-10, -20, 10, 0};
const vuz::core::rect<int> BOMB_BOX(-20, -20, 20, 20);

// 18 animations of 4 steps of 4 ticks (750 ms): the eggs' (13) and the
// missiles' (17) show the egg's box, the rest the bird's.
inline contentgen::SpriteData birdsSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"cock.bmp", 256, 128}};
    s.Modules = {spriteModule(0, 180, 100), spriteModule(0, 20, 20)};
    s.Frames = {boxFrame(0, BIRD_BOX), boxFrame(1, EGG_BOX)};
    for (int i = 0; i < 2; ++i)
        contentgen::fitFrameBox(s, i);
    for (int a = 0; a < 18; ++a) {
        const std::uint16_t frame = a == 13 || a == 17 ? 1 : 0;
        contentgen::SpriteAnim anim;
        anim.AFrames.assign(4, contentgen::SpriteAFrame{frame, 4, 0, 0, 0});
        s.Anims.push_back(anim);
    }
    return s;
}

// The damage rules (an enemy attack of kind k costs a hero 100 + k), the
// heroes' gravity and a fly chicken of 1000 HP.
const char* const EGG_SCRIPT = R"(
function weapon_damage_table()
    return {
        damageparam = { easy = 1, normal = 1, hard = 1, original = 1, hero_multiple = 1, enemy_multiple = 1 },
        attackhero = { general = 102, egg = 130, chickenbomb = 131 },
    }
end
function wormcfg01() return { WORM_G = 2000, WORM_MAX_HP = 1000, WORM_MAX_HP_MULTIPLE = 1 } end
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { FLYCHICKEN = 1000 } end
)";

// A step of the birds' animations, ms.
const float BIRD_STEP_MS = 4.0f * 1000.0f / 21.333334f;

// The heroes are walking heroes whose boxes the tests place (20 x 40 px
// standing on their position) and who keep the attacks they were dealt.
typedef DogHero EggHero;

// The heroes (alive while active), the bursts' effects, the pickups, the
// foreground restarts and the achievements saved; the level's id is 16.
class EggLevel : public FakeLevel
{
public:
    struct Save
    {
        int player;
        int achievement;
        int nextLevel;
        int ending;
        bool save;
        bool report;
    };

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
    CEffectManager* GetEffectManager() override { return Effects; }
    IDynamicPickups* GetDynamicPickups() override { return &Pickups; }
    void PlayForeground(bool all) override { Foreground.push_back(all); }
    void SaveGameAchievement(int player, int id, int next, int ending, bool save, bool report) override
    {
        Saves.push_back({player, id, next, ending, save, report});
    }
    int GetCurLevelId() const override { return 16; }

    std::vector<CActor*> Players;
    CEffectManager* Effects = nullptr;
    TruckPickups Pickups;
    std::vector<bool> Foreground;
    std::vector<Save> Saves;
};

class EggTest : public MechanismTest
{
protected:
    // constexpr: bound to a reference (std::min) it needs no definition elsewhere.
    static constexpr unsigned FRAME_MS = 20;
    static constexpr int G = 2000;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/CHICKEN1", "SFX/CHICKEN2", "SFX/EXPLOSION", "SFX/CRASH1",
                                             "SFX/CRASH2", "SFX/CRASH3"}));
        lua_tinker::dostring(L, EGG_SCRIPT);
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(COCK_SPRITE, birdsSprite());
        writeClassSprite(CHICKEN_BOMB_SPRITE, boxAnimationsSprite("bomb.bmp", 3, BOMB_BOX, 2, 4));
        writeClassSprite("data/2d/lv_common/effect_die.bsprite", effectSprite());
        writeClassSprite("data/2d/lv_common/effect_bomb.bsprite", effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_BOMB));
        Level.Effects = &Effects;
        SavedG = WORM_G;
        WORM_G = G;
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Lists.clear();
        WORM_G = SavedG;
        SAFE_DELETE(CAttachActorManager::Instance());
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // An active hero of the level at (x, y), his gun full.
    EggHero& hero(float x, float y)
    {
        g_bForceRefreshLua = true;
        Heroes.emplace_back(new EggHero());
        g_bForceRefreshLua = false;
        EggHero& h = *Heroes.back();
        h.place(x, y);
        h.m_bActive = true;
        h.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 500;
        Level.Players.push_back(&h);
        return h;
    }

    // A list of copies of a template that `owner` owns, its sprite the birds'.
    AttachCloneList& launcherOf(CActor* owner, bool withBody = false)
    {
        Lists.emplace_back(new AttachCloneList(withBody));
        CAttachActor* model = Lists.back()->TakeTemplate(owner, -1);
        const std::vector<short> fields = record(98, 0, 0);
        EXPECT_TRUE(model->Init(fields.data()));
        return *Lists.back();
    }

    // One frame of `ms` on the game clock, then the actor's update; the
    // heroes' attacks of the frame before forgotten.
    void frame(CActor& actor, unsigned ms = FRAME_MS)
    {
        for (auto& h : Heroes) {
            h->CleanAttackerInfo();
            h->Hits.clear();
        }
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        actor.Update();
    }

    size_t effects(int kind) { return Effects.GetEffect(kind)->GetRequests().size(); }
    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    EggLevel Level;
    CEffectManager Effects;
    std::vector<std::unique_ptr<EggHero>> Heroes;
    std::vector<std::unique_ptr<AttachCloneList>> Lists;
    int SavedG = 0;
};

// A contact with the normal (nx, ny) pointing from the other shape to the
// actor, at that separation.
inline b2ContactPoint contactAt(float nx, float ny, float separation)
{
    b2ContactPoint point;
    point.normal = b2Vec2(nx, ny);
    point.separation = separation;
    return point;
}

} // namespace test
