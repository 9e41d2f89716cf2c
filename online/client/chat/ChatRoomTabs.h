#pragma once

// The chat screen's rooms as tabs: up to eight rooms in JID order, one of
// them current, each with its newest lines measured as they came, whether
// two players are alone in it, and the other one's picture. Owns the rooms
// and leaves them when it goes.

#include "services/chat/KorvoChatRoomList.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace lumora {
class CGLImage;
class KorvoChatRoom;
} // namespace lumora

class ChatRoomTabs
{
public:
    static constexpr int MAX_ROOMS = 8;
    // The talker of the client's own notices; drawn without a bubble.
    static const char* const SYSTEM_TALKER;
    // The tab strip: from x 136, 344 pixels wide, y 19..51.
    static constexpr int STRIP_X = 136;
    static constexpr int STRIP_WIDTH = 344;
    static constexpr int STRIP_TOP = 19;
    static constexpr int STRIP_BOTTOM = 51;
    // A room keeps its newest lines only: at most MAX_LINES, some 150
    // screens to scroll back through, and as many of them as hold
    // MAX_LINE_BYTES of talkers and text, the newest line always. A typed
    // line holds 255 bytes, so the count binds for what players type; the
    // bytes bind for lines as long as a stanza may be, which a flood of
    // them would otherwise pile up in eight rooms.
    static constexpr size_t MAX_LINES = 1000;
    static constexpr size_t MAX_LINE_BYTES = 512 * 1024;

    // The height in pixels of a line's text as the screen shows it.
    using Measure = std::function<int(const std::string& text)>;

    struct MsgRecord
    {
        std::string talker;
        // Without the colour prefix.
        std::string text;
        int colour = 0;
        // The own player, a friend, a notice, or anyone while the friends
        // are not known yet.
        bool isFriend = true;
        // Of the text, measured once as the line came.
        int height = 0;
    };

    struct ChatRoomInfo
    {
        ChatRoomInfo();
        ~ChatRoomInfo();
        ChatRoomInfo(const ChatRoomInfo&) = delete;
        ChatRoomInfo& operator=(const ChatRoomInfo&) = delete;

        // Oldest first.
        std::deque<MsgRecord> lines;
        // The lines' heights summed, and the bytes of their talkers and texts.
        long textHeight = 0;
        size_t bytes = 0;
        // Up to three talkers (none the same but for case) of lines no
        // longer kept: who spoke still tells whether two are alone, and two
        // cannot be three.
        std::vector<std::string> goneTalkers;
        bool oneToOne = true;
        bool otherIsFriend = true;
        // Null until fetched; owned.
        lumora::CGLImage* avatar = nullptr;
    };

    explicit ChatRoomTabs(const char* ownName);
    // Leaves every room and deletes it.
    ~ChatRoomTabs();
    ChatRoomTabs(const ChatRoomTabs&) = delete;
    ChatRoomTabs& operator=(const ChatRoomTabs&) = delete;

    const std::string& OwnName() const { return m_ownName; }
    // Measures each line as it is added; without it lines have no height.
    void SetMeasure(Measure measure) { m_measure = std::move(measure); }

    // Takes the room (under its JID), gives it fresh data opened by the
    // welcome line and makes it current.
    void Add(lumora::KorvoChatRoom* room, const char* welcome);
    int Count() const { return m_rooms.Count(); }
    bool IsFull() const { return Count() >= MAX_ROOMS; }
    bool IsInRoom(const char* jid) const;
    // The room in JID order, null outside.
    lumora::KorvoChatRoom* Room(int index) const { return m_rooms.Get(index); }
    lumora::KorvoChatRoom* Current() const { return m_current; }
    ChatRoomInfo* CurrentInfo() const { return m_currentInfo; }
    int CurrentIndex() const;
    lumora::KorvoChatRoom* Find(const char* jid) const;
    // Null for a room the tabs do not hold.
    ChatRoomInfo* InfoOf(const char* jid);
    // Leaves the current room and forgets it; the next room (wrapping)
    // becomes current and is returned, null when none is left.
    lumora::KorvoChatRoom* LeaveCurrent();
    // Leaves the room and forgets it; when it was current the next room
    // (wrapping) becomes current. Returns the current room, null for none.
    lumora::KorvoChatRoom* Remove(const char* jid);
    // "%d-%s" with the smallest number from 1 whose room address no tab
    // holds (as the chat's address rules compare names).
    std::string NextRoomName() const;

    // The tab under x in the strip, -1 outside: each tab is 344 / (count +
    // 0.75) wide, the current one 1.75 times that.
    int TabAt(int x) const;
    // Left edge and width of a tab as drawn.
    void TabSpan(int index, float* x, float* width) const;
    bool Select(int index);

    // A line from the room, its colour read from the prefix. False (nothing
    // stored) for a room the tabs do not hold or an empty talker.
    bool AddMessage(const char* jid, const char* talker, const char* text);
    void AddSystemLine(const char* jid, const char* text);
    void AddSystemLineToAll(const char* text);
    // After the room took a participant in: who may be shown alone with us,
    // and whether that one is a friend.
    void Joined(const char* jid, const char* nick);
    // After one left: no longer two alone, and the picture goes.
    void Left(const char* jid);
    // With exactly two in the room, whether every line, kept or gone, is
    // theirs or a notice; more than two never are alone.
    void CheckShowAvatar(const char* jid);
    // The other participant of a room of two, "" otherwise.
    std::string OtherParticipant(const lumora::KorvoChatRoom* room) const;
    // The first room in JID order of two alone whose picture is missing.
    lumora::KorvoChatRoom* RoomNeedingAvatar() const;

    bool FriendsKnown() const { return m_friendsKnown; }
    // The friend list arrived: line flags and rooms of two follow it.
    void SetFriends(const std::vector<std::string>& names);
    // The list changed on the service; until it comes again all count as
    // friends.
    void ForgetFriends() { m_friendsKnown = false; }
    bool IsFriend(const char* name) const;
    bool IsOwnName(const char* name) const;

private:
    void MakeCurrent(lumora::KorvoChatRoom* room);
    // Measures the line, keeps it and lets the oldest go past the bounds.
    void Append(ChatRoomInfo& info, MsgRecord line);

    std::string m_ownName;
    Measure m_measure;
    lumora::KorvoChatRoomList m_rooms;
    std::map<std::string, std::unique_ptr<ChatRoomInfo>> m_info;
    lumora::KorvoChatRoom* m_current = nullptr;
    ChatRoomInfo* m_currentInfo = nullptr;
    std::vector<std::string> m_friends;
    bool m_friendsKnown = false;
};
