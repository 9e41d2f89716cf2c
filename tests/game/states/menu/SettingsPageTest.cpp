// The settings page: the banner switch with its counter, its texts and its
// pressed look, the rows to the three option pages in both owners, and the
// banner flag saved on leaving.

#include "OptionPagesFixture.h"

#include "states/menu/MSNewSettingMenu.h"
#include "states/menu/MenuLayout.h"

namespace {

using test::OptionPagesTest;

// A logic point on the switch, and one beside it.
const int ON_TOGGLE_X = 300;
const int ON_TOGGLE_Y = 75;

class SettingsPage : public OptionPagesTest
{
protected:
    // What one drawing of the page shows of the switch: its frame, and
    // whether its state's text is there.
    struct Shown
    {
        int toggleFrame;
        int stateLetters;
    };

    Shown drawn(const MSNewSettingMenu& page)
    {
        const std::vector<test::PaintedQuad> quads = drawFrame();
        Shown shown{-1, 0};
        for (const test::PaintedQuad& quad : withTexture(quads, MENU_SHEET)) {
            const int frame = menuFrameOf(quad, {MSNewSettingMenu::TOGGLE_FRAME, MSNewSettingMenu::TOGGLE_PRESSED_FRAME});
            if (frame >= 0)
                shown.toggleFrame = frame;
        }
        // The text is centred 150 right of the switch's x on the banner row.
        const float centre = static_cast<float>(page.m_nToggleX + 150);
        for (const test::PaintedQuad& quad : withTexture(quads, MENU_FONT_SHEET))
            if (std::fabs(quad.centreX() - centre) < 60 && quad.top() >= MM_OPTION_ITEM_Y - 10
                && quad.bottom() <= MM_OPTION_ITEM_Y + 60)
                ++shown.stateLetters;
        return shown;
    }
};

TEST_F(SettingsPage, ARunOfTapsOnTheSwitchTogglesOnceAndCountsDown)
{
    inMainMenu();
    MSNewSettingMenu* page = open<MSNewSettingMenu>();
    EXPECT_EQ(page->m_nToggleCounter, -1);
    EXPECT_EQ(page->m_nToggleX, MM_OPTION_ITEM_X);
    Shown idle = drawn(*page);
    EXPECT_EQ(idle.toggleFrame, MSNewSettingMenu::TOGGLE_FRAME);
    EXPECT_EQ(idle.stateLetters, 2) << "ON";

    tapAt(ON_TOGGLE_X, ON_TOGGLE_Y);
    EXPECT_FALSE(IsBannerMessageEnabled());
    EXPECT_EQ(platform::pdlCalls().back(), (platform::PdlCall{"BannerMessagesEnable", 0, ""}));
    EXPECT_EQ(Played, (std::vector<std::string>{"SFX/BROWSE", "SFX/WORMHOP2"}));
    ASSERT_EQ(page->m_nToggleCounter, 9);

    // Counter 9 to 7: the text hidden; 9 and 8: pressed.
    const Shown expected[] = {{13, 0}, {13, 0}, {12, 0}, {12, 3}, {12, 3}};
    for (int counter = 9; counter >= 5; --counter) {
        SCOPED_TRACE(counter);
        ASSERT_EQ(page->m_nToggleCounter, counter);
        const Shown shown = drawn(*page);
        EXPECT_EQ(shown.toggleFrame, expected[9 - counter].toggleFrame);
        EXPECT_EQ(shown.stateLetters, expected[9 - counter].stateLetters) << "OFF";
        if (counter > 5)
            frame();
    }
    // A second tap while busy only counts down.
    Played.clear();
    fingerAt(ON_TOGGLE_X, ON_TOGGLE_Y);
    mouse().PressButton(0);
    frame();
    mouse().ReleaseButton(0);
    frame();
    EXPECT_EQ(page->m_nToggleCounter, 3);
    EXPECT_FALSE(IsBannerMessageEnabled());
    EXPECT_TRUE(Played.empty());
    frames(4);
    EXPECT_EQ(page->m_nToggleCounter, -1);
    // Idle again: the next tap switches back.
    tapAt(ON_TOGGLE_X, ON_TOGGLE_Y);
    EXPECT_TRUE(IsBannerMessageEnabled());
    EXPECT_EQ(platform::pdlCalls().back(), (platform::PdlCall{"BannerMessagesEnable", 1, ""}));
}

TEST_F(SettingsPage, OnlyAReleaseOnTheSwitchTogglesIt)
{
    inMainMenu();
    const MSNewSettingMenu* page = open<MSNewSettingMenu>();
    // The switch's column is 240 to 370 for a switch at 640, rows 50 to 100.
    const struct
    {
        int x, y;
        bool toggles;
    } cases[] = {{240, 50, true}, {370, 100, true}, {239, 75, false}, {371, 75, false},
                 {300, 49, false}, {300, 101, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        const bool before = IsBannerMessageEnabled();
        tapAt(c.x, c.y);
        EXPECT_EQ(IsBannerMessageEnabled() != before, c.toggles);
        frames(10);
        EXPECT_EQ(page->m_nToggleCounter, -1);
    }
    // A finger held on the switch does nothing until it lifts.
    const bool before = IsBannerMessageEnabled();
    fingerAt(ON_TOGGLE_X, ON_TOGGLE_Y);
    mouse().PressButton(0);
    frames(3);
    EXPECT_EQ(IsBannerMessageEnabled(), before);
    mouse().ReleaseButton(0);
}

// The idle switch shows pressed for a finger held in its column on the rows
// 130 to 180, below the switch itself.
TEST_F(SettingsPage, AFingerHeldBelowTheIdleSwitchShowsItPressed)
{
    inMainMenu();
    const MSNewSettingMenu* page = open<MSNewSettingMenu>();
    fingerAt(ON_TOGGLE_X, 150);
    mouse().PressButton(0);
    nextFrame();
    EXPECT_EQ(drawn(*page).toggleFrame, MSNewSettingMenu::TOGGLE_PRESSED_FRAME);
    fingerAt(ON_TOGGLE_X, 75);
    nextFrame();
    EXPECT_EQ(drawn(*page).toggleFrame, MSNewSettingMenu::TOGGLE_FRAME);
    mouse().ReleaseButton(0);
}

TEST_F(SettingsPage, LeavingSavesTheBannerFlagAndKeepsTheOtherFields)
{
    inMainMenu();
    open<MSNewSettingMenu>();
    tapAt(ON_TOGGLE_X, ON_TOGGLE_Y);
    frames(10);
    leave();
    ASSERT_EQ(topName(), "MSMainMenu");
    std::vector<int> expected = fieldsOf(KNOWN_OPTIONS);
    expected[6] = 0;
    EXPECT_EQ(savedFields(), expected);
}

TEST_F(SettingsPage, TheRowsOpenTheOptionPagesInEitherMenu)
{
    const char* const pages[] = {"MSOptionMenu", "MSControlMenu", "MSNewLanguageMenu"};
    for (bool pause : {false, true}) {
        for (int id = 0; id < 3; ++id) {
            SCOPED_TRACE(testing::Message() << (pause ? "pause menu, " : "main menu, ") << id);
            pause ? inPauseMenu() : inMainMenu();
            MSNewSettingMenu* page = open<MSNewSettingMenu>();
            ASSERT_EQ(page->m_nItems, 3);
            const int texts[] = {22, 70, 12};
            EXPECT_EQ(page->m_pItems[id].text, LangMgr::GetString(LangMgr::TEXT_MENU, texts[id]));
            EXPECT_EQ(page->m_pTitle, LangMgr::GetString(LangMgr::TEXT_MENU, 71));
            page->DoAction(id, 0);
            EXPECT_EQ(topName(), pages[id]);
            EXPECT_EQ(owner()->GetMenuStateCount(), 3u);
            SAFE_DELETE(GSManager::Instance());
        }
    }
}

// Reached from the pause page's row: the page, and the switch placed by the
// pause menu's layout.
TEST_F(SettingsPage, ThePausePagesRowOpensItOverTheLevel)
{
    inPauseMenu();
    CMenuState* pausePage = top();
    ASSERT_EQ(topName(), "MSIGMMenu");
    pausePage->DoAction(2, 0);
    ASSERT_EQ(topName(), "MSNewSettingMenu");
    const MSNewSettingMenu* page = static_cast<const MSNewSettingMenu*>(top());
    const int width = page->GetOneMenuItemWidth(page->m_pBannerItem->text);
    ASSERT_LE(width, SCREEN_WIDTH / 2);
    EXPECT_EQ(page->m_nToggleX, IGM_MAIN_ITEM_X + (width - 300) / 2);
    leave();
    EXPECT_EQ(topName(), "MSIGMMenu");
}

} // namespace
