/*
 * Swaps the inner state: Exit runs with the old state still current and the new one already in
 * m_nextState, Enter after the swap.
 */
#include "ai/hero/states/CWormSubStateMachine.h"

#include "ai/framework/CState.h"

void CWormSubStateMachine::ChangeState(CState* state, CStateMachine* owner)
{
    m_nextState = state;
    if (m_currentState)
        m_currentState->Exit(owner);
    m_previousState = m_currentState;
    m_currentState = m_nextState;
    m_nextState = nullptr;
    if (m_currentState)
        m_currentState->Enter(owner);
}
