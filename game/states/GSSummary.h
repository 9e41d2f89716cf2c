#pragma once

#include "states/GameState.h"

// The summary after a won level, which shows the results or passes on to
// the next level. Its screen is not in the game yet: it shows and does
// nothing.
class GSSummary : public GameState
{
public:
    GSSummary() : GameState(GSManager::GS_SUMMARY) {}

    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};
