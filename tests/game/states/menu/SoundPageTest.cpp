// The sound page: its sliders placed from the volumes and setting them, the
// effects' sound once a slider is let go of, the music heard for a moment
// inside the pause menu, the volumes saved on leaving, and the hidden run of
// corner taps.

#include "OptionPagesFixture.h"

#include "states/GSLevel.h"
#include "states/menu/MSIGMMenu.h"
#include "states/menu/MSOptionMenu.h"

namespace {

using test::OptionPagesTest;

class SoundPage : public OptionPagesTest
{
protected:
    MSOptionMenu* openIn(bool pause)
    {
        pause ? inPauseMenu() : inMainMenu();
        return open<MSOptionMenu>();
    }
};

TEST_F(SoundPage, TheSlidersStartWhereTheVolumesPutThem)
{
    const struct
    {
        float music, effects;
    } volumes[] = {{0.5f, 0.25f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.33f, 0.9f}};
    for (bool pause : {false, true}) {
        for (const auto& v : volumes) {
            SCOPED_TRACE(testing::Message() << (pause ? "pause menu " : "main menu ") << v.music << " " << v.effects);
            sound()->SetBGMVolume(v.music);
            sound()->SetSFXVolume(v.effects);
            const MSOptionMenu* page = openIn(pause);
            ASSERT_FALSE(IsResourceError());
            const float width = page->m_pMusicBar->GetBarWidth();
            ASSERT_GT(width, 200.0f);
            EXPECT_EQ(page->m_pMusicBar->m_nValue, static_cast<int>(width * v.music));
            EXPECT_EQ(page->m_pEffectsBar->m_nValue, static_cast<int>(width * v.effects));
            EXPECT_EQ(page->m_pMusicBar->m_nX, pause ? 300 : 450);
            EXPECT_EQ(page->m_pMusicBar->m_nY, 250);
            EXPECT_EQ(page->m_pEffectsBar->m_nY, 450);
            SAFE_DELETE(GSManager::Instance());
        }
    }
}

TEST_F(SoundPage, TheRowsAreTheTwoLabelsAndTheHiddenLanguage)
{
    const MSOptionMenu* page = openIn(false);
    ASSERT_EQ(page->m_nItems, MSOptionMenu::ITEM_MAX);
    EXPECT_EQ(std::wstring(page->m_pItems[0].text), LangMgr::GetString(LangMgr::TEXT_MENU, 27));
    EXPECT_EQ(std::wstring(page->m_pItems[1].text), LangMgr::GetString(LangMgr::TEXT_MENU, 28));
    EXPECT_EQ(std::wstring(page->m_pItems[2].text), L"");
    EXPECT_EQ(std::wstring(page->m_pItems[3].text), L"LANGUAGE: ENGLISH");
    EXPECT_TRUE(page->m_pItems[3].IsHidden());
    EXPECT_EQ(page->m_pTitle, LangMgr::GetString(LangMgr::TEXT_MENU, 22));
}

// The volume is the knob's share of the slider: at its end, 1.
TEST_F(SoundPage, MovingASliderSetsItsVolumeFromItsShare)
{
    MSOptionMenu* page = openIn(false);
    // The knob stops at the whole pixel below the slider's width.
    const float end = static_cast<float>(static_cast<int>(page->m_pMusicBar->GetBarWidth()));
    drag(*page->m_pMusicBar, 400, 4);
    EXPECT_EQ(page->m_pMusicBar->m_nValue, end);
    EXPECT_FLOAT_EQ(sound()->GetBGMVolume(), 1.0f);
    drag(*page->m_pMusicBar, -40);
    EXPECT_FLOAT_EQ(sound()->GetBGMVolume(), page->m_pMusicBar->m_nValue / end);
    drag(*page->m_pEffectsBar, -400, 4);
    EXPECT_EQ(page->m_pEffectsBar->m_nValue, 0);
    EXPECT_FLOAT_EQ(sound()->GetSFXVolume(), 0.0f);
    EXPECT_FLOAT_EQ(sound()->GetBGMVolume(), page->m_pMusicBar->m_nValue / end) << "the other slider's volume stays";
}

TEST_F(SoundPage, LettingGoOfTheEffectsSliderPlaysItsSoundOnce)
{
    MSOptionMenu* page = openIn(false);
    const ScrollBar& bar = *page->m_pEffectsBar;
    fingerAt(bar.KnobCenterX(), bar.KnobCenterY());
    mouse().PressButton(0);
    frame();
    for (int i = 1; i <= 5; ++i) {
        fingerAt(bar.KnobCenterX() + 5, bar.KnobCenterY());
        frame();
    }
    EXPECT_EQ(played("SFX/MENUBAR"), 0) << "not while dragged";
    mouse().ReleaseButton(0);
    frame();
    EXPECT_EQ(played("SFX/MENUBAR"), 1);
    frames(5);
    EXPECT_EQ(played("SFX/MENUBAR"), 1);
    // The music slider makes no such sound.
    drag(*page->m_pMusicBar, 30);
    frames(3);
    EXPECT_EQ(played("SFX/MENUBAR"), 1);
}

// Inside the pause menu every sound is paused; a moved music slider lets
// them play for 29 frames after its last move.
TEST_F(SoundPage, InThePauseMenuTheMusicIsHeardFor29FramesAfterTheSliderMoves)
{
    sound()->PlaySoundAsBG("MUSIC/m_level", -1);
    MSOptionMenu* page = openIn(true);
    ASSERT_TRUE(isPausing);
    const ScrollBar& bar = *page->m_pMusicBar;
    fingerAt(bar.KnobCenterX(), bar.KnobCenterY());
    mouse().PressButton(0);
    frame();
    fingerAt(bar.KnobCenterX() + 20, bar.KnobCenterY());
    frame();
    EXPECT_FALSE(isPausing) << "moving";
    mouse().ReleaseButton(0);
    int heard = 1;
    for (int i = 0; i < 40; ++i) {
        frame();
        if (!isPausing)
            ++heard;
        else
            break;
    }
    EXPECT_EQ(heard, 29);
    EXPECT_TRUE(isPausing);
    frames(5);
    EXPECT_TRUE(isPausing);
}

TEST_F(SoundPage, LeavingDuringTheMusicPausesItAtOnce)
{
    MSOptionMenu* page = openIn(true);
    drag(*page->m_pMusicBar, 20);
    ASSERT_FALSE(isPausing);
    tapAt(30, 290);
    frame();
    EXPECT_EQ(topName(), "MSIGMMenu");
    EXPECT_TRUE(isPausing);
}

// In the main menu nothing is paused, and nothing pauses it.
TEST_F(SoundPage, InTheMainMenuTheMusicIsNeverPaused)
{
    MSOptionMenu* page = openIn(false);
    drag(*page->m_pMusicBar, 20);
    frames(40);
    EXPECT_FALSE(isPausing);
}

TEST_F(SoundPage, LeavingSavesBothVolumesAndKeepsTheOtherFields)
{
    MSOptionMenu* page = openIn(false);
    drag(*page->m_pMusicBar, 400, 4);
    drag(*page->m_pEffectsBar, -400, 4);
    touchpad_mode = 1; // another page's field: not written here
    leave();
    ASSERT_EQ(topName(), "MSMainMenu");
    std::vector<int> expected = test::OptionPagesTest::fieldsOf(KNOWN_OPTIONS);
    expected[0] = 0;
    expected[1] = 1000;
    EXPECT_EQ(savedFields(), expected);
}

// 21 releases in the corner, x 0 to 120 and y 0 to 119; others do not count.
TEST_F(SoundPage, TheTwentyFirstCornerTapMakesTheHeroImmortalInTheMainMenu)
{
    openIn(false);
    tapAt(121, 10);
    tapAt(10, 120);
    for (int i = 0; i < 20; ++i)
        tapAt(i % 2 ? 120 : 0, i % 2 ? 119 : 0);
    EXPECT_FALSE(g_bUnlimitHP);
    EXPECT_EQ(played("SFX/GROOVY1"), 0);
    tapAt(60, 60);
    EXPECT_TRUE(g_bUnlimitHP);
    EXPECT_EQ(played("SFX/GROOVY1"), 1);
    EXPECT_FALSE(g_bMoveWormFreely);
    // The count starts over: 21 more switch it back.
    for (int i = 0; i < 21; ++i)
        tapAt(60, 60);
    EXPECT_FALSE(g_bUnlimitHP);
    EXPECT_EQ(played("SFX/GROOVY1"), 2);
}

TEST_F(SoundPage, InThePauseMenuTheCornerTapsAlsoFreeTheCameraUntilTheNextPausePage)
{
    openIn(true);
    Level->m_camera.SetCameraMode(Camera::MODE_FOLLOW_PLAYERS);
    for (int i = 0; i < 21; ++i)
        tapAt(60, 60);
    EXPECT_TRUE(g_bUnlimitHP);
    EXPECT_TRUE(g_bMoveWormFreely);
    EXPECT_EQ(Level->m_camera.GetCameraMode(), Camera::MODE_FREE);
    // Back to the pause page: it comes back, not afresh.
    leave();
    ASSERT_EQ(topName(), "MSIGMMenu");
    EXPECT_TRUE(g_bMoveWormFreely);
    // The pause menu left and opened again: a fresh pause page.
    states().PopGameState();
    states().PushGameState(GSManager::GS_IGM_MENU);
    EXPECT_FALSE(g_bMoveWormFreely);
    EXPECT_EQ(Level->m_camera.GetCameraMode(), Camera::MODE_FOLLOW_PLAYERS);
    EXPECT_TRUE(g_bUnlimitHP) << "immortality stays";
}

} // namespace
