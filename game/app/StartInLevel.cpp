#include "app/StartInLevel.h"

#include "states/GSManager.h"
#include "states/Game.h"

#include "core/vuzString.h"

namespace {
// A sub-level's name carries this mark in the table; the run names it without.
const wchar_t SUB_LEVEL_MARK = L'@';

int FindLevel(const std::string& name)
{
    const vuz::core::stringw wanted(name.c_str());
    for (int i = 0; i < Game::m_totalLevelNumber && Game::m_pAllLevelNames; ++i) {
        const vuz::core::stringw& entry = Game::m_pAllLevelNames[i];
        const bool sub = entry.size() > 0 && entry[0] == SUB_LEVEL_MARK;
        if (entry == wanted || (sub && vuz::core::stringw(entry.c_str() + 1) == wanted))
            return i;
    }
    return -1;
}
} // namespace

bool StartInLevel(const std::string& name, std::string& error)
{
    const int index = FindLevel(name);
    if (index < 0) {
        error = "the level table has no level of that name";
        return false;
    }
    Game::m_nextLevelId = index;
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    return true;
}
