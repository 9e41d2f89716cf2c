// The screen base: keep-alive failures leading to one disconnect screen,
// lost chat connections, invitations on the sign-in page, the texts of the
// service's error codes, the country table, the input checks and the file
// cache's names.

#include "client/graphics/CGLImage.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateChatInvitation.h"
#include "client/screens/LumoraStateDisconnect.h"
#include "client/screens/LumoraStateEdit.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"

#include "online/client/app/TestClient.h"
#include "engine/io/RecordingFileCalls.h"
#include "engine/io/SaveTargets.h"
#include "online/client/files/LumoraDataFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

using test::LoggedScreen;
using test::logged;
using test::ScreenLog;
using test::TestClient;

namespace {

// Drives the screen base by calling its request, chat and invitation handlers directly on screens
// of a running client, then looks at what the client holds. A handler only leaves a disconnect or
// invitation screen pending; a later client.Update() puts it on the stack, so the tests check both
// moments. The failure count and the signed-in-elsewhere flag are statics of LumoraState, shared
// by every screen and carried from one test to the next unless reset. The table and cache suites
// need no client: they call static functions, the cache ones against files in the data folder.
const int kKeepAlive = LumoraState::KEEP_ALIVE_REQUEST;
const int kMenu = LumoraState::STATE_MENU;

// A running client with the generated string tables, the sign-in page at
// the bottom and a menu screen over it.
class ScreenBase : public testing::Test
{
protected:
    // The statics are reset before the client runs its first frame, since a count left by an
    // earlier test would bring the disconnect screen up too soon. The first frame has to come
    // before the text check, which relies on the packs it loads.
    void SetUp() override
    {
        LumoraState::m_iKeepFailedCount = 0;
        LumoraState::m_bLoginFromOtherPlace = false;
        client.FirstFrameWithPacks();
        // Two different ids must give two different texts. If both lookups gave the same
        // placeholder, the text comparisons in the tests would hold without proving anything.
        ASSERT_NE(text(174), text(242)) << "the generated string tables are read";
        menu = new LoggedScreen(&client, log, "menu", kMenu);
        client.PushLumoraState(menu);
    }

    // The state id is checked before the cast, so a caller gets null, not a wrongly typed pointer,
    // while another screen is on top or the stack is empty.
    LumoraStateDisconnect* shownDisconnect()
    {
        LumoraState* top = client.GetCurState();
        return top && top->State() == LumoraState::STATE_DISCONNECT ? static_cast<LumoraStateDisconnect*>(top)
                                                                   : nullptr;
    }

    static std::string text(int id) { return lumora::GetString(id, 0); }

