/*
 * Plays the plant's meeting with the companion from the first touch to the burst and the reset.
 * The plant sends him a message and waits; only after his answer, given by companionAnswers(),
 * does the next update enter the bind state. From there each animation has to be played out and
 * then looked at by one more frame before the next begins: swallow, three heaves, burst. The
 * splinters fall until the last is hidden, when the plant returns to its init state with m_bBurst
 * set. Played and Companion.Messages add up over the frames, so they are cleared where a new count
 * starts.
 */
#include "ai/framework/CMessagePool.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/planet/plant/CPlant.h"
#include "ai/planet/plant/CPlantStateAttack.h"
#include "ai/planet/plant/CPlantStateBind.h"
#include "ai/planet/plant/CPlantStateInit.h"
#include "utility/Math.h"

#include "game/ai/planet/plant/PlantTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::MechanismHero;
using Strings = std::vector<std::string>;
using vuz::core::vector2df;

class PlantBurst : public test::PlantTest
{
protected:
    static CState* init() { return CPlantStateInit::GetSingletonPtr(); }
    static CState* bind() { return CPlantStateBind::GetSingletonPtr(); }

    // The companion walked into the idle plant and answered: it is swallowing.
    CPlant* swallowingPlant()
    {
        CPlant* plant = idlePlant();
        test::LevelHeroes::Move(Companion, static_cast<float>(X), static_cast<float>(Y));
        // Two updates are needed: this one touches him and sends the message, the one after the
        // answer acts on it.
        frame(*plant, 0);
        companionAnswers(*plant);
        frame(*plant, 0);
        EXPECT_EQ(plant->GetCurrentState(), bind());
        // Emptied so that the heaves' sounds can be counted from zero.
        Played.clear();
        return plant;
    }

    // Played out and looked at: the next of swallow, heaves and burst.
    void nextAnimation(CPlant& plant)
    {
        playOut(plant);
        // The end of an animation is acted on by the following update, so a frame of 0 ms is run,
        // which adds no time to the new animation.
        frame(plant, 0);
    }

    int visibleSplinters(const CPlant& plant) const
    {
        int n = 0;
        for (AnimObject2D* splinter : plant.m_pSplinter)
            n += splinter->m_visible ? 1 : 0;
        return n;
    }
};

TEST_F(PlantBurst, TheCompanionWalkingInIsTakenAndTheAnswerStartsTheSwallow)
{
    CPlant* plant = idlePlant();
    // At 50 px the two boxes share only an edge; one pixel nearer they overlap and the message
    // goes out.
    test::LevelHeroes::Move(Companion, X + 50.0f, static_cast<float>(Y));
    frame(*plant, 0);
    EXPECT_TRUE(Companion.Messages.empty()) << "touching edges do not overlap";
    test::LevelHeroes::Move(Companion, X + 49.0f, static_cast<float>(Y));
    frame(*plant, 0);
    ASSERT_EQ(Companion.Messages.size(), 1u);
    const TQ_MESSAGE_PACK& taken = Companion.Messages[0];
    EXPECT_EQ(taken.tag, TQ_MESSAGE_TAG_PLANT);
    EXPECT_EQ(taken.sub, -1);
    EXPECT_EQ(taken.param1, 0);
    EXPECT_EQ(taken.param2, 0);
    // A void pointer carries no type, so the plant is first turned into its CActor base: the
    // address of a base may differ from that of the whole object.
    EXPECT_EQ(taken.sender, static_cast<void*>(static_cast<CActor*>(plant)));
    // The plant notes whom it holds when it sends the message, one step before the bind state.
    EXPECT_EQ(plant->m_boundActor, &Companion);
    EXPECT_EQ(plant->GetCurrentState(), init()) << "not before his answer";

    companionAnswers(*plant);
    frame(*plant, 0);
    EXPECT_EQ(plant->GetCurrentState(), bind());
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_SWALLOW);
    EXPECT_EQ(plant->m_autoAimMask, 0);
    EXPECT_EQ(plant->m_repeatCount, 2);
    EXPECT_EQ(plant->m_pMsgPool->GetCount(), 0) << "the mailbox is emptied after the update";
}

