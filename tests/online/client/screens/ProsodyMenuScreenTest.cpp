// The menu against the stand-in service (and the chat server for its chat
// tile): the new-messages notice, binding the trophies, the quiet refresh,
// signing out and switching the account.

#include "online/client/screens/SignedInClient.h"

#include "client/app/CLumora.h"
#include "client/screens/LumoraStateChat.h"
#include "client/home/MenuHomeData.h"
#include "client/screens/LumoraStateMenu.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "services/chat/KorvoChatRoom.h"
#include "services/chat/MUCRoom.h"
#include "services/korvo/BackgroundSignOut.h"

#include <gloox/gloox.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// bob's user number in the stand-in's store.
const int BOB_NUMBER = 1001;

// Bob is signed in with his profile loaded, and each test opens its own menu through openMenu().
// To tell what a step asked of the service, a test notes the number of requests so far and then
// compares the ids that came after it, in order.
class ProsodyMenuScreen : public test::SignedInClient
{
protected:
    void SetUp() override
    {
        test::SignedInClient::SetUp();
        if (HasFatalFailure())
            return;
        // The profile comes first, because the star test relies on its reputation value. The fatal
        // check is repeated after it, since a failed ASSERT inside a helper leaves that helper
        // alone.
        fetchProfile();
        if (HasFatalFailure())
            return;
        client->GetCurState()->RegisterOnlineObject();
    }

    // The message counts the chain fetched, then the menu.
    LumoraStateMenu* openMenu(bool unread)
    {
        // The count must be in place before the menu is made, because it decides the first view:
        // above zero the menu opens on the new-messages notice, and after clearing it opens idle.
        // The wait uses EXPECT, as this function returns a value.
        if (unread) {
            LumoraState::m_gl_message->SendGetMessageCount(-1, 1);
            EXPECT_TRUE(frames({}, [] { return LumoraStateMenu::GetNewMsgCount() > 0; }));
        } else {
            LumoraState::m_gl_message->clearMsgCount();
        }
        auto* menu = new LumoraStateMenu(client.get());
        client->PushLumoraState(menu);
        client->Update();
        return menu;
    }

    std::string bindQuestion(int id) const
    {
        char question[512];
        // Builds the question as the message box should show it, with the name put into the text's
        // format. The name is passed twice for texts with two places; printf ignores an argument
        // left over.
        std::snprintf(question, sizeof question, text(id), "Vuz", "Vuz");
        return question;
    }
};

TEST_F(ProsodyMenuScreen, UnreadMessagesOpenTheNoticeWhichOnlyAReleaseInsideTurnsIntoTheMessages)
{
    struct Case
    {
        float x, y;
        bool opens;
    };
    // The points lie on both sides of the notice's edges: x 99 is inside and 98 outside, y 263
    // inside and 264 outside. A change to the box by one pixel there turns one of these cases.
    for (const Case& c : {Case{240, 160, true}, Case{99, 64, true}, Case{380, 263, true}, Case{98, 160, false},
                          Case{240, 264, false}, Case{420, 40, false}}) {
        SCOPED_TRACE(std::to_string(int(c.x)) + "," + std::to_string(int(c.y)));
        LumoraStateMenu* menu = openMenu(true);
        ASSERT_EQ(menu->GetView(), LumoraStateMenu::VIEW_NEW_MESSAGES);
        // The mark for this round: requestIds(before) gives just what was sent from here on,
        // leaving out openMenu()'s own count request.
        const size_t before = standin->requests().size();
        touch(c.x, c.y, true);
        EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_NEW_MESSAGES) << "a press leaves it";
        touch(c.x, c.y, false);
        if (!c.opens) {
            EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_IDLE);
            // Twenty updates give a wrongly sent request the time to show up before the list is
            // checked to be empty.
            for (int i = 0; i < 20; ++i)
                client->Update();
            EXPECT_TRUE(standin->requestIds(before).empty());
        } else {
            EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_WAIT);
            ASSERT_TRUE(frames({}, [&] { return client->GetCurState()->State() == LumoraState::STATE_MESSAGE; }));
            EXPECT_EQ(standin->requestIds(before), std::vector<int>{75});
            // Titles of kind 2 arrive in base64 and are decoded in place.
            EXPECT_STREQ(LumoraState::m_gl_message->getMsgTitle(0), "hi");
            // The second title is of another kind, so it must stay exactly as it arrived even
            // though it looks like base64.
            EXPECT_STREQ(LumoraState::m_gl_message->getMsgTitle(1), "eW8=");
        }
        // Takes the round's screens off again. After an opened notice the message screen lies
        // above the menu, so two have to go before the next round pushes its own menu.
        client->PopLumoraState(false);
        if (c.opens)
            client->PopLumoraState(false);
        client->Update();
    }
}

