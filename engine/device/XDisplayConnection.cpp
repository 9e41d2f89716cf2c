/*
 * Connects to an X server without Xlib and keeps the socket once the server accepts the setup
 * request. open parses the name, then connectTo finds a socket and setUp sends the request with
 * the user's cookie and reads the answer; an attempt closed unanswered is made again. One Wait is
 * handed through these steps, so they share a single time limit and the caller is told of a slow
 * server once. The sockets do not block, and waiting is done in poll or in short sleeps that ask
 * Wait how much time is left. On failure m_reason holds the words for the caller.
 */
#include "device/XDisplayConnection.h"

#include <X11/X.h>
#include <X11/Xauth.h>

#include <algorithm>
#include <climits>
#include <arpa/inet.h>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace vuz {

namespace {

using Clock = std::chrono::steady_clock;

const int X_TCP_PORT = 6000;
const char* const LOCAL_SOCKET_DIR = "/tmp/.X11-unix/X";
const char* const COOKIE_NAME = "MIT-MAGIC-COOKIE-1";
// The first byte of the server's answer to a connection setup.
const std::uint8_t SETUP_FAILED = 0;
const std::uint8_t SETUP_SUCCESS = 1;
const std::uint8_t SETUP_AUTHENTICATE = 2;
const std::size_t SETUP_HEADER_BYTES = 8;

bool digitsOnly(const std::string& text)
{
    // Five digits at most keep the value within 99999, so the std::stoi in parse cannot overflow.
    if (text.empty() || text.size() > 5)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

// Ends silence.limit after the start or the server's last byte, and calls
// `waiting` once, sayAfter into the wait.
class XDisplayConnection::Wait
{
public:
    Wait(const Patience& patience, const std::function<void()>& waiting)
        : m_patience(patience), m_waiting(waiting), m_start(Clock::now()), m_lastByte(m_start)
    {
    }

    void heard() { m_lastByte = Clock::now(); }
    bool over() const { return Clock::now() >= m_lastByte + m_patience.silence; }

    // What poll may sleep now, in ms: to the end, or to the word when it is
    // still to be said; it is said when due. Nothing left gives 0.
    int sliceMs()
    {
        // With the default patience the first slice is about 3000 ms, up to the moment the word is
        // due. Once it has been said, the slice runs to the end of the silence, about 57000 ms if
        // no byte has come.
        const Clock::time_point now = Clock::now();
        const Clock::time_point sayAt = m_start + m_patience.sayAfter;
        if (!m_said && now >= sayAt) {
            // Set before the call, so the word is said once however often slices are asked for.
            m_said = true;
            if (m_waiting)
                m_waiting();
        }
        Clock::time_point until = m_lastByte + m_patience.silence;
        if (!m_said)
            until = std::min(until, sayAt);
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
        // The cast to milliseconds rounds down, so 0.4 ms left would give 0 and make poll spin;
        // while the wait is not over the slice is at least 1.
        return static_cast<int>(std::max<long long>(std::min<long long>(left, INT_MAX), over() ? 0 : 1));
    }

private:
    Patience m_patience;
    // Held by reference: the function given to open must outlive the Wait.
    const std::function<void()>& m_waiting;
    Clock::time_point m_start;
    Clock::time_point m_lastByte;
    bool m_said = false;
};

namespace {

using Wait = XDisplayConnection::Wait;

// True when fd is ready for events before the wait is over.
bool waitFor(int fd, short events, Wait& wait)
{
    for (;;) {
        // Asked for before over is tested, because sliceMs is also what says the waiting line.
        const int slice = wait.sliceMs();
        if (wait.over())
            return false;
        pollfd ready{fd, events, 0};
        const int got = poll(&ready, 1, slice);
        // An error or a hang-up on the socket counts as ready too; the send, recv or getsockopt
        // that follows brings it to light.
        if (got > 0)
            return true;
        // A slice that runs out or a signal only starts another round.
        if (got < 0 && errno != EINTR)
            return false;
    }
}

int newSocket(int family)
{
    // Non-blocking, so that connect, send and recv return at once and the time is spent where Wait
    // can limit it; close-on-exec keeps the socket out of programs started later.
    return socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
}

// 0 once connected, else the error; a connect in progress is awaited, and
// a local server whose queue of connections is full (it is busy) is asked
// again.
int connectSocket(int fd, const sockaddr* address, socklen_t length, Wait& wait)
{
    const auto ASK_AGAIN_AFTER = std::chrono::milliseconds(50);
    int connected = connect(fd, address, length);
    // A non-blocking local connect reports a full queue as EAGAIN and leaves nothing in progress
    // that poll could watch, hence the sleep and a fresh connect.
    while (connected != 0 && errno == EAGAIN && address->sa_family == AF_UNIX) {
        if (wait.sliceMs() == 0 || wait.over())
            return ETIMEDOUT;
        std::this_thread::sleep_for(ASK_AGAIN_AFTER);
        connected = connect(fd, address, length);
    }
    if (connected == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    if (!waitFor(fd, POLLOUT, wait))
        return ETIMEDOUT;
    // A socket turns writable when the connect ends either way; SO_ERROR tells success (0) from
    // failure.
    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return errno;
    return error;
}

// The server's socket on this machine: its abstract name first, as Xlib
// tries it, then the file. -1 with the file's error when neither answers.
int connectLocal(int number, Wait& wait, std::string& reason)
{
    const std::string path = LOCAL_SOCKET_DIR + std::to_string(number);
    int error = 0;
    for (bool abstract : {true, false}) {
        const int fd = newSocket(AF_UNIX);
        if (fd < 0) {
            reason = std::strerror(errno);
            return -1;
        }
        // Zeroed, which supplies both the leading zero byte of an abstract name and the terminator
        // of a file path.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::size_t offset = abstract ? 1 : 0;
        std::memcpy(address.sun_path + offset, path.c_str(), path.size());
        // An abstract name is as long as this length says, so it must be exact. For display 0 the
        // path has 17 bytes, counted after the offset of sun_path, plus 1 for the leading zero
        // byte in the abstract case.
        const socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
        error = connectSocket(fd, reinterpret_cast<const sockaddr*>(&address), length, wait);
        if (error == 0)
            return fd;
        ::close(fd);
    }
    // The abstract name was tried first, so error is by now the file's.
    reason = path + ": " + std::strerror(error);
    return -1;
}

bool isLoopback(const sockaddr_storage& peer)
{
    if (peer.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    if (peer.ss_family == AF_INET6) {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(peer).sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&v6))
            return true;
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

// The cookie the user's authority file holds for this display, looked up as
// Xlib looks it up: a local or loopback connection by this host's name.
std::string cookieFor(int fd, const XDisplayConnection::Address& address)
{
    // Stays FamilyLocal for a local socket, a loopback peer or a peer that cannot be read; then
    // the host name is the key. Otherwise the key is the peer's raw address, 4 or 16 bytes in
    // network order.
    unsigned short family = FamilyLocal;
    std::string host;
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    if (!address.local && getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0 && !isLoopback(peer)) {
        if (peer.ss_family == AF_INET) {
            family = FamilyInternet;
            const auto& v4 = reinterpret_cast<const sockaddr_in&>(peer);
            host.assign(reinterpret_cast<const char*>(&v4.sin_addr), sizeof v4.sin_addr);
        } else if (peer.ss_family == AF_INET6) {
            family = FamilyInternet6;
            const auto& v6 = reinterpret_cast<const sockaddr_in6&>(peer);
            host.assign(reinterpret_cast<const char*>(&v6.sin6_addr), sizeof v6.sin6_addr);
        }
    }
    if (family == FamilyLocal) {
        char name[256] = {};
        // One byte is kept back so that a name cut short still ends in zero. Without a host name
        // there is no key, and the empty result makes a request without a cookie.
        if (gethostname(name, sizeof name - 1) != 0)
            return std::string();
        host = name;
    }
    const std::string number = std::to_string(address.number);
    char* types[] = {const_cast<char*>(COOKIE_NAME)};
    const int typeLengths[] = {static_cast<int>(std::strlen(COOKIE_NAME))};
    Xauth* entry = XauGetBestAuthByAddr(family, static_cast<unsigned>(host.size()), host.data(),
                                        static_cast<unsigned>(number.size()), number.c_str(), 1, types, typeLengths);
    if (!entry)
        return std::string();
    // The data is binary and may hold zero bytes, so it is copied by length, and before the entry
    // that owns it is disposed of.
    std::string cookie(entry->data, entry->data_length);
    XauDisposeAuth(entry);
    return cookie;
}

// Fills up to a multiple of 4: the 18-byte cookie name gets 2 zero bytes, a 16-byte cookie gets
// none. The outer remainder turns a fill of 4 into 0.
void putPadded(std::string& out, const std::string& bytes)
{
    out += bytes;
    out.append((4 - bytes.size() % 4) % 4, '\0');
}

void putCard16(std::string& out, std::size_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// The connection setup, little-endian, protocol 11.0.
std::string setupRequest(const std::string& cookie)
{
    const std::string name = cookie.empty() ? std::string() : COOKIE_NAME;
    // The leading l declares little-endian order, which putCard16 keeps to and setUp relies on
    // when it reads the answer's length.
    std::string request = {'l', '\0'};
    putCard16(request, 11);
    putCard16(request, 0);
    // The lengths are sent without their padding. With an 18-byte name and a 16-byte cookie the
    // request is 12 + 20 + 16 = 48 bytes.
    putCard16(request, name.size());
    putCard16(request, cookie.size());
    putCard16(request, 0);
    putPadded(request, name);
    putPadded(request, cookie);
    return request;
}

// DONE means every byte went through, CLOSED that the connection ended or failed, LATE that
// waitFor gave up. setUp makes another attempt possible only after CLOSED.
enum Transfer
{
    DONE,
    CLOSED,
    LATE,
};

Transfer sendAll(int fd, const std::string& bytes, Wait& wait)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (!waitFor(fd, POLLOUT, wait))
            return LATE;
        // MSG_NOSIGNAL turns a write to a closed connection into an error here, where SIGPIPE
        // would by default end the program.
        const ssize_t wrote = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (wrote < 0 && errno != EINTR && errno != EAGAIN)
            return CLOSED;
        if (wrote > 0)
            sent += static_cast<std::size_t>(wrote);
    }
    return DONE;
}

// Each byte the server sends starts its silence again.
Transfer receive(int fd, char* into, std::size_t bytes, Wait& wait)
{
    std::size_t got = 0;
    while (got < bytes) {
        if (!waitFor(fd, POLLIN, wait))
            return LATE;
        const ssize_t read = recv(fd, into + got, bytes - got, 0);
        // A read of 0 is the server's orderly close; bytes received so far do not make a partial
        // answer count.
        if (read == 0)
            return CLOSED;
        if (read < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return CLOSED;
        }
        got += static_cast<std::size_t>(read);
        wait.heard();
    }
    return DONE;
}

// The server's reason as one short line of plain characters: it goes into
// the game's one line on standard error.
std::string printable(const std::string& text)
{
    const std::size_t MOST_CHARACTERS = 200;
    std::string line;
    for (char c : text) {
        if (line.size() == MOST_CHARACTERS)
            break;
        // Line breaks and zero padding become spaces, and those at the end are then trimmed.
        line += (c >= ' ' && c != 0x7F) ? c : ' ';
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    return line;
}

} // namespace

// Before C++17 a static constexpr member needs a definition of its own once a reference binds to
// it, as happens when the defaults of Patience and m_silence are copied from it.
constexpr std::chrono::milliseconds XDisplayConnection::SILENCE_LIMIT;
constexpr std::chrono::milliseconds XDisplayConnection::WAITING_SAID_AFTER;

bool XDisplayConnection::parse(const std::string& display, Address& address)
{
    // The last colon splits the name, so a host may contain colons: ::1:0 gives host ::1 and
    // number 0.
    const std::size_t colon = display.rfind(':');
    if (colon == std::string::npos)
        return false;
    std::string host = display.substr(0, colon);
    std::string number = display.substr(colon + 1);
    const std::size_t dot = number.find('.');
    if (dot != std::string::npos) {
        // The screen must be a number but is then dropped, since a connection is made to the
        // display as a whole.
        if (!digitsOnly(number.substr(dot + 1)))
            return false;
        number.resize(dot);
    }
    if (!digitsOnly(number))
        return false;
    std::string protocol;
    const std::size_t slash = host.find('/');
    if (slash != std::string::npos) {
        protocol = host.substr(0, slash);
        host = host.substr(slash + 1);
    }
    // So :0, unix:0 and unix/box:0 use the local socket, while box:0 and tcp/:0 use TCP, the
    // latter to localhost.
    const bool local = protocol == "unix" || protocol == "local" || (protocol.empty() && (host.empty() || host == "unix"));
    const bool tcp = !local && (protocol.empty() || protocol == "tcp" || protocol == "inet" || protocol == "inet6");
    if (!tcp && !local)
        return false;
    address.local = local;
    address.host = local ? std::string() : (host.empty() ? "localhost" : host);
    address.number = std::stoi(number);
    // The TCP port is 6000 plus the number, so 59535 is the highest that fits; a local number has
    // no such limit. A number above it returns false with address already filled in.
    return local || address.number <= 65535 - X_TCP_PORT;
}

XDisplayConnection::Outcome XDisplayConnection::open(const std::string& display, const std::function<void()>& waiting,
                                                     Patience patience)
{
    // One object holds one connection at most, so opening again first lets go of the earlier one.
    close();
    m_reason.clear();
    Address address;
    if (!parse(display, address))
        return NOT_A_DISPLAY_NAME;
    m_silence = patience.silence;
    // Made once for all attempts: connecting again does not restart the silence, only a received
    // byte does.
    Wait wait(patience, waiting);
    for (int connect = 1;; ++connect) {
        Outcome unconnected = NO_SERVER;
        if (!connectTo(address, wait, unconnected))
            return unconnected;
        const Attempt attempt = setUp(address, wait);
        if (attempt == ATTEMPT_ACCEPTED) {
            // An earlier attempt closed unanswered may have left its reason behind.
            m_reason.clear();
            return ACCEPTED;
        }
        close();
        if (attempt == ATTEMPT_REFUSED)
            return REFUSED;
        // With CONNECTS at 3, the first and second unanswered attempts lead to another and the
        // third ends in NO_SERVER. A late or foreign answer is not tried again.
        if (attempt == ATTEMPT_FAILED || connect == CONNECTS || wait.over())
            return NO_SERVER;
    }
}

XDisplayConnection::Outcome XDisplayConnection::open(const std::string& display, const std::function<void()>& waiting)
{
    return open(display, waiting, Patience());
}

void XDisplayConnection::close()
{
    if (m_socket >= 0)
        ::close(m_socket);
    // The -1 marks the object as empty, so a second close, or the destructor after it, does
    // nothing.
    m_socket = -1;
}

bool XDisplayConnection::connectTo(const Address& address, Wait& wait, Outcome& failure)
{
    failure = NO_SERVER;
    if (address.local) {
        m_socket = connectLocal(address.number, wait, m_reason);
        return m_socket >= 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(X_TCP_PORT + address.number);
    const int resolved = getaddrinfo(address.host.c_str(), port.c_str(), &hints, &found);
    if (resolved != 0) {
        // For EAI_SYSTEM the cause is in errno, so it is read before any other call can change it.
        m_reason = resolved == EAI_SYSTEM ? std::strerror(errno) : gai_strerror(resolved);
        failure = HOST_UNKNOWN;
        return false;
    }
    int error = EHOSTUNREACH;
    // Addresses are tried in the resolver's order until one connects; if none does, error is that
    // of the last one tried.
    for (const addrinfo* at = found; at && m_socket < 0; at = at->ai_next) {
        const int fd = newSocket(at->ai_family);
        if (fd < 0) {
            error = errno;
            continue;
        }
        error = connectSocket(fd, at->ai_addr, at->ai_addrlen, wait);
        if (error == 0)
            m_socket = fd;
        else
            ::close(fd);
    }
    freeaddrinfo(found);
    if (m_socket >= 0)
        return true;
    m_reason = error == ETIMEDOUT ? noAnswer() : address.host + " port " + port + ": " + std::strerror(error);
    return false;
}

XDisplayConnection::Attempt XDisplayConnection::setUp(const Address& address, Wait& wait)
{
    Transfer done = sendAll(m_socket, setupRequest(cookieFor(m_socket, address)), wait);
    char header[SETUP_HEADER_BYTES];
    if (done == DONE)
        done = receive(m_socket, header, sizeof header, wait);
    if (done == LATE) {
        m_reason = noAnswer();
        return ATTEMPT_FAILED;
    }
    if (done == CLOSED) {
        m_reason = "the connection was closed unanswered";
        return ATTEMPT_UNANSWERED;
    }
    const auto status = static_cast<std::uint8_t>(header[0]);
    // The rest of a success answer stays unread: the connection is only held, never used for
    // requests.
    if (status == SETUP_SUCCESS)
        return ATTEMPT_ACCEPTED;
    if (status != SETUP_FAILED && status != SETUP_AUTHENTICATE) {
        m_reason = "it answers as no X server does";
        return ATTEMPT_FAILED;
    }
    // The rest of the answer, in 4-byte units; a failure's reason is as long
    // as its second byte says, an authentication request's fills the rest.
    const std::size_t rest = (static_cast<std::uint8_t>(header[6]) | static_cast<std::uint8_t>(header[7]) << 8) * 4u;
    // For example, bytes 6 and 7 of 5 and 0 announce 20 bytes, and a second byte of 18 then cuts a
    // failure's text to 18, dropping the padding.
    std::string text(rest, '\0');
    // The server has refused already, so a reason that does not arrive whole is dropped and the
    // outcome stays the same.
    if (rest > 0 && receive(m_socket, &text[0], rest, wait) != DONE)
        text.clear();
    if (status == SETUP_FAILED)
        text.resize(std::min<std::size_t>(text.size(), static_cast<std::uint8_t>(header[1])));
    m_reason = printable(text);
    return ATTEMPT_REFUSED;
}

std::string XDisplayConnection::noAnswer() const
{
    // Whole seconds are given as such: 60000 gives 60 s, 2500 gives 2500 ms.
    const long long ms = m_silence.count();
    return "no answer within " + (ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms");
}

} // namespace vuz
