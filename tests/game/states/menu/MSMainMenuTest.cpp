// The main page: its rows with and without a saved game, the information and
// online buttons, and the pages its rows open.

#include "game/states/MainMenuFixture.h"

#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/menu/MSDialogCleanGameData.h"
#include "states/menu/MSDialogConfirm.h"
#include "states/menu/MSLevelSelectMenu.h"
#include "states/menu/MSNewSettingMenu.h"
#include "states/menu/MenuLayout.h"
#include "states/tqDialogBox.h"

#include <vector>

namespace {

using test::MainMenuTest;

using test::MenuText;

// The texts of the rows shown, top to bottom, and the distance between the
// tops of the first two.
struct Rows
{
    std::vector<const wchar_t*> texts;
    float step;
};

Rows ShownRows()
{
    Rows rows{{}, 0.0f};
    const CMenuState* p = g_gsMainMenu->GetCurrentMenuState();
    std::vector<float> tops;
    for (int i = p->m_nFirstVisible; i <= p->m_nLastVisible; ++i) {
        if (p->m_pItems[i].IsHidden())
            continue;
        rows.texts.push_back(p->m_pItems[i].text);
        tops.push_back(p->m_pItems[i].hitRect.top);
    }
    if (tops.size() > 1)
        rows.step = tops[1] - tops[0];
    return rows;
}

float RowHeight()
{
    return static_cast<float>(FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU)->GetDefaultCharHeight());
}

TEST_F(MainMenuTest, TheRowsShowContinueOnlyWithASavedGame)
{
    const struct
    {
        const char* name;
        bool saved;
        bool unlockAll;
        std::vector<int> texts;
        // The gap in the layout's, as short windows spread it.
        float gapFactor;
    } cases[] = {
        {"no saved game", false, false, {53, 71}, 1.5f},
        {"a saved game", true, false, {54, 53, 71}, 1.2f},
        {"every level unlocked", false, true, {54, 53, 71}, 1.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withSavedGame(c.saved);
        g_bUnlockAllLevel = c.unlockAll;
        enterMenu();
        drawFrame();
        const Rows rows = ShownRows();
        std::vector<const wchar_t*> expected;
        for (int id : c.texts)
            expected.push_back(MenuText(id));
        EXPECT_EQ(rows.texts, expected);
        EXPECT_FLOAT_EQ(rows.step, RowHeight() + static_cast<int>(MM_MAINMENU_ITEM_VGAP * c.gapFactor));
        SAFE_DELETE(GSManager::Instance());
    }
}

// A layout without the key reads 0: the page shows every item.
TEST_F(MainMenuTest, AMissingWindowSizeShowsEveryItem)
{
    const int saved = MM_MAINMENU_MAX_VISIBLE;
    MM_MAINMENU_MAX_VISIBLE = 0;
    withSavedGame(true);
    enterMenu();
    drawFrame();
    EXPECT_EQ(ShownRows().texts.size(), 3u);
    MM_MAINMENU_MAX_VISIBLE = saved;
}

// The information button opens its page; the choice its release began is
// dropped, so coming back fires no row, not even the continue row.
TEST_F(MainMenuTest, TheInformationButtonOpensItsPageAndComingBackFiresNothing)
{
    withSavedGame(true);
    enterMenu();
    drawFrame();
    tap(ON_INFO);
    ASSERT_EQ(pageName(), "MSInfoMenu");
    frames(3);
    tap(ON_INFO); // the back button's corner of the information page
    frames(2);
    ASSERT_EQ(pageName(), "MSMainMenu");
    EXPECT_EQ(page()->m_bActionPending, 0);
    frames(30);
    EXPECT_EQ(pageName(), "MSMainMenu");
    EXPECT_EQ(g_gsMainMenu->GetMenuStateCount(), 1u);
    EXPECT_EQ(stateId(), GSManager::GS_MAIN_MENU);
}

// The online button leaves for the online client even while a row is
// pressed; when the client ends a fresh menu starts, black at first.
TEST_F(MainMenuTest, TheOnlineButtonGoesToTheClientAndBackToAFreshMenu)
{
    withSavedGame(true);
    enterMenu();
    drawFrame();
    press(onRow(1));
    ASSERT_EQ(page()->m_nSelected, 1);
    release(ON_ONLINE);
    EXPECT_EQ(stateId(), GSManager::GS_LUMORA);
    EXPECT_EQ(g_gsMainMenu, nullptr);
    frames(2);
    EXPECT_EQ(stateId(), GSManager::GS_LUMORA);
    s_clientEnded = true;
    frame();
    ASSERT_EQ(stateId(), GSManager::GS_MAIN_MENU);
    EXPECT_EQ(pageName(), "MSMainMenu");
    EXPECT_EQ(g_gsMainMenu->GetMenuStateCount(), 1u);
    EXPECT_EQ(GSMainMenu::m_nLoadingStep, 0);
    EXPECT_EQ(drawFrame().size(), 1u) << "the black first frame";
}

TEST_F(MainMenuTest, TheButtonsShowPressedWhileAFingerIsOnThem)
{
    const struct
    {
        const char* name;
        Point finger;
        int info, online;
    } cases[] = {{"no finger", {240, 160}, 2, 29}, {"on information", ON_INFO, 3, 29}, {"on online", ON_ONLINE, 2, 30}};
    enterMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fingerAt(c.finger.x, c.finger.y);
        if (c.finger.x != 240)
            mouse().PressButton(0);
        nextFrame();
        std::vector<int> shown;
        for (const test::PaintedQuad& quad : withTexture(drawFrame(), MENU_SHEET)) {
            const int frame = menuFrameOf(quad, {2, 3, 29, 30});
            if (frame >= 0)
                shown.push_back(frame);
        }
        EXPECT_EQ(shown, (std::vector<int>{c.info, c.online}));
        mouse().ReleaseButton(0);
        nextFrame();
        nextFrame();
    }
}

