/*
 * Handles the player's mailbox: message counts, header lists for the inbox and the sent box,
 * reading, sending and deleting. Requests go out as "name|value" text under a request number, and
 * OnUpdateSuccess uses that number to choose how the reply is stored. Both boxes share one count
 * table, one header list and one body, so a reply for one box replaces what the other left there.
 * The getters only read this stored state and send nothing.
 */
#include "services/korvo/KorvoMessage.h"

#include "services/korvo/KVApi.h"
#include "services/korvo/KorvoRequestText.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace lumora {

namespace {

// The request numbers, sent as field f. The inbox and the sent box use different ones, and
// OnUpdateSuccess tells the header layouts apart by them.
const int MESSAGE_COUNT = 74;
const int MESSAGE_HEADER = 75;
const int READ_MESSAGE = 76;
const int ONLINE_MESSAGE = 77;
const int DELETE_MESSAGE = 78;
const int SENT_COUNT = 91;
const int SENT_HEADER = 92;
const int READ_SENT = 93;
const int DELETE_SENT = 94;

// Rooms of the reply's texts, terminator included. Count rows, header
// records and numbers are read whole: only the texts are cut.
const int INBOX_TITLE_ROOM = 256;
const int SENT_TITLE_ROOM = 128;
const int TYPE_LIST_ROOM = 64;

// The bits of the mask up to `highest`, rising, as "1,2,4".
std::string typeList(int mask, int highest)
{
    // Mask 5 gives "1,4": each set bit adds its value and a comma, and the last comma is dropped.
    // Bits above `highest` are ignored, and mask 0 gives an empty list.
    std::string list;
    for (int bit = 1; bit <= highest; bit <<= 1) {
        if (mask & bit)
            list += std::to_string(bit) + ",";
    }
    if (!list.empty())
        list.pop_back();
    // The longest list asked for here, "1,2,4,8,16,32", has 13 characters, well under this limit.
    if (list.size() >= static_cast<size_t>(TYPE_LIST_ROOM))
        list.resize(TYPE_LIST_ROOM - 1);
    return list;
}

// The one result buffer of convertTime: each call overwrites the text the previous call returned.
char ret[128];

} // namespace

// Reads a "year-month-day hour:minute:second" text as UTC and returns it in the local time zone.
// The result lies in the shared buffer, so copy it before the next call.
const char* convertTime(const char* text)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Text without all six numbers is returned as it came, cut to 127 bytes; null becomes an empty
    // text.
    if (!text || std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) {
        std::snprintf(ret, sizeof ret, "%s", text ? text : "");
        return ret;
    }
    std::tm t{};
    // std::tm counts years from 1900 and months from 0.
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    // -1 lets mktime work out whether daylight saving applies.
    t.tm_isdst = -1;
    t.tm_zone = "UTC";
    // This first call is made for tm_gmtoff, the local offset from UTC in seconds. Adding it to
    // the seconds and calling mktime again carries it over: at two hours ahead, "2024-01-31
    // 23:30:00" gets 7200 more seconds and becomes "2024-02-01 01:30:00".
    std::mktime(&t);
    t.tm_sec += static_cast<int>(t.tm_gmtoff);
    t.tm_gmtoff = 0;
    std::mktime(&t);
    // strftime returns 0 when the text does not fit and leaves the buffer unspecified, so it is
    // emptied.
    if (!std::strftime(ret, sizeof ret, "%F %T", &t))
        ret[0] = 0;
    return ret;
}

KorvoMessage::KorvoMessage() { m_currentId = -1; }

KorvoMessage::~KorvoMessage() { delete[] m_body; }

int KorvoMessage::SendGetMessageCount(int mask, int r)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", MESSAGE_COUNT, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    // A mask of -1 leaves out both the type list and r.
    if (mask != -1)
        text.Add("t|%s|r|%d|", typeList(mask, 16).c_str(), r);
    return Send(MESSAGE_COUNT, text);
}

