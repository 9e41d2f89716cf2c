#pragma once

// The requests a sign-in runs before the client is ready, each sent by the
// reply to the previous one: the terms check (98, or none when the accepted
// version is cached), attention (99), friend count (73), message counts (74),
// this game's trophies (86) and the upload of those earned here (85), the
// profile (81) and the avatar when it is not cached (101), the advert (88),
// and at last the chat sign-in. The login screen hands it the replies.

class CLumora;
struct TrophyInfo;

namespace lumora {
class CGLImage;
class KorvoChat;
class KorvoLogin;
class KorvoMessage;
class KorvoUser;
class KorvoUserFriend;
} // namespace lumora

#include <string>

class LoginChain
{
public:
    struct Services
    {
        lumora::KorvoLogin* login = nullptr;
        lumora::KorvoUser* user = nullptr;
        lumora::KorvoMessage* message = nullptr;
        lumora::KorvoUserFriend* friends = nullptr;
        lumora::KorvoChat* chat = nullptr;
        // Holds the advert.
        CLumora* client = nullptr;
        // The service's code of the client's language ("EN", "DE", ...).
        const char* language = "EN";
    };

    // What the screen does after a reply.
    enum Step
    {
        // Not a reply of the chain.
        STEP_NOT_MINE,
        // The next request is out: keep waiting.
        STEP_WAIT,
        // The terms arrived: show them.
        STEP_TERMS,
        // The chat sign-in started: wait for the connection.
        STEP_CHAT
    };

    static constexpr int GCT_ROOM = 128;
    static constexpr int USER_NUMBER_ROOM = 16;
    // Request ids of the chain.
    static constexpr int SIGN_IN = 15;
    static constexpr int TERMS = 98;
    static constexpr int ATTENTION = 99;
    static constexpr int FRIEND_COUNT = 73;
    static constexpr int MESSAGE_COUNT = 74;
    static constexpr int GAME_TROPHIES = 86;
    static constexpr int AWARD_TROPHIES = 85;
    static constexpr int USER_INFO = 81;
    static constexpr int AVATAR = 101;
    static constexpr int ADVERT = 88;
    static constexpr int ADVERT_ATTACHMENT = 89;
    static constexpr int GAME_SCORE = 63;

    explicit LoginChain(const Services& services) : m_services(services) {}
    ~LoginChain();
    LoginChain(const LoginChain&) = delete;
    LoginChain& operator=(const LoginChain&) = delete;

    void SetServices(const Services& services) { m_services = services; }
    // A reply for the account being signed in (the name and password typed).
    Step OnReply(int fid, const char* data, int length, const char* name, const char* password);

    // The terms were accepted while signing in: the version is cached for the
    // name and the chain goes on with attention.
    void ContinueAfterTerms(const char* name);
    // The current version is cached as accepted by the name (a new account).
    void CacheTermsVersion(const char* name) const;
    // The terms were shown because they changed since the account accepted them.
    bool TermsChanged() const { return m_termsChanged; }
    void ClearTermsChanged() { m_termsChanged = false; }
    bool InChain() const { return m_inChain; }

    int GetTimeStamp() const { return m_timeStamp; }
    void SetTimeStamp(int stamp) { m_timeStamp = stamp; }
    const char* GetTermsText() const { return m_termsText ? m_termsText : ""; }
    const char* GetTermsVersion() const { return m_gct; }
    const TrophyInfo* GetTrophies() const { return m_trophies; }
    int GetTrophyCount() const { return m_trophyCount; }

    // The chain's cache files, or false when the service-given part would
    // leave the cache folder: "gcTime_<name>", "<avatar id>" (".png" added
    // by the cache) and "AD-<id>.<type>".
    static bool TermsFileName(const char* user, char* out, int room);
    static bool AvatarFileName(const char* avatarId, char* out, int room);
    static bool AttachmentFileName(int id, const char* type, char* out, int room);

    // Sends the ids of the listed trophies flagged in trophy.sav for the
    // user as awarded, and frees the list; the sum of their values, or -1
    // when nothing was sent (the file bound elsewhere or nothing flagged).
    static int UploadTrophyData(lumora::KorvoUser* user, TrophyInfo*& list, int& count);

    // Reads the "gct" and "un" values of a sign-in reply; true when "gct" was there.
    static bool ReadSignInFields(const char* data, char* gct, int gctRoom, char* number, int numberRoom);
    // Field 1 (the text, new, delete[]) and field 3 (the version) of a terms reply.
    static void ReadTerms(const char* data, char*& text, char* version, int versionRoom);

private:
    Step OnSignedIn(const char* data, const char* name, const char* password);
    Step OnTrophyList(const char* data, int length);
    Step OnUserInfo();
    Step OnAvatar(const char* data, int length);
    Step OnAdvert(const char* data, int length, const char* name, const char* password);
    Step OnAttachment(const char* data, int length, const char* name, const char* password);
    Step StartChat(const char* name, const char* password);
    // "" when no version was cached for the name.
    std::string CachedTermsVersion(const char* name) const;
    // The chain's list uploaded as above.
    int UploadTrophyData();
    void FreeTrophies();

    Services m_services;
    int m_timeStamp = 0;
    char m_gct[GCT_ROOM] = {};
    char* m_termsText = nullptr;
    bool m_termsChanged = false;
    bool m_inChain = false;
    TrophyInfo* m_trophies = nullptr;
    int m_trophyCount = 0;
};
