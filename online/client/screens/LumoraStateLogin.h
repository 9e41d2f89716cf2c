#pragma once

// The sign-in page, the client's first and bottom screen: for now the
// background and the back button, which leaves the client.

#include "client/screens/LumoraState.h"

class LumoraStateLogin : public LumoraState
{
public:
    explicit LumoraStateLogin(LumoraStateHandler* handler);

    void SwitchState() override {}
    void Paint() override;
    int State() override { return STATE_LOGIN; }
    bool IsProcess() override { return false; }
};