int KorvoMessage::SendGetMessageHeader(int mask, int r, int a, int c)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", MESSAGE_HEADER, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    // Here -1 leaves out the type list alone, and the list may go up to 32, where the other
    // requests stop at 16.
    if (mask != -1)
        text.Add("t|%s|", typeList(mask, 32).c_str());
    text.Add("r|%d|a|%d|c|%d|", r, a, c);
    return Send(MESSAGE_HEADER, text);
}

int KorvoMessage::SendGetMySentMessageHeader(int mask, int a, int c)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", SENT_HEADER, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    if (mask != -1)
        text.Add("t|%s|", typeList(mask, 16).c_str());
    text.Add("a|%d|c|%d|", a, c);
    return Send(SENT_HEADER, text);
}

int KorvoMessage::SendGetMySentMessageCount()
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|", SENT_COUNT, static_cast<int>(m_ggi), m_uid ? m_uid : "");
    return Send(SENT_COUNT, text);
}

int KorvoMessage::SendWithId(int request, int id)
{
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|m|%d|", request, static_cast<int>(m_ggi), m_uid ? m_uid : "", id);
    return Send(request, text);
}

int KorvoMessage::SendReadMessage(int id)
{
    // Remembered so that getCurrentMsgPosition can find the message in the header list. The delete
    // requests leave it alone.
    m_currentId = id;
    return SendWithId(READ_MESSAGE, id);
}

int KorvoMessage::SendReadMySentMessage(int id)
{
    m_currentId = id;
    return SendWithId(READ_SENT, id);
}

int KorvoMessage::SendDeleteMessage(int id) { return SendWithId(DELETE_MESSAGE, id); }
int KorvoMessage::SendDeleteMySentMessage(int id) { return SendWithId(DELETE_SENT, id); }

int KorvoMessage::SendOnlineMessage(const char* recipient, int type, const char* title, const char* body,
                                   int bodyLength)
{
    // bodyLength is only checked for 0: the body sent runs to its terminator.
    if (!recipient || !title || !body || bodyLength == 0 || type == 1)
        return Refuse(ONLINE_MESSAGE);
    KorvoRequestText text;
    text.Add("f|%d|i|%d|u|%s|t|%d|l|%s|o|%s|n|%s|", ONLINE_MESSAGE, static_cast<int>(m_ggi), m_uid ? m_uid : "",
             type, title, body, recipient);
    return Send(ONLINE_MESSAGE, text);
}

// The bounds check behind the getters: a null here becomes their -1, 0 or null result.
const KorvoMessage::Header* KorvoMessage::At(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_headers.size()))
        return nullptr;
    return &m_headers[static_cast<size_t>(i)];
}

int KorvoMessage::getMsgID(int i) const { return At(i) ? At(i)->id : -1; }
int KorvoMessage::getMsgType(int i) const { return At(i) ? At(i)->type : -1; }
// Points into the stored header, so it is good only until the title is set or the list is parsed
// again.
const char* KorvoMessage::getMsgTitle(int i) const { return At(i) ? At(i)->title.c_str() : nullptr; }

void KorvoMessage::setMsgTitle(int i, const char* title)
{
    if (i >= 0 && i < getMsgListCount())
        m_headers[static_cast<size_t>(i)].title = title ? title : "";
}
const char* KorvoMessage::getMsgSender(int i) const { return At(i) ? At(i)->sender.c_str() : nullptr; }
const char* KorvoMessage::getMsgSenderNumber(int i) const { return At(i) ? At(i)->senderNumber.c_str() : nullptr; }
int KorvoMessage::getMsgReadState(int i) const { return At(i) ? At(i)->readState : 0; }

const char* KorvoMessage::getMsgCreatedTime(int i) const
{
    // Converted anew on each call into convertTime's shared buffer, so the next call for another
    // message overwrites it.
    return At(i) ? convertTime(At(i)->createdTime.c_str()) : nullptr;
}