    // The log outlives the client, whose screens write to it when deleted.
    ScreenLog log;
    TestClient client;
    // Not owned here: the client deletes its screens. After a test pops the menu, this pointer
    // must be replaced before it is used again.
    LoggedScreen* menu = nullptr;
};

TEST_F(ScreenBase, ThreeFailedKeepAlivesInARowBringUpOneDisconnectScreen)
{
    menu->OnRequestFailure(kKeepAlive, 41);
    // A network error adds to the same count as a failed keep-alive, so the count stands at 2 here
    // and nothing is pending until the next failure makes it 3.
    menu->OnNetworkError();
    EXPECT_EQ(client.GetPendingDisconnect(), nullptr);
    menu->OnRequestFailure(kKeepAlive, 41);
    ASSERT_NE(client.GetPendingDisconnect(), nullptr);
    EXPECT_EQ(client.GetPendingDisconnect()->GetCovered(), menu);

    // Further failures while it is on its way change nothing.
    LumoraStateDisconnect* pending = client.GetPendingDisconnect();
    menu->OnRequestFailure(kKeepAlive, 41);
    EXPECT_EQ(client.GetPendingDisconnect(), pending);

    // The pending screen goes onto the stack in this frame. It must be the same object as before,
    // which shows that the fourth failure did not create a second one.
    client.Update();
    LumoraStateDisconnect* shown = shownDisconnect();
    ASSERT_EQ(shown, pending);
    EXPECT_TRUE(shown->IsProcess()) << "no invitation covers it";
    EXPECT_EQ(std::string(shown->GetMessageBox()->GetTitle()), text(22));
    EXPECT_EQ(std::string(shown->GetMessageBox()->GetText()), text(174));
    EXPECT_TRUE(logged(log, "paint menu")) << "the covered screen shows beneath the notice";
}

TEST_F(ScreenBase, OnlyNetworkErrorsAndKeepAlivesCountAndASuccessResets)
{
    struct Step
    {
        int request;
        int code;
        bool success;
    };
    // The count runs 1, 2, then 0 on the success. Request 75 leaves it at 0 although its code is
    // the same 41, the network error makes it 1 whatever its request, and the last keep-alive
    // makes it 2.
    const Step steps[] = {
        {kKeepAlive, 41, false}, {kKeepAlive, 41, false}, {kKeepAlive, 0, true},  // reset
        {75, 41, false},                                                      // not counted
        {0, LumoraState::CODE_NETWORK_ERROR, false}, {kKeepAlive, 41, false}, // 2 in a row
    };
    for (const Step& step : steps) {
        if (step.success)
            menu->OnRequestSuccess(step.request, "", 0);
        else
            menu->OnRequestFailure(step.request, step.code);
    }
    EXPECT_EQ(LumoraState::m_iKeepFailedCount, 2);
    EXPECT_EQ(client.GetPendingDisconnect(), nullptr);
    // A timeout counts like a failure: it is the third in a row and brings up the screen that the
    // two before it did not.
    menu->OnRequestTimeout(kKeepAlive);
    EXPECT_NE(client.GetPendingDisconnect(), nullptr);
}

TEST_F(ScreenBase, TheSignInPageCountsNoFailures)
{
    // Popping the menu leaves the sign-in page on top. It then takes four failures, one more than
    // would bring up the disconnect screen elsewhere.
    client.PopLumoraState(false);
    client.Update();
    LumoraState* login = client.GetCurState();
    ASSERT_EQ(login->State(), LumoraState::STATE_LOGIN);
    for (int n = 0; n < 4; ++n)
        login->OnRequestFailure(kKeepAlive, 41);
    EXPECT_EQ(LumoraState::m_iKeepFailedCount, 0);
    EXPECT_EQ(client.GetPendingDisconnect(), nullptr);
}

TEST_F(ScreenBase, OnTheEditScreenTheThirdFailurePopsItFirst)
{
    char buffer[16] = "bob";
    auto* edit = new LumoraStateEdit(&client, "Name", buffer, false, 15);
    client.PushLumoraState(edit);
    client.Update();
    // All three failures go to the edit screen itself. It is popped within the third call, so its
    // pointer must not be used after this loop.
    for (int n = 0; n < 3; ++n)
        edit->OnRequestFailure(kKeepAlive, 41);
    EXPECT_EQ(client.GetCurState(), menu) << "the edit screen is popped";
    ASSERT_NE(client.GetPendingDisconnect(), nullptr);
    // The notice must cover the menu, as the edit screen is already gone when the disconnect
    // screen is made; covering the popped screen would leave it pointing at one no longer on the
    // stack.
    EXPECT_EQ(client.GetPendingDisconnect()->GetCovered(), menu);
    EXPECT_FALSE(logged(log, "switch menu")) << "popped without switching";
    EXPECT_STREQ(buffer, "bob");

    client.Update();
    ASSERT_NE(shownDisconnect(), nullptr);
    // The sign-in page and the menu lie beneath, so the edit screen held slot 3. Finding the
    // notice there shows that the pop came before the push and left no gap.
    EXPECT_EQ(client.GetStackSlot(3), shownDisconnect()) << "the disconnect screen took the edit screen's slot";
}

TEST_F(ScreenBase, ALostChatConnectionShowsWhyOnTheNextFrame)
{
    struct Case
    {
        const char* name;
        bool signedInElsewhere;
        int text;
    };
    // Both cases go through the same handler with the same argument; the flag alone decides
    // between text 243 and text 242.
    const Case cases[] = {{"chat server gone", false, 243}, {"signed in elsewhere", true, 242}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LumoraState::m_iKeepFailedCount = 0;
        LumoraState::m_bLoginFromOtherPlace = c.signedInElsewhere;
        // One lost chat connection is enough, unlike the keep-alives, which need three failures in
        // a row.
        menu->OnChatDisconnect(0);
        client.Update();
        LumoraStateDisconnect* shown = shownDisconnect();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(std::string(shown->GetMessageBox()->GetText()), text(c.text));
        EXPECT_FALSE(LumoraState::m_bLoginFromOtherPlace) << "the flag is used once";

        // A release goes back to the sign-in page, popping without refresh.
        lumora::_event release{};
        release.type = lumora::_event::TYPE_RELEASE;
        shown->HandleEvent(release);
        EXPECT_EQ(client.GetCurState()->State(), LumoraState::STATE_LOGIN);
        EXPECT_FALSE(logged(log, "switch menu"));
        client.Update();
        // The release took the old menu off the stack, so the next round needs a new one above the
        // sign-in page.
        menu = new LoggedScreen(&client, log, "menu", kMenu);
        client.PushLumoraState(menu);
    }
}

TEST_F(ScreenBase, AnInvitationOnTheSignInPageIsDropped)
{
    // The sign-in page has to be on top, because the handler is called on the current screen and
    // it is that screen which drops the invitation.
    client.PopLumoraState(false);
    client.Update();
    client.GetCurState()->OnChatRoomInvitation("1-carol@conference.localhost", "carol@localhost/KorvoChat", "",
                                               "", "Carol");
    EXPECT_EQ(client.GetPendingInvitation(), nullptr);
}

TEST_F(ScreenBase, AnInvitationClosesTheEditScreenAndWaitsForAnIdleScreen)
{
    char buffer[16] = "hi";
    auto* edit = new LumoraStateEdit(&client, "Message", buffer, false, 15);
    client.PushLumoraState(edit);
    client.Update();
    // A busy menu keeps the invitation from being shown, so the test can look at it while it is
    // still pending.
    menu->SetBusy(true);

    edit->OnChatRoomInvitation("1-carol@conference.localhost", "carol@localhost/KorvoChat", "", "", "");
    EXPECT_EQ(client.GetCurState(), menu) << "the edit screen is closed without switching";
    EXPECT_FALSE(logged(log, "switch menu"));
    LumoraStateChatInvitation* pending = client.GetPendingInvitation();
    ASSERT_NE(pending, nullptr);
    menu->OnChatRoomInvitation("2-dave@conference.localhost", "dave@localhost/KorvoChat", "", "", "Dave");
    EXPECT_EQ(client.GetPendingInvitation(), pending) << "later invitations join the pending screen";

    // The invitation arrived on the edit screen, but that one is closed, so this frame must leave
    // the menu as the screen to return to, even though the busy menu is not covered yet.
    client.Update();
    EXPECT_EQ(pending->GetLastState(), menu) << "it returns to the screen now on top";
    EXPECT_EQ(client.GetCurState(), menu) << "a screen waiting for a reply is not covered";
    menu->SetBusy(false);
    client.Update();
    EXPECT_EQ(client.GetCurState(), pending);
    // One more frame shows that the invitation is no longer pending. The stack stays at the
    // sign-in page, the menu and the invitation, which makes 3; a second push would make it 4.
    client.Update();
    EXPECT_EQ(client.GetStackTop(), 3) << "pushed once";
}

TEST(ScreenBaseTables, ErrorCodesShowTheirTexts)
{
    // Each pair is an error code and the id of its text. The last three codes, -2, 0 and 42, have
    // no text of their own and share 136.
    const int codes[][2] = {{41, 137},   {46, 138},   {47, 139},   {48, 141},   {49, 142},   {54, 184},
                            {55, 18},    {60, 144},   {62, 145},   {63, 146},   {65, 147},   {67, 176},
                            {69, 185},   {70, 207},   {93, 217},   {97, 17},    {1000, 149}, {1001, 154},
                            {1002, 155}, {1003, 190}, {1004, 140}, {1005, 244}, {-2, 136},   {0, 136},
                            {42, 136}};
    for (const auto& code : codes)
        EXPECT_EQ(LumoraState::ErrorStringId(code[0]), code[1]) << "code " << code[0];
}

TEST(ScreenBaseTables, CountriesByIndexAndCode)
{
    EXPECT_STREQ(LumoraState::IndexToCountry(1), "US");
    EXPECT_STREQ(LumoraState::IndexToCountry(68), "AS") << "kept between RU and SN";
    EXPECT_STREQ(LumoraState::IndexToCountry(83), "VE");
    // Indexes count from 1, and 83 is the last with a country. The neighbours on both sides, 0 and
    // 84, give an empty string, not null, so the result can be compared or copied without a check.
    EXPECT_STREQ(LumoraState::IndexToCountry(0), "");
    EXPECT_STREQ(LumoraState::IndexToCountry(84), "");
    // The round trip holds only if each code stands in the table once: a repeated code would come
    // back with the same index for two different countries.
    for (int index = 1; index <= LumoraState::COUNTRY_COUNT; ++index)
        EXPECT_EQ(LumoraState::CountryToIndex(LumoraState::IndexToCountry(index)), index);
    // Index 1 is both US and the answer for an unknown or null code, so a caller can't tell the
    // two apart from the result.
    EXPECT_EQ(LumoraState::CountryToIndex("us"), 1) << "by default, not by match";
    EXPECT_EQ(LumoraState::CountryToIndex("XX"), 1);
    EXPECT_EQ(LumoraState::CountryToIndex(nullptr), 1);
}

TEST(ScreenBaseTables, InputAndMailChecks)
{
    struct Case
    {
        const char* text;
        bool input;
        bool mail;
    };
    // The input check takes letters, digits and the underscore here, and refuses the hyphen, the @
    // and the two bytes of a UTF-8 é. The mail check refuses only the text with a space. Empty
    // text passes both, so a required field needs its own check.
    const Case cases[] = {
        {"", true, true},        {"bob_2", true, true},   {"a b", false, false},
        {"a-b", false, true},    {"b@x.org", false, true}, {"\xC3\xA9", false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LumoraState::CheckInput(c.text), c.input) << c.text;
        EXPECT_EQ(LumoraState::CheckEmail(c.text), c.mail) << c.text;
    }
}

// "YWJj" is "abc": whatever the bytes, they are cached as sent.
TEST(ScreenBaseCache, APictureReplyIsCachedUnderAUsableNameAndAlwaysGivesAnImage)
{
    test::LumoraDataFolder folder;
    struct Case
    {
        const char* reply;
        const char* name;
        bool cached;
    };
    // The first character of a reply is not part of the picture: "xYWJj" leaves "YWJj", which
    // decodes to "abc". With only "x", or nothing at all, no bytes remain and no file is written.
    // A name that is missing or leads out of the folder stops the caching too.
    const Case cases[] = {
        {"xYWJj", "s12", true}, {"xYWJj", "../s12", false}, {"xYWJj", nullptr, false},
        {"x", "s13", false},    {"", "s14", false},
    };
    for (const Case& c : cases) {
        const int length = static_cast<int>(std::strlen(c.reply));
        // An image comes back even though "abc" is no picture and some replies are empty, so
        // callers need no null check. The caller owns it and deletes it.
        lumora::CGLImage* image = LumoraState::PicFromReply(c.reply, length, c.name);
        EXPECT_NE(image, nullptr) << c.reply;
        delete image;
        char* data = nullptr;
        int size = 0;
        // A missing name becomes ".png", which starts with a dot and is refused as a cache name,
        // so the load below must fail for it.
        const std::string file = std::string(c.name ? c.name : "") + ".png";
        EXPECT_EQ(LumoraState::LoadFileFromLocal(file.c_str(), data, size), c.cached) << c.reply << " " << file;
        if (c.cached) {
            EXPECT_EQ(std::string(data, static_cast<size_t>(size)), "abc");
        }
        delete[] data;
    }
    lumora::CGLImage* none = LumoraState::PicFromReply(nullptr, 5, "s15");
    EXPECT_NE(none, nullptr);
    delete none;
}

TEST(ScreenBaseCache, NamesThatWouldLeaveTheFolderAreRefused)
{
    test::LumoraDataFolder folder;
    // The empty name, both kinds of slash and a leading dot are each covered. "..png" holds no
    // slash and is refused for its dot alone.
    const char* refused[] = {"", "../profile.sav", "a/b.png", "a\\b.png", ".hidden", "..png"};
    for (const char* name : refused) {
        // The name check, the save and the load must agree, so that a refused name can be neither
        // written nor read.
        EXPECT_FALSE(LumoraState::IsCacheName(name)) << name;
        EXPECT_FALSE(LumoraState::SaveFileToLocal(name, "x", 1)) << name;
        char* data = nullptr;
        int length = 0;
        EXPECT_FALSE(LumoraState::LoadFileFromLocal(name, data, length)) << name;
    }
    EXPECT_FALSE(LumoraState::SaveFileToLocal(nullptr, "x", 1));

    EXPECT_TRUE(LumoraState::SaveFileToLocal("gcTime_bob", "1234", 4));
    EXPECT_FALSE(LumoraState::SaveFileToLocal("empty", "", 0)) << "nothing to write";
    char* data = nullptr;
    int length = 0;
    ASSERT_TRUE(LumoraState::LoadFileFromLocal("gcTime_bob", data, length));
    EXPECT_EQ(std::string(data, static_cast<size_t>(length)), "1234");
    delete[] data;
    EXPECT_FALSE(LumoraState::LoadFileFromLocal("missing", data, length));
}

// A kill or a full disk in the middle of a cached picture's write must not
// leave a cut picture for the next start: the old one stays until the new
// one is whole on the disk.
TEST(ScreenBaseCache, APictureIsReplacedWholeOrTheOldOneIsKept)
{
    test::LumoraDataFolder folder;
    const test::Bytes newer = {'n', 'e', 'w', 'e', 'r'};
    // Puts a first picture in place, so that the next save has something to replace.
    ASSERT_TRUE(LumoraState::SavePicToLocal("s12", "old", 3));
    {
        // The recorder lives only in this block, so it is gone before the cases below set up
        // recorders with failures of their own.
        test::RecordingFileCalls calls;
        ASSERT_TRUE(LumoraState::SavePicToLocal("s12", "newer", 5));
        EXPECT_TRUE(calls.madeInOrder(test::RecordingFileCalls::durableReplacement("Lumora_Data/s12.png", "Lumora_Data")))
            << testing::PrintToString(calls.calls);
    }
    EXPECT_EQ(folder.read("s12.png"), newer) << "a good write replaces the picture";

    struct Case
    {
        const char* name;
        std::function<void(test::RecordingFileCalls&)> fail;
    };
    // The first three cases break one step each of the replacement: writing the temporary,
    // flushing it, and renaming it over the picture. The last one fails no call but blocks the
    // picture itself, and it stands last because nothing in the loop lifts that block.
    const Case cases[] = {
        {"disk full after a few bytes",
         [](test::RecordingFileCalls& calls) { calls.failNext("write", "s12.png.tmp", ENOSPC, 4); }},
        {"flush refused", [](test::RecordingFileCalls& calls) { calls.failNext("fsync", "s12.png.tmp", EIO); }},
        {"rename refused", [](test::RecordingFileCalls& calls) { calls.failNext("rename", "Lumora_Data/s12.png", EIO); }},
        {"the picture made read-only", [](test::RecordingFileCalls&) { test::LumoraDataFolder::blockWritesOf("s12.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::RecordingFileCalls calls;
        c.fail(calls);
        // The 28 bytes are far more than the 4 given to the disk-full case, so that write really
        // stops partway.
        EXPECT_FALSE(LumoraState::SavePicToLocal("s12", "a longer picture that is cut", 28));
        // Every round compares with the same bytes, since a failed save must leave the picture as
        // the round before it did.
        EXPECT_EQ(folder.read("s12.png"), newer);
        EXPECT_TRUE(test::leftTemporaries("Lumora_Data").empty()) << "no temporary is left";
    }
}

} // namespace
