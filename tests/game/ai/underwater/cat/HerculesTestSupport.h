#pragma once

// The muscle cat in tests: its class sprite written where the level loads
// it, a sound script with its tuning and its sounds, a level with heroes
// whose boxes the tests place, and the application timer stepped by hand.

#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/underwater/cat/CHercules.h"
#include "ai/underwater/cat/CHerculesStateDead.h"
#include "ai/underwater/cat/CHerculesStateDefend.h"
#include "ai/underwater/cat/CHerculesStateInit.h"
#include "ai/underwater/cat/CHerculesStatePatrol.h"
#include "ai/underwater/cat/CHerculesStatePunch.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/SDLAudioPlayer.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/StartedSoundManager.h"
#include "game/common/sound/WavTestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const HERCULES_SPRITE = "data/2d/lv_underwater/muscle_cat.bsprite";

// The cat's sounds and its tuning, each speed its own.
const char* const HERCULES_SCRIPT = R"(
SOUNDS = { "SFX/PYOONG", "SFX/BIGMON2", "SFX/BONK8" }
function GetSFXCount(group) return group == "ALL_LEVEL" and #SOUNDS or 0 end
function GetSFXFileNames(group, i) return SOUNDS[i] end
function GetInfoByName() return {} end
function hercules_params()
    return {
        HERCULES_PATROL_SPEED = 90, HERCULES_PATROL_SPEED_EASY = 60, HERCULES_PATROL_SPEED_NORMAL = 80,
        HERCULES_PATROL_SPEED_HARD = 110, HERCULES_PATROL_RANGE = 250, HERCULES_DEFENCE_TIME = 1500,
        HERCULES_G = 2000, HERCULES_PUNCH_OFFSET_X = 75, HERCULES_PUNCH_OFFSET_Y = -40,
    }
end
)";

// The cat's box: 100 x 200 px standing on its position.
const contentgen::SpriteRect HERCULES_BOX = {-50, -200, 50, 0};

// Animations 0 to 4 of one frame, two steps of 2 ticks each.
inline contentgen::SpriteData herculesSprite()
{
    return boxSprite("cat.bmp", 128, 256, HERCULES_BOX, CHercules::ANIM_PUNCH + 1);
}

class HerculesTest : public MechanismTest
{
protected:
    static constexpr float X = 1000.0f;
    static constexpr float Y = 500.0f;

    void SetUp() override
    {
        MechanismTest::SetUp();
        for (const char* name : {"SFX/PYOONG", "SFX/BIGMON2", "SFX/BONK8"})
            Dir.write(std::string("data/sounds/") + name + ".wav",
                      wavFile(constant(4 * SDLAudioPlayer::BUFFER_SAMPLES, 1000)));
        Sound.reset(new StartedSoundManager(Dir.root(), HERCULES_SCRIPT));
        Sound->manager->LoadSound("ALL_LEVEL");
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite(HERCULES_SPRITE, herculesSprite());
        Level.Centre = vuz::core::vector2df(X, Y);
        Level.Difficulty = 1;
        Timer->SetCurrentTime(10000);
    }

    void TearDown() override
    {
        Cats.clear();
        Heroes.List.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A cat read from the tuning and loaded from a record at (X, Y), as the
    // level loads it.
    CHercules& make()
    {
        g_bForceRefreshLua = true;
        Cats.emplace_back(new CHercules());
        g_bForceRefreshLua = false;
        CHercules& cat = *Cats.back();
        const std::vector<short> fields =
            record(CHercules::CLASS_ID, static_cast<int>(X), static_cast<int>(Y));
        EXPECT_TRUE(cat.Init(fields.data()));
        return cat;
    }

    // Activated as the level does, standing on flat ground: its gravity no
    // longer moves it.
    CHercules& active()
    {
        CHercules& cat = make();
        cat.Activate();
        cat.SetA(0.0f, 0.0f);
        return cat;
    }

    // Past its first state, walking, still at its spawn point.
    CHercules& walking()
    {
        CHercules& cat = active();
        frame(cat, 0);
        EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePatrol::GetSingletonPtr());
        return cat;
    }

    // A living hero of the level whose 20 x 40 box stands on (x, y).
    MechanismHero& addHero(float x, float y = Y)
    {
        MechanismHero& hero = Heroes.Add(Level, x, y);
        hero.SetHP(hero.GetMaxHP());
        return hero;
    }

    // The hero's answer to an offer: he is held from now on.
    static void accept(CHercules& cat, MechanismHero& hero)
    {
        TQ_MESSAGE_PACK answer;
        answer.tag = TQ_MESSAGE_TAG_WORM;
        answer.sub = CHercules::SUB_HERO_TAKES_OFFER;
        answer.sender = static_cast<CActor*>(&hero);
        cat.ReceiveMsg(answer);
    }

    // A walking cat that has grabbed the hero and begun its wind-up.
    CHercules& punching(MechanismHero& hero)
    {
        CHercules& cat = walking();
        accept(cat, hero);
        frame(cat, 0);
        EXPECT_EQ(cat.GetCurrentState(), CHerculesStatePunch::GetSingletonPtr());
        return cat;
    }

    // One frame of `ms` on the game clock.
    void frame(CHercules& cat, unsigned ms = 20)
    {
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        Timer->SetIntervalTime(ms);
        cat.Update();
    }

    // Frames while the condition holds, at most `limit`; how many ran.
    template <class Condition> int frameWhile(CHercules& cat, Condition holds, int limit = 500, unsigned ms = 20)
    {
        int n = 0;
        for (; n < limit && holds(); ++n)
            frame(cat, ms);
        return n;
    }

    // A hit of that weapon from an attacker at x, seen by the next frame.
    void hit(CHercules& cat, int weapon, float fromX = X - 200.0f)
    {
        Attacker.SetPosition(fromX, Y, 0.0f);
        cat.AddAttacker(&Attacker, 10, weapon);
        frame(cat);
    }

    // The messages of that sub the cat posted the hero.
    static std::vector<TQ_MESSAGE_PACK> posted(const MechanismHero& hero, int sub)
    {
        std::vector<TQ_MESSAGE_PACK> found;
        std::copy_if(hero.Messages.begin(), hero.Messages.end(), std::back_inserter(found),
                     [sub](const TQ_MESSAGE_PACK& p) { return p.tag == TQ_MESSAGE_TAG_HERCULES && p.sub == sub; });
        return found;
    }

    size_t played(const std::string& name) const
    {
        return static_cast<size_t>(std::count(Played.begin(), Played.end(), name));
    }

    std::unique_ptr<StartedSoundManager> Sound;
    std::vector<std::string> Played;
    MechanismLevel Level;
    LevelHeroes Heroes;
    TaggedActor Attacker{TQ_MESSAGE_TAG_WORM};
    std::vector<std::unique_ptr<CHercules>> Cats;
};

} // namespace test
