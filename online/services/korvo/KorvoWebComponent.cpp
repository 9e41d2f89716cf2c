/*
 * Runs one request at a time against the service, from text to parsed answer. Start encodes the
 * request and hands it to KorvoHttp, and Update must then be called repeatedly to poll it, time it
 * out or parse the reply. A reply is read token by token through one shared cursor, checked
 * against the awaited id and routed to the success or failure hook, which subclasses override.
 * Outcomes reach the caller through the observer, which may be absent.
 */
#include "services/korvo/KorvoWebComponent.h"

#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoConfig.h"
#include "services/korvo/KorvoHttp.h"
#include "services/korvo/KorvoObserver.h"
#include "services/korvo/KorvoRequestText.h"
#include "services/korvo/SSEncDec.h"
#include "services/korvo/Utf8Text.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace lumora {

namespace {

// A "g" reply answers the request of its id plus this.
const int G_REPLY_OFFSET = 500;

} // namespace

KorvoWebComponent::KorvoWebComponent()
{
    // Has to run before the http object is made, as it fills the host, version and path passed to
    // it.
    LoadConfig();
    m_http = new KorvoHttp(m_host, m_version, m_path);
    m_requestId = -1;
    m_sendTime = 0;
}

KorvoWebComponent::~KorvoWebComponent()
{
    // Goes first, so the strings handed to it in the constructor outlive it.
    delete m_http;
    delete[] m_host;
    delete[] m_path;
    delete[] m_version;
    delete[] m_url;
    m_requestId = -1;
}

// Returns 0 and changes nothing when the configuration cannot be loaded. Without a KorvoURL entry
// m_url becomes null, which makes later requests fail as network errors, while host and path keep
// their earlier values.
int KorvoWebComponent::LoadConfig()
{
    KorvoConfig config;
    if (!config.Load())
        return 0;
    SetGGI(static_cast<uint32_t>(KV_API_ATOI(config.Get("GGI"))));
    delete[] m_version;
    m_version = KV_API_STRNEW(config.Get("KVPHPVerNo"));
    delete[] m_url;
    m_url = nullptr;
    const char* url = config.Get("KorvoURL");
    if (url && *url) {
        m_url = KV_API_STRNEW(url);
        char host[KorvoHttp::HOST_ROOM];
        // Counting pieces between slashes from zero, the scheme is 0, the empty gap of the double
        // slash is 1, the host is 2 and the path starts at 3.
        KV_API_PARSE_DATA(url, host, 2, '/', sizeof host);
        delete[] m_host;
        m_host = KV_API_STRNEW(host);
        char field[KorvoHttp::HOST_ROOM];
        const int pathAt = KV_API_PARSE_DATA(url, field, 3, '/', sizeof field);
        delete[] m_path;
        // Stepping back one character keeps the slash in front of the path; a URL with no path
        // gives an empty string.
        m_path = KV_API_STRNEW(pathAt > 0 ? url + pathAt - 1 : "");
    }
    return 1;
}

// Maps a reply's kind and number to a request id: 'f' with 61 gives 61, 'g' with 61 gives 561.
// Other kinds give -1, which is no valid id.
int KorvoWebComponent::GetFunctionID(char kind, long long n)
{
    int offset = 0;
    if (kind == 'g')
        offset = G_REPLY_OFFSET;
    else if (kind != 'f')
        return -1;
    // The id comes from the network: one past the int is no request's.
    if (n < 0 || n > INT_MAX - offset)
        return -1;
    return static_cast<int>(n) + offset;
}

// Tells the observer at once and returns 0 for the caller to pass on. It does not touch the
// request state, so the fields of an earlier exchange stay as they are.
int KorvoWebComponent::Refuse(int id)
{
    ReportFailure(id, REFUSED);
    return 0;
}

int KorvoWebComponent::Send(int id, const KorvoRequestText& text, bool post)
{
    if (!text.Fits())
        return Refuse(id);
    return post ? SendByPost(text.Text()) : SendByGet(text.Text());
}

int KorvoWebComponent::SendByGet(const char* text) { return Start(text, false); }
int KorvoWebComponent::SendByPost(const char* text) { return Start(text, true); }

