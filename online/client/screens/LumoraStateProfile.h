#pragma once

// The signed-in player's profile: for now the page and the back button,
// which returns to the menu.

#include "client/screens/LumoraState.h"

class LumoraStateProfile : public LumoraState
{
public:
    explicit LumoraStateProfile(LumoraStateHandler* handler);

    void SwitchState() override {}
    void Paint() override;
    int State() override { return STATE_PROFILE; }
    bool IsProcess() override { return false; }
};
