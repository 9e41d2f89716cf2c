// What the reply readers make of numbers and texts the service did not keep
// within their fields: numbers stop at the int's ends instead of wrapping,
// counts and points are never negative, and a text too long for its room is
// cut alone, between characters, keeping the fields after it.

#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"
#include "services/korvo/Utf8Text.h"

#include "online/services/FieldText.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A fresh set of components for each case. The probes take it as const, so reading a value cannot
// change it.
struct Service
{
    lumora::KorvoUser user;
    lumora::KorvoUserFriend friends;
    lumora::KorvoMessage message;
};

// A reply goes to the component that asks for its id.
void deliver(Service& service, const std::string& body)
{
    // Skips the two characters of "f|" and lets atoi stop at the next bar: "f|61|r|s" gives 61.
    // The body must therefore begin with a one-letter field and then the id.
    const int id = std::atoi(body.c_str() + 2);
    lumora::KorvoWebComponent* component = &service.user;
    // Friend replies are 61 and 73, message replies 74, 75 and 92. What is left, here 63, 64, 67,
    // 81 and 103, stays with the user component.
    if (id == 61 || id == 73)
        component = &service.friends;
    else if (id == 74 || id == 75 || id == 92)
        component = &service.message;
    // The body is handed straight to the component, so these tests need no socket, no request sent
    // beforehand and no waiting.
    component->TakeReply(body.c_str(), static_cast<int>(body.size()));
}

using test::text;

// Kept as a double because the probes return one. A double holds each 32-bit int exactly, so
// comparing with EXPECT_EQ loses nothing.
const double MAX = INT_MAX;

// Profile fields at their odd places: number, name, e-mail, e-mail flag,
// country, avatar, its time, reputation, first and last name, sex, birthday,
// online time, total trophy.
std::string profile(const std::string& flag, const std::string& reputation, const std::string& sex,
                    const std::string& onlineTime, const std::string& total)
{
    // Counted from zero, the number 1001 is field 5, the flag 11, the reputation 19, the sex 25,
    // the online time 29 and the total 31. The "x" fields between them are fillers; dropping one
    // would shift each later value onto an even place.
    return "f|81|r|s|x|1001|x|bob|x|b@example.com|x|" + flag + "|x|DE|x|7|x|0|x|" + reputation + "|x|Bob|x|B|x|" +
           sex + "|x|1990-01-01|x|" + onlineTime + "|x|" + total;
}

// One friend record with nearly each number out of range. The votes field holds three numbers
// parted by commas: 1e999, larger than a double can hold, as the reputation, then -3 bad and
// 99999999999 good votes. After it come the trophy score -850 and the state -2147483649, one below
// INT_MIN.
const std::string FRIEND = "f|61|r|s|x|1|x|1002^alice^FR^1e999,-3,99999999999^-850^-2147483649^Vuz^99999999999^fr^7^0";

} // namespace

