#include "states/GSManager.h"

#include "common/base/GameAssert.h"
#include "states/GSContinue.h"
#include "states/GSIGMMenu.h"
#include "states/GSIGP.h"
#include "states/GSLegal.h"
#include "states/GSLevel.h"
#include "states/GSLogo.h"
#include "states/GSLumora.h"
#include "states/GSMainMenu.h"
#include "states/GSSplash.h"
#include "states/GSSummary.h"
#include "states/GameState.h"

namespace {
const int LAST_STATE_ID = 10;
} // namespace

GSManager::GSManager() : m_pCurrentState(nullptr), m_pLastState(nullptr), m_pUpdatingState(nullptr) {}

GSManager::~GSManager()
{
    while (m_stateStack.size() > 0) {
        m_pCurrentState = m_stateStack.getLast();
        m_pCurrentState->Exit();
        delete m_pCurrentState;
        m_stateStack.erase(m_stateStack.size() - 1);
    }
    m_pCurrentState = nullptr;
    m_stateStack.clear();
    for (unsigned i = 0; i < m_retiredStates.size(); ++i)
        delete m_retiredStates[i];
    m_retiredStates.clear();
}

void GSManager::Retire(GameState* state)
{
    if (state && state == m_pUpdatingState)
        m_retiredStates.push_back(state);
    else
        delete state;
}

GameState* GSManager::CreateGameState(GameStateName id)
{
    switch (id) {
    case GS_LOGO:
        return new GSLogo();
    case GS_LEGAL:
        return new GSLegal();
    case GS_SPLASH:
        return new GSSplash();
    case GS_MAIN_MENU:
        return new GSMainMenu();
    case GS_IGM_MENU:
        return new GSIGMMenu();
    case GS_LEVEL:
        return new GSLevel();
    case GS_CONTINUE:
        return new GSContinue();
    case GS_SUMMARY:
        return new GSSummary();
    case GS_IGP:
        return new GSIGP();
    case GS_LUMORA:
        return new GSLumora();
    default:
        GAME_ASSERT(0);
        return nullptr;
    }
}

void GSManager::ChangeGameState(GameStateName id, StateParamPool*, bool deleteCurrent)
{
    if (static_cast<int>(id) > LAST_STATE_ID)
        GAME_ASSERT(0);
    if (m_pLastState) {
        Retire(m_pLastState);
        m_pLastState = nullptr;
    }
    if (m_pCurrentState) {
        m_pCurrentState->Exit();
        if (deleteCurrent) {
            Retire(m_pCurrentState);
            m_pCurrentState = nullptr;
        }
        if (m_stateStack.size() > 0)
            m_stateStack.erase(m_stateStack.size() - 1);
    }
    m_pLastState = m_pCurrentState;

    m_pCurrentState = CreateGameState(id);
    m_stateStack.push_back(m_pCurrentState);
    m_pCurrentState->Enter();
}

void GSManager::PushGameState(GameStateName id)
{
    if (static_cast<int>(id) > LAST_STATE_ID)
        GAME_ASSERT(0);
    PushGameState(CreateGameState(id));
}

void GSManager::PushGameState(GameState* state)
{
    GAME_ASSERT(state);
    m_pLastState = m_pCurrentState;
    m_pCurrentState = state;
    m_stateStack.push_back(m_pCurrentState);
    m_pCurrentState->Enter();
}

void GSManager::PopGameState()
{
    GAME_ASSERT(m_stateStack.size() > 0);
    if (!m_pCurrentState)
        return;
    m_pLastState = nullptr;
    m_pCurrentState->Exit();
    Retire(m_pCurrentState);
    m_stateStack.erase(m_stateStack.size() - 1);

    // Popping the only state leaves none current.
    m_pCurrentState = m_stateStack.size() > 0 ? m_stateStack.getLast() : nullptr;
    if (m_pCurrentState)
        m_pCurrentState->Resume();
}

void GSManager::Update()
{
    if (m_pCurrentState) {
        m_pUpdatingState = m_pCurrentState;
        m_pCurrentState->Update();
        m_pUpdatingState = nullptr;
    }
    for (unsigned i = 0; i < m_retiredStates.size(); ++i)
        delete m_retiredStates[i];
    m_retiredStates.clear();
    // The menu state machines carry out their queued page pops here once the
    // menus exist.
}

void GSManager::Draw() const
{
    if (m_pCurrentState)
        m_pCurrentState->Draw();
}
