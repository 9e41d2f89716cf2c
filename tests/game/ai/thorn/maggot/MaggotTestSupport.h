#pragma once

// The maggot in tests: its sheet and its blobs' written where the level
// loads them, its tuning and the blobs' (speed ranges of width 1, so that
// every fan speed is known), a bank of its sounds with the ones played
// recorded, a level with heroes, an actor list, the hit puff and the saved
// achievements, and the level's frame: activation, update, deactivation.

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/maggot/CMaggot.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/hero/WeaponKinds.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const MAGGOT_SPRITE = "data/2d/lv_thron/tentacle.bsprite";
const char* const BLOB_SPRITE = "data/2d/lv_thron/blood.bsprite";
const char* const PUFF_SPRITE = "data/2d/lv_common/effect_die.bsprite";

// Venom in a fan takes the egg bounds (100), eggs the venom bounds (300);
// the burst spans -301 to 300.
const char* const MAGGOT_SCRIPT = R"(
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { MAGGOT = 100, EXUDANT = 1 } end
function maggot_params() return { MAGGOT_HURT_TIME = 500, MAGGOT_ATTACK_RANGE = 300 } end
function exudant_params() return {
    EXUDANT_VENOM_SPEED_X = 0, EXUDANT_VENOM_SPEED_X1 = 300, EXUDANT_VENOM_SPEED_X2 = 301,
    EXUDANT_EGG_SPEED_X = 0, EXUDANT_EGG_SPEED_X1 = 100, EXUDANT_EGG_SPEED_X2 = 101,
    EXUDANT_ACCELERATE_Y = 500, EXUDANT_ACCELERATE_Y_QUEEN = 0, EXUDANT_VENOM_SPPED_X_QUEEN = 0,
    EXUDANT_VENOM_SPPED_Y1_QUEEN = 0, EXUDANT_VENOM_SPPED_Y2_QUEEN = 0 } end
)";

const int MAGGOT_HP = 100;
const float HURT_TIME = 500.0f;
const float ATTACK_RANGE = 300.0f;
const float FAN_VENOM_SPEED = 100.0f;
const float FAN_EGG_SPEED = 300.0f;
const float BURST_HALF_WIDTH = 301.0f;
const float BLOB_FALL = 500.0f;
// Its body: 160 x 80 lying on its position.
const vuz::core::rect<int> MAGGOT_BOX(-80, -80, 80, 0);

class MaggotLevel : public MechanismLevel
{
public:
    struct Achievement
    {
        int player, id, next, anim;
        bool save, wait;
    };

    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    CEffectManager* GetEffectManager() override { return Effects; }
    void SaveGameAchievement(int player, int id, int next, int anim, bool save, bool wait) override
    {
        Achievements.push_back({player, id, next, anim, save, wait});
    }

    vuz::core::array<CActor*> Actors;
    CEffectManager* Effects = nullptr;
    std::vector<Achievement> Achievements;
};

class MaggotTest : public MechanismTest
{
protected:
    static constexpr int X = 2000;
    static constexpr int Y = 600;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/BLACKMONSTER", "SFX/BUBBLES3", "SFX/RUBRSNP2"}));
        lua_tinker::dostring(L, MAGGOT_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(MAGGOT_SPRITE, boxAnimationsSprite("tentacle.bmp", 5, MAGGOT_BOX, 3, 4));
        writeClassSprite(BLOB_SPRITE, boxAnimationsSprite("blood.bmp", 3, vuz::core::rect<int>(-8, -8, 8, 8), 2, 4));
        writeClassSprite(PUFF_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_MAGGOT_SHOOT));
        Level.Effects = &Effects;
        Level.Centre = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Maggots.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A maggot read from the tuning (its blobs' too), loaded from a record
    // at (X, Y) with that FLAGS field as the level loads it.
    CMaggot* makeMaggot(short flags = 0)
    {
        std::vector<short> fields = record(CMaggot::CLASS_ID, X, Y);
        fields[CMaggot::RECORD_FLAGS] = flags;
        fields[CActor::RECORD_POSZ] = 7;
        g_bForceRefreshLua = true;
        CMaggot* maggot = new CMaggot();
        Maggots.emplace_back(maggot);
        EXPECT_TRUE(maggot->Init(fields.data()));
        EXPECT_TRUE(maggot->LoadRes());
        g_bForceRefreshLua = false;
        return maggot;
    }

    // Activated as the level does and past its first frame, idle; the
    // sounds before forgotten.
    CMaggot* idleMaggot(short flags = 0)
    {
        CMaggot* maggot = makeMaggot(flags);
        levelFrame(*maggot);
        Played.clear();
        return maggot;
    }

    // Main player 0 (or the next) at dx along x from the maggot, on its ground.
    MechanismHero& hero(float dx) { return Heroes.Add(Level, X + dx, static_cast<float>(Y)); }
    // The level's only main player, at dx.
    MechanismHero& onlyHero(float dx)
    {
        Level.Heroes.clear();
        Level.Alive.clear();
        Heroes.List.clear();
        return hero(dx);
    }

    // One level frame of `ms`: activation, update, deactivation.
    void levelFrame(CMaggot& maggot, unsigned ms = FRAME_MS)
    {
        step(ms);
        const vuz::core::vector2df c = Level.Centre;
        if (maggot.CheckActivate(c.X, c.Y) && !maggot.m_bActive) {
            maggot.InitActorColBox();
            maggot.Activate();
        }
        if (maggot.m_bActive)
            maggot.Update();
        if (maggot.CheckInActivate(c.X, c.Y) && maggot.m_bActive)
            maggot.InActivate();
    }

    // A hit from the hero, seen by the next frame.
    void hitThenFrame(CMaggot& maggot, CActor& by, int kind, int damage = 10)
    {
        maggot.AddAttacker(&by, damage, kind);
        levelFrame(maggot);
    }

    static std::vector<CExudant*> blobs(const CMaggot& maggot)
    {
        std::vector<CExudant*> out;
        for (int i = 0; i < maggot.m_exudants.Count(); ++i)
            out.push_back(maggot.m_exudants.At(i));
        return out;
    }

    int played(const std::string& name) const { return static_cast<int>(std::count(Played.begin(), Played.end(), name)); }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    MaggotLevel Level;
    CEffectManager Effects;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CMaggot>> Maggots;
};

} // namespace test
