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
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};

// The pause menu while it exists.
extern GSIGMMenu* g_gsIGMMenu;
