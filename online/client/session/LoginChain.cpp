/*
 * Drives a sign-in as a chain of service requests: OnReply picks a handler by request id, and the
 * handler sends the next request and tells the screen what to do meanwhile. OnSignedIn either asks
 * for the terms, where the chain halts until ContinueAfterTerms, or goes straight on to attention.
 * The trophy and avatar steps choose between two requests, so that one of them is out whichever
 * way they go. Both advert replies end in StartChat. The terms version travels in m_gct from the
 * replies to the cache file.
 */
#include "client/session/LoginChain.h"

#include "client/graphics/CGLImage.h"
#include "client/screens/LumoraState.h"
#include "client/screens/TrophyInfo.h"
#include "client/session/AdvertReader.h"
#include "client/text/Base64.h"

#include "client/app/CLumora.h"
#include "client/files/LumoraTrophyFile.h"
#include "services/chat/KorvoChat.h"
#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include <climits>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {
// The advert picture beside the program, not in the cache.
const char ADVERT_PICTURE[] = "ad.png";
// Every message and every row of the message counts.
const int ALL_MESSAGES = -1;
const int MESSAGE_COUNT_ROWS = 1;
// This game's product.
const int THIS_GAME = -1;

// snprintf returns the length the whole text needs, without its terminator, so a result equal to
// the room already means a cut: in 128 bytes, 127 characters fit and 128 are refused.
bool Formatted(int written, int room) { return written >= 0 && written < room; }

// True says only that the file opened; an empty or unreadable one gives true with no bytes.
bool ReadWholeFile(const char* path, std::vector<char>& bytes)
{
    const int file = lumora::KV_API_FILE_OPEN(path, "rb");
    if (!file)
        return false;
    const int length = lumora::KV_API_FILE_GET_LENGTH(file);
    bytes.assign(length > 0 ? static_cast<size_t>(length) : 0, 0);
    const int read = length > 0 ? lumora::KV_API_FILE_READ(bytes.data(), 1, length, file) : 0;
    lumora::KV_API_FILE_CLOSE(file);
    // Shrinks to what was really read, so a short read leaves no zeros at the end.
    bytes.resize(read > 0 ? static_cast<size_t>(read) : 0);
    return true;
}
} // namespace

LoginChain::~LoginChain()
{
    FreeTrophies();
    delete[] m_termsText;
}

bool LoginChain::TermsFileName(const char* user, char* out, int room)
{
    // The name is checked before anything is written, so `out` may be used only after true. A name
    // that would be cut is refused too, since two long names could otherwise share one file.
    return LumoraState::IsCacheName(user) && Formatted(std::snprintf(out, static_cast<size_t>(room), "gcTime_%s", user), room);
}

bool LoginChain::AvatarFileName(const char* avatarId, char* out, int room)
{
    return LumoraState::IsCacheName(avatarId) && Formatted(std::snprintf(out, static_cast<size_t>(room), "%s", avatarId), room);
}

bool LoginChain::AttachmentFileName(int id, const char* type, char* out, int room)
{
    return LumoraState::IsCacheName(type) && Formatted(std::snprintf(out, static_cast<size_t>(room), "AD-%d.%s", id, type), room);
}

// Both rooms must be at least 1, for the terminator. A key that is absent leaves its buffer
// untouched, so the caller clears both first.
bool LoginChain::ReadSignInFields(const char* data, char* gct, int gctRoom, char* number, int numberRoom)
{
    if (!data)
        return false;
    // Starting with one empty field makes a text without bars a single field, and keeps empty
    // ones: "a||b" gives three.
    std::vector<std::string> fields(1);
    for (const char* c = data; *c; ++c) {
        if (*c == '|')
            fields.emplace_back();
        else
            fields.back() += *c;
    }
    // In "x|gct|5|un|42", x is skipped alone, gct takes 5 and un takes 42. A key in the last field
    // has no value and is ignored.
    bool found = false;
    // Keys are followed by their value; anything else is skipped one field at a time.
    for (size_t i = 0; i + 1 < fields.size(); ++i) {
        char* out = fields[i] == "gct" ? gct : fields[i] == "un" ? number : nullptr;
        if (!out)
            continue;
        const int room = out == gct ? gctRoom : numberRoom;
        const size_t copied = std::min(fields[i + 1].size(), static_cast<size_t>(room - 1));
        std::memcpy(out, fields[i + 1].data(), copied);
        out[copied] = '\0';
        found = found || out == gct;
        // Skips the value just taken, so a value spelled "un" is not read as a key.
        ++i;
    }
    return found;
}

void LoginChain::ReadTerms(const char* data, char*& text, char* version, int versionRoom)
{
    // `text` must come in null or as a new[] array, because the terms of an earlier reply are
    // freed here.
    delete[] text;
    text = nullptr;
    lumora::KV_API_PARSE_DATA_NEW(data ? data : "", &text, 1, '|');
    lumora::getValue(data ? data : "", version, 3, '|', versionRoom);
}

