/*
 * Drives the tabs of the chat rooms a player is in, using rooms without a connection. Add makes a
 * room current and gives it a ChatRoomInfo whose first line is the welcome; messages then find
 * their room by its JID. Participants live in the room itself, so the tests change a presence
 * there first and tell the tabs through Joined or Left afterwards. From both, the participants and
 * those who have spoken, the tabs work out whether two are alone, which decides if a picture is
 * wanted. Friend flags, line limits and tab positions are checked on the same state.
 */
#include "client/chat/ChatRoomTabs.h"

#include "client/graphics/CGLImage.h"
#include "services/chat/KorvoChatRoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A room without a chat connection: it keeps its participants only.
lumora::KorvoChatRoom* room(const std::string& name)
{
    const std::string jid = name + "@conference.localhost";
    // The plain pointer goes straight to Add in each test, and no test deletes it.
    return new lumora::KorvoChatRoom(nullptr, jid.c_str(), name.c_str(), "bob");
}

std::string jidOf(const std::string& name)
{
    return name + "@conference.localhost";
}

} // namespace

TEST(ChatRoomTabs, NewRoomsTakeTheFirstFreeNumber)
{
    ChatRoomTabs tabs("bob");
    EXPECT_EQ(tabs.NextRoomName(), "1-bob");
    tabs.Add(room("1-bob"), "welcome");
    EXPECT_EQ(tabs.NextRoomName(), "2-bob");
    tabs.Add(room("3-bob"), "welcome");
    // The gap is filled first: with 1 and 3 held the answer is 2, and once 2 is held as well it is
    // 4.
    EXPECT_EQ(tabs.NextRoomName(), "2-bob");
    tabs.Add(room("2-bob"), "welcome");
    EXPECT_EQ(tabs.NextRoomName(), "4-bob");
    // With one room held, names compare as they stand in the address:
    // whole, escaped, and in the lower case of any letter.
    struct Case
    {
        const char* own;
        const char* held;
        const char* next;
    } cases[] = {
        // "1-bob" does not take the "1-bo" prefix of another player's room.
        {"bo", "1-bob", "1-bo"},
        {"Bob", "1-bob", "2-Bob"},
        {"bob smith", "1-bob\\20smith", "2-bob smith"},
        {"Zo\xC3\x8B", "1-zo\xC3\xAB", "2-Zo\xC3\x8B"},
    };
    for (const Case& c : cases) {
        // A fresh set of tabs for each case, so that the one held room alone decides the number.
        ChatRoomTabs own(c.own);
        own.Add(room(c.held), "welcome");
        // Lower case and escapes serve the comparison only; the name handed out keeps the player's
        // own spelling, as in "2-Bob".
        EXPECT_EQ(own.NextRoomName(), c.next) << c.own;
    }
}

TEST(ChatRoomTabs, EightRoomsAtMostAndLeavingWalksToTheNext)
{
    ChatRoomTabs tabs("bob");
    for (int i = 1; i <= ChatRoomTabs::MAX_ROOMS; ++i) {
        EXPECT_FALSE(tabs.IsFull());
        // NextRoomName counts up from 1 here, so the tab order by JID is also the order of the
        // numbers, and index 7 below is "8-bob".
        tabs.Add(room(tabs.NextRoomName()), "welcome");
        EXPECT_EQ(tabs.Current()->GetJid(), jidOf(std::to_string(i) + "-bob"));
        ASSERT_NE(tabs.CurrentInfo(), nullptr);
        ASSERT_EQ(tabs.CurrentInfo()->lines.size(), 1u);
        // The welcome is stored as a line like any other, under the talker kept for notices.
        EXPECT_EQ(tabs.CurrentInfo()->lines[0].talker, ChatRoomTabs::SYSTEM_TALKER);
        EXPECT_EQ(tabs.CurrentInfo()->lines[0].text, "welcome");
    }
    EXPECT_TRUE(tabs.IsFull());
    EXPECT_TRUE(tabs.IsInRoom(jidOf("8-bob").c_str()));
    EXPECT_FALSE(tabs.IsInRoom(jidOf("9-bob").c_str()));

    // The last room in JID order wraps to the first.
    ASSERT_TRUE(tabs.Select(7));
    // LeaveCurrent returns the room that becomes current, not the one left.
    EXPECT_EQ(tabs.LeaveCurrent()->GetJid(), jidOf("1-bob"));
    EXPECT_EQ(tabs.CurrentIndex(), 0);
    EXPECT_FALSE(tabs.IsFull());
    // The lines of a room go with it, so a pointer from InfoOf or CurrentInfo must not be used
    // after its room is left.
    EXPECT_EQ(tabs.InfoOf(jidOf("8-bob").c_str()), nullptr);
    // Otherwise the one after it.
    EXPECT_EQ(tabs.LeaveCurrent()->GetJid(), jidOf("2-bob"));
    // Stops at one room, because leaving the last has no follower to return and gives null.
    while (tabs.Count() > 1)
        ASSERT_NE(tabs.LeaveCurrent(), nullptr);
    EXPECT_EQ(tabs.LeaveCurrent(), nullptr);
    EXPECT_EQ(tabs.Current(), nullptr);
    EXPECT_EQ(tabs.CurrentInfo(), nullptr);
}

