#pragma once

// Level tests over the generated data: the game's Lua state with the
// generated tuning and level table, read as at start-up, and a level entered
// from that table, loaded by its own loading steps and played frame by frame.

#include "states/GSLevel.h"

#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/FadeInOut.h"
#include "common/input/InputManager.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/InGameMediaPlayer.h"
#include "common/text/LangMgr.h"
#include "states/Camera.h"
#include "states/Game.h"
#include "states/UInterface.h"
#include "utility/Math.h"

#include "game/states/GameDataFixture.h"
#include "SaveFolder.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <memory>
#include <vector>

namespace test {

const unsigned GENERATED_LEVEL_FRAME_MS = 20;

// Levels of the generated table that several tests enter.
const int FIRE_CAVES = 3;
const int LAB_CORRIDORS = 15;
const int LAB_CORE = 16;
const int THE_CIRCUIT_BOARD = 17;
const int THE_CIRCUIT_BOARD_II = 18;
const int THE_HIVE_SHAFT = 25;
const int THE_QUEENS_HIVE = 26;

// The game's Lua state with the generated tuning and level table, read as
// at start-up; the level entered is played in a save folder of the test's.
class GeneratedLevels : public GameDataFixture
{
protected:
    void SetUp() override
    {
        GameDataFixture::SetUp();
        // The same dice for every level, whatever tests ran before in this
        // process: where notes fall or junk lands is part of what is checked.
        Math::ResetRandom();
        L = luaL_newstate();
        luaL_openlibs(L);
        for (const char* script : {"data/game_config.lua", "data/level_config.lua"})
            ASSERT_EQ(luaL_dofile(L, script), 0) << lua_tostring(L, -1);
        g_bForceRefreshLua = true;
        UInterface::RefreshLua();
        g_bForceRefreshLua = false;
        Camera::RefreshLua();
        Game::InitLevelInfo();
        ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), LangMgr::TEXT_MENU,
                                           LangMgr::MENU_STRING_COUNT));
        Timer.reset(new UniqueTimer());
        Timer->SetIntervalTime(GENERATED_LEVEL_FRAME_MS);
        Root::GetSingleton()->m_timer = Timer.get();
        Root::GetSingleton()->m_fader = &Fader;
        UInterface::ms_bDrawLoadingOver = false;
        Saves.reset(new test::SaveFolder());
        InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_KEYBOARD, KEYBOARD_NAMES[0]);
        Keys = Root::GetSingleton()->GetKeyBoard();
        ASSERT_NE(Keys, nullptr);
    }

    void TearDown() override
    {
        SAFE_DELETE(Level);
        Saves.reset();
        Root::GetSingleton()->m_fader = nullptr;
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        g_resourceError = false;
        ResetTickPerFrame();
        LangMgr::UnloadStringRes(LangMgr::TEXT_MENU);
        Game::ReleaseLevelInfo();
        Game::m_totalLevelNumber = 0;
        Game::m_curLevelId = -1;
        Game::m_nextLevelId = -1;
        Game::m_curLevelType = LEVEL_TYPE_NONE;
        Game::m_curLevelPassTimeThres = 0;
        lua_close(L);
        L = nullptr;
        SAFE_DELETE(Physics::Instance());
        SAFE_DELETE(CAttachActorManager::Instance());
        SAFE_DELETE(InGameMediaPlayer::Instance());
        SAFE_DELETE(InputManager::Instance());
        Root::GetSingleton()->m_keyboard = nullptr;
        GameDataFixture::TearDown();
    }

    // The level of that index entered from the table and loaded until it
    // plays; false when that takes too long or fails. Its actors and its
    // camera read the generated tuning, whatever was read before.
    bool play(int index)
    {
        Game::m_nextLevelId = index;
        g_bForceRefreshLua = true;
        Level = new GSLevel();
        Level->Enter();
        for (int i = 0; i < 40 && Level->m_loadingStep != -1 && !IsResourceError(); ++i)
            frame();
        g_bForceRefreshLua = false;
        return Level->m_loadingStep == -1 && !IsResourceError();
    }

    // Played as play, its tutorial picture let go of at once.
    bool playPastTheTutorial(int index)
    {
        if (play(index))
            return true;
        if (!Level->m_bTutorialShowing)
            return false;
        Level->m_bTutorialShowing = false;
        Level->m_bTutorialDone = true;
        for (int i = 0; i < 5 && Level->m_loadingStep != -1; ++i)
            frame();
        return Level->m_loadingStep == -1 && !IsResourceError();
    }

    // The view as it follows the hero anywhere else in the level, for a scene
    // staged by the start: the camera blocker that holds it low there, so
    // that a turning hero stays above the pad's stick, switched off.
    void releaseTheStartsView()
    {
        for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
            if (auto* lock = dynamic_cast<CTriggerCameraLock*>(Level->m_triggers[i]))
                if (lock->GetLockType() == LOCK_CAMERA_BLOCKER && lock->GetLockDirection() == LOCK_CAMERA_UP)
                    lock->m_bActive = false;
    }

    // The level's actors of one class, in the level's order.
    template <class T> std::vector<T*> actorsOf() const
    {
        std::vector<T*> found;
        for (unsigned i = 0; i < Level->m_actors.size(); ++i)
            if (T* actor = dynamic_cast<T*>(Level->m_actors[i]))
                found.push_back(actor);
        return found;
    }

    // The level's one actor of the class; null, failing the test, when there
    // is not exactly one.
    template <class T> T* only()
    {
        const std::vector<T*> found = actorsOf<T>();
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? nullptr : found[0];
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // One frame of the game: the keys' snapshot, the level's update and its
    // drawing.
    void frame()
    {
        undrawnFrame();
        Level->Draw();
    }

    // A frame of the game that is not drawn: the keys' snapshot and the
    // level's update, where all of its play happens (drawing changes nothing
    // of the level, and takes most of a frame's time here).
    void undrawnFrame()
    {
        Keys->Update();
        Timer->SetCurrentTime(Timer->GetCurrentTime() + GENERATED_LEVEL_FRAME_MS);
        Level->Update();
    }

    std::unique_ptr<UniqueTimer> Timer;
    std::unique_ptr<SaveFolder> Saves;
    Keyboard* Keys = nullptr;
    FadeInOut Fader;
    GSLevel* Level = nullptr;
};

} // namespace test
