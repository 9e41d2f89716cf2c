/*
 * Exercises the waiting chat invitations as a stack of bounded size: Push puts one on top, Top
 * looks at it and Pop takes it off, so the newest is seen first. A full queue refuses the newcomer
 * and keeps what it holds, which also limits what MoveTo can hand over. The static helpers work on
 * bare addresses: they tell a game invitation by its room and find the name to show for the
 * inviter.
 */
#include "client/chat/ChatInvitationQueue.h"

#include <gtest/gtest.h>

#include <string>

TEST(ChatInvitationQueue, ShowsTheNewestFirstAndCountsThoseWaiting)
{
    ChatInvitationQueue queue;
    EXPECT_EQ(queue.Top(), nullptr);
    // Pop on an empty queue does nothing, so a caller need not ask IsEmpty first.
    queue.Pop();
    EXPECT_TRUE(queue.IsEmpty());

    ASSERT_TRUE(queue.Push("a@conference.localhost", "carol", "first", "carol@localhost/KorvoChat"));
    ASSERT_TRUE(queue.Push("b@conference.localhost", "carol", nullptr, "carol@localhost/KorvoChat"));
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Top()->room, "b@conference.localhost");
    // The null reason was stored as an empty string.
    EXPECT_EQ(queue.Top()->reason, "");
    queue.Pop();
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_EQ(queue.Top()->room, "a@conference.localhost");
    EXPECT_EQ(queue.Top()->reason, "first");
    EXPECT_EQ(queue.Top()->invitor, "carol@localhost/KorvoChat");
}

TEST(ChatInvitationQueue, TheFiftyFirstIsDropped)
{
    ChatInvitationQueue queue;
    for (int i = 0; i < ChatInvitationQueue::CAPACITY; ++i)
        ASSERT_TRUE(queue.Push(std::to_string(i).c_str(), "n", "r", "j"));
    // Rooms "0" to "49" fill the queue. "49" still on top afterwards shows that the newcomer was
    // dropped and did not replace the newest.
    EXPECT_FALSE(queue.Push("50", "n", "r", "j"));
    EXPECT_EQ(queue.Count(), 50);
    EXPECT_EQ(queue.Top()->room, "49");
}

TEST(ChatInvitationQueue, MovingKeepsTheOrderAndEmptiesTheSource)
{
    ChatInvitationQueue from;
    from.Push("1", "a", "", "");
    from.Push("2", "b", "", "");
    from.Push("3", "c", "", "");
    ChatInvitationQueue to;
    // "3" is on top of the source and must be on top of the receiver. Popping from one and pushing
    // to the other in turn would reverse them and show "1" first.
    from.MoveTo(to);
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(from.Top(), nullptr);
    ASSERT_EQ(to.Count(), 3);
    for (const char* room : {"3", "2", "1"}) {
        EXPECT_EQ(to.Top()->room, room);
        to.Pop();
    }

    // A full receiver drops what it cannot take; the source still empties.
    ChatInvitationQueue full;
    for (int i = 0; i < ChatInvitationQueue::CAPACITY; ++i)
        full.Push("x", "", "", "");
    from.Push("late", "", "", "");
    // "late" ends up in neither queue: the receiver has no place for it and the source does not
    // keep it.
    from.MoveTo(full);
    EXPECT_TRUE(from.IsEmpty());
    EXPECT_EQ(full.Count(), ChatInvitationQueue::CAPACITY);
    EXPECT_EQ(full.Top()->room, "x");
}

TEST(ChatInvitationQueue, GameInvitationsAndTheInvitersUserName)
{
    EXPECT_TRUE(ChatInvitationQueue::IsGameInvitation("-gameinv-bob@conference.localhost"));
    EXPECT_FALSE(ChatInvitationQueue::IsGameInvitation("1-bob@conference.localhost"));
    // The word alone is not enough; the dash after it belongs to the mark.
    EXPECT_FALSE(ChatInvitationQueue::IsGameInvitation("-gameinv"));
    EXPECT_FALSE(ChatInvitationQueue::IsGameInvitation(nullptr));

    struct Case
    {
        const char* name;
        const char* user;
    };
    const Case cases[] = {
        {"carol", "carol"},
        {"carol@localhost", "carol"},
        {"abcdefghijklmnopqrstu", "abcdefghijklmno"},
        {"abcdefghijklmnopq@x", "abcdefghijklmno"},
        {"@x", ""},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        // Room for the longest name and its terminator. A name ends at its @ or after 15
        // characters, whichever comes first: of the 17 letters before "@x" 15 remain.
        char out[ChatInvitationQueue::USER_NAME_MAX + 1];
        ChatInvitationQueue::UserNameOf(c.name, out);
        EXPECT_STREQ(out, c.user) << (c.name ? c.name : "null");
    }
}

TEST(ChatInvitationQueue, TheCardNamesTheInviterByNameElementNickOrUserPart)
{
    const char* const room = "1-carol@conference.localhost";
    const struct {
        const char* inviter;
        const char* inviterName;
        const char* shown;
    } cases[] = {
        // The invitation's own name comes first, whatever the address.
        {"1-carol@conference.localhost/Carol", "Caroline", "Caroline"},
        {"carol@localhost/KorvoChat", "Caroline", "Caroline"},
        // A room that hides real addresses gives the inviter's address in the room.
        {"1-carol@conference.localhost/Carol", "", "Carol"},
        {"1-Carol@Conference.localhost/Carol", nullptr, "Carol"},
        // A real address: its user part.
        {"carol@localhost/KorvoChat", "", "carol"},
        {"carol@localhost", nullptr, "carol"},
        // Another room's address in the room is no nick of this one.
        {"2-dave@conference.localhost/Dave", "", "2-dave"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inviter ? c.inviter : "(null)");
        // The part after the slash is shown when the address before it is this room, upper and
        // lower case being equal. Otherwise the part before the @ is shown, hence "2-dave" and not
        // "Dave".
        EXPECT_EQ(ChatInvitationQueue::ShownName(room, c.inviter, c.inviterName), c.shown);
    }
    // With no room to compare with, the nick "Carol" is not used and the part before the @ stands
    // in.
    EXPECT_EQ(ChatInvitationQueue::ShownName(nullptr, "1-carol@conference.localhost/Carol", ""), "1-carol");
}
