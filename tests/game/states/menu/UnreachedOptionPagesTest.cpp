// The two option pages no page opens: the options page whose first row
// leads to the sound page, and the controls page that any touch or the
// whip key leaves (the device's back key has no key of the keyboard).

#include "OptionPagesFixture.h"

#include "states/menu/MSControlsMenu.h"
#include "states/menu/MSNewOptionMenu.h"

namespace {

using test::OptionPagesTest;

TEST_F(OptionPagesTest, TheOptionsPagesFirstRowOpensTheSoundPage)
{
    inMainMenu();
    MSNewOptionMenu* page = open<MSNewOptionMenu>();
    ASSERT_EQ(page->m_nItems, 2);
    EXPECT_EQ(page->m_pTitle, LangMgr::GetString(LangMgr::TEXT_MENU, 68));
    EXPECT_EQ(std::wstring(page->m_pItems[0].text), L"SOUND");
    EXPECT_EQ(std::wstring(page->m_pItems[1].text), L"LANGUAGES");
    page->DoAction(MSNewOptionMenu::ITEM_LANGUAGES, 0);
    EXPECT_EQ(topName(), "MSNewOptionMenu");
    page->DoAction(MSNewOptionMenu::ITEM_SOUND, 0);
    EXPECT_EQ(topName(), "MSOptionMenu");
}

TEST_F(OptionPagesTest, TheControlsPageIsLeftByATouchOrTheWhipKey)
{
    const struct
    {
        const char* what;
        int key; // -1: a touch
        bool leaves;
    } cases[] = {{"a touch", -1, true}, {"the whip key", test::RAW_WHIP, true}, {"the jump key", test::RAW_JUMP, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        inMainMenu();
        open<MSControlsMenu>();
        if (c.key < 0) {
            fingerAt(240, 160);
            mouse().PressButton(0);
        } else {
            keys().PressKey(static_cast<unsigned char>(c.key));
        }
        frame();
        frame();
        mouse().ReleaseButton(0);
        if (c.key >= 0)
            keys().ReleaseKey(static_cast<unsigned char>(c.key));
        frame();
        EXPECT_EQ(topName(), c.leaves ? "MSMainMenu" : "MSControlsMenu");
        EXPECT_EQ(played("SFX/WORMHOP2"), c.leaves ? 1 : 0);
        SAFE_DELETE(GSManager::Instance());
    }
}

} // namespace
