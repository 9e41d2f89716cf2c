#pragma once

#include "states/CMenuStateMachine.h"
#include "states/GameState.h"

// The pause menu, pushed over a running level; also the machine of its
// menu pages.
class GSIGMMenu : public GameState, public CMenuStateMachine
{
public:
    GSIGMMenu();
    ~GSIGMMenu() override;

    void Enter() override {}
    // Exits and deletes every page.
    void Exit() override { ClearAllState(); }
    // The current page's update and drawing.
    void Update() override { UpdateCurrentMenuState(); }
    void Draw() const override { DrawCurrentMenuState(); }
};

// The pause menu while it exists.
extern GSIGMMenu* g_gsIGMMenu;
