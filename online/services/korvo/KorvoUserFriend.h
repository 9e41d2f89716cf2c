/*
 * Keeps the last friends reply as a vector of records, with a count beside it, and offers them by
 * index. A send method starts a request, the overridden success hook fills the store, and the
 * getters then read it without touching the network.
 */
#pragma once

// The player's friends list as the service returns it, and the requests that
// change it.

#include "services/korvo/KorvoWebComponent.h"

#include <string>
#include <vector>

namespace lumora {

class KorvoUserFriend : public KorvoWebComponent
{
public:
    KorvoUserFriend() {}
    ~KorvoUserFriend() override { clearFriendsList(); }

    int sendGetUserFriendsCount();
    int sendGetUserFriends(int a, int c);
    int sendAddUserFriend(const char* name, const char* message);
    int sendDelUserFriend(const char* name);
    int sendConfirmUserFriend(const char* name, int accept);

    // Equals the number of readable records after a list reply, but after a count-only reply it is
    // just the service's figure, with no records behind it.
    int GetFriendsCount() const { return m_count; }
    const char* GetUserNumber(int i) const;
    const char* GetName(int i) const;
    const char* GetCountry(int i) const;
    const char* GetCurrentGame(int i) const;
    const char* GetCurrentLanguage(int i) const;
    const char* GetLastUpdateAvatar(int i) const;
    const char* GetAvatarId(int i) const;
    double GetReputation(int i) const;
    int GetBadReputationCount(int i) const;
    int GetGoodReputationCount(int i) const;
    int GetState(int i) const;
    int GetTrophy(int i) const;
    int GetTotalTrophyScore(int i) const;
    // Empties the records and the count together, which ends the life of text pointers handed out
    // earlier.
    void clearFriendsList();

protected:
    void OnUpdateSuccess(int id) override;

private:
    struct Friend {
        std::string userNumber;
        std::string name;
        std::string country;
        double reputation = 0;
        int badCount = 0;
        int goodCount = 0;
        int state = 0;
        std::string currentGame;
        int trophies = 0;
        int totalTrophyScore = 0;
        std::string language;
        std::string avatarUpdateTime;
        std::string avatarId;
    };

    void ParseList(const char* text);
    // Null for an index outside the list, which the getters turn into null or -1.
    const Friend* At(int i) const;

    int m_count = 0;
    std::vector<Friend> m_friends;
};

} // namespace lumora
