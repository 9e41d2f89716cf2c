/*
 * Builds the account, profile, trophy and avatar requests as "key|value" text and turns the
 * replies into member fields. A send method composes its text in a KorvoRequestText and passes it
 * to Send(), or calls Refuse() with the same request id when its arguments are unusable.
 * OnUpdateSuccess() later picks the parser by that id and reports only after the fields are
 * stored, so the observer finds the new values. Owned texts are swapped through replace(), so a
 * pointer to one must not be kept past the next reply that fills it.
 */
#include "services/korvo/KorvoUser.h"

#include "services/korvo/KorvoRequestText.h"

#include <cstring>

namespace lumora {

namespace {

// Request ids. The number sent in the f field is also the one by which OnUpdateSuccess() and
// OnUpdateFailure() tell the replies apart, so the two uses must stay in step.
const int REGISTER = 11;
const int CHANGE_USER_NAME = 14;
const int CHANGE_PASSWORD = 50;
const int CHANGE_EMAIL = 51;
const int RETRIEVE_PASSWORD = 52;
const int GET_COUNTRY = 53;
const int CHANGE_COUNTRY = 54;
const int USED_APP = 57;
const int USER_UID = 58;
const int GAME_LIST = 63;
const int USER_STATE = 64;
const int GET_STORE_DATA = 65;
const int SET_STORE_DATA = 66;
const int REPUTATION = 67;
const int POINT_REPUTATION = 68;
const int BEST_SCORE = 69;
const int USER_PHOTO = 70;
const int UPLOAD_PHOTO = 71;
const int DELETE_STORE_DATA = 72;
const int USER_TROPHY = 79;
const int SET_USER_TROPHY = 80;
const int USER_INFO = 81;
const int UPDATE_USER_INFO = 82;
const int TROPHY_ICON = 84;
const int AWARD_TROPHY = 85;
const int GAME_TROPHY_LIST = 86;
const int USER_GAME_TROPHY_LIST = 87;
const int ADV_RSS = 88;
const int ADV_ATTACHMENT = 89;
const int GAME_ICON = 90;
const int GENERAL_CONDITION = 98;
const int ATTENTION = 99;
const int DOWNLOAD_AVATAR = 101;
const int DELETE_CUSTOM_AVATAR = 102;
const int AVATAR_LIST = 103;

// The registration refusal that suggests another name.
const int NAME_TAKEN = 48;

// Rooms of the reply's texts, terminator included.
const int NAME_ROOM = 16;
// Holds 16 characters and the terminator, one character more than NAME_ROOM allows.
const int SUGGESTED_NAME_ROOM = 17;
const int TEXT_ROOM_64 = 64;
const int GAME_ICON_SHORT_ROOM = 8;
const int TROPHY_LIST_ROOM = 256;
const int DOWNLOAD_ID_ROOM = 64;

// Takes ownership of value, which must come from new[] or be null. It must not be the pointer the
// field already holds, as that would be freed and then kept. A field that was never filled is
// null, and deleting null does nothing.
void replace(char*& field, char* value)
{
    delete[] field;
    field = value;
}

// Reply fields are split at '|' by default; records inside one field pass their own inner
// separator, '^' or ','.
int intField(const char* text, int n, char separator = '|') { return intFieldOf(text, n, separator); }
int countField(const char* text, int n, char separator = '|') { return countFieldOf(text, n, separator); }

// An uploaded picture's composite id goes out as the id before its first "-".
std::string plainAvatarId(const char* id)
{
    // Without a "-" find() returns npos and substr() keeps everything: "123-456" becomes "123",
    // while "123" stays as it is.
    std::string plain = id;
    return plain.substr(0, plain.find('-'));
}

} // namespace

// -1 stands for no current game, the same value ParseUserState() resets to; 0 would be a game
// without trophies.
KorvoUser::KorvoUser() { m_currentGameTrophy = -1; }

KorvoUser::~KorvoUser()
{
    // A new owned char* field has to join this list, or its text leaks with the object.
    for (char** field : {&m_userNumber, &m_userName, &m_password, &m_suggestedName, &m_email, &m_country,
                         &m_firstName, &m_lastName, &m_birthday, &m_currentGamePid, &m_currentGameName, &m_avatarId,
                         &m_avatarUpdateTime, &m_otherAvatarId, &m_otherAvatarTime, &m_userData, &m_otherUserName,
                         &m_gameIconData, &m_attention})
        replace(*field, nullptr);
}

int KorvoUser::sendRegister(const char* name, const char* password, const char* email, const char* country,
                            int emailFlag, const char* d, const char* language, const char* udid)
{
    if (!name || !password || !email || !country)
        return Refuse(REGISTER);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|p|%s|e|%s|c|%s|ef|%d|o|1|l|%s|", REGISTER, static_cast<int>(m_ggi), name, password,
             email, country, emailFlag, language ? language : "");
    // The optional pairs are left out whole when null, whereas a missing language still goes out
    // as an l pair with an empty value.
    if (d)
        text.Add("d|%s|", d);
    if (udid)
        text.Add("udid|%s|", udid);
    // Send() gets the object and not just its characters, so the overflow mark goes along and a
    // text that did not fit can be refused there. For this reason the methods here do not test
    // Fits() themselves.
    return Send(REGISTER, text);
}

