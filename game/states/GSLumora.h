#pragma once

#include "states/GameState.h"

// The online community client's screen: it hands the frames to the client
// and goes back to the main menu once the client has ended.
class GSLumora : public GameState
{
public:
    GSLumora() : GameState(GSManager::GS_LUMORA) {}

    void Enter() override {}
    void Exit() override {}
    void Update() override {}
    void Draw() const override {}
};
