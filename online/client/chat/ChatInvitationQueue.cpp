/*
 * Holds waiting invitations as a stack in a fixed array, and works out the names shown or passed
 * on for them. m_top is the index of the newest one and -1 when empty; slots above it hold null.
 * Push and Pop move it by one, and Top lends a pointer that ends with the Pop or MoveTo of that
 * entry.
 */
#include "client/chat/ChatInvitationQueue.h"

#include <strings.h>

#include <cstring>

const char* const ChatInvitationQueue::GAME_ROOM_MARK = "-gameinv-";

namespace {

const char* orEmpty(const char* text)
{
    return text ? text : "";
}

} // namespace

bool ChatInvitationQueue::Push(const char* room, const char* name, const char* reason, const char* invitor)
{
    if (m_top >= CAPACITY - 1)
        return false;
    auto info = std::make_unique<InvitorInfo>();
    info->room = orEmpty(room);
    info->name = orEmpty(name);
    info->reason = orEmpty(reason);
    info->invitor = orEmpty(invitor);
    m_slots[++m_top] = std::move(info);
    return true;
}

void ChatInvitationQueue::Pop()
{
    if (m_top < 0)
        return;
    m_slots[m_top--].reset();
}

const ChatInvitationQueue::InvitorInfo* ChatInvitationQueue::Top() const
{
    return m_top < 0 ? nullptr : m_slots[m_top].get();
}

void ChatInvitationQueue::MoveTo(ChatInvitationQueue& to)
{
    for (int i = 0; i <= m_top; ++i) {
        // Going upward from slot 0 keeps the order. Once the target is full, the remaining
        // entries, which are the newest, are destroyed by the reset below.
        if (to.m_top < CAPACITY - 1)
            to.m_slots[++to.m_top] = std::move(m_slots[i]);
        m_slots[i].reset();
    }
    m_top = -1;
}

bool ChatInvitationQueue::IsGameInvitation(const char* room)
{
    return room && std::strncmp(room, GAME_ROOM_MARK, std::strlen(GAME_ROOM_MARK)) == 0;
}

std::string ChatInvitationQueue::ShownName(const char* room, const char* inviter, const char* inviterName)
{
    if (inviterName && *inviterName)
        return inviterName;
    const std::string from = orEmpty(inviter);
    const std::string roomText = orEmpty(room);
    const size_t slash = from.find('/');
    const std::string roomAddress = roomText.substr(0, roomText.find('/'));
    // With room "den@rooms" and inviter "Den@rooms/Ann" the part before the slash matches without
    // regard to case, giving "Ann". An inviter "ann@host/phone" fails the match and gives "ann"
    // below.
    if (slash != std::string::npos && !roomAddress.empty() &&
        strcasecmp(from.substr(0, slash).c_str(), roomAddress.c_str()) == 0)
        return from.substr(slash + 1);
    return from.substr(0, from.find('@'));
}

void ChatInvitationQueue::UserNameOf(const char* name, char* out)
{
    const char* text = orEmpty(name);
    size_t length = std::strcspn(text, "@");
    // The cut counts bytes, and leaves the last of out's 16 for the terminator.
    if (length > static_cast<size_t>(USER_NAME_MAX))
        length = USER_NAME_MAX;
    std::memcpy(out, text, length);
    out[length] = '\0';
}
