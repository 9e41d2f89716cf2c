// The friends screen with a real chat server: carol, online in the chat
// (state 2), is invited into a new room of bob's from her card and from the
// chat's invite button through the picker; dave, who is not, gets an online
// message with the invitation's title and text in base64 instead.

#include "online/client/screens/SignedInClient.h"

#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateFriends.h"
#include "client/text/Base64.h"

#include "services/chat/KorvoChatRoom.h"

#include <cstring>
#include <fstream>
#include <string>

namespace {

using test::ChatUser;

// The full address that the name 1-bob gets once bob's client opens it. The first test compares it
// with the jid of the open tab, and both tests look for it in carol's recorded events.
const std::string ROOM = "1-bob@conference.localhost";

// The list order fixes the rows the tests tap: alice is row 0, carol row 1, dave row 2. The sixth
// value is the state, so alice has 4, carol 2 and dave 1; changing either the order or a state
// changes which way an invitation takes.
const char kStore[] = R"({"friends": {"77": [
  ["1002", "alice", "FR", "4.5,1,9", "120", "4", "", "9", "FR", "", "0"],
  ["1003", "carol", "JP", "2.0,3,4", "30", "2", "", "2", "EN", "", "0"],
  ["1004", "dave", "US", "1.0,0,1", "5", "1", "", "1", "DE", "", "0"]]}})";

// The encoder hands back its buffer through out, and the caller frees it. The text is therefore
// copied into a string before delete[], and a null buffer becomes an empty string.
std::string base64Of(const char* text)
{
    char* out = nullptr;
    int length = 0;
    lumora::base64_encode(reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)), out,
                          length);
    std::string encoded = out ? out : "";
    delete[] out;
    return encoded;
}

class ProsodyFriendsScreen : public test::SignedInClient
{
protected:
    void SetUp() override
    {
        test::SignedInClient::SetUp();
        // A failed ASSERT in the base SetUp leaves that function alone, so this one has to look
        // for the failure itself and stop.
        if (HasFatalFailure())
            return;
        std::ofstream("store.json") << kStore;
        ASSERT_TRUE(standin->start({"--host", STANDIN_HOST, "--store", "store.json"}));
        carol.chat.LoadConfig();
        signIn(carol, "carol");
        lumora::KorvoUserFriend* friends = LumoraState::m_gl_userFriend;
        friends->sendGetUserFriends(0, 0);
        // Waits for all three friends and for the request to be over, so that a test starts with
        // no friends request under way.
        ASSERT_TRUE(frames({&carol}, [&] { return friends->GetFriendsCount() == 3 && !friends->IsBusy(); }));
    }

    // A tap on row i of a friends list at its top.
    void tapRow(int i)
    {
        // Rows are 50 high and begin at y 58, and the tap lands in the middle: row 1 gives 58 + 50
        // + 25 = 133. The release follows the press at the same point, which makes it a tap and
        // not a drag.
        touch(200, 58 + 50 * i + 25, true);
        touch(200, 58 + 50 * i + 25, false);
    }

    LumoraState* top() { return client->GetCurState(); }

    ChatUser carol;
};

TEST_F(ProsodyFriendsScreen, CarolsCardInvitesHerIntoANewRoomAndOpensItsChat)
{
    auto* screen = new LumoraStateFriends(client.get(), nullptr);
    client->PushLumoraState(screen);
    tapRow(1);
    ASSERT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL);
    screen->OnMenuItemClicked(LumoraStateFriends::ID_INVITE);
    ASSERT_TRUE(frames({&carol}, [&] { return top()->State() == LumoraState::STATE_CHAT; }));
    auto* chat = static_cast<LumoraStateChat*>(top());
    EXPECT_EQ(std::string(chat->Tabs().Current()->GetJid()), ROOM);
    EXPECT_EQ(screen->GetView(), LumoraStateFriends::VIEW_DETAIL) << "the card waits beneath";
    // Bob's chat screen opens without waiting for carol, so her side needs more frames before the
    // event is there.
    ASSERT_TRUE(frames({&carol}, [&] { return carol.count("ChatRoomInvitation " + ROOM) > 0; }))
        << "carol's side got no invitation";
    // The reason in carol's language, and bob's name as the inviter's.
    bool asked = false;
    // Carol's chat and room listeners keep separate logs and either may hold the invitation, so
    // both are searched. One single entry has to match in full: the room first, the reason between
    // bars, and "|bob" as its last four characters.
    for (const auto* calls : {&carol.events.calls, &carol.rooms.calls})
        for (const std::string& call : *calls)
            asked = asked || (call.rfind("ChatRoomInvitation " + ROOM + "|", 0) == 0 &&
                              call.find(std::string("|") + text(159) + "|") != std::string::npos &&
                              call.size() > 4 && call.compare(call.size() - 4, 4, "|bob") == 0);
    EXPECT_TRUE(asked);
}

TEST_F(ProsodyFriendsScreen, TheChatsPickerReachesCarolByTheRoomAndOthersByMessage)
{
    lumora::KorvoChatRoom* room = LumoraState::m_gl_chat->CreateChatRoom("1-bob", "bob");
    auto* chat = new LumoraStateChat(client.get(), room);
    client->PushLumoraState(chat);
    ASSERT_TRUE(frames({&carol}, [&] { return chat->GetView() == LumoraStateChat::VIEW_CHAT; }));

    struct Case
    {
        int row;
        bool byRoom;
    };
    // Carol comes first on purpose: her one room invitation is then already counted when dave's
    // turn checks that the number is still 1.
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        chat->OnMenuItemClicked(LumoraStateChat::ID_INVITE);
        ASSERT_TRUE(frames({&carol}, [&] { return top()->State() == LumoraState::STATE_FRIENDS; }));
        auto* picker = static_cast<LumoraStateFriends*>(top());
        ASSERT_TRUE(picker->IsPicker());
        // alice, in state 4, cannot be picked.
        tapRow(0);
        // The picker staying on top shows that the tap on alice was ignored, so the next tap still
        // reaches the same list.
        EXPECT_EQ(top(), picker);
        tapRow(c.row);
        ASSERT_TRUE(frames({&carol}, [&] { return top() == chat; }));
        if (c.byRoom) {
            ASSERT_TRUE(frames({&carol}, [&] { return carol.count("ChatRoomInvitation " + ROOM) > 0; }))
                << "carol's side got no invitation";
        } else {
            const std::string title = base64Of(lumora::GetString(166, 2));
            const std::string body = base64Of(lumora::GetString(159, 2));
            ASSERT_TRUE(frames({&carol}, [&] { return requested("f|77|"); }));
            bool encoded = false;
            // Recipient, title and text must stand in one and the same request line; finding them
            // spread over several requests would not count.
            for (const std::string& line : standin->requests())
                encoded = encoded || (line.find("f|77|") != std::string::npos &&
                                      line.find("|n|dave|") != std::string::npos &&
                                      line.find(title) != std::string::npos && line.find(body) != std::string::npos);
            EXPECT_TRUE(encoded) << "dave's message carries the German title and text in base64";
            EXPECT_EQ(carol.count("ChatRoomInvitation"), 1) << "only carol was invited by room";
        }
    }
}

} // namespace
