/*
 * Owns the game states and runs the one on top of a stack: a change replaces it, a push lays
 * another over it and a pop resumes the one below. A state may ask for its own replacement from
 * inside its Update. For this RunState lists each state while one of its methods is running, and
 * Retire puts a listed state aside instead of deleting it. FreeRetired deletes it once its last
 * running call has returned. m_pLastState is the state before the current one, either kept by a
 * change or lying under a pushed state.
 */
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

GSManager::GSManager() : m_pCurrentState(nullptr), m_pLastState(nullptr) {}

GSManager::~GSManager()
{
    // A state kept by a change that did not delete it is owned here.
    GameState* kept = (m_pLastState && !IsOnStack(m_pLastState)) ? m_pLastState : nullptr;
    // Whether there is a kept state had to be settled before this loop: with the stack empty, a
    // state deleted here would look like one kept off the stack and be deleted twice.
    while (m_stateStack.size() > 0) {
        m_pCurrentState = m_stateStack.getLast();
        m_pCurrentState->Exit();
        delete m_pCurrentState;
        m_stateStack.erase(m_stateStack.size() - 1);
    }
    m_pCurrentState = nullptr;
    m_pLastState = nullptr;
    delete kept;
    m_stateStack.clear();
    for (unsigned i = 0; i < m_retiredStates.size(); ++i)
        delete m_retiredStates[i];
    m_retiredStates.clear();
}

bool GSManager::IsRunning(const GameState* state) const
{
    for (unsigned i = 0; i < m_runningStates.size(); ++i)
        if (m_runningStates[i] == state)
            return true;
    return false;
}

bool GSManager::IsOnStack(const GameState* state) const
{
    for (unsigned i = 0; i < m_stateStack.size(); ++i)
        if (m_stateStack[i] == state)
            return true;
    return false;
}

// Deletes the state, or puts it aside while one of its own methods is still on the call stack,
// since that method would go on in freed memory.
void GSManager::Retire(GameState* state)
{
    if (state && IsRunning(state))
        m_retiredStates.push_back(state);
    else
        delete state;
}

void GSManager::FreeRetired()
{
    for (unsigned i = 0; i < m_retiredStates.size();) {
        // The index moves on only past a state that stays; erasing brings the next one to the same
        // index.
        if (IsRunning(m_retiredStates[i])) {
            ++i;
            continue;
        }
        GameState* done = m_retiredStates[i];
        m_retiredStates.erase(i);
        delete done;
    }
}

// Calls can nest. When the menu's Update changes to the level, the list grows from menu to menu
// and level. After the level's Enter the menu is still listed and stays retired; it is deleted
// when the outer call has taken it off.
void GSManager::RunState(GameState* state, void (GameState::*operation)())
{
    m_runningStates.push_back(state);
    (state->*operation)();
    // Nested calls have removed their own entries by now, so the last one belongs to this call.
    m_runningStates.erase(m_runningStates.size() - 1);
    FreeRetired();
}

// Leaves the states from the top down. m_pCurrentState and m_pLastState are not touched and may
// point to deleted states afterwards, so the caller has to reset them.
void GSManager::ClearStack()
{
    while (m_stateStack.size() > 0) {
        GameState* top = m_stateStack.getLast();
        top->Exit();
        m_stateStack.erase(m_stateStack.size() - 1);
        Retire(top);
    }
}

GameState* GSManager::CreateGameState(GameStateName id) const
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

// Leaves the old state before the new one is created and entered. With deleteCurrent false the old
// state is exited and taken off the stack but kept in m_pLastState, until the next change or push
// retires it. The parameter pool is ignored.
void GSManager::ChangeGameState(GameStateName id, StateParamPool*, bool deleteCurrent)
{
    if (static_cast<int>(id) > LAST_STATE_ID)
        GAME_ASSERT(0);
    // Over a pushed state the state under it is still on the stack: it goes
    // with the stack instead of being freed as the kept state.
    if (m_stateStack.size() > 1) {
        ClearStack();
        m_pCurrentState = nullptr;
        m_pLastState = nullptr;
    }
    // With at most one state on the stack, the last state can only be one kept by an earlier
    // change, so nothing else owns it.
    if (m_pLastState) {
        Retire(m_pLastState);
        m_pLastState = nullptr;
    }
    if (m_pCurrentState) {
        m_pCurrentState->Exit();
        if (m_stateStack.size() > 0)
            m_stateStack.erase(m_stateStack.size() - 1);
        if (deleteCurrent) {
            Retire(m_pCurrentState);
            m_pCurrentState = nullptr;
        }
    }
    m_pLastState = m_pCurrentState;

    GameState* created = CreateGameState(id);
    m_pCurrentState = created;
    // On the stack and current before Enter runs, so that Enter can itself change or push states.
    m_stateStack.push_back(created);
    RunState(created, &GameState::Enter);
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
    // A state kept off the stack by a change would be lost to the pointer.
    if (m_pLastState && !IsOnStack(m_pLastState))
        Retire(m_pLastState);
    // The state below gets no Exit; it stays on the stack and is not updated until a pop resumes
    // it.
    m_pLastState = m_pCurrentState;
    m_pCurrentState = state;
    m_stateStack.push_back(state);
    RunState(state, &GameState::Enter);
}

void GSManager::PopGameState()
{
    GAME_ASSERT(m_stateStack.size() > 0);
    // The bottom state is never popped, so there is one below to return to.
    if (!m_pCurrentState || m_stateStack.size() == 1)
        return;
    // The last state is about to be current again. If the pointer stayed, the next change would
    // retire that state and then call Exit on it.
    m_pLastState = nullptr;
    GameState* popped = m_pCurrentState;
    popped->Exit();
    m_stateStack.erase(m_stateStack.size() - 1);
    m_pCurrentState = m_stateStack.getLast();
    Retire(popped);
    // Resume and not Enter, because the state was never exited.
    RunState(m_pCurrentState, &GameState::Resume);
}

void GSManager::Update()
{
    if (m_pCurrentState)
        RunState(m_pCurrentState, &GameState::Update);
    // After the state's update, so that a page is never taken from its
    // machine while it runs; a menu state deleted by that update has taken
    // its pops along.
    if (g_gsMainMenu)
        g_gsMainMenu->PopMenuState();
    if (g_gsIGMMenu)
        g_gsIGMMenu->PopMenuState();
}

void GSManager::Draw() const
{
    if (m_pCurrentState)
        m_pCurrentState->Draw();
}
