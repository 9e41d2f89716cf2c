/*
 * Holds the results of many kinds of account request behind one KorvoWebComponent. A send method
 * begins an exchange, the base's Update later takes in the reply, and the two overridden hooks
 * receive its outcome. The inline getters only read members, so they neither start a request nor
 * wait for one, and they show whatever was stored last. The base tracks a single request id and a
 * single reply cursor, so one object carries one exchange at a time, and a screen should read its
 * results after the observer has been told.
 */
#pragma once

// Every account, profile, trophy, avatar, reputation and notice request of
// the player service, and the parsed results the screens read back.

#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoWebComponent.h"

#include <string>
#include <vector>

namespace lumora {

// Single text results are raw char pointers initialised to null, while lists are vectors that
// start empty. Code that reads a text getter before a reply has filled it must therefore be ready
// for null.
class KorvoUser : public KorvoWebComponent
{
public:
    KorvoUser();
    ~KorvoUser() override;

    // Where a send ends in the base's Send, 1 means the exchange was set up, not that the service
    // agreed, and 0 means it was refused and the observer has already been called with the
    // failure. The real outcome comes through a later Update.
    int sendRegister(const char* name, const char* password, const char* email, const char* country, int emailFlag,
                     const char* d, const char* language, const char* udid);
    int sendChangeUserName(const char* name, const char* password, const char* newName);
    int sendChangePassword(const char* name, const char* oldPassword, const char* newPassword, const char* again);
    int sendChangeEmail(const char* u, const char* password, const char* newEmail);
    int sendRetrievalPassword(const char* name);
    int sendGetCountry(const char* u, const char* name, int flag);
    int sendChangeCountry(const char* u, const char* password, const char* newCountry);
    int sendGetUsedApp(const char* u);
    int sendGetUserUID(const char* name);
    int sendGetUserGameList(const char* name, int d, int l);
    int sendGetUserState(const char* name);
    int sendGetUserStoreData(const char* key, const char* name);
    int sendSetUserStoreData(const char* key, const char* data);
    int sendGetReputation(const char* name);
    int sendPointUserReputation(const char* name, int vote);
    int sendGetUserBestScore(const char* name);
    int sendGetUserPhoto(const char* name);
    int sendUploadUserPhoto(const char* avatarId);
    int sendDelUserStoreData(const char* key);
    int sendGetUserTrophy(const char* name);
    int sendSetUserTrophy(int value);
    int sendGetUserInfo(const char* name);
    int sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                           const char* lastName, int sex, const char* birthday);
    int sendGetTrophyIcon(int trophyId);
    int sendAwardTrophy(const int* ids, int count);
    int sendGetGameTrophyList(int productId);
    int sendGetUserGameTrophyList(int productId, const char* name);
    int sendGetAdvRSS(int productId);
    int sendGetAdvAttachment(int a);
    int sendGetGameIcon(int productId);
    int sendGetGeneralCondition(const char* language);
    int sendGetAttention();
    int sendDownloadAvatar(const char* avatarId);
    int sendDelCustomAvatar(const char* avatarId);
    int sendGetAvatarList();

    void setUserNumber(const char* number);
    void setPassword(const char* password);
    // The profile's avatar once the service took a new one.
    void setAvatarId(const char* avatarId);
    // Overwrites the stored total directly, with no request and no range check.
    void setTotalTrophy(int n) { m_totalTrophy = n; }

    // This getter and the other inline text getters hand out the stored pointer itself, not a
    // copy. A caller that needs the text beyond the next change of the member must copy it.
    const char* getUserName() const { return m_userName; }
    // The number is kept as text and converted anew on each call, so it follows m_userNumber
    // without a second field to keep in step.
    int getUserNumber() const { return KV_API_ATOI(m_userNumber); }
    const char* getPassword() const { return m_password; }
    const char* getSuggestedName() const { return m_suggestedName; }
    const char* getEmail() const { return m_email; }
    int getEmailFlag() const { return m_emailFlag; }
    const char* getCountry() const { return m_country; }
    const char* getFirstName() const { return m_firstName; }
    const char* getLastName() const { return m_lastName; }
    int getSex() const { return m_sex; }
    const char* getBirthday() const { return m_birthday; }
    int getOnlineTime() const { return m_onlineTime; }
    int getTotalTrophy() const { return m_totalTrophy; }
    const char* getAvatarId() const { return m_avatarId; }
    const char* getAvatarUpdateTime() const { return m_avatarUpdateTime; }
    double getUserReputation() const { return m_reputation; }
    int getUserBadReputationCount() const { return m_badCount; }
    int getUserGoodReputationCount() const { return m_goodCount; }
    int getUserTrophy() const { return m_userTrophy; }
    int getUserBestScore() const { return m_bestScore; }
    const char* getOtherUserAvatar() const { return m_otherAvatarId; }
    const char* getOtherUserAvatarTime() const { return m_otherAvatarTime; }
    const char* getOtherUserName() const { return m_otherUserName; }
    const char* getUserData() const { return m_userData; }
    const char* getAttention() const { return m_attention; }
    const char* getCurrentGamePID() const { return m_currentGamePid; }
    const char* getCurrentGameName() const { return m_currentGameName; }
    int getCurrentGameTrophy() const { return m_currentGameTrophy; }
    int getCurrentUserState() const { return m_currentUserState; }
    const char* getGameIconData() const { return m_gameIconData; }
    // Points into a fixed array inside the object, so unlike the other text getters it cannot
    // return null; it is an empty string until something is written.
    const char* getGameIconShort() const { return m_gameIconShort; }
    int getGameIconNumber() const { return m_gameIconNumber; }

