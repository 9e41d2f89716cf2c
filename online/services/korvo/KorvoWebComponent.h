#pragma once

// The part of every player-service component that speaks to the service: it
// reads the service address from "oconf.bar", sends one encoded request at a
// time, enforces the time-out and reads the reply's envelope.

#include "services/korvo/KorvoComponent.h"

namespace lumora {

class KorvoHttp;
class KorvoRequestText;

class KorvoWebComponent : public KorvoComponent
{
public:
    // A request unanswered this long is cancelled and reported.
    static constexpr uint32_t REQUEST_TIMEOUT_MS = 18000;
    // The code of a request refused before it was sent.
    static constexpr int REFUSED = -100;
    static constexpr int TEXT_ROOM = 1024;
    static constexpr int TOKEN_ROOM = 256;
    // The version must fit the room a POST body keeps for it.
    static constexpr int MAX_VERSION_LENGTH = 26;

    KorvoWebComponent();
    ~KorvoWebComponent() override;

    void Update() override;
    // Each sends the text (GET appends a final "|" when missing) and returns
    // 1, or refuses a text that does not fit with OnRequestFailure(id, -100)
    // and returns 0.
    virtual int SendByGet(const char* text);
    virtual int SendByPost(const char* text);
    // Abandons the request in flight without a callback.
    virtual void Cancel();

    // Reads a reply body as if it had just arrived for the request in flight;
    // with none in flight it answers whatever id it names.
    void TakeReply(const char* body, int length);

    // 1 when "oconf.bar" was read.
    int LoadConfig();
    bool IsBusy() const { return m_enable; }
    int GetRequestId() const { return m_requestId; }
    const char* GetHost() const { return m_host; }
    const char* GetPath() const { return m_path; }
    const char* GetVersion() const { return m_version; }
    const char* GetServiceURL() const { return m_url; }
    KorvoHttp* GetHttp() { return m_http; }

    // The envelope of a reply: "f" is the id itself, "g" the id + 500; -1
    // for another kind, or for an id no request has (negative, or past the
    // int once the offset is added), which makes the reply malformed.
    static int GetFunctionID(char kind, long long n);

protected:
    virtual void OnUpdateParse();
    virtual void OnUpdateSuccess(int id);
    virtual void OnUpdateFailure(int id);

    // Sends a composed text, or refuses it when it overflowed its buffer.
    int Send(int id, const KorvoRequestText& text, bool post = false);
    // Refuses a request before sending: OnRequestFailure(id, -100), 0.
    int Refuse(int id);

    void StartResponseParser(char* text) { m_cursor = text; }
    char* GetNextResponseToken(char* out, int room);
    bool IsNextResponseIntToken(int n);
    bool IsNextResponseStringToken(const char* text);
    int GetNextResponseIntToken();
    // The reply from the cursor on, and its length.
    const char* Rest() const { return m_cursor ? m_cursor : ""; }

    // A new copy of field n of the text, cut to room - 1 characters.
    static char* NewField(const char* text, int n, char separator, int room);
    // The number of fields of a text: 1 plus its separators, 0 when it is empty.
    static int FieldCount(const char* text, char separator);
    // An uploaded picture's id ("s...") gets "-" and its update time, and
    // every ":" becomes "@": the name of the cached picture. Cut to room.
    static char* NewAvatarId(const char* id, const char* updateTime, int room);

    void ReportSuccess(int id, const char* text);
    void ReportFailure(int id, int code);
    void ReportNetworkError();

private:
    int Start(const char* text, bool post);

    char* m_host = nullptr;
    char* m_path = nullptr;
    char* m_version = nullptr;
    char* m_url = nullptr;
    KorvoHttp* m_http = nullptr;
    char* m_cursor = nullptr;
    bool m_enable = false;
    // The request could not start: it ends in a network error at the next update.
    bool m_startFailed = false;
    uint32_t m_sendTime = 0;
    int m_requestId = -1;
    // The id the reply being read must name; -1 takes any.
    int m_answering = -1;
};

} // namespace lumora
