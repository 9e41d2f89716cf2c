// The cow: standing and mooing now and then, cannot be hurt, launched once
// by a falling refrigerator that strikes it.

#include "ai/junkyard/fridge/CRefrigeratorStateFall.h"
#include "ai/junkyard/fridge/CSupercowStateInit.h"
#include "ai/junkyard/fridge/CSupercowStateLanuch.h"
#include "ai/junkyard/fridge/CSupercowStateWait.h"
#include "utility/Math.h"

#include "FridgeTestSupport.h"

#include <algorithm>

namespace {

using test::FridgeTest;
using test::MechanismHero;

// Checks the cow, which waits, moos at random and can be set off by nothing but a refrigerator's
// blow. AddAttacker turns away other attackers and records none, so m_bLaunched is the one trace a
// blow leaves. The waiting state then gives way to the launch state, which plays its animation
// once. The mooing test replays the random draws from the same start to work out the sounds it
// expects.
class Supercow : public FridgeTest
{
};

TEST_F(Supercow, ItStandsFacingRightNoTargetForAnyAimAndNoHitReachesIt)
{
    MechanismHero& hero = addHero(0.0f, 300.0f);
    CSupercow* cow = make<CSupercow>(0, 300);
    EXPECT_EQ(cow->GetType(), TQ_MESSAGE_TAG_SUPERCOW);
    EXPECT_EQ(cow->GetCurrentState(), CSupercowStateInit::GetSingletonPtr()) << "from its construction";
    EXPECT_FALSE(cow->m_bLaunched);
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_FALSE(cow->IsAutoAimingTarget(kind));
    EXPECT_FALSE(cow->CheckInActivate());

    bringIntoPlay(*cow);
    EXPECT_TRUE(cow->IsFace2Right());
    EXPECT_FALSE(cow->HasCollision());
    frame(*cow);
    EXPECT_EQ(cow->GetCurrentState(), CSupercowStateWait::GetSingletonPtr());
    EXPECT_EQ(cow->m_curAnim, 0);

    cow->AddAttacker(&hero, 500, 0);
    EXPECT_FALSE(cow->HasAttacker()) << "nothing is recorded";
    EXPECT_FALSE(cow->m_bLaunched);
    // A null attacker must be turned away before its kind is looked at.
    cow->AddAttacker(nullptr, 0, 0);
    EXPECT_FALSE(cow->m_bLaunched);
    frame(*cow);
    EXPECT_EQ(cow->GetCurrentState(), CSupercowStateWait::GetSingletonPtr());

    // Deactivated it stays active, in its state.
    cow->InActivate();
    EXPECT_TRUE(cow->m_bActive);
    EXPECT_EQ(cow->GetCurrentState(), CSupercowStateWait::GetSingletonPtr());

    // A refrigerator's blow launches it.
    CRefrigerator fridge;
    // This refrigerator is not in the level, does not fall and deals no damage. Its kind alone
    // makes the blow count.
    cow->AddAttacker(&fridge, 0, 0);
    EXPECT_TRUE(cow->m_bLaunched);
    EXPECT_FALSE(cow->HasAttacker());
    Level.Actors.clear();
}

TEST_F(Supercow, AtTheNinthStepItMoosOneFrameInFourAndMostlyTheCommonMoo)
{
    CSupercow* cow = place<CSupercow>(0, 300);
    // Reset after the cow is placed, so both runs of draws start from the same point whatever the
    // placing used up.
    Math::ResetRandom();
    // Which frames the state saw the ninth step in.
    std::vector<bool> onNinth;
    for (int i = 0; i < 600; ++i) {
        // Noted before the frame, because the state looks at the animation step as it stands when
        // the frame begins.
        onNinth.push_back(cow->m_curAFrame == CSupercowStateWait::MOO_AFRAME);
        frame(*cow);
    }
    // The same draws again: one in each such frame, and a second for a moo.
    Math::ResetRandom();
    std::vector<std::string> expected;
    for (bool ninth : onNinth) {
        // The order matters: a number is drawn just for a ninth step, and the second one below
        // just after a moo is decided. A draw too many would shift all later ones. The two low
        // bits are 0 one time in four.
        if (!ninth || (Math::Rand() & 3) != 0)
            continue;
        expected.push_back((Math::Rand() & 3) != 0 ? "SFX/MOOX" : "SFX/MOO3");
    }
    EXPECT_EQ(Played, expected);
    const auto frames = std::count(onNinth.begin(), onNinth.end(), true);
    // Two empty lists would match as well, so these bounds make sure that there were chances to
    // moo, that some were taken and some were not.
    EXPECT_GT(frames, 20);
    EXPECT_LT(expected.size(), static_cast<size_t>(frames));
    EXPECT_GE(expected.size(), 2u);
    EXPECT_EQ(cow->GetCurrentState(), CSupercowStateWait::GetSingletonPtr());
    Level.Actors.clear();
}

TEST_F(Supercow, AFallingRefrigeratorThatStrikesItLaunchesItOnceWithTheCaption)
{
    MechanismHero& hero = addHero(0.0f, 300.0f);
    CSupercow* cow = place<CSupercow>(0, 300);
    // Beside it another refrigerator falls and strikes nothing.
    CRefrigerator* fridge = place<CRefrigerator>(0, 0);
    CRefrigerator* aside = place<CRefrigerator>(400, 0);
    for (CRefrigerator* f : {fridge, aside}) {
        ASSERT_EQ(f->m_pSupercow, cow);
        // The whip brings it down whatever its damage: the first frame takes the HP, the second
        // starts the fall.
        f->AddAttacker(&hero, 1, 0);
        frame(*f);
        frame(*f);
        ASSERT_EQ(f->GetCurrentState(), CRefrigeratorStateFall::GetSingletonPtr());
    }

    // It falls into the cow and through it, overlapping it for many frames.
    int overlapping = 0;
    for (int i = 0; i < 40; ++i) {
        frame(*fridge);
        frame(*aside);
        frame(*cow);
        // The boxes overlap for several frames, and the blow could land in each of them.
        // m_bLaunched keeps the caption and the launch to one.
        if (fridge->GetActorColBoxInWorld().isRectCollided(cow->GetActorColBoxInWorld()))
            ++overlapping;
    }
    EXPECT_GT(overlapping, 2);
    EXPECT_GT(fridge->m_pos.Y, 400.0f) << "through the cow";
    EXPECT_TRUE(cow->m_bLaunched);
    EXPECT_EQ(Level.TextEffects, std::vector<int>{6}) << "once";
    EXPECT_EQ(std::count(Played.begin(), Played.end(), "SFX/MOO3"), 1);
    EXPECT_EQ(cow->GetCurrentState(), CSupercowStateLanuch::GetSingletonPtr());
    EXPECT_EQ(cow->m_curAnim, 1);
    EXPECT_TRUE(cow->HasEnded()) << "the launch plays once";
    EXPECT_EQ(cow->m_pos, vuz::core::vector3df(0.0f, 300.0f, 0.0f)) << "it does not move";
    Level.Actors.clear();
}

} // namespace
