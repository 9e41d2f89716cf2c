// The profile screen against the stand-in service: what saving sends and in
// which order, the checks before it, the password page, and the avatar
// picker with its downloads, refused pictures and deletions.

#include "client/app/CLumora.h"
#include "client/graphics/CGLImage.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateProfile.h"
#include "client/text/StringManager.h"
#include "client/ui/CLumoraMessageBox.h"
#include "client/ui/CountryFlags.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "online/client/app/TestClient.h"
#include "online/client/input/TouchEvents.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"

#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "online/client/screens/ClientFrames.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A loopback address of these tests' own.
const char* const kProfileHost = "127.0.0.54";

// An avatar list of stock pictures and own ones ("c<n>"), all in state 0.
std::string avatarList(int count)
{
    // The first two entries are stock pictures, the rest own ones numbered by their position. A
    // count of 3 gives [["s1", "1:00", "0"], ["s2", "1:01", "0"], ["c2", "0", "0"]], so "c3" is
    // the entry at position 3, counted from 0.
    std::string list = "[";
    for (int i = 0; i < count; ++i) {
        list += i ? ", " : "";
        list += i < 2 ? "[\"s" + std::to_string(i + 1) + "\", \"1:0" + std::to_string(i) + "\", \"0\"]"
                      : "[\"c" + std::to_string(i) + "\", \"0\", \"0\"]";
    }
    return list + "]";
}

class StandinProfileScreen : public testing::Test
{
protected:
    // The order matters: the service must answer before the profile is fetched, and the components
    // need their uid before they send anything. The two login fields are static and keep their
    // values from test to test, so they are set anew here.
    void SetUp() override
    {
        std::filesystem::create_directory("Lumora_Data");
        LumoraState::m_iKeepFailedCount = 0;
        LumoraState::m_bAutoLogin = true;
        ASSERT_TRUE(startService(""));
        // With the packs the game has, its buttons have their pictures' size.
        client->FirstFrameWithPacks();
        // Later checks compare the screen's text with a looked-up one. Without the tables both
        // sides could be the same placeholder and match, so this stops the test first.
        ASSERT_STRNE(text(191), "?") << "the generated string tables are read";
        // The screen beneath the profile; finding it on top again is how closed() knows that the
        // profile has gone. The fixture keeps the pointer only for that comparison and never
        // deletes it.
        menu = new test::LoggedScreen(client.get(), log, "menu", LumoraState::STATE_MENU);
        client->PushLumoraState(menu);
        for (lumora::KorvoComponent* c : std::initializer_list<lumora::KorvoComponent*>{
                 LumoraState::m_gl_login, LumoraState::m_gl_user, LumoraState::m_gl_message,
                 LumoraState::m_gl_userFriend})
            c->SetUID("77");
        user = LumoraState::m_gl_user;
        // The profile as the sign-in leaves it.
        user->RegisterObserver(nullptr);
        user->sendGetUserInfo(nullptr);
        // The number 1001 comes with the fetched profile, so waiting for it makes sure the reply
        // has been taken in before a test opens the screen.
        ASSERT_TRUE(frames([&] { return user->getUserNumber() == 1001; }));
        user->setPassword("pw");
        // Saves the sign-in that the password test reads back at its end; there the "pw" stored
        // here must have become the new password.
        ASSERT_EQ(CLumora::SaveUserInfo(true, "bob", "pw", 900), 1);
    }

    void TearDown() override
    {
        // The client goes first, so no screen is left that could paint the picture when it is
        // deleted. The picture is a global: clearing the pointer keeps the next test from seeing
        // this one's avatar or deleting it twice.
        client.reset();
        delete g_pAvatarImage;
        g_pAvatarImage = nullptr;
    }

    // The stand-in, with a store file holding `store` when it is not empty.
    bool startService(const std::string& store)
    {
        // SetUp starts the service without a store, and a test that needs other data calls this
        // again with its own. Request counts are therefore taken after the restart, not before.
        std::vector<std::string> switches = {"--host", kProfileHost};
        if (!store.empty()) {
            std::ofstream(folder.path("store.json")) << store;
            switches.insert(switches.end(), {"--store", folder.path("store.json")});
        }
        return standin.start(switches);
    }