TEST_F(ProsodyMenuScreen, TrophiesOfNoAccountAreBoundUploadedAndShown)
{
    // Trophies 0 and 2 earned in play, before any account.
    ASSERT_EQ(CLumora::NotifyTrophy(0), 1);
    ASSERT_EQ(CLumora::NotifyTrophy(2), 1);
    // Trophies can be earned with no account bound, and -1 stands for that. This is what makes the
    // menu ask question 196; an account that is not bob's brings 197 instead.
    ASSERT_EQ(CLumora::ReadTrophyAccount(), -1);
    LumoraStateMenu* menu = openMenu(false);
    const size_t before = standin->requests().size();
    menu->OnMenuItemClicked(LumoraStateMenu::ID_TROPHIES);
    ASSERT_TRUE(frames({}, [&] { return menu->GetView() == LumoraStateMenu::VIEW_BIND_TROPHIES; }));
    EXPECT_EQ(menu->GetMessageBox()->GetText(), bindQuestion(196));
    EXPECT_TRUE(menu->GetMessageBox()->IsQuestion());

    menu->OnMenuItemClicked(LumoraStateMenu::ID_YES);
    // The account is bound on this machine by the press itself, before any of the requests that
    // follow have been answered.
    EXPECT_EQ(CLumora::ReadTrophyAccount(), BOB_NUMBER);
    ASSERT_TRUE(frames({}, [&] { return client->GetCurState()->State() == LumoraState::STATE_TROPHY; }));
    // The order counts: the list (63) is read before the question, the upload (85) comes between
    // 86 and 81, and the list is read again so that the trophy screen shows what was uploaded.
    EXPECT_EQ(standin->requestIds(before), (std::vector<int>{63, 86, 85, 81, 63}));
    // The first and third listed trophies were awarded.
    EXPECT_TRUE(requested("f|85|i|42|u|77|t|1,5|"));
}

TEST_F(ProsodyMenuScreen, TrophiesOfAnotherAccountAreTakenOverWithTheirFlagsCleared)
{
    ASSERT_EQ(CLumora::NotifyTrophy(1), 1);
    // 999 is a number other than bob's 1001, so the trophy earned just before belongs to somebody
    // else when the menu looks.
    ASSERT_EQ(CLumora::BindTrophyAccount(999), 1);
    LumoraStateMenu* menu = openMenu(false);
    const size_t before = standin->requests().size();
    menu->OnMenuItemClicked(LumoraStateMenu::ID_TROPHIES);
    ASSERT_TRUE(frames({}, [&] { return menu->GetView() == LumoraStateMenu::VIEW_BIND_TROPHIES; }));
    EXPECT_EQ(menu->GetMessageBox()->GetText(), bindQuestion(197));

    menu->OnMenuItemClicked(LumoraStateMenu::ID_YES);
    ASSERT_TRUE(frames({}, [&] { return client->GetCurState()->State() == LumoraState::STATE_TROPHY; }));
    // The list is read twice with nothing in between: taking over another account's trophies must
    // not upload them as bob's.
    EXPECT_EQ(standin->requestIds(before), (std::vector<int>{63, 63}));
    // The array belongs to the caller and is freed with delete[]. It is read under bob's number,
    // and flag 1, set by NotifyTrophy(1) above, must be 0.
    unsigned char* flags = CLumora::LoadTrophyData(BOB_NUMBER);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags[1], 0) << "another account's trophies are not bob's";
    delete[] flags;
}

