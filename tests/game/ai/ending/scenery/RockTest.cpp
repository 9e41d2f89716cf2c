/*
 * Drives the ending's rock, lava and road sign through spawning, updates and drawing, and checks
 * what they show and report. The rock waits in a looping animation until the level says the
 * credits have ended; its fall state then goes through four animations, moving on at the update
 * that finds the current one ended, and holds the last. The tests set Level.CreditsEnded by hand,
 * use playOut to finish an animation without an update, and use frame(0) to update without letting
 * time pass. The drawing test watches the global gRenderingLevelEndRock, which has to be true only
 * while the rock itself is painted.
 */
#include "ai/ending/scenery/CArrowRoad.h"
#include "ai/ending/scenery/CLava.h"
#include "ai/ending/scenery/CRock.h"
#include "ai/ending/scenery/CRockStateFall.h"
#include "ai/ending/scenery/CRockStateWait.h"
#include "common/draw2d/Graphics.h"

#include "game/ai/ending/EndingTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::EndingTest;

class Rock : public EndingTest
{
protected:
    static constexpr int X = 3000;
    static constexpr int Y = 1100;
};

// What drawing saw of the level-end texture flag.
template <class T>
class DrawWatcher : public T
{
public:
    // Runs inside the framework's drawing, after the sprite is painted.
    void PostUpdate() override { FlagWhileDrawn.push_back(gRenderingLevelEndRock); }

    // One entry per draw, so comparing the whole vector checks the number of draws as well as the
    // flag's value in each.
    std::vector<bool> FlagWhileDrawn;
};

TEST_F(Rock, ItWaitsThroughTheEndingThenFallsOneAnimationAFrameOnceTheCreditsHaveEnded)
{
    CRock* rock = activeAt<CRock>(X, Y);
    EXPECT_EQ(rock->GetType(), TQ_MESSAGE_TAG_ROCK);
    EXPECT_FALSE(rock->HasCollision());
    EXPECT_EQ(rock->GetCurrentState(), CRockStateWait::GetSingletonPtr());
    EXPECT_EQ(rock->m_curAnim, CRock::ANIM_WAIT);
    for (int i = 0; i < 50; ++i)
        frame();
    EXPECT_EQ(rock->GetCurrentState(), CRockStateWait::GetSingletonPtr()) << "the credits run on";
    EXPECT_EQ(rock->m_curAnim, CRock::ANIM_WAIT);
    EXPECT_FALSE(rock->HasEnded()) << "it waits looping";

    // The rock asks for this at its next update. A frame of 0 ms then changes the state without
    // playing any of the first falling animation.
    Level.CreditsEnded = true;
    frame(0);
    EXPECT_EQ(rock->GetCurrentState(), CRockStateFall::GetSingletonPtr());
    // Each step: the animation shown after the frame that saw the last one
    // end, the sound it started, and the three answers.
    const struct
    {
        int anim;
        // Null where the step starts no sound; the check below then expects an empty list.
        const char* sound;
        bool shaking;
        bool falling;
        bool inWater;
    } steps[] = {
        {CRock::ANIM_FALL, "SFX/DRIP2", false, false, false},
        {CRock::ANIM_SHAKE, "SFX/DRIP3", true, false, false},
        {CRock::ANIM_SPLASH, nullptr, false, false, false},
    };
    EXPECT_EQ(rock->m_curAnim, CRock::ANIM_FALL_START);
    for (const auto& s : steps) {
        const int before = rock->m_curAnim;
        playOut(*rock);
        // The falling answer holds only from the end of the shaking to the update that brings in
        // the splash, so it has to be asked here, before frame(0). In the round where before is
        // ANIM_SHAKE it is true, and in the other two it is false.
        EXPECT_EQ(rock->IsFalling(), before == CRock::ANIM_SHAKE) << "between the shaking's end and the next update";
        // Emptied just before the update, so that only the sound started by this step is compared.
        Played.clear();
        frame(0);
        EXPECT_EQ(rock->m_curAnim, s.anim) << "after " << before;
        EXPECT_EQ(Played, s.sound ? std::vector<std::string>{s.sound} : std::vector<std::string>{}) << s.anim;
        EXPECT_EQ(rock->IsShaking(), s.shaking) << s.anim;
        EXPECT_EQ(rock->IsFalling(), s.falling) << s.anim;
        EXPECT_EQ(rock->IsInWater(), s.inWater) << s.anim;
    }
    // The splash has no successor: once it has ended the rock counts as in the water, and further
    // frames leave it so.
    playOut(*rock);
    EXPECT_TRUE(rock->IsInWater());
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_TRUE(rock->IsInWater()) << "for good";
    EXPECT_EQ(rock->m_pos.X, X);
    EXPECT_EQ(rock->m_pos.Y, Y) << "the animations draw the fall";
}

