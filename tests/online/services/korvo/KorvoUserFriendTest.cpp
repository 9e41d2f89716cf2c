/*
 * Checks the friends service: the records it builds from a list reply, and the text of its
 * requests. Replies go directly into TakeReply and are read back through getters that take an
 * index, while requests are read as text and then cancelled. A count reply and a list reply share
 * one count but not the records, so the order in which they arrive matters to the getters. The
 * observer shows what is reported for a good reply and for a refused request.
 */
#include "services/korvo/KorvoUserFriend.h"

#include "online/services/FieldText.h"
#include "online/services/KorvoSentText.h"
#include "online/services/KorvoStandin.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <string>

using lumora::KorvoUserFriend;

namespace {

void reply(KorvoUserFriend& friends, const std::string& body)
{
    friends.TakeReply(body.c_str(), static_cast<int>(body.size()));
}

using test::text;

// Records are parted by | and their eleven sub-fields by ^. The fourth sub-field is itself three
// numbers: 4.5,1,9 is the reputation, then the bad count, then the good count. Carol's game is
// empty, so her record has two separators in a row.
const std::string TWO_FRIENDS = "f|61|r|s|x|2|x|1002^alice^FR^4.5,1,9^120^1^Vuz^9^FR^s5^1:2|"
                                "1003^carol^JP^2.0,3,4^30^0^^2^JP^7^0";

} // namespace

TEST(KorvoFriendsReplies, AListOfTwoWithAllElevenSubFields)
{
    KorvoUserFriend friends;
    test::RecordingObserver observer;
    friends.RegisterObserver(&observer);
    reply(friends, TWO_FRIENDS);
    EXPECT_EQ(std::vector<std::string>{"RequestSuccess 61"}, observer.calls);
    ASSERT_EQ(2, friends.GetFriendsCount());
    EXPECT_EQ("1002", text(friends.GetUserNumber(0)));
    EXPECT_EQ("alice", text(friends.GetName(0)));
    EXPECT_EQ("FR", text(friends.GetCountry(0)));
    EXPECT_DOUBLE_EQ(4.5, friends.GetReputation(0));
    EXPECT_EQ(1, friends.GetBadReputationCount(0));
    EXPECT_EQ(9, friends.GetGoodReputationCount(0));
    EXPECT_EQ(120, friends.GetTotalTrophyScore(0));
    EXPECT_EQ(1, friends.GetState(0));
    EXPECT_EQ("Vuz", text(friends.GetCurrentGame(0)));
    EXPECT_EQ(9, friends.GetTrophy(0));
    EXPECT_EQ("FR", text(friends.GetCurrentLanguage(0)));
    // The avatar id is put together from two sub-fields: s5 and the update 1:2 give s5-1@2, with
    // the colon turned into @. The update itself keeps its colon, and the second friend's plain 7
    // is returned as it came.
    EXPECT_EQ("s5-1@2", text(friends.GetAvatarId(0)));
    EXPECT_EQ("1:2", text(friends.GetLastUpdateAvatar(0)));
    EXPECT_EQ("7", text(friends.GetAvatarId(1)));
    EXPECT_EQ("", text(friends.GetCurrentGame(1)));
    // Just below the first and just past the last index: numbers come back as -1 and texts as
    // null.
    for (int outside : {-1, 2}) {
        EXPECT_EQ(-1, friends.GetState(outside));
        EXPECT_EQ(-1.0, friends.GetReputation(outside));
        EXPECT_EQ(nullptr, friends.GetName(outside));
    }
}

