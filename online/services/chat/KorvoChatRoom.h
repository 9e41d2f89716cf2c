#pragma once

// One chat room a screen is in: joins, talks, invites with the player's
// display name, leaves, and keeps the participant list the screen shows.

#include "services/chat/_KorvoChatRoomParticipant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumora {

class KorvoChat;
class MUCRoom;

class KorvoChatRoom
{
public:
    KorvoChatRoom(KorvoChat* chat, const char* jid, const char* name, const char* nick);
    ~KorvoChatRoom();
    KorvoChatRoom(const KorvoChatRoom&) = delete;
    KorvoChatRoom& operator=(const KorvoChatRoom&) = delete;

    // Sends the join; one that cannot go out (no connection, or an address
    // the chat refuses) is reported as lost on the facade's next update.
    void Join();
    // The join went out and the room has not let the player in yet.
    bool IsJoinPending() const { return m_joinPending; }
    uint32_t JoinSentAt() const { return m_joinSentAt; }
    void JoinAnswered() { m_joinPending = false; }
    // The client is going: lets go of it without sending.
    void Unlink();
    // The facade is going: the room keeps its participants only.
    void ForgetChat();
    // Sent only while the room counts as joined.
    int SendChatMessage(const char* text);
    // The player's lines sent that the room has not given back yet, oldest
    // first: those a lost server may never have had. At most
    // UNECHOED_KEPT, the newest.
    static constexpr size_t UNECHOED_KEPT = 32;
    const std::vector<std::string>& UnechoedLines() const { return m_unechoed; }
    // The room gave one of the player's lines back.
    void LineEchoed(const std::string& text);
    void Invite(const char* user, const char* reason, const char* invitorName);
    void Decline(const char* roomJid, const char* invitorJid, const char* nick);
    // Sends the unavailable presence while the chat is connected; otherwise
    // only lets go of the client.
    void Leave();

    void OnParticipantPresence(const char* nick, int code);
    _KorvoChatRoomParticipant* FindParticipant(const char* nick);
    int RemoveParticipant(const char* nick);
    int GetParticipantCount() const { return static_cast<int>(m_participants.size()); }
    _KorvoChatRoomParticipant* GetParticipant(int index);

    const char* GetName() const { return m_name.c_str(); }
    const char* GetJid() const { return m_jid.c_str(); }
    void SetName(const char* name) { m_name = name ? name : ""; }
    MUCRoom* GetRoom() const { return m_room; }

private:
    KorvoChat* m_chat;
    MUCRoom* m_room;
    std::string m_name;
    std::string m_jid;
    std::vector<std::unique_ptr<_KorvoChatRoomParticipant>> m_participants;
    std::vector<std::string> m_unechoed;
    // The address with the nick is one the chat takes.
    bool m_addressValid;
    bool m_joinPending;
    uint32_t m_joinSentAt;
};

} // namespace lumora
