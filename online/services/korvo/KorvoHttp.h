#pragma once

// Formats one player-service request as HTTP and runs it on its own socket.

#include "services/korvo/KorvoSocketObserver.h"

namespace lumora {

class KorvoSocket;

class KorvoHttp : public KorvoSocketObserver
{
public:
    static constexpr int REQUEST_ROOM = 1024;
    static constexpr int HOST_ROOM = 256;
    // The service's port; tests may hand another.
    static constexpr int SERVICE_PORT = 80;

    KorvoHttp(const char* host, const char* version, const char* path, int port = SERVICE_PORT);
    virtual ~KorvoHttp();
    KorvoHttp(const KorvoHttp&) = delete;
    KorvoHttp& operator=(const KorvoHttp&) = delete;

    // Each starts the socket and returns true, or refuses (a null argument, a
    // request that does not fit its buffer) and starts nothing.
    bool sendByGet(const char* url, const char* query);
    bool sendByGetWithNoVer(const char* url, const char* query);
    bool sendByPost(const char* url, const char* body);

    const char* GetRequestData() override;
    int GetRequestLength() override;
    void SetResponseData(const char* data, int length) override;

    void UpdateRequest();
    bool IsInProgress() const;
    bool IsErrorOccurred() const;
    void Cancel();
    // The last reply body, null until one arrived.
    char* GetResponse() { return m_reply; }
    KorvoSocket* GetSocket() { return m_socket; }
    const char* GetHost() const { return m_host; }
    const char* GetPath() const { return m_path; }

private:
    bool StartGet(const char* url, const char* query, bool withVersion);

    KorvoSocket* m_socket = nullptr;
    char m_request[REQUEST_ROOM] = {};
    char* m_reply = nullptr;
    const char* m_host = nullptr;
    const char* m_version = nullptr;
    const char* m_path = nullptr;
    char* m_post = nullptr;
    bool m_isPost = false;
};

} // namespace lumora
