// The how-to-play page that no page opens: its four pages turned with left
// and right, wrapping round, and the whip key and the dialog's OK leaving it.

#include "InfoPagesFixture.h"

#include "common/text/LangMgr.h"
#include "states/menu/MSHowToPlayMenu.h"
#include "states/tqDialogBox.h"

namespace {

using test::InfoPagesTest;

// Opens the page by pushing it straight on the main menu, then drives it with raw key presses and
// reads its page number, its dialog and the name of the page on top. The menu has to be entered
// before the push, because that is what the page is pushed on.
class HowToPlay : public InfoPagesTest
{
protected:
    void open()
    {
        enterMenu();
        Page = new MSHowToPlayMenu();
        g_gsMainMenu->PushState(Page);
    }

    // Press and release each get a frame of their own, so the page sees the key go down and then
    // up.
    void pressKey(unsigned char raw)
    {
        keys().PressKey(raw);
        frame();
        keys().ReleaseKey(raw);
        frame();
    }

    MSHowToPlayMenu* Page = nullptr;
};

TEST_F(HowToPlay, LeftAndRightTurnTheFourPagesRound)
{
    open();
    ASSERT_NE(Page->m_pDialog, nullptr);
    EXPECT_EQ(Page->m_pTitle, LangMgr::GetString(LangMgr::TEXT_MENU, 69));
    EXPECT_EQ(Page->m_pDialog->m_text, vuz::core::stringw(L"1 / 4"));
    // From page 0, left wraps to 3 and then gives 2; right gives 3, wraps to 0 and ends on 1,
    // which the dialog shows as 2 / 4.
    const struct
    {
        unsigned char key;
        int page;
    } steps[] = {{test::RAW_LEFT, 3}, {test::RAW_LEFT, 2}, {test::RAW_RIGHT, 3}, {test::RAW_RIGHT, 0},
                 {test::RAW_RIGHT, 1}};
    for (const auto& step : steps) {
        pressKey(step.key);
        EXPECT_EQ(Page->m_nPage, step.page);
    }
    EXPECT_EQ(Page->m_pDialog->m_text, vuz::core::stringw(L"2 / 4"));
    EXPECT_TRUE(Page->m_pDialog->IsShow());
    EXPECT_EQ(pageName(), "MSHowToPlayMenu");
    EXPECT_FALSE(withTexture(drawFrame(), MENU_SHEET).empty()) << "the dialog's button";
}

TEST_F(HowToPlay, TheWhipKeyOrTheDialogsAnswerLeaves)
{
    for (unsigned char key : {test::RAW_WHIP, test::RAW_JUMP}) {
        SCOPED_TRACE(int(key));
        open();
        pressKey(key);
        EXPECT_EQ(pageName(), "MSMainMenu");
        // Deleting the manager lets the next key start from a newly entered menu.
        SAFE_DELETE(GSManager::Instance());
    }
}

} // namespace