LoginChain::Step LoginChain::OnReply(int fid, const char* data, int length, const char* name, const char* password)
{
    // The handlers read data[0] without a null test and rely on this.
    if (!data)
        data = "";
    switch (fid) {
    case SIGN_IN:
        return OnSignedIn(data, name, password);
    case TERMS:
        ReadTerms(data, m_termsText, m_gct, GCT_ROOM);
        return STEP_TERMS;
    case ATTENTION:
        m_services.friends->sendGetUserFriendsCount();
        return STEP_WAIT;
    case FRIEND_COUNT:
        m_services.message->SendGetMessageCount(ALL_MESSAGES, MESSAGE_COUNT_ROWS);
        return STEP_WAIT;
    // Both replies lead to the same next request, the trophy list.
    case MESSAGE_COUNT:
    case GAME_SCORE:
        m_services.user->sendGetGameTrophyList(THIS_GAME);
        return STEP_WAIT;
    case GAME_TROPHIES:
        return OnTrophyList(data, length);
    // Comes only after an upload that sent something; otherwise OnTrophyList asks for the profile
    // itself.
    case AWARD_TROPHIES:
        m_services.user->sendGetUserInfo(nullptr);
        return STEP_WAIT;
    case USER_INFO:
        return OnUserInfo();
    case AVATAR:
        return OnAvatar(data, length);
    case ADVERT:
        return OnAdvert(data, length, name, password);
    case ADVERT_ATTACHMENT:
        return OnAttachment(data, length, name, password);
    default:
        return STEP_NOT_MINE;
    }
}

LoginChain::Step LoginChain::OnSignedIn(const char* data, const char* name, const char* password)
{
    // The password and the user id are handed over before the chain's next request goes out
    // through these services.
    m_services.user->setPassword(password);
    const char* uid = m_services.login->GetUID();
    m_services.user->SetUID(uid);
    m_services.message->SetUID(uid);
    m_services.friends->SetUID(uid);
    m_timeStamp = m_services.login->GetTimeStamp();

    // Read into locals first, so a reply without "gct" leaves the version in m_gct as it was.
    char gct[GCT_ROOM] = {};
    char number[USER_NUMBER_ROOM] = {};
    const bool hasTerms = data[0] && ReadSignInFields(data, gct, GCT_ROOM, number, USER_NUMBER_ROOM);
    if (number[0])
        m_services.user->setUserNumber(number);
    if (hasTerms) {
        std::memcpy(m_gct, gct, sizeof m_gct);
        // No cached file reads as "", so a first sign-in with version "5" asks for the terms just
        // as a cached "4" does. The chain then stops at the terms until they are accepted.
        if (std::strcmp(CachedTermsVersion(name).c_str(), m_gct) != 0) {
            m_termsChanged = true;
            m_services.user->sendGetGeneralCondition(m_services.language);
            return STEP_WAIT;
        }
    }
    // No version given: the terms count as accepted.
    m_inChain = true;
    // A cached version equal to the given one leads here as well.
    m_services.user->sendGetAttention();
    return STEP_WAIT;
}

std::string LoginChain::CachedTermsVersion(const char* name) const
{
    char file[GCT_ROOM];
    char* data = nullptr;
    int length = 0;
    if (!TermsFileName(name, file, sizeof file) || !LumoraState::LoadFileFromLocal(file, data, length))
        return std::string();
    // CacheTermsVersion writes no terminator, so the length alone marks the end of the version.
    std::string version(data, static_cast<size_t>(length));
    delete[] data;
    return version;
}

void LoginChain::CacheTermsVersion(const char* name) const
{
    char file[GCT_ROOM];
    if (TermsFileName(name, file, sizeof file))
        LumoraState::SaveFileToLocal(file, m_gct, static_cast<int>(std::strlen(m_gct)));
}

void LoginChain::ContinueAfterTerms(const char* name)
{
    m_termsChanged = false;
    m_services.user->sendGetAttention();
    // m_gct was passed to ReadTerms with the terms reply, so the version saved is the one
    // belonging to the text shown. The next sign-in compares its "gct" with this file.
    CacheTermsVersion(name);
}

LoginChain::Step LoginChain::OnTrophyList(const char* data, int length)
{
    FreeTrophies();
    m_trophies = processTrophyList(data, length, m_trophyCount);
    // Below zero means no award request went out and no reply to one will carry the chain on, so
    // the profile is requested here. A sum of 0 still counts as sent.
    if (UploadTrophyData() < 0)
        m_services.user->sendGetUserInfo(nullptr);
    return STEP_WAIT;
}

int LoginChain::UploadTrophyData()
{
    return UploadTrophyData(m_services.user, m_trophies, m_trophyCount);
}