TEST(ChatRoomTabs, TheCurrentTabIsWiderAndTabsAreFoundByX)
{
    ChatRoomTabs tabs("bob");
    tabs.Add(room("1-bob"), "");
    tabs.Add(room("2-bob"), "");
    tabs.Add(room("3-bob"), "");
    ASSERT_TRUE(tabs.Select(1));
    // w = 344 / 3.75 = 91.73; tabs: [136, 227.7), current [227.7, 388.3), [388.3, 480).
    float x = 0;
    float width = 0;
    // The current tab counts 1.75 and the two others 1 each, which makes the 3.75. It starts at
    // 136 + 91.73 = 227.73 and is 91.73 * 1.75 = 160.53 wide.
    tabs.TabSpan(1, &x, &width);
    EXPECT_NEAR(x, 227.73f, 0.01f);
    EXPECT_NEAR(width, 160.53f, 0.01f);
    struct Case
    {
        int x;
        int tab;
    };
    // The whole pixels on both sides of each border: 227 lies before 227.73 and belongs to tab 0,
    // 228 to tab 1. The right end is open, so 480 hits nothing.
    for (const Case& c : {Case{135, -1}, Case{136, 0}, Case{227, 0}, Case{228, 1}, Case{388, 1}, Case{389, 2},
                          Case{479, 2}, Case{480, -1}})
        EXPECT_EQ(tabs.TabAt(c.x), c.tab) << c.x;
    // Three rooms have the indices 0 to 2; a refused Select reports false.
    EXPECT_FALSE(tabs.Select(3));
    EXPECT_TRUE(tabs.Select(2));
    EXPECT_EQ(tabs.Current()->GetJid(), jidOf("3-bob"));
}

TEST(ChatRoomTabs, LinesKeepTheirColourAndNamelessOrForeignOnesAreDropped)
{
    ChatRoomTabs tabs("bob");
    tabs.Add(room("1-bob"), "welcome");
    const std::string jid = jidOf("1-bob");
    EXPECT_TRUE(tabs.AddMessage(jid.c_str(), "bob", "\\3\\hello"));
    // 12 is outside the colour table: the line is kept in colour 0, and its prefix is still taken
    // off.
    EXPECT_TRUE(tabs.AddMessage(jid.c_str(), "carol", "\\12\\odd"));
    EXPECT_FALSE(tabs.AddMessage(jid.c_str(), "", "\\1\\nobody"));
    // A message for a room that is not held opens no tab.
    EXPECT_FALSE(tabs.AddMessage(jidOf("2-bob").c_str(), "carol", "elsewhere"));
    // A reference, so that the notice added further down shows up in it; a copy would still end in
    // "odd". The three lines are the welcome and the two messages accepted.
    const auto& lines = tabs.CurrentInfo()->lines;
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].text, "hello");
    EXPECT_EQ(lines[1].colour, 3);
    EXPECT_EQ(lines[2].text, "odd");
    EXPECT_EQ(lines[2].colour, 0);

    tabs.AddSystemLineToAll("lost");
    EXPECT_EQ(lines.back().text, "lost");
    EXPECT_EQ(lines.back().talker, ChatRoomTabs::SYSTEM_TALKER);
}

