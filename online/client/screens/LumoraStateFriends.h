#pragma once

// The player's friends: for now the page and the back button. Opened as a
// picker with a buffer of 16 bytes, it leaves the buffer empty, so the
// caller invites nobody.

#include "client/screens/LumoraState.h"

class LumoraStateFriends : public LumoraState
{
public:
    // The picked name's buffer: 15 characters and the terminating zero.
    static constexpr int PICKED_NAME_SIZE = 16;

    // A null buffer opens the list; a buffer opens the picker.
    LumoraStateFriends(LumoraStateHandler* handler, char* picked);

    void SwitchState() override {}
    void Paint() override;
    int State() override { return STATE_FRIENDS; }
    bool IsProcess() override { return false; }

    bool IsPicker() const { return m_picked != nullptr; }

private:
    // The caller's buffer, borrowed.
    char* m_picked;
};
