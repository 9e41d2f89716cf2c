/*
 * Drives one HTTP exchange as a state machine: each Run() performs the step of the current state,
 * and a step still waiting on the network leaves the state as it is for the next call. Start()
 * must come first. The request is taken from the observer once the connection stands; the reply
 * then gathers in m_reply until its framed length is reached and is handed back to the observer.
 * The platform subclass supplies the socket calls.
 */
#include "services/korvo/KorvoSocket.h"

#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoSocketObserver.h"

#include <cstring>

namespace lumora {

KorvoSocket::KorvoSocket(const char* hostName, int port, KorvoSocketObserver* observer)
    : m_port(port), m_hostName(hostName), m_observer(observer)
{
}

KorvoSocket::~KorvoSocket() { delete[] m_acceptAddress; }

void KorvoSocket::Start()
{
    std::memset(m_buffer, 0, sizeof m_buffer);
    m_state = XSOCKET_STATE_START_CONNECT;
    m_hasAddress = false;
    m_handle = -1;
    // A failed connect must not fail the next request too.
    m_connectStep = CONNECT_IDLE;
}

// An exchange that has already ended keeps its state, so a late cancel cannot hide a finished
// reply or an error.
void KorvoSocket::Cancel()
{
    const int state = m_state;
    if (state == XSOCKET_STATE_IDLE || state == XSOCKET_STATE_DONE || state == XSOCKET_STATE_ERROR)
        return;
    m_state = XSOCKET_STATE_CANCELLED;
    CloseSocket();
    m_connectStep = CONNECT_IDLE;
}

bool KorvoSocket::IsInProgress() const
{
    const int state = m_state;
    return state >= XSOCKET_STATE_START_CONNECT && state <= XSOCKET_STATE_CLOSE_CONNECTION;
}

bool KorvoSocket::IsErrorOccurred() const { return m_state == XSOCKET_STATE_ERROR; }

void KorvoSocket::Fail()
{
    CloseSocket();
    m_state = XSOCKET_STATE_ERROR;
}

void KorvoSocket::Run()
{
    switch (m_state) {
    case XSOCKET_STATE_START_CONNECT:
        StepResolve();
        break;
    case XSOCKET_STATE_CONNECTING:
        StepConnect();
        break;
    case XSOCKET_STATE_SEND_REQUEST:
        StepSend();
        break;
    case XSOCKET_STATE_WAIT_RESPONSE:
        StepReceive();
        break;
    case XSOCKET_STATE_CLOSE_CONNECTION:
        StepDeliver();
        break;
    default:
        break;
    }
}

void KorvoSocket::StepResolve()
{
    if (!m_hasAddress) {
        if (!GetHostByName(m_hostName, &m_address)) {
            // False alone means the name is not known yet and the next Run() asks again; only the
            // error state ends the exchange here.
            if (m_state == XSOCKET_STATE_ERROR)
                Fail();
            return;
        }
        m_hasAddress = true;
    }
    // The cache knows hosts; the port is this socket's own.
    SDLNet_Write16(static_cast<Uint16>(m_port), &m_address.port);
    CreateSocket();
    m_state = XSOCKET_STATE_CONNECTING;
}

void KorvoSocket::StepConnect()
{
    if (Connect() == 1) {
        m_state = XSOCKET_STATE_SEND_REQUEST;
        m_connectStep = CONNECT_IDLE;
        return;
    }
    // An attempt still under way is asked about again on the next Run(); any other outcome counts
    // as a failure.
    if (m_connectStep == CONNECT_CONNECTING && m_state == XSOCKET_STATE_CONNECTING)
        return;
    Fail();
    m_connectStep = CONNECT_IDLE;
}

void KorvoSocket::StepSend()
{
    const char* data = m_observer ? m_observer->GetRequestData() : nullptr;
    const int length = m_observer ? m_observer->GetRequestLength() : 0;
    if (!data || Send(data, length) < 0) {
        Fail();
        return;
    }
    std::memset(m_buffer + RECV_BUFFER_SIZE, 0, 4);
    m_reply.clear();
    m_headerPending = true;
    m_totalLength = -1;
    m_hasLength = false;
    m_state = XSOCKET_STATE_WAIT_RESPONSE;
}

void KorvoSocket::StepReceive()
{
    if (!Select(XSOCKET_SELECT_READ))
        return;
    std::memset(m_buffer, 0, RECV_BUFFER_SIZE);
    const int received = Recv(m_buffer, RECV_BUFFER_SIZE);
    // Zero, by socket convention the peer's close, fails as well: a reply is complete only by
    // reaching its framed length.
    if (received <= 0) {
        Fail();
        return;
    }
    // A chunk is text: it ends at its first zero byte.
    m_reply.append(m_buffer, strnlen(m_buffer, static_cast<size_t>(received)));
    if (m_headerPending) {
        // A header split over chunks is framed once it has ended.
        const int framed = FrameReply(m_reply, &m_totalLength);
        if (framed < 0 || (framed == 0 && m_reply.size() > static_cast<size_t>(MAX_HEADER_BYTES))) {
            Fail();
            return;
        }
        if (framed == 0)
            return;
        m_headerPending = false;
        m_hasLength = m_totalLength > 0;
    }
    const size_t total = static_cast<size_t>(m_totalLength);
    // Bytes past the announced length are dropped so that the equality test below can match: 1200
    // bytes received for a length of 1000 are cut to 1000.
    if (m_hasLength && m_reply.size() > total)
        m_reply.resize(total);
    if (m_reply.size() == total)
        m_state = XSOCKET_STATE_CLOSE_CONNECTION;
    else if (m_reply.size() > static_cast<size_t>(MAX_REPLY_BYTES))
        Fail();
}

void KorvoSocket::StepDeliver()
{
    CloseSocket();
    // The text is lent for this call only, since m_reply is cleared right after it. The state
    // turns to done once the observer has returned.
    if (m_observer)
        m_observer->SetResponseData(m_reply.c_str(), static_cast<int>(m_reply.size()));
    m_reply.clear();
    m_state = XSOCKET_STATE_DONE;
}

// For "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello" the reply becomes "hello" and total 5.
int KorvoSocket::FrameReply(std::string& reply, long long* total)
{
    const size_t headerEnd = reply.find("\r\n\r\n");
    if (headerEnd == std::string::npos)
        return 0;
    const std::string header = reply.substr(0, headerEnd);
    long long length = 0;
    // The leading line break keeps the name from matching inside a longer one such as
    // X-Content-Length.
    const size_t line = header.find("\r\nContent-Length:");
    if (line != std::string::npos) {
        // The length runs to the line's end, or to the header's end on its last line.
        size_t at = line + std::strlen("\r\nContent-Length:");
        while (at < header.size() && (header[at] == ' ' || header[at] == '\t'))
            ++at;
        if (at >= header.size() || header[at] < '0' || header[at] > '9')
            return -1;
        while (at < header.size() && header[at] >= '0' && header[at] <= '9') {
            length = length * 10 + (header[at] - '0');
            // Tested after each digit, so a long run of digits is refused before the sum can
            // overflow.
            if (length > MAX_REPLY_BYTES)
                return -1;
            ++at;
        }
    }
    if (headerEnd > 0)
        reply.erase(0, headerEnd + 4);
    *total = length;
    return 1;
}

} // namespace lumora
