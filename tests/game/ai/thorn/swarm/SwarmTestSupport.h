#pragma once

// Swarms, blobs and wounds in tests: their sheets written where the level
// loads them (the swarm 32 x 28 about its position, a blob 16 x 16, the wound
// 60 x 32), their tuning read afresh, a bank of their sounds with the ones
// played recorded, a level with heroes and the sparks effect, and the
// level's frame for an actor: activation, update, deactivation.

#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/ChildRecord.h"
#include "ai/framework/LuaTuning.h"
#include "ai/thorn/exudant/CExudant.h"
#include "ai/thorn/swarm/CSwarm.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/thorn/ThornSprites.h"
#include "game/common/sound/NamedSoundBank.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const SPARKS_SPRITE = "data/2d/lv_common/effect_bullet.bsprite";

// Round numbers: the band around the first hero is 100..300 px; a blob
// thrown by a wound flies at 200 (venom) or 100 (egg) px/s and falls at
// 1000 px/s^2; a wound throws every 500 ms and owns two swarms.
const char* const SWARM_SCRIPT = R"(
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
function actor_maxhp() return { SWARM = 3, EXUDANT = 1, VULNUS = 10 } end
function swarm_params() return {
    SWARM_SPEED_X = 150, SWARM_SPEED_Y = 120, SWARM_ACCELERATE_X = 1000, SWARM_ACCELERATE_Y = 500,
    SWARM_FLY_MID_RANGE = 100, SWARM_FLY_RANGE = 300, SWARM_FLY_TURN_INTERVAL = 1000 } end
function exudant_params() return {
    EXUDANT_VENOM_SPEED_X = 200, EXUDANT_VENOM_SPEED_X1 = 300, EXUDANT_VENOM_SPEED_X2 = 301,
    EXUDANT_EGG_SPEED_X = 100, EXUDANT_EGG_SPEED_X1 = 100, EXUDANT_EGG_SPEED_X2 = 101,
    EXUDANT_ACCELERATE_Y = 1000, EXUDANT_ACCELERATE_Y_QUEEN = 0, EXUDANT_VENOM_SPPED_X_QUEEN = 0,
    EXUDANT_VENOM_SPPED_Y1_QUEEN = 0, EXUDANT_VENOM_SPPED_Y2_QUEEN = 0 } end
function vulnus_params() return { VULNUS_INTERVAL = 500, VULNUS_MAX_SWARM = 2 } end
)";

const vuz::core::rect<int> SWARM_BOX(-16, -14, 16, 14);
const vuz::core::rect<int> BLOB_BOX(-8, -8, 8, 8);
// The bee sheet's animations: 3 steps of 4 ticks.
const int BEE_STEPS = 3;
const int BEE_TICKS = 4;

// The level's heroes and effects.
class SwarmLevel : public MechanismLevel
{
public:
    CEffectManager* GetEffectManager() override { return Effects; }

    CEffectManager* Effects = nullptr;
};

class SwarmTest : public MechanismTest
{
protected:
    static constexpr int X = 2000;
    static constexpr int Y = 600;
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/BUBBLES3", "SFX/RUBRSNP2"}));
        lua_tinker::dostring(L, SWARM_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(BEE_SPRITE, boxAnimationsSprite("bee.bmp", 5, SWARM_BOX, BEE_STEPS, BEE_TICKS));
        writeClassSprite(BLOOD_SPRITE, boxAnimationsSprite("blood.bmp", 5, BLOB_BOX, 2, 4));
        writeClassSprite(SPARKS_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_SHOOT));
        Level.Effects = &Effects;
        Level.Centre = vuz::core::vector2df(static_cast<float>(X), static_cast<float>(Y));
        Math::SetRandomSeed(0);
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Swarms.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // Built and initialised as a hatcher does, its tuning read afresh: dead.
    CSwarm* makeSwarm(bool faceRight = false)
    {
        g_bForceRefreshLua = true;
        CSwarm* swarm = new CSwarm();
        Swarms.emplace_back(swarm);
        EXPECT_TRUE(swarm->Init(ChildRecord(CSwarm::CLASS_ID, X, Y, 0.0f, faceRight)));
        g_bForceRefreshLua = false;
        return swarm;
    }

    // Hatched at (x, y) and brought into play as the level does: Init, then
    // Fly after one frame.
    CSwarm* flyingSwarm(float x, float y)
    {
        CSwarm* swarm = makeSwarm();
        hatchAndActivate(*swarm, x, y);
        levelFrame(*swarm);
        return swarm;
    }

    void hatchAndActivate(CSwarm& swarm, float x, float y)
    {
        swarm.m_spawnPos = vuz::core::vector2df(x, y);
        swarm.SetPosition(x, y, 0.0f);
        swarm.Reborn();
        levelActivate(swarm);
    }

    void levelActivate(CActor& actor)
    {
        const vuz::core::vector2df c = Level.Centre;
        if (actor.CheckActivate(c.X, c.Y) && !actor.m_bActive) {
            actor.InitActorColBox();
            actor.Activate();
        }
    }

    // One level frame of `ms`: activation, update, deactivation; the heroes'
    // attacks of the frame before forgotten.
    void levelFrame(CActor& actor, unsigned ms = FRAME_MS)
    {
        Heroes.ForgetAttacks();
        step(ms);
        levelActivate(actor);
        if (actor.m_bActive)
            actor.Update();
        const vuz::core::vector2df c = Level.Centre;
        if (actor.CheckInActivate(c.X, c.Y) && actor.m_bActive)
            actor.InActivate();
    }

    // Main player i standing at (x, y): a 20 x 40 box on its feet.
    MechanismHero& hero(float x, float y) { return Heroes.Add(Level, x, y); }

    size_t sparks() { return Effects.GetEffect(CEffect::TQ_EFFECT_SHOOT)->GetRequests().size(); }
    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    SwarmLevel Level;
    CEffectManager Effects;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CSwarm>> Swarms;
};

} // namespace test