// Two rules are told apart here: a count or point below zero reads as 0, while the state is a code
// that may be negative and so stops at INT_MIN. Text that is no finite number, such as "nan", also
// reads as 0.
TEST(ReplyNumbers, PastTheIntTheyStopAtItsEndAndNegativeCountsAndPointsReadAsZero)
{
    using Probe = std::function<double(const Service&)>;
    // The large numbers are chosen so that wrapping would show. Cut to 32 bits, 99999999999
    // becomes 1215752191, a believable count, 4294967297 becomes 1 and 2147483648 turns negative.
    // The flag and the sex are given 4294967296, which would wrap to 0, yet both must read 1.
    const struct Case
    {
        std::string body;
        const char* what;
        // One signature serves int and floating-point getters alike, since std::function converts
        // what the lambda returns to double.
        Probe probe;
        double value;
    } cases[] = {
        // 61: a friend record.
        {FRIEND, "reputation", [](const Service& s) { return s.friends.GetReputation(0); }, MAX},
        {FRIEND, "bad votes", [](const Service& s) { return s.friends.GetBadReputationCount(0); }, 0},
        {FRIEND, "good votes", [](const Service& s) { return s.friends.GetGoodReputationCount(0); }, MAX},
        {FRIEND, "trophy score", [](const Service& s) { return s.friends.GetTotalTrophyScore(0); }, 0},
        {FRIEND, "state, a code kept in range", [](const Service& s) { return s.friends.GetState(0); }, INT_MIN},
        {FRIEND, "trophies", [](const Service& s) { return s.friends.GetTrophy(0); }, MAX},
        {"f|61|r|s|x|1|x|1^a^FR^nan,1,1^0^1^^0^fr^7^0", "no number",
         [](const Service& s) { return s.friends.GetReputation(0); }, 0},
        // 67: the reputation and its votes, also about another user.
        {"f|67|r|s|-4.5,99999999999,-1", "reputation", [](const Service& s) { return s.user.getUserReputation(); }, 0},
        {"f|67|r|s|-4.5,99999999999,-1", "bad votes",
         [](const Service& s) { return s.user.getUserBadReputationCount(); }, MAX},
        {"f|67|r|s|-4.5,99999999999,-1", "good votes",
         [](const Service& s) { return s.user.getUserGoodReputationCount(); }, 0},
        {"f|67|r|s|n|alice|2.5,4294967297,2147483647", "bad votes past 2^32",
         [](const Service& s) { return s.user.getUserBadReputationCount(); }, MAX},
        {"f|67|r|s|n|alice|2.5,4294967297,2147483647", "good votes at the end",
         [](const Service& s) { return s.user.getUserGoodReputationCount(); }, MAX},
        // 73: the friend count.
        {"f|73|r|s|99999999999", "friends", [](const Service& s) { return s.friends.GetFriendsCount(); }, MAX},
        {"f|73|r|s|2147483648", "friends", [](const Service& s) { return s.friends.GetFriendsCount(); }, MAX},
        {"f|73|r|s|-5", "friends", [](const Service& s) { return s.friends.GetFriendsCount(); }, 0},
        // 74: message counts, each read whole.
        {"f|74|r|s|x^99999999999^10000000^-3", "received",
         [](const Service& s) { return s.message.getMsgCount(1, 0); }, MAX},
        {"f|74|r|s|x^99999999999^10000000^-3", "unread of eight digits",
         [](const Service& s) { return s.message.getMsgCount(1, 1); }, 10000000},
        {"f|74|r|s|x^99999999999^10000000^-3", "total", [](const Service& s) { return s.message.getMsgCount(1, 2); }, 0},
        {"f|74|r|s|x^0^0^0|x^99999999999^99999999999^12345678", "the last of a long row",
         [](const Service& s) { return s.message.getMsgCount(2, 2); }, 12345678},
        // 81: the profile.
        {profile("4294967296", "-3", "4294967296", "99999999999", "-850"), "e-mail flag",
         [](const Service& s) { return s.user.getEmailFlag(); }, 1},
        {profile("4294967296", "-3", "4294967296", "99999999999", "-850"), "reputation",
         [](const Service& s) { return s.user.getUserReputation(); }, 0},
        {profile("4294967296", "-3", "4294967296", "99999999999", "-850"), "sex",
         [](const Service& s) { return s.user.getSex(); }, 1},
        {profile("4294967296", "-3", "4294967296", "99999999999", "-850"), "online time",
         [](const Service& s) { return s.user.getOnlineTime(); }, MAX},
        {profile("4294967296", "-3", "4294967296", "99999999999", "-850"), "trophy total",
         [](const Service& s) { return s.user.getTotalTrophy(); }, 0},
        {profile("1", "4", "0", "3600", "99999999999"), "trophy total",
         [](const Service& s) { return s.user.getTotalTrophy(); }, MAX},
        {profile("1", "4", "0", "3600", "99999999999"), "reputation in range",
         [](const Service& s) { return s.user.getUserReputation(); }, 4},
    };
    for (const Case& c : cases) {
        // Made anew inside the loop, so no value read from an earlier body can satisfy a later
        // case.
        Service service;
        deliver(service, c.body);
        EXPECT_EQ(c.value, c.probe(service)) << c.what << " in " << c.body;
    }
}