TEST_F(ProsodyMenuScreen, AMinuteLaterTheCountsAreFetchedQuietly)
{
    LumoraStateMenu* menu = openMenu(false);
    const size_t before = standin->requests().size();
    // Exactly 60000 ms is still too early; the refresh needs more than a minute, so the one extra
    // millisecond below sets it off.
    clock.advance(60000);
    for (int i = 0; i < 20; ++i)
        client->Update();
    EXPECT_TRUE(standin->requestIds(before).empty()) << "not before the minute is over";
    clock.advance(1);
    // Gathered over all frames of the wait, so a waiting ring that showed for one frame and went
    // away again would still be noticed.
    bool quiet = true;
    ASSERT_TRUE(frames({}, [&] {
        quiet = quiet && menu->GetView() == LumoraStateMenu::VIEW_IDLE;
        // Before the refresh begins it is not running either, so a request must also have gone out
        // for the wait to mean that it is finished.
        return menu->IsRefreshRunning() == false && !standin->requestIds(before).empty();
    }));
    EXPECT_TRUE(quiet) << "no waiting ring";
    EXPECT_EQ(standin->requestIds(before), (std::vector<int>{67, 74, 73}));
    // The next one waits a minute from the end of this one.
    const size_t after = standin->requests().size();
    // Only 30 seconds have passed since the last refresh ended, so the fake clock has not reached
    // the next minute and nothing may be sent.
    clock.advance(30000);
    for (int i = 0; i < 20; ++i)
        client->Update();
    EXPECT_TRUE(standin->requestIds(after).empty());
}

// bob's reputation is 3.5 at the stand-in. The profile reads it whole, the
// reputation reply as it stands: three stars after the sign-in, four once
// the refresh or a press on the stars has asked for it.
TEST_F(ProsodyMenuScreen, TheStarsShowTheProfilesWholeReputationThenTheHalfTheReputationReplyGives)
{
    // Counts the lit ones among the five stars for the reputation held at the moment: 3.0 lights
    // three and 3.5 lights four, so a half lights the next star.
    const auto litStars = [] {
        int lit = 0;
        for (int i = 0; i < 5; ++i)
            lit += MenuHomeData::StarFrame(i, LumoraState::m_gl_user->getUserReputation()) == MenuHomeData::STAR_FRAME;
        return lit;
    };
    // The fixture's profile request, answered.
    EXPECT_DOUBLE_EQ(LumoraState::m_gl_user->getUserReputation(), 3.0);
    EXPECT_EQ(litStars(), 3);

    // The quiet refresh.
    LumoraStateMenu* menu = openMenu(false);
    const size_t before = standin->requests().size();
    clock.advance(60001);
    ASSERT_TRUE(frames({}, [&] { return !menu->IsRefreshRunning() && !standin->requestIds(before).empty(); }));
    EXPECT_DOUBLE_EQ(LumoraState::m_gl_user->getUserReputation(), 3.5);
    EXPECT_EQ(litStars(), 4);
    EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_IDLE);

    // A press on the stars asks again and shows the detail; a press closes it.
    LumoraState::m_gl_user->RegisterObserver(nullptr);
    LumoraState::m_gl_user->sendGetUserInfo(nullptr);
    ASSERT_TRUE(frames({}, [] { return LumoraState::m_gl_user->getUserReputation() == 3.0; }));
    menu->RegisterOnlineObject();
    const size_t pressed = standin->requests().size();
    touch(180, 80, true);
    // The press alone starts the request; the release comes later and must not be needed for it.
    EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_WAIT);
    ASSERT_TRUE(frames({}, [&] { return menu->GetView() == LumoraStateMenu::VIEW_REPUTATION; }));
    EXPECT_EQ(standin->requestIds(pressed), std::vector<int>{67});
    EXPECT_EQ(litStars(), 4);
    EXPECT_EQ(LumoraState::m_gl_user->getUserBadReputationCount(), 1);
    EXPECT_EQ(LumoraState::m_gl_user->getUserGoodReputationCount(), 9);
    // Ends the first touch, so that the following press counts as a new one. That press, at
    // another place, closes the detail.
    touch(180, 80, false);
    touch(300, 200, true);
    EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_IDLE);
}

