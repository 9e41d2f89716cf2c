#pragma once

// The player service's mailbox: message counts by type, the headers of the
// inbox and the sent box, reading, deleting and sending messages.

#include "services/korvo/KorvoWebComponent.h"

#include <string>
#include <vector>

namespace lumora {

// A service time "2010-01-02 03:04:05" in UTC as local time "%F %T", in a
// static buffer that the next call overwrites.
const char* convertTime(const char* text);

class KorvoMessage : public KorvoWebComponent
{
public:
    static constexpr int COUNT_ROWS = 6;
    static constexpr int COUNT_COLUMNS = 3;

    KorvoMessage();
    ~KorvoMessage() override;

    int SendGetMessageCount(int mask, int r);
    int SendGetMessageHeader(int mask, int r, int a, int c);
    int SendGetMySentMessageHeader(int mask, int a, int c);
    int SendGetMySentMessageCount();
    int SendReadMessage(int id);
    int SendReadMySentMessage(int id);
    int SendDeleteMessage(int id);
    int SendDeleteMySentMessage(int id);
    int SendOnlineMessage(const char* recipient, int type, const char* title, const char* body, int bodyLength);

    int getMsgListCount() const { return static_cast<int>(m_headers.size()); }
    int getMsgID(int i) const;
    int getMsgType(int i) const;
    const char* getMsgTitle(int i) const;
    // Replaces a header's title (the menu decodes them in place); nothing
    // for an index outside the list.
    void setMsgTitle(int i, const char* title);
    const char* getMsgSender(int i) const;
    const char* getMsgSenderNumber(int i) const;
    int getMsgReadState(int i) const;
    const char* getMsgCreatedTime(int i) const;
    const char* getMsgBody() const { return m_body; }
    // The body read last, for the screens that decode it where it stands.
    char* editMsgBody() { return m_body; }
    int getCurrentMsgID() const { return m_currentId; }
    int getCurrentMsgPosition() const;
    // -1 for a type other than 1, 2, 4, 8, 16, 32 or a column outside 0 to 2.
    int getMsgCount(int type, int column) const;
    void clearMsgCount();
    void clearMessageList() { m_headers.clear(); }

protected:
    void OnUpdateSuccess(int id) override;

private:
    struct Header {
        int id = 0;
        std::string title;
        std::string senderNumber;
        std::string sender;
        std::string createdTime;
        int readState = 0;
        int type = 0;
    };

    int SendWithId(int request, int id);
    void ParseCounts(const char* text);
    void ParseHeaders(const char* text, bool sentBox);
    const Header* At(int i) const;

    std::vector<Header> m_headers;
    int m_currentId = -1;
    char* m_body = nullptr;
    int m_counts[COUNT_ROWS][COUNT_COLUMNS] = {};
};

} // namespace lumora
