#pragma once

class CStateMachine;

// One state of the actors' state machines. A state is a process-wide object
// shared by every machine in it, compared by address; whatever it changes or
// remembers lives in the actor, never in the state.
class CState
{
public:
    CState() : m_stateId(0) {}
    virtual ~CState() {}

    virtual void Enter(CStateMachine*) {}
    // The machine's m_nextState is the state being entered.
    virtual void Exit(CStateMachine*) {}
    // The state to change to, or null to stay.
    virtual CState* GeneralCheck(CStateMachine*) { return nullptr; }
    virtual void Update(CStateMachine*) {}
    // Runs once, when the state object is made.
    virtual bool Init() { return true; }
    virtual bool Release() { return true; }

    // A number the state class gives itself in Init; 0 when it gives none.
    int m_stateId;
};
