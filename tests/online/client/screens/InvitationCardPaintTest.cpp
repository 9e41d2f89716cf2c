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

} // namespace
