// The sign-in screen's pages: the account page's checks, the sign-in page's
// remembered account and remember box, messages and the pages they return
// to, and the terms page's scrolling.

#include "client/graphics/CLumoraFont.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoUser.h"

#include "online/client/app/TestClient.h"
#include "online/client/files/LumoraDataFolder.h"
#include "online/client/input/TouchEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

using test::TestClient;

namespace {

using test::touch;

// A client started in a folder of its own, with the generated packs, so the
// pages are laid out in the real fonts and show the real texts.
class LoginScreen : public testing::Test
{
protected:
    // Both values set here are global, so they outlive a test. Without the reset, a box ticked by
    // an earlier test would still be ticked when the next client starts.
    void SetUp() override
    {
        LumoraState::m_bAutoLogin = false;
        // The "/" is joined to GAME_DIR at compile time, so the path ends in a separator. strcpy
        // checks no length: the buffer has to hold GAME_DIR, the slash and the terminator.
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
    }
    void TearDown() override { g_lmoResourcePath[0] = '\0'; }

    // Starts a client and runs one Update, after which the sign-in screen has to be on top. A
    // second call within a test replaces the client, so use only the pointer from the latest call.
    // The new client is built before the old one is destroyed.
    LumoraStateLogin* start()
    {
        client = std::make_unique<TestClient>();
        client->Update();
        LumoraState* top = client->GetCurState();
        // EXPECT rather than ASSERT, because gtest's fatal assertions return without a value and
        // so compile only in void functions.
        EXPECT_TRUE(top && top->State() == LumoraState::STATE_LOGIN);
        return static_cast<LumoraStateLogin*>(top);
    }

    // The account page, reached through terms of version 7 accepted.
    LumoraStateLogin* startOnAccountPage()
    {
        // Walks the same route as a user. Asking for the account page first sends for the terms,
        // their reply opens the terms page, and the tick enables the button that leads on to the
        // account page.
        LumoraStateLogin* login = start();
        login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE_PAGE);
        // The pending request is dropped before its reply is handed over by hand, so the result
        // does not depend on a real answer from the service.
        LumoraState::m_gl_user->Cancel();
        // The reply's fields are parted by '|': the second is the terms text and the fourth their
        // version, here 7, which the registration test later finds in the cache file.
        const char terms[] = "x|Play nicely.|x|7";
        // sizeof counts the terminating null, so one is taken off: the array has 19 bytes and the
        // reply 18.
        login->OnRequestSuccess(98, terms, static_cast<int>(sizeof terms - 1));
        login->OnMenuItemClicked(LumoraStateLogin::ID_ACCEPT);
        login->OnMenuItemClicked(LumoraStateLogin::ID_CONTINUE);
        return login;
    }

    static std::string text(int id) { return lumora::GetString(id, 0); }

    // Declared before the client because members are destroyed in reverse order: the client goes
    // first, while its folder still exists.
    test::LumoraDataFolder folder;
    std::unique_ptr<TestClient> client;
};

TEST_F(LoginScreen, TheAccountPageChecksItsFieldsInOrder)
{
    // One client serves all the rows, so each row also shows that the message before it was closed
    // properly. The row with "pw" and an empty confirmation fixes an order: the two also differ,
    // yet the answer is 1004 for the empty field and not 1000 for the mismatch.
    LumoraStateLogin* login = start();
    const struct {
        const char* name;
        const char* password;
        const char* confirmation;
        const char* email;
        int error;
    } cases[] = {
        {"", "pw", "pw", "b@x", 46},
        {"a b", "pw", "pw", "b@x", 1003},
        {"bob", "p-w", "p-w", "b@x", 1003},
        {"bob", "", "", "b@x", 1004},
        {"bob", "pw", "", "b@x", 1004},
        {"bob", "abc", "abd", "b@x", 1000},
        {"bob", "pw", "pw", "", 54},
        {"bob", "pw", "pw", "b @x", 55},
    };
    for (const auto& c : cases) {
        // The page is set directly, since going through the terms is not what this test is about.
        login->SetSubState(LumoraStateLogin::SUB_CREATE);
        login->SetFields(c.name, c.password, c.confirmation, c.email);
        login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE);
        EXPECT_EQ(LumoraStateLogin::SUB_MESSAGE, login->GetSubState()) << c.name << " " << c.password;
        EXPECT_EQ(c.error, login->GetErrorCode()) << c.name << " " << c.password;
        EXPECT_EQ(text(22), login->GetMessageBox()->GetTitle());
        // Wrapping one side in std::string makes the comparison go by characters and not by
        // address.
        EXPECT_EQ(std::string(LumoraState::GetErrorString(c.error)), login->GetMessageBox()->GetText());
        // A release closes the message onto the page, its fields kept.
        login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 240, 160));
        EXPECT_EQ(LumoraStateLogin::SUB_CREATE, login->GetSubState());
        EXPECT_STREQ(c.name, login->GetUserName());
        EXPECT_STREQ(c.email, login->GetEmail());
    }
}

