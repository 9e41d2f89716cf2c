// The granny and the real hero: her silk catches him, his held state answers
// and is held at her bundle point, and his jump presses free him.

#include "ai/elect/granny/CGrannyStateAttack.h"
#include "ai/elect/granny/CGrannyStateBundle.h"
#include "ai/elect/granny/CGrannyStateInit.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateWait.h"

#include "game/ai/elect/granny/GrannyTestSupport.h"
#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The fixture joins the hero state tests' real hero with a granny built by hand. Neither side's
// messages are faked, so a catch has to pass through both actors' own updates.
class GrannyAndHero : public test::HeroStateTest
{
protected:
    void beforeHero() override
    {
        write(test::GRANNY_SPRITE, test::spriteBytes(test::grannySprite()));
        // An image from a create call belongs to its caller, so it is dropped once it is written.
        vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {64, 64});
        ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/lv_elect/granny.bmp"));
        image->drop();
        lua_tinker::dostring(L, test::ELECT_SCRIPT);
        lua_tinker::dostring(L, test::GRANNY_SCRIPT);
    }

    void SetUp() override
    {
        HeroStateTest::SetUp();
        Level.Players.push_back(Hero.get());
        // Fields the test does not name stay at -1. Only class, position and frame are filled in.
        std::vector<short> record(CActor::RECORD_FIELD_COUNT, -1);
        record[CActor::RECORD_CLASS_ID] = CGranny::CLASS_ID;
        record[CActor::RECORD_POSX] = 700;
        record[CActor::RECORD_POSY] = 500;
        record[CActor::RECORD_FRAME_ID] = 0;
        // The flag is up only while she is made and loaded, and lowered again before she enters
        // play.
        g_bForceRefreshLua = true;
        Granny.reset(new CGranny());
        ASSERT_TRUE(Granny->Init(record.data()) && Granny->LoadRes());
        g_bForceRefreshLua = false;
        Granny->InitActorColBox();
        Granny->Activate();
    }

    void TearDown() override
    {
        // She goes first, so her destructor still finds the hero and the level set up by the base
        // fixture.
        Granny.reset();
        HeroStateTest::TearDown();
    }

    // One frame: the keys and the hero, then the granny.
    void frame()
    {
        step();
        Granny->Update();
    }

    std::unique_ptr<CGranny> Granny;
};

TEST_F(GrannyAndHero, HerSilkCatchesTheHeroWhoIsHeldAtHerBundlePointUntilHisJumpsFreeHim)
{
    // Facing him, 200 px away: her thread goes out.
    for (int i = 0; i < 10 && !Granny->Silk(0)->m_visible; ++i)
        frame();
    ASSERT_EQ(Granny->GetCurrentState(), CGrannyStateAttack::GetSingletonPtr());
    ASSERT_TRUE(Granny->Silk(0)->m_visible);
    // He stands in its first piece.
    const vuz::core::rect<int> piece = Granny->Silk(0)->GetActorColBoxInWorld();
    const vuz::core::rect<int> body = Hero->GetActorColBoxInWorld();
    // Moving him by the difference of the two box centres lays box on box, wherever his position
    // lies in his own box.
    Hero->SetPosition(Hero->m_pos.X + static_cast<float>(piece.getCenter().X - body.getCenter().X),
                      Hero->m_pos.Y + static_cast<float>(piece.getCenter().Y - body.getCenter().Y), 0.0f);
    Hero->SetV(0.0f, 0.0f);
    const vuz::core::vector2df caughtAt(Hero->m_pos.X, Hero->m_pos.Y);
    // She updates alone first, so her catch takes him exactly at caughtAt. The full frame after it
    // lets him answer before her next update.
    Granny->Update();
    frame();
    EXPECT_EQ(state(), CWormStateBindHurt::GetSingletonPtr());
    EXPECT_EQ(Hero->m_boundActor, Granny.get());
    EXPECT_EQ(Granny->m_boundActor, Hero.get()) << "his answer binds him";
    EXPECT_EQ(Granny->GetCurrentState(), CGrannyStateBundle::GetSingletonPtr());
    EXPECT_EQ(Granny->GetBundlePoint(), caughtAt);
    EXPECT_NEAR(Hero->m_pos.X, caughtAt.X, 0.5f) << "held at her bundle point";

    // Held through her ticks; three jump presses free him.
    for (int i = 0; i < 25; ++i)
        frame();
    EXPECT_EQ(state(), CWormStateBindHurt::GetSingletonPtr());
    // The release and its frame make each round a fresh press rather than one held key. The tuning
    // table asks for three.
    for (int n = 0; n < 3; ++n) {
        press(GAME_KEY_JUMP);
        frame();
        release(GAME_KEY_JUMP);
        frame();
    }
    // The bond is kept as a pointer on both sides, so both must be cleared.
    EXPECT_EQ(Granny->m_boundActor, nullptr);
    EXPECT_NE(Granny->GetCurrentState(), CGrannyStateBundle::GetSingletonPtr());
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_boundActor, nullptr);
}

} // namespace
