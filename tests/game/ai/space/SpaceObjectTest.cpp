// The track objects: when a rocket touches one, what each kind does to the
// rocket and the HUD, the shattered rock's fragments, the other view of a
// two-player race, and what the rival is told.

#include "SpaceTestSupport.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/space/objects/CSpaceObjectStateCollide.h"
#include "ai/space/objects/CSpaceObjectStateFly.h"
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using SpaceObjectTest = SpaceTest;

// The reach runs from 0 to 500 ahead, both ends included, and an eighth of PI, about 0.3927, to
// either side. So 0.39 touches and 0.393 does not, and one unit behind the rocket is already a
// miss.
TEST_F(SpaceObjectTest, TheRocketTouchesWhatLiesUpToFiveHundredAheadWithinAnEighthOfPi)
{
    CFlyWorm* hero = rocket();
    hero->m_trackDistance = -10000.0f;
    hero->m_trackAngle = 1.0f;
    const struct
    {
        float ahead;
        float angle;
        bool hit;
    } cases[] = {{500.0f, 0.39f, true}, {500.0f, -0.39f, true}, {0.0f, 0.0f, true},     {500.0f, 0.393f, false},
                 {501.0f, 0.0f, false}, {-1.0f, 0.0f, false},   {250.0f, 0.2f, true}};
    for (const auto& c : cases) {
        // Ahead means a smaller distance: 500 ahead of the rocket at -10000 is -10500.
        CSpaceObject* thing = object(CSpaceObject::CLASS_BUBBLE, 1.0f + c.angle, -10000.0f - c.ahead);
        EXPECT_EQ(thing->IsCollideWithHero(), c.hit) << c.ahead << " ahead at " << c.angle;
        thing->m_bCollided = true;
        EXPECT_FALSE(thing->IsCollideWithHero()) << "a collided object is not touched again";
    }
}

TEST_F(SpaceObjectTest, ARockKnocksTheRocketAndShattersIntoThreeFragmentsThatFlyOffTheView)
{
    CFlyWorm* hero = rocket();
    // Makes sure the rocket has no protection left, as a protected one would not be attacked.
    hero->m_invincibleTime = 0.0f;
    CSpaceObject* rock = object(CSpaceObject::CLASS_OBSTACLE, HALF_PI, -300.0f);
    frame();
    EXPECT_EQ(rock->GetCurrentState(), CSpaceObjectStateCollide::GetSingletonPtr());
    EXPECT_EQ(playedCount("SFX/BONK8"), 1);
    ASSERT_TRUE(hero->HasAttacker());
    EXPECT_EQ(hero->GetAttackerInfo(0).attacker, rock);
    EXPECT_EQ(hero->GetAttackerInfo(0).kind, ACTOR_ATTACK_SPACE_ROCK);
    EXPECT_FALSE(rock->m_visible);
    ASSERT_EQ(rock->m_pieces.size(), 3u);
    for (vuz::u32 i = 0; i < 3; ++i) {
        EXPECT_TRUE(rock->m_pieces[i]->m_visible);
        // The pieces start at 800 units a second, and the tolerance of 2 leaves room for what
        // gravity changes within one frame.
        EXPECT_NEAR(rock->m_pieceVelocities[i].getLength(), 800.0f, 2.0f) << "after one frame's fall";
        EXPECT_EQ(rock->m_pieces[i]->m_curAnim, CSpaceObject::ANIM_FRAGMENT);
    }
    // The camera has passed it, but its fragments keep it in play.
    hero->m_trackDistance = -1000.0f;
    EXPECT_FALSE(rock->CheckInActivate(0.0f, 0.0f));
    // Stops as soon as the last piece is hidden, and gives up after 100 frames.
    ASSERT_TRUE(frameUntil([&] { return !rock->AnyPieceVisible(); }, 100));
    for (vuz::u32 i = 0; i < 3; ++i) {
        const vuz::core::vector3df at = rock->m_pieces[i]->m_pos;
        EXPECT_TRUE(at.X < 426.0f && at.X > -426.0f && at.Y < 240.0f && at.Y > -240.0f)
            << "a hidden fragment keeps its last place inside the view";
    }
    EXPECT_TRUE(rock->CheckInActivate(0.0f, 0.0f));
    frame();
    EXPECT_NE(rock->GetCurrentState(), CSpaceObjectStateCollide::GetSingletonPtr());
}

