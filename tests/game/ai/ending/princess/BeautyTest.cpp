/*
 * Checks the princess of the ending through her states Wait, Kiss, Hurt and FallDown, together
 * with the cow and the crown she takes from the pool of child actors. She takes her cues from the
 * animations of other actors in the level's list: the figure's courtship starts the kiss, the
 * rock's shaking starts the fall. The tests fake these cues with actors that are loaded but never
 * activated, setting an animation by hand and playing it out. A frame of 0 ms then lets her look
 * at the cue without any time passing.
 */
#include "ai/ending/princess/CBeauty.h"
#include "ai/ending/princess/CBeautyStateFallDown.h"
#include "ai/ending/princess/CBeautyStateHurt.h"
#include "ai/ending/princess/CBeautyStateKiss.h"
#include "ai/ending/princess/CBeautyStateWait.h"
#include "ai/framework/AttachActorStateInit.h"

#include "game/ai/ending/EndingTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Strings = std::vector<std::string>;
using vuz::core::vector2df;

// Puts the princess on the test world's floor, whose top is also at 1000, and supplies the actors
// she watches.
class Beauty : public test::EndingTest
{
protected:
    static constexpr int X = 3000;
    static constexpr int Y = 1000;

    // Standing at (X, Y) on the floor, activated, her giggle forgotten.
    CBeauty* princess()
    {
        CBeauty* girl = activeAt<CBeauty>(X, Y);
        Played.clear();
        return girl;
    }

    // A figure of the ending (not in play) that has played `anim` to its end.
    CQelFinal* figureThatPlayed(int anim)
    {
        // Loaded without being activated, the figure does not start its own run, which would
        // replace the animation set here.
        CQelFinal* qel = load<CQelFinal>(1000, Y);
        qel->SetAnimation(anim, 1, true);
        playOut(*qel);
        return qel;
    }

    // A rock (not in play) showing `anim`, played out when `ended`.
    CRock* rockShowing(int anim, bool ended)
    {
        CRock* rock = load<CRock>(X, Y + 100);
        // One pass only, so that playing it out really ends it; a looping animation would not end.
        rock->SetAnimation(anim, 1, true);
        if (ended)
            playOut(*rock);
        return rock;
    }

    // Both flags have to agree. An actor that is visible but not playing is neither shown nor
    // hidden, so it fails either check.
    static bool shown(CActor* actor) { return actor->m_visible && actor->m_playing; }
    static bool hidden(CActor* actor) { return !actor->m_visible && !actor->m_playing; }
};