TEST_F(ProsodyMenuScreen, BackEndsTheClientAlsoWithTheServiceGone)
{
    for (bool serviceUp : {true, false}) {
        SCOPED_TRACE(serviceUp ? "service up" : "service gone");
        if (!serviceUp)
            standin->stop();
        LumoraStateMenu* menu = openMenu(false);
        // Gives Back a session to sign out. The client must end within the press in both rounds,
        // whether or not anyone can answer the sign-out.
        LumoraState::m_gl_login->SetLoggedIn(true);
        menu->OnMenuItemClicked(LumoraState::ID_BACK);
        EXPECT_TRUE(client->IsTerminated()) << "at once";
        EXPECT_FALSE(LumoraState::m_gl_chat->IsConnected()) << "the chat is signed out";
        if (serviceUp) {
            ASSERT_TRUE(frames({}, [&] { return requested("f|17|"); })) << "the session is signed out behind";
            // The next case starts from a running client again.
            client = std::make_unique<test::TestClient>();
            client->Update();
            // The list's type is written out because the four pointers have different types, from
            // which the loop could not work out a common one.
            for (lumora::KorvoComponent* c : std::initializer_list<lumora::KorvoComponent*>{
                     LumoraState::m_gl_login, LumoraState::m_gl_user, LumoraState::m_gl_message,
                     LumoraState::m_gl_userFriend})
                c->SetUID(BOB_UID);
        }
    }
}

TEST_F(ProsodyMenuScreen, SwitchingReturnsToTheSignInPageForgettingThePassword)
{
    // Stores the sign-in with its password first, so that there is something to forget.
    ASSERT_EQ(CLumora::SaveUserInfo(true, "bob", "pw", 900), 1);
    LumoraState::m_bAutoLogin = true;
    LumoraStateMenu* menu = openMenu(false);
    LumoraState::m_gl_login->SetLoggedIn(true);
    menu->OnMenuItemClicked(LumoraStateMenu::ID_SWITCH);
    EXPECT_EQ(client->GetCurState()->State(), LumoraState::STATE_LOGIN) << "at once";
    ASSERT_TRUE(frames({}, [&] { return requested("f|17|"); })) << "the session is signed out behind";
    EXPECT_FALSE(LumoraState::m_bAutoLogin);
    client->Update();
    // One screen left means that the menu is gone and the sign-in page was not put on top of it.
    EXPECT_EQ(client->GetStackTop(), 1);
    char name[16] = "";
    // Filled with something beforehand, so an empty string at the end was really written by
    // ReadUserInfo() and is not just the starting value.
    char password[16] = "x";
    CLumora::ReadUserInfo(name, sizeof name, password, sizeof password, nullptr);
    EXPECT_STREQ(password, "");
}