TEST_F(PlantBurst, ABitingPlantTakesTheCompanionToo)
{
    // The hero makes it bite first, so the companion is met in the attack state and not in idle.
    standingHero(static_cast<float>(X), static_cast<float>(Y));
    CPlant* plant = idlePlant();
    frame(*plant, 0);
    ASSERT_EQ(plant->GetCurrentState(), CPlantStateAttack::GetSingletonPtr());
    test::LevelHeroes::Move(Companion, static_cast<float>(X), static_cast<float>(Y));
    frame(*plant, 0);
    EXPECT_EQ(Companion.Messages.size(), 1u);
    companionAnswers(*plant);
    frame(*plant, 0);
    EXPECT_EQ(plant->GetCurrentState(), bind());
}

TEST_F(PlantBurst, ItHeavesThreeTimesThenThrowsFiveSplintersAtRandomSpeeds)
{
    CPlant* plant = swallowingPlant();
    const int anims[] = {CPlant::ANIM_HEAVE, CPlant::ANIM_HEAVE, CPlant::ANIM_LAST_HEAVE};
    for (size_t i = 0; i < 3; ++i) {
        nextAnimation(*plant);
        EXPECT_EQ(plant->m_curAnim, anims[i]) << i;
        // This builds a list of i + 1 equal names, so the comparison also rules out any other
        // sound.
        EXPECT_EQ(Played, Strings(i + 1, "SFX/FART4")) << "a heave is heard each time";
        EXPECT_EQ(visibleSplinters(*plant), 0);
    }

    // The draws the burst makes, r1 then r2 for each piece.
    Math::SetRandomSeed(4242);
    std::vector<vector2df> speeds;
    for (int i = 0; i < CPlant::SPLINTER_COUNT; ++i) {
        // Two statements, because C++ leaves open in which order function arguments are evaluated,
        // and r1 must be drawn before r2.
        const int r1 = Math::Rand();
        const int r2 = Math::Rand();
        // For example, r1 ending in 7 gives (7 - 5) * 100 = 200 px/s sideways, and r2 ending in 3
        // gives -300, which is upwards. With draws of 0 or more, x lies between -500 and 400 and y
        // between -900 and 0.
        speeds.emplace_back(static_cast<float>((r1 % 10 - 5) * 100), static_cast<float>((r2 % 10) * -100));
    }
    // The same seed again, so that the plant draws the numbers just used above. One more draw
    // before or during the throw would shift the speeds that follow it.
    Math::SetRandomSeed(4242);
    nextAnimation(*plant);
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_BURST);
    EXPECT_FLOAT_EQ(plant->m_splinterTime, 200.0f);
    EXPECT_EQ(Played, Strings(3, "SFX/FART4")) << "the burst itself is silent";
    for (int i = 0; i < CPlant::SPLINTER_COUNT; ++i) {
        const AnimObject2D* splinter = plant->m_pSplinter[i];
        EXPECT_TRUE(splinter->m_visible) << i;
        EXPECT_TRUE(splinter->m_playing) << i;
        EXPECT_EQ(plant->m_splinterV[i], speeds[i]) << i;
        EXPECT_FLOAT_EQ(splinter->m_pos.X, static_cast<float>(X)) << i;
        EXPECT_FLOAT_EQ(splinter->m_pos.Y, static_cast<float>(Y)) << i;
    }

    // A step of 20 ms under 1000 px/s^2.
    frame(*plant, 20);
    for (int i = 0; i < CPlant::SPLINTER_COUNT; ++i) {
        const AnimObject2D* splinter = plant->m_pSplinter[i];
        EXPECT_FLOAT_EQ(plant->m_splinterV[i].X, speeds[i].X) << i;
        EXPECT_FLOAT_EQ(plant->m_splinterV[i].Y, speeds[i].Y + 20.0f) << i;
        EXPECT_FLOAT_EQ(splinter->m_pos.X, X + 0.02f * speeds[i].X) << i;
        // The 10 is half of the 20 px/s gained in the step, so the piece moves at its mean speed.
        // From -300 px/s it ends at -280 and has moved 0.02 * -290 = -5.8 px.
        EXPECT_FLOAT_EQ(splinter->m_pos.Y, Y + 0.02f * (speeds[i].Y + 10.0f)) << i;
    }
    EXPECT_FLOAT_EQ(plant->m_splinterTime, 180.0f);
}