TEST_F(Beauty, SheTakesACowAndACrownFromThePoolStandingAboveHerHiddenWithBodies)
{
    // Loading alone must fetch the pair; activation comes further down.
    CBeauty* girl = load<CBeauty>(X, Y);
    EXPECT_EQ(girl->GetType(), TQ_MESSAGE_TAG_BEAUTY);
    EXPECT_EQ(girl->m_classId, 143);
    EXPECT_FALSE(girl->HasCollision());
    ASSERT_NE(girl->m_pCow, nullptr);
    ASSERT_NE(girl->m_pCrown, nullptr);
    EXPECT_NE(girl->m_pCow, girl->m_pCrown);
    EXPECT_TRUE(girl->m_pCow->m_bInUse);
    EXPECT_TRUE(girl->m_pCrown->m_bInUse);
    EXPECT_EQ(girl->m_pCrown->GetASpritePtr(), girl->GetASpritePtr()) << "her own sheet";
    EXPECT_NE(girl->m_pCow->GetASpritePtr(), girl->GetASpritePtr());
    // With her at (3000, 1000) the cow waits at (2940, 300) and the crown at (3000, 850).
    EXPECT_EQ(girl->m_pCow->m_spawnPos, vector2df(X - 60.0f, Y - 700.0f));
    EXPECT_EQ(girl->m_pCrown->m_spawnPos, vector2df(X, Y - 150.0f));
    CAttachActor* cow = girl->m_pCow;
    // A second Init must keep the pair she holds, or the first one would stay marked in use in the
    // pool.
    EXPECT_TRUE(girl->Init(record(CBeauty::CLASS_ID, X, Y).data()));
    EXPECT_EQ(girl->m_pCow, cow) << "loaded twice, one pair";

    girl->Activate();
    EXPECT_EQ(girl->GetCurrentState(), CBeautyStateWait::GetSingletonPtr());
    EXPECT_EQ(girl->m_curAnim, CBeauty::ANIM_WAIT);
    EXPECT_EQ(Played, Strings{"SFX/GIGGLE"});
    // The children become active with her and get their bodies, but stay out of sight until her
    // states need them.
    for (CAttachActor* child : {girl->m_pCow, girl->m_pCrown}) {
        EXPECT_TRUE(child->m_bActive);
        EXPECT_TRUE(hidden(child));
        EXPECT_EQ(vector2df(child->m_pos.X, child->m_pos.Y), child->m_spawnPos);
        EXPECT_EQ(child->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
        EXPECT_FALSE(child->m_bOnGround);
        EXPECT_NE(child->m_body, nullptr);
    }
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(girl->m_pCow->m_pos.Y, Y - 700.0f) << "nothing moves them yet";

    // Going out of play costs the children their bodies but not their place with her; only Release
    // gives them back to the pool.
    girl->InActivate();
    for (CAttachActor* child : {girl->m_pCow, girl->m_pCrown}) {
        EXPECT_FALSE(child->m_bActive);
        EXPECT_EQ(child->m_body, nullptr);
    }
    // Kept aside because Release clears her pointers, and the pool's flag is still to be read
    // afterwards.
    CAttachActor* crown = girl->m_pCrown;
    EXPECT_TRUE(girl->Release());
    EXPECT_FALSE(cow->m_bInUse);
    EXPECT_FALSE(crown->m_bInUse);
    EXPECT_EQ(girl->m_pCow, nullptr);
}

TEST_F(Beauty, SheKissesOnlyOnceTheFirstFigureHasEndedItsCourtship)
{
    // Neither the end of 105 nor a running 106 is enough: the kiss needs 106 and its end together.
    const struct
    {
        int anim;
        bool ended;
        bool kisses;
    } cases[] = {{105, true, false}, {106, false, false}, {106, true, true}};
    for (const auto& c : cases) {
        // Takes the previous round's princess and figure off the list; that figure would otherwise
        // stay the first one and decide this round. The actors themselves live on in the fixture
        // until TearDown.
        Level.Actors.clear();
        CBeauty* girl = princess();
        for (int i = 0; i < 10; ++i)
            frame();
        EXPECT_EQ(girl->GetCurrentState(), CBeautyStateWait::GetSingletonPtr()) << "no figure";
        CQelFinal* qel = load<CQelFinal>(1000, Y);
        // A loop count of -1 repeats for ever, so this 106 never reports its end.
        qel->SetAnimation(c.anim, c.ended ? 1 : -1, true);
        if (c.ended)
            playOut(*qel);
        frame(0);
        EXPECT_EQ(girl->GetCurrentState() == CBeautyStateKiss::GetSingletonPtr(), c.kisses) << c.anim;
    }
    // Only the first figure of the list counts.
    Level.Actors.clear();
    CBeauty* girl = princess();
    // The first in the list has only finished 105. The second would be cue enough, yet she must
    // keep waiting.
    figureThatPlayed(105);
    figureThatPlayed(106);
    frame(0);
    EXPECT_EQ(girl->GetCurrentState(), CBeautyStateWait::GetSingletonPtr());
}

TEST_F(Beauty, SheKissesThreeTimesAfterHerKissStartThenTheCowComes)
{
    CBeauty* girl = princess();
    figureThatPlayed(106);
    frame(0);
    ASSERT_EQ(girl->GetCurrentState(), CBeautyStateKiss::GetSingletonPtr());
    EXPECT_EQ(girl->m_curAnim, CBeauty::ANIM_KISS_START);
    EXPECT_FALSE(girl->HasEnded());
    for (int kiss = 1; kiss <= 3; ++kiss) {
        // Each round ends the animation before it: first the kiss start, then kisses one and two.
        // The next update starts the new kiss and raises the count, so the count equals the round.
        playOut(*girl);
        Played.clear();
        frame(0);
        EXPECT_EQ(girl->m_curAnim, CBeauty::ANIM_KISS);
        EXPECT_EQ(girl->m_actionIndex, kiss);
        EXPECT_EQ(Played, Strings{"SFX/KISS1"}) << kiss;
        EXPECT_EQ(girl->GetCurrentState(), CBeautyStateKiss::GetSingletonPtr());
    }
    // 20 ms do not finish the third kiss, and the count of three alone must not end the state.
    frame();
    EXPECT_EQ(girl->GetCurrentState(), CBeautyStateKiss::GetSingletonPtr()) << "the third kiss goes on";
    playOut(*girl);
    frame(0);
    EXPECT_EQ(girl->GetCurrentState(), CBeautyStateHurt::GetSingletonPtr());
}

TEST_F(Beauty, TheFallingCowHitsHerBeforeItLandsAndKnocksHerCrownOffOnce)
{
    CBeauty* girl = princess();
    // Straight into Hurt, past the courtship and the kisses. Entering it sounds the moo, shows the
    // cow and lets it go from rest.
    girl->ChangeState(CBeautyStateHurt::GetSingletonPtr());
    CAttachActor* cow = girl->m_pCow;
    CAttachActor* crown = girl->m_pCrown;
    EXPECT_EQ(Played, Strings{"SFX/MOO3"});
    EXPECT_TRUE(shown(cow));
    EXPECT_EQ(cow->m_curAnim, CBeauty::ANIM_COW_FALL);
    EXPECT_TRUE(cow->IsFace2Right());
    EXPECT_EQ(cow->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(cow->GetA(), vector2df(0.0f, 2000.0f));
    EXPECT_EQ(cow->m_collideType, CAttachActor::COLLIDE_LAND);
    EXPECT_TRUE(cow->m_bCollide);

    // Hit as soon as the cow is within 500 px above her.
    ASSERT_TRUE(frameUntil([&] { return girl->m_curAnim == CBeauty::ANIM_HIT; }));
    EXPECT_GE(cow->m_pos.Y, Y - 500.0f);
    // The cow starts at 300 and comes near at 500. After 200 px at 2000 px/s² it falls at about
    // 890 px/s, or 18 px a frame, so a late find would soon leave this 100 px window.
    EXPECT_LT(cow->m_pos.Y, Y - 400.0f) << "found the frame it came near";
    EXPECT_FALSE(cow->m_bOnGround) << "still falling";
    EXPECT_TRUE(hidden(crown));

    Played.clear();
    // The crown flies only when her hit animation has ended, not when it starts.
    playOut(*girl);
    frame(0);
    EXPECT_EQ(Played, Strings{"SFX/BONK8"});
    EXPECT_TRUE(shown(crown));
    EXPECT_EQ(crown->m_curAnim, CBeauty::ANIM_CROWN_FLY);
    EXPECT_EQ(crown->GetV(), vector2df(-500.0f, -500.0f));
    EXPECT_EQ(crown->GetA(), vector2df(0.0f, 2000.0f));
    EXPECT_EQ(crown->m_collideType, CAttachActor::COLLIDE_BOUNCE_ON);
    EXPECT_TRUE(crown->m_bCollide);
    // A speed the tuning does not contain: a second drop that took effect would put -500, -500
    // back and show itself.
    crown->SetV(-70.0f, 100.0f);
    girl->DropCrown();
    EXPECT_EQ(crown->GetV(), vector2df(-70.0f, 100.0f)) << "knocked off once";

    // The cow lands on the floor and stays.
    ASSERT_TRUE(frameUntil([&] { return cow->GetV().Y == 0.0f && cow->m_bOnGround; }));
    // A frame updates the actors before the physics world steps, so a landing found by the physics
    // is dealt with in the next frame's update.
    frame();
    EXPECT_EQ(cow->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_FALSE(cow->m_bCollide);
    const float landed = cow->m_pos.Y;
    EXPECT_NEAR(landed, test::ENDING_FLOOR_Y, 20.0f);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(cow->m_pos.Y, landed);
    EXPECT_EQ(girl->GetCurrentState(), CBeautyStateHurt::GetSingletonPtr()) << "without a rock she stays hurt";
}

TEST_F(Beauty, TheCowMoosEveryThirtySecondsWhileSheIsHurt)
{
    CBeauty* girl = princess();
    girl->ChangeState(CBeautyStateHurt::GetSingletonPtr());
    // Forgets the moo of entering the state, so that only the timed ones are counted. The hit and
    // the crown add sounds of their own later, hence the counting by name.
    Played.clear();
    // 1500 frames of 20 ms reach 30000 ms, which is not yet over.
    for (int i = 0; i < 1500; ++i)
        frame();
    EXPECT_EQ(std::count(Played.begin(), Played.end(), "SFX/MOO3"), 0);
    frame();
    EXPECT_EQ(std::count(Played.begin(), Played.end(), "SFX/MOO3"), 1);
    // The time starts again from 0 and does not keep the 20 ms by which it ran over, so the next
    // moo also takes 1501 frames.
    EXPECT_EQ(girl->m_mooTime, 0);
    for (int i = 0; i < 1501; ++i)
        frame();
    EXPECT_EQ(std::count(Played.begin(), Played.end(), "SFX/MOO3"), 2);
}

TEST_F(Beauty, HerCrownBouncesThreeTimesAndRestsAtItsFourthLanding)
{
    CBeauty* girl = princess();
    CAttachActor* crown = girl->m_pCrown;
    EXPECT_FALSE(girl->CheckCrownOnLand()) << "no landing";
    girl->DropCrown();
    // The drop sets 0.5 and each bounce halves it. The landing that finds 0.0625 is the fourth and
    // the last.
    const float factors[] = {0.5f, 0.25f, 0.125f, 0.0625f};
    for (int landing = 0; landing < 4; ++landing) {
        // Landings are faked by hand: a speed, the ground flag set and collision off. No frame
        // runs in this loop, so the physics cannot interfere.
        crown->SetV(-500.0f, -300.0f);
        crown->m_bOnGround = true;
        crown->m_bCollide = false;
        EXPECT_FLOAT_EQ(crown->m_bounce, factors[landing]);
        // Usually frame() ends the earlier sounds; here the previous landing's has to be ended
        // explicitly.
        endSounds();
        Played.clear();
        const bool rests = girl->CheckCrownOnLand();
        EXPECT_EQ(rests, landing == 3) << landing;
        EXPECT_EQ(Played, Strings{"SFX/CAGE"}) << landing;
        EXPECT_FALSE(crown->m_bOnGround);
        if (!rests) {
            // Of the speed put in, -500 across comes out as -50 and the vertical -300 is kept.
            // Collision is on again, ready for the next landing.
            EXPECT_EQ(crown->GetV(), vector2df(-50.0f, -300.0f)) << landing;
            EXPECT_TRUE(crown->m_bCollide);
            EXPECT_EQ(crown->m_curAnim, CBeauty::ANIM_CROWN_FLY);
        }
    }
    EXPECT_EQ(crown->m_curAnim, CBeauty::ANIM_CROWN_REST);
    EXPECT_EQ(crown->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(crown->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_FALSE(crown->m_bCollide);
    EXPECT_FALSE(girl->CheckCrownOnLand()) << "once only";
}

TEST_F(Beauty, TheCowShakesWithTheRockAndBothFallIntoTheWaterOnceItHasShaken)
{
    CBeauty* girl = princess();
    girl->ChangeState(CBeautyStateHurt::GetSingletonPtr());
    // A rock that merely waits is no cue: the cow keeps its falling animation.
    CRock* rock = rockShowing(CRock::ANIM_WAIT, false);
    frame();
    EXPECT_EQ(girl->m_pCow->m_curAnim, CBeauty::ANIM_COW_FALL);
    rock->SetAnimation(CRock::ANIM_SHAKE, 1, true);
    frame();
    EXPECT_EQ(girl->m_pCow->m_curAnim, CBeauty::ANIM_COW_SHAKE);
    EXPECT_EQ(girl->m_boundActor, rock);
    EXPECT_EQ(girl->GetCurrentState(), CBeautyStateHurt::GetSingletonPtr());
    // The end of the shaking is what releases them. The cow need not have landed, as only two
    // frames of 20 ms have passed since it was let go.
    playOut(*rock);
    frame(0);
    ASSERT_EQ(girl->GetCurrentState(), CBeautyStateFallDown::GetSingletonPtr());
    EXPECT_EQ(girl->GetV(), vector2df(0.0f, 600.0f));
    EXPECT_EQ(girl->GetA(), vector2df(0.0f, 200.0f));
    // The cow gets the same speed and acceleration as she does, so the two sink together.
    EXPECT_EQ(girl->m_pCow->GetV(), vector2df(0.0f, 600.0f));
    EXPECT_EQ(girl->m_pCow->GetA(), vector2df(0.0f, 200.0f));
}

TEST_F(Beauty, SheSinksBeyondTwoHundredEightyPixelsAndVanishesWithOneSplash)
{
    CBeauty* girl = princess();
    girl->ChangeState(CBeautyStateHurt::GetSingletonPtr());
    girl->CheckCowOnLand();
    // A landed cow has its collision off; setting it here spares the test the wait for the
    // landing.
    girl->m_pCow->m_bCollide = false;
    girl->ChangeState(CBeautyStateFallDown::GetSingletonPtr());
    Played.clear();
    ASSERT_TRUE(frameUntil([&] { return !girl->m_visible; }));
    // Vanished in the first update that found her beyond the distance, before
    // that update's motion.
    EXPECT_GT(girl->m_pos.Y, Y + 280.0f);
    // From 600 px/s with 200 px/s² she reaches about 690 px/s after 280 px, some 14 px a frame, so
    // 20 px allow for one step past the line.
    EXPECT_LT(girl->m_pos.Y, Y + 280.0f + 20.0f);
    EXPECT_TRUE(hidden(girl));
    EXPECT_TRUE(hidden(girl->m_pCow));
    EXPECT_EQ(girl->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(girl->m_pCow->GetV(), vector2df(0.0f, 0.0f));
    const float y = girl->m_pos.Y;
    // Later updates in the same state must neither move her nor splash again.
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(girl->m_pos.Y, y);
    EXPECT_EQ(Played, Strings{"SFX/DRIP5"}) << "once";
}

TEST_F(Beauty, SheHidesHerCrownOnceTheFigureHasTakenIt)
{
    CBeauty* girl = princess();
    // Shows the crown, which would otherwise be hidden from the start and make the last check pass
    // for nothing.
    girl->DropCrown();
    girl->ChangeState(CBeautyStateFallDown::GetSingletonPtr());
    CQelFinal* qel = load<CQelFinal>(1000, Y);
    // Still running at the first look, so the crown must stay; only the animation's end means it
    // has been taken.
    qel->SetAnimation(CQelFinal::ANIM_TAKE_CROWN, 1, true);
    frame(0);
    EXPECT_TRUE(shown(girl->m_pCrown)) << "while he takes it";
    playOut(*qel);
    frame(0);
    EXPECT_TRUE(hidden(girl->m_pCrown));
}

TEST_F(Beauty, HerStatesRunOnlyOnAPrincess)
{
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // An actor with another tag is refused on entering a state, and the cast itself refuses a null
    // pointer.
    EXPECT_DEATH(CBeautyStateWait::GetSingletonPtr()->Enter(&dog), "girl != __null");
    EXPECT_DEATH(CBeauty::CastPointer(nullptr), "girl != __null");
}

} // namespace