    // Gives the bound for the index taken by getUserGamePID, getUserGameName and
    // getUserGameTrophy: with 3 games the indexes run from 0 to 2.
    int getNumberUserGameList() const { return static_cast<int>(m_games.size()); }
    const char* getUserGamePID(int i) const;
    const char* getUserGameName(int i) const;
    int getUserGameTrophy(int i) const;
    // Counts the avatar list, which is separate from the game list, so an index valid for one may
    // be out of range for the other.
    int getNumberAvatarList() const { return static_cast<int>(m_avatars.size()); }
    const char* getUserAvatarId(int i) const;
    const char* getUserAvatarUpdateTime(int i) const;
    int getUserAvatarState(int i) const;

protected:
    // The base calls this with the cursor just behind the "s" token, so the unread rest of the
    // reply is the data. Overriding it replaces the base's own report, so the observer hears of a
    // success only if the override passes it on.
    void OnUpdateSuccess(int id) override;
    // Reached with the cursor just behind the "e" token. The base version reads the failure code
    // from the next token, so an override that wants the code has to read it itself or call the
    // base before reading anything else.
    void OnUpdateFailure(int id) override;

private:
    // One row of the game list. The strings own their text, so a pointer taken from one lasts no
    // longer than the row, and changing the vector can move or destroy rows.
    struct Game {
        std::string pid;
        std::string name;
        int trophies = 0;
    };
    // One row of the avatar list, with the same lifetime rule as Game.
    struct Avatar {
        std::string id;
        std::string updateTime;
        int state = 0;
    };

    // Requests of the form "f|id|i|ggi|u|uid" with an optional "|n|name|".
    int SendAboutUser(int id, const char* name);
    // "f|id|i|ggi|u|uid|" or, for a product id other than -1, with "p|pid|".
    int SendForProduct(int id, int productId, bool post);
    // Where a reply's data begins: 2 after "n|name|" (the other user's name
    // is kept), else 0.
    int DataStart(const char* text);
    void ClearProfile();
    void ParseGameList(const char* text, int b);
    void ParseUserState(const char* text, int b);
    void ParseReputation(const char* text, int b);
    void ParsePhoto(const char* text, int b);
    void ParseProfile(const char* text, int b);
    void ParseGameIcon(const char* text);
    void ParseAvatarList(const char* text);

    // Text rather than an int; getUserNumber does the conversion.
    char* m_userNumber = nullptr;
    char* m_userName = nullptr;
    char* m_password = nullptr;
    char* m_suggestedName = nullptr;
    char* m_email = nullptr;
    int m_emailFlag = 0;
    char* m_country = nullptr;
    char* m_firstName = nullptr;
    char* m_lastName = nullptr;
    int m_sex = 0;
    char* m_birthday = nullptr;
    int m_onlineTime = 0;
    int m_totalTrophy = 0;
    std::vector<Game> m_games;
    std::vector<Avatar> m_avatars;
    char* m_currentGamePid = nullptr;
    char* m_currentGameName = nullptr;
    // Starts at -1 where the other counts start at 0, so "nothing read yet" can be told from a
    // game with no trophies.
    int m_currentGameTrophy = -1;
    int m_currentUserState = 0;
    double m_reputation = 0;
    char* m_avatarId = nullptr;
    char* m_avatarUpdateTime = nullptr;
    int m_badCount = 0;
    int m_goodCount = 0;
    int m_userTrophy = 0;
    int m_bestScore = 0;
    // The avatar fields for another user stand apart from m_avatarId and m_avatarUpdateTime, so
    // that looking at someone else need not overwrite the player's own.
    char* m_otherAvatarId = nullptr;
    char* m_otherAvatarTime = nullptr;
    char* m_userData = nullptr;
    char* m_otherUserName = nullptr;
    char* m_gameIconData = nullptr;
    // Room for 7 characters and the terminator; longer text has to be cut before it is stored
    // here.
    char m_gameIconShort[8] = {};
    int m_gameIconNumber = 0;
    char* m_attention = nullptr;
};

} // namespace lumora
