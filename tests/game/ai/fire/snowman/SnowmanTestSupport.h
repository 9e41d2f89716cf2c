#pragma once

// The snowman in tests: its class sprite, the reward gem's and the death
// effects' sprites written where the level loads them, a sound script with
// the snowman's tuning and sounds, the attached-actor pool, a level with its
// actor and trigger lists, heroes whose boxes the tests place, a camera the
// tests move, and the application timer stepped by hand.

#include "ai/fire/gem/CGemTransfer.h"
#include "ai/fire/snowman/CSnowMan.h"
#include "ai/fire/snowman/CSnowManDie.h"
#include "ai/fire/snowman/CSnowManFire.h"
#include "ai/fire/snowman/CSnowManHide.h"
#include "ai/fire/snowman/CSnowManStand.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/fire/gem/GemTestSupport.h"
#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const SNOWMAN_SPRITE = "data/2d/lv03/snowman.bsprite";

// The snowman's sounds, 9 HP at every difficulty and its tuning at the
// compiled values; MAXHP is a global the tests may change.
const char* const SNOWMAN_SCRIPT = R"(
SOUNDS = { "SFX/BUBBLES1", "SFX/BUBBLES2", "SFX/FIRE", "SFX/CACKLE2", "SFX/SPLOCH" }
function GetSFXCount(group) return group == "ALL_LEVEL" and #SOUNDS or 0 end
function GetSFXFileNames(group, i) return SOUNDS[i] end
function GetInfoByName() return {} end
function maxhp_reduce_percent() return { easy = 1, normal = 1, hard = 1, original = 1 } end
MAXHP = { SNOWMAN = 9 }
function actor_maxhp() return MAXHP end
function snowman_params()
    return {
        SNOWMAN_FIRE_TIME = 100, FIRE_INTERVAL_TIME = 100, FIREBALL_VELOCITY_X = 500, FIREBALL_VELOCITY_Y = 0,
        FIRST_FIREBALL_OFFSET = 0, SECOND_FIREBALL_OFFSET = -30, THIRD_FIREBALL_OFFSET = 20,
        SNOWMAN_WAIT_TIME_ONE = 1000, SNOWMAN_WAIT_TIME_TWO = 500, SNOWMAN_WAIT_TIME_THREE = 0,
        SNOWMAN_RANDOM_POS_MIN = 280, SNOWMAN_RANDOM_POS_MAX = 1400, SNOWMAN_RANDOM_POS_Y = 400,
    }
end
)";

// The snowman's box: 80 x 160 px standing on its position; the fireball's
// 32 x 32 above its own.
const contentgen::SpriteRect SNOWMAN_BOX = {-40, -160, 40, 0};
const contentgen::SpriteRect FIREBALL_BOX = {-16, -32, 16, 0};
// Animations 0 to 5, two steps of 2 ticks each: 187.5 ms a pass.
const unsigned SNOWMAN_ANIM_MS = 188;

// Frame 0 the snowman, frame 1 the fireball; `animations` of them.
inline contentgen::SpriteData snowmanSprite(int animations = CSnowMan::ANIM_COUNT)
{
    contentgen::SpriteData s;
    s.Images = {{"snowman.bmp", 128, 256}};
    s.Modules = {spriteModule(0, 80, 160)};
    s.Frames = {boxFrame(0, SNOWMAN_BOX), boxFrame(0, FIREBALL_BOX)};
    contentgen::fitFrameBox(s, 0);
    contentgen::fitFrameBox(s, 1);
    for (int a = 0; a < animations; ++a)
        s.Anims.push_back(twoStepAnim(a == CSnowMan::ANIM_FIREBALL ? 1 : 0));
    return s;
}

// The level's actors and triggers, the death effects, the actors it was
// asked to bring into play (with whether the trigger was on then) and the
// achievements it granted.
class SnowmanLevel : public MechanismLevel
{
public:
    struct Activation
    {
        CActor* actor;
        bool triggerOn;
    };
    struct Achievement
    {
        int player;
        int id;
    };

    vuz::core::array<CActor*>& GetActorList() override { return Actors; }
    vuz::core::array<CTrigger*>& GetTriggerList() override { return Triggers; }
    CEffectManager* GetEffectManager() override { return Effects; }
    bool ActivateActor(CActor* actor, bool) override
    {
        Activations.push_back({actor, Triggers.size() > 0 && Triggers[0]->m_bActive});
        actor->Activate();
        return true;
    }
    void GrantAchievement(int player, int id) override { Achievements.push_back({player, id}); }

    vuz::core::array<CActor*> Actors;
    vuz::core::array<CTrigger*> Triggers;
    CEffectManager* Effects = nullptr;
    std::vector<Activation> Activations;
    std::vector<Achievement> Achievements;
};

