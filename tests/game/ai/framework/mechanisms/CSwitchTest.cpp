// The switch: "off" in the player's language, aimed at by the first hero
// only, until a boss trigger turns it on for good.

#include "ai/framework/mechanisms/CSwitch.h"

#include "ai/framework/mechanisms/CSwitchInit.h"
#include "common/text/LangMgr.h"

#include "game/ai/framework/mechanisms/TrackTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every test loads its own switch into `sign` rather than in SetUp, because the language has to be
// chosen first.
class Switch : public test::TrackTest
{
protected:
    void SetUp() override
    {
        TrackTest::SetUp();
        // Twelve animations of two steps each.
        const vuz::core::rect<int> box(-50, -140, 50, 0);
        // The tests expect animation `language` once the switch is on and `6 + language` while it
        // is off, so language 2 uses animations 2 and 8. Two steps per animation let the second
        // test see one advance.
        write("data/2d/lv_underwater/switch.bsprite",
              test::spriteBytes(test::boxAnimationsSprite("switch.bmp", 12, box, 2)));
        writePicture("data/2d/lv_underwater/switch.bmp", 64, 64);
    }

    void TearDown() override
    {
        // The language is static state that outlives the fixture, and the first test leaves it at
        // the last one it tried.
        LangMgr::SetLangId(LangMgr::LANG_EN);
        TrackTest::TearDown();
    }

    void update()
    {
        frame(20);
        sign->Update();
    }

    // Init has to succeed on the record before the box is set up and the switch activated. The
    // caller owns the result.
    std::unique_ptr<CSwitch> load()
    {
        std::unique_ptr<CSwitch> loaded(new CSwitch());
        const test::Record record = test::makeRecord(66, 4, 800, 600);
        EXPECT_TRUE(loaded->Init(record.data()));
        loaded->InitActorColBox();
        loaded->Activate();
        return loaded;
    }

    std::unique_ptr<CSwitch> sign;
};

TEST_F(Switch, ShowsOffInTheLanguageUntilTurnedOnThenOnAndNoLongerATarget)
{
    for (int language = 0; language < LangMgr::LANG_COUNT; ++language) {
        SCOPED_TRACE(testing::Message() << "language " << language);
        LangMgr::SetLangId(language);
        sign = load();
        EXPECT_EQ(sign->GetCurrentState(), CSwitchInit::GetSingletonPtr());
        EXPECT_FALSE(sign->HasCollision());
        EXPECT_EQ(sign->m_curAnim, 6 + language);
        EXPECT_TRUE(sign->IsAutoAimingTarget(0));
        EXPECT_FALSE(sign->IsAutoAimingTarget(1)) << "hero 1 never aims at a switch";
        update();
        EXPECT_EQ(sign->m_curAnim, 6 + language);

        sign->ActivateByTrigger();
        update();
        EXPECT_EQ(sign->m_curAnim, language);
        EXPECT_FALSE(sign->IsAutoAimingTarget(0));
        EXPECT_FALSE(sign->IsAutoAimingTarget(1));
        // Leaving play and coming back must not reset the switch to its off state, so the
        // animation is checked once more without an Update in between.
        sign->InActivate();
        sign->Activate();
        EXPECT_EQ(sign->m_curAnim, language) << "it never goes back";
        // The sprite is let go by hand because `sign` itself is destroyed only after TearDown has
        // run.
        sign->m_pSprite.reset();
    }
}

TEST_F(Switch, TheSameAnimationRunsOnFromUpdateToUpdate)
{
    sign = load();
    EXPECT_EQ(sign->m_curAFrame, 0);
    // Steps of 4 ticks at 21.3 ticks per second: the second step after 188 ms.
    for (int i = 0; i < 10; ++i)
        update();
    // Ten updates of 20 ms make 200 ms, past the 188 ms of the first step and well short of the
    // 376 ms at which the second would end.
    EXPECT_EQ(sign->m_curAnim, 6);
    EXPECT_EQ(sign->m_curAFrame, 1) << "restarted at every update it would stay on its first step";
    sign->m_pSprite.reset();
}

} // namespace
