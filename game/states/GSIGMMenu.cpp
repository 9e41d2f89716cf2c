#include "states/GSIGMMenu.h"

GSIGMMenu* g_gsIGMMenu = nullptr;

GSIGMMenu::GSIGMMenu() : GameState(GSManager::GS_IGM_MENU) { g_gsIGMMenu = this; }

GSIGMMenu::~GSIGMMenu() { g_gsIGMMenu = nullptr; }
