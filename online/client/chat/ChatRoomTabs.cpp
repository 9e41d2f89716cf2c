/*
 * Keeps the joined rooms in a list and, under the same JID, their lines and flags in a map; the
 * two must gain and lose entries together. Incoming text goes through AddMessage or AddSystemLine
 * to Append, which measures it once, updates the totals and drops old lines, so SetMeasure belongs
 * before the first line. Joined, Left and CheckShowAvatar keep the flag for two players alone,
 * from which RoomNeedingAvatar picks. m_current and m_currentInfo are plain pointers into this
 * data, renewed by MakeCurrent.
 */
#include "client/chat/ChatRoomTabs.h"

#include "client/chat/ChatColorPrefix.h"
#include "client/graphics/CGLImage.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/chat/RoomAddress.h"

#include <algorithm>
#include <cstdio>
#include <strings.h>

const char* const ChatRoomTabs::SYSTEM_TALKER = "Ombrel";

namespace {

bool sameName(const char* a, const char* b)
{
    return strcasecmp(a ? a : "", b ? b : "") == 0;
}

bool hasParticipant(lumora::KorvoChatRoom* room, const char* nick)
{
    for (int i = 0; i < room->GetParticipantCount(); ++i)
        if (sameName(room->GetParticipant(i)->name.c_str(), nick))
            return true;
    return false;
}

// A fourth name would change nothing: of three different names at least one is missing from any
// room of two, so CheckShowAvatar already answers no.
const size_t GONE_TALKERS_KEPT = 3;

// Drops the front line but first notes its talker, so that CheckShowAvatar can still count someone
// whose lines are gone. The totals shrink by what Append added, which holds only while a stored
// line's talker, text and height stay unchanged. The list must not be empty.
void forgetOldest(ChatRoomTabs::ChatRoomInfo& info)
{
    const ChatRoomTabs::MsgRecord& oldest = info.lines.front();
    const auto same = [&](const std::string& talker) { return sameName(talker.c_str(), oldest.talker.c_str()); };
    const bool known = std::any_of(info.goneTalkers.begin(), info.goneTalkers.end(), same);
    if (oldest.talker != ChatRoomTabs::SYSTEM_TALKER && !known && info.goneTalkers.size() < GONE_TALKERS_KEPT)
        info.goneTalkers.push_back(oldest.talker);
    info.textHeight -= oldest.height;
    info.bytes -= oldest.talker.size() + oldest.text.size();
    info.lines.pop_front();
}

} // namespace

ChatRoomTabs::ChatRoomInfo::ChatRoomInfo() = default;

// Defined here because deleting the picture needs the full CGLImage type, which the header only
// declares.
ChatRoomTabs::ChatRoomInfo::~ChatRoomInfo()
{
    delete avatar;
}

ChatRoomTabs::ChatRoomTabs(const char* ownName) : m_ownName(ownName ? ownName : "") {}

ChatRoomTabs::~ChatRoomTabs()
{
    // Rooms are left while the list can still reach them; after Clear it no longer can.
    for (int i = 0; i < m_rooms.Count(); ++i)
        m_rooms.Get(i)->Leave();
    m_rooms.Clear();
}

void ChatRoomTabs::Add(lumora::KorvoChatRoom* room, const char* welcome)
{
    if (!room)
        return;
    lumora::KorvoChatRoom* old = m_rooms.Find(room->GetJid());
    // Adding the same room object again must not delete it, since it is stored again just below.
    if (old && old != room) {
        // The list overwrites an entry without deleting its room.
        old->Leave();
        delete old;
    }
    m_rooms.Add(room->GetJid(), room);
    // This destroys any earlier data under the JID, to which m_currentInfo may still point.
    // MakeCurrent therefore follows at once, and it needs the new entry in place to find it.
    m_info[room->GetJid()] = std::make_unique<ChatRoomInfo>();
    MakeCurrent(room);
    AddSystemLine(room->GetJid(), welcome);
}

bool ChatRoomTabs::IsInRoom(const char* jid) const
{
    return Find(jid) != nullptr;
}

int ChatRoomTabs::CurrentIndex() const
{
    for (int i = 0; i < m_rooms.Count(); ++i)
        if (m_rooms.Get(i) == m_current)
            return i;
    return -1;
}

lumora::KorvoChatRoom* ChatRoomTabs::Find(const char* jid) const
{
    return jid ? m_rooms.Find(jid) : nullptr;
}

