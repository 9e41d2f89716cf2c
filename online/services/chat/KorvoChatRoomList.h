#pragma once

// The chat screen's rooms, owned, in byte-wise ascending order of their keys.

#include <map>
#include <string>

namespace lumora {

class KorvoChatRoom;

class KorvoChatRoomList
{
public:
    KorvoChatRoomList() = default;
    ~KorvoChatRoomList();
    KorvoChatRoomList(const KorvoChatRoomList&) = delete;
    KorvoChatRoomList& operator=(const KorvoChatRoomList&) = delete;

    int Count() const { return static_cast<int>(m_rooms.size()); }
    // An entry already under the key is overwritten without deleting its room.
    int Add(const char* key, KorvoChatRoom* room);
    KorvoChatRoom* Find(const char* key) const;
    KorvoChatRoom* Get(int index) const;
    // Deletes the room under the key; returns the room now in its place (the
    // first when it was the last), null when none is left or the key is unknown.
    KorvoChatRoom* Remove(const char* key);
    void Clear();

private:
    std::map<std::string, KorvoChatRoom*> m_rooms;
};

} // namespace lumora
