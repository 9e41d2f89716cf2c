#pragma once

// The room invitations waiting for an answer, newest on top: the one the
// invitation card shows. Each keeps its own copies of its texts.

#include <memory>
#include <string>

class ChatInvitationQueue
{
public:
    // Kept: a 51st invitation is dropped while 50 wait.
    static constexpr int CAPACITY = 50;
    // Longest user name handed to the game for a game invitation.
    static constexpr int USER_NAME_MAX = 15;
    // Rooms whose JID starts so are invitations to play, not to talk.
    static const char* const GAME_ROOM_MARK;

    struct InvitorInfo
    {
        std::string room;
        // The inviter's display name.
        std::string name;
        std::string reason;
        std::string invitor;
    };

    ChatInvitationQueue() = default;

    // False, dropping the invitation, when CAPACITY already wait. Null texts
    // are kept as "".
    bool Push(const char* room, const char* name, const char* reason, const char* invitor);
    // Removes the top invitation; nothing when none waits.
    void Pop();
    // The invitation shown, null when none waits.
    const InvitorInfo* Top() const;
    int Count() const { return m_top + 1; }
    bool IsEmpty() const { return m_top < 0; }
    // Moves every invitation onto `to`, oldest first, so that it shows the
    // same one on top; this queue is left empty. What `to` cannot take is
    // dropped.
    void MoveTo(ChatInvitationQueue& to);

    static bool IsGameInvitation(const char* room);
    // The display name up to its first at sign, cut to USER_NAME_MAX
    // characters, into out (USER_NAME_MAX + 1 bytes).
    static void UserNameOf(const char* name, char* out);
    // The name a card shows for an inviter: the invitation's own name when it
    // has one; else the nick when the inviter is given by its address in the
    // room (rooms that hide real addresses do so); else the user part of the
    // inviter's address.
    static std::string ShownName(const char* room, const char* inviter, const char* inviterName);

private:
    std::unique_ptr<InvitorInfo> m_slots[CAPACITY];
    int m_top = -1;
};
