#include "services/chat/KorvoChatMessageHandler.h"

#include "services/chat/KorvoChat.h"

namespace lumora {

void KorvoChatMessageHandler::handleMessage(const gloox::Message& msg, MessageSession*)
{
    // Events and chat states come without a body: nothing to tell.
    const std::string& body = msg.body();
    if (body.empty())
        return;
    m_chat->OnChatMessageArrived(msg.from().username() + "@" + msg.from().server(), body);
}

} // namespace lumora
