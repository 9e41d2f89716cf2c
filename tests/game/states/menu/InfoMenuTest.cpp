// The information page: its three rows, the social link handed to the
// phone's browser, and the help and credits pages its rows open.

#include "InfoPagesFixture.h"

#include "common/text/LangMgr.h"
#include "states/menu/MSInfoMenu.h"

namespace {

using test::InfoPagesTest;

using test::MenuText;

TEST_F(InfoPagesTest, TheInfoPageOffersHelpTheSocialLinkAndTheCredits)
{
    openInfoPage();
    const CMenuState* info = page();
    EXPECT_EQ(info->m_pTitle, MenuText(276));
    ASSERT_EQ(info->m_nItems, 3);
    const int texts[] = {278, 277, 279};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(info->m_pItems[i].id, i);
        EXPECT_EQ(info->m_pItems[i].text, MenuText(texts[i]));
        EXPECT_EQ(info->m_pItems[i].flags, 0);
    }
    EXPECT_EQ(info->m_nFirstVisible, 0);
    EXPECT_EQ(info->m_nLastVisible, 2);
    // The link's row shows the social service's picture instead of its text;
    // every row has its highlight, and the back button is there.
    const std::vector<test::PaintedQuad> quads = drawFrame();
    EXPECT_FALSE(withTexture(quads, "data/2d/social_link.png").empty());
    EXPECT_FALSE(withTexture(quads, MENU_FONT_SHEET).empty());
    const std::vector<int> highlights = menuFrames(quads, {0, 4, 5});
    EXPECT_EQ(std::count(highlights.begin(), highlights.end(), 4), 3);
    EXPECT_EQ(std::count(highlights.begin(), highlights.end(), 0), 1) << "the back button";
    // The rows lie one under the other right of the middle.
    EXPECT_GT(info->m_pItems[1].hitRect.top, info->m_pItems[0].hitRect.top);
    EXPECT_GT(info->m_pItems[2].hitRect.top, info->m_pItems[1].hitRect.top);
    EXPECT_FLOAT_EQ((info->m_pItems[0].hitRect.left + info->m_pItems[0].hitRect.right) / 2, 791.0f);
}

TEST_F(InfoPagesTest, TheLinkRowHandsTheAddressToThePhonesBrowserAndStays)
{
    openFromInfoPage(LINK_ROW);
    EXPECT_EQ(pageName(), "MSInfoMenu");
    EXPECT_EQ(page()->m_nSelected, -1);
    const platform::PdlCall browser{"LaunchBrowser", 0, MSInfoMenu::SOCIAL_LINK};
    EXPECT_EQ(std::count(platform::pdlCalls().begin(), platform::pdlCalls().end(), browser), 1);
    EXPECT_EQ(std::string(MSInfoMenu::SOCIAL_LINK).rfind("https://", 0), 0u);
    // The rows stay, with no waiting animation instead of them.
    EXPECT_FALSE(withTexture(drawFrame(), "data/2d/social_link.png").empty());
}

TEST_F(InfoPagesTest, TheHelpAndCreditsRowsOpenTheirPagesAndTheBackButtonReturns)
{
    addHelpPictures();
    const struct
    {
        int row;
        const char* page;
    } cases[] = {{HELP_ROW, "MSHelpMenu"}, {CREDITS_ROW, "MSCreditsMenu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        openFromInfoPage(c.row);
        EXPECT_EQ(pageName(), c.page);
        EXPECT_EQ(g_gsMainMenu->GetMenuStateCount(), 3u);
        tap({35, 285});
        frames(2);
        EXPECT_EQ(pageName(), "MSInfoMenu");
        tap({35, 285});
        frames(2);
        EXPECT_EQ(pageName(), "MSMainMenu");
        SAFE_DELETE(GSManager::Instance());
    }
    EXPECT_TRUE(platform::pdlCalls().empty());
}

} // namespace
