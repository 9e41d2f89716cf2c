#pragma once

// The dog in tests: its class sprite and the sparkles' sprite written where
// the level loads them, the game's Lua state with the dog's, the heroes' and
// the damage tables and a bank of the dog's sounds, a level with heroes
// whose boxes the tests place, and the application timer stepped by hand.

#include "ai/framework/CDogHPBonusEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "ai/junkyard/dog/CDog.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const DOG_SPRITE = "data/2d/lv_scrapvale/dog.bsprite";
const char* const BONUS_SPRITE = "data/2d/lv_common/bonus.bsprite";

// Where the tests put the dog.
const int DOG_X = 1000;
const int DOG_Y = 500;

// The sound bank, the damage rules (a hop costs a hero 4, a bite 10), the
// heroes' tuning and the dog's, with a dog of 100 HP at the easy factor 1.
const char* const DOG_SCRIPT = R"(
local bank = { "SFX/BENJI", "SFX/LASSIE", "SFX/BONEBITE", "SFX/RINTINTN", "SFX/TIBBETCRY" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
function weapon_damage_table()
    return {
        damageparam = { easy = 1, normal = 1, hard = 1, original = 1, hero_multiple = 1, enemy_multiple = 1 },
        attackhero = { doghop = 4, dogbite = 10 },
    }
end
function wormcfg01() return { WORM_MAX_HP = 100, WORM_MAX_HP_MULTIPLE = 1 } end
function maxhp_reduce_percent() return { easy = 1, normal = 2, hard = 3, original = 4 } end
function actor_maxhp() return { DOG = 100 } end
function dog_params()
    return {
        DOG_RUN_SPEED_X = 300, DOG_RUN_SPEED_Y = 0, DOG_RUN_ACCELERATE_X = 200, DOG_RUN_ACCELERATE_Y = 0,
        DOG_DISTANCE_START_TO_HOP = 50, DOG_DISTANCE_START_TO_BITE_X = 20, DOG_DISTANCE_START_TO_BITE_Y = 20,
        DOG_DISTANCE_START_TO_RUN_X = 500, DOG_DISTANCE_START_TO_RUN_Y = 500,
    }
end
)";

// One step of every animation lasts 2 ticks (93.75 ms). Every frame's box
// is 80 x 40 px standing on the dog's position. The run has 8 steps, the
// hop 3, the bite and the hurt 2, the others 1; `animations` cuts the list.
inline contentgen::SpriteData dogSprite(int animations = 8)
{
    contentgen::SpriteData s;
    s.Images = {{"dog.bmp", 128, 64}};
    s.Modules = {spriteModule(0, 80, 40)};
    s.Frames = {boxFrame(0, {-40, -40, 40, 0})};
    contentgen::fitFrameBox(s, 0);
    const int steps[8] = {1, 8, 1, 3, 2, 1, 1, 2};
    for (int a = 0; a < animations; ++a) {
        contentgen::SpriteAnim anim;
        anim.AFrames.assign(static_cast<size_t>(steps[a]), contentgen::SpriteAFrame{0, 2, 0, 0, 0});
        s.Anims.push_back(anim);
    }
    return s;
}

// A step of the dog's animations, ms.
const float DOG_STEP_MS = 2.0f * 1000.0f / 21.333334f;

// A walking hero whose world box the test places (20 x 40 px standing on
// its position) and who keeps the attacks it was dealt.
class DogHero : public CWorm
{
public:
    struct Hit
    {
        CActor* attacker;
        int damage;
        int kind;
    };

    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }
    void AddAttacker(CActor* attacker, int damage, int kind) override { Hits.push_back({attacker, damage, kind}); }

    void place(float x, float y)
    {
        SetPosition(x, y, 0.0f);
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        Box = vuz::core::rect<int>(ix - 10, iy - 40, ix + 10, iy);
    }

    vuz::core::rect<int> Box;
    std::vector<Hit> Hits;
};

// The heroes and, unless taken away, the sparkles.
class DogLevel : public FakeLevel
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
    CEffectManager* GetEffectManager() override { return Effects; }

    std::vector<CActor*> Players;
    CEffectManager* Effects = nullptr;
};

class DogTest : public MechanismTest
{
protected:
    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"BENJI", "LASSIE", "BONEBITE", "RINTINTN", "TIBBETCRY"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), DOG_SCRIPT));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        g_bForceRefreshLua = true;
        CWeaponInfo::RefreshLua();
        g_bForceRefreshLua = false;
        writeClassSprite(DOG_SPRITE, dogSprite());
        writeClassSprite(BONUS_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DOG_HP_BONUS));
        Level.Effects = &Effects;
        Timer->SetCurrentTime(10000);
    }

    void TearDown() override
    {
        Dogs.clear();
        Heroes.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A dog read from the tuning, loaded from a record at (x, y) as the level
    // loads it; the dog's region from the record.
    CDog* makeDog(int x, int y, short leftEnd = 0, short rightEnd = 0)
    {
        g_bForceRefreshLua = true;
        CDog* dog = new CDog();
        g_bForceRefreshLua = false;
        Dogs.emplace_back(dog);
        std::vector<short> fields = record(CDog::CLASS_ID, x, y);
        fields[CDog::RECORD_LEFT_END] = leftEnd;
        fields[CActor::RECORD_RIGHT_END] = rightEnd;
        EXPECT_TRUE(dog->Init(fields.data()));
        EXPECT_TRUE(dog->LoadRes());
        return dog;
    }

    // A hero of the level, standing at (x, y) with 50 of 100 HP.
    DogHero& addHero(float x, float y)
    {
        g_bForceRefreshLua = true;
        Heroes.emplace_back(new DogHero());
        g_bForceRefreshLua = false;
        DogHero& hero = *Heroes.back();
        hero.place(x, y);
        hero.m_maxHP = 100;
        hero.m_hp = 50;
        Level.Players.push_back(&hero);
        return hero;
    }

    // One frame of `ms` on the game clock, then the dog's update.
    void frame(CDog& dog, unsigned ms = 20)
    {
        Timer->SetIntervalTime(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        dog.Update();
    }

    // Frames while the condition holds, at most `limit` of them.
    template <class Condition> void frameWhile(CDog& dog, Condition condition, int limit = 500)
    {
        for (int i = 0; i < limit && condition(); ++i)
            frame(dog);
    }

    // Activated and through its first frame, then standing at its spawn
    // point as on flat ground: its gravity no longer moves it.
    void activateOnGround(CDog& dog)
    {
        dog.Activate();
        frame(dog);
        dog.SetA(0.0f, 0.0f);
        dog.SetV(0.0f, 0.0f);
        dog.SetPosition(dog.m_spawnPos.X, dog.m_spawnPos.Y, 0.0f);
    }

    CDogHPBonusEffect* sparkles()
    {
        return dynamic_cast<CDogHPBonusEffect*>(Effects.GetEffect(CEffect::TQ_EFFECT_DOG_HP_BONUS));
    }

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    DogLevel Level;
    CEffectManager Effects;
    std::vector<std::unique_ptr<DogHero>> Heroes;
    std::vector<std::unique_ptr<CDog>> Dogs;
};

} // namespace test
