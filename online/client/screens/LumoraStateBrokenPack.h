#pragma once

// Shown instead of the sign-in page when a pack the client ships with is
// damaged, or the string pack is missing with no tables beside it: the error
// names the pack and what is wrong with it, and a tap ends the client, which
// gives the frame back to the game.

#include "client/screens/LumoraState.h"

#include <string>

class LumoraStateBrokenPack : public LumoraState
{
public:
    // fault: "lmo_str.pak: what is wrong", shown as it is in any language.
    LumoraStateBrokenPack(LumoraStateHandler* handler, const std::string& fault);

    void HandleEvent(lumora::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    int State() override { return STATE_BROKEN_PACK; }
    // Nothing may cover it: there is nothing to come back to.
    bool IsProcess() override { return true; }
};
