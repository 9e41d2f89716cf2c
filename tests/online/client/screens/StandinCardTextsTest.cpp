// The trophy card's figure and description, and the news panel's title,
// with the generated packs against the stand-in service: painted on a
// recording renderer, where the figure's glyphs and the description's lie;
// and through GL, pictures of both left in the tests' output folder, with a
// news title of any length shown as its start is.

#include "client/app/CLumora.h"
#include "client/graphics/CGLImage.h"
#include "client/graphics/CLumoraFont.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateMenu.h"
#include "client/screens/LumoraStateTrophy.h"
#include "client/session/AdvertReader.h"

#include "engine/video/GLESContext.h"
#include "online/client/app/TestClient.h"
#include "online/client/graphics/SavedWindow.h"
#include "online/client/screens/ClientFrames.h"
#include "online/services/KorvoClock.h"
#include "online/services/KorvoStandin.h"

#include "services/korvo/KorvoLogin.h"
#include "services/korvo/KorvoMessage.h"
#include "services/korvo/KorvoUser.h"
#include "services/korvo/KorvoUserFriend.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

// Named: the test sources are built together, and others have a kHost and a Box.
namespace card_texts {

const char* const kHost = "127.0.0.73";

// One game's trophies as the service lists them, bob owning all of them:
// the records the cards were seen to fail with, a short one and the
// longest figure and description a record carries.
struct Trophy
{
    const char* name;
    std::string description;
    std::string value;
};
const std::vector<Trophy>& trophies()
{
    static const std::vector<Trophy> list = {
        {"Speed Demon", "Finish three races in a row without hitting a single rock or reel.", "150"},
        {"Bubble Hunter", "Collect fifty bubbles in one race.", "2000"},
        {"Win", "Win.", "5"},
        {"Marathon", std::string(40, 'W') + " " + std::string(40, 'W') + " " + std::string(45, 'W'), "2147483647"},
    };
    return list;
}

std::string store()
{
    std::string listed, owned;
    for (size_t i = 0; i < trophies().size(); ++i) {
        const Trophy& t = trophies()[i];
        const std::string id = std::to_string(11 + i);
        listed += std::string(i ? ", " : "") + "[\"" + id + "\", \"" + t.name + "\", \"" + t.description + "\", \"" +
                  t.value + "\", \"x\"]";
        owned += std::string(i ? ", " : "") + "\"" + id + "\"";
    }
    return "{\"games\": [[\"1\", \"Vuz\", \"5\"]], \"game_trophies\": {\"1\": [" + listed +
           "]}, \"won_trophies\": {\"bob\": {\"1\": [" + owned + "]}}}";
}

// A picture box: left, top, right, bottom.
struct Box
{
    int left, top, right, bottom;
    bool meets(const Box& o) const { return left < o.right && o.left < right && top < o.bottom && o.top < bottom; }
};

// The client signed in as bob, the stand-in serving his one game.
template <typename Client>
class CardTexts : public testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directory("Lumora_Data");
        std::ofstream(folder.path("store.json")) << store();
        ASSERT_TRUE(standin.start({"--host", kHost, "--store", folder.path("store.json")}));
        LumoraState::m_bAutoLogin = false;
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client = makeClient();
        client->Update();
        ASSERT_NE(client->GetFont(3), nullptr) << "the generated font pack is read";
        test::serviceSignedInAsBob();
    }
    void TearDown() override
    {
        client.reset();
        g_lmoResourcePath[0] = '\0';
    }
    virtual std::unique_ptr<Client> makeClient() = 0;

    bool frames(const std::function<bool()>& done) { return test::clientFramesUntil(*client, done); }

    LumoraStateTrophy* openCabinet()
    {
        LumoraState::m_gl_user->RegisterObserver(nullptr);
        const std::string games = "f|63|r|s|1^Vuz^5";
        LumoraState::m_gl_user->TakeReply(games.c_str(), static_cast<int>(games.size()));
        auto* cabinet = new LumoraStateTrophy(client.get());
        client->PushLumoraState(cabinet);
        EXPECT_TRUE(frames([&] { return cabinet->IsLoadingDone(); })) << "the cabinet loads its lists";
        return cabinet;
    }

    // A tap on the grid's cell of the trophy.
    static void select(LumoraStateTrophy& cabinet, int index)
    {
        const int x = 90 + (index % LumoraStateTrophy::GRID_COLUMNS) * LumoraStateTrophy::GRID_CELL + 30;
        const int y = 130 + (index / LumoraStateTrophy::GRID_COLUMNS) * LumoraStateTrophy::GRID_CELL + 30;
        cabinet.HandleEvent(test::touchAt(lumora::_event::TYPE_PRESS, x, y));
        cabinet.HandleEvent(test::touchAt(lumora::_event::TYPE_RELEASE, x, y));
    }

    test::KorvoClock clock{100000};
    test::KorvoServiceFolder folder{std::string("GGI: 42\nKorvoURL: http://") + kHost +
                                    "/korvo/api.php\nKVPHPVerNo: 1.0\n"};
    test::KorvoStandin standin{folder.path(".")};
    std::unique_ptr<Client> client;
};

class StandinTrophyCardLayout : public CardTexts<test::TestClient>
{
protected:
    std::unique_ptr<test::TestClient> makeClient() override { return std::make_unique<test::TestClient>(); }

