// The bungee level's head-up display over the real bungee hero: the gauge
// follows its rope's damage and flashes as the rope takes one.
#include "states/UInterface.h"

#include "HudLayout.h"
#include "LevelPlayFixture.h"

#include "ai/bungee/worm/CBungeeWorm.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/runtime/LuaScript.h"

#include <gtest/gtest.h>

namespace {

// Runs the head-up display against a live bungee level and a real hero, writing the rope damage
// straight into the hero and reading which animation the gauge then plays. The display's layout is
// static and shared, so it is copied once read, and TearDown puts the copy back before the level
// goes.
class BungeeHud : public test::LevelPlayTest
{
protected:
    void SetUp() override
    {
        LevelPlayTest::SetUp();
        for (const char* sheet : {"data/2d/lv_common/bonus.png", "data/2d/loading_screen.png",
                                  "data/2d/new_loading_b.png", "data/2d/die.png", "data/2d/lv_bungee/qel_fly.png",
                                  "data/2d/lv_bungee/suspension_monster.png", "data/2d/indicator.png"})
            addSheet(sheet, 1024);
        test::readHudLayout();
        Layout = UInterface::ms_layout;
        useTable({L"mindrook", L"bungee_01"});
        playLevel(1, LEVEL_TYPE_BUNGEE);
    }

    void TearDown() override
    {
        UInterface::ms_layout = Layout;
        LevelPlayTest::TearDown();
    }

    UInterface::Layout Layout;
};

TEST_F(BungeeHud, TheGaugeShowsTheRealHerosRopeDamageAndFlashesOnEachNewDamage)
{
    // The level owns its actors.
    CBungeeWorm* hero = new CBungeeWorm();
    hero->Activate();
    // The hero enters the actors, the main players and the rebirth timers together, so that its
    // index 0 is valid in the last two alike. This comes before the display loads, which needs the
    // hero's sprite for the gauge.
    Level->m_actors.push_back(hero);
    Level->m_mainPlayers.push_back(hero);
    Level->m_rebirthTimers.push_back(0.0f);
    UInterface hud(0);
    ASSERT_TRUE(hud.Load()) << "the hero's and the opponent's sprites hold the gauges";
    ASSERT_NE(hud.m_animHp, nullptr);

    hud.Update(50.0f);
    EXPECT_EQ(hud.m_animHp->m_curAnim, 13) << "a whole rope";
    EXPECT_FALSE(hud.m_bHpHidden);

    hero->m_nRopeDamage = 3;
    hud.Update(50.0f);
    // The gauge's animation is 13 plus the damage: 13 + 3 = 16 here, and 13 + 9 = 22 for the
    // snapped rope.
    EXPECT_EQ(hud.m_animHp->m_curAnim, 16);
    EXPECT_TRUE(hud.m_bHpHidden) << "the new damage flashes";
    EXPECT_EQ(hud.m_animHitFlash->m_curAnim, 24);

    hero->m_nRopeDamage = 9;
    // Forty updates of 50 let the flash from the jump in damage run out; only the animation
    // reached at the end is checked.
    for (int i = 0; i < 40; ++i)
        hud.Update(50.0f);
    EXPECT_EQ(hud.m_animHp->m_curAnim, 22) << "the snapped rope";
}

} // namespace
