#pragma once

// The bungee opponent in tests: its class sprite and the hero's written where
// the level loads them, a bank of its sounds, the hero's tuning and its hit
// points, bungee heroes whose boxes the tests place, a level with a round counter that
// records the round ends, reset requests, achievements and level ends it is
// asked for, the sounds played and the application timer stepped by hand.

#include "ai/bungee/snot/CSnot.h"
#include "ai/bungee/snot/CSnotStateBungee.h"
#include "ai/bungee/snot/CSnotStateBungee2.h"
#include "ai/bungee/snot/CSnotStateBungee3.h"
#include "ai/bungee/worm/CBungeeWorm.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/bungee/BungeeSprites.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/hero/HeroTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace test {

const char* const SNOT_SPRITE = "data/2d/lv_bungee/suspension_monster.bsprite";
const int SNOT_HP = 5;

// The hero's tuning, and an opponent of SNOT_HP hit points at the easy
// factor 1.
inline const std::string kSnotScript = std::string(kHeroScript) + R"(
function maxhp_reduce_percent() return { easy = 1, normal = 2, hard = 3, original = 4 } end
function actor_maxhp() return { SNOT = 5 } end
)";

// A bungee hero whose world box the test places (40 x 60 about its
// position); it keeps the messages it is sent.
class SnotHero : public CBungeeWorm
{
public:
    vuz::core::rect<int> GetActorColBoxInWorld() override { return Box; }
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override
    {
        Messages.push_back(pack);
        CBungeeWorm::ReceiveMsg(pack);
    }

    void place(float x, float y)
    {
        SetPosition(x, y, 0.0f);
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        Box = vuz::core::rect<int>(ix - 20, iy - 30, ix + 20, iy + 30);
    }
    // Far off to the side at the same height: no touch.
    void away(float y) { place(-5000.0f, y); }

    vuz::core::rect<int> Box{-1000, -1000, -990, -990};
    std::vector<TQ_MESSAGE_PACK> Messages;
};

class SnotLevel : public FakeLevel
{
public:
    // A call's arguments in order, flags as 0 or 1.
    typedef std::vector<int> Args;

    int GetMainPlayerCount() const override { return static_cast<int>(Heroes.size()); }
    CActor* GetMainPlayer(int i) const override
    {
        return i >= 0 && static_cast<size_t>(i) < Heroes.size() ? Heroes[i] : nullptr;
    }
    bool IsMainPlayerGameOver(int i) const override { return std::find(Over.begin(), Over.end(), i) != Over.end(); }
    int GetRound() const override { return Round; }
    void EndRound() override
    {
        ++Round;
        ++RoundEnds;
    }
    void RequestRoundReset() override { ++ResetRequests; }
    void SaveGameAchievement(int player, int id, int next, int anim, bool save, bool delayed) override
    {
        Achievements.push_back({player, id, next, anim, save, delayed});
    }
    void GrantAchievement(int player, int id) override { Grants.push_back({player, id}); }
    void EndLevel(int next, int anim, bool save) override { Ends.push_back({next, anim, save}); }
    int GetLevelIdxByName(const wchar_t* name) const override
    {
        return std::wcscmp(name, L"space_4") == 0 ? Space4 : -1;
    }

    std::vector<CActor*> Heroes;
    std::vector<int> Over;
    int Round = 0;
    int RoundEnds = 0;
    int ResetRequests = 0;
    std::vector<Args> Achievements;
    std::vector<Args> Grants;
    std::vector<Args> Ends;
    int Space4 = 13;
};

class SnotTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/FAT1", "SFX/SPLOCH", "SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5",
                                             "SFX/DIZZY", "SFX/SCREAMLOW", "SFX/DRIP5"}));
        lua_tinker::dostring(L, kSnotScript.c_str());
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        // Every pose 120 x 152 about the position; two steps of 4 ticks.
        writeClassSprite(SNOT_SPRITE,
                         boxAnimationsSprite("snot.bmp", 29, vuz::core::rect<int>(-60, -76, 60, 76), 2, 4));
        writeClassSprite(BUNGEE_HERO_SPRITE,
                         boxAnimationsSprite("qel.bmp", 24, vuz::core::rect<int>(-20, -30, 20, 30), 2, 4));
        SavedMultiple = ENEMY_MULTIPLE;
        ENEMY_MULTIPLE = 1.0f;
        Math::SetRandomSeed(1);
        step(FRAME_MS);
    }

    void TearDown() override
    {
        CSoundManager::SetPlayObserver(nullptr);
        ENEMY_MULTIPLE = SavedMultiple;
        Snots.clear();
        Heroes.clear();
        Sound.reset();
        MechanismTest::TearDown();
    }

    SnotHero& addHero(float x, float y)
    {
        Heroes.emplace_back(new SnotHero());
        SnotHero& hero = *Heroes.back();
        EXPECT_TRUE(hero.Load(BUNGEE_HERO_SPRITE, true));
        hero.m_bActive = true;
        hero.place(x, y);
        Level.Heroes.push_back(&hero);
        return hero;
    }

    // An opponent read from its record and activated as the level does, in
    // the level's round.
    CSnot& makeSnot()
    {
        Snots.emplace_back(new CSnot());
        CSnot& snot = *Snots.back();
        const std::vector<short> fields = record(CSnot::CLASS_ID, 1125, 400);
        EXPECT_TRUE(snot.Init(fields.data()));
        EXPECT_TRUE(snot.LoadRes());
        snot.InitActorColBox();
        snot.Activate();
        return snot;
    }

    // The opponent at (x, y) in a phase, at rest.
    static void put(CSnot& snot, float x, float y, int phase)
    {
        snot.SetPosition(x, y, 0.0f);
        snot.m_nPhase = phase;
        snot.SetV(0.0f, 0.0f);
        snot.SetA(0.0f, 0.0f);
    }

    void frame(CSnot& snot, unsigned ms = FRAME_MS)
    {
        step(ms);
        snot.Update();
    }

    int played(const std::string& name) const
    {
        return static_cast<int>(std::count(Played.begin(), Played.end(), name));
    }

    SnotLevel Level;
    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::unique_ptr<CSnot>> Snots;
    std::vector<std::unique_ptr<SnotHero>> Heroes;
    std::vector<std::string> Played;
    float SavedMultiple = 0.0f;
};

} // namespace test
