#pragma once

#include "states/GameState.h"

// A promotion screen the game never enters.
class GSIGP : public GameState
{
public:
    GSIGP() : GameState(GSManager::GS_IGP) {}

    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};