    // The frame after the push lets the client take up the new screen before a test acts on it.
    // Once the screen has closed or been popped, tests call this again for a new pointer and leave
    // the old one alone.
    LumoraStateProfile* open()
    {
        auto* profile = new LumoraStateProfile(client.get());
        client->PushLumoraState(profile);
        client->Update();
        return profile;
    }

    // Client frames until done holds, 5 s of real time at most.
    bool frames(const std::function<bool()>& done)
    {
        return test::clientFramesUntil(*client, done);
    }

    // One frame, then the screen's touch.
    void touch(LumoraStateProfile* profile, int type, int x, int y)
    {
        client->Update();
        profile->HandleEvent(test::touch(type, x, y));
    }

    // Press and release each come after a frame of their own, so the client runs once between
    // them, as with a real finger.
    void tap(LumoraStateProfile* profile, int x, int y)
    {
        touch(profile, lumora::_event::TYPE_PRESS, x, y);
        touch(profile, lumora::_event::TYPE_RELEASE, x, y);
    }

    // Also true before a profile has been opened, so it says something only after open().
    bool closed() const { return client->GetCurState() == menu; }

    // The avatar picker, its list fetched and its pictures downloaded.
    void openAvatars(LumoraStateProfile* profile)
    {
        profile->OnMenuItemClicked(LumoraStateProfile::ID_AVATAR);
        EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_WAIT);
        // The view alone would be too early a sign: the picker can be up while its pictures are
        // still loading. A negative GetLoading() means that no download is under way.
        ASSERT_TRUE(frames([&] {
            return profile->GetView() == LumoraStateProfile::VIEW_AVATARS && profile->GetAvatarPicker().GetLoading() < 0;
        }));
    }

    static const char* text(int id) { return lumora::GetString(id, 0); }

    test::KorvoServiceFolder folder{std::string("GGI: 42\nKorvoURL: http://") + kProfileHost +
                                    "/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    test::KorvoStandin standin{folder.path(".")};
    test::KorvoClock clock{100000};
    test::ScreenLog log;
    std::unique_ptr<test::TestClient> client = std::make_unique<test::TestClient>();
    test::LoggedScreen* menu = nullptr;
    lumora::KorvoUser* user = nullptr;
};

TEST_F(StandinProfileScreen, SavingWithoutAChangeOnlyFetchesTheProfileAndCloses)
{
    LumoraStateProfile* profile = open();
    EXPECT_STREQ(profile->GetUserName(), "bob");
    EXPECT_STREQ(profile->GetEmail(), "bob@example.com");
    EXPECT_TRUE(profile->GetEmailFlag());
    EXPECT_EQ(profile->GetCountryIndex(), LumoraState::CountryToIndex("DE"));
    // Marks the end of the list so far; requestIds(before) then gives only what the save sends.
    // With nothing edited that is the single profile fetch, 81, with neither 82 nor 71 ahead of
    // it.
    const size_t before = standin.requests().size();
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    EXPECT_TRUE(profile->IsProcess());
    ASSERT_TRUE(frames([&] { return closed(); }));
    EXPECT_EQ(standin.requestIds(before), std::vector<int>{81});
}

