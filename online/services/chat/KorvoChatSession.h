#pragma once

// One remote user's one-to-one session with its filters and handlers. The
// client owns the session (and the session its filters); the session handler
// deletes the three handlers.

#include "services/chat/XmppNames.h"

namespace lumora {

class KorvoChatEventHandler;
class KorvoChatStateHandler;
class KorvoChatMessageHandler;

struct KorvoChatSession
{
    MessageSession* session = nullptr;
    MessageEventFilter* eventFilter = nullptr;
    ChatStateFilter* stateFilter = nullptr;
    KorvoChatEventHandler* eventHandler = nullptr;
    KorvoChatStateHandler* stateHandler = nullptr;
    KorvoChatMessageHandler* messageHandler = nullptr;
};

} // namespace lumora
