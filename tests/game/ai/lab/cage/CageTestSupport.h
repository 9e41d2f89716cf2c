#pragma once

// The lab cage in tests: its level with heroes, volts and lines, the cage
// loaded from its record under a tuning table of round numbers, and the
// messages it posts the heroes.

#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/lab/cage/CLabIronCage.h"
#include "ai/lab/volt/CVolt.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/common/sound/NamedSoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// px/s and ms.
const float CAGE_MOVE = 100.0f;
const float CAGE_PAUSE = 400.0f;
const float CAGE_EVENT = 2000.0f;
const char* const CAGE_SCRIPT = R"(
function lab_params()
    return { IRON_CAGE_MOVE_SPEED = 100, IRON_CAGE_PAUSE_TIME = 400, IRON_CAGE_EVENT_TIME = 2000 }
end
)";

// The heroes, which of them are out of the game, and the level's actors.
class CageLevel : public MechanismLevel
{
public:
    bool IsMainPlayerGameOver(int i) const override
    {
        if (i < 0 || i >= GetMainPlayerCount())
            return true;
        return static_cast<size_t>(i) < GameOver.size() && GameOver[static_cast<size_t>(i)];
    }
    int GetMainPlayerGameOverCount() const override
    {
        int count = 0;
        for (int i = 0; i < GetMainPlayerCount(); ++i)
            count += IsMainPlayerGameOver(i) ? 1 : 0;
        return count;
    }
    vuz::core::array<CActor*>& GetActorList() override { return Actors; }

    std::vector<bool> GameOver;
    vuz::core::array<CActor*> Actors;
};

class CageTest : public MechanismTest
{
protected:
    // The cage's spawn point; its box is 100 x 100 standing on it.
    static constexpr int X = 200;
    static constexpr int Y = 400;
    static constexpr unsigned FRAME_MS = 10;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Sound.reset(new NamedSoundBank(Dir, {"SFX/CAGE"}));
        lua_tinker::dostring(L, CAGE_SCRIPT);
        CSoundManager::SetPlayObserver([this](const char* name) { Played.push_back(name); });
        writeClassSprite("data/2d/lv05/cage.bsprite", boxSprite("cage.bmp", 128, 128, {-50, -100, 50, 0}, 1));
        writeClassSprite("data/2d/lv05/volt.bsprite", boxSprite("volt.bmp", 128, 32, {-50, -20, 50, 0}, 2));
        Level.Centre = vuz::core::vector2df(600.0f, 400.0f);
        step(FRAME_MS);
    }

    void TearDown() override
    {
        Cages.clear();
        Volts.clear();
        CSoundManager::SetPlayObserver(nullptr);
        Sound.reset();
        MechanismTest::TearDown();
    }

    // A line of the level's line physics through the points.
    void addLine(std::initializer_list<std::pair<float, float>> points)
    {
        Line2DInfo* line = Level.Lines.CreateLine(4);
        int index = 0;
        for (const auto& p : points)
            Level.Lines.AddPoint(p.first, p.second, index++, line);
        Level.Lines.AddLine(line);
    }

    // A flat line right from the spawn point of that many 100 px segments.
    void addFlatLine(int segments)
    {
        Line2DInfo* line = Level.Lines.CreateLine(4);
        for (int i = 0; i <= segments; ++i)
            Level.Lines.AddPoint(static_cast<float>(X + 100 * i), static_cast<float>(Y), i, line);
        Level.Lines.AddLine(line);
    }

    // A cage loaded from a record at (X, Y) with the tuning read anew, activated.
    CLabIronCage& loadedCage()
    {
        g_bForceRefreshLua = true;
        Cages.emplace_back(new CLabIronCage());
        g_bForceRefreshLua = false;
        CLabIronCage& cage = *Cages.back();
        EXPECT_TRUE(cage.Init(record(CLabIronCage::CLASS_ID, X, Y).data()));
        cage.Activate();
        return cage;
    }

    // A live volt in the level's list.
    CVolt& volt(int x)
    {
        Volts.emplace_back(new CVolt());
        CVolt& v = *Volts.back();
        EXPECT_TRUE(v.Init(record(CVolt::CLASS_ID, x, 700, CVolt::ANIM_LIVE).data()));
        v.Activate();
        Level.Actors.push_back(&v);
        return v;
    }

    bool voltsLive(bool live) const
    {
        const int anim = live ? CVolt::ANIM_LIVE : CVolt::ANIM_OFF;
        return std::all_of(Volts.begin(), Volts.end(), [anim](const std::unique_ptr<CVolt>& v) {
            return v->m_curAnim == anim && v->m_spawnAnim == anim;
        });
    }

    // A hero standing in the cage, or away from it.
    MechanismHero& heroInCage() { return Heroes.Add(Level, X, Y); }
    MechanismHero& heroAway() { return Heroes.Add(Level, X + 500, Y); }

    // The hero's word that he rides in the cage (sub 1024) or not.
    static void answer(CLabIronCage& cage, MechanismHero& hero, int sub = CLabIronCage::SUB_RIDING)
    {
        TQ_MESSAGE_PACK pack{TQ_MESSAGE_TAG_WORM, sub, 0, 0, static_cast<CActor*>(&hero)};
        cage.ReceiveMsg(pack);
    }

    // One frame of the cage; the heroes then hold only its messages.
    void frame(CLabIronCage& cage, unsigned ms = FRAME_MS)
    {
        step(ms);
        for (auto& hero : Heroes.List)
            hero->Messages.clear();
        cage.Update();
    }

    // How many messages of the sub the hero got from the cage this frame;
    // each must be the cage's own, with values 0.
    static int fromCage(const MechanismHero& hero, const CLabIronCage& cage, int sub)
    {
        int count = 0;
        for (const TQ_MESSAGE_PACK& pack : hero.Messages) {
            EXPECT_EQ(pack.tag, TQ_MESSAGE_TAG_IRON_CAGE);
            EXPECT_EQ(pack.sender, static_cast<const CActor*>(&cage));
            EXPECT_EQ(pack.param1, 0);
            EXPECT_EQ(pack.param2, 0);
            count += pack.sub == sub ? 1 : 0;
        }
        return count;
    }

    std::unique_ptr<NamedSoundBank> Sound;
    std::vector<std::string> Played;
    CageLevel Level;
    LevelHeroes Heroes;
    std::vector<std::unique_ptr<CLabIronCage>> Cages;
    std::vector<std::unique_ptr<CVolt>> Volts;
};

} // namespace test
