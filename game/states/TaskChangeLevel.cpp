/*
 * Stores the level and the player count in Game before it asks for the level state.
 */
#include "states/TaskChangeLevel.h"

#include "states/GSManager.h"
#include "states/Game.h"

bool TaskChangeLevel::DoWork()
{
    Game::m_nextLevelId = m_level;
    Game::m_playerCount = m_playerCount;
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    return true;
}