ChatRoomTabs::ChatRoomInfo* ChatRoomTabs::InfoOf(const char* jid)
{
    // A null jid stops here too, so the map lookup never builds a string from null.
    if (!IsInRoom(jid))
        return nullptr;
    auto it = m_info.find(jid);
    return it == m_info.end() ? nullptr : it->second.get();
}

lumora::KorvoChatRoom* ChatRoomTabs::LeaveCurrent()
{
    return m_current ? Remove(m_current->GetJid()) : nullptr;
}

lumora::KorvoChatRoom* ChatRoomTabs::Remove(const char* jid)
{
    lumora::KorvoChatRoom* room = Find(jid);
    if (!room)
        return m_current;
    // A copy, because the JID is still needed while the room is being taken out, and LeaveCurrent
    // passes text obtained from that very room.
    const std::string key = room->GetJid();
    const bool current = room == m_current;
    room->Leave();
    m_info.erase(key);
    lumora::KorvoChatRoom* next = m_rooms.Remove(key.c_str());
    // Until this call m_currentInfo points at the data erased above. Removing another room leaves
    // the current pair untouched.
    if (current)
        MakeCurrent(next);
    return m_current;
}

std::string ChatRoomTabs::NextRoomName() const
{
    for (int d = 1;; ++d) {
        char name[64];
        std::snprintf(name, sizeof name, "%d-%s", d, m_ownName.c_str());
        // Addresses are compared in the form RoomAddress::Node gives, but the readable name is
        // what is returned. For the own name "Ann" the first try is "1-Ann", then "2-Ann".
        const std::string node = lumora::RoomAddress::Node(name);
        bool used = false;
        for (int i = 0; i < m_rooms.Count() && !used; ++i) {
            const std::string jid = m_rooms.Get(i)->GetJid();
            used = jid.compare(0, jid.find('@'), node) == 0;
        }
        if (!used)
            return name;
    }
}

void ChatRoomTabs::TabSpan(int index, float* x, float* width) const
{
    // The current tab counts as 1.75 tabs, so the widths add up to the whole strip. With two tabs
    // and the first current, w is about 125.1: the first spans 136 to about 354.9, the second from
    // there to 480.
    const float w = STRIP_WIDTH / (Count() + 0.75f);
    const int current = CurrentIndex();
    float left = STRIP_X;
    for (int i = 0; i < index; ++i)
        left += i == current ? 1.75f * w : w;
    *x = left;
    *width = index == current ? 1.75f * w : w;
}

int ChatRoomTabs::TabAt(int x) const
{
    for (int i = 0; i < Count(); ++i) {
        float left = 0;
        float width = 0;
        TabSpan(i, &left, &width);
        // The right edge is excluded, so an x on a shared border belongs to the tab on its right.
        if (x >= left && x < left + width)
            return i;
    }
    return -1;
}

bool ChatRoomTabs::Select(int index)
{
    lumora::KorvoChatRoom* room = m_rooms.Get(index);
    if (!room)
        return false;
    MakeCurrent(room);
    return true;
}

bool ChatRoomTabs::AddMessage(const char* jid, const char* talker, const char* text)
{
    ChatRoomInfo* info = InfoOf(jid);
    if (!info || !talker || !*talker)
        return false;
    lumora::KorvoChatRoom* room = Find(jid);
    // A talker who is not among the participants counts as a third person. A message can only
    // clear the flag; CheckShowAvatar is what sets it again.
    if (info->oneToOne && !hasParticipant(room, talker))
        info->oneToOne = false;
    MsgRecord line;
    line.talker = talker;
    line.text = ChatColorPrefix::Read(text, &line.colour);
    line.isFriend = !m_friendsKnown || IsOwnName(talker) || IsFriend(talker);
    Append(*info, std::move(line));
    return true;
}

void ChatRoomTabs::AddSystemLine(const char* jid, const char* text)
{
    ChatRoomInfo* info = InfoOf(jid);
    if (!info)
        return;
    MsgRecord line;
    line.talker = SYSTEM_TALKER;
    line.text = text ? text : "";
    Append(*info, std::move(line));
}

void ChatRoomTabs::Append(ChatRoomInfo& info, MsgRecord line)
{
    line.height = m_measure ? m_measure(line.text) : 0;
    info.textHeight += line.height;
    info.bytes += line.talker.size() + line.text.size();
    info.lines.push_back(std::move(line));
    // The newest line stays even if it alone exceeds the byte bound. One long line may push out
    // several short ones, hence a loop.
    while (info.lines.size() > 1 && (info.lines.size() > MAX_LINES || info.bytes > MAX_LINE_BYTES))
        forgetOldest(info);
}

