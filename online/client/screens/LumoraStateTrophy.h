#pragma once

// The trophies of the signed-in player's game: for now the page and the
// back button, which returns to the menu.

#include "client/screens/LumoraState.h"

class LumoraStateTrophy : public LumoraState
{
public:
    explicit LumoraStateTrophy(LumoraStateHandler* handler);

    void SwitchState() override {}
    void Paint() override;
    int State() override { return STATE_TROPHY; }
    bool IsProcess() override { return false; }
};
