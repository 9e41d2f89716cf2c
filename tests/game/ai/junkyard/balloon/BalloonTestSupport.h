#pragma once

// The balloon in tests: its class sprite and the burst's effect sprite
// written where the level loads them, the game's Lua state with the
// balloon's tables and a bank of its two sounds, a level with heroes whose
// boxes the tests place and the death effect, and the application timer
// stepped by hand.

#include "ai/framework/CEffectManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/junkyard/balloon/CBalloon.h"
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

const char* const BALLOON_SPRITE = "data/2d/lv_common/pink_organ.bsprite";

// The sound bank, the balloon's tuning at its compiled values and a balloon
// of 20 HP at the easy factor 1.
const char* const BALLOON_SCRIPT = R"(
local bank = { "SFX/SPLOCH", "SFX/FART4" }
function GetSFXCount(name) if name == "ALL_LEVEL" then return #bank end return 0 end
function GetSFXFileNames(name, index) return bank[index] end
function GetInfoByName(name) return {} end
function maxhp_reduce_percent() return { easy = 1, normal = 2, hard = 3, original = 4 } end
function actor_maxhp() return { BALLOON = 20 } end
BALLOON = { BALLOON_ROTATE_SPEED = 90, BALLOON_RADIUS = 45, BALLOON_FALLING_SPEED = 500, BALLOON_ACCELERATION = 1000 }
function pink_organ_params() return BALLOON end
)";

// The balloon's box: 40 x 40 px about its position, on every frame.
const contentgen::SpriteRect BALLOON_BOX = {-20, -20, 20, 20};

// Floating, dropping and bursting, each of two steps of the one frame.
inline contentgen::SpriteData balloonSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"pink_organ.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 40, 40)};
    s.Frames = {boxFrame(0, BALLOON_BOX)};
    contentgen::fitFrameBox(s, 0);
    s.Anims.assign(3, twoStepAnim(0));
    return s;
}

// The heroes and the death effect.
class BalloonLevel : public MechanismLevel
{
public:
    CEffectManager* GetEffectManager() override { return Effects; }

    CEffectManager* Effects = nullptr;
};

class BalloonTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 500;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"SPLOCH", "FART4"})
            Dir.write(std::string("data/sounds/SFX/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), BALLOON_SCRIPT));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(BALLOON_SPRITE, balloonSprite());
        writeClassSprite(DIE_EFFECT_SPRITE, effectSprite());
        ASSERT_TRUE(Effects.Push(CEffect::TQ_EFFECT_DIE));
        Level.Effects = &Effects;
        step(0);
    }

    void TearDown() override
    {
        Balloons.clear();
        Effects.Release();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A balloon read from the tuning, loaded from a record at (x, y) as the
    // level loads it.
    CBalloon* makeBalloon(int x = X, int y = Y)
    {
        g_bForceRefreshLua = true;
        CBalloon* balloon = new CBalloon();
        g_bForceRefreshLua = false;
        Balloons.emplace_back(balloon);
        const std::vector<short> fields = record(CBalloon::CLASS_ID, x, y);
        EXPECT_TRUE(balloon->Init(fields.data()));
        EXPECT_TRUE(balloon->LoadRes());
        return balloon;
    }

    // A balloon activated at (X, Y) and through a first frame of no time:
    // floating right of its spawn point, at angle 0.
    CBalloon* floatingBalloon()
    {
        CBalloon* balloon = makeBalloon();
        balloon->Activate();
        frame(*balloon, 0);
        return balloon;
    }

    // A floating balloon hit by an attack of that kind in a frame of no
    // time; the sounds played before forgotten.
    CBalloon* hitBalloon(int kind)
    {
        CBalloon* balloon = floatingBalloon();
        Played.clear();
        balloon->AddAttacker(&Hero, 5, kind);
        frame(*balloon, 0);
        return balloon;
    }

    // Hit by the whip: dropping, its sound forgotten.
    CBalloon* droppingBalloon()
    {
        CBalloon* balloon = hitBalloon(0);
        Played.clear();
        return balloon;
    }

    // Main player `player`, its box centred on (x, y) with a half side of 10.
    MechanismHero& addHero(MechanismHero& hero, float x, float y)
    {
        hero.m_pos = vuz::core::vector3df(x, y, 0.0f);
        placeBox(hero, x, y);
        Level.Add(hero);
        return hero;
    }
    static void placeBox(MechanismHero& hero, float x, float y, int half = 10)
    {
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        hero.Box = vuz::core::rect<int>(ix - half, iy - half, ix + half, iy + half);
    }

    // One frame of `ms` on the game clock, then the balloon's update.
    void frame(CBalloon& balloon, unsigned ms = 20)
    {
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        balloon.Update();
    }

    // The big rat's report that it ran into the balloon, from `rat`.
    static TQ_MESSAGE_PACK ratMessage(CActor* rat, int sub = CBalloon::SUB_RAT_RIDER_HIT,
                                      TQ_MESSAGE_TAG tag = TQ_MESSAGE_TAG_BIG_MOUSE)
    {
        TQ_MESSAGE_PACK pack;
        pack.tag = tag;
        pack.sub = sub;
        pack.sender = rat;
        return pack;
    }

    const std::vector<CEffect::PlayRequest>& dieRequests()
    {
        return Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests();
    }

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    BalloonLevel Level;
    CEffectManager Effects;
    // A hero who hits; not a main player unless added.
    MechanismHero Hero{0};
    std::vector<std::unique_ptr<CBalloon>> Balloons;
};

} // namespace test
