#pragma once

// A polled HTTP exchange: resolve, connect, send, receive, deliver, one step
// per call of Run() so that the frame loop never waits on the network. The
// platform socket below implements the socket calls.

#include <SDL_net.h>

#include <atomic>
#include <string>

namespace lumora {

class KorvoSocketObserver;

enum XSocketSelectFlag { XSOCKET_SELECT_READ = 1, XSOCKET_SELECT_WRITE = 2 };

class KorvoSocket
{
public:
    enum State {
        XSOCKET_STATE_IDLE = 0,
        XSOCKET_STATE_START_CONNECT = 1,
        XSOCKET_STATE_CONNECTING = 2,
        XSOCKET_STATE_SEND_REQUEST = 3,
        XSOCKET_STATE_WAIT_RESPONSE = 4,
        XSOCKET_STATE_CLOSE_CONNECTION = 5,
        XSOCKET_STATE_DONE = 6,
        XSOCKET_STATE_ERROR = 7,
        XSOCKET_STATE_CANCELLED = 8,
    };
    enum ConnectStep { CONNECT_IDLE = 0, CONNECT_CONNECTING = 1, CONNECT_CONNECTED = 2, CONNECT_FAILED = 3 };

    static constexpr int RECV_BUFFER_SIZE = 2048;
    // Replies past this size are refused: avatars are the largest, far below it.
    static constexpr int MAX_REPLY_BYTES = 4 * 1024 * 1024;
    // A header that has not ended within this many bytes is not HTTP.
    static constexpr int MAX_HEADER_BYTES = 64 * 1024;

    KorvoSocket(const char* hostName, int port, KorvoSocketObserver* observer);
    virtual ~KorvoSocket();
    KorvoSocket(const KorvoSocket&) = delete;
    KorvoSocket& operator=(const KorvoSocket&) = delete;

    virtual int GetLocalIP(char* out) = 0;
    virtual void Start();
    virtual void Run();
    virtual void Cancel();
    virtual bool IsInProgress() const;
    virtual bool IsErrorOccurred() const;
    // Copies the cached address of the name; false while it is not known yet.
    virtual bool GetHostByName(const char* name, IPaddress* out) = 0;
    virtual const char* GetHostName(char** out) = 0;
    virtual int CreateSocket() = 0;
    virtual int GetLastError() = 0;
    virtual int SetNonBlocking() = 0;
    virtual int Connect() = 0;
    virtual int ConnectByName(const char* name) = 0;
    virtual int CloseSocket() = 0;
    virtual int Select(XSocketSelectFlag flag) = 0;
    virtual int Send(const char* data, int length) = 0;
    virtual int Recv(char* buffer, int length) = 0;
    virtual int IsReadyForRW() = 0;
    virtual int Accept() = 0;
    virtual int Bind(const char* name, unsigned short port) = 0;
    virtual int SendTo(const char* data, int length, const char* address, int port) = 0;
    virtual int RecvFrom(char* buffer, int length, const char* address, int port) = 0;
    virtual int RecvFromUnkownIP(char* buffer, int length, char** address, int* port) = 0;
    virtual int Listen(int backlog) = 0;
    virtual int ConnectTo(const char* address, int port) = 0;
    virtual int CreateTcpSocket() = 0;
    virtual int CreateUdpSocket() = 0;
    virtual int GetSocketAddr() = 0;
    virtual int GetSocketPort() = 0;
    virtual int SetBroadcast() = 0;
    virtual int SendBroadcast(const char* data, int length, int port) = 0;

    int GetState() const { return m_state; }
    int GetConnectStep() const { return m_connectStep; }
    int GetPort() const { return m_port; }

    // Splits the header off a reply received so far. Returns 0 while the
    // header has not ended, 1 when it was removed and `total` holds the body
    // length (0 without a Content-Length line), -1 for a length that is
    // negative, unreadable or past the size limit.
    static int FrameReply(std::string& reply, long long* total);

protected:
    void Fail();

    std::atomic<int> m_state{XSOCKET_STATE_IDLE};
    int m_handle = -1;
    IPaddress m_address{};
    bool m_hasAddress = false;
    int m_port = 0;
    const char* m_hostName = nullptr;
    KorvoSocketObserver* m_observer = nullptr;
    // One chunk, then a zero word so that a full chunk still ends.
    char m_buffer[RECV_BUFFER_SIZE + 4] = {};
    int m_socketType = 0;
    char* m_acceptAddress = nullptr;
    int m_acceptPort = 0;
    std::string m_reply;
    bool m_headerPending = false;
    long long m_totalLength = -1;
    bool m_hasLength = false;
    std::atomic<int> m_connectStep{CONNECT_IDLE};
    std::atomic<int> m_resolving{0};
    unsigned m_resolveStartTime = 0;
    unsigned m_connectStartTime = 0;

private:
    void StepResolve();
    void StepConnect();
    void StepSend();
    void StepReceive();
    void StepDeliver();
};

} // namespace lumora
