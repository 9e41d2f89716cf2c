#pragma once

// Signs the player in to the player service, keeps the sign-in alive every
// 50 s while signed in, and signs out.

#include "services/korvo/KorvoWebComponent.h"

namespace lumora {

class KorvoLogin : public KorvoWebComponent
{
public:
    static constexpr uint32_t KEEP_ALIVE_INTERVAL_MS = 50000;
    static constexpr int USER_NAME_ROOM = 16;

    KorvoLogin();
    ~KorvoLogin() override;

    void Update() override;

    // Request 15. o is sent when above 0, d and udid when not null.
    int SendLogin(const char* name, const char* password, int timeStamp, int o, int n, const char* d,
                  const char* language, const char* udid);
    int SendLogout();
    int SendKeepAlive();
    int SendGetAPNSInfo();
    bool ShouldSendKeepAlive() const;
    void KeepAlive();

    int GetTimeStamp() const { return m_timeStamp; }
    // Takes over another component's session (its game id, user id, time
    // stamp and name), to sign it out apart from it.
    void TakeSessionOf(const KorvoLogin& other);
    void SetLoggedIn(bool loggedIn) { m_loggedIn = loggedIn; }
    bool IsLoggedIn() const { return m_loggedIn; }
    const char* GetUserName() const { return m_userName; }

protected:
    void OnUpdateSuccess(int id) override;

private:
    int m_timeStamp = 0;
    bool m_loggedIn = false;
    uint32_t m_lastKeepAlive = 0;
    // Signed in since the last keep-alive went: every session starts its
    // keep-alive at once, not where the one before left off.
    bool m_newSession = false;
    char m_userName[USER_NAME_ROOM] = {};
};

} // namespace lumora
