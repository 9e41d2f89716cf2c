#pragma once

#include "states/GameState.h"

// The first screen after start-up.
class GSLogo : public GameState
{
public:
    GSLogo() : GameState(GSManager::GS_LOGO) {}

    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};