TEST_F(StandinProfileScreen, AvatarEmailFlagAndCountrySaveInOrderAndTheNewAvatarIsShown)
{
    ASSERT_TRUE(startService("{\"avatar_list\": " + avatarList(5) + "}"));
    LumoraStateProfile* profile = open();
    const size_t before = standin.requests().size();
    openAvatars(profile);
    // The list's pictures were fetched one after the other and cached.
    EXPECT_EQ(standin.requestIds(before), (std::vector<int>{103, 101, 101, 101, 101, 101}));
    EXPECT_TRUE(std::filesystem::exists("Lumora_Data/c3.png"));
    EXPECT_TRUE(std::filesystem::exists("Lumora_Data/s1-1@00.png"));

    // Cell 4 is the list's "c3": it flies to the corner and is taken.
    AvatarPicker& picker = profile->GetAvatarPicker();
    tap(profile, picker.CellX(4) + 20, picker.CellY(4) + 20);
    EXPECT_TRUE(picker.IsFlying());
    ASSERT_TRUE(frames([&] { return !picker.IsFlying(); }));
    EXPECT_EQ(picker.GetPickedId(), "c3");
    // Go means two things here. In a picker it takes the choice back to the page and sends
    // nothing; only Go on the page itself, further down, saves.
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_MAIN);
    EXPECT_STREQ(profile->GetAvatarId(), "c3");
    // Counted by position in the list, which is one less than the cell: cell 4 is entry 3, since
    // cell 0 holds no picture of the list.
    EXPECT_EQ(profile->GetSelectedAvatar(), 3);

    // The country: page 1, first cell.
    profile->OnMenuItemClicked(LumoraStateProfile::ID_COUNTRY);
    ASSERT_EQ(profile->GetView(), LumoraStateProfile::VIEW_COUNTRIES);
    CountryPicker& countries = profile->GetCountryPicker();
    tap(profile, PickerGrid::RIGHT_ARROW_X + 5, PickerGrid::ARROW_Y + 5);
    ASSERT_TRUE(frames([&] { return countries.GetScroll() == -CountryPicker::PAGE_WIDTH; }));
    tap(profile, CountryPicker::LEFT + 10, CountryPicker::TOP + 10);
    // The same point gives 1 in the next test, where no arrow is tapped first; here, one page
    // further on, it gives 9.
    ASSERT_TRUE(frames([&] { return countries.GetSelection() == 9; }));
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    EXPECT_EQ(profile->GetCountryIndex(), 9);

    // Written straight into the edit field's buffer, which stands for typing; the screen reads the
    // address from there when it saves.
    std::strcpy(profile->EmailBuffer(), "bobby@example.com");
    profile->OnMenuItemClicked(LumoraStateProfile::ID_EMAIL_FLAG);
    EXPECT_FALSE(profile->GetEmailFlag());

    const size_t saving = standin.requests().size();
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    ASSERT_TRUE(frames([&] { return closed(); }));
    // 82 carries e-mail, flag and country, 71 the avatar. The fetch, 81, has to be last so that
    // the profile read back already holds both changes.
    EXPECT_EQ(standin.requestIds(saving), (std::vector<int>{82, 71, 81}));
    // One request must carry the three edits together: the flag as 0 after being unticked, and the
    // country as CF, the code of index 9. The avatar is not among these fields, as 71 sends it.
    bool info = false;
    for (const std::string& line : standin.requests())
        info = info || line.find("f|82|i|42|u|77|email|bobby@example.com|email_flag|0|country|CF") != std::string::npos;
    EXPECT_TRUE(info);
    // The service's profile now tells all of it.
    EXPECT_STREQ(user->getAvatarId(), "c3");
    EXPECT_STREQ(user->getEmail(), "bobby@example.com");
    EXPECT_EQ(user->getEmailFlag(), 0);
    EXPECT_STREQ(user->getCountry(), "CF");
    ASSERT_NE(g_pAvatarImage, nullptr);
    EXPECT_FALSE(g_pAvatarImage->IsNull()) << "the cached picture of the new avatar";
}