int KorvoUser::sendChangeUserName(const char* name, const char* password, const char* newName)
{
    if (!name || !password || !newName)
        return Refuse(CHANGE_USER_NAME);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|p|%s|nu|%s|o|1", CHANGE_USER_NAME, static_cast<int>(m_ggi), name, password, newName);
    return Send(CHANGE_USER_NAME, text);
}

int KorvoUser::sendChangePassword(const char* name, const char* oldPassword, const char* newPassword,
                                  const char* again)
{
    // The null checks come first because strcmp() must not be given null. Two new passwords that
    // differ are refused here, before any text is composed.
    if (!name || !oldPassword || !newPassword || !again || std::strcmp(newPassword, again) != 0)
        return Refuse(CHANGE_PASSWORD);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|p|%s|np|%s|vp|%s|", CHANGE_PASSWORD, static_cast<int>(m_ggi), name, oldPassword,
             newPassword, again);
    return Send(CHANGE_PASSWORD, text);
}

int KorvoUser::sendChangeEmail(const char* u, const char* password, const char* newEmail)
{
    if (!u || !password || !newEmail)
        return Refuse(CHANGE_EMAIL);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|p|%s|ne|%s|", CHANGE_EMAIL, static_cast<int>(m_ggi), u, password, newEmail);
    return Send(CHANGE_EMAIL, text);
}

int KorvoUser::sendRetrievalPassword(const char* name)
{
    if (!name)
        return Refuse(RETRIEVE_PASSWORD);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", RETRIEVE_PASSWORD, static_cast<int>(m_ggi), name);
    return Send(RETRIEVE_PASSWORD, text);
}

int KorvoUser::sendGetCountry(const char* u, const char* name, int flag)
{
    if (!u)
        return Refuse(GET_COUNTRY);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", GET_COUNTRY, static_cast<int>(m_ggi), u);
    if (name)
        text.Add("n|%s|", name);
    text.Add("nf|%d|", flag);
    return Send(GET_COUNTRY, text);
}

int KorvoUser::sendChangeCountry(const char* u, const char* password, const char* newCountry)
{
    if (!u || !password || !newCountry)
        return Refuse(CHANGE_COUNTRY);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|p|%s|nc|%s|", CHANGE_COUNTRY, static_cast<int>(m_ggi), u, password, newCountry);
    return Send(CHANGE_COUNTRY, text);
}

int KorvoUser::sendGetUsedApp(const char* u)
{
    KorvoRequestText text;
    // A null u falls back to m_uid, and to an empty value when that is null too, because %s must
    // not be given a null pointer.
    text.Add("f|%d|i|%d|u|%s|", USED_APP, static_cast<int>(m_ggi), u ? u : (m_uid ? m_uid : ""));
    return Send(USED_APP, text);
}

int KorvoUser::sendGetUserUID(const char* name)
{
    if (!name)
        return Refuse(USER_UID);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|n|%s|", USER_UID, static_cast<int>(m_ggi), m_uid ? m_uid : "", name);
    return Send(USER_UID, text);
}

