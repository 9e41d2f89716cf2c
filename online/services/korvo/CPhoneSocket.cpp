/*
 * Carries TCP or UDP traffic over SDL_net without making the caller wait for a name lookup or a
 * TCP connect. A lookup thread puts its answer in a process-wide host cache, where repeated calls
 * of GetHostByName find it; Connect then starts a second thread and polls its job until the socket
 * can be taken. Threads and sockets share the job objects, the cache under its mutex and a thread
 * counter. Closing drops the jobs, while their threads run on to their end.
 */
#include "services/korvo/CPhoneSocket.h"

#include "services/korvo/BrokenPipe.h"

#include "services/korvo/KVApi.h"

#include "pdl.h"

#include <atomic>
#include <cassert>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

namespace lumora {

// What a connect thread hands back. The thread and the socket share it, so
// neither outlives what the other still needs.
struct KorvoConnectJob {
    IPaddress address{};
    std::mutex lock;
    // The job owns the open connection until Connect takes it or CloseConnections closes it;
    // either one then sets this to null under the lock.
    TCPsocket socket = nullptr;
    bool done = false;
    bool abandoned = false;
};

// A lookup hands back nothing that would need closing, so two atomic flags do here instead of a
// lock.
struct KorvoResolveJob {
    char name[CPhoneSocket::HOST_NAME_ROOM] = {};
    uint16_t port = 0;
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
};

namespace {

struct HostRecord {
    IPaddress address;
    char name[512];
};

const int HOST_SLOTS = 4;
// Lookups search the three newest records; the fourth waits to be freed.
const int HOST_SEARCHED = 3;

HostRecord* l_host[HOST_SLOTS];
int l_count;
// Held only while the cache changes or is searched, never during a resolution.
std::mutex g_mutex;
// The C resolver is not reentrant: resolutions run one after another.
std::mutex s_resolverMutex;
// Lookup and connect threads under way: counted before each starts, and
// counted off as it ends.
std::atomic<int> s_threadsUnderWay{0};

// Counts the thread off on every way out. Each thread declares it first, so it is destroyed last
// among the locals, after any lock is released.
struct ThreadEnd {
    ~ThreadEnd() { --s_threadsUnderWay; }
};

void resolveThread(std::shared_ptr<KorvoResolveJob> job)
{
    const ThreadEnd end;
    std::fputs("Thread get host run \n", stderr);
    IPaddress address{};
    int result;
    {
        std::lock_guard<std::mutex> lock(s_resolverMutex);
        result = SDLNet_ResolveHost(&address, job->name, job->port);
    }
    if (result == 0 && address.host != INADDR_NONE) {
        HostRecord* record = new HostRecord();
        record->address = address;
        std::snprintf(record->name, sizeof record->name, "%s", job->name);
        std::lock_guard<std::mutex> lock(g_mutex);
        // With records A, B, C, D and a new E, D is freed and the slots become E, A, B, C; C is
        // then no longer searched. A name resolved twice may stand here twice, and the newer
        // record is found first.
        delete l_host[HOST_SLOTS - 1];
        for (int i = HOST_SLOTS - 1; i > 0; --i)
            l_host[i] = l_host[i - 1];
        l_host[0] = record;
        if (l_count < HOST_SEARCHED)
            ++l_count;
        std::fputs("Thread get host end \n", stderr);
    } else {
        job->failed = true;
    }
    // Comes last: by now the record is in the cache or the failure is noted, so a poll that sees
    // done can rely on either.
    job->done = true;
}

void connectThread(std::shared_ptr<KorvoConnectJob> job)
{
    const ThreadEnd end;
    std::fputs("Thread connect run \n", stderr);
    // The open can block for long and so runs without the lock; closing or polling the socket does
    // not wait for the connection attempt.
    TCPsocket socket = SDLNet_TCP_Open(&job->address);
    std::lock_guard<std::mutex> lock(job->lock);
    if (job->abandoned) {
        if (socket)
            SDLNet_TCP_Close(socket);
        return;
    }
    job->socket = socket;
    job->done = true;
    if (socket)
        std::fputs("Thread connect end \n", stderr);
}

} // namespace

int CPhoneSocket::ThreadsUnderWay() { return s_threadsUnderWay; }

CPhoneSocket::CPhoneSocket(const char* hostName, int port, KorvoSocketObserver* observer)
    : KorvoSocket(hostName, port, observer)
{
    IgnoreBrokenPipes();
    m_set = SDLNet_AllocSocketSet(SOCKET_SET_SIZE);
    if (hostName && GetHostByName(hostName, &m_address))
        m_hasAddress = true;
}

CPhoneSocket::~CPhoneSocket()
{
    // Closing takes the connections out of the set and leaves a new empty set behind, so the set
    // is freed after it.
    CloseSocket();
    if (m_set)
        SDLNet_FreeSocketSet(m_set);
    delete[] m_boundName;
}

namespace {

void emptyHostCache()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (HostRecord*& record : l_host) {
        delete record;
        record = nullptr;
    }
    l_count = 0;
}

} // namespace

