#pragma once

#include "core/vuzArray.h"

class CMenuState;

// The menu page stack of the main menu and the pause menu. A page leaves its
// machine only when the frame's state update is over: a request to leave is
// counted here and carried out by PopMenuState, which the game-state manager
// calls after the state update.
class CMenuStateMachine
{
public:
    CMenuStateMachine();
    // Pages still on the stack are deleted without their Exit: the owners
    // clear the stack in their own Exit.
    virtual ~CMenuStateMachine();

    // Exits and deletes the current page, uncovering the one below without
    // entering it, then pushes the page unless it is null.
    virtual void ChangeState(CMenuState* pState);
    // The page below gets no call; the machine owns the page from now on.
    virtual void PushState(CMenuState* pState);
    // Asks that the current page be left at the end of the frame's update.
    virtual void PopState() { ++m_nPendingPops; }
    // Exits and deletes every page, the top first; pending pops stay.
    virtual void ClearAllState();
    // Carries out the pending pops; each uncovered page gets Enter(true).
    virtual void PopMenuState();
    // Asks for the pops that uncover the nearest page of that class name.
    virtual void PopToState(const char* szClassName);

    // The current page's update, during which the page is not freed even
    // when it is changed away or cleared; nothing without a page.
    void UpdateCurrentMenuState();
    void DrawCurrentMenuState() const;

    CMenuState* GetCurrentMenuState() const { return m_pCurrentMenuState; }
    int GetPendingPops() const { return m_nPendingPops; }
    unsigned GetMenuStateCount() const { return m_menuStateStack.size(); }

    CMenuStateMachine(const CMenuStateMachine&) = delete;
    CMenuStateMachine& operator=(const CMenuStateMachine&) = delete;

protected:
    // Pops asked for and not carried out yet.
    int m_nPendingPops;
    CMenuState* m_pCurrentMenuState;
    // The page that was current before the last push.
    CMenuState* m_pLastMenuState;
    // Bottom first; owned.
    vuz::core::array<CMenuState*> m_menuStateStack;

private:
    // Deletes a page taken off the stack, or keeps it until its update is over.
    void DeletePage(CMenuState* page);
    // Takes the top page off: Exit, then deletion.
    void RemoveTop();

    CMenuState* m_pUpdatingMenuState;
    vuz::core::array<CMenuState*> m_retiredMenuStates;
};

// Frames left in which a menu slider counts as dragged: 5 while one is
// dragged, counting down after; taps meanwhile go to the slider alone.
extern int g_isSlideBarDragging;