void ChatRoomTabs::AddSystemLineToAll(const char* text)
{
    for (int i = 0; i < m_rooms.Count(); ++i)
        AddSystemLine(m_rooms.Get(i)->GetJid(), text);
}

void ChatRoomTabs::Joined(const char* jid, const char* nick)
{
    ChatRoomInfo* info = InfoOf(jid);
    if (!info)
        return;
    CheckShowAvatar(jid);
    // In a fuller room no single participant is "the other", so the flag keeps its value; our own
    // arrival says nothing about the other either.
    if (m_friendsKnown && Find(jid)->GetParticipantCount() <= 2 && !IsOwnName(nick))
        info->otherIsFriend = IsFriend(nick);
}

void ChatRoomTabs::Left(const char* jid)
{
    ChatRoomInfo* info = InfoOf(jid);
    if (!info)
        return;
    info->oneToOne = false;
    delete info->avatar;
    // Null lets RoomNeedingAvatar offer the room again once two are alone, and keeps the
    // destructor from deleting the picture twice.
    info->avatar = nullptr;
}

// With fewer than two participants the flag is left as it is. For Ann and Bob, a single line from
// Cid, kept or remembered in goneTalkers, makes it false.
void ChatRoomTabs::CheckShowAvatar(const char* jid)
{
    ChatRoomInfo* info = InfoOf(jid);
    if (!info)
        return;
    lumora::KorvoChatRoom* room = Find(jid);
    const int count = room->GetParticipantCount();
    if (count > 2) {
        info->oneToOne = false;
    } else if (count == 2) {
        bool alone = true;
        for (const MsgRecord& line : info->lines)
            alone = alone && (line.talker == SYSTEM_TALKER || hasParticipant(room, line.talker.c_str()));
        for (const std::string& talker : info->goneTalkers)
            alone = alone && hasParticipant(room, talker.c_str());
        info->oneToOne = alone;
    }
}

std::string ChatRoomTabs::OtherParticipant(const lumora::KorvoChatRoom* room) const
{
    auto* r = const_cast<lumora::KorvoChatRoom*>(room);
    if (!r || r->GetParticipantCount() != 2)
        return "";
    for (int i = 0; i < 2; ++i)
        if (!IsOwnName(r->GetParticipant(i)->name.c_str()))
            return r->GetParticipant(i)->name;
    return "";
}

// The same room comes back on each call until its avatar is set or it stops being two alone.
lumora::KorvoChatRoom* ChatRoomTabs::RoomNeedingAvatar() const
{
    for (int i = 0; i < m_rooms.Count(); ++i) {
        lumora::KorvoChatRoom* room = m_rooms.Get(i);
        auto it = m_info.find(room->GetJid());
        if (it != m_info.end() && it->second->oneToOne && !it->second->avatar && room->GetParticipantCount() == 2)
            return room;
    }
    return nullptr;
}

void ChatRoomTabs::SetFriends(const std::vector<std::string>& names)
{
    const bool wasKnown = m_friendsKnown;
    m_friends = names;
    m_friendsKnown = true;
    // Kept lines are judged again only when the list was unknown, as after ForgetFriends. A list
    // replacing a known one leaves their flags alone, while the loop over the rooms below runs
    // either way.
    if (!wasKnown) {
        // Kept: the own lines turn "not a friend" here, which nothing draws.
        for (auto& entry : m_info)
            for (MsgRecord& line : entry.second->lines)
                line.isFriend = IsFriend(line.talker.c_str()) || line.talker == SYSTEM_TALKER;
    }
    for (int i = 0; i < m_rooms.Count(); ++i) {
        lumora::KorvoChatRoom* room = m_rooms.Get(i);
        ChatRoomInfo* info = InfoOf(room->GetJid());
        const std::string other = OtherParticipant(room);
        if (info && info->oneToOne && room->GetParticipantCount() == 2)
            info->otherIsFriend = IsFriend(other.c_str());
    }
}

bool ChatRoomTabs::IsFriend(const char* name) const
{
    for (const std::string& f : m_friends)
        if (sameName(f.c_str(), name))
            return true;
    return false;
}

bool ChatRoomTabs::IsOwnName(const char* name) const
{
    return sameName(m_ownName.c_str(), name);
}

// Must run after m_info has gained or lost the room's entry, since the data pointer is looked up
// here. Null clears both pointers.
void ChatRoomTabs::MakeCurrent(lumora::KorvoChatRoom* room)
{
    m_current = room;
    auto it = room ? m_info.find(room->GetJid()) : m_info.end();
    m_currentInfo = it == m_info.end() ? nullptr : it->second.get();
}
