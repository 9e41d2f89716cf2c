/*
 * Feeds replies straight into a KorvoUser and reads its getters back, then calls its send methods
 * and compares the request text they produce. The reply tests need no service folder or socket,
 * because a user with no request in flight accepts a reply for whichever id it names. The request
 * tests set up the folder before constructing the user, so the configuration is in place first and
 * outlives it. Outcomes reach a RecordingObserver as short strings, which lets a test check both
 * what was reported and that nothing else was.
 */
#include "services/korvo/KorvoUser.h"

#include "online/services/FieldText.h"
#include "online/services/KorvoSentText.h"
#include "online/services/KorvoStandin.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using lumora::KorvoUser;

namespace {

using Calls = std::vector<std::string>;

// Hands the body over as if it had just arrived, with its length passed separately. Most callers
// pass a temporary string that is gone once this returns, so whatever the getters give later has
// to be held by the user and not point into the body.
void reply(KorvoUser& user, const std::string& body)
{
    user.TakeReply(body.c_str(), static_cast<int>(body.size()));
}

using test::text;

// Values sit at positions 1, 3, 5 and so on, each behind a filler x: 1001 is at 1, bob at 3, the
// email at 5, and the trophy total 5 at 27. Changing the number of fields before a value shifts it
// to another getter.
const char* PROFILE = "x|1001|x|bob|x|bob@example.com|x|1|x|DE|x|s12|x|10:20|x|3|x|Bob|x|Builder|x|1|x|1990-01-01"
                      "|x|3600|x|5";

} // namespace

TEST(KorvoUserReplies, ProfileValuesStandAtOddPositionsAfterAnOptionalName)
{
    for (const std::string prefix : {"", "n|alice|"}) {
        // A fresh user for each prefix keeps alice from one round from showing up as the other
        // user's name in the next.
        KorvoUser user;
        test::RecordingObserver observer;
        user.RegisterObserver(&observer);
        reply(user, "f|81|r|s|" + prefix + PROFILE);
        // Comparing the whole list also proves that the reply was reported once and not repeated.
        EXPECT_EQ(Calls{"RequestSuccess 81"}, observer.calls);
        EXPECT_EQ(1001, user.getUserNumber()) << prefix;
        EXPECT_EQ("bob", text(user.getUserName())) << prefix;
        EXPECT_EQ("bob@example.com", text(user.getEmail())) << prefix;
        EXPECT_EQ(1, user.getEmailFlag()) << prefix;
        EXPECT_EQ("DE", text(user.getCountry())) << prefix;
        // The avatar id is built from two fields, s12 at position 11 and 10:20 at position 13,
        // while the update time getter still returns the time as it came.
        EXPECT_EQ("s12-10@20", text(user.getAvatarId())) << prefix;
        EXPECT_EQ("10:20", text(user.getAvatarUpdateTime())) << prefix;
        EXPECT_EQ(3.0, user.getUserReputation()) << prefix;
        EXPECT_EQ("Bob", text(user.getFirstName())) << prefix;
        EXPECT_EQ("Builder", text(user.getLastName())) << prefix;
        EXPECT_EQ(1, user.getSex()) << prefix;
        EXPECT_EQ("1990-01-01", text(user.getBirthday())) << prefix;
        EXPECT_EQ(3600, user.getOnlineTime()) << prefix;
        EXPECT_EQ(5, user.getTotalTrophy()) << prefix;
        // Without the prefix no other user was named, so the getter has nothing to give and the
        // helper prints (null).
        EXPECT_EQ(prefix.empty() ? "(null)" : "alice", text(user.getOtherUserName()));
    }
}

TEST(KorvoUserReplies, RepliesTooLongForTheirRoomsAreCut)
{
    KorvoUser user;
    // The number has 40 digits, far more than an int can hold, and the fields after it must still
    // be found. The 40 letters of the name are cut to 15 and the 300 of the email to 127.
    reply(user, "f|81|r|s|x|" + std::string(40, '9') + "|x|" + std::string(40, 'n') + "|x|" + std::string(300, 'e'));
    EXPECT_EQ(std::string(15, 'n'), text(user.getUserName()));
    EXPECT_EQ(std::string(127, 'e'), text(user.getEmail()));
    // The two icon texts have different limits: the eight characters of icondata survive whole,
    // while longerthan8 is cut to its first seven. The number behind them is still read as 7, so
    // cutting a field does not disturb the next one.
    reply(user, "f|90|r|s|x|icondata|x|longerthan8|x|7");
    EXPECT_EQ("icondata", text(user.getGameIconData()));
    EXPECT_EQ("longert", text(user.getGameIconShort()));
    EXPECT_EQ(7, user.getGameIconNumber());
    reply(user, "f|81|r|s|n|" + std::string(30, 'o') + "|x|1");
    EXPECT_EQ(std::string(15, 'o'), text(user.getOtherUserName()));
}