TEST_F(PlantBurst, TheSplintersFallAwayBelowTheCutAndThePlantShowsItsRemainsForGood)
{
    CPlant* plant = swallowingPlant();
    // Three heaves, then the burst.
    for (int i = 0; i < 4; ++i)
        nextAnimation(*plant);
    ASSERT_EQ(plant->m_curAnim, CPlant::ANIM_BURST);
    // The frame that uses up the whole 200 ms still shows the burst; the remains come with the
    // next update.
    frame(*plant, 200);
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_BURST);
    frame(*plant, 20);
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_REMAINS) << "after 200 ms of burst";

    // Each splinter is hidden in the step that takes it to y 1000 or below,
    // and left where it was.
    int frames = 0;
    // The plant stays in the bind state while splinters fall. The cap of 500 frames, 10 s of play,
    // keeps a plant that never leaves it from hanging the test.
    while (plant->GetCurrentState() == bind() && frames < 500) {
        // Positions are taken before each step, since a splinter must not move in the step that
        // hides it, nor in those after.
        std::vector<vector2df> before;
        for (AnimObject2D* splinter : plant->m_pSplinter)
            before.emplace_back(splinter->m_pos.X, splinter->m_pos.Y);
        frame(*plant, 20);
        ++frames;
        for (int i = 0; i < CPlant::SPLINTER_COUNT; ++i) {
            const AnimObject2D* splinter = plant->m_pSplinter[i];
            if (splinter->m_visible) {
                EXPECT_LT(splinter->m_pos.Y, 1000.0f) << i;
            } else {
                EXPECT_FALSE(splinter->m_playing) << i;
                EXPECT_EQ(vector2df(splinter->m_pos.X, splinter->m_pos.Y), before[i]) << i;
            }
        }
    }
    ASSERT_LT(frames, 500);
    EXPECT_TRUE(plant->m_bBurst);
    EXPECT_EQ(visibleSplinters(*plant), 0);
    EXPECT_EQ(plant->GetCurrentState(), init());
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_REMAINS);

    // Done for: no bite, no flinch, no second swallow though the companion
    // stands in it, no aim.
    MechanismHero& hero = standingHero(static_cast<float>(X), static_cast<float>(Y));
    // The message of the first swallow is still in the list and would hide whether a second one is
    // sent.
    Companion.Messages.clear();
    plant->AddAttacker(&Hitter, 9, WORM_ATTACK_WHIP);
    for (int i = 0; i < 30; ++i)
        frame(*plant);
    EXPECT_EQ(plant->GetCurrentState(), init());
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_REMAINS);
    EXPECT_TRUE(hero.DamageKinds.empty());
    EXPECT_TRUE(Companion.Messages.empty());
    EXPECT_EQ(plant->m_autoAimMask, 0);
    for (int kind : {0, 1, 2})
        EXPECT_FALSE(plant->IsAutoAimingTarget(kind));
    // Still just the three heaves: the whip's hit above brought no flinch sound.
    EXPECT_EQ(Played, Strings(3, "SFX/FART4"));

    // A reset makes it whole: it opens again at its next activation.
    plant->Reset();
    EXPECT_FALSE(plant->m_bBurst);
    EXPECT_EQ(plant->m_autoAimMask, -1);
    EXPECT_EQ(visibleSplinters(*plant), 0);
    // Reset() alone does not open it; the animation is chosen by the first update after the
    // activation.
    plant->Activate();
    frame(*plant, 0);
    EXPECT_EQ(plant->m_curAnim, CPlant::ANIM_OPEN);
}

TEST_F(PlantBurst, AResetDuringTheBurstHidesTheSplinters)
{
    CPlant* plant = swallowingPlant();
    for (int i = 0; i < 4; ++i)
        nextAnimation(*plant);
    // All five must be on show first, or the count of 0 after the reset would prove nothing.
    ASSERT_EQ(visibleSplinters(*plant), 5);
    plant->Reset();
    EXPECT_EQ(visibleSplinters(*plant), 0);
    for (AnimObject2D* splinter : plant->m_pSplinter)
        EXPECT_FALSE(splinter->m_playing);
}

} // namespace
