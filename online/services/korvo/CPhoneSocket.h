#pragma once

// The platform socket over SDL_net. Name resolution and the TCP connect can
// block, so each runs on a detached thread of its own that always finishes;
// the socket polls their results, and a result the socket no longer waits for
// is dropped (an abandoned connection is closed by its thread).

#include "services/korvo/KorvoSocket.h"

#include <memory>

namespace lumora {

struct KorvoConnectJob;
struct KorvoResolveJob;

class CPhoneSocket : public KorvoSocket
{
public:
    static constexpr int SOCKET_SET_SIZE = 10;
    static constexpr int HOST_NAME_ROOM = 256;

    CPhoneSocket(const char* hostName, int port, KorvoSocketObserver* observer);
    ~CPhoneSocket() override;

    // Process-wide: start and stop SDL_net and empty the host cache.
    static void Startup();
    static void Clearup();
    // Process-wide: the lookup and connect threads started and not yet ended.
    static int ThreadsUnderWay();

    int GetLocalIP(char* out) override;
    void Start() override;
    bool GetHostByName(const char* name, IPaddress* out) override;
    const char* GetHostName(char** out) override;
    int CreateSocket() override { return 1; }
    int GetLastError() override { return 0; }
    int SetNonBlocking() override;
    int Connect() override;
    int ConnectByName(const char* name) override;
    int CloseSocket() override;
    int Select(XSocketSelectFlag flag) override;
    int Send(const char* data, int length) override;
    int Recv(char* buffer, int length) override;
    int IsReadyForRW() override;
    int Accept() override;
    int Bind(const char* name, unsigned short port) override;
    int SendTo(const char* data, int length, const char* address, int port) override;
    int SendTo(const char* data, int length, const IPaddress& address);
    int RecvFrom(char* buffer, int length, const char* address, int port) override;
    int RecvFrom(char* buffer, int length);
    int RecvFromUnkownIP(char* buffer, int length, char** address, int* port) override;
    int Listen(int backlog) override;
    int ConnectTo(const char* address, int port) override;
    int CreateTcpSocket() override;
    int CreateUdpSocket() override;
    int GetSocketAddr() override;
    int GetSocketPort() override { return m_port; }
    int SetBroadcast() override { return 1; }
    int SendBroadcast(const char* data, int length, int port) override;

    // The address of the last UDP sender.
    const IPaddress& GetRevcIP() const { return m_udpSender; }
    bool IsResolving() const { return m_resolving != 0; }

    // "%d.%d.%d.%d" of an address in network order, into 16 bytes.
    static char* getStringIP(uint32_t host, char* out);
    static uint32_t getIpFromString(const char* text);
    static uint16_t htons(uint16_t value);
    static uint32_t htonl(uint32_t value);

    // The host cache: how many records lookups search, and a lookup.
    static int CachedHostCount();
    static bool FindCachedHost(const char* name, IPaddress* out);

private:
    void CloseConnections();
    void RenewSocketSet();
    void TakeResolveResult();

    SDLNet_SocketSet m_set = nullptr;
    TCPsocket m_tcp = nullptr;
    UDPsocket m_udp = nullptr;
    bool m_tcpMode = true;
    IPaddress m_udpSender{};
    std::shared_ptr<KorvoConnectJob> m_connectJob;
    std::shared_ptr<KorvoResolveJob> m_resolveJob;
    bool m_connectRunning = false;
    bool m_resolveRunning = false;
    char m_resolveName[HOST_NAME_ROOM] = {};
    char* m_boundName = nullptr;
};

} // namespace lumora
