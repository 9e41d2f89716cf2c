#pragma once

#include "common/base/Singleton.h"
#include "core/vuzArray.h"

class GameState;
class StateParamPool;

// Owns the game's screens in a stack and updates and draws the top one.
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
    virtual ~GSManager();

    // Replaces the current state; the flag says whether the old one is
    // deleted. The old state is exited at once; a state that replaces or
    // pops itself from its own Update is deleted once Update has returned.
    void ChangeGameState(GameStateName id, StateParamPool* params, bool deleteCurrent);
    // A new state over the current one, which stays alive and untouched.
    void PushGameState(GameStateName id);
    // The same with a state made by the caller, which the manager then owns.
    void PushGameState(GameState* state);
    void PopGameState();

    void Update();
    void Draw() const;

    // The factory of the state classes; the caller owns the result.
    static GameState* CreateGameState(GameStateName id);

    GameState* GetCurrentState() const { return m_pCurrentState; }
    GameState* GetLastState() const { return m_pLastState; }
    unsigned GetStackSize() const { return m_stateStack.size(); }

private:
    // Deletes a state that is done with, or keeps it for the end of Update
    // while its own Update is running.
    void Retire(GameState* state);

    vuz::core::array<GameState*> m_stateStack;
    GameState* m_pCurrentState;
    GameState* m_pLastState;
    // The state whose Update is running, and the states retired meanwhile.
    GameState* m_pUpdatingState;
    vuz::core::array<GameState*> m_retiredStates;
};