void CPhoneSocket::Startup()
{
    SDLNet_Init();
    emptyHostCache();
}

void CPhoneSocket::Clearup()
{
    SDLNet_Quit();
    // A sign-out going on after the client still sends on its socket.
    IgnoreBrokenPipes();
    emptyHostCache();
}

int CPhoneSocket::CachedHostCount()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return l_count;
}

bool CPhoneSocket::FindCachedHost(const char* name, IPaddress* out)
{
    if (!name)
        return false;
    // The address is copied out under the lock, since a lookup thread may free the record once the
    // lock is released.
    std::lock_guard<std::mutex> lock(g_mutex);
    for (int i = 0; i < l_count; ++i) {
        if (l_host[i] && std::strcmp(l_host[i]->name, name) == 0) {
            *out = l_host[i]->address;
            return true;
        }
    }
    return false;
}

void CPhoneSocket::Start()
{
    // A request still connected from before is closed, not waited on.
    CloseConnections();
    KorvoSocket::Start();
}

// Ends this socket's wait once the lookup thread has reported. Outside the connect phase a failure
// is simply forgotten.
void CPhoneSocket::TakeResolveResult()
{
    if (!m_resolveJob || !m_resolveJob->done)
        return;
    // A failed resolution fails the request, and the next one asks again.
    if (m_resolveJob->failed && m_state == XSOCKET_STATE_START_CONNECT)
        m_state = XSOCKET_STATE_ERROR;
    m_resolveJob.reset();
    m_resolveRunning = false;
    m_resolving = 0;
}

// Meant to be called repeatedly: a cached name gives true at once, otherwise one call starts a
// thread and later ones give false until its record is in the cache. False means waiting or
// failed; during a connect m_state tells which. The name needs room for its terminator, so 255
// characters pass and 256 are refused.
bool CPhoneSocket::GetHostByName(const char* name, IPaddress* out)
{
    if (!name || std::strlen(name) >= sizeof m_resolveName) {
        if (m_state == XSOCKET_STATE_START_CONNECT)
            m_state = XSOCKET_STATE_ERROR;
        return false;
    }
    TakeResolveResult();
    if (m_state == XSOCKET_STATE_ERROR)
        return false;
    if (FindCachedHost(name, out))
        return true;
    if (m_resolving)
        return false;
    auto job = std::make_shared<KorvoResolveJob>();
    std::snprintf(job->name, sizeof job->name, "%s", name);
    std::snprintf(m_resolveName, sizeof m_resolveName, "%s", name);
    job->port = static_cast<uint16_t>(m_port);
    // Counted before the thread exists, because its ThreadEnd may count it off before this call
    // goes on.
    ++s_threadsUnderWay;
    try {
        std::thread(resolveThread, job).detach();
    } catch (const std::system_error&) {
        --s_threadsUnderWay;
        // The next step asks again.
        return false;
    }
    m_resolveJob = job;
    m_resolveRunning = true;
    m_resolving = 1;
    return false;
}

// Goes one step further at each call and gives 1 once connected. A 0 covers both waiting and
// failure; a failure also sets m_state to the error state and the step to CONNECT_FAILED.
int CPhoneSocket::Connect()
{
    if (m_connectStep == CONNECT_IDLE) {
        if ((m_tcpMode && m_tcp) || (!m_tcpMode && m_udp)) {
            m_connectStep = CONNECT_CONNECTING;
            return 0;
        }
        auto job = std::make_shared<KorvoConnectJob>();
        job->address = m_address;
        int created = 0;
        ++s_threadsUnderWay;
        try {
            std::thread(connectThread, job).detach();
        } catch (const std::system_error&) {
            --s_threadsUnderWay;
            created = -1;
        }
        std::fprintf(stderr, "Create thread %d\n", created);
        if (created != 0) {
            m_state = XSOCKET_STATE_ERROR;
            m_connectStep = CONNECT_FAILED;
            return 0;
        }
        m_connectJob = job;
        m_connectRunning = true;
        m_connectStep = CONNECT_CONNECTING;
        return 0;
    }
    if (m_connectStep == CONNECT_CONNECTING && m_connectJob) {
        std::lock_guard<std::mutex> lock(m_connectJob->lock);
        if (!m_connectJob->done)
            return 0;
        m_tcp = m_connectJob->socket;
        // The connection now belongs to m_tcp; left in the job as well, it would be closed twice
        // by CloseConnections.
        m_connectJob->socket = nullptr;
        m_connectRunning = false;
        if (!m_tcp) {
            m_state = XSOCKET_STATE_ERROR;
            m_connectStep = CONNECT_FAILED;
            return 0;
        }
        SDLNet_TCP_AddSocket(m_set, m_tcp);
        m_connectStep = CONNECT_CONNECTED;
    }
    if (m_connectStep == CONNECT_CONNECTED) {
        // A line of its own: on standard error it would run into the game's
        // own lines.
        std::fputs("Finish\n", stderr);
        return 1;
    }
    return 0;
}

