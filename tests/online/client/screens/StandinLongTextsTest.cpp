// The client's screens drawn through GL with the generated packs, their
// names, counts, titles and reasons served long by the stand-in service,
// and again served short: every pixel the long texts change lies in the box
// of one of the screen's texts.

#include "client/app/CLumora.h"
#include "client/graphics/CGLImage.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/graphics/CLumoraFont.h"
#include "client/screens/LumoraStateChat.h"
#include "client/screens/LumoraStateCompare.h"
#include "client/screens/LumoraStateFriends.h"
#include "client/screens/LumoraStateMenu.h"
#include "client/screens/LumoraStateMessage.h"
#include "client/screens/LumoraStateTrophy.h"
#include "client/session/AdvertReader.h"
#include "client/text/Base64.h"
#include "client/ui/ScreenArt.h"

#include "engine/video/GLESContext.h"
#include "online/client/app/TestClient.h"
#include "online/client/graphics/SavedWindow.h"
#include "online/client/screens/ClientFrames.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"

#include "services/chat/KorvoChatRoom.h"
#include "services/chat/RoomLoss.h"
#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kHost = "127.0.0.71";

std::string b64(const std::string& text) { return lumora::base64_text(text.c_str()); }

std::string advert(const std::string& title)
{
    return "<rss><item><title>" + title + "</title><description>d</description><fileType>png</fileType><attachment_id>7</attachment_id><fileSize>120</fileSize><width>64</width><height>32</height><times>3</times></item></rss>";
}

// What the service serves: the long values, or short ones in the same places.
struct Served
{
    bool longTexts;
    std::string pick(const std::string& longText, const std::string& shortText) const
    {
        return longTexts ? longText : shortText;
    }
    std::string ownName() const
    {
        return pick("\xC3\x91" "and\xC3\xBA_\xC3\x91" "and\xC3\xBA_\xC3\x91" "and\xC3\xBA_Wolfeschlegelstein", "Z");
    }
    std::string friendName() const { return pick("Hubert_Blaine_Wolfeschlegelsteinhausenbergerdorff", "A"); }
    // The name as the client sends it: its first 15 bytes.
    std::string friendKey() const { return pick("Hubert_Blaine_W", "A"); }
    std::string number() const { return pick("2147483647", "0"); }
    std::string reason() const
    {
        return pick("Come and chat with me in the salt desert, where the \xC3\x91" "and\xC3\xBA"
                    " runs all day long and nobody ever stops talking about the weather, the cows, "
                    "the levels and everything else under the sun. WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW",
                    "x");
    }
    std::string inviter() const { return pick("Hubert Blaine Wolfeschlegelsteinhausenbergerdorff", "Y"); }
    // An ordinary news title of 101 characters.
    std::string newsTitle() const
    {
        return pick("New levels in the salt desert: ride the cows, race the wind and find every trophy before the sun sets",
                    "N");
    }
    // Good and bad votes, as the service counts them.
    int goodVotes() const { return longTexts ? 1234567 : 0; }
    int badVotes() const { return longTexts ? 7654321 : 0; }
    // The other one in the chat room: 300 characters of two bytes each.
    std::string nick() const
    {
        std::string name;
        for (int i = 0; i < 150; ++i)
            name += "\xC3\x91\xC3\xBA";
        return pick(name, "q");
    }
    std::string chatLine() const
    {
        return pick("Ca va? On se retrouve dans le d\xC3\xA9sert de sel pour la course de ce soir", "y");
    }
    // A message of more than a thousand lines: short lines, then a long
    // paragraph that the last line would hold.
    std::string thousandLines() const
    {
        std::string text;
        for (int i = 1; i < 1000; ++i)
            text += std::to_string(i) + "\n";
        for (int i = 0; i < 40; ++i)
            text += "and the salt desert goes on ";
        return pick(text, "z");
    }
    std::string kickReason() const
    {
        return pick("WWW.MEGAWOWMMO.COM/WOW/MMM/WOW-WOW-WOW/MMM/WWW/WOW/MMM/WOW/WWW/MMM/WOW/WWW/MMM/W", "r");
    }
    std::string longKickReason() const
    {
        std::string reason;
        for (int i = 0; i < 50; ++i)
            reason += "Cows again! \xC3\x91" "and\xC3\xBA says so. ";
        return pick(reason.substr(0, 1100), "s");
    }
};

