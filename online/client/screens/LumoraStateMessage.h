#pragma once

// The player's messages: for now the page and the back button, which
// returns to the menu.

#include "client/screens/LumoraState.h"

class LumoraStateMessage : public LumoraState
{
public:
    explicit LumoraStateMessage(LumoraStateHandler* handler);

    void SwitchState() override {}
    void Paint() override;
    int State() override { return STATE_MESSAGE; }
    bool IsProcess() override { return false; }
};
