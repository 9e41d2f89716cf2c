/*
 * Carries a state change through in a fixed order and runs the step that may trigger one, both
 * working on the same three state pointers.
 */
#include "ai/framework/CStateMachine.h"

#include "ai/framework/CState.h"

void CStateMachine::ChangeState(CState* state)
{
    m_nextState = state;
    if (m_currentState)
        m_currentState->Exit(this);
    m_previousState = m_currentState;
    // Swapped before Enter, so a ChangeState made inside Enter exits the new state.
    m_currentState = m_nextState;
    m_nextState = nullptr;
    if (m_currentState)
        m_currentState->Enter(this);
}

void CStateMachine::Update()
{
    if (!m_currentState)
        return;
    CState* next = m_globalCheck ? m_globalCheck(this) : nullptr;
    if (!next)
        next = m_currentState->GeneralCheck(this);
    if (next)
        ChangeState(next);
    // The entered state's Enter may have stopped the machine.
    if (m_currentState)
        m_currentState->Update(this);
}