TEST_F(SpaceObjectTest, AShieldedRocketHearsTheRockExplodeAndIsNotAttacked)
{
    for (bool byState : {true, false}) {
        CFlyWorm* hero = rocket();
        hero->m_invincibleTime = byState ? 0.0f : 0.5f;
        if (byState)
            hero->ChangeState(CWormStateFlyInvincible::GetSingletonPtr());
        // Forgets the sounds of the round before and of the state change, so the counts cover this
        // rock only.
        Played.clear();
        CSpaceObject* rock = object(CSpaceObject::CLASS_OBSTACLE, HALF_PI, -300.0f);
        rock->Update();
        EXPECT_EQ(playedCount("SFX/EXPLOSION"), 1);
        EXPECT_EQ(playedCount("SFX/BONK8"), 0);
        EXPECT_FALSE(hero->HasAttacker());
        EXPECT_EQ(rock->GetCurrentState(), CSpaceObjectStateCollide::GetSingletonPtr());
        EXPECT_TRUE(rock->AnyPieceVisible());
        // Removes this round's rocket from the level so that the next one is again the only hero.
        Level.Heroes.clear();
    }
}

// Both pickups lie within reach for all five updates, so only the collided mark keeps the counters
// at one.
TEST_F(SpaceObjectTest, EachKindGivesItsEffectOnce)
{
    CFlyWorm* hero = rocket();
    CSpaceObject* bubble = object(CSpaceObject::CLASS_BUBBLE, HALF_PI, -100.0f);
    CSpaceObject* shield = object(CSpaceObject::CLASS_SHIELD, HALF_PI, -200.0f);
    for (int i = 0; i < 5; ++i) {
        bubble->Update();
        shield->Update();
    }
    EXPECT_EQ(Level.Hud.m_bonusCount[0], 1);
    EXPECT_EQ(Level.Hud.m_shieldCount[0], 1);
    EXPECT_EQ(playedCount("SFX/GROOVY1"), 1);
    // Which of the four drip sounds plays is not fixed, so the test adds up their counts and
    // expects one in total.
    int drips = 0;
    for (const char* drip : {"SFX/DRIP1", "SFX/DRIP2", "SFX/DRIP3", "SFX/DRIP4"})
        drips += playedCount(drip);
    EXPECT_EQ(drips, 1);
    EXPECT_EQ(Level.PadModes, std::vector<int>({2}));
    // Being counted when taken keeps the bubble from being counted as lost when it later passes.
    EXPECT_TRUE(bubble->m_bCollided && bubble->m_bCounted);

    CSpaceObject* booster = object(CSpaceObject::CLASS_ACCELERATOR, HALF_PI, -300.0f);
    EXPECT_TRUE(booster->m_pieces[CSpaceObject::HALO_PIECE]->m_visible);
    booster->Update();
    // Negative because the rocket flies towards smaller track distances.
    EXPECT_EQ(hero->m_speed, -12000.0f);
    EXPECT_TRUE(hero->m_bInsaneSpeed);
    EXPECT_EQ(hero->m_invincibleTime, 3.0f);
    EXPECT_FALSE(booster->m_pieces[CSpaceObject::HALO_PIECE]->m_visible);
    ASSERT_TRUE(hero->HasAttacker());
    EXPECT_EQ(hero->GetAttackerInfo(0).attacker, booster) << "a message the rocket's checks see, not a knock";
}

// At angle 0.2 the bubble is about 1.37 away from the rocket's HALF_PI, far outside an eighth of
// PI, so it can only pass by. Leaving play marks it as both counted and passed.
TEST_F(SpaceObjectTest, ABubbleThatPassesUncollectedIsCountedAsLostOnce)
{
    rocket();
    CSpaceObject* lost = object(CSpaceObject::CLASS_BUBBLE, 0.2f, -100.0f);
    EXPECT_FALSE(lost->m_bCounted);
    lost->InActivate();
    EXPECT_TRUE(lost->m_bCounted);
    EXPECT_TRUE(lost->CheckifPassed());
    EXPECT_FALSE(lost->CheckActivate(0.0f, 0.0f)) << "a passed object never comes back by itself";
    // The next entry is counted anew.
    EXPECT_TRUE(lost->ResetIfPassed(CSpaceObject::CLASS_BUBBLE, 0.2f, -19000.0f, 0));
    EXPECT_FALSE(lost->m_bCounted);
    // The rocket is at 0 and the camera at 500, so the object at -19000 is 19500 away.
    EXPECT_TRUE(lost->CheckActivate(0.0f, 0.0f)) << "just inside the camera's 20000 units";
    EXPECT_FALSE(lost->ResetIfPassed(CSpaceObject::CLASS_OBSTACLE, 0.0f, -1.0f, 0)) << "still in play";
}

