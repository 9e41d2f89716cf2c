#pragma once

// The online client's whole view of the chat server: signs the player in
// under a fixed resource without a wait that holds the frame (the host is
// looked up off the frame and the connection tried a frame at a time), keeps
// the idle stream alive, finds out when the server stops answering, answers
// subscription requests, makes room objects and turns every event of the
// XMPP library into a call on the chat or the room observer.

#include "services/chat/ChatLiveness.h"
#include "services/chat/XmppNames.h"
#include "services/chat/_KorvoBuddyRequest.h"

#include <gloox/gloox.h>
#include <gloox/mucroom.h>
#include <gloox/presence.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

class ChatConnect;
class ChatConnection;
class KorvoObserver;
class KorvoChatRoom;
class KorvoChatRoomHandler;
class KorvoChatSessionHandler;
class KorvoChatDiscoverHandler;
class LumoraClient;

class KorvoChat : public ConnectionListener, public RosterListener
{
public:
    // Room names (between characters), user JIDs and the room JID of a room
    // message are cut to these lengths; the addresses of a room joined or of
    // a declined invitation are never cut.
    static constexpr int ROOM_JID_MAX = 63;
    static constexpr int USER_JID_MAX = 127;
    static constexpr int MESSAGE_ROOM_JID_MAX = 255;
    static constexpr uint32_t KEEP_ALIVE_MS = 180000;
    // A join the room has not answered after this long is given up.
    static constexpr uint32_t JOIN_TIMEOUT_MS = 18000;
    // A sign-in the server has not completed this long after Login (the
    // connection, the stream, the authentication and the session) is given
    // up, as the player service's requests are.
    static constexpr uint32_t SIGN_IN_TIMEOUT_MS = 18000;
    // What a sign-in given up reports: to the player, as to the screens, a
    // server that answers nothing is one that cannot be reached.
    static constexpr int SIGN_IN_TIMED_OUT = gloox::ConnConnectionRefused;
    // What a session reports whose server stopped answering its pings
    // (ChatLiveness) or taking what the client writes (ChatConnection): the
    // connection is closed, as one the server broke.
    static constexpr int SERVER_SILENT = gloox::ConnIoError;
    static constexpr int CHAT_PORT = 5222;
    static const char* const RESOURCE;

    KorvoChat();
    ~KorvoChat() override;
    KorvoChat(const KorvoChat&) = delete;
    KorvoChat& operator=(const KorvoChat&) = delete;

    int LoadConfig();
    int SetServer(const char* server);
    int SetDomain(const char* domain);
    int SetConferenceDomain(const char* domain);
    int RegisterChatObserver(KorvoObserver* observer);
    int RegisterChatRoomObserver(KorvoObserver* observer);

    // 1 when the TCP connection stood up or is under way (Update goes on with
    // it without waiting); a failure known at once, a refusal or a name
    // without an address, is reported to the chat observer before it
    // returns 0. A client already there is logged out first.
    int Login(const char* user, const char* password);
    void Logout();
    void Update();

    bool IsConnected() const { return m_connected; }
    // Between Login and the session standing up (or the sign-in failing).
    bool IsSigningIn() const { return m_connected && !m_online; }
    bool IsError() const { return m_lastReceiveResult != 0; }
    LumoraClient* GetClient() const { return m_client; }
    const char* GetDomain() const { return m_domain; }
    const char* GetConferenceDomain() const { return m_conferenceDomain; }
    const char* GetServer() const { return m_server; }
    KorvoChatRoomHandler* GetRoomHandler() const { return m_roomHandler; }
    KorvoChatSessionHandler* GetSessionHandler() const { return m_sessionHandler; }

    // Copies the source turning only A..Z to lower case; `room` is the size
    // of the destination, and a longer source is cut.
    static void ToLower(const char* source, char* destination, int room);

    int AcceptBuddyRequest(const char* jid, const char* name, const char* group);
    int RejectBuddyRequest(const char* jid);
    int AddBuddy(const char* jid, const char* name, const char* group, const char* message);
    int RemoveBuddy(const char* jid);
    int AddGroup(const char* ignored, const char* group);
    const std::vector<_KorvoBuddyRequest>& GetPendingBuddyRequests() const { return m_buddyRequests; }

    // Rooms (the caller owns the room; null without a client). Names and
    // nicks stand in the address as the chat's address rules allow
    // (RoomAddress); the room's name is the one players read.
    KorvoChatRoom* CreateChatRoom(const char* name, const char* nick);
    KorvoChatRoom* AcceptRoomInvitation(const char* roomJid, const char* nick);
    int RejectRoomInvitation(const char* roomJid, const char* invitorJid, const char* nick);

    // One-to-one chat and room listing; nothing in the client calls them.
    int SendChatMessage(const char* user, const char* text);
    int ListChatRoom();

    bool ShouldSendKeepAlive() const;
    void SendKeepAliveMessage();

    // A room sent the player's line or its join: the server is asked at
    // once whether it is still there, so that a server gone is found before
    // the join's own time is up and the room blamed.
    void OnAnswerAwaited();