// The name's room holds 15 bytes: a longer name loses whole characters, so
// what is kept is still a name the chat's addresses take.
TEST(KorvoUserReplies, ANameLongerThanItsRoomLosesWholeCharactersOnly)
{
    // In the first case ZOË_Ünï takes 10 bytes in UTF-8 and each of the two characters after it
    // takes 3. One more makes 13, the second would make 16, so 13 bytes are kept although 15 would
    // fit. The second case comes to 13 in the same way. A plain cut at 15 would leave two bytes of
    // a broken character. Sixteen ASCII letters lose just one, and a short name is untouched.
    struct Case
    {
        std::string name;
        std::string kept;
    } cases[] = {
        {"ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5\xE6\x9C\xAC", "ZO\xC3\x8B_\xC3\x9Cn\xC3\xAF\xE6\x97\xA5"},
        {"a\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC", "a\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5"},
        {"bob\xE6\x97\xA5", "bob\xE6\x97\xA5"},
        {"abcdefghijklmnop", "abcdefghijklmno"},
    };
    for (const Case& c : cases) {
        KorvoUser user;
        reply(user, "f|81|r|s|x|1001|x|" + c.name + "|x|bob@example.com");
        EXPECT_EQ(c.kept, text(user.getUserName())) << c.name;
        // The name of another user arrives by a different route, as the field after n, and has to
        // be cut by the same rule.
        reply(user, "f|81|r|s|n|" + c.name + "|x|1");
        EXPECT_EQ(c.kept, text(user.getOtherUserName())) << c.name;
    }
}

TEST(KorvoUserReplies, AvatarIdsOfUploadedPicturesCarryTheirUpdateTime)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    KorvoUser user;
    user.SetUID("77");
    // The time is appended after a dash with its colon turned into @, so s12 and 10:20 become
    // s12-10@20.
    reply(user, "f|70|r|s|x|s12|x|10:20");
    EXPECT_EQ("s12-10@20", text(user.getAvatarId()));
    // With n and a name in front, the same two values go to the other user's getters instead of
    // the player's own.
    reply(user, "f|70|r|s|n|alice|x|s5|x|1:2");
    EXPECT_EQ("s5-1@2", text(user.getOtherUserAvatar()));
    EXPECT_EQ("1:2", text(user.getOtherUserAvatarTime()));
    // A plain id such as 7 gets no suffix and replaces the s12-10@20 stored two replies earlier.
    reply(user, "f|70|r|s|x|7|x|0");
    EXPECT_EQ("7", text(user.getAvatarId()));

    // Download and upload strip the suffix again, so s12-10@20 goes out as s12, whereas deletion
    // sends the id in full. The upload is the one of the three that goes by POST.
    struct Case {
        std::function<int()> send;
        const char* expected;
        bool post;
    } cases[] = {
        {[&] { return user.sendDownloadAvatar("s12-10@20"); }, "f|101|i|42|u|77|d|s12|", false},
        {[&] { return user.sendUploadUserPhoto("s12-10@20"); }, "f|71|i|42|u|77|d|s12|", true},
        {[&] { return user.sendDelCustomAvatar("s12-10@20"); }, "f|102|i|42|u|77|d|s12-10@20|", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1, c.send());
        EXPECT_EQ(c.expected, test::sentText(user));
        EXPECT_EQ(c.post, test::sentByPost(user)) << c.expected;
        user.Cancel();
    }
}