// Six entries for two players make blocks of three: objects 0 to 2 belong to the first view and 3
// to 5 to the second. Object 3 is therefore the second view's copy of the bubble, and object 1 the
// first view's copy of the rock.
TEST_F(SpaceObjectTest, InTwoViewsWhatOneRocketTakesVanishesFromTheOtherView)
{
    CFlyWorm* first = rocket(0);
    CFlyWorm* second = rocket(1);
    CSpaceObjectManager* list = manager();
    add(CSpaceObject::CLASS_BUBBLE, 640, -10);
    add(CSpaceObject::CLASS_OBSTACLE, 400, -20);
    for (int i = 0; i < 4; ++i)
        add(CSpaceObject::CLASS_SHIELD, 640, static_cast<short>(-100 - 10 * i));
    list->Update();
    for (int i = 0; i < list->m_objectCount; ++i)
        list->m_objects[i]->Activate();
    frame();
    // The first rocket takes the bubble; the second is far behind.
    first->m_trackDistance = -300.0f;
    second->m_trackDistance = 2000.0f;
    frame();
    CSpaceObject* bubbleThere = list->m_objects[3];
    ASSERT_EQ(bubbleThere->m_playerIndex, 1);
    ASSERT_EQ(bubbleThere->m_classId, CSpaceObject::CLASS_BUBBLE);
    EXPECT_TRUE(bubbleThere->m_bCollided);
    EXPECT_EQ(Level.Hud.m_bonusCount[0], 1);
    EXPECT_EQ(Level.Hud.m_bonusCount[1], 0);
    // The mark sits on the entry both views share, so the hand-out will also skip it from now on.
    EXPECT_TRUE(list->m_properties[0].bCollided);

    // The second rocket hits the rock: it bursts in the first view at that
    // view's scale.
    second->m_trackDistance = -700.0f;
    second->m_trackAngle = list->m_properties[1].trackAngle;
    first->m_trackDistance = 1000.0f;
    frame();
    CSpaceObject* rockThere = list->m_objects[1];
    ASSERT_EQ(rockThere->m_classId, CSpaceObject::CLASS_OBSTACLE);
    EXPECT_EQ(rockThere->GetCurrentState(), CSpaceObjectStateCollide::GetSingletonPtr());
    // Its view's camera is 500 behind the first rocket.
    const float u = first->m_trackDistance + 800.0f;
    // The scale follows the first rocket's place and not that of the rocket that hit. With that
    // rocket at 1000, u is 1800 and the scale about 0.223.
    EXPECT_NEAR(rockThere->m_debrisScale, 500.0f / (500.0f + u * 0.9659258f), 1e-4f);
}

TEST_F(SpaceObjectTest, TheRivalIsToldWhatLiesOnItsPathAndAnEmptyRaceTellsNoOne)
{
    rocket();
    // Too far ahead of the rocket at 0 to touch it, so only the rival matters.
    CSpaceObject* rock = object(CSpaceObject::CLASS_OBSTACLE, 2.0f, -5200.0f);
    EXPECT_EQ(rock->IsCollideWithRook(), CSpaceObject::ROOK_NONE) << "no rival";
    rock->Update();

    // A local that the level only points to, so the pointer is cleared at the end before the rival
    // is destroyed.
    CSpaceMindRook rival;
    Level.Rival = &rival;
    rival.m_trackAngle = 2.0f;
    rival.m_trackDistance = -5000.0f;
    rival.m_speed = -6000.0f;
    EXPECT_EQ(rock->IsCollideWithRook(), CSpaceObject::ROOK_HIT_ROCK) << "exactly 200 ahead: the hit wins";
    // The rock is now 300 ahead: too far for a hit but near enough to be avoided. At -4000 it is
    // 1200 ahead and is not reported.
    rival.m_trackDistance = -4900.0f;
    EXPECT_EQ(rock->IsCollideWithRook(), CSpaceObject::ROOK_AVOID_ROCK);
    rival.m_trackDistance = -4000.0f;
    EXPECT_EQ(rock->IsCollideWithRook(), CSpaceObject::ROOK_NONE);
    // With no speed the rival must still be warned at 300 ahead, so the warning distance cannot
    // shrink to nothing with the speed.
    rival.m_speed = 0.0f;
    rival.m_trackDistance = -4900.0f;
    EXPECT_EQ(rock->IsCollideWithRook(), CSpaceObject::ROOK_AVOID_ROCK) << "a rival standing still";

    CSpaceObject* booster = object(CSpaceObject::CLASS_ACCELERATOR, 2.0f, -5100.0f);
    rival.m_trackDistance = -5000.0f;
    rival.m_speed = -6000.0f;
    booster->Update();
    EXPECT_TRUE(booster->m_bCollided) << "taken by the rival";
    // The rival learns of the pickup through its message pool, under the space object tag, with
    // the kind of contact as the message. The hero's bubble count stays untouched.
    TQ_MESSAGE_PACK* told = rival.m_pMsgPool->GetMsg(0, TQ_MESSAGE_TAG_SPACE_OBJECT, CSpaceObject::ROOK_TAKE_BALL);
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(told->sender, booster);
    EXPECT_EQ(Level.Hud.m_bonusCount[0], 0);
    Level.Rival = nullptr;
}

} // namespace
} // namespace test
