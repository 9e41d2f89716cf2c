#pragma once

#include "states/GameState.h"

// The legal notice after the logo.
class GSLegal : public GameState
{
public:
    GSLegal() : GameState(GSManager::GS_LEGAL) {}

    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};