TEST(KorvoUserReplies, AvatarListCountsEveryEntryOfTheText)
{
    // Entries are split at the bars, so the count is one more than the number of bars in the text:
    // two bars give 3, and a closing bar adds a fourth, empty entry. A reply with no text at all
    // gives 0 and not 1.
    struct Case {
        const char* body;
        int count;
    } cases[] = {
        {"f|103|r|s|1^0^0|s12^10:20^1|3^0^0", 3},
        {"f|103|r|s|1^0^0|s12^10:20^1|3^0^0|", 4},
        {"f|103|r|s", 0},
    };
    for (const Case& c : cases) {
        KorvoUser user;
        reply(user, c.body);
        EXPECT_EQ(c.count, user.getNumberAvatarList()) << c.body;
    }
    KorvoUser user;
    reply(user, cases[1].body);
    // Within an entry the carets separate id, update time and state, and the id gets the same time
    // suffix as a single avatar does.
    EXPECT_EQ("s12-10@20", text(user.getUserAvatarId(1)));
    EXPECT_EQ("10:20", text(user.getUserAvatarUpdateTime(1)));
    EXPECT_EQ(1, user.getUserAvatarState(1));
    // Index 3 is the empty entry after the closing bar, so its id is an empty string. Index 4 is
    // past the end and gives a null pointer, and a negative index gives -1 for the state; callers
    // can tell an empty entry from a missing one.
    EXPECT_EQ("", text(user.getUserAvatarId(3)));
    EXPECT_EQ(nullptr, user.getUserAvatarId(4));
    EXPECT_EQ(-1, user.getUserAvatarState(-1));
}

TEST(KorvoUserReplies, GamesStateReputationAndSmallValues)
{
    KorvoUser user;
    // Each record holds an id, a name and a trophy count. Index 2 is the first one past this
    // two-record list, hence the -1 below.
    reply(user, "f|63|r|s|1^Vuz^5|2^Other^1");
    ASSERT_EQ(2, user.getNumberUserGameList());
    EXPECT_EQ("Other", text(user.getUserGameName(1)));
    EXPECT_EQ(5, user.getUserGameTrophy(0));
    EXPECT_EQ(-1, user.getUserGameTrophy(2));
    // About another user: only the records present after the name.
    reply(user, "f|63|r|s|n|alice|1^Vuz^5");
    // The new list replaces the two records read before, and neither n nor alice is counted as a
    // record.
    EXPECT_EQ(1, user.getNumberUserGameList());
    EXPECT_EQ("alice", text(user.getOtherUserName()));

    // The state getter returns one less than the number sent: t|2 reads as 1 and t|1 as 0.
    reply(user, "f|64|r|s|t|2|a|1^Vuz^5");
    EXPECT_EQ(1, user.getCurrentUserState());
    EXPECT_EQ("Vuz", text(user.getCurrentGameName()));
    EXPECT_EQ(5, user.getCurrentGameTrophy());
    reply(user, "f|64|r|s|n|alice|t|1|a|1^Vuz^5");
    EXPECT_EQ(0, user.getCurrentUserState());
    // The reply still carries a game record, but with state 0 the game getters report none, and
    // the Vuz record from the previous reply must not linger.
    EXPECT_EQ(-1, user.getCurrentGameTrophy());
    EXPECT_EQ(nullptr, user.getCurrentGameName());

    // Here commas separate the values: the reputation, then the bad count, then the good count.
    reply(user, "f|67|r|s|4.5,1,9");
    EXPECT_DOUBLE_EQ(4.5, user.getUserReputation());
    EXPECT_EQ(1, user.getUserBadReputationCount());
    EXPECT_EQ(9, user.getUserGoodReputationCount());
    reply(user, "f|69|r|s|n|alice|42");
    EXPECT_EQ(42, user.getUserBestScore());
    reply(user, "f|79|r|s|17");
    EXPECT_EQ(17, user.getUserTrophy());
    reply(user, "f|53|r|s|x|JP");
    EXPECT_EQ("JP", text(user.getCountry()));
    // User data ends at the first bar, so data is not part of the result. The attention text below
    // is the opposite case and keeps its bars.
    reply(user, "f|65|r|s|stored|data");
    EXPECT_EQ("stored", text(user.getUserData()));
    reply(user, "f|99|r|s|Welcome|back");
    EXPECT_EQ("Welcome|back", text(user.getAttention()));
    // A reply without text clears the earlier announcement and leaves a null pointer, not an empty
    // string.
    reply(user, "f|99|r|s");
    EXPECT_EQ(nullptr, user.getAttention());
}

