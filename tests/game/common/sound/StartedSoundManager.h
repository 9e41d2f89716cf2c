#pragma once

// The sound manager as the game starts it, over the sound files of a test's
// folder and a sound script of the test's own, with the mixer's thread ended
// so that the test runs the mixer itself. Everything it changed is put back
// when it goes.

#include "common/base/SafeDelete.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/sound/CSoundManager.h"
#include "common/sound/InGameMediaPlayer.h"
#include "lua/LuaTinker.h"

#include "DrivenClock.h"
#include "game/common/sound/MixerTestSupport.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace test {

class StartedSoundManager
{
public:
    // The sounds are data/sounds/<name>.wav below `root`.
    StartedSoundManager(const std::string& root, const char* soundScript)
    {
        useHeadlessSDL();
        std::strncpy(m_savedAppPath, appPath, sizeof m_savedAppPath);
        std::snprintf(appPath, sizeof appPath, "%s/", root.c_str());
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, soundScript);
        g_isInterrupted = false;
        manager = CSoundManager::GetSingleton();
        stopMixerThread();
        manager->StartUp();
    }

    ~StartedSoundManager()
    {
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(InGameMediaPlayer::Instance());
        lua_close(L);
        L = nullptr;
        std::strncpy(appPath, m_savedAppPath, sizeof appPath);
        g_isInterrupted = false;
    }

    StartedSoundManager(const StartedSoundManager&) = delete;
    StartedSoundManager& operator=(const StartedSoundManager&) = delete;

    CSoundManager* manager;

private:
    char m_savedAppPath[sizeof appPath];
};

} // namespace test
