#pragma once

#include "common/base/Singleton.h"
#include "core/vuzArray.h"

class GameState;
class StateParamPool;

// Owns the game's screens in a stack and updates and draws the top one.
//
// A state may change or pop the game state from inside its own Enter, Update
// or Resume: it is exited at once, but freed only once that operation of it
// has returned.
class GSManager : public Singleton<GSManager>
{
public:
    enum GameStateName {
        GS_LOGO = 0,
        GS_LEGAL = 1,
        GS_SPLASH = 2,
        GS_MAIN_MENU = 3,
        GS_IGM_MENU = 4,
        GS_LEVEL = 6,
        GS_CONTINUE = 7,
        GS_SUMMARY = 8,
        GS_IGP = 9,
        GS_LUMORA = 10,
    };

    GSManager();
    // Exits and deletes every state on the stack from the top down.
    virtual ~GSManager();

    // Replaces the current state; the flag says whether the old one is
    // deleted. Over a pushed state the whole stack is exited and deleted
    // first, the pushed state first.
    void ChangeGameState(GameStateName id, StateParamPool* params, bool deleteCurrent);
    // A new state over the current one, which stays alive and untouched.
    void PushGameState(GameStateName id);
    // The same with a state made by the caller, which the manager then owns.
    void PushGameState(GameState* state);
    // Ends the current state and resumes the one under it; the only state on
    // the stack stays.
    void PopGameState();

    // The current state's update, then the page pops the menus asked for.
    void Update();
    void Draw() const;

    // The factory of the state classes; the caller owns the result.
    virtual GameState* CreateGameState(GameStateName id) const;

    GameState* GetCurrentState() const { return m_pCurrentState; }
    GameState* GetLastState() const { return m_pLastState; }
    unsigned GetStackSize() const { return m_stateStack.size(); }

private:
    // One of the state's own operations, after which the states retired
    // meanwhile and no longer running are freed.
    void RunState(GameState* state, void (GameState::*operation)());
    // Deletes a state that is done with, or keeps it until none of its
    // operations runs.
    void Retire(GameState* state);
    void FreeRetired();
    bool IsRunning(const GameState* state) const;
    bool IsOnStack(const GameState* state) const;
    // Exits and retires every state on the stack, the top first.
    void ClearStack();

    vuz::core::array<GameState*> m_stateStack;
    GameState* m_pCurrentState;
    GameState* m_pLastState;
    // The states whose Enter, Update or Resume is under way, innermost last,
    // and the states retired meanwhile.
    vuz::core::array<GameState*> m_runningStates;
    vuz::core::array<GameState*> m_retiredStates;
};
