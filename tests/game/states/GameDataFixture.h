#pragma once

// Level-state tests: a headless GL device standing in the folder the build
// generates the game's data into, so that the level's sprites, the on-screen
// pad's among them, load and draw as in the game. OneLevelFixture adds a
// level table of one level to enter.

#include "ai/framework/CAttachActorExManager.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/Physics.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/FadeInOut.h"
#include "common/input/InputManager.h"
#include "common/runtime/GameGlobals.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/LangMgr.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "states/UInterface.h"

#include "game/common/draw2d/GraphicsFixtures.h"

#include <string>
#include <unistd.h>

namespace test {

class GameDataFixture : public GraphicsDrawingTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(::getcwd(PreviousDirectory, sizeof PreviousDirectory), nullptr);
        ASSERT_EQ(::chdir(GAME_DIR), 0);
        GraphicsDrawingTest::SetUp();
        Root::GetSingleton()->m_sceneManager = Device->getSceneManager();
    }

    void TearDown() override
    {
        GraphicsDrawingTest::TearDown();
        ASSERT_EQ(::chdir(PreviousDirectory), 0);
    }

    char PreviousDirectory[4096] = {};
};

// The level table holds one normal level, the next to be entered; the table
// and what an entered level leaves behind are released afterwards (delete
// the level before).
class OneLevelFixture : public GameDataFixture
{
protected:
    void useLevel(const wchar_t* name)
    {
        Game::ReleaseLevelInfo();
        Game::m_totalLevelNumber = 1;
        Game::m_pAllLevelNames = new vuz::core::stringw[1];
        Game::m_pAllLevelNames[0] = name;
        Game::m_nextLevelId = 0;
        Game::m_curLevelType = LEVEL_TYPE_NORMAL;
    }

    // The first level's files and size, as its table entry gives them.
    static void useFirstLevelFiles()
    {
        const std::string folder = "data/level/scrapvale/";
        Game::m_curLevelTriggersFile = (folder + "triggers.xml").c_str();
        Game::m_curLevelBonusFile = (folder + "bonus.xml").c_str();
        Game::m_curLevelSceneNodeFile = (folder + "background.bin").c_str();
        Game::m_curLevelLayerFile = (folder + "actors.bin").c_str();
        Game::m_curLevelPhyFile = (folder + "physics.bin").c_str();
        Game::m_curLevelRightFringe = 4000;
        Game::m_curLevelBottomFringe = 1000;
        // No far background and no foreground, whatever an earlier table
        // gave.
        Game::m_curLevelBackGroundFile = "";
        Game::m_curLevelBackGroundAnim = "";
        Game::m_foregroundProperties.clear();
    }

    void TearDown() override
    {
        Game::ReleaseLevelInfo();
        Game::m_totalLevelNumber = 0;
        Game::m_curLevelId = -1;
        Game::m_curLevelType = LEVEL_TYPE_NONE;
        SAFE_DELETE(Physics::Instance());
        SAFE_DELETE(CAttachActorManager::Instance());
        SAFE_DELETE(CAttachActorExManager::Instance());
        SAFE_DELETE(InGameMediaPlayer::Instance());
        SAFE_DELETE(InputManager::Instance());
        GameDataFixture::TearDown();
    }
};

// The first level of the game's data, entered as the next level: a test
// makes it and runs its loading frames; the level and what it leaves behind
// go afterwards.
class FirstLevelFixture : public OneLevelFixture
{
protected:
    void SetUp() override
    {
        OneLevelFixture::SetUp();
        // The level table's entry for the first level, as the table gives it.
        useLevel(L"newScrapvale");
        useFirstLevelFiles();
        Root::GetSingleton()->m_fader = &Fader;
        UInterface::ms_bDrawLoadingOver = false;
    }

    void TearDown() override
    {
        SAFE_DELETE(Level);
        // Pickups taken score for the players.
        for (Achievement& stats : Game::playersAchievement)
            stats = Achievement();
        g_resourceError = false;
        ResetTickPerFrame();
        LangMgr::UnloadStringRes(LangMgr::TEXT_MENU);
        Root::GetSingleton()->m_fader = nullptr;
        OneLevelFixture::TearDown();
    }

    GSLevel* enterLevel()
    {
        Level = new GSLevel();
        Level->Enter();
        return Level;
    }

    // One frame of the game: the level updates, then draws.
    void frame()
    {
        Level->Update();
        Level->Draw();
    }

    // Frames until loading is over; false when that takes too long.
    bool loadFully()
    {
        for (int i = 0; i < 40 && Level->m_loadingStep >= 0; ++i)
            frame();
        return Level->m_loadingStep == GSLevel::LOADING_OVER;
    }

    FadeInOut Fader;
    GSLevel* Level = nullptr;
};

} // namespace test