// ---- the rows' pages

TEST_F(MainMenuTest, NewGameWithoutProgressOpensTheDifficultyPage)
{
    enterMenu();
    chooseRow(1);
    EXPECT_EQ(pageName(), "MSDifficultySelectMenu");
    EXPECT_EQ(g_gsMainMenu->GetMenuStateCount(), 2u);
}

TEST_F(MainMenuTest, NewGameWithProgressAsksBeforeErasingIt)
{
    withSavedGame(true);
    enterMenu();
    chooseRow(1);
    ASSERT_EQ(pageName(), "MSDialogCleanGameData");
    const MSDialogConfirm* question = static_cast<const MSDialogConfirm*>(page());
    ASSERT_NE(question->m_pDialog, nullptr);
    EXPECT_EQ(question->m_pDialog->m_title, vuz::core::stringw(MenuText(92)));
    EXPECT_EQ(question->m_pDialog->m_text, vuz::core::stringw(MenuText(93)));
}

TEST_F(MainMenuTest, TheAnswerToTheQuestionLeadsOnOrBack)
{
    const struct
    {
        const char* name;
        int answer;
        const char* page;
        unsigned pages;
        bool saved;
    } cases[] = {{"yes", MSDialogConfirm::RESULT_YES, "MSDifficultySelectMenu", 2, false},
                 {"no", MSDialogConfirm::RESULT_NO, "MSMainMenu", 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withSavedGame(true);
        enterMenu();
        chooseRow(1);
        ASSERT_EQ(pageName(), "MSDialogCleanGameData");
        page()->DoAction(c.answer, -1);
        frames(2);
        EXPECT_EQ(pageName(), c.page);
        EXPECT_EQ(g_gsMainMenu->GetMenuStateCount(), c.pages);
        EXPECT_EQ(Game::HasSaveGameData(), c.saved);
        SAFE_DELETE(GSManager::Instance());
    }
}

TEST_F(MainMenuTest, TheOtherRowsOpenTheirPages)
{
    // The level selection answers its base's class name.
    const struct
    {
        int item;
        const char* name;
        bool (*isPage)(const CMenuState*);
    } cases[] = {
        {0, "level selection",
         [](const CMenuState* p) { return dynamic_cast<const MSLevelSelectMenu*>(p) != nullptr; }},
        {2, "settings", [](const CMenuState* p) { return dynamic_cast<const MSNewSettingMenu*>(p) != nullptr; }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        withSavedGame(true);
        enterMenu();
        chooseRow(c.item);
        EXPECT_TRUE(c.isPage(page())) << pageName();
        EXPECT_EQ(g_gsMainMenu->GetMenuStateCount(), 2u);
        SAFE_DELETE(GSManager::Instance());
    }
}

// The settings page, until it is built out, leaves by its back button.
TEST_F(MainMenuTest, TheSettingsPageLeavesByItsBackButton)
{
    enterMenu();
    chooseRow(2);
    ASSERT_EQ(pageName(), "MSNewSettingMenu");
    EXPECT_EQ(page()->m_pTitle, MenuText(71));
    tap(ON_INFO);
    frames(2);
    EXPECT_EQ(pageName(), "MSMainMenu");
    EXPECT_EQ(g_gsMainMenu->GetMenuStateCount(), 1u);
}

} // namespace
