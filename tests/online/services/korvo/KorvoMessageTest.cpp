/*
 * Checks the message service in both directions: the text of each request, and the records it
 * builds from replies. Requests are read back as text and cancelled, while replies go directly
 * into TakeReply and are then read through the indexed getters. Each list or count reply replaces
 * what the one before left, so some tests feed the same object twice. The last test covers the
 * conversion of service times to local time, for which TimeZone switches the zone of the whole
 * process for a while.
 */
#include "services/korvo/KorvoMessage.h"

#include "online/services/FieldText.h"
#include "online/services/KorvoSentText.h"
#include "online/services/KorvoStandin.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using lumora::KorvoMessage;

namespace {

using Calls = std::vector<std::string>;

void reply(KorvoMessage& message, const std::string& body)
{
    message.TakeReply(body.c_str(), static_cast<int>(body.size()));
}

using test::text;

// The local time zone for as long as the object lives.
class TimeZone
{
public:
    // The zone is a setting of the whole process, so an object must not outlive the checks that
    // need it, and two of them must be nested or follow one another for the old value to come
    // back.
    explicit TimeZone(const char* zone)
    {
        const char* previous = std::getenv("TZ");
        // An unset TZ is remembered apart from an empty one, so that the destructor can unset it
        // again. The value is copied because setenv may invalidate the pointer that getenv
        // returned.
        Had = previous != nullptr;
        if (Had)
            Previous = previous;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; without it, conversions could go on using the zone
        // read earlier.
        tzset();
    }
    ~TimeZone()
    {
        if (Had)
            setenv("TZ", Previous.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool Had = false;
    std::string Previous;
};

} // namespace

TEST(KorvoMessageRequests, TypeListsAndKeys)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    KorvoMessage message;
    message.SetUID("77");
    // A type mask is written as the list of its bits: 63 gives 1 to 32 for headers but stops at 16
    // for counts. With -1 the key t is left out, and in the count request r goes with it, even
    // though 1 was passed.
    struct Case {
        std::function<int()> send;
        const char* expected;
    } cases[] = {
        {[&] { return message.SendGetMessageHeader(63, 0, 0, 0); }, "f|75|i|42|u|77|t|1,2,4,8,16,32|r|0|a|0|c|0|"},
        {[&] { return message.SendGetMessageHeader(-1, 1, 2, 3); }, "f|75|i|42|u|77|r|1|a|2|c|3|"},
        {[&] { return message.SendGetMessageCount(63, 1); }, "f|74|i|42|u|77|t|1,2,4,8,16|r|1|"},
        {[&] { return message.SendGetMessageCount(-1, 1); }, "f|74|i|42|u|77|"},
        {[&] { return message.SendGetMySentMessageHeader(2, 0, 0); }, "f|92|i|42|u|77|t|2|a|0|c|0|"},
        {[&] { return message.SendReadMessage(11); }, "f|76|i|42|u|77|m|11|"},
        {[&] { return message.SendDeleteMySentMessage(21); }, "f|94|i|42|u|77|m|21|"},
        {[&] { return message.SendOnlineMessage("alice", 2, "dA==", "Ym9keQ==", 8); },
         "f|77|i|42|u|77|t|2|l|dA==|o|Ym9keQ==|n|alice|"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1, c.send()) << c.expected;
        EXPECT_EQ(c.expected, test::sentText(message));
        message.Cancel();
    }
    test::RecordingObserver observer;
    message.RegisterObserver(&observer);
    // The refused calls have a type of 1 where 2 is accepted, an empty body, and no recipient.
    // Each returns 0 and is reported with code -100.
    EXPECT_EQ(0, message.SendOnlineMessage("alice", 1, "t", "b", 1));
    EXPECT_EQ(0, message.SendOnlineMessage("alice", 2, "t", "", 0));
    EXPECT_EQ(0, message.SendOnlineMessage(nullptr, 2, "t", "b", 1));
    EXPECT_EQ(Calls(3, "RequestFailure 77 -100"), observer.calls);
}

TEST(KorvoMessageReplies, CountsFillTheRowsPresent)
{
    KorvoMessage message;
    // Rows belong to the type bits in order, the first to type 1 and the second to type 2, and the
    // first sub-field of a row is skipped. So type 2, index 1 reads 5.
    reply(message, "f|74|r|s|x^1^2^3|x^4^5^6");
    EXPECT_EQ(1, message.getMsgCount(1, 0));
    EXPECT_EQ(3, message.getMsgCount(1, 2));
    EXPECT_EQ(5, message.getMsgCount(2, 1));
    // 32 is a type whose row did not come, so it counts 0. A type that is not a single bit, or an
    // index outside 0 to 2, gives -1 instead.
    EXPECT_EQ(0, message.getMsgCount(32, 0));
    EXPECT_EQ(-1, message.getMsgCount(3, 0));
    EXPECT_EQ(-1, message.getMsgCount(1, 3));
    EXPECT_EQ(-1, message.getMsgCount(1, -1));
    // A reply without rows clears the earlier counts instead of leaving them.
    reply(message, "f|74|r|s");
    EXPECT_EQ(0, message.getMsgCount(1, 0));
}

TEST(KorvoMessageReplies, HeaderListsHoldOnlyTheRecordsPresent)
{
    // The sub-fields are id, type, title, sender, sender's number, time and read state. The read
    // state is kept as a flag, so the 7 of the second record is read back as 1.
    const std::string inbox = "11^2^aGk=^alice^1002^2010-01-02 03:04:05^0|12^4^eW8=^carol^1003^2010-01-03 03:04:05^7";
    // The announced number is only an upper limit: 9 with two records gives 2, 0 with two records
    // gives 0, and a million with none gives 0. A negative number counts as 0.
    struct Case {
        std::string body;
        int count;
    } cases[] = {
        {"f|75|r|s|x|2|x|" + inbox, 2},
        {"f|75|r|s|x|0|x|" + inbox, 0},
        {"f|75|r|s|x|9|x|" + inbox, 2},
        {"f|75|r|s|x|-4|x|" + inbox, 0},
        {"f|75|r|s|x|1000000|x", 0},
        {"f|75|r|s", 0},
    };
    for (const Case& c : cases) {
        KorvoMessage message;
        reply(message, c.body);
        EXPECT_EQ(c.count, message.getMsgListCount()) << c.body;
    }
    KorvoMessage message;
    reply(message, cases[0].body);
    EXPECT_EQ(12, message.getMsgID(1));
    EXPECT_EQ(4, message.getMsgType(1));
    EXPECT_EQ("eW8=", text(message.getMsgTitle(1)));
    EXPECT_EQ("carol", text(message.getMsgSender(1)));
    EXPECT_EQ("1003", text(message.getMsgSenderNumber(1)));
    EXPECT_EQ(1, message.getMsgReadState(1));
    EXPECT_EQ(-1, message.getMsgID(2));
    EXPECT_EQ(nullptr, message.getMsgTitle(-1));

    // In a sent list the number comes before the name, the other way round from the inbox, and
    // there is no type. The type must read 0 and not the 2 left from the inbox's first record.
    reply(message, "f|92|r|s|x|1|x|21^b2s=^1002^alice^2010-01-04 03:04:05^1");
    ASSERT_EQ(1, message.getMsgListCount());
    EXPECT_EQ("alice", text(message.getMsgSender(0)));
    EXPECT_EQ("1002", text(message.getMsgSenderNumber(0)));
    EXPECT_EQ(0, message.getMsgType(0));

    // The reply to a read carries no id, so the request has to remember it. Cancelling does not
    // forget it: 21 is still the current message, found at position 0 of the sent list.
    message.SendReadMySentMessage(21);
    message.Cancel();
    // The body is all the text after the status, including its own separator.
    reply(message, "f|93|r|s|b2sh|more");
    EXPECT_EQ("b2sh|more", text(message.getMsgBody()));
    EXPECT_EQ(21, message.getCurrentMsgID());
    EXPECT_EQ(0, message.getCurrentMsgPosition());
}

TEST(KorvoMessageReplies, LongTitlesAreCutToTheirRoom)
{
    KorvoMessage message;
    reply(message, "f|75|r|s|x|1|x|1^2^" + std::string(300, 't') + "^s^n^t^0");
    ASSERT_EQ(1, message.getMsgListCount());
    EXPECT_GT(256u, std::string(message.getMsgTitle(0)).size());
}

TEST(KorvoMessageTimes, ServiceTimesAreShownInLocalTime)
{
    {
        // One hour east of UTC, in the C library's sign convention.
        TimeZone zone("UTC-1");
        EXPECT_STREQ("2010-01-02 04:04:05", lumora::convertTime("2010-01-02 03:04:05"));
        // The added hour passes midnight, so the date has to move on as well.
        EXPECT_STREQ("2010-01-03 00:30:00", lumora::convertTime("2010-01-02 23:30:00"));
    }
    {
        TimeZone zone("UTC");
        EXPECT_STREQ("2010-01-02 03:04:05", lumora::convertTime("2010-01-02 03:04:05"));
        KorvoMessage message;
        reply(message, "f|75|r|s|x|1|x|1^2^t^s^n^2010-01-02 03:04:05^0");
        EXPECT_STREQ("2010-01-02 03:04:05", message.getMsgCreatedTime(0));
        // Text that cannot be read as a time comes back unchanged.
        EXPECT_STREQ("soon", lumora::convertTime("soon"));
    }
}