// Shared by the state, reputation, best score, photo, trophy and info requests, which differ only
// in their id. With USER_STATE and the name "bob" the text starts with f|64 and ends in |n|bob|;
// with a null name it stops after the u value and asks about the player. DataStart() sorts out the
// two matching forms of reply.
int KorvoUser::SendAboutUser(int id, const char* name)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s", id, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    if (name)
        text.Add("|n|%s|", name);
    return Send(id, text);
}

int KorvoUser::sendGetUserGameList(const char* name, int d, int l)
{
    // Zero is accepted for both numbers; only negative ones are refused. A null name is no error
    // and just leaves out the n pair.
    if (d < 0 || l < 0)
        return Refuse(GAME_LIST);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|d|%d|l|%d", GAME_LIST, static_cast<int>(m_ggi), m_uid ? m_uid : "", d, l);
    if (name)
        text.Add("|n|%s|", name);
    return Send(GAME_LIST, text);
}

int KorvoUser::sendGetUserState(const char* name) { return SendAboutUser(USER_STATE, name); }

int KorvoUser::sendGetUserStoreData(const char* key, const char* name)
{
    if (!key)
        return Refuse(GET_STORE_DATA);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|k|%s", GET_STORE_DATA, static_cast<int>(m_ggi), m_uid ? m_uid : "", key);
    if (name)
        text.Add("|n|%s|", name);
    return Send(GET_STORE_DATA, text);
}

int KorvoUser::sendSetUserStoreData(const char* key, const char* data)
{
    if (!key)
        return Refuse(SET_STORE_DATA);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|k|%s|d|%s|", SET_STORE_DATA, static_cast<int>(m_ggi), m_uid ? m_uid : "", key,
             data ? data : "");
    // The last argument asks for a post, which the key lookup above does not. The text is still
    // composed in the same fixed buffer, so the data may only be as long as the other pairs leave
    // room for.
    return Send(SET_STORE_DATA, text, true);
}

int KorvoUser::sendGetReputation(const char* name) { return SendAboutUser(REPUTATION, name); }

int KorvoUser::sendPointUserReputation(const char* name, int vote)
{
    // Only the two votes 1 and 5 exist; values between them, such as 3, are refused along with the
    // rest.
    if (!name || (vote != 1 && vote != 5))
        return Refuse(POINT_REPUTATION);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|n|%s|r|%d|", POINT_REPUTATION, static_cast<int>(m_ggi), m_uid ? m_uid : "", name, vote);
    return Send(POINT_REPUTATION, text);
}

int KorvoUser::sendGetUserBestScore(const char* name) { return SendAboutUser(BEST_SCORE, name); }
int KorvoUser::sendGetUserPhoto(const char* name) { return SendAboutUser(USER_PHOTO, name); }

int KorvoUser::sendUploadUserPhoto(const char* avatarId)
{
    if (!avatarId)
        return Refuse(UPLOAD_PHOTO);
    KorvoRequestText text;
    // The temporary string lives to the end of the full expression, so its c_str() is still valid
    // while Add() formats it.
    text.Add("f|%d|i|%d|u|%s|d|%s|", UPLOAD_PHOTO, static_cast<int>(m_ggi), m_uid ? m_uid : "",
             plainAvatarId(avatarId).c_str());
    return Send(UPLOAD_PHOTO, text, true);
}

int KorvoUser::sendDelUserStoreData(const char* key)
{
    if (!key)
        return Refuse(DELETE_STORE_DATA);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|k|%s|", DELETE_STORE_DATA, static_cast<int>(m_ggi), m_uid ? m_uid : "", key);
    return Send(DELETE_STORE_DATA, text);
}

int KorvoUser::sendGetUserTrophy(const char* name) { return SendAboutUser(USER_TROPHY, name); }

int KorvoUser::sendSetUserTrophy(int value)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|d|%d|", SET_USER_TROPHY, static_cast<int>(m_ggi), m_uid ? m_uid : "", value);
    return Send(SET_USER_TROPHY, text);
}

int KorvoUser::sendGetUserInfo(const char* name) { return SendAboutUser(USER_INFO, name); }

