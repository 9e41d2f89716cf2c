/*
 * Runs the sign-in session on top of the web component's request handling. Each Send method writes
 * its fields as "name|value" text and passes it to Send with a request number, and OnUpdateSuccess
 * branches on that number to read the reply. A good login reply supplies the user id and time
 * stamp that later requests carry, and switches on the keep-alive that Update checks on every
 * call.
 */
#include "services/korvo/KorvoLogin.h"

#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoRequestText.h"

#include <cstring>

namespace lumora {

namespace {

// The request numbers, sent as field f and compared with the id in OnUpdateSuccess.
const int LOGIN = 15;
const int KEEP_ALIVE = 16;
const int LOGOUT = 17;
const int APNS_INFO = 83;
// The code of a login reply without the user id and time stamp.
const int MALFORMED_LOGIN = 40;

} // namespace

KorvoLogin::KorvoLogin()
{
    m_timeStamp = 0;
    m_loggedIn = false;
    m_lastKeepAlive = 0;
}

KorvoLogin::~KorvoLogin()
{
    m_timeStamp = 0;
    m_loggedIn = false;
    m_lastKeepAlive = 0;
}

int KorvoLogin::SendLogin(const char* name, const char* password, int timeStamp, int o, int n, const char* d,
                          const char* language, const char* udid)
{
    // The name field holds 15 characters: a longer name is refused, not cut.
    if (!name || !password || std::strlen(name) >= sizeof m_userName)
        return Refuse(LOGIN);
    // The length was checked above, so the terminator fits as well. The name is kept from here on,
    // whether or not the login succeeds.
    std::memcpy(m_userName, name, std::strlen(name) + 1);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|p|%s", LOGIN, static_cast<int>(m_ggi), name, password);
    if (o > 0)
        text.Add("|o|%d", o);
    if (d)
        text.Add("|d|%s", d);
    if (udid)
        text.Add("|udid|%s", udid);
    text.Add("|un|1");
    text.Add("|n|%d|l|%s", n ? 1 : 0, language ? language : "");
    // This is the caller's stamp; m_timeStamp changes only when a reply brings a new one.
    text.Add("|t|%d", timeStamp);
    return Send(LOGIN, text);
}

int KorvoLogin::SendLogout()
{
    // Cleared before the request goes out, so no keep-alive follows the logout even if it fails.
    m_loggedIn = false;
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|t|%d|", LOGOUT, static_cast<int>(m_ggi), m_uid ? m_uid : "", m_timeStamp);
    return Send(LOGOUT, text);
}

int KorvoLogin::SendKeepAlive()
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|t|%d|", KEEP_ALIVE, static_cast<int>(m_ggi), m_uid ? m_uid : "", m_timeStamp);
    // Noted at sending, not at the reply, so an unanswered keep-alive is tried again after the
    // interval and not on the next Update.
    m_lastKeepAlive = KV_API_GET_TIME();
    m_newSession = false;
    return Send(KEEP_ALIVE, text);
}

int KorvoLogin::SendGetAPNSInfo()
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", APNS_INFO, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    return Send(APNS_INFO, text);
}

void KorvoLogin::TakeSessionOf(const KorvoLogin& other)
{
    SetGGI(other.GetGGI());
    SetUID(other.GetUID());
    // Only the session is taken: m_lastKeepAlive and m_newSession stay this object's own.
    m_timeStamp = other.m_timeStamp;
    m_loggedIn = other.m_loggedIn;
    std::memcpy(m_userName, other.m_userName, sizeof m_userName);
}

bool KorvoLogin::ShouldSendKeepAlive() const
{
    // The unsigned difference stays right when the clock wraps: from 4294967000 to 50000 is 50296
    // ms, which is over the 50000 limit.
    return m_loggedIn && (m_newSession || KV_API_GET_TIME() - m_lastKeepAlive > KEEP_ALIVE_INTERVAL_MS);
}

void KorvoLogin::KeepAlive()
{
    if (ShouldSendKeepAlive())
        SendKeepAlive();
}

void KorvoLogin::Update()
{
    KeepAlive();
    KorvoWebComponent::Update();
}

void KorvoLogin::OnUpdateSuccess(int id)
{
    char token[TEXT_ROOM];
    if (id == LOGIN) {
        // A login reply must give "u", the user id, "t" and the time stamp in this order, as the
        // tokens are taken one after another.
        if (!IsNextResponseStringToken("u")) {
            ReportFailure(LOGIN, MALFORMED_LOGIN);
            return;
        }
        SetUID(GetNextResponseToken(token, sizeof token));
        if (!IsNextResponseStringToken("t")) {
            ReportFailure(LOGIN, MALFORMED_LOGIN);
            return;
        }
        m_timeStamp = GetNextResponseIntToken();
        m_loggedIn = true;
        // Makes the next Update send a keep-alive without waiting out the interval.
        m_newSession = true;
    } else if (id == LOGOUT) {
        m_loggedIn = false;
    } else if (id == KEEP_ALIVE) {
        // Read only to step over it: the time stamp is the second token.
        GetNextResponseToken(token, sizeof token);
        m_timeStamp = GetNextResponseIntToken();
    }
    // The observer gets what is left of the reply after the tokens taken above.
    ReportSuccess(id, Rest());
}

} // namespace lumora
