/*
 * Defines Game's two static members: no current level, type none.
 */
#include "app/Game.h"

GSLevel* Game::m_Curlevel = nullptr;
Game::LEVEL_TYPE Game::m_curLevelType = Game::LEVEL_TYPE_NONE;