int KorvoUser::sendUpdateUserInfo(const char* email, int emailFlag, const char* country, const char* firstName,
                                  const char* lastName, int sex, const char* birthday)
{
    // For the two numbers -1 means "not given", as null does for the texts. An update that would
    // change nothing is refused, while 0 is a real value and is sent.
    if (!email && !country && !firstName && !lastName && !birthday && emailFlag == -1 && sex == -1)
        return Refuse(UPDATE_USER_INFO);
    KorvoRequestText text;
    // The head ends without a separator and each optional pair brings its own in front, so any
    // selection joins without empty fields: a country "FR" and sex 1 add |country|FR|sex|1.
    text.Add("f|%d|i|%d|u|%s", UPDATE_USER_INFO, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    if (email)
        text.Add("|email|%s", email);
    if (emailFlag != -1)
        text.Add("|email_flag|%d", emailFlag);
    if (country)
        text.Add("|country|%s", country);
    if (firstName)
        text.Add("|firstname|%s", firstName);
    if (lastName)
        text.Add("|lastname|%s", lastName);
    if (sex != -1)
        text.Add("|sex|%d", sex);
    if (birthday)
        text.Add("|birthday|%s|", birthday);
    return Send(UPDATE_USER_INFO, text);
}

int KorvoUser::sendGetTrophyIcon(int trophyId)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|t|%d|", TROPHY_ICON, static_cast<int>(m_ggi), m_uid ? m_uid : "", trophyId);
    return Send(TROPHY_ICON, text);
}

int KorvoUser::sendAwardTrophy(const int* ids, int count)
{
    if (!ids || count <= 0)
        return Refuse(AWARD_TROPHY);
    std::string list;
    // The comma goes before each id but the first, so 3, 5 and 9 become "3,5,9".
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::to_string(ids[i]);
    // The list has a room of its own.
    if (list.size() >= static_cast<size_t>(TROPHY_LIST_ROOM))
        return Refuse(AWARD_TROPHY);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|t|%s|", AWARD_TROPHY, static_cast<int>(m_ggi), m_uid ? m_uid : "", list.c_str());
    return Send(AWARD_TROPHY, text);
}

// A product id of -1 leaves out the p pair; any other value, 0 included, is sent. The caller
// chooses whether the request is a post.
int KorvoUser::SendForProduct(int id, int productId, bool post)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", id, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    if (productId != -1)
        text.Add("p|%d|", productId);
    return Send(id, text, post);
}

int KorvoUser::sendGetGameTrophyList(int productId) { return SendForProduct(GAME_TROPHY_LIST, productId, false); }

int KorvoUser::sendGetUserGameTrophyList(int productId, const char* name)
{
    // Composed here and not through SendForProduct(), which has no n pair. Both filters are
    // optional and independent of each other.
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s", USER_GAME_TROPHY_LIST, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    if (productId != -1)
        text.Add("|p|%d", productId);
    if (name)
        text.Add("|n|%s|", name);
    return Send(USER_GAME_TROPHY_LIST, text);
}

int KorvoUser::sendGetAdvRSS(int productId) { return SendForProduct(ADV_RSS, productId, true); }

int KorvoUser::sendGetAdvAttachment(int a)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|a|%d|", ADV_ATTACHMENT, static_cast<int>(m_ggi), m_uid ? m_uid : "", a);
    return Send(ADV_ATTACHMENT, text);
}

int KorvoUser::sendGetGameIcon(int productId) { return SendForProduct(GAME_ICON, productId, false); }

int KorvoUser::sendGetGeneralCondition(const char* language)
{
    KorvoRequestText text;
    // The terms are asked for before sign-in, with a fixed user.
    text.Add("f|%d|i|%d|u|%s|l|%s|", GENERAL_CONDITION, static_cast<int>(m_ggi), "12345", language ? language : "");
    return Send(GENERAL_CONDITION, text);
}

int KorvoUser::sendGetAttention()
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", ATTENTION, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    return Send(ATTENTION, text);
}

