// The sign-in chain against the stand-in service: the requests it sends in
// order, the files it caches and what it hands on to the screens.

#include "client/session/LoginChain.h"

#include "client/app/CLumora.h"
#include "client/graphics/CGLImage.h"
#include "client/text/Base64.h"
#include "services/chat/KorvoChat.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include "TempDir.h"
#include "online/services/KorvoStandin.h"
#include "online/services/RecordingObserver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Nothing listens for chat on 127.0.0.2: the chain's last step only starts it.
// The stand-in listens on an address of its own, clear of other tests' stand-ins.
const char CHAIN_CONFIG[] = "GGI: 42\nKorvoURL: http://127.0.0.12/korvo/api.php\nKVPHPVerNo: 1.0\n"
                            "ChatServer: 127.0.0.2\nChatDomian: localhost\nChatRoomDomian: conference.localhost\n";

// Hands every success to the chain as the login screen does, and notes the steps.
class ChainObserver : public test::RecordingObserver
{
public:
    LoginChain* chain = nullptr;
    std::vector<LoginChain::Step> steps;
    std::string name = "bob";
    std::string password = "pw";

    void OnRequestSuccess(int requestId, const char* text, int length) override
    {
        RecordingObserver::OnRequestSuccess(requestId, text, length);
        steps.push_back(chain->OnReply(requestId, text, length, name.c_str(), password.c_str()));
    }
};

class StandinSignInChain : public ::testing::Test
{
protected:
    StandinSignInChain() : Folder(CHAIN_CONFIG), Standin(Folder.path(""))
    {
        std::filesystem::create_directory("Lumora_Data");
        Services.login = &Login;
        Services.user = &User;
        Services.message = &Message;
        Services.friends = &Friends;
        Services.chat = &Chat;
        Services.client = &Client;
        Chain = std::make_unique<LoginChain>(Services);
        Observer.chain = Chain.get();
        for (lumora::KorvoWebComponent* c : std::initializer_list<lumora::KorvoWebComponent*>{&Login, &User, &Message, &Friends})
            c->RegisterObserver(&Observer);
    }
    ~StandinSignInChain() override
    {
        delete g_pAvatarImage;
        g_pAvatarImage = nullptr;
    }

    // Signs in and pumps the components until the chain shows the terms,
    // starts the chat, or something fails.
    LoginChain::Step signIn(const std::vector<std::string>& switches = {})
    {
        Observer.clear();
        Observer.steps.clear();
        std::vector<std::string> all = {"--host", "127.0.0.12"};
        all.insert(all.end(), switches.begin(), switches.end());
        if (!Standin.start(all))
            return LoginChain::STEP_NOT_MINE;
        Login.SendLogin("bob", "pw", 0, 1, 0, nullptr, "EN", "");
        return pump();
    }

    // The components' updates until the chain stops at the terms or the chat,
    // or a reply is not the chain's; a deadline of real time (the stand-in's
    // pace) generous for a busy machine ends it too. The sleep is how often
    // it looks.
    LoginChain::Step pump()
    {
        Observer.steps.clear();
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < end) {
            for (lumora::KorvoWebComponent* c : std::initializer_list<lumora::KorvoWebComponent*>{&Login, &User, &Message, &Friends})
                c->Update();
            if (!Observer.steps.empty()
                && (Observer.steps.back() == LoginChain::STEP_TERMS || Observer.steps.back() == LoginChain::STEP_CHAT))
                return Observer.steps.back();
            for (const std::string& call : Observer.calls)
                if (call.rfind("RequestSuccess", 0) != 0)
                    return LoginChain::STEP_NOT_MINE;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return LoginChain::STEP_NOT_MINE;
    }

