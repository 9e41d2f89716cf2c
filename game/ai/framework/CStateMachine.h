#pragma once

#include "ai/framework/Typeable.h"

class CState;
class CStateMachine;

// A transition: the state to enter, or null when its condition does not hold.
typedef CState* (*StateCheckFunc)(CStateMachine*);

// Runs one state at a time: each step asks for a change first, then updates
// the (possibly new) state, so a state is updated in the step it is entered.
// The machine starts stopped; ChangeState(null) stops it again.
class CStateMachine : public virtual Typeable
{
public:
    CStateMachine() : m_previousState(nullptr), m_currentState(nullptr), m_nextState(nullptr), m_globalCheck(nullptr) {}
    ~CStateMachine() override {}

    virtual bool Init() = 0;
    virtual bool Release() = 0;
    // One step: the global check or else the state's own checks may change
    // the state (at most once), then the current state updates.
    virtual void Update();

    // Exit of the current state (it sees the incoming one as m_nextState),
    // the swap, then Enter of the new one. Changing to the current state
    // restarts it.
    void ChangeState(CState* state);

    CState* GetCurrentState() const { return m_currentState; }
    CState* GetPreviousState() const { return m_previousState; }

    CState* m_previousState;
    CState* m_currentState;
    // Set only while a change is in progress.
    CState* m_nextState;
    // Asked before the current state's own checks; null unless a class sets it.
    StateCheckFunc m_globalCheck;
};