    // The boxes of the glyphs of the last paint that are the text's in the
    // font and lie within the rows top..bottom: the fonts share one picture,
    // so a glyph is told by its place in it.
    std::vector<Box> glyphs(int font, const std::string& text, int top, int bottom) const
    {
        test::RecordingGraphics probe;
        client->GetFont(font)->DrawString(&probe, text.c_str(), 0, 0, 0);
        std::set<std::tuple<lumora::CLumoraImage*, int, int, int, int>> sources;
        for (const test::DrawnRegion& glyph : probe.regions)
            sources.insert({glyph.image, glyph.sx, glyph.sy, glyph.w, glyph.h});
        std::vector<Box> found;
        for (const test::DrawnRegion& r : client->Graphics()->regions)
            if (r.dy >= top && r.dy < bottom && sources.count({r.image, r.sx, r.sy, r.w, r.h}))
                found.push_back(Box{r.dx, r.dy, r.dx + r.w, r.dy + r.h});
        return found;
    }
};

// The centre card with each trophy selected: no glyph of the description
// meets one of the figure's, whichever of its two fonts the figure takes;
// the figure is drawn whole, and an ordinary description shows every one of
// its letters.
TEST_F(StandinTrophyCardLayout, TheFiguresGlyphsNeverMeetTheDescriptions)
{
    LumoraStateTrophy* cabinet = openCabinet();
    ASSERT_NE(cabinet, nullptr);
    const int kDescriptionFont = 3, kFigureFont = 13, kSmallFigureFont = 12;
    // The rows between the trophy's name line and the grid; the score row above is left out.
    const int top = 60, bottom = 140;
    for (size_t i = 0; i < trophies().size(); ++i) {
        const Trophy& t = trophies()[i];
        SCOPED_TRACE(t.name);
        select(*cabinet, static_cast<int>(i));
        ASSERT_EQ(cabinet->GetSelectedTrophy(0), static_cast<int>(i));
        client->Graphics()->regions.clear();
        client->Update();

        std::vector<Box> figure = glyphs(kFigureFont, t.value, top, bottom);
        if (figure.empty())
            figure = glyphs(kSmallFigureFont, t.value, top, bottom);
        EXPECT_EQ(figure.size(), t.value.size()) << "every digit of the figure is drawn";
        const std::vector<Box> description = glyphs(kDescriptionFont, t.description + ".", top, bottom);
        ASSERT_FALSE(description.empty());
        int met = 0;
        for (const Box& d : description)
            for (const Box& f : figure)
                met += d.meets(f);
        EXPECT_EQ(met, 0) << "description glyphs under the figure";
        if (t.description.size() < 80) {
            size_t letters = 0;
            for (char c : t.description)
                letters += c != ' ';
            EXPECT_GE(description.size(), letters) << "the whole description is shown";
        }
    }
}

class StandinCardTextPictures : public CardTexts<CLumora>
{
protected:
    std::unique_ptr<CLumora> makeClient() override
    {
        return std::make_unique<CLumora>(nullptr, nullptr, nullptr, 0, nullptr, false);
    }
    std::vector<std::uint8_t> shoot(const std::string& name)
    {
        client->Update();
        std::vector<std::uint8_t> pixels = test::readWindow();
        test::savePixels(test::TempDir::outputDir() + "/online_" + name + ".png", pixels);
        return pixels;
    }

    test::GLESContext context{test::kWindowWidth, test::kWindowHeight};
};

// One picture of the card for each of the two records seen to fail, and
// the menu with a news title of more than a thousand bytes, which shows as
// its first 127 bytes do, and not as an empty panel.
TEST_F(StandinCardTextPictures, TheTrophyCardsAndTheNewsPanelWithALongTitle)
{
    ASSERT_TRUE(context.isCurrent()) << "the pictures need a GL ES 1.1 context";
    LumoraStateTrophy* cabinet = openCabinet();
    ASSERT_NE(cabinet, nullptr);
    shoot("trophy_card_speed");
    select(*cabinet, 1);
    shoot("trophy_card_bubbles");
    client->PopLumoraState(false);
    client->Update();

    std::string title;
    while (title.size() < 1200)
        title += "New levels in the salt desert: ride the cows and race the wind. ";
    const auto menuWith = [&](const std::string& shown, const std::string& name) {
        AdvertReader::Fill(client->GetAdvert(), ("<rss><item><title>" + shown +
                                                 "</title><description>d</description><times>3</times></item></rss>")
                                                    .c_str());
        auto* menu = new LumoraStateMenu(client.get());
        client->PushLumoraState(menu);
        EXPECT_TRUE(frames([] { return !LumoraState::m_gl_user->IsBusy() && !LumoraState::m_gl_message->IsBusy() &&
                                       !LumoraState::m_gl_userFriend->IsBusy(); }));
        std::vector<std::uint8_t> pixels = shoot(name);
        client->PopLumoraState(false);
        client->Update();
        return pixels;
    };
    const std::vector<std::uint8_t> longTitle = menuWith(title, "news_long_title");
    const std::vector<std::uint8_t> itsStart = menuWith(title.substr(0, 127), "news_title_start");
    const std::vector<std::uint8_t> none = menuWith("", "news_no_title");
    // Only the panel is compared: the rest of the menu moves with the clock.
    const auto panel = [](const std::vector<std::uint8_t>& pixels) {
        std::vector<std::uint8_t> rows;
        // The landscape panel {193, 203, 285, 70} on the portrait window.
        for (int x = 193; x < 478; ++x)
            for (int y = 203; y < 273; ++y) {
                const size_t at = (size_t(test::kWindowHeight - 1 - x) * test::kWindowWidth +
                                   size_t(test::kWindowWidth - 1 - y)) * 4;
                rows.insert(rows.end(), pixels.begin() + static_cast<long>(at), pixels.begin() + static_cast<long>(at) + 4);
            }
        return rows;
    };
    EXPECT_TRUE(panel(longTitle) == panel(itsStart)) << "a long title shows as its start";
    EXPECT_FALSE(panel(longTitle) == panel(none)) << "a long title is not an empty panel";
}

} // namespace card_texts