// While the friends load and the service has stopped answering (the friends
// and the sign-out alike), Switch and Back leave at once, by the player's
// taps; the other tiles do nothing meanwhile. The session is signed out
// once each, behind.
TEST_F(ProsodyMenuScreen, SwitchAndBackLeaveAWaitAtOnceWithTheServiceSilent)
{
    // Requests 61 and 17 get no answer at all, so neither the friends list nor the sign-out can
    // end the menu's wait.
    ASSERT_TRUE(standin->start({"--host", STANDIN_HOST, "--silent", "61", "--silent", "17"}));
    // Taps the middle of a rectangle through the touch path, unlike the other tests' direct
    // OnMenuItemClicked(), because the question is whether the tap gets through during the wait.
    const auto tapAt = [&](const lumora::_TouchRect& rect) {
        touch(rect.x + rect.width / 2, rect.y + rect.height / 2, true);
        touch(rect.x + rect.width / 2, rect.y + rect.height / 2, false);
    };
    const auto sent = [&](int request) {
        const std::vector<int> ids = standin->requestIds();
        return std::count(ids.begin(), ids.end(), request);
    };
    // Switch comes first because it leaves the client running for the second round, while Back
    // ends it. The cast gives both entries the same type.
    for (const int way : {LumoraStateMenu::ID_SWITCH, static_cast<int>(LumoraState::ID_BACK)}) {
        SCOPED_TRACE(way == LumoraStateMenu::ID_SWITCH ? "switch" : "back");
        const long signOuts = sent(17);
        const long friendLists = sent(61);
        const long profiles = sent(81);
        LumoraStateMenu* menu = openMenu(false);
        LumoraState::m_gl_login->SetLoggedIn(true);
        menu->OnMenuItemClicked(LumoraStateMenu::ID_FRIENDS);
        ASSERT_TRUE(frames({}, [&] { return sent(61) == friendLists + 1; }));
        ASSERT_EQ(menu->GetView(), LumoraStateMenu::VIEW_WAIT);

        // A tile other than switch is not even pressed.
        tapAt(menu->GetTileMenu()->GetItemById(LumoraStateMenu::ID_PROFILE)->GetRect());
        for (int i = 0; i < 10; ++i)
            client->Update();
        EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_WAIT);
        EXPECT_EQ(sent(81), profiles);

        // Switch is one of the tiles and Back an entry of the screen's own menu, so their
        // rectangles come from different lists.
        const lumora::_TouchRect rect = way == LumoraStateMenu::ID_SWITCH
                                            ? menu->GetTileMenu()->GetItemById(way)->GetRect()
                                            : menu->GetMenu()->GetItemById(way)->GetRect();
        tapAt(rect);
        int frame = 0;
        const auto left = [&] {
            return client->IsTerminated() || client->GetCurState()->State() == LumoraState::STATE_LOGIN;
        };
        // The clock stands still: nothing but the tap can end the wait.
        for (; frame <= LumoraMenu::PRESS_FRAMES + 2 && !left(); ++frame)
            client->Update();
        ASSERT_TRUE(left()) << "still waiting " << frame << " frames after the tap";
        EXPECT_EQ(client->IsTerminated(), way == LumoraState::ID_BACK);
        ASSERT_TRUE(frames({}, [&] { return sent(17) == signOuts + 1; })) << "the session is signed out behind";
        EXPECT_EQ(lumora::BackgroundSignOut::Pending(), 1) << "its answer is not waited for";
        // The unanswered sign-out would still be pending in the next round, and the check for
        // exactly one would then find two.
        lumora::BackgroundSignOut::Drop();
    }
}

TEST_F(ProsodyMenuScreen, TheChatTileOpensRoomOneOfThePlayer)
{
    LumoraStateMenu* menu = openMenu(false);
    menu->OnMenuItemClicked(LumoraStateMenu::ID_CHAT);
    ASSERT_EQ(client->GetCurState()->State(), LumoraState::STATE_CHAT);
    auto* chat = static_cast<LumoraStateChat*>(client->GetCurState());
    EXPECT_EQ(chat->Tabs().Current()->GetJid(), std::string("1-bob@conference.localhost"));
    // The screen opens at once and waits by itself for the server to let bob into the room.
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT);
    ASSERT_TRUE(frames({}, [&] { return chat->GetView() == LumoraStateChat::VIEW_CHAT; }));

    // Exit, and the menu refreshes its counts under the waiting ring.
    chat->OnMenuItemClicked(LumoraStateChat::ID_EXIT);
    chat->OnMenuItemClicked(LumoraStateChat::ID_YES);
    EXPECT_EQ(client->GetCurState(), menu);
    EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_WAIT);
    ASSERT_TRUE(frames({}, [&] { return menu->GetView() == LumoraStateMenu::VIEW_IDLE; }));
}