// Only the whole field "n" marks a reply about another user; a first field
// that merely begins with n is the player's own data.
TEST(KorvoUserReplies, OnlyTheWholeFieldNMarksAnotherUser)
{
    using Probe = std::function<std::string(const KorvoUser&)>;
    // The column own holds the result when the first field is ordinary data, and other the result
    // when it is n; %F stands for that first field. For id 81 a first field num makes alice the
    // number at position 1, 1001 the name at position 3 and bob the email at position 5, which
    // gives 1001:bob. With n those two fields are taken off and the name is bob.
    const struct {
        int id;
        const char* rest;
        Probe probe;
        const char* own;
        const char* other;
    } cases[] = {
        {63, "1^Vuz^5",
         [](const KorvoUser& u) { return std::to_string(u.getNumberUserGameList()) + ":" + text(u.getUserGamePID(0)); },
         "3:%F", "1:1"},
        {64, "t|2|a|1^Vuz^5",
         [](const KorvoUser& u) { return std::to_string(u.getCurrentUserState()) + ":" + text(u.getCurrentGameName()); },
         "0:(null)", "1:Vuz"},
        {65, "stored", [](const KorvoUser& u) { return text(u.getUserData()); }, "%F", "stored"},
        {67, "4.5,1,9",
         [](const KorvoUser& u) {
             // The reputation is a floating-point value, so to_string prints six decimals, whereas
             // the two counts print as integers.
             return std::to_string(u.getUserReputation()) + "," + std::to_string(u.getUserBadReputationCount()) +
                    "," + std::to_string(u.getUserGoodReputationCount());
         },
         "0.000000,0,0", "4.500000,1,9"},
        {69, "42", [](const KorvoUser& u) { return std::to_string(u.getUserBestScore()); }, "0", "42"},
        {70, "x|9|x|1:2",
         [](const KorvoUser& u) { return text(u.getAvatarId()) + ":" + text(u.getOtherUserAvatar()); },
         "alice:(null)", "(null):9"},
        {79, "17", [](const KorvoUser& u) { return std::to_string(u.getUserTrophy()); }, "0", "17"},
        {81, "x|1001|x|bob|x|bob@example.com",
         [](const KorvoUser& u) { return text(u.getUserName()) + ":" + text(u.getEmail()); }, "1001:bob",
         "bob:bob@example.com"},
    };
    for (const auto& c : cases) {
        for (const std::string first : {"num", "nina", "n2", "n"}) {
            SCOPED_TRACE("reply " + std::to_string(c.id) + " beginning with " + first);
            KorvoUser user;
            test::RecordingObserver observer;
            user.RegisterObserver(&observer);
            // The fields after the first are the same in all four rounds, so a different result
            // can come only from how that first field is judged.
            reply(user, "f|" + std::to_string(c.id) + "|r|s|" + first + "|alice|" + c.rest);
            EXPECT_EQ(Calls{"RequestSuccess " + std::to_string(c.id)}, observer.calls);
            const bool other = first == "n";
            std::string expected = other ? c.other : c.own;
            // Just two of the own results repeat the first field, those for ids 63 and 65; the
            // others hold no mark and are compared as written.
            const size_t mark = expected.find("%F");
            if (mark != std::string::npos)
                expected.replace(mark, 2, first);
            EXPECT_EQ(expected, c.probe(user));
            EXPECT_EQ(other ? "alice" : "(null)", text(user.getOtherUserName()));
        }
    }
}

TEST(KorvoUserReplies, ARegistrationRefusalSuggestsAName)
{
    KorvoUser user;
    test::RecordingObserver observer;
    user.RegisterObserver(&observer);
    // On a refusal the text after the error code carries the suggestion. Its room keeps 16
    // characters, one more than the user name getters give.
    reply(user, "f|11|r|e|48|u|" + std::string(30, 'b'));
    EXPECT_EQ(Calls{"RequestFailure 11 48"}, observer.calls);
    EXPECT_EQ(std::string(16, 'b'), text(user.getSuggestedName()));
    // A refused name change with the same code and layout does not touch the suggestion, so the
    // one from the registration stays.
    reply(user, "f|14|r|e|48|u|x");
    EXPECT_EQ(std::string(16, 'b'), text(user.getSuggestedName()));
}