// An account whose country the client's table lacks shows the neutral flag,
// keeps its country when something else is saved, and may pick any country,
// the first of the table too.
TEST_F(StandinProfileScreen, ACountryTheTableLacksShowsTheNeutralFlagAndStaysUntilOneIsPicked)
{
    // Uid, password and number stay as SetUp's sign-in knows them; the country is what matters, a
    // code that the client's table does not have.
    ASSERT_TRUE(startService("{\"accounts\": {\"bob\": {\"uid\": \"77\", \"password\": \"pw\", "
                             "\"number\": \"1001\", \"email\": \"bob@example.com\", \"country\": \"XX\", "
                             "\"avatar\": \"7\", \"avatar_time\": \"0\", \"reputation\": 3, \"first\": \"Bob\", "
                             "\"last\": \"B\", \"sex\": 1, \"birthday\": \"1990-01-01\", \"online\": 60, "
                             "\"trophies\": 5}}}"));
    // SetUp fetched the profile from the service before this store was in use, so it is fetched
    // again. The country is tested for null before it is compared.
    user->sendGetUserInfo(nullptr);
    ASSERT_TRUE(frames([&] { return user->getCountry() && std::strcmp(user->getCountry(), "XX") == 0; }));

    LumoraStateProfile* profile = open();
    EXPECT_EQ(profile->GetCountryIndex(), lumora::CountryFlags::NEUTRAL_FRAME) << "the flag the page paints";
    profile->OnMenuItemClicked(LumoraStateProfile::ID_COUNTRY);
    EXPECT_EQ(profile->GetCountryPicker().GetSelection(), lumora::CountryFlags::NEUTRAL_FRAME);
    // Leaving the picker with Go while the neutral flag is still selected must not count as a
    // pick, or the next save would send a country.
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    EXPECT_EQ(profile->GetCountryIndex(), lumora::CountryFlags::NEUTRAL_FRAME) << "nothing was picked";

    std::strcpy(profile->EmailBuffer(), "bobby@example.com");
    size_t before = standin.requests().size();
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    ASSERT_TRUE(frames([&] { return closed(); }));
    EXPECT_EQ(standin.requestIds(before), (std::vector<int>{82, 81}));
    const std::vector<std::string> lines = standin.requests();
    // Starts at the first request of this save, so a country sent earlier could not disturb the
    // check. Only the e-mail was edited, and the account must keep its XX.
    for (size_t i = before; i < lines.size(); ++i)
        EXPECT_EQ(lines[i].find("country|"), std::string::npos) << lines[i];
    EXPECT_STREQ(user->getCountry(), "XX");

    profile = open();
    profile->OnMenuItemClicked(LumoraStateProfile::ID_COUNTRY);
    tap(profile, CountryPicker::LEFT + 10, CountryPicker::TOP + 10);
    ASSERT_TRUE(frames([&] { return profile->GetCountryPicker().GetSelection() == 1; }));
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    // Taken after the first Go, which only closes the picker; the second one saves. The country is
    // the only edit this time, so 82 goes out without a 71.
    before = standin.requests().size();
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    ASSERT_TRUE(frames([&] { return closed(); }));
    EXPECT_EQ(standin.requestIds(before), (std::vector<int>{82, 81}));
    EXPECT_STREQ(user->getCountry(), "US");
}

TEST_F(StandinProfileScreen, AProfileThatFailsItsChecksShowsTheCodesTextAndSendsNothing)
{
    struct Case
    {
        const char* name;
        const char* email;
        int code;
    };
    // Each case breaks one rule: an empty name, an empty address, a space in the address, a dot in
    // the name. The last field is the error code whose text the box must show.
    for (const Case& c : {Case{"", "bob@example.com", 46}, Case{"bob", "", 54}, Case{"bob", "bob @example.com", 55},
                          Case{"b.b", "bob@example.com", 1003}}) {
        SCOPED_TRACE(c.code);
        LumoraStateProfile* profile = open();
        std::strcpy(profile->UserNameBuffer(), c.name);
        std::strcpy(profile->EmailBuffer(), c.email);
        const size_t before = standin.requests().size();
        profile->OnMenuItemClicked(LumoraState::ID_GO);
        // Looked at with no frame in between: the checks run inside the click itself, before there
        // is anything to wait for.
        EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_BOX);
        EXPECT_STREQ(profile->GetMessageBox()->GetTitle(), text(LumoraState::STRING_ERROR_TITLE));
        EXPECT_STREQ(profile->GetMessageBox()->GetText(), LumoraState::GetErrorString(c.code));
        // Ten frames give a request that was sent after all the time to show up in the list before
        // it is checked to be empty.
        for (int i = 0; i < 10; ++i)
            client->Update();
        EXPECT_TRUE(standin.requestIds(before).empty());
        // A press leaves the box up; the release closes it into the page.
        touch(profile, lumora::_event::TYPE_PRESS, 240, 160);
        EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_BOX);
        touch(profile, lumora::_event::TYPE_RELEASE, 240, 160);
        EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_MAIN);
        EXPECT_STREQ(profile->GetEmail(), c.email) << "the edits stay";
        // The box returned to the page, not to the menu, so the screen is popped by hand and the
        // next case opens a fresh one.
        client->PopLumoraState(false);
        client->Update();
    }
    // The loop looks the expected text up by the same code as the screen does; this pins one code
    // to a fixed string number, 55 to 18.
    EXPECT_EQ(LumoraState::ErrorStringId(55), 18);
}