// The list is used up on every path, even when no flags load: it is freed and the caller's pointer
// and count are reset, so the chain holds no trophies after OnTrophyList.
int LoginChain::UploadTrophyData(lumora::KorvoUser* user, TrophyInfo*& list, int& count)
{
    unsigned char* flags = CLumora::LoadTrophyData(user->getUserNumber());
    int sum = -1;
    if (flags) {
        std::vector<int> ids;
        // Values come from the service: added wide and held to an int's range, so
        // a sent award never reads as none sent.
        long long values = 0;
        // Flag i stands for the i-th trophy as the service listed them.
        for (int i = 0; i < count && i < lumora::LumoraTrophyFile::FLAG_COUNT; ++i) {
            // Flags 1, 0, 1 over the ids 10, 11, 12 send 10 and 12.
            if (flags[i]) {
                ids.push_back(list[i].id);
                values += list[i].value;
            }
        }
        // Every flag set is sent on every sign-in, also those sent before.
        if (!ids.empty()) {
            user->sendAwardTrophy(ids.data(), static_cast<int>(ids.size()));
            // Two values of 2000000000 add up to 4000000000 and return 2147483647; a total of -5
            // returns 0, not a value taken for "nothing sent".
            sum = static_cast<int>(std::clamp<long long>(values, 0, INT_MAX));
        }
    }
    delete[] flags;
    delete[] list;
    list = nullptr;
    count = 0;
    return sum;
}

void LoginChain::FreeTrophies()
{
    delete[] m_trophies;
    m_trophies = nullptr;
    m_trophyCount = 0;
}

LoginChain::Step LoginChain::OnUserInfo()
{
    const char* avatarId = m_services.user->getAvatarId();
    // Cleared first, because a null image is what decides below that the avatar must be
    // downloaded.
    delete g_pAvatarImage;
    g_pAvatarImage = nullptr;
    char file[AdvertReader::TEXT_ROOM];
    // A null or empty id goes to the loader unchecked. An id that makes no cache name loads
    // nothing and is downloaded.
    if (!avatarId || !avatarId[0])
        g_pAvatarImage = LumoraState::LoadPicFromLocal(avatarId);
    else if (AvatarFileName(avatarId, file, sizeof file))
        g_pAvatarImage = LumoraState::LoadPicFromLocal(file);
    // With a picture at hand the advert is requested at once; otherwise OnAvatar requests it when
    // the download's reply comes.
    if (g_pAvatarImage)
        m_services.user->sendGetAdvRSS(THIS_GAME);
    else
        m_services.user->sendDownloadAvatar(avatarId);
    return STEP_WAIT;
}

LoginChain::Step LoginChain::OnAvatar(const char* data, int length)
{
    delete g_pAvatarImage;
    g_pAvatarImage = nullptr;
    // An empty picture is drawn as the default avatar.
    char file[AdvertReader::TEXT_ROOM];
    const bool named = AvatarFileName(m_services.user->getAvatarId(), file, sizeof file);
    // `file` is filled only when the id made a valid name, so null is passed otherwise.
    g_pAvatarImage = LumoraState::PicFromReply(data, length, named ? file : nullptr);
    m_services.user->sendGetAdvRSS(THIS_GAME);
    return STEP_WAIT;
}

LoginChain::Step LoginChain::OnAdvert(const char* data, int length, const char* name, const char* password)
{
    // An empty reply keeps the advert fields as they were, since Fill would clear them.
    if (length > 0)
        AdvertReader::Fill(m_services.client->GetAdvert(), data);
    std::vector<char> picture;
    // The picture comes from the local file, whatever the reply held. Without that file the
    // client's image is not touched, and the chat sign-in starts all the same.
    if (ReadWholeFile(ADVERT_PICTURE, picture))
        m_services.client->SetAdvertImage(new lumora::CGLImage(picture.data(), static_cast<int>(picture.size())));
    return StartChat(name, password);
}

LoginChain::Step LoginChain::OnAttachment(const char* data, int length, const char* name, const char* password)
{
    // The decoded bytes belong to this method and are freed only after the image and the cache
    // file were made from them.
    unsigned char* bytes = nullptr;
    int size = 0;
    lumora::base64_decode(data, length, bytes, size);
    m_services.client->SetAdvertImage(new lumora::CGLImage(reinterpret_cast<char*>(bytes), size));
    char file[AdvertReader::TEXT_ROOM];
    const CLumora::Advert& advert = m_services.client->GetAdvert();
    // The file name is built from the id and type that Fill stored, so the advert reply must have
    // been read before. A type that makes no valid name skips only the saving.
    if (AttachmentFileName(advert.attachmentId, advert.fileType, file, sizeof file))
        LumoraState::SaveFileToLocal(file, reinterpret_cast<char*>(bytes), size);
    delete[] bytes;
    return StartChat(name, password);
}

LoginChain::Step LoginChain::StartChat(const char* name, const char* password)
{
    // The last step: no handler here follows it, and the screen waits for the chat connection
    // instead.
    m_services.chat->Login(name, password);
    return STEP_CHAT;
}
