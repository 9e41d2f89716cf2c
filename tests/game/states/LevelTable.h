#pragma once

// A level table made by the test instead of the level script: one level per
// name, a main level starting at every name without '@'. Release it with
// Game::ReleaseLevelInfo() and set the counts back to 0.

#include "states/Game.h"

#include <string>
#include <vector>

namespace test {

inline void useLevelTable(const std::vector<std::wstring>& names)
{
    Game::ReleaseLevelInfo();
    const int count = static_cast<int>(names.size());
    Game::m_totalLevelNumber = count;
    Game::m_pAllLevelNames = new vuz::core::stringw[count];
    Game::m_pAllLevelMenuTitles = new vuz::core::stringw[count];
    Game::m_pAllLevelMenuAnimIDs = new int[count];
    Game::m_mainLevelStartIndex = new int[count];
    Game::m_mainLevelCount = 0;
    for (int i = 0; i < count; ++i) {
        Game::m_pAllLevelNames[i] = names[static_cast<size_t>(i)].c_str();
        Game::m_pAllLevelMenuTitles[i] = names[static_cast<size_t>(i)].c_str();
        Game::m_pAllLevelMenuAnimIDs[i] = 0;
        if (Game::IsLevelSelectable(i))
            Game::m_mainLevelStartIndex[Game::m_mainLevelCount++] = i;
    }
}

inline void releaseLevelTable()
{
    Game::ReleaseLevelInfo();
    Game::m_totalLevelNumber = 0;
    Game::m_mainLevelCount = 0;
}

} // namespace test
