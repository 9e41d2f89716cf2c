// The loading screen, a level's HUD and the death sequence drawn by the GL
// driver of a headless device with the generated game data, as the phone's
// portrait window shows them (turned); each picture is kept under the
// tests' output folder and checked at a few pixels.
#include "states/UInterface.h"

#include "game/states/GameDataFixture.h"
#include "game/states/HudLayout.h"

#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWormBase.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/FadeInOut.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/UniqueTimer.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/GSLevel.h"

#include "TempDir.h"
#include "game/common/draw2d/WindowPicture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A walking hero that only stands there.
class StandingHero : public CWormBase
{
public:
    StandingHero()
    {
        m_type = TQ_MESSAGE_TAG_WORM;
        m_maxHP = 100;
        m_hp = 62;
        m_lives = 4;
    }
    void Update() override {}
    bool IsDieAnimNeeded() override { return m_hp < 1; }
};

class HudOnScreen : public test::OneLevelFixture
{
protected:
    void SetUp() override
    {
        OneLevelFixture::SetUp();
        ASSERT_TRUE(LangMgr::LoadStringRes(LangMgr::GetLangResPath(LangMgr::LANG_EN), LangMgr::TEXT_MENU,
                                           LangMgr::MENU_STRING_COUNT));
        test::readHudLayout();
        // The timer takes the device's clock: it is made once the device is.
        Timer.reset(new UniqueTimer());
        Timer->SetIntervalTime(50);
        Root::GetSingleton()->m_timer = Timer.get();

        useLevel(L"newScrapvale");
        Level = new GSLevel();
        Level->Enter();
        ASSERT_FALSE(IsResourceError());
        Hero = new StandingHero();
        Hero->Activate();
        Level->m_actors.push_back(Hero);
        Level->m_mainPlayers.push_back(Hero);
        Level->m_rebirthTimers.push_back(0.0f);
    }

    void TearDown() override
    {
        SAFE_DELETE(Level);
        Root::GetSingleton()->m_timer = nullptr;
        Timer.reset();
        LangMgr::UnloadStringRes(LangMgr::TEXT_MENU);
        SAFE_DELETE(CSoundManager::Instance());
        SAFE_DELETE(FontManager::Instance());
        OneLevelFixture::TearDown();
    }

    // Draws the level's frame and keeps it as a PNG of the window.
    void drawAndKeep(const char* name)
    {
        clearScreen();
        Level->Draw();
        test::keepWindowPicture(name);
    }

    // Design pixels of a rectangle that are not black.
    static int litIn(int left, int top, int right, int bottom)
    {
        int lit = 0;
        for (int y = top; y < bottom; y += 2)
            for (int x = left; x < right; x += 2)
                lit += !test::isBlack(test::designPixel(static_cast<float>(x), static_cast<float>(y)));
        return lit;
    }

    std::unique_ptr<UniqueTimer> Timer;
    GSLevel* Level = nullptr;
    StandingHero* Hero = nullptr;
};

TEST_F(HudOnScreen, TheLoadingScreenShowsTheHeroTheSpinnerAndTheTitle)
{
    ASSERT_GE(Level->m_loadingStep, 0);
    drawAndKeep("hud_loading.png");
    EXPECT_TRUE(UInterface::ms_bDrawLoadingOver);
    const UInterface::Layout& layout = UInterface::ms_layout;
    // Black around; the hero's blue suit below the picture's centre, his
    // pink head above it.
    EXPECT_TRUE(test::isBlack(test::designPixel(150, 650)));
    const test::Pixel suit = test::designPixel(static_cast<float>(layout.QEL_POS_X), layout.QEL_POS_Y + 60.0f);
    EXPECT_GT(suit.b, suit.r + 60) << "blue suit";
    const test::Pixel head = test::designPixel(layout.QEL_POS_X - 30.0f, layout.QEL_POS_Y - 30.0f);
    EXPECT_GT(head.r, 200) << "pink head";
    EXPECT_GT(head.r, head.g + 40);
    // The spinner left of it, the title's letters below.
    EXPECT_GT(litIn(380, 130, 460, 210), 100);
    EXPECT_GT(litIn(layout.LOADING_TITLE_X - 200, layout.LOADING_TITLE_Y - 10, layout.LOADING_TITLE_X + 200,
                    layout.LOADING_TITLE_Y + 60),
              100);
}

