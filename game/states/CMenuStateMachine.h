#pragma once

// The menu page stack of the main menu and the pause menu: a page leaves its
// machine only when the frame's state update is over, so a request to leave
// is counted here and carried out later.
class CMenuStateMachine
{
public:
    CMenuStateMachine() : m_nPendingPops(0) {}
    virtual ~CMenuStateMachine() {}

    // Asks that the current page be left.
    virtual void PopState() { ++m_nPendingPops; }

    int GetPendingPops() const { return m_nPendingPops; }

protected:
    // Pops asked for and not carried out yet.
    int m_nPendingPops;
};

// Frames left in which a menu slider counts as dragged: 5 while one is
// dragged, counting down after; taps meanwhile go to the slider alone.
extern int g_isSlideBarDragging;