TEST_F(LoginScreen, TheSignInPageNeedsANameAndAPassword)
{
    // The rows need no page change between them: closing the message returns to the sign-in page,
    // which is where the next row begins. The confirmation and email stay empty because this page
    // does not ask for them.
    LumoraStateLogin* login = start();
    const struct {
        const char* name;
        const char* password;
        int error;
    } cases[] = {{"", "pw", 46}, {"bob", "", 47}};
    for (const auto& c : cases) {
        login->SetFields(c.name, c.password, "", "");
        login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
        EXPECT_EQ(c.error, login->GetErrorCode());
        EXPECT_EQ(LumoraStateLogin::SUB_MESSAGE, login->GetSubState());
        login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 240, 160));
        EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
    }
}

TEST_F(LoginScreen, ARememberedPasswordSignsInAtOnceAndTheBoxIsTickedOnEveryVisit)
{
    // Saved before the start because the screen takes up the remembered account as it opens. The
    // arguments are the remember flag, the name, the password and a time stamp that comes back
    // through GetChain.
    ASSERT_EQ(1, CLumora::SaveUserInfo(false, "bob", "pw", 5));
    LumoraStateLogin* login = start();
    EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
    EXPECT_TRUE(LumoraState::m_bAutoLogin) << "ticked although the file said no";
    // With the flag saved as false the password is not filled in, even though one was passed to
    // SaveUserInfo.
    EXPECT_STREQ("", login->GetPassword());

    ASSERT_EQ(1, CLumora::SaveUserInfo(true, "bob", "pw", 5));
    // A service nobody answers at: the sign-in stays pending.
    std::ofstream("oconf.bar") << "GGI: 42\nKorvoURL: http://127.0.0.3/korvo/api.php\nKVPHPVerNo: 1.0\n";
    // The configuration stream above is a temporary, so it is flushed and closed at the end of its
    // statement, before this start. The new client then opens with the flag saved as true and goes
    // straight to waiting.
    login = start();
    EXPECT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());
    EXPECT_TRUE(login->IsProcess());
    // The sign-in page is kept as the previous one although no button was pressed, so a message
    // has a page to return to.
    EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetPrevSubState());
    EXPECT_STREQ("bob", login->GetUserName());
    EXPECT_STREQ("pw", login->GetPassword());
    EXPECT_EQ(5, login->GetChain().GetTimeStamp());
}

TEST_F(LoginScreen, TheContinueButtonWaitsForTheTickAndBackLeavesTheTerms)
{
    LumoraStateLogin* login = start();
    login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE_PAGE);
    ASSERT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());
    const char reply[] = "x|Play nicely.|x|3";
    LumoraState::m_gl_user->Cancel();
    login->OnRequestSuccess(98, reply, static_cast<int>(sizeof reply - 1));
    ASSERT_EQ(LumoraStateLogin::SUB_TERMS, login->GetSubState());
    // -1 means that no request is running; handling the reply has to clear the start time as well
    // as change the page.
    EXPECT_EQ(-1, login->GetRequestStartTime());
    LumoraMenuItem* next = login->GetPageMenu(LumoraStateLogin::SUB_TERMS)->GetItemById(LumoraStateLogin::ID_CONTINUE);
    EXPECT_FALSE(next->IsEnable());
    // Each click on the accept item flips the tick, and the continue button follows: on, off, then
    // on again with the third click, which the step to the account page needs.
    login->OnMenuItemClicked(LumoraStateLogin::ID_ACCEPT);
    EXPECT_TRUE(next->IsEnable());
    login->OnMenuItemClicked(LumoraStateLogin::ID_ACCEPT);
    EXPECT_FALSE(next->IsEnable());
    login->OnMenuItemClicked(LumoraStateLogin::ID_ACCEPT);
    // Before an account is made the terms lead to the account page.
    login->OnMenuItemClicked(LumoraStateLogin::ID_CONTINUE);
    EXPECT_EQ(LumoraStateLogin::SUB_CREATE, login->GetSubState());

    // Going back to the terms directly sends no new request, so the back button can be tried on
    // the page alone.
    login->SetSubState(LumoraStateLogin::SUB_TERMS);
    login->OnMenuItemClicked(LumoraStateLogin::ID_BACK);
    EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
    EXPECT_NE(nullptr, client->GetCurState()) << "back from the terms does not leave the client";
}