void CPhoneSocket::RenewSocketSet()
{
    if (m_set)
        SDLNet_FreeSocketSet(m_set);
    m_set = SDLNet_AllocSocketSet(SOCKET_SET_SIZE);
}

// A connection may be with a running thread, in the finished job or in m_tcp. Setting abandoned
// under the lock leaves two outcomes: the thread has already stored its socket, which is closed
// here, or it will see the flag and close the socket itself.
void CPhoneSocket::CloseConnections()
{
    if (m_connectJob) {
        std::lock_guard<std::mutex> lock(m_connectJob->lock);
        m_connectJob->abandoned = true;
        if (m_connectJob->socket)
            SDLNet_TCP_Close(m_connectJob->socket);
        m_connectJob->socket = nullptr;
    }
    m_connectJob.reset();
    m_connectRunning = false;
    if (m_tcp) {
        if (m_set)
            SDLNet_TCP_DelSocket(m_set, m_tcp);
        SDLNet_TCP_Close(m_tcp);
        m_tcp = nullptr;
    }
    if (m_udp) {
        if (m_set)
            SDLNet_UDP_DelSocket(m_set, m_udp);
        SDLNet_UDP_Close(m_udp);
        m_udp = nullptr;
    }
    RenewSocketSet();
}

int CPhoneSocket::CloseSocket()
{
    // The resolution goes on and fills the cache; this socket no longer waits for it.
    m_resolveJob.reset();
    m_resolveRunning = false;
    m_resolving = 0;
    CloseConnections();
    return 1;
}

int CPhoneSocket::IsReadyForRW()
{
    // A time-out of 0 makes this a poll. The check has to precede SDLNet_SocketReady, which only
    // reads the mark the check leaves on the socket.
    if (!m_set || SDLNet_CheckSockets(m_set, 0) <= 0)
        return 0;
    if (m_tcpMode)
        return m_tcp && SDLNet_SocketReady(m_tcp) ? 1 : 0;
    return m_udp && SDLNet_SocketReady(m_udp) ? 1 : 0;
}

int CPhoneSocket::Select(XSocketSelectFlag) { return IsReadyForRW(); }

// Gives the number of bytes sent, 0 when there is no TCP connection and -1 when SDL_net sent
// nothing, so the two cases stay apart.
int CPhoneSocket::Send(const char* data, int length)
{
    if (!m_tcpMode || !m_tcp)
        return 0;
    const int sent = SDLNet_TCP_Send(m_tcp, data, length);
    return sent == 0 ? -1 : sent;
}

int CPhoneSocket::Recv(char* buffer, int length)
{
    if (!m_tcpMode || !m_tcp)
        return 0;
    // SDL_net gives 0 or less once the peer has closed or the connection failed; 0 becomes -1
    // here, since this method keeps 0 for having no connection.
    const int received = SDLNet_TCP_Recv(m_tcp, buffer, length);
    return received == 0 ? -1 : received;
}

int CPhoneSocket::GetLocalIP(char* out)
{
    IPaddress address{};
    if (!out || SDLNet_GetLocalAddresses(&address, 1) < 1)
        return 0;
    getStringIP(address.host, out);
    return 1;
}

const char* CPhoneSocket::GetHostName(char** out)
{
    if (out)
        *out = const_cast<char*>(m_hostName);
    return m_hostName;
}

int CPhoneSocket::ConnectByName(const char* name)
{
    if (!GetHostByName(name, &m_address))
        return 0;
    m_hasAddress = true;
    return 1;
}

int CPhoneSocket::Bind(const char* name, unsigned short port)
{
    if (name && GetHostByName(name, &m_address))
        m_hasAddress = true;
    m_port = port;
    delete[] m_boundName;
    // A copy from new[], or null for a null name, which is what the delete[] here and in the
    // destructor expects.
    m_boundName = KV_API_STRNEW(name);
    return 1;
}