TEST_F(Rock, OneWholeAnimationAFrameAdvancesOneStepOnly)
{
    CRock* rock = activeAt<CRock>(X, Y);
    Level.CreditsEnded = true;
    frame(0);
    ASSERT_EQ(rock->m_curAnim, CRock::ANIM_FALL_START);
    // Frames longer than every animation: an animation ends after the
    // update that started it, and the next update goes one step on.
    const int expected[] = {CRock::ANIM_FALL_START, CRock::ANIM_FALL, CRock::ANIM_SHAKE, CRock::ANIM_SPLASH,
                            CRock::ANIM_SPLASH};
    for (int anim : expected) {
        // The time is taken from the animation showing before the frame, plus 1 ms. The first
        // round still shows ANIM_FALL_START, because its update runs before that animation has had
        // any time to end; the last round repeats ANIM_SPLASH because nothing follows it.
        frame(static_cast<unsigned>(rock->GetCurrentAnimationTotalTime()) + 1);
        EXPECT_EQ(rock->m_curAnim, anim);
        EXPECT_TRUE(rock->HasEnded());
    }
}

TEST_F(Rock, ARockBroughtInAfterTheCreditsFallsAtItsFirstUpdateAndWaitsAgainOnReturn)
{
    Level.CreditsEnded = true;
    CRock* rock = activeAt<CRock>(X, Y);
    EXPECT_EQ(rock->m_curAnim, CRock::ANIM_WAIT);
    frame();
    EXPECT_EQ(rock->GetCurrentState(), CRockStateFall::GetSingletonPtr());

    // Cleared before the rock is woken again, or the next update would send it straight back into
    // the fall and hide whether Activate restores the waiting state.
    Level.CreditsEnded = false;
    rock->InActivate();
    rock->Activate();
    EXPECT_EQ(rock->GetCurrentState(), CRockStateWait::GetSingletonPtr());
    EXPECT_EQ(rock->m_curAnim, CRock::ANIM_WAIT);
    frame();
    EXPECT_EQ(rock->GetCurrentState(), CRockStateWait::GetSingletonPtr());
}

TEST_F(Rock, WithoutALevelTheCreditsHaveNotEnded)
{
    CRock* rock = activeAt<CRock>(X, Y);
    Level.CreditsEnded = true;
    // The flag in Level stays true, so a false answer can only come from there being no current
    // level.
    IActorLevel::SetCurrent(nullptr);
    EXPECT_FALSE(CRock::HasCreditsEnded());
    rock->Update();
    IActorLevel::SetCurrent(&Level);
    EXPECT_EQ(rock->GetCurrentState(), CRockStateWait::GetSingletonPtr());
    EXPECT_TRUE(CRock::HasCreditsEnded());
}

TEST_F(Rock, OnlyTheRocksOwnDrawingUsesTheLevelEndTextureSettings)
{
    DrawWatcher<CRock> rock;
    DrawWatcher<CLava> lava;
    const std::vector<short> rockRecord = record(CRock::CLASS_ID, X, Y);
    const std::vector<short> lavaRecord = record(CLava::CLASS_ID, X, Y);
    ASSERT_TRUE(rock.Init(rockRecord.data()));
    ASSERT_TRUE(lava.Init(lavaRecord.data()));
    rock.Activate();
    lava.Activate();
    // The second round draws the lava after the rock, which would show a flag left set by the
    // rock's drawing.
    for (int i = 0; i < 2; ++i) {
        lava.Draw();
        rock.Draw();
        EXPECT_FALSE(gRenderingLevelEndRock) << "cleared after the rock";
    }
    EXPECT_EQ(rock.FlagWhileDrawn, std::vector<bool>(2, true));
    EXPECT_EQ(lava.FlagWhileDrawn, std::vector<bool>(2, false));
}

TEST_F(Rock, TheLavaAndTheSignArePicturesNoHeroAimsAtTheSignDrawnAsItsRecordSays)
{
    CLava* lava = activeAt<CLava>(X, Y);
    EXPECT_EQ(lava->m_classId, 145);
    EXPECT_EQ(lava->GetType(), TQ_MESSAGE_TAG_NONE);
    EXPECT_EQ(lava->m_autoAimMask, 0);
    EXPECT_EQ(lava->GetCurrentState(), nullptr) << "no state machine";
    frame();
    EXPECT_EQ(lava->m_curAnim, 0) << "its spawn animation";
    EXPECT_FALSE(lava->HasEnded()) << "looping";

    for (short flags : {0, 1}) {
        CArrowRoad* sign = new CArrowRoad();
        Actors.emplace_back(sign);
        std::vector<short> fields = record(CArrowRoad::CLASS_ID, X, Y);
        // Set after record() has filled the fields and before Init reads them.
        fields[CArrowRoad::RECORD_FLAGS] = flags;
        ASSERT_TRUE(sign->Init(fields.data()));
        EXPECT_EQ(sign->m_classId, 146);
        EXPECT_EQ(sign->m_autoAimMask, 0);
        EXPECT_EQ(sign->m_drawFlags, flags);
        // The second round shows that the flags also outlast a deactivation.
        for (int round = 0; round < 2; ++round) {
            sign->Activate();
            EXPECT_EQ(sign->m_drawFlags, flags) << "whatever its facing, round " << round;
            sign->InActivate();
        }
    }
}

} // namespace