TEST(ChatRoomTabs, TwoAloneUntilAThirdJoinsOrTalks)
{
    ChatRoomTabs tabs("bob");
    lumora::KorvoChatRoom* r = room("1-bob");
    tabs.Add(r, "welcome");
    const std::string jid = jidOf("1-bob");
    // The room has to know the participant before Joined is called, since Joined judges by the
    // room's list.
    r->OnParticipantPresence("bob", 1);
    tabs.Joined(jid.c_str(), "bob");
    r->OnParticipantPresence("carol", 1);
    tabs.Joined(jid.c_str(), "carol");
    EXPECT_TRUE(tabs.CurrentInfo()->oneToOne);
    EXPECT_EQ(tabs.OtherParticipant(r), "carol");
    EXPECT_EQ(tabs.RoomNeedingAvatar(), r);
    tabs.CurrentInfo()->avatar = new lumora::CGLImage();
    // One picture is enough: the two are still alone, but the room no longer asks.
    EXPECT_EQ(tabs.RoomNeedingAvatar(), nullptr);

    // A third joins: no longer alone.
    r->OnParticipantPresence("dave", 1);
    tabs.Joined(jid.c_str(), "dave");
    EXPECT_FALSE(tabs.CurrentInfo()->oneToOne);
    // With two others present there is no single other participant, so the name is empty.
    EXPECT_EQ(tabs.OtherParticipant(r), "");

    // He leaves again, but he spoke before: two are not alone for good.
    ChatRoomTabs other("bob");
    lumora::KorvoChatRoom* s = room("2-bob");
    other.Add(s, "welcome");
    const std::string sjid = jidOf("2-bob");
    s->OnParticipantPresence("bob", 1);
    s->OnParticipantPresence("carol", 1);
    other.Joined(sjid.c_str(), "carol");
    EXPECT_TRUE(other.CurrentInfo()->oneToOne);
    // Dave is not among the participants of this room; his line alone ends the state.
    EXPECT_TRUE(other.AddMessage(sjid.c_str(), "Dave", "hi"));
    EXPECT_FALSE(other.CurrentInfo()->oneToOne);
    // Bob and carol are the only participants, yet a new look at the room does not bring the state
    // back, because Dave's line counts.
    other.CheckShowAvatar(sjid.c_str());
    EXPECT_FALSE(other.CurrentInfo()->oneToOne);

    // A departure ends it and drops the picture.
    ChatRoomTabs third("bob");
    lumora::KorvoChatRoom* t = room("3-bob");
    third.Add(t, "welcome");
    const std::string tjid = jidOf("3-bob");
    t->OnParticipantPresence("bob", 1);
    t->OnParticipantPresence("carol", 1);
    third.Joined(tjid.c_str(), "carol");
    third.CurrentInfo()->avatar = new lumora::CGLImage();
    // The room hears of the changed presence before Left makes the tabs look at it again.
    t->OnParticipantPresence("carol", 5);
    third.Left(tjid.c_str());
    EXPECT_FALSE(third.CurrentInfo()->oneToOne);
    EXPECT_EQ(third.CurrentInfo()->avatar, nullptr);
}

TEST(ChatRoomTabs, FriendFlagsFollowTheFriendList)
{
    ChatRoomTabs tabs("bob");
    lumora::KorvoChatRoom* r = room("1-bob");
    tabs.Add(r, "welcome");
    const std::string jid = jidOf("1-bob");
    r->OnParticipantPresence("bob", 1);
    r->OnParticipantPresence("dave", 1);
    tabs.Joined(jid.c_str(), "dave");
    // Unknown friends: everyone counts as one.
    tabs.AddMessage(jid.c_str(), "dave", "hi");
    EXPECT_TRUE(tabs.CurrentInfo()->lines.back().isFriend);
    EXPECT_TRUE(tabs.CurrentInfo()->otherIsFriend);

    // A new list also goes back over lines already held: dave's "hi" counted as a friend's a
    // moment ago and now does not. Names compare without regard to case, so "carol" matches
    // "Carol".
    tabs.SetFriends({"Carol"});
    EXPECT_FALSE(tabs.CurrentInfo()->lines.back().isFriend);
    EXPECT_FALSE(tabs.CurrentInfo()->otherIsFriend);
    EXPECT_TRUE(tabs.IsFriend("carol"));

    // The player's own lines count as a friend's although "bob" is not in the list, again whatever
    // the case.
    tabs.AddMessage(jid.c_str(), "BOB", "me");
    EXPECT_TRUE(tabs.CurrentInfo()->lines.back().isFriend);
    tabs.AddMessage(jid.c_str(), "dave", "again");
    EXPECT_FALSE(tabs.CurrentInfo()->lines.back().isFriend);

    // Back to an unknown list, which differs from an empty one: everyone counts as a friend again.
    tabs.ForgetFriends();
    tabs.AddMessage(jid.c_str(), "dave", "unknown again");
    EXPECT_TRUE(tabs.CurrentInfo()->lines.back().isFriend);
}