int KorvoMessage::getCurrentMsgPosition() const
{
    for (size_t i = 0; i < m_headers.size(); ++i)
        if (m_headers[i].id == m_currentId)
            return static_cast<int>(i);
    return -1;
}

int KorvoMessage::getMsgCount(int type, int column) const
{
    if (column < 0 || column >= COUNT_COLUMNS)
        return -1;
    // A type is a single bit and its position is the row: type 4 reads row 2, while type 3 matches
    // no row and gives -1.
    for (int row = 0; row < COUNT_ROWS; ++row)
        if (type == (1 << row))
            return m_counts[row][column];
    return -1;
}

void KorvoMessage::clearMsgCount() { std::memset(m_counts, 0, sizeof m_counts); }

void KorvoMessage::ParseCounts(const char* text)
{
    clearMsgCount();
    if (!*text)
        return;
    for (int row = 0; row < COUNT_ROWS; ++row) {
        const std::string field = wholeFieldOf(text, row, '|');
        // Field 0 of a row is skipped: "1^5^2" puts 5 in column 0.
        for (int column = 0; column < COUNT_COLUMNS; ++column)
            m_counts[row][column] = countFieldOf(field.c_str(), column + 1, '^');
    }
}

// Field 1 of the reply is the number of headers and the records start at field 3. The old list is
// dropped first, so an empty reply leaves an empty list.
void KorvoMessage::ParseHeaders(const char* text, bool sentBox)
{
    clearMessageList();
    if (!*text)
        return;
    int count = intFieldOf(text, 1, '|');
    // Never more headers than the reply holds.
    const int present = FieldCount(text, '|') - 3;
    // With five fields there is room for 5 - 3 = 2 records, so a stated count of 9 becomes 2. A
    // result of 0 or less skips the loop.
    if (count > present)
        count = present;
    for (int i = 0; i < count; ++i) {
        const std::string whole = wholeFieldOf(text, i + 3, '|');
        const char* record = whole.c_str();
        Header header;
        header.id = intFieldOf(record, 0, '^');
        // The layouts differ: a sent record has no type, so its fields start one place earlier,
        // and it has the number before the name.
        if (sentBox) {
            header.title = fieldOf(record, 1, '^', SENT_TITLE_ROOM);
            header.senderNumber = fieldOf(record, 2, '^', TEXT_ROOM_128);
            header.sender = fieldOf(record, 3, '^', TEXT_ROOM_128);
            header.createdTime = fieldOf(record, 4, '^', TEXT_ROOM_128);
            // Anything but 0 is stored as 1.
            header.readState = intFieldOf(record, 5, '^') ? 1 : 0;
        } else {
            header.type = intFieldOf(record, 1, '^');
            header.title = fieldOf(record, 2, '^', INBOX_TITLE_ROOM);
            header.sender = fieldOf(record, 3, '^', TEXT_ROOM_128);
            header.senderNumber = fieldOf(record, 4, '^', TEXT_ROOM_128);
            header.createdTime = fieldOf(record, 5, '^', TEXT_ROOM_128);
            header.readState = intFieldOf(record, 6, '^') ? 1 : 0;
        }
        m_headers.push_back(header);
    }
}

void KorvoMessage::OnUpdateSuccess(int id)
{
    const char* text = Rest();
    if (id == MESSAGE_COUNT || id == SENT_COUNT) {
        ParseCounts(text);
    } else if (id == MESSAGE_HEADER || id == SENT_HEADER) {
        ParseHeaders(text, id == SENT_HEADER);
    } else if (id == READ_MESSAGE || id == READ_SENT) {
        // Pointers to the previous body end here.
        delete[] m_body;
        m_body = KV_API_STRNEW(text);
    }
    // Reported after the parsing, so an observer that calls the getters finds the new data.
    // Replies to sending and deleting change nothing stored here.
    ReportSuccess(id, text);
}

} // namespace lumora