TEST(KorvoFriendsReplies, CountsAreCutToTheRecordsPresent)
{
    // The announced number can lower the count but not raise it above the records that came: 5
    // with two records gives 2, and two thousand million with none gives 0. A record with only two
    // sub-fields still counts.
    struct Case {
        std::string body;
        int count;
    } cases[] = {
        {"f|61|r|s|x|5|x|1^a|2^b", 2},
        {"f|61|r|s|x|-3|x|1^a|2^b", 0},
        {"f|61|r|s|x|2000000000|x", 0},
        {"f|61|r|s", 0},
    };
    for (const Case& c : cases) {
        KorvoUserFriend friends;
        reply(friends, c.body);
        EXPECT_EQ(c.count, friends.GetFriendsCount()) << c.body;
    }
    KorvoUserFriend friends;
    // Each text is cut to its own room instead of the record being dropped: 20 letters of language
    // become 9, 50 of the update become 31, and the joined avatar id ends at 63.
    reply(friends, "f|61|r|s|x|1|x|1^name^c^1,2,3^4^5^g^6^" + std::string(20, 'l') + "^s" + std::string(100, 'a') +
                       "^" + std::string(50, 't'));
    EXPECT_EQ(std::string(9, 'l'), text(friends.GetCurrentLanguage(0)));
    EXPECT_EQ(std::string(31, 't'), text(friends.GetLastUpdateAvatar(0)));
    EXPECT_EQ(63u, std::string(friends.GetAvatarId(0)).size());
}

TEST(KorvoFriendsReplies, ACountReplyLeavesNoRecords)
{
    KorvoUserFriend friends;
    reply(friends, TWO_FRIENDS);
    // The count reply sets the number to 12 but throws the list away. Until the next list arrives,
    // GetFriendsCount is therefore no sign that index 0 exists, and the getters answer as for an
    // index outside.
    reply(friends, "f|73|r|s|12");
    EXPECT_EQ(12, friends.GetFriendsCount());
    EXPECT_EQ(nullptr, friends.GetName(0));
    EXPECT_EQ(-1, friends.GetTrophy(0));
    // A negative count is taken as 0.
    reply(friends, "f|73|r|s|-2");
    EXPECT_EQ(0, friends.GetFriendsCount());
}

TEST(KorvoFriendsRequests, TextsOfTheRequests)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    KorvoUserFriend friends;
    friends.SetUID("77");
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing; the service is
        // passed in as the argument.
        int (*send)(KorvoUserFriend&);
        const char* expected;
    } cases[] = {
        {[](KorvoUserFriend& f) { return f.sendGetUserFriendsCount(); }, "f|73|i|42|u|77|"},
        {[](KorvoUserFriend& f) { return f.sendGetUserFriends(0, 0); }, "f|61|i|42|u|77|a|0|c|0|"},
        {[](KorvoUserFriend& f) { return f.sendAddUserFriend("carol", "hi"); }, "f|59|i|42|u|77|n|carol|m|hi|"},
        {[](KorvoUserFriend& f) { return f.sendAddUserFriend("carol", nullptr); }, "f|59|i|42|u|77|n|carol|"},
        {[](KorvoUserFriend& f) { return f.sendDelUserFriend("carol"); }, "f|60|i|42|u|77|n|carol|"},
        {[](KorvoUserFriend& f) { return f.sendConfirmUserFriend("carol", 5); }, "f|62|i|42|u|77|n|carol|c|1|"},
        {[](KorvoUserFriend& f) { return f.sendConfirmUserFriend("carol", 0); }, "f|62|i|42|u|77|n|carol|c|0|"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1, c.send(friends)) << c.expected;
        EXPECT_EQ(c.expected, test::sentText(friends));
        friends.Cancel();
    }
    test::RecordingObserver observer;
    friends.RegisterObserver(&observer);
    // A message of 300 characters is refused outright, not cut, and a missing name likewise. Both
    // return 0 and are reported under their own request number with code -100, whereas a null
    // message above merely drops the key m.
    EXPECT_EQ(0, friends.sendAddUserFriend("carol", std::string(300, 'm').c_str()));
    EXPECT_EQ(0, friends.sendDelUserFriend(nullptr));
    EXPECT_EQ((std::vector<std::string>{"RequestFailure 59 -100", "RequestFailure 60 -100"}), observer.calls);
}