int KorvoWebComponent::Start(const char* text, bool post)
{
    char field[TOKEN_ROOM];
    // The id is taken from the text itself: field 1 of "f|61|i|..." is 61. Request texts must
    // therefore keep their id in second place.
    getValue(text, field, 1, '|', sizeof field);
    const int id = KV_API_ATOI(field);
    std::string request = text ? text : "";
    if (!post && (request.empty() || request.back() != '|'))
        request += '|';
    if (request.size() >= static_cast<size_t>(TEXT_ROOM) ||
        (post && KV_API_STRLEN(m_version) > MAX_VERSION_LENGTH))
        return Refuse(id);

    char* encoded = SSEncDec_String2Blob(request.c_str());
    const std::string query = std::string("b=") + (encoded ? encoded : "");
    delete[] encoded;
    // Checked again because encoding and the "b=" prefix change the length; the earlier test saw
    // only the plain text. A post is not held to this limit.
    if (!post && query.size() >= static_cast<size_t>(TEXT_ROOM))
        return Refuse(id);

    bool started = false;
    if (m_url)
        started = post ? m_http->sendByPost(m_url, query.c_str()) : m_http->sendByGet(m_url, query.c_str());
    else
        m_http->Cancel();
    // With a service the only refusal left is a request too long for its buffer.
    if (m_url && !started)
        return Refuse(id);
    // State changes only once no refusal is left, so a refused request does not replace the
    // awaited id. Without a service URL the call still returns 1, and m_startFailed makes the next
    // Update report the network error.
    m_enable = true;
    m_startFailed = !started;
    m_requestId = id;
    m_sendTime = KV_API_GET_TIME();
    // The previous reply can no longer be read through the token methods.
    m_cursor = nullptr;
    return 1;
}

// Drops the exchange without telling the observer; the timeout path in Update makes its own
// report.
void KorvoWebComponent::Cancel()
{
    m_enable = false;
    m_startFailed = false;
    m_http->Cancel();
    m_sendTime = 0;
    m_requestId = -1;
}

void KorvoWebComponent::Update()
{
    if (!m_enable)
        return;
    if (m_startFailed) {
        // Cleared before the report, so that a new request started inside the observer's callback
        // is not switched off again afterwards.
        m_enable = false;
        m_startFailed = false;
        ReportNetworkError();
        return;
    }
    m_http->UpdateRequest();
    if (m_http->IsInProgress()) {
        if (KV_API_GET_TIME() - m_sendTime > REQUEST_TIMEOUT_MS) {
            // Copied first because Cancel resets m_requestId to -1, and the observer needs the id
            // that timed out.
            const int id = m_requestId;
            Cancel();
            if (m_observer)
                m_observer->OnRequestTimeout(id);
        }
        return;
    }
    m_enable = false;
    // Remembers which id the reply must carry; OnUpdateParse compares against it.
    m_answering = m_requestId;
    if (m_http->IsErrorOccurred())
        ReportNetworkError();
    else
        OnUpdateParse();
}

// Feeds in a reply that did not come from polling. With no request waiting, m_answering is -1 and
// a reply of any valid id is accepted; this has to be worked out before m_enable is cleared.
void KorvoWebComponent::TakeReply(const char* body, int length)
{
    m_answering = m_enable ? m_requestId : -1;
    m_enable = false;
    m_http->SetResponseData(body, length);
    OnUpdateParse();
}

// Expects kind, id, "r" and a result token in that order. For "f|61|r|s|0|2|" it checks 61 against
// the awaited id and calls OnUpdateSuccess(61) with the cursor at "0|2|". A break in this pattern
// is reported as a network error.
void KorvoWebComponent::OnUpdateParse()
{
    char* reply = m_http->GetResponse();
    if (!reply) {
        ReportNetworkError();
        return;
    }
    StartResponseParser(reply);
    char token[TEXT_ROOM];
    GetNextResponseToken(token, sizeof token);
    if (std::strcmp(token, "f") != 0 && std::strcmp(token, "g") != 0) {
        ReportNetworkError();
        return;
    }
    const char kind = token[0];
    char number[TOKEN_ROOM];
    GetNextResponseToken(number, sizeof number);
    // Read wide, so that an id past the int is seen rather than held at its end.
    const int id = GetFunctionID(kind, std::strtoll(number, nullptr, 10));
    if (id < 0) {
        ReportNetworkError();
        return;
    }
    // A reply for another request would leave this one waiting forever, its
    // exchange being over: it fails as the network's fault.
    if (m_answering != -1 && id != m_answering) {
        ReportNetworkError();
        return;
    }
    if (!IsNextResponseStringToken("r")) {
        ReportNetworkError();
        return;
    }
    GetNextResponseToken(token, sizeof token);
    if (std::strcmp(token, "s") == 0)
        OnUpdateSuccess(id);
    else if (std::strcmp(token, "e") == 0)
        OnUpdateFailure(id);
    else
        // Neither success nor failure: not a reply the screens could wait on.
        ReportNetworkError();
}