// The services' rooms: an inbox title 256 bytes, a sent title and the other
// texts 128, terminators included.
TEST(ReplyRecords, ATextTooLongForItsRoomIsCutAloneAndTheFieldsAfterItStay)
{
    // 600 characters of two bytes each.
    std::string longText;
    // 1200 bytes in all, far past both rooms. With two bytes to each character, a cut at an odd
    // length would split one.
    for (int i = 0; i < 600; ++i)
        longText += "\xC3\xA9";
    using Texts = std::vector<std::string>;
    using Probe = std::function<Texts(const Service&)>;
    // Each probe returns the long text first and then fields that stand after it in the reply. If
    // the cut text lost its place in the record, those later values would come out shifted or
    // empty.
    const struct Case
    {
        const char* kind;
        std::string body;
        // In bytes, with the terminator. A room of 128 leaves 127 bytes for text, and 63 whole
        // characters fill 126 of them; a room of 256 likewise keeps 254. Both are the room less
        // two, the length checked below.
        int room;
        Probe probe; // the long text, then the fields after it
        Texts after;
    } cases[] = {
        {"inbox header", "f|75|r|s|x|1|x|11^2^" + longText + "^alice^1002^2010-01-02 03:04:05^1", 256,
         [](const Service& s) {
             // The time is expected in the form convertTime gives, not as it stands in the reply.
             const lumora::KorvoMessage& m = s.message;
             return Texts{text(m.getMsgTitle(0)), text(m.getMsgSender(0)), text(m.getMsgSenderNumber(0)),
                          text(m.getMsgCreatedTime(0)), std::to_string(m.getMsgReadState(0))};
         },
         {"alice", "1002", text(lumora::convertTime("2010-01-02 03:04:05")), "1"}},
        {"sent header", "f|92|r|s|x|1|x|21^" + longText + "^1003^carol^2010-01-04 03:04:05^1", 128,
         [](const Service& s) {
             // A sent header carries the number before the name, the other way round from an inbox
             // header, so the two getters swap places here.
             const lumora::KorvoMessage& m = s.message;
             return Texts{text(m.getMsgTitle(0)), text(m.getMsgSenderNumber(0)), text(m.getMsgSender(0)),
                          text(m.getMsgCreatedTime(0)), std::to_string(m.getMsgReadState(0))};
         },
         {"1003", "carol", text(lumora::convertTime("2010-01-04 03:04:05")), "1"}},
        {"friend, a long name", "f|61|r|s|x|1|x|1002^" + longText + "^FR^4.5,1,9^120^3^Vuz^9^fr^s5^1:2", 128,
         [](const Service& s) {
             // The avatar id is put together from the record's last two fields: "s5" and "1:2"
             // give "s5-1@2". The good votes are the third number of "4.5,1,9".
             const lumora::KorvoUserFriend& f = s.friends;
             return Texts{text(f.GetName(0)), text(f.GetCountry(0)), std::to_string(f.GetGoodReputationCount(0)),
                          std::to_string(f.GetTotalTrophyScore(0)), std::to_string(f.GetState(0)),
                          text(f.GetAvatarId(0))};
         },
         {"FR", "9", "120", "3", "s5-1@2"}},
        {"friend, a long game", "f|61|r|s|x|1|x|1002^alice^FR^4.5,1,9^120^3^" + longText + "^9^fr^7^0", 128,
         [](const Service& s) {
             // Here the long text stands later in the record, between the state and the trophies.
             // A second avatar field of "0" adds nothing, so "7^0" reads as "7".
             const lumora::KorvoUserFriend& f = s.friends;
             return Texts{text(f.GetCurrentGame(0)), std::to_string(f.GetTrophy(0)), text(f.GetCurrentLanguage(0)),
                          text(f.GetAvatarId(0))};
         },
         {"9", "fr", "7"}},
        {"game", "f|63|r|s|1^" + longText + "^5|2^Other^1", 128,
         [](const Service& s) {
             // The second game shows that the cut does not spill into the next record either.
             const lumora::KorvoUser& u = s.user;
             return Texts{text(u.getUserGameName(0)), std::to_string(u.getUserGameTrophy(0)),
                          text(u.getUserGameName(1))};
         },
         {"5", "Other"}},
        {"current game", "f|64|r|s|t|2|a|1^" + longText + "^5", 128,
         [](const Service& s) {
             return Texts{text(s.user.getCurrentGameName()), std::to_string(s.user.getCurrentGameTrophy())};
         },
         {"5"}},
        {"avatar", "f|103|r|s|s12^" + longText + "^1|7^0^2", 128,
         [](const Service& s) {
             // In this reply the long text is the middle field of the first avatar. The second
             // avatar's "0" there is not looked at, only its id and state.
             const lumora::KorvoUser& u = s.user;
             return Texts{text(u.getUserAvatarUpdateTime(0)), std::to_string(u.getUserAvatarState(0)),
                          text(u.getUserAvatarId(1)), std::to_string(u.getUserAvatarState(1))};
         },
         {"1", "7", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Service service;
        deliver(service, c.body);
        Texts got = c.probe(service);
        ASSERT_FALSE(got.empty());
        // A copy, because erasing the first element moves the others down over it. What remains
        // then lines up with the expected fields.
        const std::string kept = got.front();
        got.erase(got.begin());
        EXPECT_EQ(c.after, got);
        // As much as the room holds, whole characters only.
        EXPECT_EQ(static_cast<size_t>(c.room - 2), kept.size());
        // The text kept must be the beginning of the long one, not just something of the right
        // length.
        EXPECT_EQ(0u, longText.compare(0, kept.size(), kept));
        // Utf8Repaired puts '?' in place of bytes that form no character, so a text it leaves
        // unchanged has no half character at its end.
        EXPECT_EQ(kept, lumora::Utf8Repaired(kept, '?'));
    }
}
