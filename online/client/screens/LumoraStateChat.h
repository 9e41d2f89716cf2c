#pragma once

// The chat screen: for now a screen that can be found on the stack and
// takes the room messages and presences passed to it.

#include "client/screens/LumoraState.h"

namespace lumora {
class KorvoChatRoom;
} // namespace lumora

class LumoraStateChat : public LumoraState
{
public:
    LumoraStateChat(LumoraStateHandler* handler, lumora::KorvoChatRoom*) : LumoraState(handler, true) {}

    // Passed on by whichever screen observes the chat; taken here.
    void OnChatRoomMessage(const char*, const char*, const char*) override {}
    void OnChatRoomPresence(const char*, const char*, int) override {}
    void SwitchState() override {}
    int State() override { return STATE_CHAT; }
    bool IsProcess() override { return false; }
};
