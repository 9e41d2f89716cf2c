#pragma once

// A level being played, with heroes that the test moves in and out of play:
// the level table of the test, the level as the current one of the game,
// and a frame clock of 50 ms.
// The progress file is written into a folder of the test's own. Game statics
// the level changes are put back afterwards.

#include "DialogFixtures.h"
#include "LevelTable.h"
#include "SaveFolder.h"

#include "ai/framework/CActor.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/triggers/CTrigger.h"
#include "ai/hero/CWormBase.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameState.h"
#include "states/LevelFrameTrace.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace test {

// A hero kind of the test: it keeps the messages it gets, leaves the level
// when told, needs its death animation once its hit points are gone and
// gives its place as a rebirth point whenever it is active.
class TestHero : public CWormBase
{
public:
    TestHero()
    {
        m_maxHP = 100;
        m_hp = 100;
    }
    void Update() override {}
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Messages.push_back(pack); }
    bool IsFlyAway() override { return FlyAway; }
    bool IsDieAnimNeeded() override { return m_hp < 1; }
    MAINPLAYER_REBIRTH_POINT* CreateRebirthPointData(MAINPLAYER_REBIRTH_POINT* point, bool) override
    {
        return CWormBase::CreateRebirthPointData(point, true);
    }
    void Reset() override
    {
        ++Resets;
        CWormBase::Reset();
    }

    std::vector<TQ_MESSAGE_PACK> Messages;
    bool FlyAway = false;
    int Resets = 0;
};

// Any other actor: it counts its resets.
class CountingActor : public CActor
{
public:
    void Update() override {}
    bool CheckActivate(float, float) override { return false; }
    bool CheckInActivate(float, float) override { return false; }
    void Reset() override
    {
        ++Resets;
        CActor::Reset();
    }
    int Resets = 0;
};

class CountingTrigger : public CTrigger
{
public:
    explicit CountingTrigger(bool resettable) { m_bResettable = resettable; }
    void Update() override {}
    void Reset() override { ++Resets; }
    int Resets = 0;
};

class LevelPlayTest : public DialogRecordingTest
{
protected:
    static constexpr unsigned FRAME_MS = 50;

    void SetUp() override
    {
        DialogRecordingTest::SetUp();
        // A state that releases every texture finds the test's sheets
        // again, as the game reloads its pictures.
        Driver->Lasting = &Sheets;
        // The sheets of the pad that a new level state makes and of the cow,
        // at the sizes their sprites ask for.
        addSheet("data/2d/stick_buttons.png", 1024);
        addSheet("data/2d/cow.png", 256);
        // And of the continue screen that a lost level leaves for.
        addSheet("data/2d/qel_all.png", 1024, 2048);
        addSheet("data/2d/continue_yes.png", 512, 256);
        Timer.reset(new UniqueTimer());
        Timer->SetIntervalTime(FRAME_MS);
        Root::GetSingleton()->m_timer = Timer.get();
        Saves.reset(new SaveFolder());
    }

    void TearDown() override
    {
        SAFE_DELETE(GSManager::Instance());
        delete Level;
        Level = nullptr;
        Game::RegisterCurrentLevel(nullptr);
        LevelFrameTrace::SetObserver(nullptr);
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        Game::ReleaseLevelInfo();
        Game::m_totalLevelNumber = 0;
        Game::m_curLevelId = -1;
        Game::m_nextLevelId = -1;
        Game::m_preLevelId = 1;
        Game::m_curLevelType = LEVEL_TYPE_NONE;
        Game::m_mainLevelTimeForRecord = 0;
        Game::m_curLevelPassTimeThres = 0;
        Game::CleanGameData(0);
        Game::ReleaseAllTasks();
        Game::m_saveData[0].m_difficulty = 0;
        Game::m_playerCount = 1;
        for (SAVEDATA& record : Game::m_saveData) {
            record.m_achievements.Reset();
            for (vuz::u8& flag : record.m_deathFlags)
                flag = 0;
        }
        Game::m_achieveJustGot.Reset();
        Game::m_achieveDelayedShow.Reset();
        Game::m_bShowTrophyGot = false;
        Game::m_enterNextLevelIdByTrophyScreen = -1;
        Game::m_enterNextLevelAnimType = -1;
        Game::m_enterNextLevelNeedSave = false;
        Game::m_trophyNotifier = nullptr;
        // A level entered by a state change may have found no loading screen.
        g_resourceError = false;
        Game::CleanCheckPointData(-1);
        Game::CleanRebirthPointData();
        Game::CleanLevelData();
        Game::CleanStartPosition();
        for (Achievement& stats : Game::playersAchievement)
            stats = Achievement();
        ResetTickPerFrame();
        Saves.reset();
        DialogRecordingTest::TearDown();
    }

    void addSheet(const char* name, int size) { addSheet(name, size, size); }

    void addSheet(const char* name, int width, int height)
    {
        TestTexture& texture = makeTexture(name, {width, height});
        Driver->addTexture(&texture);
        Sheets.push_back(&texture);
    }

    // The level table: main levels start at every name without '@'.
    static void useTable(std::initializer_list<const wchar_t*> names)
    {
        useLevelTable(std::vector<std::wstring>(names.begin(), names.end()));
    }

    // Makes the level of that index the one being played, of that type, as
    // the game's current level (replacing one made before).
    void playLevel(int index, LEVEL_TYPE type = LEVEL_TYPE_NORMAL)
    {
        delete Level;
        restoreSheets();
        Heroes.clear();
        Game::m_nextLevelId = index;
        Level = new GSLevel();
        Game::m_curLevelType = type;
        Game::RegisterCurrentLevel(Level);
        Level->m_loadingStep = -1;
    }

    TestHero* addHero(bool active, int lives)
    {
        TestHero* hero = new TestHero();
        hero->m_lives = lives;
        hero->m_playerIndex = static_cast<int>(Level->m_mainPlayers.size());
        if (active)
            hero->Activate();
        Level->m_actors.push_back(hero);
        Level->m_mainPlayers.push_back(hero);
        Level->m_rebirthTimers.push_back(0.0f);
        Heroes.push_back(hero);
        return hero;
    }

    CountingActor* addActor()
    {
        CountingActor* actor = new CountingActor();
        actor->Activate();
        Level->m_actors.push_back(actor);
        return actor;
    }

    // A fresh record as a new game makes it, or none.
    static void withProgressData(bool hasData)
    {
        if (hasData)
            Game::CreateSaveGameData(0);
        else
            Game::m_saveData[0].m_bHasData = false;
    }

    void frame()
    {
        Level->UpdatePlay();
        nextFrame();
        Timer->SetCurrentTime(Timer->GetCurrentTime() + FRAME_MS);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // Deletes the states the level changed to.
    void deleteStates()
    {
        SAFE_DELETE(GSManager::Instance());
        restoreSheets();
    }

    // A level state leaving releases every texture of the driver: the
    // test's sheets, all lasting, come back with the release.
    void restoreSheets() { Driver->removeAllTextures(); }

    // The state the game changed to; -1 for none.
    static int changedTo()
    {
        const GSManager* manager = GSManager::Instance();
        const GameState* state = manager ? manager->GetCurrentState() : nullptr;
        return state ? static_cast<int>(state->GetStateId()) : -1;
    }

    // What the game wrote into the progress file; empty for no file.
    std::string savedProgress() const { return Saves->read("game.sav"); }

    std::unique_ptr<UniqueTimer> Timer;
    std::unique_ptr<SaveFolder> Saves;
    GSLevel* Level = nullptr;
    std::vector<TestHero*> Heroes;
};

} // namespace test
