/*
 * Keeps one record per remote user, whether the user opened the session or SendChatMessage did.
 * Both ways end in SetUp, which attaches the filters and handlers; Release undoes it before a
 * record is reused or the handler goes. Release asks the facade for the client, so the facade must
 * still be usable when this object is destroyed.
 */
#include "services/chat/KorvoChatSessionHandler.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatEventHandler.h"
#include "services/chat/KorvoChatMessageHandler.h"
#include "services/chat/KorvoChatStateHandler.h"
#include "services/chat/LumoraClient.h"

namespace lumora {

namespace {

// The resource a session to a user is opened with.
const char* const SEND_RESOURCE = "chat";
// Goes out as the subject of each message sent here.
const char* const SEND_SUBJECT = "Korvo";

} // namespace

KorvoChatSessionHandler::~KorvoChatSessionHandler()
{
    for (auto& entry : m_sessions)
        Release(entry.second);
    m_sessions.clear();
}

// Records are replaced in place, so the returned pointer lasts as long as this handler, but the
// pointers inside change when a new session takes over.
const KorvoChatSession* KorvoChatSessionHandler::FindSession(const std::string& bareJid) const
{
    auto it = m_sessions.find(bareJid);
    return it == m_sessions.end() ? nullptr : &it->second;
}

// Expects an empty record, since it overwrites the pointers without freeing what they held.
void KorvoChatSessionHandler::SetUp(KorvoChatSession& record, MessageSession* session)
{
    record.session = session;
    record.messageHandler = new KorvoChatMessageHandler(m_chat);
    session->registerMessageHandler(record.messageHandler);
    // The library's event filter asks for all four events (offline,
    // delivered, displayed, composing) by itself.
    record.eventFilter = new MessageEventFilter(session);
    record.eventHandler = new KorvoChatEventHandler(m_chat);
    record.eventFilter->registerMessageEventHandler(record.eventHandler);
    record.stateFilter = new ChatStateFilter(session);
    record.stateHandler = new KorvoChatStateHandler(m_chat);
    record.stateFilter->registerChatStateHandler(record.stateHandler);
}

void KorvoChatSessionHandler::Release(KorvoChatSession& record)
{
    // Disposing of the session deletes its filters too.
    LumoraClient* client = m_chat->GetClient();
    // The session goes first, because it and its filters still point to the handlers deleted next.
    if (client && record.session)
        client->disposeMessageSession(record.session);
    delete record.eventHandler;
    delete record.stateHandler;
    delete record.messageHandler;
    record = KorvoChatSession();
}

void KorvoChatSessionHandler::handleMessageSession(MessageSession* session)
{
    const JID& target = session->target();
    // The resource is left out, so a user's sessions from two devices share one record and the
    // newer takes it.
    const std::string key = target.username() + "@" + target.server();
    auto known = m_sessions.find(key);
    if (known != m_sessions.end()) {
        // A new session of a known user replaces the old one silently.
        Release(known->second);
        SetUp(known->second, session);
        return;
    }
    // The record is filled before the report, so FindSession already gives a complete one during
    // the callback.
    SetUp(m_sessions[key], session);
    m_chat->OnChatSessionCreated(key);
}

void KorvoChatSessionHandler::SendChatMessage(const char* bareJid, const char* text)
{
    LumoraClient* client = m_chat->GetClient();
    if (!client || !bareJid)
        return;
    auto known = m_sessions.find(bareJid);
    if (known == m_sessions.end()) {
        JID to(bareJid);
        to.setResource(SEND_RESOURCE);
        MessageSession* session = new MessageSession(client, to, true, 0);
        // The key is the text as given, so it must have the user@server form handleMessageSession
        // builds, or the same user gets two records. A session opened here is not reported to the
        // facade.
        known = m_sessions.emplace(bareJid, KorvoChatSession()).first;
        SetUp(known->second, session);
    }
    KorvoChatSession& record = known->second;
    // These notices precede the text; the filter sends only events the other side has asked for.
    record.eventFilter->raiseMessageEvent(gloox::MessageEventDisplayed);
    record.eventFilter->raiseMessageEvent(gloox::MessageEventComposing);
    record.stateFilter->setChatState(gloox::ChatStateComposing);
    record.session->send(text ? text : "", SEND_SUBJECT);
}

} // namespace lumora
