/*
 * Makes the level chosen beforehand the current one and copies a level's entry from the level
 * script into the game's static members. EnterNextLevel takes over the pending id and leaves the
 * loading to InitLevelInfo, while ReadCurLevelEntry calls the script itself for the id already
 * current. Ids count from 0 here and from 1 in the script.
 */
#include "states/Game.h"

#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

int Game::m_nextLevelId = -1;
vuz::core::stringc Game::m_curLevelPhyFile;
vuz::core::stringc Game::m_curLevelTriggersFile;
vuz::core::stringc Game::m_curLevelLayerFile;
vuz::core::stringc Game::m_curLevelSceneNodeFile;
vuz::core::stringc Game::m_curLevelBonusFile;
vuz::core::stringc Game::m_curLevelBG_Sound;
vuz::core::stringc Game::m_curLevel_SoundBank;
int Game::m_curLevelCameraTargetOffsetY = 0;

namespace {
vuz::core::stringc Text(lua_tinker::table& entry, const char* key)
{
    // A null text becomes an empty string, so the members always hold a valid one.
    const char* text = entry.get<const char*>(key);
    return vuz::core::stringc(text ? text : "");
}
} // namespace

int Game::EnterNextLevel()
{
    m_curLevelId = m_nextLevelId;
    m_nextLevelId = -1;
    return InitLevelInfo();
}

vuz::core::stringc Game::GetCurLevelName()
{
    if (m_curLevelId < 0 || m_curLevelId >= m_totalLevelNumber || !m_pAllLevelNames)
        return vuz::core::stringc();
    return vuz::core::stringc(m_pAllLevelNames[m_curLevelId].c_str());
}

void Game::ReadCurLevelEntry()
{
    // Without a script state or a valid id, the values read earlier stay.
    if (!L || m_curLevelId < 0 || m_curLevelId >= m_totalLevelNumber)
        return;
    lua_tinker::table entry = lua_tinker::call<lua_tinker::table>(L, "GetLevelInfo", m_curLevelId + 1);
    m_curLevelType = static_cast<LEVEL_TYPE>(entry.get<int>("ltype"));
    m_curLevelPhyFile = Text(entry, "phy_map");
    m_curLevelTriggersFile = Text(entry, "trigger");
    m_curLevelLayerFile = Text(entry, "actor");
    m_curLevelSceneNodeFile = Text(entry, "bg");
    m_curLevelBonusFile = Text(entry, "bonus");
    m_curLevelBG_Sound = Text(entry, "bg_sound");
    m_curLevel_SoundBank = Text(entry, "sound_file");
    m_curLevelCameraTargetOffsetY = entry.get<int>("camera_offset_y");
}