int KorvoUser::sendDownloadAvatar(const char* avatarId)
{
    if (!avatarId)
        return Refuse(DOWNLOAD_AVATAR);
    std::string id = avatarId;
    // The cut to 63 characters comes before the search for "-", so a first "-" further back than
    // that no longer matters.
    if (id.size() >= static_cast<size_t>(DOWNLOAD_ID_ROOM))
        id.resize(DOWNLOAD_ID_ROOM - 1);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|d|%s", DOWNLOAD_AVATAR, static_cast<int>(m_ggi), m_uid ? m_uid : "",
             plainAvatarId(id.c_str()).c_str());
    return Send(DOWNLOAD_AVATAR, text);
}

int KorvoUser::sendDelCustomAvatar(const char* avatarId)
{
    if (!avatarId)
        return Refuse(DELETE_CUSTOM_AVATAR);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|d|%s", DELETE_CUSTOM_AVATAR, static_cast<int>(m_ggi), m_uid ? m_uid : "", avatarId);
    return Send(DELETE_CUSTOM_AVATAR, text);
}

int KorvoUser::sendGetAvatarList()
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s", AVATAR_LIST, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    return Send(AVATAR_LIST, text);
}

// The new text is made before replace() frees the old one, so a setter may be given the field's
// own current text.
void KorvoUser::setUserNumber(const char* number) { replace(m_userNumber, KV_API_STRNEW(number)); }
void KorvoUser::setPassword(const char* password) { replace(m_password, KV_API_STRNEW(password)); }
void KorvoUser::setAvatarId(const char* avatarId) { replace(m_avatarId, KV_API_STRNEW(avatarId)); }

// The pointer belongs to m_games and is good until the next game list reply is parsed. An index
// outside the list gives null here and -1 from getUserGameTrophy(), so callers can tell it from a
// game with no trophies.
const char* KorvoUser::getUserGamePID(int i) const
{
    return i >= 0 && i < getNumberUserGameList() ? m_games[static_cast<size_t>(i)].pid.c_str() : nullptr;
}
const char* KorvoUser::getUserGameName(int i) const
{
    return i >= 0 && i < getNumberUserGameList() ? m_games[static_cast<size_t>(i)].name.c_str() : nullptr;
}
int KorvoUser::getUserGameTrophy(int i) const
{
    return i >= 0 && i < getNumberUserGameList() ? m_games[static_cast<size_t>(i)].trophies : -1;
}
const char* KorvoUser::getUserAvatarId(int i) const
{
    return i >= 0 && i < getNumberAvatarList() ? m_avatars[static_cast<size_t>(i)].id.c_str() : nullptr;
}
const char* KorvoUser::getUserAvatarUpdateTime(int i) const
{
    return i >= 0 && i < getNumberAvatarList() ? m_avatars[static_cast<size_t>(i)].updateTime.c_str() : nullptr;
}
int KorvoUser::getUserAvatarState(int i) const
{
    return i >= 0 && i < getNumberAvatarList() ? m_avatars[static_cast<size_t>(i)].state : -1;
}

// Returns the index of the first data field, which the parsers take as b. A reply "n|bob|..." is
// about another user: the name is kept and the data starts at 2. Otherwise it starts at 0, and
// m_otherUserName stays null because it was cleared first. Call it once per reply, before reading
// any data.
int KorvoUser::DataStart(const char* text)
{
    replace(m_otherUserName, nullptr);
    // The marker is the whole field: a name or key such as "nina" is data.
    if (!fieldIs(text, 0, '|', "n"))
        return 0;
    m_otherUserName = NewField(text, 1, '|', NAME_ROOM);
    return 2;
}

void KorvoUser::ParseGameList(const char* text, int b)
{
    m_games.clear();
    // Only the records the reply holds, from b on.
    const int count = FieldCount(text, '|') - b;
    // With b = 2, "n|bob|12^Chess^3|15^Golf^0" has four fields and gives two games, the first with
    // pid "12", name "Chess" and 3 trophies. A count of zero or less leaves the list empty.
    for (int i = 0; i < count; ++i) {
        const std::string record = wholeFieldOf(text, b + i, '|');
        Game game;
        game.pid = fieldOf(record.c_str(), 0, '^', TEXT_ROOM_128);
        game.name = fieldOf(record.c_str(), 1, '^', TEXT_ROOM_128);
        game.trophies = countField(record.c_str(), 2, '^');
        m_games.push_back(game);
    }
}

