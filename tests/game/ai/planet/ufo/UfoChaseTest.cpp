// The UFO's chase: its target among the main players, the speed that grows
// until it touches him, the beam offered to him unless he pressed a seesaw
// down, and another target when he is held by another UFO.

#include "ai/framework/mechanisms/CSeesaw.h"
#include "ai/planet/ufo/CUfoStateInit.h"

#include "game/ai/planet/ufo/UfoTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::UfoTest;

float speedOf(const CUfo& ufo)
{
    return std::sqrt(ufo.m_v.X * ufo.m_v.X + ufo.m_v.Y * ufo.m_v.Y);
}

TEST_F(UfoTest, ItChasesAPointAboveItsTargetFasterBy300EverySecond)
{
    test::MechanismHero& target = hero(2000.0f, 1300.0f);
    CUfo* ufo = chasingUfo();
    EXPECT_EQ(ufo->Target(), &target);
    EXPECT_EQ(ufo->GetCurrentState(), CUfoStateInit::GetSingletonPtr());
    EXPECT_FLOAT_EQ(ufo->m_pursueSpeed, 200.0f);
    EXPECT_EQ(ufo->m_curAnim, CUfo::ANIM_FLY_A);

    frame(*ufo, 100);
    EXPECT_NEAR(speedOf(*ufo), 230.0f, 0.01f);
    // Straight at (2000, 1150) from (1000, 300).
    EXPECT_NEAR(ufo->m_v.Y / ufo->m_v.X, 850.0f / 1000.0f, 1e-3f);
    for (int i = 0; i < 19; ++i)
        frame(*ufo, 100);
    EXPECT_NEAR(speedOf(*ufo), 200.0f + 300.0f * 2.0f, 0.05f) << "two seconds of chase";
    EXPECT_TRUE(target.Messages.empty()) << "nothing offered from afar";
    EXPECT_FALSE(ufo->m_bHoldHero);
}

TEST_F(UfoTest, TouchingItsTargetItOffersTheBeamEveryFrameAtTheBaseSpeed)
{
    test::MechanismHero& target = hero(static_cast<float>(X), static_cast<float>(Y + 30));
    CUfo* ufo = chasingUfo();
    for (int i = 0; i < 3; ++i)
        frame(*ufo);
    EXPECT_EQ(sent(target, CUfo::SUB_OFFER), 3);
    const TQ_MESSAGE_PACK& offer = target.Messages.back();
    EXPECT_EQ(offer.param1, 0);
    EXPECT_EQ(offer.sender, ufo);
    // Back to 200 at each offer, then this frame's 20 ms of growth.
    EXPECT_FLOAT_EQ(ufo->m_pursueSpeed, 206.0f);
    EXPECT_EQ(ufo->GetCurrentState(), CUfoStateInit::GetSingletonPtr()) << "not held before he answers";
}

TEST_F(UfoTest, AHeroWhoPressedASeesawDownIsSpared)
{
    struct Case
    {
        int anim;
        bool onPlate;
        bool active;
        int offers;
    };
    const Case cases[] = {
        {1, true, true, 0},  // pressed down with him upon it: safe
        {0, true, true, 1},  // not pressed
        {1, false, true, 1}, // pressed by somebody else
        {1, true, false, 1}, // out of play
    };
    test::MechanismHero& target = hero(static_cast<float>(X), static_cast<float>(Y + 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.anim << c.onPlate << c.active);
        // Built without the scripts, so that its tuning stays as it is.
        lua_State* const scripts = L;
        L = nullptr;
        CSeesaw seesaw;
        L = scripts;
        seesaw.m_curAnim = c.anim;
        seesaw.m_onPlate[0] = c.onPlate;
        seesaw.m_bActive = c.active;
        Level.Actors.clear();
        Level.Actors.push_back(&seesaw);
        CUfo* ufo = chasingUfo();
        target.Messages.clear();
        frame(*ufo);
        EXPECT_EQ(sent(target, CUfo::SUB_OFFER), c.offers);
        EXPECT_FLOAT_EQ(ufo->m_pursueSpeed, 200.0f + 6.0f) << "touching slows it down all the same";
        Level.Actors.clear();
    }
}

TEST_F(UfoTest, AHeroHeldElsewhereSendsItToTheOtherHeroWhenThereIsOne)
{
    test::MechanismHero& first = hero(static_cast<float>(X), static_cast<float>(Y + 30));
    CUfo* ufo = chasingUfo();
    ASSERT_EQ(ufo->Target(), &first);
    heroSays(*ufo, first, CUfo::SUB_HERO_TAKEN);
    frame(*ufo);
    EXPECT_EQ(ufo->Target(), &first) << "with one hero it stays on him";
    EXPECT_EQ(sent(first, CUfo::SUB_OFFER), 1) << "and goes on offering";

    test::MechanismHero& second = hero(3000.0f, 300.0f);
    heroSays(*ufo, first, CUfo::SUB_HERO_TAKEN);
    frame(*ufo);
    EXPECT_EQ(ufo->m_targetIndex, 1);
    EXPECT_EQ(ufo->Target(), &second);
    heroSays(*ufo, second, CUfo::SUB_HERO_TAKEN);
    frame(*ufo);
    EXPECT_EQ(ufo->m_targetIndex, 0);
    EXPECT_EQ(ufo->Target(), &first);
}

TEST_F(UfoTest, WithoutMainPlayersItTakesNoTargetAndStaysPut)
{
    CUfo* ufo = chasingUfo();
    EXPECT_EQ(ufo->Target(), nullptr);
    EXPECT_EQ(ufo->m_targetIndex, 0);
    ufo->SetAnotherHero();
    for (int i = 0; i < 5; ++i)
        frame(*ufo, 100);
    EXPECT_EQ(ufo->Target(), nullptr);
    EXPECT_FLOAT_EQ(ufo->m_pos.X, static_cast<float>(X));
    EXPECT_FLOAT_EQ(ufo->m_pos.Y, static_cast<float>(Y));
}

TEST_F(UfoTest, ItLeavesPlayOnlyWellOutsideTheCameraWhileWhole)
{
    CUfo* ufo = chasingUfo();
    // Its box reaches 40 px right of it: out once that is left of -920.
    EXPECT_FALSE(ufo->CheckInActivate(X + 960.0f, Y));
    EXPECT_TRUE(ufo->CheckInActivate(X + 961.0f, Y));
    EXPECT_FALSE(ufo->CheckInActivate(X - 960.0f, Y));
    EXPECT_TRUE(ufo->CheckInActivate(X - 961.0f, Y));
    EXPECT_FALSE(ufo->CheckInActivate(X, Y + 660.0f));
    EXPECT_TRUE(ufo->CheckInActivate(X, Y + 661.0f));
    EXPECT_FALSE(ufo->CheckInActivate(X, Y - 660.0f));
    EXPECT_TRUE(ufo->CheckInActivate(X, Y - 661.0f));
}

} // namespace