TEST_F(LoginScreen, ARegistrationAsksToSignInAndCachesTheAcceptedTermsForTheNewName)
{
    // Each answer gets a fresh client and its own registration, because answering closes the
    // question.
    for (const int answer : {CLumoraMessageBox::ID_YES, CLumoraMessageBox::ID_NO}) {
        LumoraStateLogin* login = startOnAccountPage();
        ASSERT_EQ(LumoraStateLogin::SUB_CREATE, login->GetSubState());
        login->SetFields("carol", "pw", "pw", "c@x");
        login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE);
        ASSERT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());
        LumoraState::m_gl_user->Cancel();

        // The reply has an empty body: the name for the cache file comes from the page's fields
        // and the version from the terms accepted earlier.
        login->OnRequestSuccess(11, "", 0);
        EXPECT_EQ(LumoraStateLogin::SUB_MESSAGE, login->GetSubState());
        EXPECT_EQ(LumoraStateLogin::SUB_CREATE, login->GetPrevSubState());
        EXPECT_TRUE(login->IsAskingToSignIn());
        EXPECT_TRUE(login->GetMessageBox()->IsQuestion());
        EXPECT_EQ(text(205), login->GetMessageBox()->GetText());
        // The file is named after the new account and holds just the version's one character. It
        // is checked before the question is answered, so it is there whichever button is pressed.
        EXPECT_EQ(test::Bytes({'7'}), test::LumoraDataFolder::read("gcTime_carol"));

        // The message box's buttons are reported through the same handler as the page's own items.
        login->OnMenuItemClicked(answer);
        if (answer == CLumoraMessageBox::ID_YES) {
            // Signing in with the new account; the account page stays the one before.
            EXPECT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());
            EXPECT_EQ(LumoraStateLogin::SUB_CREATE, login->GetPrevSubState());
            EXPECT_STREQ("carol", login->GetUserName());
        } else {
            EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
        }
        EXPECT_FALSE(login->IsAskingToSignIn());
    }
}

// Once the chat is up the menu comes over the sign-in page; a new account's
// profile comes over the menu. The page is left empty for a later return.
TEST_F(LoginScreen, TheChatSignInOpensTheMenuAndANewAccountsProfileOverIt)
{
    // The chat connection arrives through the same call in both passes; what differs is whether a
    // registration came before it, and that decides if the profile opens.
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "after a registration" : "after a sign-in");
        LumoraStateLogin* login = registered ? startOnAccountPage() : start();
        if (registered) {
            login->SetFields("carol", "pw", "pw", "c@x");
            login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE);
            LumoraState::m_gl_user->Cancel();
            login->OnRequestSuccess(11, "", 0);
            // Yes starts the sign-in with the fields still on the account page, so both branches
            // end in the same waiting state.
            login->OnMenuItemClicked(CLumoraMessageBox::ID_YES);
        } else {
            login->SetFields("bob", "pw", "", "");
            login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
        }
        ASSERT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());
        // The sign-in runs through m_gl_login, while terms, registration and password requests run
        // through m_gl_user, so this is the one to cancel.
        LumoraState::m_gl_login->Cancel();

        login->OnChatConnected();
        // The menu takes slot 2 in both passes. A registration puts the profile on top of it in
        // slot 3, so closing the profile uncovers the menu.
        EXPECT_EQ(client->GetStackTop(), registered ? 3 : 2);
        ASSERT_NE(client->GetStackSlot(2), nullptr);
        EXPECT_EQ(client->GetStackSlot(2)->State(), LumoraState::STATE_MENU);
        EXPECT_EQ(client->GetCurState()->State(), registered ? LumoraState::STATE_PROFILE : LumoraState::STATE_MENU);
        EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
        EXPECT_FALSE(login->IsProcess());
        EXPECT_STREQ("", login->GetUserName());
        EXPECT_STREQ("", login->GetPassword());
    }
}

