// The participant list a chat screen keeps for a room and the screen's
// ordered room table; no server needed (rooms of a chat not signed in).

#include "online/services/RecordingObserver.h"

#include "services/chat/KorvoChat.h"
#include "services/chat/KorvoChatRoom.h"
#include "services/chat/KorvoChatRoomList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The participants as "nick:status" in list order.
std::vector<std::string> listed(lumora::KorvoChatRoom& room)
{
    std::vector<std::string> out;
    for (int i = 0; i < room.GetParticipantCount(); ++i)
        out.push_back(room.GetParticipant(i)->name + ":" + std::to_string(room.GetParticipant(i)->status));
    return out;
}

TEST(ChatRoomParticipants, OnlyAvailableAddsOthersUpdateLeftRemoves)
{
    lumora::KorvoChat chat;
    lumora::KorvoChatRoom room(&chat, "1-bob@conference.localhost", "1-bob", "Bob");
    const struct {
        const char* nick;
        int code;
        std::vector<std::string> after;
    } steps[] = {
        {"Carol", 3, {}},                              // away for an unknown nick adds nobody
        {"Carol", 1, {"Carol:1"}},                     // available adds
        {"Bob", 1, {"Carol:1", "Bob:1"}},              // in order of first appearance
        {"Carol", 4, {"Carol:4", "Bob:1"}},            // do not disturb
        {"Carol", 2, {"Carol:2", "Bob:1"}},            // free for chat
        {"Carol", 1, {"Carol:1", "Bob:1"}},            // back, not added twice
        {"carol", 5, {"Carol:1", "Bob:1"}},            // names compare exactly
        {"Bob", 0, {"Carol:1", "Bob:1"}},              // unknown codes do nothing
        {"Bob", 6, {"Carol:1", "Bob:1"}},
        {"Carol", 5, {"Bob:1"}},                       // left
        {"Carol", 5, {"Bob:1"}},
        {"Dave", 2, {"Bob:1"}},
    };
    for (const auto& step : steps) {
        room.OnParticipantPresence(step.nick, step.code);
        EXPECT_EQ(listed(room), step.after) << step.nick << " " << step.code;
    }
    EXPECT_EQ(room.GetParticipant(1), nullptr);
    EXPECT_EQ(room.GetParticipant(-1), nullptr);
    EXPECT_EQ(room.FindParticipant("Bob"), room.GetParticipant(0));
    EXPECT_EQ(room.FindParticipant("bob"), nullptr);
    EXPECT_EQ(room.RemoveParticipant("Carol"), 0);
    EXPECT_EQ(room.RemoveParticipant("Bob"), 1);
    EXPECT_EQ(room.GetParticipantCount(), 0);
}

TEST(ChatRoomParticipants, RoomOfAChatNotSignedInKeepsNamesAndSendsNothing)
{
    lumora::KorvoChat chat;
    lumora::KorvoChatRoom room(&chat, "1-bob@conference.localhost", "1-bob", "Bob");
    EXPECT_STREQ(room.GetJid(), "1-bob@conference.localhost");
    EXPECT_STREQ(room.GetName(), "1-bob");
    EXPECT_EQ(room.GetRoom(), nullptr);
    room.Join();
    EXPECT_EQ(room.SendChatMessage("hi"), 1);
    room.Invite("carol", "r", "Bob");
    room.Leave();
    room.SetName("other");
    EXPECT_STREQ(room.GetName(), "other");
}

class ChatRoomTable : public ::testing::Test
{
protected:
    // Adds rooms under the keys; the table owns them.
    void add(std::initializer_list<const char*> keys)
    {
        for (const char* key : keys)
            table.Add(key, new lumora::KorvoChatRoom(&chat, key, key, "Nick"));
    }
    std::vector<std::string> keys() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < table.Count(); ++i)
            out.push_back(table.Get(i)->GetJid());
        return out;
    }

    lumora::KorvoChat chat;
    lumora::KorvoChatRoomList table;
};

TEST_F(ChatRoomTable, KeepsRoomsInByteOrderOfTheirKeys)
{
    add({"b@c", "a@c", "B@c", "\xC3\xA9@c"});
    EXPECT_EQ(keys(), (std::vector<std::string>{"B@c", "a@c", "b@c", "\xC3\xA9@c"}));
    EXPECT_EQ(table.Get(4), nullptr);
    EXPECT_EQ(table.Get(-1), nullptr);
    ASSERT_NE(table.Find("a@c"), nullptr);
    EXPECT_STREQ(table.Find("a@c")->GetJid(), "a@c");
    EXPECT_EQ(table.Find("A@c"), nullptr);
}

TEST_F(ChatRoomTable, RemovingGivesTheNextRoomTheFirstAfterTheLastAndNullAtTheEnd)
{
    add({"a@c", "b@c", "c@c"});
    const struct {
        const char* key;
        const char* returned;
        std::vector<std::string> left;
    } steps[] = {
        {"x@c", nullptr, {"a@c", "b@c", "c@c"}}, // unknown key
        {"a@c", "b@c", {"b@c", "c@c"}},          // the next one
        {"c@c", "b@c", {"b@c"}},                 // the last: the first
        {"b@c", nullptr, {}},                    // the only one
        {"b@c", nullptr, {}},
    };
    for (const auto& step : steps) {
        lumora::KorvoChatRoom* next = table.Remove(step.key);
        if (step.returned) {
            ASSERT_NE(next, nullptr) << step.key;
            EXPECT_STREQ(next->GetJid(), step.returned) << step.key;
        } else {
            EXPECT_EQ(next, nullptr) << step.key;
        }
        EXPECT_EQ(keys(), step.left) << step.key;
    }
}

TEST_F(ChatRoomTable, AddingUnderAKnownKeyReplacesTheEntryButNotItsRoom)
{
    add({"a@c"});
    lumora::KorvoChatRoom* first = table.Find("a@c");
    auto* second = new lumora::KorvoChatRoom(&chat, "a@c", "second", "Nick");
    EXPECT_EQ(table.Add("a@c", second), 1);
    EXPECT_EQ(table.Count(), 1);
    EXPECT_EQ(table.Find("a@c"), second);
    // The replaced room is still the caller's to delete.
    EXPECT_STREQ(first->GetName(), "a@c");
    delete first;
    table.Clear();
    EXPECT_EQ(table.Count(), 0);
}

} // namespace
