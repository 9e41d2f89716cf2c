#pragma once

#include "states/GSManager.h"

// The base of every screen of the game.
class GameState
{
public:
    explicit GameState(GSManager::GameStateName id) : m_stateId(id) {}
    virtual ~GameState() {}

    // Once when the state becomes current by a change or a push.
    virtual void Enter() = 0;
    // Once before the state is replaced, popped or deleted at shut-down.
    virtual void Exit() = 0;
    virtual void Update() = 0;
    virtual void Draw() const = 0;
    // The state pushed over this one was popped.
    virtual void Resume() {}

    GSManager::GameStateName GetStateId() const { return m_stateId; }

private:
    GSManager::GameStateName m_stateId;
};
