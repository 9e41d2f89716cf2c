#pragma once

// The chat-room invitation screen: for now it queues the invitations that
// arrive before it is shown, newest first, and knows the screen it covers.

#include "client/screens/LumoraState.h"

#include <string>
#include <vector>

class LumoraStateChatInvitation : public LumoraState
{
public:
    LumoraStateChatInvitation(LumoraStateHandler* handler, LumoraState* beneath);
    // Clears the client's pending-invitation slot when it points here.
    ~LumoraStateChatInvitation() override;

    bool PushInvitation(const char* room, const char* name, const char* reason, const char* invitor);
    void SetLastState(LumoraState* state) { m_lastState = state; }
    LumoraState* GetLastState() const { return m_lastState; }

    void SwitchState() override {}
    int State() override { return STATE_CHAT_INVITATION; }
    bool IsProcess() override { return false; }

private:
    LumoraState* m_lastState;
    std::vector<std::string> m_rooms;
};
