/*
 * Builds an HTTP/1.1 request as text and lets a socket carry it. The socket gets this object as
 * its observer: GetRequestData hands out the text to send, and SetResponseData takes in the reply.
 * A send call drops the previous reply, formats the request and starts the socket; UpdateRequest
 * must then be called repeatedly to run it. GET requests live in the fixed m_request, while POST
 * requests are joined with their body in a heap buffer.
 */
#include "services/korvo/KorvoHttp.h"

#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoSocket.h"
#include "services/korvo/KorvoSocketFactory.h"

#include <cstdio>
#include <cstring>

namespace lumora {

namespace {

// The host of a URL: the text between its second and third "/".
void hostOf(const char* url, char* out)
{
    KV_API_PARSE_DATA(url, out, 2, '/', KorvoHttp::HOST_ROOM);
}

} // namespace

// The three texts are kept as pointers, not copied, so they must outlive this object.
KorvoHttp::KorvoHttp(const char* host, const char* version, const char* path, int port)
    : m_host(host), m_version(version), m_path(path)
{
    m_socket = KorvoSocketFactory::GetSocket(host, port, this);
}

KorvoHttp::~KorvoHttp()
{
    // The socket knows this object as its observer, so it is stopped before the buffers behind
    // GetRequestData and SetResponseData are freed.
    m_socket->Cancel();
    delete[] m_post;
    delete[] m_reply;
    delete m_socket;
}

bool KorvoHttp::StartGet(const char* url, const char* query, bool withVersion)
{
    if (!url || !query)
        return false;
    char host[HOST_ROOM];
    hostOf(url, host);
    delete[] m_reply;
    m_reply = nullptr;
    const char* version = m_version ? m_version : "";
    const int length = withVersion
        ? std::snprintf(m_request, sizeof m_request, "GET %s?%s&v=%s HTTP/1.1\r\nHost: %s\r\n\r\n", url, query,
                        version, host)
        : std::snprintf(m_request, sizeof m_request, "GET %s?%s HTTP/1.1\r\nHost: %s\r\n\r\n", url, query, host);
    // snprintf returns the length the whole text would need, so 1024 or more means it was cut;
    // 1023 characters still fit with the terminator.
    if (length < 0 || length >= static_cast<int>(sizeof m_request)) {
        m_request[0] = 0;
        return false;
    }
    m_isPost = false;
    m_socket->Start();
    return true;
}

bool KorvoHttp::sendByGet(const char* url, const char* query) { return StartGet(url, query, true); }
bool KorvoHttp::sendByGetWithNoVer(const char* url, const char* query) { return StartGet(url, query, false); }

bool KorvoHttp::sendByPost(const char* url, const char* body)
{
    if (!url || !body)
        return false;
    char host[HOST_ROOM];
    hostOf(url, host);
    delete[] m_reply;
    m_reply = nullptr;
    const char* version = m_version ? m_version : "";
    // The 3 is for "&v=", which is part of the body sent: body "a=1" with version "1.0" gives 3 +
    // 3 + 3 = 9. This must match the format that fills m_post below.
    const size_t bodyLength = std::strlen(body) + 3 + std::strlen(version);
    const int headerLength = std::snprintf(m_request, sizeof m_request,
                                           "POST %s HTTP/1.1\r\nHost: %s\r\nContent-type: "
                                           "application/x-www-form-urlencoded\r\nContent-length: %d\r\n\r\n",
                                           url, host, static_cast<int>(bodyLength));
    if (headerLength < 0 || headerLength >= static_cast<int>(sizeof m_request)) {
        m_request[0] = 0;
        return false;
    }
    delete[] m_post;
    const size_t total = static_cast<size_t>(headerLength) + bodyLength;
    m_post = new char[total + 1];
    std::snprintf(m_post, total + 1, "%s%s&v=%s", m_request, body, version);
    m_isPost = true;
    m_socket->Start();
    return true;
}

const char* KorvoHttp::GetRequestData() { return m_isPost ? m_post : m_request; }
// Measured up to the first zero byte, so a request can carry text only.
int KorvoHttp::GetRequestLength() { return KV_API_STRLEN(GetRequestData()); }

void KorvoHttp::SetResponseData(const char* data, int length)
{
    delete[] m_reply;
    m_reply = nullptr;
    if (!data || length < 0)
        return;
    // The extra byte holds a terminator, so the reply can be read as text. A length of 0 gives an
    // empty reply, not a null one.
    m_reply = new char[length + 1];
    std::memcpy(m_reply, data, static_cast<size_t>(length));
    m_reply[length] = 0;
}

void KorvoHttp::UpdateRequest() { m_socket->Run(); }
bool KorvoHttp::IsInProgress() const { return m_socket->IsInProgress(); }
bool KorvoHttp::IsErrorOccurred() const { return m_socket->IsErrorOccurred(); }
void KorvoHttp::Cancel() { m_socket->Cancel(); }

} // namespace lumora
