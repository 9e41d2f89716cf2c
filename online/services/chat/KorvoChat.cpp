#include "services/chat/KorvoChat.h"

#include "services/chat/ChatConnect.h"
#include "services/chat/ChatConnection.h"
#include "services/chat/DebugOut.h"
#include "services/chat/KorvoChatDiscoverHandler.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/chat/KorvoChatRoomHandler.h"
#include "services/chat/KorvoChatSessionHandler.h"
#include "services/chat/LumoraClient.h"
#include "services/chat/MUCRoom.h"
#include "services/chat/RoomAddress.h"
#include "services/chat/RoomLoss.h"
#include "services/korvo/BrokenPipe.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoConfig.h"
#include "services/korvo/KorvoObserver.h"
#include "services/korvo/Utf8Text.h"

#include <gloox/disco.h>
#include <gloox/rosteritem.h>
#include <gloox/rostermanager.h>

#include <algorithm>


namespace lumora {

const char* const KorvoChat::RESOURCE = "KorvoChat";

namespace {

std::string cut(const std::string& text, int max)
{
    return text.size() > static_cast<size_t>(max) ? text.substr(0, static_cast<size_t>(max)) : text;
}

std::string lowered(const char* text, int max)
{
    std::vector<char> buffer(static_cast<size_t>(max) + 1, 0);
    KorvoChat::ToLower(text, buffer.data(), max + 1);
    return buffer.data();
}

// The room's name: the text before the first "@", the whole text without one.
std::string nameOfRoom(const std::string& jid)
{
    const size_t at = jid.find('@');
    return at == std::string::npos ? jid : jid.substr(0, at);
}

// The library's prepared form of a room address, the text as it is when it
// is none (its join then cannot go out).
std::string preparedRoom(const std::string& jid)
{
    const std::string bare = RoomAddress::Bare(jid.c_str());
    return bare.empty() ? jid : bare;
}

// The library's prepared form of a whole address, the text as it is when it
// is none. The resource keeps its case: in a room that hides real addresses
// the invitor is a nick, and nicks are matched as written.
std::string preparedAddress(const std::string& jid)
{
    const std::string full = RoomAddress::Full(jid.c_str());
    return full.empty() ? jid : full;
}

} // namespace

KorvoChat::KorvoChat()
{
    LoadConfig();
}

KorvoChat::~KorvoChat()
{
    Logout();
    // Rooms that outlive the facade keep their participants only.
    for (KorvoChatRoom* room : m_rooms)
        room->ForgetChat();
    m_rooms.clear();
    delete[] m_domain;
    delete[] m_conferenceDomain;
    delete[] m_server;
}

int KorvoChat::LoadConfig()
{
    KorvoConfig config;
    if (!config.Load("oconf.bar"))
        return 0;
    // A key without a value is ignored.
    const char* value = config.Get("ChatServer");
    if (value && *value)
        SetServer(value);
    value = config.Get("ChatDomian");
    if (value && *value)
        SetDomain(value);
    value = config.Get("ChatRoomDomian");
    if (value && *value)
        SetConferenceDomain(value);
    return 1;
}

void KorvoChat::Replace(char*& field, const char* text)
{
    delete[] field;
    field = text ? KV_API_STRNEW(text) : nullptr;
}

int KorvoChat::SetServer(const char* server)
{
    // An empty server leaves the library to connect to the domain.
    Replace(m_server, server && *server ? server : nullptr);
    return 1;
}

int KorvoChat::SetDomain(const char* domain)
{
    Replace(m_domain, domain);
    return 1;
}

int KorvoChat::SetConferenceDomain(const char* domain)
{
    Replace(m_conferenceDomain, domain);
    return 1;
}

int KorvoChat::RegisterChatObserver(KorvoObserver* observer)
{
    m_chatObserver = observer;
    return 1;
}

int KorvoChat::RegisterChatRoomObserver(KorvoObserver* observer)
{
    m_roomObserver = observer;
    return 1;
}

void KorvoChat::ToLower(const char* source, char* destination, int room)
{
    if (!source || !destination || room <= 0)
        return;
    int i = 0;
    for (; source[i] && i < room - 1; ++i) {
        const char c = source[i];
        destination[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    destination[i] = 0;
}

int KorvoChat::Login(const char* user, const char* password)
{
    if (m_client)
        Logout();
    m_connected = true;
    m_online = false;
    m_liveness.Stop();
    m_lastSendTime = KV_API_GET_TIME();
    m_signInTime = m_lastSendTime;
    m_sessionHandler = new KorvoChatSessionHandler(this);
    m_roomHandler = new KorvoChatRoomHandler(this);
    m_discoverHandler = new KorvoChatDiscoverHandler(this);

    const std::string jid = cut(lowered(user, USER_JID_MAX) + "@" + (m_domain ? m_domain : "") + "/" + RESOURCE,
                                USER_JID_MAX);
    // Port given: the library then looks up the host's address only.
    m_client = new LumoraClient(JID(jid), password ? password : "", CHAT_PORT);
    m_client->setTls(gloox::TLSDisabled);
    m_client->setCompression(false);
    m_client->setPresence(gloox::Presence::Available, 5, gloox::EmptyString);
    if (m_server)
        m_client->setServer(m_server);
    m_client->registerConnectionListener(this);
    m_client->registerMessageSessionHandler(m_sessionHandler, gloox::Message::Chat | gloox::Message::Groupchat);
    // Subscription requests are answered here, not by the library.
    m_client->rosterManager()->registerRosterListener(this, false);
    m_client->registerMUCInvitationHandler(m_roomHandler);
    m_client->disco()->setVersion("Chat", gloox::GLOOX_VERSION, "desktop");
    m_client->disco()->setIdentity("client", "korvo");
    m_client->disco()->registerDiscoHandler(m_discoverHandler);
    m_client->setCACerts(gloox::StringList{"/path/to/cacert.crt"});

    // The trace of host resolution, one line per step, for one host.
    ::KV_DEBUG_OUT("- DNS::resolve** %s\n");
    ::KV_DEBUG_OUT("- DNS::defaultHostMap** \n");
    ::KV_DEBUG_OUT("- DNS::connect\n");
    ::KV_DEBUG_OUT("- DNS::getSocket\n");
    // A server gone away must end in onDisconnect, not a broken-pipe signal.
    IgnoreBrokenPipes();
    // The host is looked up and the connection started off the frame, so
    // that neither a name server nor a host that never answers holds it.
    m_connect = std::make_unique<ChatConnect>(m_client->server(), m_client->port());
    return PollConnect() ? 1 : 0;
}

bool KorvoChat::PollConnect()
{
    switch (m_connect->Poll()) {
    case ChatConnect::TRYING:
        return true;
    case ChatConnect::CONNECTED: {
        auto* connection =
            new ChatConnection(m_client, m_client->logInstance(), m_client->server(), m_client->port());
        connection->setSocket(m_connect->TakeSocket());
        m_connect.reset();
        m_client->setConnectionImpl(connection);
        m_connection = connection;
        // The library's connect() counts a connection handed over already up
        // as started and opens no stream; the connection's own report of
        // standing up does.
        m_client->handleConnect(connection);
        return true;
    }
    case ChatConnect::FAILED:
        break;
    }
    const gloox::ConnectionError error = m_connect->Error();
    m_connect.reset();
    // As the library reports a connect that failed.
    m_client->handleDisconnect(nullptr, error);
    return false;
}

void KorvoChat::Logout()
{
    // A connection still trying is closed.
    m_connect.reset();
    // Rooms still held let go of the client before it goes.
    for (KorvoChatRoom* room : m_rooms)
        room->Unlink();
    m_lostRooms.clear();
    delete m_sessionHandler;
    m_sessionHandler = nullptr;
    delete m_roomHandler;
    m_roomHandler = nullptr;
    delete m_discoverHandler;
    m_discoverHandler = nullptr;
    delete m_client;
    m_client = nullptr;
    m_connection = nullptr;
    m_connected = false;
    m_online = false;
    m_liveness.Stop();
}

void KorvoChat::Update()
{
    // Past its time a sign-in is over: what the server says now is not read.
    if (m_connected && m_client && SignInOverdue())
        GiveUp(SIGN_IN_TIMED_OUT);
    if (m_connected && m_connect)
        PollConnect();
    if (m_connected && m_client && !m_connect) {
        m_lastReceiveResult = m_client->recv(10);
        // An answer read just now counts, and so does any byte; a ping
        // still out after a silence past its time ends the session, as does
        // a server that takes nothing written.
        const uint32_t now = KV_API_GET_TIME();
        if (m_connection && m_connection->LastRead() > 0)
            m_liveness.Heard(now);
        if (m_connected && (m_liveness.Overdue(now) || (m_connection && m_connection->Stuck(now))))
            GiveUp(SERVER_SILENT);
        // A disconnect reported during the receive leaves the stream alone.
        if (m_connected)
            m_liveness.Update(m_client, KV_API_GET_TIME());
        if (m_connected && ShouldSendKeepAlive())
            SendKeepAliveMessage();
        if (m_connected)
            CheckJoins();
    }
    ReportLostRooms();
}

bool KorvoChat::SignInOverdue() const
{
    return !m_online && static_cast<uint32_t>(KV_API_GET_TIME() - m_signInTime) > SIGN_IN_TIMEOUT_MS;
}

// A server gone is found before a join waiting for it is given up.
static_assert(ChatLiveness::ANSWER_WITHIN_MS < KorvoChat::JOIN_TIMEOUT_MS, "a join would blame its room");

void KorvoChat::OnAnswerAwaited()
{
    m_liveness.AskSoon();
    if (m_connected && m_online && m_client && !m_connect)
        m_liveness.Update(m_client, KV_API_GET_TIME());
}

void KorvoChat::GiveUp(int why)
{
    m_connect.reset();
    // The library would report a disconnect of its own making; ours says why.
    m_client->removeConnectionListener(this);
    m_client->disconnect();
    m_client->registerConnectionListener(this);
    onDisconnect(static_cast<gloox::ConnectionError>(why));
}

void KorvoChat::AddRoom(KorvoChatRoom* room)
{
    if (room && !HoldsRoom(room))
        m_rooms.push_back(room);
}

void KorvoChat::RemoveRoom(KorvoChatRoom* room)
{
    m_rooms.erase(std::remove(m_rooms.begin(), m_rooms.end(), room), m_rooms.end());
    m_lostRooms.erase(std::remove_if(m_lostRooms.begin(), m_lostRooms.end(),
                                     [room](const LostRoom& lost) { return lost.room == room; }),
                      m_lostRooms.end());
}

bool KorvoChat::IsRoomPending() const
{
    return !m_lostRooms.empty() ||
           std::any_of(m_rooms.begin(), m_rooms.end(), [](const KorvoChatRoom* room) { return room->IsJoinPending(); });
}

bool KorvoChat::HasUnechoedLines() const
{
    return std::any_of(m_rooms.begin(), m_rooms.end(),
                       [](const KorvoChatRoom* room) { return !room->UnechoedLines().empty(); });
}

bool KorvoChat::HoldsRoom(const KorvoChatRoom* room) const
{
    return std::find(m_rooms.begin(), m_rooms.end(), room) != m_rooms.end();
}

KorvoChatRoom* KorvoChat::FindRoom(const gloox::MUCRoom* room) const
{
    for (KorvoChatRoom* held : m_rooms)
        if (room && held->GetRoom() == room)
            return held;
    return nullptr;
}

void KorvoChat::OnRoomLost(KorvoChatRoom* room, int why, const std::string& reason)
{
    if (!room)
        return;
    room->JoinAnswered();
    for (const LostRoom& lost : m_lostRooms)
        if (lost.room == room)
            return;
    m_lostRooms.push_back(LostRoom{room, why, reason});
}

void KorvoChat::CheckJoins()
{
    const uint32_t now = KV_API_GET_TIME();
    for (KorvoChatRoom* room : m_rooms)
        if (room->IsJoinPending() && static_cast<uint32_t>(now - room->JoinSentAt()) > JOIN_TIMEOUT_MS)
            OnRoomLost(room, ROOM_NO_ANSWER, "");
}

void KorvoChat::ReportLostRooms()
{
    std::vector<LostRoom> lost;
    lost.swap(m_lostRooms);
    for (const LostRoom& entry : lost) {
        // An earlier report may have deleted this room with its screen.
        if (!HoldsRoom(entry.room))
            continue;
        // A room that took the player in, or may still, is left properly.
        entry.room->Leave();
        const std::string jid = entry.room->GetJid();
        if (m_roomObserver)
            m_roomObserver->OnChatRoomLost(jid.c_str(), entry.why, entry.reason.c_str());
    }
}

bool KorvoChat::ShouldSendKeepAlive() const
{
    return static_cast<uint32_t>(KV_API_GET_TIME() - m_lastSendTime) > KEEP_ALIVE_MS;
}

void KorvoChat::SendKeepAliveMessage()
{
    if (m_client)
        m_client->whitespacePing();
    m_lastSendTime = KV_API_GET_TIME();
}

std::vector<_KorvoBuddyRequest>::iterator KorvoChat::FindBuddyRequest(const std::string& jid)
{
    for (auto it = m_buddyRequests.begin(); it != m_buddyRequests.end(); ++it)
        if (it->jid == jid)
            return it;
    return m_buddyRequests.end();
}

int KorvoChat::AcceptBuddyRequest(const char* jid, const char* name, const char* group)
{
    if (!m_client || !jid)
        return 1;
    const JID who(jid);
    m_client->rosterManager()->ackSubscriptionRequest(who, true);
    m_client->rosterManager()->subscribe(who, name ? name : "", gloox::StringList{group ? group : ""},
                                         gloox::EmptyString);
    return 1;
}

int KorvoChat::RejectBuddyRequest(const char* jid)
{
    if (m_client && jid)
        m_client->rosterManager()->ackSubscriptionRequest(JID(jid), false);
    return 1;
}

int KorvoChat::AddBuddy(const char* jid, const char* name, const char* group, const char* message)
{
    if (!jid)
        return 1;
    const std::string n = name ? name : "";
    const std::string g = group ? group : "";
    auto known = FindBuddyRequest(jid);
    if (known != m_buddyRequests.end()) {
        known->name = n;
        known->group = g;
    } else {
        m_buddyRequests.push_back(_KorvoBuddyRequest{jid, n, g});
    }
    if (m_client)
        m_client->rosterManager()->subscribe(JID(jid), n, gloox::StringList{g}, message ? message : "");
    return 1;
}

int KorvoChat::RemoveBuddy(const char* jid)
{
    if (m_client && jid)
        m_client->rosterManager()->remove(JID(jid));
    return 1;
}

int KorvoChat::AddGroup(const char*, const char* group)
{
    // An item without a JID, which the library ignores.
    if (m_client)
        m_client->rosterManager()->add(JID(), "", gloox::StringList{group ? group : ""});
    return 1;
}

KorvoChatRoom* KorvoChat::CreateChatRoom(const char* name, const char* nick)
{
    if (!m_client || !name)
        return nullptr;
    // The name keeps whole characters; the address is never cut, or it
    // would name another room, or no service.
    const std::string whole = name;
    const int length = static_cast<int>(whole.size());
    const std::string kept = length > ROOM_JID_MAX ? whole.substr(0, Utf8CutLength(name, ROOM_JID_MAX)) : whole;
    const std::string node = RoomAddress::Node(kept.c_str());
    const std::string jid = preparedRoom(node + "@" + (m_conferenceDomain ? m_conferenceDomain : ""));
    KorvoChatRoom* room =
        new KorvoChatRoom(this, jid.c_str(), RoomAddress::Shown(node).c_str(), RoomAddress::Nick(nick).c_str());
    room->Join();
    return room;
}

KorvoChatRoom* KorvoChat::AcceptRoomInvitation(const char* roomJid, const char* nick)
{
    if (!m_client || !roomJid)
        return nullptr;
    const std::string jid = preparedRoom(roomJid);
    KorvoChatRoom* room = new KorvoChatRoom(this, jid.c_str(), RoomAddress::Shown(nameOfRoom(jid)).c_str(),
                                            RoomAddress::Nick(nick).c_str());
    room->Join();
    return room;
}

int KorvoChat::RejectRoomInvitation(const char* roomJid, const char* invitorJid, const char* nick)
{
    if (!m_client || !roomJid || !invitorJid)
        return 1;
    // Both addresses whole, prepared as a join prepares them: a cut one names
    // another room or none, and the invitor never hears of the decline.
    const std::string jid = preparedRoom(roomJid);
    const std::string invitor = preparedAddress(invitorJid);
    KorvoChatRoom room(this, jid.c_str(), RoomAddress::Shown(nameOfRoom(jid)).c_str(), nick);
    room.Decline(jid.c_str(), invitor.c_str(), nick);
    return 1;
}

std::string KorvoChat::UserJid(const char* user) const
{
    return cut(std::string(user ? user : "") + "@" + (m_domain ? m_domain : ""), USER_JID_MAX);
}

int KorvoChat::SendChatMessage(const char* user, const char* text)
{
    if (m_sessionHandler)
        m_sessionHandler->SendChatMessage(UserJid(user).c_str(), text ? text : "");
    m_lastSendTime = KV_API_GET_TIME();
    return 1;
}

int KorvoChat::ListChatRoom()
{
    if (m_client && m_discoverHandler)
        m_client->disco()->getDiscoItems(JID(m_conferenceDomain ? m_conferenceDomain : ""), gloox::EmptyString,
                                         m_discoverHandler, 0);
    return 1;
}

std::string KorvoChat::RoomJid(gloox::MUCRoom* room)
{
    return room ? room->name() + "@" + room->service() : std::string();
}

int KorvoChat::RoomPresenceCode(gloox::Presence::PresenceType presence)
{
    switch (presence) {
    case gloox::Presence::Available:
        return 1;
    case gloox::Presence::Chat:
        return 2;
    case gloox::Presence::Away:
    case gloox::Presence::XA:
        return 3;
    case gloox::Presence::DND:
        return 4;
    case gloox::Presence::Unavailable:
        return 5;
    default:
        return 0;
    }
}

int KorvoChat::RosterPresenceValue(gloox::Presence::PresenceType presence)
{
    switch (presence) {
    case gloox::Presence::Available:
        return 1;
    case gloox::Presence::Chat:
        return 2;
    case gloox::Presence::Away:
        return 3;
    case gloox::Presence::DND:
        return 4;
    case gloox::Presence::XA:
        return 5;
    case gloox::Presence::Unavailable:
        return 6;
    default:
        return 0;
    }
}

void KorvoChat::OnChatMUCInvitation(const JID& room, const JID& from, const std::string& reason, const std::string&,
                                    const std::string& password, bool, const std::string& invitorName)
{
    if (m_roomObserver)
        m_roomObserver->OnChatRoomInvitation(room.full().c_str(), from.full().c_str(), reason.c_str(),
                                             password.c_str(), invitorName.c_str());
}

void KorvoChat::OnChatMUCMessage(gloox::MUCRoom* room, const std::string& nick, const std::string& message,
                                 bool history, const std::string&, bool priv)
{
    // The room gives the player's own line back to him: it went through.
    KorvoChatRoom* ours = FindRoom(room);
    if (ours && !history && !priv && room && nick == room->nick())
        ours->LineEchoed(message);
    // History and private messages are reported alike.
    if (m_roomObserver)
        m_roomObserver->OnChatRoomMessage(cut(RoomJid(room), MESSAGE_ROOM_JID_MAX).c_str(), nick.c_str(),
                                          message.c_str());
}

void KorvoChat::OnChatMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                             gloox::Presence::PresenceType presence)
{
    const int code = RoomPresenceCode(presence);
    const std::string nick = participant.nick ? participant.nick->resource() : std::string();
    // The player's own presence: the room took the join in, or put the
    // player out.
    KorvoChatRoom* ours = FindRoom(room);
    const bool self = (participant.flags & gloox::UserSelf) || (room && !nick.empty() && nick == room->nick());
    if (ours && self && code == 5) {
        if (const int why = RoomLossOfRemoval(participant.flags)) {
            OnRoomLost(ours, why, participant.reason);
            return;
        }
    } else if (ours && self && code) {
        ours->JoinAnswered();
    }
    if (code && m_roomObserver)
        m_roomObserver->OnChatRoomPresence(RoomJid(room).c_str(), nick.c_str(), code);
}

void KorvoChat::OnChatMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation)
{
    if (m_roomObserver)
        m_roomObserver->OnChatRoomConfigResult(RoomJid(room).c_str(), success);
}

void KorvoChat::OnChatMUCInviteDecline(gloox::MUCRoom* room, const JID& invitee, const std::string& reason)
{
    if (m_roomObserver)
        m_roomObserver->OnChatRoomInvitationDecline(RoomJid(room).c_str(), invitee.full().c_str(), reason.c_str());
}

void KorvoChat::OnChatMUCError(gloox::MUCRoom* room, gloox::StanzaError error)
{
    // Only a refused join leaves the room unjoined; an error about a message
    // in a room the player is in changes nothing.
    const MUCRoom* library = dynamic_cast<const MUCRoom*>(room);
    KorvoChatRoom* ours = FindRoom(room);
    if (!library || library->joined() || !ours)
        return;
    OnRoomLost(ours, RoomLossOfError(error), "");
}

void KorvoChat::OnChatMUCDiscover(const std::string& jid, const std::string& name)
{
    if (m_roomObserver)
        m_roomObserver->OnChatRoomFound(jid.c_str(), name.c_str());
}

void KorvoChat::OnChatSessionCreated(const std::string& jid)
{
    if (m_chatObserver)
        m_chatObserver->OnChatSession(jid.c_str());
}

void KorvoChat::OnChatMessageArrived(const std::string& jid, const std::string& body)
{
    if (m_chatObserver)
        m_chatObserver->OnChatMessage(jid.c_str(), body.c_str());
}

void KorvoChat::onConnect()
{
    m_online = true;
    m_liveness.Start(KV_API_GET_TIME());
    if (m_chatObserver)
        m_chatObserver->OnChatConnected();
}

void KorvoChat::onDisconnect(gloox::ConnectionError e)
{
    // The library may report one loss twice (a write failing as it answers
    // the server's stream error, then the error): the first report stands.
    if (!m_connected)
        return;
    m_connected = false;
    m_liveness.Stop();
    // The lost connection says it all: no room reports a lost join after it.
    for (KorvoChatRoom* room : m_rooms)
        room->JoinAnswered();
    m_lostRooms.clear();
    if (m_chatObserver)
        m_chatObserver->OnChatDisconnect(e);
}

bool KorvoChat::onTLSConnect(const gloox::CertInfo&)
{
    return true;
}

void KorvoChat::handleItemAdded(const JID&)
{
}

void KorvoChat::handleItemSubscribed(const JID& jid)
{
    if (m_chatObserver)
        m_chatObserver->OnChatAddBuddy(jid.full().c_str());
}

void KorvoChat::handleItemRemoved(const JID& jid)
{
    if (m_chatObserver)
        m_chatObserver->OnChatRemoveBuddy(jid.full().c_str());
}

void KorvoChat::handleItemUpdated(const JID&)
{
}

void KorvoChat::handleItemUnsubscribed(const JID&)
{
}

void KorvoChat::handleRoster(const gloox::Roster&)
{
}

void KorvoChat::handleRosterPresence(const gloox::RosterItem& item, const std::string&,
                                     gloox::Presence::PresenceType presence, const std::string&)
{
    const int value = RosterPresenceValue(presence);
    if (!value || !m_chatObserver)
        return;
    // One report per group, in the item's order; an item in no group reports nothing.
    const std::string jid = item.jidJID().full();
    for (const std::string& group : item.groups())
        m_chatObserver->OnChatRosterPresence(jid.c_str(), item.name().c_str(), group.c_str(), value);
}

void KorvoChat::handleSelfPresence(const gloox::RosterItem&, const std::string&, gloox::Presence::PresenceType,
                                   const std::string&)
{
}

bool KorvoChat::handleSubscriptionRequest(const JID& jid, const std::string& msg)
{
    const std::string bare = jid.bare();
    auto pending = FindBuddyRequest(bare);
    if (pending != m_buddyRequests.end()) {
        const _KorvoBuddyRequest request = *pending;
        m_buddyRequests.erase(pending);
        AcceptBuddyRequest(request.jid.c_str(), request.name.c_str(), request.group.c_str());
        return true;
    }
    if (m_chatObserver)
        m_chatObserver->OnChatBuddyRequest(bare.c_str(), msg.c_str());
    return true;
}

bool KorvoChat::handleUnsubscriptionRequest(const JID&, const std::string&)
{
    return true;
}

void KorvoChat::handleNonrosterPresence(const gloox::Presence&)
{
}

void KorvoChat::handleRosterError(const gloox::IQ&)
{
}

} // namespace lumora