TEST_F(StandinProfileScreen, AnEmptyEmailUnticksTheBoxAndKeepsItSo)
{
    LumoraStateProfile* profile = open();
    ASSERT_TRUE(profile->GetEmailFlag());
    profile->EmailBuffer()[0] = '\0';
    // Emptying the buffer changes nothing by itself; the box is unticked by the frame that
    // follows. That is why each click on the flag below is also followed by a frame before the
    // flag is read.
    client->Update();
    EXPECT_FALSE(profile->GetEmailFlag());
    profile->OnMenuItemClicked(LumoraStateProfile::ID_EMAIL_FLAG);
    client->Update();
    EXPECT_FALSE(profile->GetEmailFlag()) << "no e-mail, no e-mails";
    std::strcpy(profile->EmailBuffer(), "b@example.com");
    profile->OnMenuItemClicked(LumoraStateProfile::ID_EMAIL_FLAG);
    client->Update();
    EXPECT_TRUE(profile->GetEmailFlag());
}

TEST_F(StandinProfileScreen, ThePasswordPageChecksBeforeItSendsAndSavesTheNewPassword)
{
    struct Case
    {
        const char* old;
        const char* fresh;
        const char* again;
        int title;
        int text;
        bool sent;
    };
    const int error = LumoraState::STRING_ERROR_TITLE;
    const int info = 241;
    // The order counts: the rows before the last rely on "pw" being the current password, and the
    // last one changes it. Entering the same password again reports success with string 191 yet
    // sends nothing. Rows with a code go through ErrorStringId, while 142 and 191 are string
    // numbers already.
    const Case cases[] = {
        {"", "new1", "new1", error, LumoraState::ErrorStringId(1001), false},
        {"bad", "new1", "new1", error, 142, false},
        {"pw", "", "", error, LumoraState::ErrorStringId(1002), false},
        {"pw", "new 1", "new 1", error, LumoraState::ErrorStringId(1003), false},
        {"pw", "new1", "new2", error, LumoraState::ErrorStringId(1000), false},
        {"pw", "pw", "pw", info, 191, false},
        {"pw", "new1", "new1", info, 191, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.old) + "/" + c.fresh + "/" + c.again);
        LumoraStateProfile* profile = open();
        profile->OnMenuItemClicked(LumoraStateProfile::ID_PASSWORD);
        ASSERT_EQ(profile->GetView(), LumoraStateProfile::VIEW_PASSWORD);
        EXPECT_FALSE(client->GetCurState()->GetMenu()->GetItemById(LumoraState::ID_GO)->IsVisible());
        std::strcpy(profile->OldPasswordBuffer(), c.old);
        std::strcpy(profile->NewPasswordBuffer(), c.fresh);
        std::strcpy(profile->ConfirmationBuffer(), c.again);
        const size_t before = standin.requests().size();
        profile->OnMenuItemClicked(LumoraStateProfile::ID_CHANGE_PASSWORD);
        // Refused entries need no reply, but the last row has to wait for the answer to request 50
        // before its box appears, so all rows wait the same way.
        ASSERT_TRUE(frames([&] { return profile->GetView() == LumoraStateProfile::VIEW_BOX; }));
        EXPECT_STREQ(profile->GetMessageBox()->GetTitle(), text(c.title));
        EXPECT_STREQ(profile->GetMessageBox()->GetText(), text(c.text));
        EXPECT_EQ(standin.requestIds(before), c.sent ? std::vector<int>{50} : std::vector<int>{});
        touch(profile, lumora::_event::TYPE_RELEASE, 240, 160);
        // A done change returns to the page, a refused one to the password page.
        EXPECT_EQ(profile->GetView(), c.title == info ? LumoraStateProfile::VIEW_MAIN : LumoraStateProfile::VIEW_PASSWORD);
        client->PopLumoraState(false);
        client->Update();
    }
    // The new password must have reached both the user object in memory and the saved sign-in,
    // which is read back below; otherwise the next start would sign in with the old one.
    EXPECT_STREQ(user->getPassword(), "new1");
    char name[16] = "";
    char password[16] = "";
    ASSERT_EQ(CLumora::ReadUserInfo(name, sizeof name, password, sizeof password, nullptr), 1);
    EXPECT_STREQ(name, "bob");
    EXPECT_STREQ(password, "new1");
}