// A room keeps its newest lines: at most MAX_LINES, and no more talkers and
// text than MAX_LINE_BYTES, the newest line always; the heights and bytes
// summed follow what is kept.
TEST(ChatRoomTabs, ARoomKeepsItsNewestLinesWithinItsBounds)
{
    const size_t most = ChatRoomTabs::MAX_LINES;
    const size_t bytes = ChatRoomTabs::MAX_LINE_BYTES;
    // The welcome is a line too, so most - 1 messages just fill the count. A message of bytes / 8
    // letters also carries its number and "carol", which makes it more than an eighth: eight would
    // exceed the limit and seven stay.
    const struct
    {
        const char* what;
        size_t lines;
        size_t length;
        size_t kept;
    } cases[] = {
        {"short lines up to the count", most - 1, 20, most},
        {"short lines past the count", 3 * most, 20, most},
        {"long lines past the bytes", 40, bytes / 8, 7},
        {"one line longer than the bytes", 3, 2 * bytes, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChatRoomTabs tabs("bob");
        // Heights from 1 to 97 that depend on the text, so a sum that drops the wrong line's
        // height is noticed. Set before Add because the welcome is measured as well: 7 characters
        // give 8.
        tabs.SetMeasure([](const std::string& text) { return static_cast<int>(text.size() % 97) + 1; });
        tabs.Add(room("1-bob"), "welcome");
        const std::string jid = jidOf("1-bob");
        for (size_t i = 1; i <= c.lines; ++i)
            ASSERT_TRUE(
                tabs.AddMessage(jid.c_str(), "carol", (std::to_string(i) + std::string(c.length, 'w')).c_str()));
        const ChatRoomTabs::ChatRoomInfo& info = *tabs.CurrentInfo();
        ASSERT_EQ(info.lines.size(), c.kept);
        // Each message starts with its number, which proves that the last one sent is the last one
        // held.
        EXPECT_EQ(info.lines.back().text.substr(0, std::to_string(c.lines).size()), std::to_string(c.lines));
        long height = 0;
        size_t held = 0;
        for (const ChatRoomTabs::MsgRecord& line : info.lines) {
            EXPECT_EQ(line.height, static_cast<int>(line.text.size() % 97) + 1);
            height += line.height;
            held += line.talker.size() + line.text.size();
        }
        EXPECT_EQ(info.textHeight, height);
        EXPECT_EQ(info.bytes, held);
        // The newest line stays even when it alone exceeds the limit.
        EXPECT_TRUE(info.lines.size() == 1 || held <= bytes);
    }
}

// Two alone in a room stay not alone once a third has spoken, after his
// lines are gone too; lines of the two and notices that go change nothing.
TEST(ChatRoomTabs, WhoSpokeInLinesNoLongerKeptStillCountsForTwoAlone)
{
    const struct
    {
        const char* what;
        std::vector<std::string> firstTalkers;
        bool alone;
    } cases[] = {
        {"the two and notices", {"Carol", ChatRoomTabs::SYSTEM_TALKER, "bob"}, true},
        {"a third among them", {"carol", "dave", "bob"}, false},
        {"four others", {"dave", "eve", "DAVE", "frank", "gina"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChatRoomTabs tabs("bob");
        lumora::KorvoChatRoom* r = room("1-bob");
        tabs.Add(r, "welcome");
        const std::string jid = jidOf("1-bob");
        // Nobody is present yet when these lines arrive. Who the two are is known only later, so
        // the talkers have to be remembered by name.
        for (const std::string& talker : c.firstTalkers)
            tabs.AddMessage(jid.c_str(), talker.c_str(), "first");
        // As many lines as a room holds, which pushes out the welcome and all the first lines.
        for (size_t i = 0; i < ChatRoomTabs::MAX_LINES; ++i)
            tabs.AddMessage(jid.c_str(), "carol", "later");
        ASSERT_EQ(tabs.CurrentInfo()->lines.front().text, "later") << "the first lines are gone";
        // The participants come last, and CheckShowAvatar then weighs them against those who
        // spoke. "Carol" counts as carol, while dave is a third.
        r->OnParticipantPresence("bob", 1);
        r->OnParticipantPresence("carol", 1);
        tabs.CheckShowAvatar(jid.c_str());
        EXPECT_EQ(tabs.CurrentInfo()->oneToOne, c.alone);
    }
}
