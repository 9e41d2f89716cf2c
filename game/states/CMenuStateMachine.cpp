/*
 * Runs a stack of menu pages that it owns, the top one being current. Pushes and changes act at
 * once, while pops are counted and wait for PopMenuState. A page removed during its own update is
 * set aside and freed when UpdateCurrentMenuState regains control, so its code never runs on a
 * deleted object.
 */
#include "states/CMenuStateMachine.h"

#include "common/base/GameAssert.h"
#include "states/menu/CMenuState.h"

#include <cstring>

int g_isSlideBarDragging = 0;

CMenuStateMachine::CMenuStateMachine()
    : m_nPendingPops(0), m_pCurrentMenuState(nullptr), m_pLastMenuState(nullptr), m_pUpdatingMenuState(nullptr)
{
}

CMenuStateMachine::~CMenuStateMachine()
{
    for (unsigned i = 0; i < m_menuStateStack.size(); ++i)
        delete m_menuStateStack[i];
    m_menuStateStack.clear();
    for (unsigned i = 0; i < m_retiredMenuStates.size(); ++i)
        delete m_retiredMenuStates[i];
    m_retiredMenuStates.clear();
}

void CMenuStateMachine::DeletePage(CMenuState* page)
{
    // Never read by the machine, but not left pointing at a freed page.
    if (m_pLastMenuState == page)
        m_pLastMenuState = nullptr;
    // The page's Update is still running further up the call chain, so deleting it now would pull
    // the object from under it.
    if (page && page == m_pUpdatingMenuState)
        m_retiredMenuStates.push_back(page);
    else
        delete page;
}

void CMenuStateMachine::RemoveTop()
{
    CMenuState* top = m_menuStateStack.getLast();
    // Exit runs while the page is still on the stack. The caller must ensure the stack is not
    // empty and set the current page afterwards.
    top->Exit();
    m_menuStateStack.erase(m_menuStateStack.size() - 1);
    DeletePage(top);
}

void CMenuStateMachine::ChangeState(CMenuState* pState)
{
    if (m_pCurrentMenuState) {
        if (m_menuStateStack.size() > 0)
            RemoveTop();
        // Set before the push, which copies this pointer to m_pLastMenuState; otherwise that would
        // name the removed page.
        m_pCurrentMenuState = m_menuStateStack.size() > 0 ? m_menuStateStack.getLast() : nullptr;
    }
    if (pState)
        PushState(pState);
}

void CMenuStateMachine::PushState(CMenuState* pState)
{
    GAME_ASSERT(pState);
    m_menuStateStack.push_back(pState);
    m_pLastMenuState = m_pCurrentMenuState;
    // Set before Enter, so that a page pushed from within Enter ends up on top and current.
    m_pCurrentMenuState = pState;
    pState->Enter(false);
}

void CMenuStateMachine::ClearAllState()
{
    while (m_menuStateStack.size() > 0) {
        m_pCurrentMenuState = m_menuStateStack.getLast();
        RemoveTop();
    }
    m_pCurrentMenuState = nullptr;
}

void CMenuStateMachine::PopMenuState()
{
    while (m_nPendingPops > 0) {
        if (m_menuStateStack.size() > 0) {
            RemoveTop();
            m_pCurrentMenuState = m_menuStateStack.size() > 0 ? m_menuStateStack.getLast() : nullptr;
            if (m_pCurrentMenuState)
                m_pCurrentMenuState->Enter(true);
        }
        // Counts down even when the stack is empty, so leftover requests do not hit pages pushed
        // later.
        --m_nPendingPops;
    }
}

void CMenuStateMachine::PopToState(const char* szClassName)
{
    GAME_ASSERT(szClassName);
    const int size = static_cast<int>(m_menuStateStack.size());
    int depth = 0;
    while (depth < size && std::strcmp(m_menuStateStack[size - 1 - depth]->GetClassName(), szClassName) != 0)
        ++depth;
    GAME_ASSERT(depth < (int)m_menuStateStack.size());
    // With pages A, B, C and C on top, asking for A adds 2; asking for C adds 0.
    m_nPendingPops += depth;
}

void CMenuStateMachine::UpdateCurrentMenuState()
{
    CMenuState* page = m_pCurrentMenuState;
    if (!page)
        return;
    CMenuState* outer = m_pUpdatingMenuState;
    // The previous value is kept for an update started inside another page's update.
    m_pUpdatingMenuState = page;
    page->Update();
    m_pUpdatingMenuState = outer;
    for (unsigned i = 0; i < m_retiredMenuStates.size();) {
        // Skips the page of an enclosing update, which is still running.
        if (m_retiredMenuStates[i] == m_pUpdatingMenuState) {
            ++i;
            continue;
        }
        CMenuState* done = m_retiredMenuStates[i];
        m_retiredMenuStates.erase(i);
        delete done;
    }
}

void CMenuStateMachine::DrawCurrentMenuState() const
{
    if (m_pCurrentMenuState)
        m_pCurrentMenuState->Draw(this);
}
