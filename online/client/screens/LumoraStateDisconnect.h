#pragma once

// Shown after three failed keep-alives or network failures in a row, or
// when the chat connection drops: it tells why over the screen it covers,
// and a tap goes back to the sign-in page.

#include "client/screens/LumoraState.h"

class LumoraStateDisconnect : public LumoraState
{
public:
    // The lost connection's text, or that of a sign-in elsewhere (the chat
    // server's own loss reads STRING_CHAT_LOST).
    static constexpr int STRING_DISCONNECTED = 174;
    static constexpr int STRING_SIGNED_IN_ELSEWHERE = 242;

    LumoraStateDisconnect(LumoraStateHandler* handler, LumoraState* covered);

    void HandleEvent(lumora::_event event) override;
    void SwitchState() override {}
    void Paint() override;
    int State() override { return STATE_DISCONNECT; }
    // Never covered by an invitation.
    bool IsProcess() override { return true; }

    LumoraState* GetCovered() const { return m_covered; }

private:
    // The screen under this one, borrowed.
    LumoraState* m_covered;
};