TEST_F(LoginScreen, ARetrievedPasswordIsToldAndAReleaseReturnsToTheForgottenPage)
{
    LumoraStateLogin* login = start();
    login->OnMenuItemClicked(LumoraStateLogin::ID_FORGOTTEN);
    ASSERT_EQ(LumoraStateLogin::SUB_FORGOTTEN, login->GetSubState());
    EXPECT_TRUE(login->GetMenu()->GetItemById(LumoraState::ID_GO)->IsVisible());
    // The fields are still empty, so this press fails on the name with 46, the same code the other
    // pages use, and sends no request.
    login->OnMenuItemClicked(LumoraState::ID_GO);
    EXPECT_EQ(46, login->GetErrorCode());
    login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 240, 160));
    ASSERT_EQ(LumoraStateLogin::SUB_FORGOTTEN, login->GetSubState());

    // The name alone is enough on this page; the empty password raises no error.
    login->SetFields("bob", "", "", "");
    login->OnMenuItemClicked(LumoraState::ID_GO);
    ASSERT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());
    LumoraState::m_gl_user->Cancel();
    login->OnRequestSuccess(52, "", 0);
    EXPECT_EQ(LumoraStateLogin::SUB_MESSAGE, login->GetSubState());
    EXPECT_EQ(text(186), login->GetMessageBox()->GetText());
    // The next frame's empty event uses the notice's flag up; a release then closes it.
    login->HandleEvent(touch(lumora::_event::TYPE_NONE, 0, 0));
    EXPECT_EQ(LumoraStateLogin::SUB_MESSAGE, login->GetSubState());
    login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 240, 160));
    EXPECT_EQ(LumoraStateLogin::SUB_FORGOTTEN, login->GetSubState());
}

TEST_F(LoginScreen, AFailedSignInShowsTheServiceCodeAndKeepsTheFields)
{
    LumoraStateLogin* login = start();
    login->SetFields("bob", "wrong", "", "");
    login->OnMenuItemClicked(LumoraStateLogin::ID_SIGN_IN);
    ASSERT_EQ(LumoraStateLogin::SUB_WAITING, login->GetSubState());
    // The first number is the request's code and the second the error to show. 47 is also what the
    // sign-in page gives for an empty password, so service errors and local checks share one table
    // of texts.
    login->OnRequestFailure(15, 47);
    EXPECT_EQ(LumoraStateLogin::SUB_MESSAGE, login->GetSubState());
    EXPECT_EQ(std::string(LumoraState::GetErrorString(47)), login->GetMessageBox()->GetText());
    EXPECT_EQ(-1, login->GetRequestStartTime());
    login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 240, 160));
    EXPECT_EQ(LumoraStateLogin::SUB_SIGN_IN, login->GetSubState());
    EXPECT_STREQ("bob", login->GetUserName());
    EXPECT_STREQ("wrong", login->GetPassword());
}

// Adds ways to fill the terms page and to move its text. In these tests x = 200 touches the text
// itself and x = 440 the scroll thumb.
class LoginTerms : public LoginScreen
{
protected:
    // The terms page showing the text.
    LumoraStateLogin* showTerms(const std::string& terms)
    {
        LumoraStateLogin* login = start();
        login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE_PAGE);
        // The text must not contain '|', or the fields after it would shift. Empty terms give
        // "x||x|3", which still has all four fields.
        const std::string reply = "x|" + terms + "|x|3";
        // The reply is handed over here; the request itself never goes out.
        LumoraState::m_gl_user->Cancel();
        login->OnRequestSuccess(98, reply.c_str(), static_cast<int>(reply.size()));
        EXPECT_EQ(LumoraStateLogin::SUB_TERMS, login->GetSubState());
        return login;
    }
    static std::string longTerms()
    {
        // 120 sentences of 62 characters make 7440, enough to be laid out over 1000 pixels tall.
        std::string terms;
        for (int i = 0; i < 120; ++i)
            terms += "Every player plays nicely and fairly with every other player. ";
        return terms;
    }
    // Dragging the text moves it against the scroll value: from 210 up to 70 scrolls forward by
    // 140. One frame runs while the finger is still down, and the release then leaves the text
    // coasting.
    void drag(LumoraStateLogin* login, int x, int fromY, int toY)
    {
        login->HandleEvent(touch(lumora::_event::TYPE_PRESS, x, fromY));
        login->HandleEvent(touch(lumora::_event::TYPE_HELD, x, toY));
        login->UpdateAnimation();
        login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, x, toY));
    }
};