std::string store(const Served& v)
{
    const std::string own = v.ownName(), n = v.number(), key = v.friendKey();
    const std::string game1 = v.pick("The Extraordinary Adventures of \u00d1and\u00fa in the Salt Desert", "G");
    const std::string game2 = v.pick("WWWWWWWWWWWWWWWWWWWWWWWW", "H");
    return R"({"accounts": {")" + own + R"(": {"uid": "300", "password": "pw", "number": "3000",
  "email": "x@example.com", "country": "DE", "avatar": "", "avatar_time": "0", "reputation": 5,
  "first": "A", "last": "B", "sex": 1, "birthday": "1990-01-01", "online": 1, "trophies": )" + n + R"(,
  "votes": [)" + std::to_string(v.badVotes()) + ", " + std::to_string(v.goodVotes()) + R"(]}},
 "friend_counts": {"300": )" + n + R"(},
 "message_counts": {"300": [["0", ")" + n + R"(", "0"], ["0", "0", "0"], ["0", "0", "0"], ["0", "0", "0"],
                            ["0", "0", "0"], ["0", "0", "0"]]},
 "friends": {"300": [
  ["2001", ")" + v.friendName() + R"(", "DE", "5.0,0,9", ")" + n + R"(", "3",
   ")" + v.pick("\u00c7a va? \u00d1and\u00fa et le grand d\u00e9sert de sel", "") + R"(", "9", "FR", "", "0"],
  ["2002", ")" + v.pick("ZO\u00cb_\u00dcn\u00ef\u65e5\u672c\u65e5\u672c\u65e5\u672c\u65e5\u672c", "B") + R"(", "JP", "2.0,1,1", ")" + v.pick("600", "0") + R"(", "2", "", "3", "EN", "", "0"],
  ["2003", ")" + v.pick("WWWWWWWWWWWWWWW", "C") + R"(", "US", "0.0,0,0", ")" + v.pick("99999", "0") + R"(", "4", "", "0", "EN", "", "0"],
  ["2004", ")" + v.pick("al", "D") + R"(", "GB", "1.0,0,1", "0", "3", ")" + v.pick("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "") + R"(", "0", "EN", "", "0"]]},
 "inbox": {"300": [
  ["31", "2", ")" + b64(v.pick("\xC3\x87" "a va? Un tr\xC3\xA8s long sujet de message qui ne tient jamais sur deux lignes dans la liste", "x")) + R"(",
   ")" + v.pick("Maximilian_Wolfeschlegelsteinhausen", "M") + R"(", "2001", "2010-01-02 03:04:05", "0"],
  ["32", "2", ")" + b64(v.pick("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "x")) + R"(", ")" + v.pick("WWWWWWWWWWWWWWW", "N") + R"(", "2003",
   "2011-12-31 23:59:59", "1"],
  ["33", "2", ")" + b64("short") + R"(", ")" + v.pick("ZO\u00cb_\u00dcn\u00ef\u65e5\u672c", "O") + R"(", "2002", "2010-01-03 03:04:05", "1"],
  ["34", "2", ")" + b64("x") + R"(", "al", "2004", "2010-01-04 03:04:05", "0"]]},
 "bodies": {"31": ")" + b64(v.pick("Bonjour! Regarde http://example.org/un/tres/long/chemin/qui/ne/tient/sur/aucune/ligne/du/tout/et/continue/encore "
                               "et dis-moi ce que tu en penses. WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW "
                               "\xC3\x87" "a va? \xC3\x91" "and\xC3\xBA " "une ligne, une autre, encore une autre, et puis encore une, "
                               "et une derni\xC3\xA8re pour finir la page qui d\xC3\xA9" "borde.", "x")) + R"("},
 "user_games": {")" + own + R"(": [["1", ")" + game1 + R"(", ")" + n + R"("], ["2", ")" + game2 + R"(", ")" + v.pick("600", "0") + R"("]],
                ")" + key + R"(": [["2", ")" + game2 + R"(", ")" + n + R"("], ["1", ")" + game1 + R"(", ")" + v.pick("99999", "0") + R"("]]},
 "game_trophies": {"1": [["41", ")" + v.pick("\u00d1and\u00fa the Unstoppable Runner of the Endless Salt Flats", "T") + R"(",
                          ")" + v.pick("Cross the whole desert without stopping once, then do it again backwards with your eyes closed and a cow on your back", "t") + R"(",
                          ")" + n + R"(", "x"],
                         ["42", ")" + v.pick("WWWWWWWWWWWWWWWWWWWWWWWWWW", "U") + R"(", ")" + v.pick("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", "u") + R"(", ")" + v.pick("600", "0") + R"(", "y"],
                         ["43", "Third", "Short", "5", "z"]],
                   "2": [["44", "Gold", "Collect the gold", "50", "g"]]},
 "won_trophies": {")" + own + R"(": {"1": ["41", "42", "43"], "2": ["44"]},
                  ")" + key + R"(": {"1": ["41"], "2": ["44"]}},
 "advert": ")" + advert(v.newsTitle()) + R"("
})";
}

// A box on the 480 x 320 screen. The outlined fonts' dark band reaches
// this far around their letters.
const int kOutline = 2;
struct Box
{
    int x, y, w, h;
    bool has(int px, int py) const
    {
        return px >= x - kOutline && px < x + w + kOutline && py >= y - kOutline && py < y + h + kOutline;
    }
};

// The window's pixels as GL reads them: rows from the bottom of the
// 320 x 480 portrait window the landscape screen is turned onto.
struct Shot
{
    std::vector<std::uint8_t> rgba;
    std::uint32_t at(int x, int y) const
    {
        return std::uint32_t(rgba[index(x, y)]) << 16 | std::uint32_t(rgba[index(x, y) + 1]) << 8 |
               rgba[index(x, y) + 2];
    }
    static std::size_t index(int x, int y)
    {
        return (std::size_t(test::kWindowHeight - 1 - x) * test::kWindowWidth + std::size_t(test::kWindowWidth - 1 - y)) *
               4;
    }
    // Red where a pixel changed that should not have, for the picture of a failure.
    void mark(int x, int y)
    {
        std::uint8_t* p = &rgba[index(x, y)];
        p[0] = 255;
        p[1] = p[2] = 0;
    }
};

// The boxes of the texts the service's values fill, screen by screen.
std::vector<Box> rows(int top, int height, int count, std::vector<Box> inRow)
{
    std::vector<Box> boxes;
    for (int i = 0; i < count; ++i)
        for (Box b : inRow)
            boxes.push_back(Box{b.x, top + height * i + b.y, b.w, b.h});
    return boxes;
}

std::vector<Box> join(std::vector<Box> a, const std::vector<Box>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The name, the trophy total, the two counts and the news title, which
// stays below its heading.
const std::vector<Box> kMenuBoxes = {{136, 28, 112, 28}, {136, 95, 112, 30}, {326, 150, 69, 26}, {400, 150, 69, 26},
                                     {200, 225, 271, 47}};
// The good and the bad votes, each in its half of the panel.
const std::vector<Box> kVoteBoxes = {{126, 205, 112, 30}, {242, 205, 112, 30}};
// The chat's own name, room tabs and other talker's name, and the lines'
// area with its scroll bar.
const std::vector<Box> kChatBoxes = {{60, 36, 80, 24}, {136, 19, 344, 33}, {403, 127, 70, 28}, {62, 68, 336, 204},
                                     // The other's picture turns while it loads.
                                     {413, 70, 52, 52}};
// A plain message box's text, between its title and its bottom edge.
const Box kBoxText = {104, 128, 272, 101};

std::map<std::string, std::vector<Box>> textBoxes()
{
    return {
        {"menu", kMenuBoxes},
        {"menu_votes", join(kMenuBoxes, kVoteBoxes)},
        // Name and score share the row up to the score's right edge; the state beside the marker.
        {"friends", rows(58, 50, 4, {{160, 6, 161, 40}, {346, 0, 88, 50}})},
        {"friend_card", {{134, 15, 180, 28}, {134, 85, 196, 30}, {328, 88, 70, 80}}},
        {"friend_votes", join({{134, 15, 180, 28}, {134, 85, 196, 30}, {328, 88, 70, 80}}, kVoteBoxes)},
        // Names and totals on either side of the middle, then the figure columns.
        {"compare", join({{120, 63, 90, 30}, {120, 98, 116, 32}, {270, 63, 90, 30}, {244, 98, 93, 32}},
                         rows(169, 120, 1, {{49, 0, 72, 120}, {134, 0, 72, 120}, {254, 0, 72, 120}, {339, 0, 72, 120}}))},
        {"compare_trophies",
         {{130, 53, 120, 26}, {250, 53, 80, 22}, {350, 53, 80, 22}, {244, 75, 92, 42}, {344, 75, 92, 42}, {110, 138, 160, 144}}},
        // Sender, subject and date of each row.
        {"inbox", rows(50, 46, 4, {{65, 0, 90, 46}, {165, 0, 200, 46}, {375, 0, 90, 46}})},
        {"message", {{105, 58, 291, 24}, {105, 115, 280, 159}}},
        // The recipient; the body's caret blinks with the frame count, which the replies' timing moves.
        {"reply", {{105, 68, 205, 24}, {105, 115, 280, 159}}},
        // The centred card's lines; the texts of the card behind it at its right.
        {"trophy", {{172, 28, 203, 34}, {149, 62, 226, 32}, {87, 88, 315, 40}, {376, 20, 64, 100}}},
        // The card's name and reason; the page beneath shows through dimmed.
        {"invitation", join(kMenuBoxes, {{170, 122, 199, 22}, {113, 145, 254, 76}})},
        {"chat", kChatBoxes},
        // The room is gone: the own name beneath, and the box's text.
        {"kick", {kChatBoxes[0], kBoxText}},
        {"kick_long", {kChatBoxes[0], kBoxText}},
    };
}

// Where a frame of the sprite lies when painted at (0, 0).
Box frameBox(const CLumoraASprite& sprite, int frame)
{
    int left = 1 << 20, top = 1 << 20, right = -(1 << 20), bottom = -(1 << 20);
    for (int i = 0; i < sprite.GetFModules(frame); ++i) {
        left = std::min(left, sprite.GetFrameModuleX(frame, i));
        top = std::min(top, sprite.GetFrameModuleY(frame, i));
        right = std::max(right, sprite.GetFrameModuleX(frame, i) + sprite.GetFrameModuleWidth(frame, i));
        bottom = std::max(bottom, sprite.GetFrameModuleY(frame, i) + sprite.GetFrameModuleHeight(frame, i));
    }
    return Box{left, top, right - left, bottom - top};
}

class StandinLongTexts : public testing::Test
{
protected:
    void TearDown() override
    {
        client.reset();
        g_lmoResourcePath[0] = '\0';
    }

    void start(const Served& served)
    {
        client.reset();
        std::filesystem::create_directory("Lumora_Data");
        std::ofstream(folder.path("store.json")) << store(served);
        ASSERT_TRUE(standin.start({"--host", kHost, "--store", folder.path("store.json")}));
        LumoraState::m_iKeepFailedCount = 0;
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client = std::make_unique<CLumora>(nullptr, nullptr, nullptr, 0, nullptr, false);
        client->Update();
        ASSERT_NE(client->GetCurState(), nullptr);
        for (lumora::KorvoComponent* c : std::initializer_list<lumora::KorvoComponent*>{
                 LumoraState::m_gl_login, LumoraState::m_gl_user, LumoraState::m_gl_message,
                 LumoraState::m_gl_userFriend})
            c->SetUID("300");
        delete g_pAvatarImage;
        g_pAvatarImage = new lumora::CGLImage();
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        LumoraState::m_gl_userFriend->RegisterObserver(nullptr);
        LumoraState::m_gl_message->RegisterObserver(nullptr);
        LumoraState::m_gl_user->sendGetUserInfo(nullptr);
        ASSERT_TRUE(settle());
    }

    bool frames(const std::function<bool()>& done) { return test::clientFramesUntil(*client, done); }
    // Frames until no component has a request in flight, twice over.
    bool settle()
    {
        auto idle = [] {
            return !LumoraState::m_gl_user->IsBusy() && !LumoraState::m_gl_userFriend->IsBusy() &&
                   !LumoraState::m_gl_message->IsBusy();
        };
        for (int i = 0; i < 3; ++i) {
            if (!frames(idle))
                return false;
            client->Update();
        }
        return frames(idle);
    }
    void shoot(const std::string& name)
    {
        client->Update();
        Shot& shot = shots[name];
        shot.rgba = test::readWindow();
        if (saving)
            test::savePixels(test::TempDir::outputDir() + "/online_long_" + name + ".png", shot.rgba);
    }
    void tap(int x, int y)
    {
        LumoraState* top = client->GetCurState();
        top->HandleEvent(test::touchAt(lumora::_event::TYPE_PRESS, x, y));
        top->HandleEvent(test::touchAt(lumora::_event::TYPE_RELEASE, x, y));
    }

    // Every screen the values reach, one picture each.
    void visitScreens(const Served& served);

    test::GLESContext context{test::kWindowWidth, test::kWindowHeight};
    test::KorvoServiceFolder folder{std::string("GGI: 42\nKorvoURL: http://") + kHost +
                                    "/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    test::KorvoStandin standin{folder.path(".")};
    std::unique_ptr<CLumora> client;
    std::map<std::string, Shot> shots;
    bool saving = false;
};

void StandinLongTexts::visitScreens(const Served& served)
{
    ASSERT_NO_FATAL_FAILURE(start(served));
    LumoraState::m_gl_userFriend->sendGetUserFriendsCount();
    LumoraState::m_gl_message->SendGetMessageCount(-1, 1);
    ASSERT_TRUE(settle());
    AdvertReader::Fill(client->GetAdvert(), advert(served.newsTitle()).c_str());
    auto* menu = new LumoraStateMenu(client.get());
    client->PushLumoraState(menu);
    ASSERT_TRUE(settle());
    // The new-message notice goes with a press.
    tap(5, 5);
    tap(5, 5);
    shoot("menu");
    // The stars open the votes; a press closes them.
    tap(190, 80);
    ASSERT_TRUE(settle());
    shoot("menu_votes");
    tap(5, 5);

    LumoraState::m_gl_userFriend->sendGetUserFriends(0, 0);
    ASSERT_TRUE(settle());
    auto* friends = new LumoraStateFriends(client.get(), nullptr);
    client->PushLumoraState(friends);
    ASSERT_TRUE(settle());
    shoot("friends");
    tap(200, 80);
    ASSERT_TRUE(settle());
    shoot("friend_card");
    // The card's stars open the votes.
    tap(200, 60);
    ASSERT_TRUE(settle());
    shoot("friend_votes");

    // The screen borrows the avatar, as from the friends list.
    lumora::CGLImage avatar;
    auto* compare = new LumoraStateCompare(client.get(), served.friendName().c_str(), std::stoi(served.number()),
                                           &avatar);
    client->PushLumoraState(compare);
    ASSERT_TRUE(frames([&] { return compare->GetSubState() == LumoraStateCompare::SUB_COMMON; }));
    ASSERT_TRUE(settle());
    shoot("compare");
    tap(200, 185);
    ASSERT_TRUE(settle());
    shoot("compare_trophies");
    client->PopLumoraState(false);
    client->PopLumoraState(false);
    client->Update();

    auto* messages = new LumoraStateMessage(client.get());
    client->PushLumoraState(messages);
    messages->OnMenuItemClicked(LumoraStateMessage::ID_REFRESH);
    ASSERT_TRUE(settle());
    shoot("inbox");
    tap(200, 75);
    tap(200, 75);
    ASSERT_TRUE(settle());
    shoot("message");
    messages->OnMenuItemClicked(LumoraStateMessage::ID_REPLY);
    client->Update();
    shoot("reply");
    client->PopLumoraState(false);
    client->Update();

    LumoraState::m_gl_user->sendGetUserGameList(nullptr, 0, 0);
    ASSERT_TRUE(settle());
    client->PushLumoraState(new LumoraStateTrophy(client.get()));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(settle());
    shoot("trophy");
    client->PopLumoraState(false);
    client->Update();

    // A room of two, without a chat connection: lines of both, the other's
    // join line, and last a message of more than a thousand lines, which
    // scrolls the rows under the area's corners.
    const std::string room = "1-own@conference.localhost", second = "2-own@conference.localhost";
    auto* chat = new LumoraStateChat(client.get(), new lumora::KorvoChatRoom(nullptr, room.c_str(), "1-own", "own"));
    client->PushLumoraState(chat);
    const std::string own = chat->Tabs().OwnName(), other = served.nick();
    chat->OnChatRoomPresence(room.c_str(), own.c_str(), 1);
    chat->OnChatRoomPresence(room.c_str(), other.c_str(), 1);
    for (int i = 0; i < 3; ++i) {
        chat->OnChatRoomMessage(room.c_str(), other.c_str(), ("\\3\\" + served.chatLine()).c_str());
        chat->OnChatRoomMessage(room.c_str(), own.c_str(), ("\\1\\" + served.chatLine()).c_str());
    }
    chat->OnChatRoomMessage(room.c_str(), other.c_str(), served.thousandLines().c_str());
    ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_CHAT);
    shoot("chat");
    // Kicked out with a reason, then from a second room with a longer one.
    chat->OnChatRoomLost(room.c_str(), lumora::ROOM_KICKED, served.kickReason().c_str());
    ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_MESSAGE);
    shoot("kick");
    chat->AddChatRoom(new lumora::KorvoChatRoom(nullptr, second.c_str(), "2-own", "own"));
    chat->OnChatRoomLost(second.c_str(), lumora::ROOM_KICKED, served.longKickReason().c_str());
    ASSERT_EQ(chat->GetView(), LumoraStateChat::VIEW_MESSAGE);
    shoot("kick_long");
    client->PopLumoraState(false);
    client->Update();

    for (int i = 0; i < 27; ++i)
        menu->OnChatRoomInvitation("room@conference.localhost", "hubert@localhost", served.reason().c_str(), "",
                                   served.inviter().c_str());
    ASSERT_TRUE(settle());
    shoot("invitation");
}

TEST_F(StandinLongTexts, NothingIsDrawnOutsideTheTextsBoxes)
{
    ASSERT_TRUE(context.isCurrent()) << "the pictures need a GL ES 1.1 context";
    ASSERT_NO_FATAL_FAILURE(visitScreens(Served{false}));
    const std::map<std::string, Shot> shortShots = shots;
    saving = true;
    ASSERT_NO_FATAL_FAILURE(visitScreens(Served{true}));

    for (const auto& [screen, boxes] : textBoxes()) {
        ASSERT_EQ(shots.count(screen), 1u) << screen;
        const Shot& longShot = shots.at(screen);
        const Shot& shortShot = shortShots.at(screen);
        Shot marked = longShot;
        int outside = 0, changed = 0;
        std::string first;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 480; ++x) {
                if (longShot.at(x, y) == shortShot.at(x, y))
                    continue;
                ++changed;
                bool inBox = false;
                for (const Box& b : boxes)
                    inBox = inBox || b.has(x, y);
                if (inBox)
                    continue;
                if (outside++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
                marked.mark(x, y);
            }
        if (outside > 0)
            test::savePixels(test::TempDir::outputDir() + "/online_long_" + screen + "_outside.png", marked.rgba);
        EXPECT_EQ(outside, 0) << screen << ": " << outside << " pixels changed outside the boxes, the first at " << first;
        // The long values did reach the screen.
        EXPECT_GT(changed, 0) << screen;
    }

    // The rows stay on the chat's lines area: beside the text, where the
    // area's corners leave the backdrop showing, nothing changes.
    const Shot& chat = shots.at("chat");
    const Shot& shortChat = shortShots.at("chat");
    int onBackdrop = 0;
    for (int y = 72; y < 268; ++y)
        for (int x = 62; x < 382; ++x) {
            if (x == 85)
                x = 369;
            const std::uint32_t c = shortChat.at(x, y);
            const int light = int((c >> 16) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10;
            onBackdrop += light < 128 && chat.at(x, y) != c;
        }
    EXPECT_EQ(onBackdrop, 0) << "chat rows drawn over the backdrop beside the lines area";

    // The message's field and body boxes lie in the page's panel.
    CLumoraASprite* sprite = client->GetASprite(MENU_SPRITE);
    ASSERT_NE(sprite, nullptr);
    const Box panel = frameBox(*sprite, 127);
    for (int frame : {130, 131}) {
        const Box box = frameBox(*sprite, frame);
        EXPECT_TRUE(box.x >= panel.x && box.y >= panel.y && box.x + box.w <= panel.x + panel.w &&
                    box.y + box.h <= panel.y + panel.h)
            << "frame " << frame << " at " << box.x << "," << box.y << " " << box.w << "x" << box.h
            << " crosses the panel at " << panel.x << "," << panel.y << " " << panel.w << "x" << panel.h;
    }

    // The read rows' dates (rows 2 and 3) are as light as the unread ones'.
    const Shot& inbox = shots.at("inbox");
    auto lightest = [&](int row) {
        int most = 0;
        for (int y = 50 + 46 * row; y < 50 + 46 * (row + 1); ++y)
            for (int x = 375; x < 465; ++x) {
                const std::uint32_t c = inbox.at(x, y);
                most = std::max(most, int((c >> 16) * 3 + ((c >> 8) & 0xFF) * 6 + (c & 0xFF)) / 10);
            }
        return most;
    };
    for (int row : {1, 2})
        EXPECT_GE(lightest(row), 150) << "the date of read row " << row;
    EXPECT_GE(lightest(0), 150);
}

} // namespace
