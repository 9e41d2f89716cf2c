#pragma once

// The one result interface of the online client: every player-service and
// chat result reaches the screen registered last through these calls. Texts
// are borrowed for the call; the text of OnRequestSuccess stays valid until
// the component's next request.

namespace lumora {

class KorvoObserver
{
public:
    KorvoObserver() {}

    virtual void OnMenuItemClicked(int itemId) = 0;
    virtual void OnNetworkError() = 0;
    virtual void OnRequestTimeout(int requestId) = 0;
    virtual void OnRequestSuccess(int requestId, const char* text, int length) = 0;
    virtual void OnRequestFailure(int requestId, int code) = 0;
    virtual void OnChatConnected() = 0;
    virtual void OnChatDisconnect(int error) = 0;
    virtual void OnChatRoster(const char* jid, const char* name, const char* group, int value) = 0;
    virtual void OnChatRosterPresence(const char* jid, const char* name, const char* group, int presence) = 0;
    virtual void OnChatSession(const char* jid) = 0;
    virtual void OnChatMessage(const char* from, const char* body) = 0;
    virtual void OnChatAddBuddy(const char* jid) = 0;
    virtual void OnChatRemoveBuddy(const char* jid) = 0;
    virtual void OnChatBuddyRequest(const char* jid, const char* message) = 0;
    virtual void OnChatRoomInvitation(const char* room, const char* inviter, const char* reason, const char* password,
                                      const char* inviterName) = 0;
    virtual void OnChatRoomMessage(const char* room, const char* nick, const char* body) = 0;
    virtual void OnChatRoomFound(const char* jid, const char* name) = 0;
    virtual void OnChatRoomPresence(const char* room, const char* nick, int presence) = 0;
    virtual void OnChatRoomInvitationDecline(const char* room, const char* invitee, const char* reason) = 0;
    virtual void OnChatRoomConfigResult(const char* room, bool success) = 0;
    // The player is not, or no longer, in the room: the join was refused,
    // could not go out or went unanswered, or the player was put out (why is
    // a RoomLoss of the chat layer; the reason is the room's, often empty).
    // The room object counts as left.
    virtual void OnChatRoomLost(const char* room, int why, const char* reason) = 0;

protected:
    // Not deleted through the interface: screens own themselves.
    ~KorvoObserver() {}
};

} // namespace lumora
