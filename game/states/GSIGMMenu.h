#pragma once

#include "states/GameState.h"

// The pause menu, pushed over a running level.
class GSIGMMenu : public GameState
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