TEST_F(LoginTerms, DraggingStopsAt160PixelsBeforeTheEndAndCoastingAt188)
{
    LumoraStateLogin* login = showTerms(longTerms());
    // The limits are worked out from the measured height, so a change of fonts does not break
    // them. For a height of 2000 the thumb stops at 1840 while held and settles at 1812 once
    // released, 28 pixels back.
    const int height = login->GetTermsTextHeight();
    ASSERT_GT(height, 1000) << "laid out in the generated fonts";

    // The thumb dragged far down holds the text 160 pixels before its end.
    login->HandleEvent(touch(lumora::_event::TYPE_PRESS, 440, 55));
    login->HandleEvent(touch(lumora::_event::TYPE_HELD, 440, 400));
    EXPECT_EQ(height - 160, login->GetTermsScroll());
    login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 440, 400));
    // Let go, it settles where coasting stops.
    login->UpdateAnimation();
    EXPECT_EQ(height - 188, login->GetTermsScroll());

    // A flick from the top coasts on, slowing by 5 a frame, to the same stop.
    login = showTerms(longTerms());
    drag(login, 200, 210, 70);
    EXPECT_EQ(140, login->GetTermsScroll());
    int previous = 140;
    // The drag covered 140 pixels in its one frame, so the first coasting frame moves 140 - 5 =
    // 135, to 275. The height of over 1000 asserted above keeps the end stop out of the way here.
    login->UpdateAnimation();
    EXPECT_EQ(previous + 135, login->GetTermsScroll()) << "the flick's speed, less 5";
    for (int frame = 0; frame < 200; ++frame)
        login->UpdateAnimation();
    // The steps run 135, 130 and so on down to 5, which is 27 steps averaging 70, or 1890 pixels.
    // Without an end stop the text would rest at 140 + 1890 = 2030; one shorter than 2218 pixels
    // stops at its end first. The 200 frames are far more than the steps left.
    EXPECT_EQ(std::min(height - 188, 140 + 135 * 28 / 2), login->GetTermsScroll());
    previous = login->GetTermsScroll();
    login->UpdateAnimation();
    EXPECT_EQ(previous, login->GetTermsScroll()) << "at rest";
}

TEST_F(LoginTerms, TextsThatFitTheirAreaDoNotScroll)
{
    for (const std::string& terms : {std::string(), std::string("Play nicely.")}) {
        LumoraStateLogin* login = showTerms(terms);
        EXPECT_LE(login->GetTermsTextHeight(), LumoraStateLogin::TERMS_HEIGHT);
        // Both ways of scrolling are tried, the text first and then the thumb. The frames
        // afterwards would show any coasting left over from the flick.
        drag(login, 200, 210, 70);
        login->HandleEvent(touch(lumora::_event::TYPE_PRESS, 440, 55));
        login->HandleEvent(touch(lumora::_event::TYPE_HELD, 440, 300));
        login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 440, 300));
        for (int frame = 0; frame < 5; ++frame)
            login->UpdateAnimation();
        EXPECT_EQ(0, login->GetTermsScroll()) << terms;
        // Painted as well, since the page must also draw when there is nothing to scroll.
        login->Paint();
    }
}

TEST_F(LoginTerms, ATextExactlyAsTallAsItsAreaDoesNotScroll)
{
    // showTerms cannot be used here: it starts its own client, and the font has to be changed
    // between the start and the reply, before the text is laid out.
    LumoraStateLogin* login = start();
    // Four words, each too wide to share a line, in lines 40 pixels apart.
    CLumoraFont* font = client->GetFont(6);
    ASSERT_NE(nullptr, font);
    // Keeps the spacing set next from going negative. A font 18 pixels high, for example, gets a
    // spacing of 22.
    ASSERT_LE(font->GetFontHeight(), 40);
    font->SetLineSpacing(40 - font->GetFontHeight());
    const std::string word(18, 'W');
    const std::string reply = "x|" + word + " " + word + " " + word + " " + word + "|x|3";
    login->OnMenuItemClicked(LumoraStateLogin::ID_CREATE_PAGE);
    LumoraState::m_gl_user->Cancel();
    login->OnRequestSuccess(98, reply.c_str(), static_cast<int>(reply.size()));
    // Guards the setup: if two words shared a line or one were broken, the height would differ and
    // the test would no longer be at the exact boundary.
    ASSERT_EQ(LumoraStateLogin::TERMS_HEIGHT, login->GetTermsTextHeight());

    login->HandleEvent(touch(lumora::_event::TYPE_PRESS, 440, 55));
    login->HandleEvent(touch(lumora::_event::TYPE_HELD, 440, 300));
    login->HandleEvent(touch(lumora::_event::TYPE_RELEASE, 440, 300));
    // The thumb goes first this time and the text second, with one more frame to let a flick
    // coast.
    drag(login, 200, 210, 70);
    login->UpdateAnimation();
    EXPECT_EQ(0, login->GetTermsScroll());
    login->Paint();
}

} // namespace
