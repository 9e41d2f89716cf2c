#pragma once

// The bungee hero in tests: its sprite and the indicator's written where the
// level loads them, the level's sound bank, a level with its main players,
// its active actors and what the hero asked of it, the keyboard, the screen
// fader and the application timer stepped by hand.

#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/bungee/worm/CWormStateBungee.h"
#include "ai/framework/CMessagePool.h"
#include "ai/framework/TQMessagePack.h"
#include "common/draw2d/FadeInOut.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/sound/CSoundManager.h"
#include "utility/Math.h"

#include "game/ai/bungee/BungeeSprites.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const INDICATOR_SPRITE = "data/2d/indicator.bsprite";

// The hero: 25 animations of a 40 x 40 box standing on its position, two
// steps of 2 ticks each (187.5 ms a pass). The indicator: four animations.
inline contentgen::SpriteData bungeeHeroSprite(int animations = 25)
{
    contentgen::SpriteData s;
    s.Images = {{"qel_fly.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 40, 40)};
    s.Frames = {boxFrame(0, {-20, -40, 20, 0})};
    contentgen::fitFrameBox(s, 0);
    for (int a = 0; a < animations; ++a)
        s.Anims.push_back(twoStepAnim(0));
    return s;
}

// The main players, the active actors, the camera modes and the round
// resets asked for.
class BungeeLevel : public FakeLevel
{
public:
    int GetMainPlayerCount() const override { return static_cast<int>(Players.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        return i >= 0 && i < static_cast<int>(Players.size()) ? Players[static_cast<size_t>(i)] : nullptr;
    }
    vuz::core::array<CActor*>& GetActiveActorList() override { return Active; }
    bool IsInCamera(CActor*) const override { return InCamera; }
    void SetCameraMode(int mode) override { CameraModes.push_back(mode); }
    void RequestRoundReset() override { ++RoundResets; }

    std::vector<CActor*> Players;
    vuz::core::array<CActor*> Active;
    bool InCamera = true;
    std::vector<int> CameraModes;
    int RoundResets = 0;
};

class BungeeWormTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Timer->SetCurrentTime(10000);
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
        Keys = Root::GetSingleton()->GetKeyBoard();
        ASSERT_NE(Keys, nullptr);
        Root::GetSingleton()->m_fader = &Fader;
        Sound.reset(new NamedSoundBank(Dir, {"SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5", "SFX/GRUNT2",
                                             "SFX/DRIP5", "SFX/SCREAM4X"}));
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(BUNGEE_HERO_SPRITE, bungeeHeroSprite());
        writeClassSprite(INDICATOR_SPRITE, bungeeHeroSprite(4));
        Math::SetRandomSeed(0);
    }

    void TearDown() override
    {
        Heroes.clear();
        Opponents.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        Root::GetSingleton()->m_fader = nullptr;
        SAFE_DELETE(InputManager::Instance());
        Root::GetSingleton()->m_keyboard = nullptr;
        MechanismTest::TearDown();
    }

    // A hero loaded from its record as the level loads it, one more main
    // player, activated: it starts falling from the top.
    CBungeeWorm& make(int player = -1)
    {
        Heroes.emplace_back(withoutScripts([] { return new CBungeeWorm(); }));
        CBungeeWorm& hero = *Heroes.back();
        std::vector<short> fields = record(CBungeeWorm::CLASS_ID, 800, 350);
        fields[CBungeeWorm::RECORD_PLAYER_ID] = static_cast<short>(player);
        EXPECT_TRUE(hero.Init(fields.data()));
        Level.Players.push_back(&hero);
        hero.Activate();
        return hero;
    }

    // A new hero in its coast, where its speed stays as it is.
    CBungeeWorm& coasting()
    {
        CBungeeWorm& hero = make();
        EXPECT_TRUE(until(hero, BUNGEE_PHASE_COAST));
        return hero;
    }

    // The opponent in the level's active list, its rope damaged that much.
    CSnot& opponent(int ropeDamage)
    {
        Opponents.emplace_back(withoutScripts([] { return new CSnot(); }));
        Opponents.back()->m_nRopeDamage = ropeDamage;
        Level.Active.push_back(Opponents.back().get());
        return *Opponents.back();
    }

    // Made while the sound bank's script state is put aside: its tuning
    // is not the game's, so the compiled values stay.
    template <class Make> static auto withoutScripts(Make make) -> decltype(make())
    {
        lua_State* script = L;
        L = nullptr;
        auto made = make();
        L = script;
        return made;
    }

    void press(int gameKey) { Keys->PressKey(rawOf(gameKey)); }
    void release(int gameKey) { Keys->ReleaseKey(rawOf(gameKey)); }
    static unsigned char rawOf(int gameKey)
    {
        for (const KeyListEntry& entry : KEY_LIST)
            if (entry.mask == gameKey)
                return entry.rawCode;
        return 0;
    }

    // One frame of `ms` of every hero, after the keyboard's snapshot.
    void frame(unsigned ms = FRAME_MS)
    {
        Keys->Update();
        Timer->SetIntervalTime(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        for (auto& hero : Heroes)
            hero->Update();
    }
    // Frames while the condition holds, at most `limit`; false when the
    // limit ran out first.
    template <class Condition> bool frameWhile(Condition holds, int limit = 2000, unsigned ms = FRAME_MS)
    {
        for (; limit > 0 && holds(); --limit)
            frame(ms);
        return !holds();
    }
    // How many frames ran while the condition held, at most `limit`.
    template <class Condition> int countFrames(Condition holds, int limit = 2000)
    {
        int frames = 0;
        for (; frames < limit && holds(); ++frames)
            frame();
        return frames;
    }
    // Frames until the hero reaches the phase.
    bool until(CBungeeWorm& hero, int phase, int limit = 2000)
    {
        return frameWhile([&hero, phase] { return hero.m_nPhase != phase; }, limit);
    }
    size_t played(const std::string& name) const
    {
        size_t n = 0;
        for (const std::string& p : Played)
            n += p == name;
        return n;
    }
    size_t cries() const { return played("SFX/AAOW") + played("SFX/OUCH1") + played("SFX/OW1") + played("SFX/OW5"); }

    BungeeLevel Level;
    FadeInOut Fader;
    Keyboard* Keys = nullptr;
    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    std::vector<std::unique_ptr<CBungeeWorm>> Heroes;
    std::vector<std::unique_ptr<CSnot>> Opponents;
};

} // namespace test