void KorvoWebComponent::OnUpdateSuccess(int id) { ReportSuccess(id, Rest()); }

void KorvoWebComponent::OnUpdateFailure(int id) { ReportFailure(id, GetNextResponseIntToken()); }

// Copies the text up to the next bar and moves the cursor past that bar. With room 4, "abcdef|x"
// yields "abc", yet the cursor skips the whole token, so the next call still yields "x". At the
// end of the reply, or with no reply, it yields an empty string. The room must be at least 1 for
// the terminator.
char* KorvoWebComponent::GetNextResponseToken(char* out, int room)
{
    int length = 0;
    if (m_cursor) {
        while (m_cursor[length] && m_cursor[length] != '|')
            ++length;
    }
    const int copied = length < room - 1 ? length : room - 1;
    if (copied > 0)
        std::memcpy(out, m_cursor, static_cast<size_t>(copied));
    out[copied > 0 ? copied : 0] = 0;
    if (m_cursor) {
        m_cursor += length;
        if (*m_cursor == '|')
            ++m_cursor;
    }
    return out;
}

int KorvoWebComponent::GetNextResponseIntToken()
{
    char token[TOKEN_ROOM];
    return KV_API_ATOI(GetNextResponseToken(token, sizeof token));
}

// The token is used up even when it does not match, so a second test looks at the one after it.
bool KorvoWebComponent::IsNextResponseIntToken(int n) { return GetNextResponseIntToken() == n; }

bool KorvoWebComponent::IsNextResponseStringToken(const char* text)
{
    char token[TOKEN_ROOM];
    GetNextResponseToken(token, sizeof token);
    return text && std::strcmp(token, text) == 0;
}

// The caller owns the array and must release it with delete[]. It is zero-filled, so it reads as
// an empty string if nothing is written.
char* KorvoWebComponent::NewField(const char* text, int n, char separator, int room)
{
    char* out = new char[room]();
    getValue(text, out, n, separator, room);
    return out;
}

// Counts separators plus one: "a|b" has 2 fields and "a|b|" has 3, the last one empty. Null or
// empty text has none.
int KorvoWebComponent::FieldCount(const char* text, char separator)
{
    if (!text || !*text)
        return 0;
    int count = 1;
    for (const char* c = text; *c; ++c)
        if (*c == separator)
            ++count;
    return count;
}

// An id starting with 's' gets the update time joined on, so a changed picture gets a new id:
// "s12" with "10:30" becomes "s12-10@30". Other ids keep their text. The result is a new array the
// caller must delete[].
char* KorvoWebComponent::NewAvatarId(const char* id, const char* updateTime, int room)
{
    std::string composite = id ? id : "";
    if (!composite.empty() && composite[0] == 's') {
        composite += '-';
        composite += updateTime ? updateTime : "";
        for (char& c : composite)
            if (c == ':')
                c = '@';
    }
    // The room includes the terminator, so at most room - 1 bytes are kept.
    if (composite.size() >= static_cast<size_t>(room))
        composite.resize(static_cast<size_t>(Utf8CutLength(composite.c_str(), room - 1)));
    return KV_API_STRNEW(composite.c_str());
}

void KorvoWebComponent::ReportSuccess(int id, const char* text)
{
    if (m_observer)
        m_observer->OnRequestSuccess(id, text, KV_API_STRLEN(text));
}

void KorvoWebComponent::ReportFailure(int id, int code)
{
    if (m_observer)
        m_observer->OnRequestFailure(id, code);
}

// Carries no id, unlike the other two reports, so an observer has to know for itself which request
// was pending.
void KorvoWebComponent::ReportNetworkError()
{
    if (m_observer)
        m_observer->OnNetworkError();
}

} // namespace lumora
