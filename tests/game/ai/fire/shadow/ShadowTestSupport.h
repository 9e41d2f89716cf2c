#pragma once

// The shadow in tests: its class sprite and the death effect's sprite
// written where the level loads them, a script with its hit points and a
// bank of its sounds, a level of heroes whose boxes the tests place, and
// the application timer stepped by hand.

#include "ai/fire/shadow/CShadow.h"
#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"

#include "game/ai/framework/EffectTestSupport.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const SHADOW_SPRITE = "data/2d/lv03/shadow.bsprite";
const char* const SHADOW_DIE_EFFECT_SPRITE = "data/2d/lv_common/effect_die.bsprite";

// Its three sounds, and a shadow of 50 HP at the easy factor 1.
const char* const SHADOW_SCRIPT = R"(
local bank = { "SFX/BIGMON2", "SFX/BONEBITE", "SFX/BLACKMONSTER" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
function maxhp_reduce_percent() return { easy = 1, normal = 2, hard = 3, original = 4 } end
function actor_maxhp() return { SHADOW = 50 } end
)";

// Its box: 40 x 40 px about its position on every frame. The bite has
// eight steps of one tick, the lurk two.
inline contentgen::SpriteData shadowSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"shadow.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 40, 40)};
    s.Frames = {boxFrame(0, {-20, -20, 20, 20})};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim bite;
    bite.AFrames.assign(8, contentgen::SpriteAFrame{0, 1, 0, 0, 0});
    s.Anims = {bite, twoStepAnim(0)};
    return s;
}

// The heroes and the death effect.
class ShadowLevel : public MechanismLevel
{
public:
    CEffectManager* GetEffectManager() override { return Effects; }

    CEffectManager* Effects = nullptr;
};

class ShadowTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"BIGMON2", "BONEBITE", "BLACKMONSTER"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), SHADOW_SCRIPT));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(SHADOW_SPRITE, shadowSprite());
        writeClassSprite(SHADOW_DIE_EFFECT_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        step(0);
    }

    void TearDown() override
    {
        Shadows.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A shadow loaded from a record at (x, y) as the level loads it.
    CShadow* makeShadow(int x = X, int y = Y)
    {
        Shadows.emplace_back(new CShadow());
        CShadow* shadow = Shadows.back().get();
        const std::vector<short> fields = record(CShadow::CLASS_ID, x, y);
        EXPECT_TRUE(shadow->Init(fields.data()));
        EXPECT_TRUE(shadow->LoadRes());
        return shadow;
    }

    // Activated, lurking since the game time `sinceMs` ago.
    CShadow* lurkingShadow(unsigned sinceMs = 0, int x = X, int y = Y)
    {
        CShadow* shadow = makeShadow(x, y);
        shadow->Activate();
        Timer->SetCurrentTime(Timer->GetCurrentTime() + sinceMs);
        return shadow;
    }

    // Main player i standing on (x, y), a 20 x 40 box above that point.
    MechanismHero& addHero(float x, float y)
    {
        Heroes.emplace_back(new MechanismHero(static_cast<int>(Heroes.size())));
        MechanismHero& hero = *Heroes.back();
        moveHero(hero, x, y);
        Level.Add(hero);
        return hero;
    }
    static void moveHero(MechanismHero& hero, float x, float y)
    {
        hero.SetPosition(x, y, 0.0f);
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        hero.Box = vuz::core::rect<int>(ix - 10, iy - 40, ix + 10, iy);
    }

    // One frame of `ms` on the game clock, each hero's attack seen by one frame.
    void frame(CShadow& shadow, unsigned ms = 20)
    {
        for (auto& hero : Heroes)
            hero->CleanAttackerInfo();
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        shadow.Update();
    }

    int playedCount(const char* name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), std::string(name)));
    }

    const std::vector<CEffect::PlayRequest>& dieRequests()
    {
        return Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests();
    }

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    ShadowLevel Level;
    CEffectManager Effects;
    std::vector<std::unique_ptr<MechanismHero>> Heroes;
    std::vector<std::unique_ptr<CShadow>> Shadows;
};

} // namespace test
