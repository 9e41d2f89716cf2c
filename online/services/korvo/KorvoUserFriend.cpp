/*
 * Sends the friend requests and turns the friends reply into records that the screens read by
 * index. Each send method writes a bar-separated text starting with its function id, which the
 * base reads back to know which reply to expect. When that reply succeeds, OnUpdateSuccess refills
 * the list or the count first and tells the observer afterwards. Adding, deleting or confirming a
 * friend leaves the stored list as it was, so a fresh list has to be requested to see the change.
 */
#include "services/korvo/KorvoUserFriend.h"

#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoRequestText.h"


namespace lumora {

namespace {

const int ADD_FRIEND = 59;
const int DELETE_FRIEND = 60;
const int FRIENDS = 61;
const int CONFIRM_FRIEND = 62;
const int FRIENDS_COUNT = 73;

// Rooms of the reply's texts, terminator included; a record is split
// whole, so a long field costs none after it.
const int LANGUAGE_ROOM = 10;
const int AVATAR_TIME_ROOM = 32;
const int AVATAR_ID_ROOM = 64;
const int MESSAGE_ROOM = 256;

} // namespace

int KorvoUserFriend::sendGetUserFriendsCount()
{
    KorvoRequestText text;
    // A null uid is sent as an empty field, since null must not reach %s and the "u" key still
    // needs its value's place.
    text.Add("f|%d|i|%d|u|%s|", FRIENDS_COUNT, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    return Send(FRIENDS_COUNT, text);
}

int KorvoUserFriend::sendGetUserFriends(int a, int c)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|a|%d|c|%d|", FRIENDS, static_cast<int>(m_ggi), m_uid ? m_uid : "", a, c);
    return Send(FRIENDS, text);
}

int KorvoUserFriend::sendAddUserFriend(const char* name, const char* message)
{
    // Refuse calls the observer's failure method before this returns, so the caller may be called
    // back from inside the send.
    if (!name)
        return Refuse(ADD_FRIEND);
    // The message piece has its own room of 256 characters.
    if (message && KV_API_STRLEN(message) + 4 >= MESSAGE_ROOM)
        return Refuse(ADD_FRIEND);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|n|%s|", ADD_FRIEND, static_cast<int>(m_ggi), m_uid ? m_uid : "", name);
    // A null message leaves the "m" piece out altogether, while an empty one is still sent as
    // "m||". By the test above, a length of 251 passes and 252 is refused.
    if (message)
        text.Add("m|%s|", message);
    return Send(ADD_FRIEND, text);
}

int KorvoUserFriend::sendDelUserFriend(const char* name)
{
    if (!name)
        return Refuse(DELETE_FRIEND);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|n|%s|", DELETE_FRIEND, static_cast<int>(m_ggi), m_uid ? m_uid : "", name);
    return Send(DELETE_FRIEND, text);
}

int KorvoUserFriend::sendConfirmUserFriend(const char* name, int accept)
{
    if (!name)
        return Refuse(CONFIRM_FRIEND);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|n|%s|c|%d|", CONFIRM_FRIEND, static_cast<int>(m_ggi), m_uid ? m_uid : "", name,
             accept ? 1 : 0);
    return Send(CONFIRM_FRIEND, text);
}

// Single bounds check behind the indexed getters. The pointer aims into the vector, so it is good
// only until the list is cleared or parsed again.
const KorvoUserFriend::Friend* KorvoUserFriend::At(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_friends.size()))
        return nullptr;
    return &m_friends[static_cast<size_t>(i)];
}