// With the service silent, Back leaves a wait at once, by the player's tap,
// to where Back goes from the view beneath: a save or the avatar list out of
// the profile, a password change back to the profile's page. The go button
// under the ring does nothing meanwhile.
TEST_F(StandinProfileScreen, BackLeavesAWaitAtOnceWithTheServiceSilent)
{
    const struct {
        const char* what;
        int request;
        bool closes;
    } cases[] = {
        {"a save", 81, true},
        {"the avatar list", 103, true},
        {"a password change", 50, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(standin.start({"--host", kProfileHost, "--silent", std::to_string(c.request)}));
        LumoraStateProfile* profile = open();
        const size_t before = standin.requests().size();
        if (c.request == 81) {
            profile->OnMenuItemClicked(LumoraState::ID_GO);
        } else if (c.request == 103) {
            profile->OnMenuItemClicked(LumoraStateProfile::ID_AVATAR);
        } else {
            profile->OnMenuItemClicked(LumoraStateProfile::ID_PASSWORD);
            std::strcpy(profile->OldPasswordBuffer(), "pw");
            std::strcpy(profile->NewPasswordBuffer(), "new1");
            std::strcpy(profile->ConfirmationBuffer(), "new1");
            profile->OnMenuItemClicked(LumoraStateProfile::ID_CHANGE_PASSWORD);
        }
        ASSERT_TRUE(frames([&] { return standin.requestIds(before) == std::vector<int>{c.request}; }));
        ASSERT_EQ(profile->GetView(), LumoraStateProfile::VIEW_WAIT);

        // Finds the middle of a button as it lies now, so the taps below go through the menu as a
        // player's do instead of calling the screen directly.
        const auto centre = [&](int id) {
            const lumora::_TouchRect rect = profile->GetMenu()->GetItemById(id)->GetRect();
            return std::make_pair(rect.x + rect.width / 2, rect.y + rect.height / 2);
        };
        // The password page hides Go, so in that case there may be no button to tap and the step
        // is passed over.
        if (profile->GetMenu()->GetItemById(LumoraState::ID_GO)->IsVisible()) {
            tap(profile, centre(LumoraState::ID_GO).first, centre(LumoraState::ID_GO).second);
            for (int i = 0; i < 10; ++i)
                client->Update();
            EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_WAIT) << "go does nothing";
        }
        tap(profile, centre(LumoraState::ID_BACK).first, centre(LumoraState::ID_BACK).second);
        // Where Back leads depends on the case: the menu for a save and the avatar list, the
        // profile's page for a password change.
        const auto left = [&] { return c.closes ? closed() : profile->GetView() == LumoraStateProfile::VIEW_MAIN; };
        // The clock stands still: nothing but the tap can end the wait.
        for (int frame = 0; frame <= LumoraMenu::PRESS_FRAMES + 2 && !left(); ++frame)
            client->Update();
        ASSERT_TRUE(left());
        EXPECT_FALSE(user->IsBusy()) << "the request is given up";
        // In the other cases Back has closed the screen already, and its pointer is not used
        // again; here the profile is still open and is popped by hand.
        if (!c.closes) {
            EXPECT_TRUE(profile->GetMenu()->GetItemById(LumoraState::ID_GO)->IsVisible());
            client->PopLumoraState(false);
        }
        client->Update();
        EXPECT_STREQ(user->getPassword(), "pw");
    }
}

