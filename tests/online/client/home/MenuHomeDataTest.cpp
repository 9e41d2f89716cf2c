/*
 * Feeds hand-written server replies through KorvoMessage and checks what the home menu makes of
 * them: the unread total, the notice built from it, and the decoded titles. Each reply goes in
 * through reply(), and the helper under test then reads the message. The notice test also needs a
 * CLumora client, because its format strings come from the loaded string table. Stars, counter
 * fonts, vote texts and the refresh timer are checked on plain numbers, without a message.
 */
#include "client/home/MenuHomeData.h"
#include "client/home/MenuRefresh.h"
#include "client/home/MessageTitles.h"

#include "client/app/CLumora.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/text/StringManager.h"
#include "services/korvo/KorvoMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

void reply(lumora::KorvoMessage& message, const std::string& body)
{
    message.TakeReply(body.c_str(), static_cast<int>(body.size()));
}

} // namespace

TEST(MenuHomeData, NewMessagesAddTheUnreadOfEveryKind)
{
    lumora::KorvoMessage message;
    // A message that has taken no reply counts as zero.
    EXPECT_EQ(MenuHomeData::NewMessageCount(message), 0);
    // Rows in the order 1, 2, 4, 8, 16, 32: received, unread, total.
    reply(message, "f|74|r|s|x^9^1^9|x^9^2^9|x^9^0^9|x^9^4^9|x^9^8^9|x^9^16^9");
    // Only the third field of a row is added: 1 + 2 + 0 + 4 + 8 + 16 = 31.
    EXPECT_EQ(MenuHomeData::NewMessageCount(message), 31);
    // A broken reply's negative counts are no messages.
    reply(message, "f|74|r|s|x^0^-5^0|x^0^3^0");
    // The -5 is skipped, not subtracted, so the 3 beside it stands.
    EXPECT_EQ(MenuHomeData::NewMessageCount(message), 3);
}

// The notice's texts come from the generated string table.
TEST(MenuHomeData, TheNoticeTellsTheRealCountOrManyWhereTheCountWouldPassTheInt)
{
    // LoadStrings depends on this global path, so it is set before the call and emptied right
    // after, to keep it from leaking into later tests.
    std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    CLumora client(nullptr, nullptr, nullptr, 0, nullptr, false);
    client.LoadStrings();
    g_lmoResourcePath[0] = '\0';
    const char* format = client.GetStringManager()->getString(24, 0);
    const char* many = client.GetStringManager()->getString(148, 0);
    // The second case adds up to 2147483646, which still fits an int and is shown exactly. The
    // last adds up to 6442449000; cut to 32 bits that would be 2147481704, a believable positive
    // number, so a test of the sign alone would not notice the overflow.
    const struct
    {
        const char* counts;
        const char* notice;
    } cases[] = {
        {"x^0^10000000^0", "You have 10000000 new messages."},
        {"x^0^2147483645^0|x^0^1^0", "You have 2147483646 new messages."},
        {"x^0^99999999999^0", "You have many new messages."},
        {"x^0^2147483000^0|x^0^2147483000^0|x^0^2147483000^0", "You have many new messages."},
    };
    for (const auto& c : cases) {
        lumora::KorvoMessage message;
        reply(message, std::string("f|74|r|s|") + c.counts);
        EXPECT_EQ(MenuHomeData::NewMessagesText(MenuHomeData::NewMessageCount(message), format, many), c.notice)
            << c.counts;
    }
}

// Star i is lit while i is below the reputation: 3.5 lights stars 0 to 3, and 3.0 stops after star
// 2. A reputation of 9 lights no more than the five there are.
TEST(MenuHomeData, StarsCountersAndVotes)
{
    struct Star
    {
        double reputation;
        const char* frames;
    };
    // 'o' lit, '.' empty.
    for (const Star& s : {Star{0, "....."}, Star{3.5, "oooo."}, Star{3.0, "ooo.."}, Star{5, "ooooo"}, Star{9, "ooooo"}}) {
        std::string shown;
        for (int i = 0; i < MenuHomeData::STAR_COUNT; ++i)
            shown += MenuHomeData::StarFrame(i, s.reputation) == MenuHomeData::STAR_FRAME ? 'o' : '.';
        EXPECT_EQ(shown, s.frames) << s.reputation;
    }
    // The font changes where the count gains a third digit.
    EXPECT_EQ(MenuHomeData::CountFont(99), 1);
    EXPECT_EQ(MenuHomeData::CountFont(100), 9);
    EXPECT_EQ(MenuHomeData::VoteText(1, "vote", "votes"), "1 vote");
    EXPECT_EQ(MenuHomeData::VoteText(0, "vote", "votes"), "0 votes");
    EXPECT_EQ(MenuHomeData::VoteText(2, "vote", "votes"), "2 votes");
}

TEST(MenuRefresh, DueAMinuteAfterTheLastOneEndedAcrossTheClocksWrap)
{
    // The clock starts 4096 ms before its 32-bit wrap, so the two times asked about lie beyond it,
    // at 55904 and 55905. Unsigned subtraction still gives 60000 and 60001 elapsed, and only more
    // than 60000 is due.
    MenuRefresh refresh(0xFFFFF000u);
    EXPECT_FALSE(refresh.IsDue(0xFFFFF000u + 60000u));
    EXPECT_TRUE(refresh.IsDue(0xFFFFF000u + 60001u));
    refresh.Begin();
    // Between Begin and End nothing is due, however much time has passed; End then starts a new
    // minute from its own time.
    EXPECT_FALSE(refresh.IsDue(0xFFFFF000u + 90000u));
    refresh.End(100000);
    EXPECT_FALSE(refresh.IsDue(160000));
    EXPECT_TRUE(refresh.IsDue(160001));
}

TEST(MessageTitles, OnlyTheEncodedKindIsDecodedWhereItStands)
{
    lumora::KorvoMessage message;
    // "hi", "yo" and bytes with a zero in them ("a\0b").
    reply(message, "f|75|r|s|x|4|x|11^2^aGk=^alice^1^t^0|12^4^eW8=^carol^2^t^0|13^2^YQBi^dave^3^t^0|14^2^^eve^4^t^0");
    ASSERT_EQ(message.getMsgListCount(), 4);
    // Rows of kind 2 are decoded; "eW8=" has kind 4 and keeps its text. Base64 yields at most
    // three bytes for four characters, so a decoded title fits where the encoded one stood.
    MessageTitles::DecodeInPlace(message);
    EXPECT_STREQ(message.getMsgTitle(0), "hi");
    EXPECT_STREQ(message.getMsgTitle(1), "eW8=");
    EXPECT_STREQ(message.getMsgTitle(2), "a");
    EXPECT_STREQ(message.getMsgTitle(3), "");
    // Nothing else of a header changes.
    EXPECT_EQ(message.getMsgID(2), 13);
    EXPECT_STREQ(message.getMsgSender(2), "dave");
}