// Text getters give null for an index outside the list and numeric ones give -1. The returned text
// belongs to the record and dies with it, so copy it before the next friends or count reply.
const char* KorvoUserFriend::GetUserNumber(int i) const { return At(i) ? At(i)->userNumber.c_str() : nullptr; }
const char* KorvoUserFriend::GetName(int i) const { return At(i) ? At(i)->name.c_str() : nullptr; }
const char* KorvoUserFriend::GetCountry(int i) const { return At(i) ? At(i)->country.c_str() : nullptr; }
const char* KorvoUserFriend::GetCurrentGame(int i) const { return At(i) ? At(i)->currentGame.c_str() : nullptr; }
const char* KorvoUserFriend::GetCurrentLanguage(int i) const { return At(i) ? At(i)->language.c_str() : nullptr; }
const char* KorvoUserFriend::GetLastUpdateAvatar(int i) const
{
    return At(i) ? At(i)->avatarUpdateTime.c_str() : nullptr;
}
const char* KorvoUserFriend::GetAvatarId(int i) const { return At(i) ? At(i)->avatarId.c_str() : nullptr; }
double KorvoUserFriend::GetReputation(int i) const { return At(i) ? At(i)->reputation : -1.0; }
int KorvoUserFriend::GetBadReputationCount(int i) const { return At(i) ? At(i)->badCount : -1; }
int KorvoUserFriend::GetGoodReputationCount(int i) const { return At(i) ? At(i)->goodCount : -1; }
int KorvoUserFriend::GetState(int i) const { return At(i) ? At(i)->state : -1; }
int KorvoUserFriend::GetTrophy(int i) const { return At(i) ? At(i)->trophies : -1; }
int KorvoUserFriend::GetTotalTrophyScore(int i) const { return At(i) ? At(i)->totalTrophyScore : -1; }

void KorvoUserFriend::clearFriendsList()
{
    m_friends.clear();
    m_count = 0;
}

// Reads the friend count from field 1 and the records from field 3 onwards, each split again on
// '^'. The old list is dropped first, so an empty reply leaves no friends behind.
void KorvoUserFriend::ParseList(const char* text)
{
    clearFriendsList();
    if (!*text)
        return;
    int count = intFieldOf(text, 1, '|');
    // Never more friends than the reply holds; a negative count gives none.
    const int present = FieldCount(text, '|') - 3;
    // In "0|5|0|A|B" there are 5 fields, so present is 2 and the announced 5 drops to 2. With
    // fewer than 3 fields present is negative and the loop does not run.
    if (count > present)
        count = present;
    for (int i = 0; i < count; ++i) {
        const std::string whole = wholeFieldOf(text, i + 3, '|');
        const char* record = whole.c_str();
        Friend f;
        f.userNumber = fieldOf(record, 0, '^', TEXT_ROOM_128);
        f.name = fieldOf(record, 1, '^', TEXT_ROOM_128);
        f.country = fieldOf(record, 2, '^', TEXT_ROOM_128);
        // One '^' field packs three values parted by commas: "4.5,1,9" gives reputation 4.5, 1 bad
        // and 9 good.
        const std::string reputation = wholeFieldOf(record, 3, '^');
        f.reputation = KV_API_ATOF_COUNT(wholeFieldOf(reputation.c_str(), 0, ',').c_str());
        f.badCount = countFieldOf(reputation.c_str(), 1, ',');
        f.goodCount = countFieldOf(reputation.c_str(), 2, ',');
        f.totalTrophyScore = countFieldOf(record, 4, '^');
        f.state = intFieldOf(record, 5, '^');
        f.currentGame = fieldOf(record, 6, '^', TEXT_ROOM_128);
        f.trophies = countFieldOf(record, 7, '^');
        f.language = fieldOf(record, 8, '^', LANGUAGE_ROOM);
        // Field 10 is read ahead of field 9 because the avatar id may have this time built into
        // it. The time stored here keeps its colons; only the composed id has them replaced.
        f.avatarUpdateTime = fieldOf(record, 10, '^', AVATAR_TIME_ROOM);
        char* avatar = NewAvatarId(fieldOf(record, 9, '^', AVATAR_ID_ROOM).c_str(), f.avatarUpdateTime.c_str(),
                                   AVATAR_ID_ROOM);
        f.avatarId = avatar;
        // The string has taken its own copy, so the array that NewAvatarId allocated must be
        // released here.
        delete[] avatar;
        m_friends.push_back(f);
    }
    // Counted from the records stored, so after a list reply the count and the valid indexes agree
    // whatever number was announced.
    m_count = static_cast<int>(m_friends.size());
}

void KorvoUserFriend::OnUpdateSuccess(int id)
{
    const char* text = Rest();
    if (id == FRIENDS) {
        ParseList(text);
    } else if (id == FRIENDS_COUNT) {
        // Clearing also zeroes m_count, so it has to come before the new count is set. After this
        // reply the count may be positive while the list is empty and the indexed getters still
        // find nobody.
        clearFriendsList();
        m_count = countFieldOf(text, 0, '|');
    }
    // Reported last, so an observer that reads the getters in its callback sees the new data.
    ReportSuccess(id, text);
}

} // namespace lumora
