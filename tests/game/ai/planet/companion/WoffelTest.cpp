/*
 * Checks the companion actor without a real level: its fixed traits, the grab-back table, the hero
 * it binds to on activation, the drop below the camera that makes it transform, the level's edges
 * and the contacts that hold it up. makeWoffel hands back a companion that is loaded but not
 * activated, so a test calls Activate and, where it needs walking, ChangeState itself. Positions
 * and speeds are then set by hand, and a frame of 0 ms runs the update's decisions without time
 * for movement. The grab-back table is a static member of CWoffel, shared by all companions and
 * read again in makeWoffel.
 */
#include "ai/planet/companion/CWoffel.h"
#include "ai/planet/companion/CWoffelChange.h"
#include "ai/planet/companion/CWoffelInit.h"
#include "ai/planet/companion/CWoffelMove.h"

#include "ai/framework/Physics.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/planet/companion/WoffelTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::MechanismHero;

class Woffel : public test::WoffelTest
{
protected:
    // The tuning read again from a table whose grab-back keys are `keys`.
    CWoffel* woffelWithGrabBack(const std::string& keys)
    {
        // This replaces the fixture's woffel_params, so it has to run before makeWoffel, where the
        // table is read. A comma left at the end of `keys` is fine in a Lua table. The next test's
        // SetUp defines the full table again.
        lua_tinker::dostring(L, ("function woffel_params() return { WOFFEL_MOVE_SPEED_X = 100, " + keys + " } end").c_str());
        return makeWoffel();
    }
};

TEST_F(Woffel, ItIsAOneHitPointCompanionThatOnlyTheWhipAimsAtAndThatStaysActive)
{
    CWoffel* woffel = makeWoffel();
    EXPECT_EQ(woffel->GetType(), TQ_MESSAGE_TAG_WOFFEL);
    EXPECT_EQ(woffel->m_classId, 80);
    EXPECT_EQ(woffel->GetMaxHP(), 1);
    EXPECT_EQ(woffel->GetHP(), 1);
    EXPECT_TRUE(woffel->m_playing);
    EXPECT_TRUE(woffel->HasCollision());
    EXPECT_TRUE(woffel->CheckActivate(-100000.0f, -100000.0f));
    EXPECT_FALSE(woffel->CheckInActivate(-100000.0f, -100000.0f));
    for (int kind : {-1, 0, 1, 2, 3})
        EXPECT_EQ(woffel->IsAutoAimingTarget(kind), kind == 0) << kind;
    EXPECT_EQ(WOFFEL_FALL_DOWN_TIME, 2000.0f);
    EXPECT_EQ(WOFFEL_BYE_POS_Y, -100.0f);
    EXPECT_EQ(CWoffel::CastPointer(woffel), woffel);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CWoffel::CastPointer(&dog), "false");
}

TEST_F(Woffel, TheGrabBackIsTheLargestEntryNotRightOfItElseTheFirst)
{
    CWoffel* woffel = makeWoffel();
    ASSERT_EQ(CWoffel::m_backX.size(), 3u);
    // With the entries 300, 2000 and 5000, x = 1999 still gives 300, as 2000 lies to its right,
    // while x = 5000 gives 5000, because an entry at x itself counts. At x = 100 no entry
    // qualifies and the first one, 300, is taken although it lies ahead.
    const struct
    {
        float x, back;
    } cases[] = {{2500, 2000}, {5000, 5000}, {100, 300}, {300, 300}, {1999, 300}, {9000, 5000}};
    for (const auto& c : cases) {
        woffel->SetPosition(c.x, 500.0f, 0.0f);
        EXPECT_EQ(woffel->GetBackPosition(), c.back) << c.x;
    }
}

TEST_F(Woffel, AnEmptyGrabBackTableCarriesTheHeroNowhere)
{
    CWoffel* woffel = woffelWithGrabBack("WOFFEL_GRAB_BACK_X_2 = 900");
    EXPECT_EQ(CWoffel::m_backX.size(), 0u) << "the table stops at the first missing key";
    woffel->SetPosition(1234.0f, 500.0f, 0.0f);
    EXPECT_EQ(woffel->GetBackPosition(), 1234.0f);
}

TEST_F(Woffel, AGrabBackTableWithoutEndIsReadOnlyAsFarAsItsLimit)
{
    // Key n holds n * 10 and the keys count from 1, so index 255 is key 256 with 2560.
    std::string keys;
    for (int n = 1; n <= 300; ++n)
        keys += "WOFFEL_GRAB_BACK_X_" + std::to_string(n) + " = " + std::to_string(n * 10) + ", ";
    woffelWithGrabBack(keys);
    ASSERT_EQ(CWoffel::m_backX.size(), static_cast<size_t>(CWoffel::MAX_GRAB_BACK_KEYS));
    EXPECT_EQ(CWoffel::m_backX[255], 2560.0f);
}

