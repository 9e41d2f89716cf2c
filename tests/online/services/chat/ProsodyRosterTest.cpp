// Buddies and room listing on a real server: a subscription asked for is
// answered at once when the other side asks back, presence of a buddy is
// told per group, and the conference service's rooms are found.

#include "online/services/chat/ChatTestSupport.h"

#include "services/chat/KorvoChatRoom.h"

#include <memory>

namespace {

using test::ChatUser;
using test::pumpUntil;

class ProsodyRoster : public test::ProsodyChatTest
{
};

TEST_F(ProsodyRoster, SubscriptionAskedForIsAnsweredWhenTheOtherSideAsksBack)
{
    ChatUser alice, bob;
    signIn(alice, "alice");
    signIn(bob, "bob");
    test::OutgoingLog aliceSent;
    aliceSent.attach(alice.chat.GetClient());

    alice.chat.AddBuddy("bob@localhost", "Bob", "Friends", "hello");
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] { return bob.saw("ChatBuddyRequest alice@localhost|hello"); }));
    EXPECT_EQ(alice.chat.GetPendingBuddyRequests().size(), 1u);

    bob.chat.AcceptBuddyRequest("alice@localhost", "Alice", "Team");
    // Alice's pending request answers Bob's at once: both ways subscribed.
    ASSERT_TRUE(pumpUntil({&alice, &bob}, [&] {
        return alice.saw("ChatAddBuddy bob@localhost") && bob.saw("ChatAddBuddy alice@localhost") &&
               alice.saw("ChatRosterPresence bob@localhost|Bob|Friends 1") &&
               bob.saw("ChatRosterPresence alice@localhost|Alice|Team 1");
    }));
    EXPECT_TRUE(alice.chat.GetPendingBuddyRequests().empty());
    EXPECT_EQ(alice.count("ChatBuddyRequest"), 0);
    EXPECT_EQ(aliceSent.containing("type='subscribed'").size(), 1u);
    EXPECT_EQ(aliceSent.containing("type='subscribe'").size(), 2u);
}

TEST_F(ProsodyRoster, RoomsOfTheConferenceServiceAreFound)
{
    ChatUser alice, carol;
    signIn(alice, "alice");
    signIn(carol, "carol");
    std::unique_ptr<lumora::KorvoChatRoom> room(alice.chat.CreateChatRoom("1-Alice", "Alice"));
    ASSERT_TRUE(pumpUntil({&alice}, [&] { return alice.saw("ChatRoomConfigResult 1-alice@conference.localhost ok"); }));

    EXPECT_EQ(carol.chat.ListChatRoom(), 1);
    ASSERT_TRUE(pumpUntil({&alice, &carol}, [&] { return carol.count("ChatRoomFound 1-alice@conference.localhost|") > 0; }));
    EXPECT_EQ(carol.count("ChatRoomFound"), 1);
    EXPECT_TRUE(carol.events.calls == std::vector<std::string>{"ChatConnected"});
}

} // namespace