TEST(KorvoUserRequests, TextsOfTheRequests)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    KorvoUser user;
    user.SetUID("77");
    const int trophies[] = {3, 7, 9};
    // Optional arguments left out as null or -1 drop their key together with the value: trophy
    // list -1 sends no p, and the profile update sends just the three fields that were given. The
    // general condition request carries u|12345 although the user id is set to 77, while
    // registration and the name change put the account name under u.
    struct Case {
        std::function<int()> send;
        const char* expected;
    } cases[] = {
        {[&] { return user.sendAwardTrophy(trophies, 3); }, "f|85|i|42|u|77|t|3,7,9|"},
        {[&] { return user.sendGetUserGameList("alice", 0, 10); }, "f|63|i|42|u|77|d|0|l|10|n|alice|"},
        {[&] { return user.sendGetUserInfo(nullptr); }, "f|81|i|42|u|77|"},
        {[&] { return user.sendGetUserInfo("alice"); }, "f|81|i|42|u|77|n|alice|"},
        {[&] { return user.sendGetGameTrophyList(-1); }, "f|86|i|42|u|77|"},
        {[&] { return user.sendGetGameTrophyList(4); }, "f|86|i|42|u|77|p|4|"},
        {[&] { return user.sendGetUserGameTrophyList(4, "alice"); }, "f|87|i|42|u|77|p|4|n|alice|"},
        {[&] { return user.sendGetGeneralCondition("EN"); }, "f|98|i|42|u|12345|l|EN|"},
        {[&] { return user.sendGetCountry("77", nullptr, 1); }, "f|53|i|42|u|77|nf|1|"},
        {[&] { return user.sendGetUsedApp(nullptr); }, "f|57|i|42|u|77|"},
        {[&] { return user.sendUpdateUserInfo(nullptr, 1, "DE", nullptr, nullptr, -1, "2000-01-01"); },
         "f|82|i|42|u|77|email_flag|1|country|DE|birthday|2000-01-01|"},
        {[&] { return user.sendRegister("bob", "pw", "e", "DE", 1, nullptr, "EN", "u"); },
         "f|11|i|42|u|bob|p|pw|e|e|c|DE|ef|1|o|1|l|EN|udid|u|"},
        {[&] { return user.sendChangeUserName("bob", "pw", "bobby"); }, "f|14|i|42|u|bob|p|pw|nu|bobby|o|1|"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(1, c.send()) << c.expected;
        EXPECT_EQ(c.expected, test::sentText(user));
        user.Cancel();
    }
}

TEST(KorvoUserRequests, MissingOrInvalidArgumentsAreRefused)
{
    test::KorvoServiceFolder folder(test::offlineConfig());
    KorvoUser user;
    test::RecordingObserver observer;
    user.RegisterObserver(&observer);
    const int ids[] = {1};
    // Each call breaks one precondition, such as a missing password, two new passwords that
    // differ, a reputation point of 3, an empty trophy list or a profile update that changes
    // nothing. The order matters, since the failures are compared as one sequence.
    const std::vector<std::function<int()>> refused = {
        [&] { return user.sendRegister("bob", "pw", nullptr, "DE", 1, nullptr, "EN", nullptr); },
        [&] { return user.sendChangeUserName("bob", nullptr, "x"); },
        [&] { return user.sendChangePassword("bob", "pw", "a", "b"); },
        [&] { return user.sendRetrievalPassword(nullptr); },
        [&] { return user.sendGetUserGameList(nullptr, -1, 0); },
        [&] { return user.sendGetUserStoreData(nullptr, nullptr); },
        [&] { return user.sendPointUserReputation("alice", 3); },
        [&] { return user.sendPointUserReputation(nullptr, 5); },
        [&] { return user.sendUploadUserPhoto(nullptr); },
        [&] { return user.sendUpdateUserInfo(nullptr, -1, nullptr, nullptr, nullptr, -1, nullptr); },
        [&] { return user.sendAwardTrophy(ids, 0); },
        [&] { return user.sendAwardTrophy(nullptr, 1); },
        [&] { return user.sendDownloadAvatar(nullptr); },
    };
    for (const auto& send : refused)
        EXPECT_EQ(0, send());
    // Thirteen refused calls give thirteen failures, each under its own request id and with code
    // -100, reported before the send method returns.
    EXPECT_EQ((Calls{"RequestFailure 11 -100", "RequestFailure 14 -100", "RequestFailure 50 -100",
                     "RequestFailure 52 -100", "RequestFailure 63 -100", "RequestFailure 65 -100",
                     "RequestFailure 68 -100", "RequestFailure 68 -100", "RequestFailure 71 -100",
                     "RequestFailure 82 -100", "RequestFailure 85 -100", "RequestFailure 85 -100",
                     "RequestFailure 101 -100"}),
              observer.calls);
    // A refusal must not leave the user waiting for a reply that can never come.
    EXPECT_FALSE(user.IsBusy());
}