TEST_F(Woffel, ActivationFollowsTheRightmostHeroInPlayAndLaterOnesStandAtTheFirstHero)
{
    MechanismHero& first = hero(800.0f, 500.0f);
    MechanismHero& second = hero(1500.0f, 400.0f);
    MechanismHero& third = hero(2500.0f, 400.0f);
    Level.GameOver = {2};
    CWoffel* woffel = makeWoffel();
    woffel->Activate();
    EXPECT_EQ(woffel->m_boundActor, &second) << "the hero further right is game over";
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelInit::GetSingletonPtr());
    EXPECT_EQ(woffel->m_startPos[0], static_cast<float>(X));
    EXPECT_EQ(woffel->m_startPos[1], static_cast<float>(Y));
    EXPECT_EQ(woffel->m_pos.X, static_cast<float>(X));

    woffel->ChangeState(CWoffelMove::GetSingletonPtr());
    woffel->InActivate();
    // With nobody game over and the second hero moved back, the third at 2500 leads, so the hero
    // it binds to and player 0, whose place it takes, are different heroes here.
    Level.GameOver.clear();
    test::LevelHeroes::Move(second, 800.0f, 500.0f);
    woffel->Activate();
    EXPECT_EQ(woffel->m_pos.X, 800.0f) << "at main player 0";
    EXPECT_EQ(woffel->m_pos.Y, 500.0f);
    EXPECT_EQ(woffel->m_startPos[0], static_cast<float>(X)) << "kept from the first activation";
    EXPECT_EQ(woffel->m_boundActor, &third);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelInit::GetSingletonPtr());

    woffel->InActivate();
    test::LevelHeroes::Move(third, 800.0f, 500.0f);
    woffel->Activate();
    EXPECT_EQ(woffel->m_boundActor, &first) << "on equal x the lower index";
}

TEST_F(Woffel, ItTransformsOnceItHasDroppedMoreThan540BelowTheCamera)
{
    hero(static_cast<float>(X), static_cast<float>(Y));
    CWoffel* woffel = makeWoffel();
    woffel->Activate();
    woffel->ChangeState(CWoffelMove::GetSingletonPtr());
    woffel->SetA(0.0f, 0.0f);
    woffel->SetV(0.0f, 0.0f);
    // The camera's centre is at Y = 500, so 1040 is still inside and 1041 is out.
    woffel->SetPosition(static_cast<float>(X), Y + 540.0f, 0.0f);
    EXPECT_FALSE(woffel->CheckOutCamera());
    frame(*woffel, 0);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelMove::GetSingletonPtr());
    woffel->SetPosition(static_cast<float>(X), Y + 541.0f, 0.0f);
    EXPECT_TRUE(woffel->CheckOutCamera());
    frame(*woffel, 0);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelChange::GetSingletonPtr());
    EXPECT_EQ(woffel->m_autoAimMask, 0) << "no attack reaches it while it flies";
}

TEST_F(Woffel, ItStays20InsideTheLevelArea)
{
    CWoffel* woffel = makeWoffel();
    woffel->Activate();
    woffel->SetA(0.0f, 0.0f);
    woffel->SetPosition(5.0f, 500.0f, 0.0f);
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_pos.X, 20.0f);
    woffel->SetPosition(9990.0f, 500.0f, 0.0f);
    frame(*woffel, 0);
    EXPECT_EQ(woffel->m_pos.X, 9980.0f);
}

TEST_F(Woffel, OnlyGroundAndSeesawsItFallsOntoHoldItUp)
{
    test::GroundContacts contacts;
    CWoffel* woffel = makeWoffel();
    woffel->Activate();

    woffel->SetV(0.0f, -100.0f);
    contacts.touch(*woffel, -1.0f);
    EXPECT_FALSE(woffel->m_bOnGround) << "rising through";

    woffel->SetV(0.0f, 300.0f);
    contacts.touch(*woffel, -1.0f, -4.0f, false);
    EXPECT_FALSE(woffel->m_bOnGround) << "another actor's body";
    test::GroundContacts platforms(PHY_BOX_TYPE_GROUND);
    platforms.touch(*woffel, -1.0f, -4.0f, false);
    EXPECT_FALSE(woffel->m_bOnGround) << "an actor's ground that is not a seesaw";

    contacts.touch(*woffel, -1.0f, 0.0f);
    EXPECT_FALSE(woffel->m_bOnGround) << "no separation";

    // Holding it up and stopping it are separate: this contact only raises the flag, while the
    // push of 4 and the zeroed fall speed need a flatter surface, as in the next touch.
    contacts.touch(*woffel, -0.3f);
    EXPECT_TRUE(woffel->m_bOnGround) << "below it, but too steep to stand on";
    EXPECT_EQ(woffel->m_pos.Y, static_cast<float>(Y));
    EXPECT_EQ(woffel->m_v.Y, 300.0f);

    contacts.touch(*woffel, -1.0f);
    EXPECT_EQ(woffel->m_pos.Y, Y - 4.0f) << "pushed out of the ground";
    EXPECT_EQ(woffel->m_v.Y, 0.0f);
    frame(*woffel, 0);
    EXPECT_EQ(woffel->GetCurrentState(), CWoffelMove::GetSingletonPtr());

    // Flag and fall speed are put back by hand so that the seesaw alone must raise the flag; the
    // same contact was refused above, and only the other actor's type differs.
    woffel->m_bOnGround = false;
    woffel->SetV(0.0f, 300.0f);
    platforms.Other.m_type = TQ_MESSAGE_TAG_SEESAW;
    platforms.touch(*woffel, -1.0f, -4.0f, false);
    EXPECT_TRUE(woffel->m_bOnGround) << "a seesaw's plank";
}

} // namespace