// Everything is reset first, so that the early returns below cannot leave the game of an earlier
// reply standing.
void KorvoUser::ParseUserState(const char* text, int b)
{
    replace(m_currentGamePid, nullptr);
    replace(m_currentGameName, nullptr);
    m_currentGameTrophy = -1;
    m_currentUserState = 0;
    if (!fieldIs(text, b, '|', "t"))
        return;
    // The value is turned round: "t|1" stores state 0 and ends the parse, while "t|0|a|12^Chess^3"
    // stores state 1 and goes on to the game.
    m_currentUserState = intField(text, b + 1) != 1 ? 1 : 0;
    if (!m_currentUserState || !fieldIs(text, b + 2, '|', "a"))
        return;
    const std::string game = wholeFieldOf(text, b + 3, '|');
    m_currentGamePid = NewField(game.c_str(), 0, '^', TEXT_ROOM_128);
    m_currentGameName = NewField(game.c_str(), 1, '^', TEXT_ROOM_128);
    m_currentGameTrophy = countField(game.c_str(), 2, '^');
}

void KorvoUser::ParseReputation(const char* text, int b)
{
    // The field is taken out whole before it is split at ',', so the split cannot run on into
    // later fields. In "80,2,9" the bad count is 2 and the good count 9.
    const std::string values = wholeFieldOf(text, b, '|');
    m_reputation = KV_API_ATOF_COUNT(wholeFieldOf(values.c_str(), 0, ',').c_str());
    m_badCount = countField(values.c_str(), 1, ',');
    m_goodCount = countField(values.c_str(), 2, ',');
}

void KorvoUser::ParsePhoto(const char* text, int b)
{
    // About the player: id at 1, time at 3; about another user: at 3 and 5.
    const std::string id = fieldOf(text, b + 1, '|', TEXT_ROOM_64);
    const std::string time = fieldOf(text, b + 3, '|', TEXT_ROOM_64);
    char* composite = NewAvatarId(id.c_str(), time.c_str(), TEXT_ROOM_64);
    // b is 0 just when DataStart() found no n pair, so another user's picture never replaces the
    // player's own. Exactly one branch takes ownership of composite.
    if (b == 0) {
        replace(m_avatarId, composite);
        replace(m_avatarUpdateTime, KV_API_STRNEW(time.c_str()));
    } else {
        replace(m_otherAvatarId, composite);
        replace(m_otherAvatarTime, KV_API_STRNEW(time.c_str()));
    }
}

// The password is left alone, since a profile reply does not carry one and nothing would fill it
// again.
void KorvoUser::ClearProfile()
{
    for (char** field : {&m_userNumber, &m_userName, &m_email, &m_country, &m_avatarId, &m_avatarUpdateTime,
                         &m_firstName, &m_lastName, &m_birthday})
        replace(*field, nullptr);
    m_emailFlag = 0;
    m_reputation = 0;
    m_sex = 0;
    m_onlineTime = 0;
    m_totalTrophy = 0;
}

// The player's own profile and another user's land in the same fields; m_otherUserName, settled by
// DataStart() before this call, tells which one they hold.
void KorvoUser::ParseProfile(const char* text, int b)
{
    ClearProfile();
    // Keys and values alternate, so the values sit at odd offsets from b. The keys are not
    // checked, which makes the order fixed: the user name is field 3 of the player's own reply and
    // field 5 when an n pair leads.
    m_userNumber = NewField(text, b + 1, '|', NAME_ROOM);
    m_userName = NewField(text, b + 3, '|', NAME_ROOM);
    m_email = NewField(text, b + 5, '|', TEXT_ROOM_128);
    m_emailFlag = intField(text, b + 7) ? 1 : 0;
    m_country = NewField(text, b + 9, '|', TEXT_ROOM_128);
    const std::string avatar = fieldOf(text, b + 11, '|', TEXT_ROOM_128);
    m_avatarUpdateTime = NewField(text, b + 13, '|', TEXT_ROOM_128);
    m_reputation = countField(text, b + 15);
    m_firstName = NewField(text, b + 17, '|', TEXT_ROOM_128);
    m_lastName = NewField(text, b + 19, '|', TEXT_ROOM_128);
    m_sex = intField(text, b + 21) ? 1 : 0;
    m_birthday = NewField(text, b + 23, '|', TEXT_ROOM_128);
    m_onlineTime = countField(text, b + 25);
    m_totalTrophy = countField(text, b + 27);
    // Comes after the other fields because the composite id needs the update time from b + 13 as
    // well as the plain id from b + 11.
    m_avatarId = NewAvatarId(avatar.c_str(), m_avatarUpdateTime, TEXT_ROOM_128);
}

