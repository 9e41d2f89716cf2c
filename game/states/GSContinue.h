#pragma once

#include "states/GameState.h"

// The continue screen, entered when every hero of a lost level is out of
// lives. Its screen is not in the game yet: it shows and does nothing.
class GSContinue : public GameState
{
public:
    GSContinue() : GameState(GSManager::GS_CONTINUE) {}

    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};
