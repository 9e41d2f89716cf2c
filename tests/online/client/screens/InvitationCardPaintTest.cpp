// The invitation card with the generated packs, painted on a recording
// renderer: where its label and the inviter's name land.

#include "client/graphics/CLumoraFont.h"
#include "client/resource/CLumoraRawFile.h"
#include "client/screens/LumoraStateChatInvitation.h"
#include "client/screens/ScreenBasics.h"

#include "online/client/app/TestClient.h"
#include "online/client/files/LumoraDataFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace {

class InvitationCardPaint : public testing::Test
{
protected:
    void SetUp() override
    {
        LumoraState::m_bAutoLogin = false;
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client = std::make_unique<test::TestClient>();
        client->Update();
    }
    void TearDown() override
    {
        client.reset();
        g_lmoResourcePath[0] = '\0';
    }

    // The left and right edges of the text's glyphs in the font, as the last
    // paint drew them: the fonts share one picture, so a glyph is told by
    // its place in it.
    std::pair<int, int> span(int font, const char* text) const
    {
        test::RecordingGraphics probe;
        client->GetFont(font)->DrawString(&probe, text, 0, 0, 0);
        int left = INT_MAX, right = INT_MIN;
        for (const test::DrawnRegion& r : client->Graphics()->regions)
            for (const test::DrawnRegion& glyph : probe.regions)
                if (r.image == glyph.image && r.sx == glyph.sx && r.sy == glyph.sy && r.w == glyph.w) {
                    left = std::min(left, r.dx);
                    right = std::max(right, r.dx + r.w);
                }
        return {left, right};
    }

    test::LumoraDataFolder folder;
    std::unique_ptr<test::TestClient> client;
};

TEST_F(InvitationCardPaint, TheInvitersNameFollowsTheFromLabelWithAGap)
{
    const int kFromFont = 3, kNameFont = 12;
    ASSERT_NE(client->GetFont(kFromFont), nullptr);
    auto* card = new LumoraStateChatInvitation(client.get(), nullptr);
    client->PushLumoraState(card);
    for (const char* name : {"Xq", "Hubert Blaine Wolfeschlegelsteinhausenbergerdorff"}) {
        card->PushInvitation("room@conference.localhost", name, "hi", "al@localhost");
        client->Graphics()->regions.clear();
        card->Paint();
        const auto from = span(kFromFont, text(40)), shown = span(kNameFont, name);
        ASSERT_LT(from.first, from.second) << name;
        ASSERT_LT(shown.first, shown.second) << name;
        EXPECT_GE(shown.first, from.second + 3) << name;
        // The name ends where the card's name field ends.
        EXPECT_LE(shown.second, 204 + 165) << name;
    }
}

// The card's label, "Chat invitation #" and its count (or the game's), in
// every language of the client's tables and with one or fifty waiting: it is
// drawn whole, in one of the client's fonts, inside the card's header right
// of the avatar.
TEST_F(InvitationCardPaint, TheLabelIsDrawnWholeInTheHeaderInEveryLanguage)
{
    // The header (frame 103) and the avatar's right edge.
    const int kHeaderTop = 76, kHeaderBottom = 112, kHeaderRight = 96 + 288, kAvatarRight = 118 + 45;
    const auto glyphs = [](const std::vector<test::DrawnRegion>& regions, lumora::CLumoraImage* image) {
        std::vector<test::DrawnRegion> row;
        for (const test::DrawnRegion& r : regions)
            if (r.image == image && r.dy + r.h / 2 >= kHeaderTop && r.dy + r.h / 2 <= kHeaderBottom)
                row.push_back(r);
        std::sort(row.begin(), row.end(), [](const auto& a, const auto& b) { return a.dx < b.dx; });
        return row;
    };
    const auto sameGlyphs = [](const std::vector<test::DrawnRegion>& a, const std::vector<test::DrawnRegion>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return x.sx == y.sx && x.sy == y.sy && x.w == y.w && x.h == y.h;
               });
    };
    lumora::CLumoraImage* fontImage = client->GetFont(0)->GetImage();
    ASSERT_NE(fontImage, nullptr);
    for (int language = 0; language < 6; ++language) {
        client->SetLanguageIndex(language);
        for (const char* room : {"room@conference.localhost", "-gameinv-carol"}) {
            for (const int count : {1, 50}) {
                auto* card = new LumoraStateChatInvitation(client.get(), nullptr);
                client->PushLumoraState(card);
                for (int i = 0; i < count; ++i)
                    ASSERT_TRUE(card->PushInvitation(room, "carol", "hi", "carol@localhost"));
                const std::string title = card->Title();
                SCOPED_TRACE(title);
                ASSERT_EQ(title.find('?'), std::string::npos) << "the table's words";
                client->Graphics()->regions.clear();
                card->Paint();
                const std::vector<test::DrawnRegion> drawn = glyphs(client->Graphics()->regions, fontImage);
                ASSERT_FALSE(drawn.empty());
                EXPECT_GE(drawn.front().dx, kAvatarRight);
                EXPECT_LE(drawn.back().dx + drawn.back().w, kHeaderRight);
                bool whole = false;
                for (int font = 0; font < CLumora::FONT_COUNT && !whole; ++font) {
                    test::RecordingGraphics probe;
                    // Away from the probe's left edge, which would clip a glyph.
                    client->GetFont(font)->DrawString(&probe, title.c_str(), 100, (kHeaderTop + kHeaderBottom) / 2, 0);
                    whole = sameGlyphs(drawn, glyphs(probe.regions, fontImage));
                }
                EXPECT_TRUE(whole) << "drawn cut, or in pieces";
                client->PopLumoraState(false);
                client->Update();
            }
        }
    }
}

} // namespace