TEST_F(StandinProfileScreen, NineAvatarsFillOnePageAndTenMakeTwoAndAnotherPageIsSwiped)
{
    for (int count : {9, 10}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(startService("{\"avatar_list\": " + avatarList(count) + "}"));
        LumoraStateProfile* profile = open();
        openAvatars(profile);
        const AvatarPicker& picker = profile->GetAvatarPicker();
        // The layout has one cell more than the list. Nine pictures make 10 items on one page, ten
        // make 11 on two, so a page holds ten. The dots start at 235 for one page and 7 further
        // left, at 228, for two.
        EXPECT_EQ(picker.GetLayout().items, count + 1);
        EXPECT_EQ(picker.GetLayout().pages, count == 9 ? 1 : 2);
        EXPECT_EQ(picker.GetLayout().dotsX, count == 9 ? 235 : 228);
        EXPECT_EQ(picker.GetPictureCount(), count);
        // The account's avatar ("s12") is not in this list: none is chosen.
        EXPECT_EQ(picker.GetSelection(), 0);
        profile->OnMenuItemClicked(LumoraState::ID_BACK);
        EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_MAIN);
        client->PopLumoraState(false);
        client->Update();
    }
}

TEST_F(StandinProfileScreen, PicturesBeingCheckedOrRefusedCannotBeChosen)
{
    // The third field is the picture's state: "0" may be chosen, "1" is still being checked, "2"
    // was refused.
    ASSERT_TRUE(startService(R"({"avatar_list": [["s12", "10:20", "0"], ["c1", "0", "1"], ["c2", "0", "2"]]})"));
    LumoraStateProfile* profile = open();
    openAvatars(profile);
    EXPECT_EQ(profile->GetAvatarPicker().GetSelection(), 1) << "the account's own avatar";
    for (int state : {1, 2}) {
        SCOPED_TRACE(state);
        const AvatarPicker& picker = profile->GetAvatarPicker();
        // The loop's state also finds the cell and the text: "c1" in state 1 is in cell 2 and
        // shows string 212, "c2" in state 2 is in cell 3 and shows 213.
        tap(profile, picker.CellX(state + 1) + 20, picker.CellY(state + 1) + 20);
        EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_BOX);
        EXPECT_STREQ(profile->GetMessageBox()->GetText(), text(211 + state));
        EXPECT_FALSE(picker.IsFlying());
        touch(profile, lumora::_event::TYPE_RELEASE, 240, 160);
        EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_AVATARS);
    }
}

TEST_F(StandinProfileScreen, AHeldOwnPictureIsDeletedAfterTheQuestionAndThePickerComesBack)
{
    ASSERT_TRUE(startService(R"({"avatar_list": [["s12", "10:20", "0"], ["c1", "0", "0"], ["c2", "0", "0"]]})"));
    LumoraStateProfile* profile = open();
    openAvatars(profile);
    AvatarPicker& picker = profile->GetAvatarPicker();
    // Cell 3 is "c2", the third entry of the list, as cells of the list begin at 1.
    const int x = picker.CellX(3) + 20, y = picker.CellY(3) + 20;
    touch(profile, lumora::_event::TYPE_PRESS, x, y);
    // Each held touch comes with a frame. The loop ends as soon as delete mode is on; 25 touches
    // are the limit, and the check after it tells whether the hold was enough.
    for (int i = 0; i < 25 && !picker.IsDeleteMode(); ++i)
        touch(profile, lumora::_event::TYPE_HELD, x, y);
    ASSERT_TRUE(picker.IsDeleteMode());
    touch(profile, lumora::_event::TYPE_RELEASE, x, y);
    EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_AVATARS) << "the release of the hold asks nothing";

    // The current avatar asks nothing; an own picture asks first.
    tap(profile, picker.CellX(1) + 20, picker.CellY(1) + 20);
    EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_AVATARS);
    tap(profile, x, y);
    ASSERT_EQ(profile->GetView(), LumoraStateProfile::VIEW_QUESTION);
    EXPECT_STREQ(profile->GetMessageBox()->GetText(), text(214));
    EXPECT_TRUE(profile->GetMessageBox()->IsQuestion());
    profile->OnMenuItemClicked(LumoraStateProfile::ID_NO);
    EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_AVATARS);
    // After No nothing may stay picked, or a later Yes could concern a picture the player had
    // decided to keep.
    EXPECT_EQ(picker.GetPicked(), -1);

    tap(profile, x, y);
    ASSERT_EQ(profile->GetView(), LumoraStateProfile::VIEW_QUESTION);
    const size_t before = standin.requests().size();
    profile->OnMenuItemClicked(LumoraStateProfile::ID_YES);
    EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_WAIT);
    ASSERT_TRUE(frames([&] { return profile->GetView() == LumoraStateProfile::VIEW_AVATARS; }));
    // 102 deletes the picture and 103 fetches the list again. No 101 is among them, as the
    // pictures that remain were downloaded when the picker was first opened.
    EXPECT_EQ(standin.requestIds(before), (std::vector<int>{102, 103}));
    EXPECT_EQ(user->getNumberAvatarList(), 2);
    // Two pictures are left, and with the extra cell that makes three items where there were four.
    EXPECT_EQ(picker.GetLayout().items, 3);
    EXPECT_TRUE(picker.IsDeleteMode()) << "the picker is entered again as it was";
}

