#include "states/GSLevel.h"

#include "states/Game.h"

GSLevel::GSLevel() : GameState(GSManager::GS_LEVEL), m_loadingStep(0), m_bTutorialShowing(false), m_pad(nullptr) {}

GSLevel::~GSLevel()
{
    Exit();
    Game::m_Curlevel = nullptr;
}

void GSLevel::Enter() { Game::RegisterCurrentLevel(this); }

void GSLevel::Exit() {}