    std::string requestOf(int id) const
    {
        for (const std::string& line : Standin.requests())
            if (line.find("f|" + std::to_string(id) + "|") != std::string::npos)
                return line;
        return "";
    }
    static std::string cached(const std::string& name)
    {
        std::ifstream in("Lumora_Data/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return in ? text.str() : "<missing>";
    }
    void clearLog() { std::filesystem::remove(Standin.logPath()); }

    test::KorvoServiceFolder Folder;
    test::KorvoStandin Standin;
    CLumora Client{nullptr, nullptr, nullptr, 0, nullptr, false};
    lumora::KorvoLogin Login;
    lumora::KorvoUser User;
    lumora::KorvoMessage Message;
    lumora::KorvoUserFriend Friends;
    lumora::KorvoChat Chat;
    LoginChain::Services Services;
    std::unique_ptr<LoginChain> Chain;
    ChainObserver Observer;
};

TEST_F(StandinSignInChain, AFirstSignInShowsTheTermsThenRunsTheWholeChainAndCachesWhatItFetched)
{
    ASSERT_TRUE(CLumora::BindTrophyAccount(1001));
    ASSERT_TRUE(CLumora::NotifyTrophy(0));
    ASSERT_TRUE(CLumora::NotifyTrophy(2));

    ASSERT_EQ(LoginChain::STEP_TERMS, signIn());
    EXPECT_TRUE(Chain->TermsChanged());
    EXPECT_STREQ("Play nicely.", Chain->GetTermsText());
    EXPECT_STREQ("3", Chain->GetTermsVersion());
    EXPECT_EQ(900, Chain->GetTimeStamp());
    EXPECT_STREQ("pw", User.getPassword());
    EXPECT_STREQ("77", Message.GetUID());
    EXPECT_STREQ("77", Friends.GetUID());
    EXPECT_EQ(1001, User.getUserNumber());

    Chain->ContinueAfterTerms("bob");
    EXPECT_FALSE(Chain->TermsChanged());
    EXPECT_EQ("3", cached("gcTime_bob"));
    ASSERT_EQ(LoginChain::STEP_CHAT, pump()) << ::testing::PrintToString(Observer.calls);

    EXPECT_EQ((std::vector<int>{15, 98, 99, 73, 74, 86, 85, 81, 101, 88}), Standin.requestIds());
    // Flags 0 and 2 stand for the first and third trophy the service lists.
    EXPECT_NE(std::string::npos, requestOf(85).find("|t|1,5|")) << requestOf(85);
    // The avatar is cached under its id with its update time.
    EXPECT_EQ("\x89PNG", cached("s12-10@20.png").substr(0, 4));
    ASSERT_NE(nullptr, g_pAvatarImage);
    EXPECT_FALSE(g_pAvatarImage->IsNull());

    const CLumora::Advert& advert = Client.GetAdvert();
    EXPECT_STREQ("Vuz", advert.title);
    EXPECT_STREQ("Play the new levels", advert.description);
    EXPECT_STREQ("http://127.0.0.1/", advert.link);
    EXPECT_STREQ("png", advert.fileType);
    EXPECT_EQ(7, advert.attachmentId);
    EXPECT_EQ(120, advert.fileSize);
    EXPECT_EQ(64, advert.width);
    EXPECT_EQ(32, advert.height);
    EXPECT_EQ(3, advert.times);
    // No "ad.png" beside the program: no advert picture.
    EXPECT_EQ(nullptr, Client.GetAdvertImage());
}

TEST_F(StandinSignInChain, TheNextSignInSkipsTheAcceptedTermsAndTheCachedAvatar)
{
    ASSERT_EQ(LoginChain::STEP_TERMS, signIn());
    Chain->ContinueAfterTerms("bob");
    ASSERT_EQ(LoginChain::STEP_CHAT, pump());
    Standin.stop();
    clearLog();

    ASSERT_EQ(LoginChain::STEP_CHAT, signIn());
    // trophy.sav is missing, so nothing is awarded either.
    EXPECT_EQ((std::vector<int>{15, 99, 73, 74, 86, 81, 88}), Standin.requestIds());
    ASSERT_NE(nullptr, g_pAvatarImage);
    EXPECT_FALSE(g_pAvatarImage->IsNull());
}

TEST_F(StandinSignInChain, NoTermsVersionLeavesTheTermsAcceptedAndAnotherAccountsTrophiesStayHome)
{
    ASSERT_TRUE(CLumora::BindTrophyAccount(1002));
    ASSERT_TRUE(CLumora::NotifyTrophy(1));
    test::TempDir dir;
    const std::string store = dir.write("store.json", "{\"terms_version\": null}");
    ASSERT_EQ(LoginChain::STEP_CHAT, signIn({"--store", store}));
    EXPECT_FALSE(Chain->TermsChanged());
    EXPECT_EQ((std::vector<int>{15, 99, 73, 74, 86, 81, 101, 88}), Standin.requestIds());
    EXPECT_EQ("<missing>", cached("gcTime_bob"));
}

// Points come from the service: two trophies worth an int's most, and one
// below nothing, still count as an award sent, so the chain waits for its
// answer before it asks for the player's details.
TEST_F(StandinSignInChain, TrophiesOfAnyPointsAreAwardedBeforeTheNextStep)
{
    ASSERT_TRUE(CLumora::BindTrophyAccount(1001));
    for (int flag : {0, 1, 2})
        ASSERT_TRUE(CLumora::NotifyTrophy(flag));
    test::TempDir dir;
    const std::string store = dir.write("store.json", "{\"terms_version\": null, \"trophies\": ["
                                                      "[\"1\", \"A\", \"a\", \"2147483647\", \"x\"],"
                                                      "[\"2\", \"B\", \"b\", \"2147483647\", \"y\"],"
                                                      "[\"3\", \"C\", \"c\", \"-9\", \"z\"]]}");
    ASSERT_EQ(LoginChain::STEP_CHAT, signIn({"--store", store}));
    EXPECT_EQ((std::vector<int>{15, 99, 73, 74, 86, 85, 81, 101, 88}), Standin.requestIds());
    EXPECT_NE(std::string::npos, requestOf(85).find("|t|1,2,3|")) << requestOf(85);
}

// Replies no step of the chain asks for still lead to the chat: an advert's
// attachment is shown and cached under the advert's id and type, and a game
// score asks for the trophies again.
TEST_F(StandinSignInChain, AnAttachmentIsCachedAsTheAdvertImageAndAGameScoreRunsTheChainFromTheTrophies)
{
    test::TempDir dir;
    const std::string store = dir.write("store.json", "{\"terms_version\": null}");
    ASSERT_EQ(LoginChain::STEP_CHAT, signIn({"--store", store}));
    ASSERT_EQ(nullptr, Client.GetAdvertImage());

    const std::string picture = "\x89PNG attachment";
    char* text = nullptr;
    int length = 0;
    lumora::base64_encode(reinterpret_cast<const unsigned char*>(picture.data()), static_cast<int>(picture.size()),
                          text, length);
    EXPECT_EQ(LoginChain::STEP_CHAT, Chain->OnReply(89, text, length, "bob", "pw"));
    delete[] text;
    EXPECT_NE(nullptr, Client.GetAdvertImage());
    EXPECT_EQ(picture, cached("AD-7.png"));

    clearLog();
    EXPECT_EQ(LoginChain::STEP_WAIT, Chain->OnReply(63, "", 0, "bob", "pw"));
    ASSERT_EQ(LoginChain::STEP_CHAT, pump());
    EXPECT_EQ((std::vector<int>{86, 81, 88}), Standin.requestIds()) << "the avatar is cached by now";
}

TEST_F(StandinSignInChain, AnAdvertPictureBesideTheProgramBecomesTheAdvertImage)
{
    std::ofstream("ad.png", std::ios::binary) << "not a picture";
    test::TempDir dir;
    const std::string store = dir.write("store.json", "{\"terms_version\": null}");
    ASSERT_EQ(LoginChain::STEP_CHAT, signIn({"--store", store}));
    EXPECT_NE(nullptr, Client.GetAdvertImage());
}

} // namespace