    // Room objects made for this facade enter and leave its list, which the
    // join time-out walks.
    void AddRoom(KorvoChatRoom* room);
    void RemoveRoom(KorvoChatRoom* room);
    // A room of the list still waits for the server's answer to its join, or
    // its loss is still to be reported.
    bool IsRoomPending() const;
    // A room holds lines of the player's that the server never gave back.
    bool HasUnechoedLines() const;
    // The player is not, or no longer, in the room: it is left, and the room
    // observer hears of it on the next Update, outside the library's
    // dispatch, so that the screen may delete the room there.
    void OnRoomLost(KorvoChatRoom* room, int why, const std::string& reason);

    // Reports of the handlers.
    void OnChatMUCInvitation(const JID& room, const JID& from, const std::string& reason, const std::string& body,
                             const std::string& password, bool cont, const std::string& invitorName);
    void OnChatMUCMessage(gloox::MUCRoom* room, const std::string& nick, const std::string& message, bool history,
                          const std::string& when, bool priv);
    void OnChatMUCParticipantPresence(gloox::MUCRoom* room, const gloox::MUCRoomParticipant participant,
                                      gloox::Presence::PresenceType presence);
    void OnChatMUCConfigResult(gloox::MUCRoom* room, bool success, gloox::MUCOperation operation);
    void OnChatMUCInviteDecline(gloox::MUCRoom* room, const JID& invitee, const std::string& reason);
    void OnChatMUCError(gloox::MUCRoom* room, gloox::StanzaError error);
    void OnChatMUCDiscover(const std::string& jid, const std::string& name);
    void OnChatSessionCreated(const std::string& jid);
    void OnChatMessageArrived(const std::string& jid, const std::string& body);

    // The room presence code (1 available, 2 free for chat, 3 away, 4 do not
    // disturb, 5 left) of a library presence; 0 for one that reports nothing.
    static int RoomPresenceCode(gloox::Presence::PresenceType presence);
    // The roster presence in the numbering the screens know (1 available ..
    // 6 unavailable); 0 for one that reports nothing.
    static int RosterPresenceValue(gloox::Presence::PresenceType presence);

    // ConnectionListener
    void onConnect() override;
    void onDisconnect(gloox::ConnectionError e) override;
    bool onTLSConnect(const gloox::CertInfo& info) override;

    // RosterListener
    void handleItemAdded(const JID& jid) override;
    void handleItemSubscribed(const JID& jid) override;
    void handleItemRemoved(const JID& jid) override;
    void handleItemUpdated(const JID& jid) override;
    void handleItemUnsubscribed(const JID& jid) override;
    void handleRoster(const gloox::Roster& roster) override;
    void handleRosterPresence(const gloox::RosterItem& item, const std::string& resource,
                              gloox::Presence::PresenceType presence, const std::string& msg) override;
    void handleSelfPresence(const gloox::RosterItem& item, const std::string& resource,
                            gloox::Presence::PresenceType presence, const std::string& msg) override;
    bool handleSubscriptionRequest(const JID& jid, const std::string& msg) override;
    bool handleUnsubscriptionRequest(const JID& jid, const std::string& msg) override;
    void handleNonrosterPresence(const gloox::Presence& presence) override;
    void handleRosterError(const gloox::IQ& iq) override;

private:
    struct LostRoom
    {
        KorvoChatRoom* room;
        int why;
        std::string reason;
    };

    static void Replace(char*& field, const char* text);
    KorvoChatRoom* FindRoom(const gloox::MUCRoom* room) const;
    bool HoldsRoom(const KorvoChatRoom* room) const;
    void CheckJoins();
    // Looks at the connection under way without waiting; once it stands the
    // library takes it and opens its stream. False when it failed, which
    // the library has reported.
    bool PollConnect();
    bool SignInOverdue() const;
    // Ends a sign-in past its time, or a session whose server stopped
    // answering: the connection still trying, or the stream, is closed, and
    // the observer hears of it as of any connection lost, with `why`.
    void GiveUp(int why);
    void ReportLostRooms();
    static std::string RoomJid(gloox::MUCRoom* room);
    std::vector<_KorvoBuddyRequest>::iterator FindBuddyRequest(const std::string& jid);
    // "user@domain", the user as given, cut to a user JID's length.
    std::string UserJid(const char* user) const;

    KorvoObserver* m_chatObserver = nullptr;
    KorvoObserver* m_roomObserver = nullptr;
    char* m_domain = nullptr;
    char* m_conferenceDomain = nullptr;
    char* m_server = nullptr;
    LumoraClient* m_client = nullptr;
    // The connection between Login and its standing up or failing.
    std::unique_ptr<ChatConnect> m_connect;
    // The connection once it stands, the client's.
    ChatConnection* m_connection = nullptr;
    int m_lastReceiveResult = 0;
    KorvoChatSessionHandler* m_sessionHandler = nullptr;
    KorvoChatRoomHandler* m_roomHandler = nullptr;
    KorvoChatDiscoverHandler* m_discoverHandler = nullptr;
    std::vector<_KorvoBuddyRequest> m_buddyRequests;
    bool m_connected = false;
    // The session stood up (onConnect) since the last Login.
    bool m_online = false;
    uint32_t m_signInTime = 0;
    uint32_t m_lastSendTime = 0;
    // Outlives every client, which holds it for a ping still out.
    ChatLiveness m_liveness;
    std::vector<KorvoChatRoom*> m_rooms;
    std::vector<LostRoom> m_lostRooms;
};

} // namespace lumora
