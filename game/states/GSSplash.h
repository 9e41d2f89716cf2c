#pragma once

#include "states/GameState.h"

// The title splash that waits for a tap.
class GSSplash : public GameState
{
public:
    GSSplash() : GameState(GSManager::GS_SPLASH) {}

    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};
