/*
 * Drives one chat room through the library room it owns, and stays registered with the facade from
 * construction until destruction or ForgetChat. Requests go down to the library room; the answers
 * come back through JoinAnswered, LineEchoed and OnParticipantPresence, which only update local
 * state. A non-null m_room implies a non-null m_chat, because the constructor needs the facade to
 * create the room and ForgetChat clears both. Join, Invite and Leave rely on this and check m_room
 * alone.
 */
#include "services/chat/KorvoChatRoom.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoomHandler.h"
#include "services/chat/LumoraClient.h"
#include "services/chat/MUCRoom.h"
#include "services/chat/RoomLoss.h"
#include "services/korvo/KVApi.h"

#include <gloox/message.h>

#include <algorithm>


namespace lumora {

KorvoChatRoom::KorvoChatRoom(KorvoChat* chat, const char* jid, const char* name, const char* nick)
    : m_chat(chat), m_room(nullptr), m_name(name ? name : ""), m_jid(jid ? jid : ""), m_addressValid(false),
      m_joinPending(false), m_joinSentAt(0)
{
    JID roomJid(m_jid);
    const bool nickValid = roomJid.setResource(nick ? nick : "");
    // A bare server name is a valid JID too, so the room's node and the nick must also be checked
    // for being empty.
    m_addressValid = roomJid && nickValid && !roomJid.username().empty() && !roomJid.resource().empty();
    // Without a client (never signed in) the object only keeps its participants.
    if (LumoraClient* client = chat ? chat->GetClient() : nullptr) {
        KorvoChatRoomHandler* handler = chat->GetRoomHandler();
        m_room = new MUCRoom(client, roomJid, handler, handler);
    }
    if (m_chat)
        m_chat->AddRoom(this);
}

KorvoChatRoom::~KorvoChatRoom()
{
    // Unregistered first, so the facade no longer lists this object while its library room is
    // being deleted.
    if (m_chat)
        m_chat->RemoveRoom(this);
    // The library room leaves by itself when still joined and linked.
    delete m_room;
}

void KorvoChatRoom::Join()
{
    if (!m_room)
        return;
    // Returns before m_joinPending is set: a join that never went out must not count as awaiting
    // an answer.
    if (!m_chat->IsConnected() || !m_addressValid) {
        m_chat->OnRoomLost(this, ROOM_NOT_SENT, "");
        return;
    }
    m_room->join();
    // Flag and time are set before the call to the facade, so they are current if it reads them
    // there.
    m_joinPending = true;
    m_joinSentAt = KV_API_GET_TIME();
    m_chat->OnAnswerAwaited();
}

void KorvoChatRoom::Unlink()
{
    if (m_room)
        m_room->disconnectLeave(gloox::EmptyString);
    m_joinPending = false;
}

void KorvoChatRoom::ForgetChat()
{
    // Must come before the delete: the destructor of a room still joined and linked would send
    // through the client that is going.
    Unlink();
    delete m_room;
    m_room = nullptr;
    m_chat = nullptr;
}

// The result is 1 whether or not the line was sent, so callers cannot tell a dropped line by it.
int KorvoChatRoom::SendChatMessage(const char* text)
{
    if (!m_room || !m_room->joined())
        return 1;
    m_room->send(text ? text : "");
    // Null is recorded as the empty string, just as it was sent. The 33rd unechoed line pushes out
    // the oldest, leaving 32.
    m_unechoed.push_back(text ? text : "");
    if (m_unechoed.size() > UNECHOED_KEPT)
        m_unechoed.erase(m_unechoed.begin());
    if (m_chat)
        m_chat->OnAnswerAwaited();
    return 1;
}

// Takes out only the oldest equal line: after "hi" was sent twice, one echo leaves one "hi"
// waiting. Unknown text changes nothing.
void KorvoChatRoom::LineEchoed(const std::string& text)
{
    const auto sent = std::find(m_unechoed.begin(), m_unechoed.end(), text);
    if (sent != m_unechoed.end())
        m_unechoed.erase(sent);
}

// The user is given without a domain; the facade's is appended. MUCRoom::invite drops the
// invitation unless the room is joined.
void KorvoChatRoom::Invite(const char* user, const char* reason, const char* invitorName)
{
    if (!m_room)
        return;
    std::string invitee = std::string(user ? user : "") + "@" + (m_chat->GetDomain() ? m_chat->GetDomain() : "");
    if (invitee.size() > static_cast<size_t>(KorvoChat::USER_JID_MAX))
        invitee.resize(static_cast<size_t>(KorvoChat::USER_JID_MAX));
    m_room->invite(JID(invitee), reason ? reason : "", false, invitorName ? invitorName : "");
}

// Answers for the room named by roomJid, not for this object's own, so it goes straight through
// the client and works without m_room. The last argument is ignored.
void KorvoChatRoom::Decline(const char* roomJid, const char* invitorJid, const char*)
{
    LumoraClient* client = m_chat ? m_chat->GetClient() : nullptr;
    if (!client || !roomJid || !invitorJid)
        return;
    const JID room(JID(roomJid).bare());
    const JID invitor(invitorJid);
    // A room that hides real addresses names the invitor by its address in
    // the room; the bare form of that is the room itself, which refuses it.
    const JID to = invitor.bare() == room.bare() ? invitor : JID(invitor.bare());
    // Built here: the library's own decline always takes the bare address.
    gloox::Message decline(gloox::Message::Normal, room);
    // The message owns the extension and deletes it.
    decline.addExtension(new gloox::MUCRoom::MUCUser(gloox::MUCRoom::OpDeclineTo, to.full(), gloox::EmptyString));
    client->send(decline);
}

void KorvoChatRoom::Leave()
{
    m_joinPending = false;
    if (!m_room)
        return;
    if (m_chat->IsConnected())
        m_room->leave(gloox::EmptyString);
    else
        m_room->disconnectLeave(gloox::EmptyString);
}

// Code 1 adds a nick or resets its status, 2 to 4 change a known one, 5 removes it, and other
// codes are ignored. Code 1 followed by 3 leaves one entry with status 3; a 3 for an unknown nick
// leaves the list as it was.
void KorvoChatRoom::OnParticipantPresence(const char* nick, int code)
{
    if (!nick)
        return;
    _KorvoChatRoomParticipant* known = FindParticipant(nick);
    switch (code) {
    case 1:
        if (known)
            known->status = 1;
        else
            m_participants.push_back(std::make_unique<_KorvoChatRoomParticipant>(_KorvoChatRoomParticipant{nick, 1}));
        break;
    case 2:
    case 3:
    case 4:
        // Only code 1 ever adds a participant.
        if (known)
            known->status = code;
        break;
    case 5:
        RemoveParticipant(nick);
        break;
    default:
        break;
    }
}

// The entries are held by pointer, so the result survives growth of the list and goes stale only
// once that participant is removed.
_KorvoChatRoomParticipant* KorvoChatRoom::FindParticipant(const char* nick)
{
    if (!nick)
        return nullptr;
    for (auto& participant : m_participants)
        if (participant->name == nick)
            return participant.get();
    return nullptr;
}

// Stopping at the first match is enough, as OnParticipantPresence adds a nick only when it is not
// found. Returns 1 when an entry was deleted, else 0.
int KorvoChatRoom::RemoveParticipant(const char* nick)
{
    if (!nick)
        return 0;
    for (auto it = m_participants.begin(); it != m_participants.end(); ++it) {
        if ((*it)->name == nick) {
            m_participants.erase(it);
            return 1;
        }
    }
    return 0;
}

// Indexes follow the order of arrival, and a removal shifts later ones down: once entry 0 is gone,
// the former 1 answers to 0.
_KorvoChatRoomParticipant* KorvoChatRoom::GetParticipant(int index)
{
    if (index < 0 || index >= GetParticipantCount())
        return nullptr;
    return m_participants[static_cast<size_t>(index)].get();
}

} // namespace lumora