// Carol holds room 1-bob for members only: the room refuses bob, and the
// chat screen's wait ends in the very frame the refusal arrives, with the
// refusal in words; the room's tab goes, and with no room left a release
// returns to the menu.
TEST_F(ProsodyMenuScreen, TheChatTileToARoomThatRefusesBobSaysSoAndReturnsToTheMenu)
{
    test::ChatUser carol;
    signIn(carol, "carol");
    const std::string room = "1-bob" + test::DOMAIN;
    // Carol keeps the room open for the whole test through this object. It is declared after carol
    // and so is destroyed before her chat.
    std::unique_ptr<lumora::KorvoChatRoom> held(carol.chat.CreateChatRoom("1-bob", "Carol"));
    ASSERT_TRUE(frames({&carol}, [&] { return carol.saw("ChatRoomConfigResult " + room + " ok"); }));
    test::makeMembersOnly(*held);
    // The room's first configuration gave one result and the change to members only gives another.
    // Bob may try only after the second, or he might get in before the room is closed to him.
    ASSERT_TRUE(frames({&carol}, [&] { return carol.count("ChatRoomConfigResult " + room) == 2; }));

    LumoraStateMenu* menu = openMenu(false);
    menu->OnMenuItemClicked(LumoraStateMenu::ID_CHAT);
    ASSERT_EQ(client->GetCurState()->State(), LumoraState::STATE_CHAT);
    auto* chat = static_cast<LumoraStateChat*>(client->GetCurState());
    ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_WAIT);
    // Waits for any other view and not for the message itself, so a wrong outcome shows in the
    // next check as the view it led to and not as a wait that ran out.
    ASSERT_TRUE(frames({&carol}, [&] { return chat->GetView() != LumoraStateChat::VIEW_WAIT; }));
    EXPECT_EQ(chat->GetView(), LumoraStateChat::VIEW_MESSAGE);
    EXPECT_STREQ(chat->GetMessageBox()->GetText(), "This room is closed to you.");
    EXPECT_EQ(chat->RoomCount(), 0) << "the room's tab goes";

    touch(240, 160, true);
    touch(240, 160, false);
    EXPECT_EQ(client->GetCurState(), menu);
    ASSERT_TRUE(frames({&carol}, [&] { return menu->GetView() == LumoraStateMenu::VIEW_IDLE; }));
    // Carol, who was in the room the whole time, has no record of bob entering it, so the refusal
    // was the server's and not just a message on his screen.
    EXPECT_EQ(carol.count("ChatRoomPresence " + room + "|bob"), 0);
}

// The friends' reply comes under the envelope of another request: the menu
// shows the network failure at once instead of waiting, and stays usable.
TEST_F(ProsodyMenuScreen, AFriendsReplyNamingAnotherRequestFailsAndTheMenuGoesOn)
{
    ASSERT_TRUE(standin->start({"--host", STANDIN_HOST, "--envelope", "61:g|61"}));
    LumoraStateMenu* menu = openMenu(false);
    menu->OnMenuItemClicked(LumoraStateMenu::ID_FRIENDS);
    EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_WAIT);
    ASSERT_TRUE(frames({}, [&] { return menu->GetView() != LumoraStateMenu::VIEW_WAIT; }));
    EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_ERROR);
    EXPECT_STREQ(menu->GetMessageBox()->GetText(), text(136));
    EXPECT_TRUE(requested("f|61|"));

    // A tap closes the error and brings back the idle view. The profile opening afterwards shows
    // that the failed request does not block the next one.
    touch(240, 160, true);
    touch(240, 160, false);
    EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_IDLE);
    menu->OnMenuItemClicked(LumoraStateMenu::ID_PROFILE);
    EXPECT_EQ(menu->GetView(), LumoraStateMenu::VIEW_WAIT);
    ASSERT_TRUE(frames({}, [&] { return client->GetCurState() != menu; })) << "the profile opens";
}

} // namespace