class SnowmanTest : public MechanismTest
{
protected:
    static constexpr float X = 1000.0f;
    static constexpr float Y = 500.0f;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"SFX/BUBBLES1", "SFX/BUBBLES2", "SFX/FIRE", "SFX/CACKLE2", "SFX/SPLOCH",
                                 "MUSIC/m_ending"})
            Dir.write(std::string("data/sounds/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), SNOWMAN_SCRIPT));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(SNOWMAN_SPRITE, snowmanSprite());
        writeClassSprite(GEM_SPRITE, gemSprite());
        writeClassSprite("data/2d/lv_common/effect_bullet.bsprite", effectSprite());
        writeClassSprite("data/2d/lv_common/effect_die.bsprite", effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_SHOOT));
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        // The view: x 460 .. 1540, y 140 .. 860.
        Level.Centre = vuz::core::vector2df(X, Y);
        Timer->SetCurrentTime(10000);
        Math::SetRandomSeed(0);
    }

    void TearDown() override
    {
        Snowmen.clear();
        Gems.clear();
        Triggers.clear();
        Heroes.clear();
        SAFE_DELETE(CAttachActorManager::Instance());
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    static void lua(const std::string& code) { lua_tinker::dostring(L, code.c_str()); }

    // A snowman read from the tuning and loaded from a record at (X, Y), as
    // the level loads it.
    CSnowMan* make()
    {
        g_bForceRefreshLua = true;
        Snowmen.emplace_back(new CSnowMan());
        g_bForceRefreshLua = false;
        CSnowMan* snowman = Snowmen.back().get();
        std::vector<short> fields = record(CSnowMan::CLASS_ID, static_cast<int>(X), static_cast<int>(Y));
        EXPECT_TRUE(snowman->Init(fields.data()));
        Level.Actors.push_back(snowman);
        return snowman;
    }

    // The level's reward gem, at its compiled tuning, and its transfer
    // trigger, 100 x 60 px far from where the snowman fights.
    void addGemAndTrigger()
    {
        lua_State* script = L;
        L = nullptr;
        Gems.emplace_back(new CGemTransfer());
        L = script;
        std::vector<short> fields = record(CGemTransfer::CLASS_ID, 3000, 3000);
        fields[CGemTransfer::RECORD_GEM_TRANSFER_TYPE] = CGemTransfer::TYPE_REWARD;
        fields[CGemTransfer::RECORD_GEM_TRANSFER_RANGE] = 100;
        ASSERT_TRUE(Gems.back()->Init(fields.data()));
        Level.Actors.push_back(Gems.back().get());
        Triggers.emplace_back(CTrigger::CreateByType(CTrigger::TRIGGER_TYPE_TRANSFER));
        Triggers.back()->m_rect = vuz::core::rect<int>(5000, 100, 5100, 160);
        Level.Triggers.push_back(Triggers.back().get());
    }

    // Activated as the level does, standing as on flat ground: its gravity
    // no longer moves it.
    CSnowMan* active()
    {
        CSnowMan* snowman = make();
        snowman->Activate();
        snowman->SetA(0.0f, 0.0f);
        return snowman;
    }

    // Standing after popping up, then through frames until it throws.
    CSnowMan* throwing(int hp = 9)
    {
        CSnowMan* snowman = active();
        snowman->SetHP(hp);
        frameWhile(*snowman, [snowman] { return snowman->GetCurrentState() != CSnowManFire::GetSingletonPtr(); });
        return snowman;
    }

    // A hero of the level whose 20 x 40 box stands on (x, y).
    MechanismHero& addHero(float x, float y)
    {
        Heroes.emplace_back(new MechanismHero(static_cast<int>(Heroes.size())));
        Heroes.back()->SetPosition(x, y, 0.0f);
        const vuz::core::vector2di feet(static_cast<int>(x), static_cast<int>(y));
        Heroes.back()->Box = vuz::core::rect<int>(feet.X - 10, feet.Y - 40, feet.X + 10, feet.Y);
        Level.Add(*Heroes.back());
        return *Heroes.back();
    }

    // Frames of `ms` on the game clock, each the snowman's update, until the
    // condition fails; one frame without a condition.
    void frame(CSnowMan& snowman, unsigned ms = 20) { frameWhile(snowman, [] { return true; }, 1, ms); }
    template <class Condition> void frameWhile(CSnowMan& snowman, Condition holds, int limit = 1000, unsigned ms = 20)
    {
        for (; limit > 0 && holds(); --limit) {
            Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
            Timer->SetIntervalTime(ms);
            snowman.Update();
        }
    }

    // A hit of that kind and damage, seen by the next frame.
    void hit(CSnowMan& snowman, int kind, int damage = 1)
    {
        snowman.AddAttacker(&Attacker, damage, kind);
        frame(snowman, 0);
    }

    size_t effects(CEffect::TQ_EFFECT_TYPE type) { return Effects.GetEffect(type)->GetRequests().size(); }
    size_t played(const std::string& name) const
    {
        size_t n = 0;
        for (const std::string& p : Played)
            n += p == name;
        return n;
    }

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    SnowmanLevel Level;
    CEffectManager Effects;
    // Hits without a hero of the level.
    TaggedActor Attacker{TQ_MESSAGE_TAG_WORM};
    std::vector<std::unique_ptr<MechanismHero>> Heroes;
    std::vector<std::unique_ptr<CGemTransfer>> Gems;
    std::vector<std::unique_ptr<CTrigger>> Triggers;
    std::vector<std::unique_ptr<CSnowMan>> Snowmen;
};

} // namespace test
