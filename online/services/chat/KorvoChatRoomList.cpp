/*
 * Owns the rooms through a sorted map; a null key counts as the empty one. Deleting a room also
 * unregisters it from its facade.
 */
#include "services/chat/KorvoChatRoomList.h"

#include "services/chat/KorvoChatRoom.h"

#include <iterator>

namespace lumora {

KorvoChatRoomList::~KorvoChatRoomList()
{
    Clear();
}

int KorvoChatRoomList::Add(const char* key, KorvoChatRoom* room)
{
    m_rooms[key ? key : ""] = room;
    return 1;
}

KorvoChatRoom* KorvoChatRoomList::Find(const char* key) const
{
    auto it = m_rooms.find(key ? key : "");
    return it == m_rooms.end() ? nullptr : it->second;
}

KorvoChatRoom* KorvoChatRoomList::Get(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    // Steps from the first key, so an index shifts when a smaller key is added or removed.
    return std::next(m_rooms.begin(), index)->second;
}

KorvoChatRoom* KorvoChatRoomList::Remove(const char* key)
{
    auto it = m_rooms.find(key ? key : "");
    if (it == m_rooms.end())
        return nullptr;
    delete it->second;
    auto next = m_rooms.erase(it);
    if (m_rooms.empty())
        return nullptr;
    // With keys a, b and c, removing b returns c's room, and removing c wraps round to a's.
    return next == m_rooms.end() ? m_rooms.begin()->second : next->second;
}

void KorvoChatRoomList::Clear()
{
    for (auto& entry : m_rooms)
        delete entry.second;
    m_rooms.clear();
}

} // namespace lumora
