// The screens' Back button as the sign-in page paints it with the generated
// packs, in each of the client's languages: its label lies beside the button,
// clear of the button's arrow, and over nothing else the page paints.

#include "client/app/CLumora.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/screens/LumoraStateLogin.h"
#include "client/ui/LumoraMenu.h"
#include "client/ui/LumoraMenuItem.h"

#include "online/client/app/TestClient.h"
#include "online/client/files/LumoraDataFolder.h"
#include "online/client/graphics/RecordingGraphics.h"

#include <gtest/gtest.h>

#include "common/text/LangMgr.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace back_label_paint {

// The game's languages the client has words of; Japanese reads English.
const int LANGUAGES[] = {LangMgr::LANG_EN, LangMgr::LANG_FR, LangMgr::LANG_IT, LangMgr::LANG_DE, LangMgr::LANG_ES};

bool sameRegion(const test::DrawnRegion& a, const test::DrawnRegion& b)
{
    return a.image == b.image && a.sx == b.sx && a.sy == b.sy && a.w == b.w && a.h == b.h && a.dx == b.dx
           && a.dy == b.dy;
}

bool overlaps(const test::DrawnRegion& a, const lumora::_TouchRect& r)
{
    return a.dx < r.x + r.width && r.x < a.dx + a.w && a.dy < r.y + r.height && r.y < a.dy + a.h;
}

lumora::_TouchRect boxOf(const test::DrawnRegion& r) { return lumora::_TouchRect::Of(r.dx, r.dy, r.w, r.h); }

std::string describe(const lumora::_TouchRect& r)
{
    return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

class BackLabelPaint : public testing::Test
{
protected:
    void SetUp() override { LumoraState::m_bAutoLogin = false; }
    void TearDown() override
    {
        client.reset();
        g_lmoResourcePath[0] = '\0';
    }

    // The sign-in page in the game's language, painted once more.
    std::vector<test::DrawnRegion> signInPage(int language)
    {
        client.reset();
        std::strcpy(g_lmoResourcePath, GAME_DIR "/");
        client = std::make_unique<test::TestClient>();
        client->SetLanguageIndex(CLumora::LanguageIndexForGame(language));
        client->Update();
        return paint();
    }

    std::vector<test::DrawnRegion> paint()
    {
        client->Graphics()->regions.clear();
        client->Update();
        return client->Graphics()->regions;
    }

    test::LumoraDataFolder folder;
    std::unique_ptr<test::TestClient> client;
};

TEST_F(BackLabelPaint, TheSignInPagesBackLabelLiesBesideItsArrowAndOverNothingElse)
{
    std::vector<std::string> labels;
    for (int language : LANGUAGES) {
        SCOPED_TRACE("language " + std::to_string(language));
        const std::vector<test::DrawnRegion> page = signInPage(language);
        auto* login = static_cast<LumoraStateLogin*>(client->GetCurState());
        ASSERT_EQ(login->State(), LumoraState::STATE_LOGIN);
        LumoraMenuItem* back = login->GetMenu()->GetItem(0);
        ASSERT_EQ(back->GetId(), LumoraState::ID_BACK);
        const std::string label = back->GetTitle();
        ASSERT_FALSE(label.empty());
        labels.push_back(label);

        // The label's glyphs: what the page paints with it and not without.
        back->SetTitle("");
        std::vector<test::DrawnRegion> without = paint();
        back->SetTitle(label.c_str());
        std::vector<test::DrawnRegion> glyphs, rest;
        for (const test::DrawnRegion& r : page) {
            const auto same = std::find_if(without.begin(), without.end(),
                                           [&r](const test::DrawnRegion& w) { return sameRegion(r, w); });
            if (same == without.end()) {
                glyphs.push_back(r);
            } else {
                rest.push_back(r);
                without.erase(same);
            }
        }
        ASSERT_GE(glyphs.size(), label.size() / 2) << label;

        // The button's own picture holds its arrow; the page's backdrop, its
        // bands across the screen and its field panels lie under everything.
        const lumora::_TouchRect button = back->GetRect();
        for (const test::DrawnRegion& glyph : glyphs) {
            EXPECT_FALSE(overlaps(glyph, button)) << label << ": a letter at " << describe(boxOf(glyph))
                                                  << " over the button at " << describe(button);
            EXPECT_GE(glyph.dx, 0);
            EXPECT_LE(glyph.dy + glyph.h, 320);
            for (const test::DrawnRegion& other : rest) {
                if (other.w >= 480 || other.w * other.h > 480 * 320 / 4)
                    continue;
                EXPECT_FALSE(overlaps(glyph, boxOf(other)))
                    << label << ": a letter at " << describe(boxOf(glyph)) << " over what lies at "
                    << describe(boxOf(other));
            }
        }
    }
    // Each language its own word.
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(std::unique(labels.begin(), labels.end()) - labels.begin(), std::end(LANGUAGES) - std::begin(LANGUAGES));
}

} // namespace back_label_paint