void KorvoUser::ParseGameIcon(const char* text)
{
    // Starting from null means replace() gets a defined pointer even if the call stores nothing.
    char* data = nullptr;
    KV_API_PARSE_DATA_NEW(text, &data, 1, '|');
    replace(m_gameIconData, data);
    getValue(text, m_gameIconShort, 3, '|', GAME_ICON_SHORT_ROOM);
    m_gameIconNumber = intField(text, 5);
}

void KorvoUser::ParseAvatarList(const char* text)
{
    m_avatars.clear();
    const int count = FieldCount(text, '|');
    for (int i = 0; i < count; ++i) {
        const std::string entry = wholeFieldOf(text, i, '|');
        Avatar avatar;
        // The time is read before the id, although it comes second in the entry, because
        // NewAvatarId() combines the two.
        avatar.updateTime = fieldOf(entry.c_str(), 1, '^', TEXT_ROOM_128);
        avatar.state = intField(entry.c_str(), 2, '^');
        char* id = NewAvatarId(fieldOf(entry.c_str(), 0, '^', TEXT_ROOM_128).c_str(), avatar.updateTime.c_str(),
                               TEXT_ROOM_128);
        avatar.id = id;
        // The std::string has its own copy by now, so the new[] text is freed here.
        delete[] id;
        m_avatars.push_back(avatar);
    }
}

void KorvoUser::OnUpdateSuccess(int id)
{
    const char* text = Rest();
    switch (id) {
    case GET_COUNTRY:
        replace(m_country, NewField(text, 1, '|', TEXT_ROOM_128));
        break;
    case GAME_LIST:
        ParseGameList(text, DataStart(text));
        break;
    case USER_STATE:
        ParseUserState(text, DataStart(text));
        break;
    case GET_STORE_DATA: {
        char* data = nullptr;
        // The stored data is field 0 of a reply about the player and field 2 after an n pair.
        KV_API_PARSE_DATA_NEW(text, &data, DataStart(text), '|');
        replace(m_userData, data);
        break;
    }
    case REPUTATION:
        ParseReputation(text, DataStart(text));
        break;
    case BEST_SCORE:
        m_bestScore = countField(text, DataStart(text));
        break;
    case USER_TROPHY:
        m_userTrophy = countField(text, DataStart(text));
        break;
    case USER_PHOTO:
        ParsePhoto(text, DataStart(text));
        break;
    case USER_INFO:
        ParseProfile(text, DataStart(text));
        break;
    case GAME_ICON:
        ParseGameIcon(text);
        break;
    case ATTENTION:
        // An empty reply clears the field to null, so null means there is no text to show.
        replace(m_attention, *text ? KV_API_STRNEW(text) : nullptr);
        break;
    case AVATAR_LIST:
        ParseAvatarList(text);
        break;
    // Other ids, such as TROPHY_ICON or GENERAL_CONDITION, store nothing here; their reply reaches
    // the observer as text only.
    default:
        break;
    }
    ReportSuccess(id, text);
}

// The tokens are consumed in order: first the code, then, for a refused registration, the key "u"
// and the suggested name, as in "48|u|nina7". The key is read only once the id and code have
// matched, so other failures leave the rest of the reply untouched. The suggestion is stored
// before the report, ready for the observer.
void KorvoUser::OnUpdateFailure(int id)
{
    const int code = GetNextResponseIntToken();
    if (id == REGISTER && code == NAME_TAKEN && IsNextResponseStringToken("u")) {
        char name[SUGGESTED_NAME_ROOM];
        GetNextResponseToken(name, sizeof name);
        replace(m_suggestedName, KV_API_STRNEW(name));
    }
    ReportFailure(id, code);
}

} // namespace lumora