TEST_F(HudOnScreen, TheHudShowsLivesHitPointsAndRoundsTopLeft)
{
    UInterface::ReleaseLoading();
    Level->m_loadingStep = -1;
    ASSERT_EQ(Level->m_huds.size(), 1u);
    ASSERT_TRUE(Level->m_huds[0]->Load());
    Hero->m_hp = 62;
    Level->m_huds[0]->Update(50.0f);
    drawAndKeep("hud_play.png");
    const UInterface::Layout& layout = UInterface::ms_layout;
    // The lives icon's blue body, the heart's red, the gun's grey.
    const test::Pixel body = test::designPixel(layout.LIFE_1_POS_X + 20.0f, layout.LIFE_POS_Y + 32.0f);
    EXPECT_GT(body.b, body.r + 60) << "lives icon";
    int red = 0;
    for (int y = layout.HP_POS_Y; y < layout.HP_POS_Y + 40; y += 2)
        for (int x = layout.HP_1_POS_X; x < layout.HP_1_POS_X + 40; x += 2) {
            const test::Pixel p = test::designPixel(static_cast<float>(x), static_cast<float>(y));
            red += p.r > 150 && p.g < 100 && p.b < 120;
        }
    EXPECT_GT(red, 20) << "heart";
    EXPECT_GT(litIn(layout.WEAPON_1_POS_X, layout.WEAPON_POS_Y - 40, layout.WEAPON_1_POS_X + 40, layout.WEAPON_POS_Y),
              50)
        << "gun icon";
    // The numbers in the digits' yellow to orange beside the icons.
    EXPECT_GT(litIn(layout.HP_1_POS_X + 40, layout.HP_POS_Y + 15, layout.HP_1_POS_X + 140, layout.HP_POS_Y + 60), 100);
    EXPECT_GT(litIn(layout.LIFE_1_POS_X + 40, layout.HP_POS_Y + 15, layout.LIFE_1_POS_X + 90, layout.HP_POS_Y + 60),
              40);
    // Nothing of the HUD in the middle of the screen.
    EXPECT_EQ(litIn(500, 200, 780, 330), 0);
}

TEST_F(HudOnScreen, TheDeathSequenceShowsTheHeroWhereHeDiedAndFadesToWhite)
{
    UInterface::ReleaseLoading();
    Level->m_loadingStep = -1;
    ASSERT_TRUE(Level->m_huds[0]->Load());
    Hero->m_hp = 0;
    Hero->m_pos.X = Level->m_camera.m_x;
    Hero->m_pos.Y = Level->m_camera.m_y;
    Level->ResetLevel(false);
    ASSERT_TRUE(Level->m_bDying);
    // The fade runs on with each drawing, as the level draws every frame.
    for (int frame = 0; frame < 3; ++frame) {
        ASSERT_FALSE(UInterface::UpdateQelDie(50.0f));
        clearScreen();
        Level->Draw();
    }
    ASSERT_FALSE(UInterface::UpdateQelDie(50.0f));
    drawAndKeep("hud_death.png");
    // The shocked hero at the screen's centre, his head above; the rest of
    // the screen whitening.
    const test::Pixel head = test::designPixel(618, 322);
    EXPECT_GT(head.r, 180) << "pink head";
    const test::Pixel suit = test::designPixel(640, 375);
    EXPECT_GT(suit.b, suit.r + 40) << "blue suit";
    const test::Pixel corner = test::designPixel(150, 650);
    EXPECT_NEAR(corner.r, 51, 6) << "a fifth of the way to white after 200 of 1000 ms";

    // A second later the screen is white.
    for (int frame = 0; frame < 20; ++frame) {
        UInterface::UpdateQelDie(50.0f);
        clearScreen();
        Level->Draw();
    }
    for (const float x : {150.0f, 640.0f, 1100.0f}) {
        const test::Pixel p = test::designPixel(x, 360);
        EXPECT_EQ(p.r + p.g + p.b, 3 * 255) << x;
    }
}

} // namespace