TEST_F(StandinProfileScreen, ATakenAvatarLongerThanTheOldIdIsTheProfilesAtOnce)
{
    // The profile fetch after the avatar fails, so what 71 left is seen.
    std::ofstream(folder.path("store.json"))
        << R"({"avatar_list": [["s12", "10:20", "0"], ["c123456789012345", "0", "0"]]})";
    // Started directly, since startService has no way to pass --refuse. The value pairs a request
    // with the error it gets: 81 is answered with error 41.
    ASSERT_TRUE(standin.start({"--host", kProfileHost, "--store", folder.path("store.json"), "--refuse", "81:41"}));
    LumoraStateProfile* profile = open();
    openAvatars(profile);
    AvatarPicker& picker = profile->GetAvatarPicker();
    tap(profile, picker.CellX(2) + 20, picker.CellY(2) + 20);
    ASSERT_TRUE(frames([&] { return picker.GetSelection() == 2; }));
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    const size_t before = standin.requests().size();
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    ASSERT_TRUE(frames([&] { return profile->GetView() == LumoraStateProfile::VIEW_BOX; }));
    EXPECT_EQ(standin.requestIds(before), (std::vector<int>{71, 81}));
    // The new id has 16 characters where "s12" had three, and must be kept whole. With 81 refused,
    // it can only come from what the client did after 71.
    EXPECT_STREQ(user->getAvatarId(), "c123456789012345");
    ASSERT_NE(g_pAvatarImage, nullptr);
    EXPECT_FALSE(g_pAvatarImage->IsNull()) << "the picture cached while the picker showed it";
}

TEST_F(StandinProfileScreen, ARefusedSaveShowsTheErrorAndKeepsTheEdits)
{
    ASSERT_TRUE(standin.start({"--host", kProfileHost, "--refuse", "82:62"}));
    LumoraStateProfile* profile = open();
    std::strcpy(profile->EmailBuffer(), "bobby@example.com");
    const size_t before = standin.requests().size();
    profile->OnMenuItemClicked(LumoraState::ID_GO);
    ASSERT_TRUE(frames([&] { return profile->GetView() == LumoraStateProfile::VIEW_BOX; }));
    EXPECT_STREQ(profile->GetMessageBox()->GetText(), LumoraState::GetErrorString(62));
    // The refusal ends the save at once: no profile fetch follows, which would have brought back
    // the old address.
    EXPECT_EQ(standin.requestIds(before), std::vector<int>{82});
    touch(profile, lumora::_event::TYPE_RELEASE, 240, 160);
    EXPECT_EQ(profile->GetView(), LumoraStateProfile::VIEW_MAIN);
    EXPECT_STREQ(profile->GetEmail(), "bobby@example.com");
    EXPECT_FALSE(closed());
}

} // namespace