int CPhoneSocket::CreateTcpSocket()
{
    CloseSocket();
    m_tcpMode = true;
    return 1;
}

int CPhoneSocket::CreateUdpSocket()
{
    CloseSocket();
    m_tcpMode = false;
    m_udp = SDLNet_UDP_Open(static_cast<uint16_t>(m_port));
    if (!m_udp)
        return 0;
    SDLNet_UDP_AddSocket(m_set, m_udp);
    return 1;
}

int CPhoneSocket::RecvFrom(char* buffer, int length)
{
    if (m_tcpMode || !m_udp || !buffer || length <= 0)
        return -1;
    // The packet holds at most length bytes, so what is copied out below fits the caller's buffer.
    // No datagram waiting gives -1, like an error.
    UDPpacket* packet = SDLNet_AllocPacket(length);
    if (!packet)
        return -1;
    int result = -1;
    if (SDLNet_UDP_Recv(m_udp, packet) > 0) {
        std::memcpy(buffer, packet->data, static_cast<size_t>(packet->len));
        m_udpSender = packet->address;
        result = packet->len;
    }
    SDLNet_FreePacket(packet);
    return result;
}

int CPhoneSocket::SendTo(const char* data, int length, const IPaddress& address)
{
    if (m_tcpMode)
        return 0;
    if (!m_udp || !data || length <= 0)
        return -1;
    UDPpacket* packet = SDLNet_AllocPacket(length);
    if (!packet)
        return -1;
    std::memcpy(packet->data, data, static_cast<size_t>(length));
    packet->len = length;
    packet->address = address;
    const int sent = SDLNet_UDP_Send(m_udp, -1, packet);
    SDLNet_FreePacket(packet);
    return sent > 0 ? length : -1;
}

int CPhoneSocket::SendTo(const char* data, int length, const char* address, int port)
{
    IPaddress to{};
    to.host = getIpFromString(address);
    to.port = htons(static_cast<uint16_t>(port));
    return SendTo(data, length, to);
}

int CPhoneSocket::SendBroadcast(const char* data, int length, int port)
{
    PDL_SetFirewallPortStatus(port, true);
    return SendTo(data, length, "255.255.255.255", port);
}

// Calls this platform cannot serve.
int CPhoneSocket::SetNonBlocking()
{
    // The negated literal is false, so a debug build stops here; with NDEBUG the caller gets -1.
    // The other unsupported calls below do the same.
    assert(!"CPhoneSocket::SetNonBlocking is not supported on this platform");
    return -1;
}
int CPhoneSocket::Accept()
{
    assert(!"CPhoneSocket::Accept is not supported on this platform");
    return -1;
}
int CPhoneSocket::RecvFrom(char*, int, const char*, int)
{
    assert(!"CPhoneSocket::RecvFrom with an address is not supported on this platform");
    return -1;
}
int CPhoneSocket::RecvFromUnkownIP(char*, int, char**, int*)
{
    assert(!"CPhoneSocket::RecvFromUnkownIP is not supported on this platform");
    return -1;
}
int CPhoneSocket::Listen(int)
{
    assert(!"CPhoneSocket::Listen is not supported on this platform");
    return -1;
}
int CPhoneSocket::ConnectTo(const char*, int)
{
    assert(!"CPhoneSocket::ConnectTo is not supported on this platform");
    return -1;
}
int CPhoneSocket::GetSocketAddr()
{
    assert(!"CPhoneSocket::GetSocketAddr is not supported on this platform");
    return -1;
}

char* CPhoneSocket::getStringIP(uint32_t host, char* out)
{
    // Network order: the first byte in memory is the first number.
    const unsigned char* b = reinterpret_cast<const unsigned char*>(&host);
    std::snprintf(out, 16, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return out;
}

uint32_t CPhoneSocket::getIpFromString(const char* text)
{
    uint32_t host = 0;
    unsigned char* b = reinterpret_cast<unsigned char*>(&host);
    const char* at = text;
    for (int i = 0; at && *at && i < 4; ++i) {
        b[i] = static_cast<unsigned char>(KV_API_ATOI(at));
        at = std::strchr(at, '.');
        if (at)
            ++at;
    }
    return host;
}

// SDLNet_Write16 stores the high byte first on any machine: 8080, or 0x1F90, lies in memory as 1F
// 90.
uint16_t CPhoneSocket::htons(uint16_t value)
{
    uint16_t out;
    SDLNet_Write16(value, &out);
    return out;
}

uint32_t CPhoneSocket::htonl(uint32_t value)
{
    uint32_t out;
    SDLNet_Write32(value, &out);
    return out;
}

} // namespace lumora
