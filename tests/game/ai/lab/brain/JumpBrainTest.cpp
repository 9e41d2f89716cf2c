/*
 * Runs CJumpBrain frame by frame in the lab test world and checks its setup from a record, its hop
 * and the hop back, its ground contacts, its touch damage and its death. Ground is supplied by
 * hand: a contact is fed in before a frame, and a frame without one is a frame in the air. A test
 * takes its brain from activated(), moves it on with standFrame, standUntil and flyAndLand, and
 * reads its members between frames. Y grows downward, so a jump has a negative Y speed and gravity
 * is positive.
 */
#include "ai/framework/CActorInitState.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/brain/CJumpBrain.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/lab/organ/OrganTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::LabHero;
using vuz::core::vector2df;

const float BRAIN_X = 1000.0f;
const float BRAIN_Y = 500.0f;
const int BRAIN_ANIMS = 4;

class JumpBrain : public test::LabWorldTest
{
protected:
    void SetUp() override
    {
        LabWorldTest::SetUp();
        // Written before a test makes its brain, so that Init can load it. The box hangs from the
        // position: 30 px to either side and 60 px up.
        writeClassSprite(test::BRAIN_SPRITE,
                         test::boxAnimationsSprite("brain.bmp", BRAIN_ANIMS, {-30, -60, 30, 0}, 2, 2));
    }

    std::unique_ptr<CJumpBrain> activated()
    {
        std::unique_ptr<CJumpBrain> brain = make<CJumpBrain>();
        // The record is a temporary that lives until the end of this full expression, so its data
        // is valid for the call to Init and no longer. EXPECT is used because ASSERT cannot return
        // from a function with a result.
        EXPECT_TRUE(
            brain->Init(record(CJumpBrain::CLASS_ID, static_cast<int>(BRAIN_X), static_cast<int>(BRAIN_Y)).data()));
        brain->Activate();
        return brain;
    }

    // A frame standing on ground of its category.
    void standFrame(CJumpBrain& brain)
    {
        // The contact has to come first, so that the update finds the brain landed. The small
        // overlap matters too: a separation of 0 would not hold it.
        Ground.touch(brain, -1.0f, -0.5f);
        frame(brain);
    }

    // Standing frames until it plays that animation.
    void standUntil(CJumpBrain& brain, int anim)
    {
        // The limit turns an animation that is not reached into a failure instead of an endless
        // loop.
        for (int i = 0; i < 200 && brain.m_curAnim != anim; ++i)
            standFrame(brain);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(brain.m_curAnim, anim);
    }

    // In the air until it falls, then a landing; the speed it had.
    vector2df flyAndLand(CJumpBrain& brain)
    {
        frameWhile(brain, [&] { return brain.GetV().Y <= 0.0f; });
        // Read before the contact, which sets the speed to zero.
        const vector2df landing = brain.GetV();
        Ground.touch(brain, -1.0f, -2.0f);
        return landing;
    }

    test::GroundContacts Ground;
};

TEST_F(JumpBrain, ItIsAnyEnemyWithTheBloodBitsHitPointsFallingFromItsFirstAnimation)
{
    // Set before the brain is made, because the hit points expected below depend on it.
    Level.Difficulty = 1;
    std::unique_ptr<CJumpBrain> brain = activated();
    EXPECT_EQ(brain->GetType(), TQ_MESSAGE_TAG_ANY_ENEMY);
    EXPECT_EQ(brain->m_classId, 75);
    EXPECT_TRUE(brain->HasCollision());
    EXPECT_EQ(brain->GetMaxHP(), 20) << "BIT_BLOOD, scaled by the difficulty";
    EXPECT_EQ(brain->GetHP(), 20);
    EXPECT_FLOAT_EQ(CJumpBrain::INIT_V_X, 310.0f) << "read from lab_params";
    EXPECT_EQ(brain->GetA(), vector2df(0, 2200));
    EXPECT_EQ(brain->m_curAnim, CJumpBrain::ANIM_READY);
    EXPECT_EQ(brain->GetCurrentState(), CActorInitState::GetSingletonPtr());
    EXPECT_TRUE(brain->IsFace2Right());
    EXPECT_EQ(brain->m_backJumpV, vector2df(0, 0));
    EXPECT_TRUE(brain->Release());
}

TEST_F(JumpBrain, ItHopsRightThenBackWithTheReverseOfItsFirstLandingSpeed)
{
    std::unique_ptr<CJumpBrain> brain = activated();
    standUntil(*brain, CJumpBrain::ANIM_CROUCH);

    // Its squat ended in the air, it waits for the ground.
    frameWhile(*brain, [&] { return !brain->HasEnded(); });
    for (int i = 0; i < 5; ++i)
        frame(*brain);
    EXPECT_EQ(brain->m_curAnim, CJumpBrain::ANIM_CROUCH);
    Ground.touch(*brain, -1.0f, -0.5f);
    // Clears what the fall has built up, so that the speed after the next frame is the jump's own
    // plus one frame of gravity: -1000 + 2200 * 0.02 = -956.
    brain->SetV(0.0f, 0.0f);
    frame(*brain);
    ASSERT_EQ(brain->m_curAnim, CJumpBrain::ANIM_JUMP);
    EXPECT_FLOAT_EQ(brain->GetV().X, 310.0f);
    EXPECT_NEAR(brain->GetV().Y, -1000.0f + 2200.0f * 0.02f, 0.001f);

    const vector2df landing = flyAndLand(*brain);
    // A 20 ms frame adds 44 px/s of fall, and half of that is 22. A landing at 100 px/s would be
    // kept as 78, and the hop back would start at -78.
    const vector2df back(landing.X, landing.Y - 2200.0f * 20.0f / 2000.0f);
    EXPECT_EQ(brain->m_backJumpV, back) << "half a frame of gravity taken back";
    EXPECT_EQ(brain->GetV(), vector2df(0, 0));
    standFrame(*brain);
    EXPECT_EQ(brain->m_curAnim, CJumpBrain::ANIM_LAND);
    standUntil(*brain, CJumpBrain::ANIM_READY);
    EXPECT_FALSE(brain->IsFace2Right());

    // The hop back starts from the negated stored speed, so X points left, and its first frame has
    // already added 44 to Y.
    standUntil(*brain, CJumpBrain::ANIM_JUMP);
    EXPECT_NEAR(brain->GetV().X, -back.X, 0.001f);
    EXPECT_NEAR(brain->GetV().Y, -back.Y + 2200.0f * 0.02f, 0.001f);

    // A longer flight lands faster; the jump back stays the first one's.
    frameWhile(*brain, [&] { return brain->GetV().Y < 1500.0f; });
    Ground.touch(*brain, -1.0f, -2.0f);
    EXPECT_EQ(brain->m_backJumpV, back);
    standUntil(*brain, CJumpBrain::ANIM_READY);
    EXPECT_TRUE(brain->IsFace2Right());
    standUntil(*brain, CJumpBrain::ANIM_JUMP);
    EXPECT_FLOAT_EQ(brain->GetV().X, 310.0f);
    EXPECT_NEAR(brain->GetV().Y, -1000.0f + 2200.0f * 0.02f, 0.001f);
}

// The category is compared as a whole and not as a bit mask, so 3 and 6 do not hold the brain
// although both contain the bit of 2. A held brain is moved by the normal times the overlap: (0.6,
// -0.4) with a separation of -5 gives (3, -2).
TEST_F(JumpBrain, OnlyGroundOfCategoryExactlyTwoHoldsAndPushesItOut)
{
    const struct
    {
        const char* what;
        std::uint16_t category;
        float nx, ny, separation;
        bool held;
        vector2df moved;
    } cases[] = {
        {"floor of category 2", 2, 0.0f, -1.0f, -4.0f, true, {0, -4}},
        {"steep ground: out along its normal", 2, 0.6f, -0.4f, -5.0f, true, {3, -2}},
        {"a wall", 2, -1.0f, 0.0f, -4.0f, true, {-4, 0}},
        {"touching without overlap", 2, 0.0f, -1.0f, 0.0f, false, {0, 0}},
        {"category 3, with the bit of 2", 3, 0.0f, -1.0f, -4.0f, false, {0, 0}},
        {"category 6", 6, 0.0f, -1.0f, -4.0f, false, {0, 0}},
        {"category 1", 1, 0.0f, -1.0f, -4.0f, false, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::GroundContacts contacts(c.category);
        // A new brain for each case, so that no landing flag or shift carries over.
        std::unique_ptr<CJumpBrain> brain = activated();
        // A speed other than zero shows whether the contact stopped it.
        brain->SetV(100.0f, 200.0f);
        b2ContactPoint point;
        point.shape1 = brain->m_shape;
        point.shape2 = contacts.Other.m_shape;
        point.normal = b2Vec2(c.nx, c.ny);
        point.separation = c.separation;
        brain->CheckCollision(contacts.Other.m_shape, &point);
        EXPECT_EQ(brain->GetV(), c.held ? vector2df(0, 0) : vector2df(100, 200));
        // A wall stops the brain and pushes it out, but landing also needs a normal that points
        // up.
        EXPECT_EQ(brain->m_bLanded, c.held && c.ny < 0.0f);
        EXPECT_NEAR(brain->m_pos.X - BRAIN_X, c.moved.X, 0.001f);
        EXPECT_NEAR(brain->m_pos.Y - BRAIN_Y, c.moved.Y, 0.001f);
    }
}

TEST_F(JumpBrain, EveryOverlappingHeroIsHurtInEveryUpdate)
{
    // The brain's box is x 970 .. 1030, y 440 .. 500.
    LabHero& inside = addHero(BRAIN_X, BRAIN_Y);
    // One pixel decides: at 39 the hero still overlaps the brain's right side at 1030, at 40 the
    // two edges just meet, which does not count.
    LabHero& overlapping = addHero(BRAIN_X + 39, BRAIN_Y);
    LabHero& edge = addHero(BRAIN_X + 40, BRAIN_Y);
    std::unique_ptr<CJumpBrain> brain = activated();
    for (int i = 0; i < 3; ++i) {
        // Put back before each frame, since with no ground under it the brain would fall away from
        // the heroes.
        brain->SetPosition(BRAIN_X, BRAIN_Y, 0.0f);
        frame(*brain);
        for (LabHero* hero : {&inside, &overlapping}) {
            ASSERT_TRUE(hero->HasAttacker());
            EXPECT_EQ(hero->GetAttackerInfo(0).attacker, brain.get());
            EXPECT_EQ(hero->GetAttackerInfo(0).kind, ACTOR_ATTACK_GENERAL);
        }
        EXPECT_FALSE(edge.HasAttacker());
    }
    // Three updates give three hits, so there is no pause between touches.
    EXPECT_EQ(inside.DamageKinds, (std::vector<int>{2, 2, 2}));
}

TEST_F(JumpBrain, HitsOfAnyKindWearItDownAndItPuffsInTheUpdateItsHitPointsRunOut)
{
    LabHero& hero = addHero(BRAIN_X + 500, BRAIN_Y);
    std::unique_ptr<CJumpBrain> brain = activated();
    // The difficulty is left as the fixture has it, where the brain starts with 10 hit points: 10
    // - 4 = 6, and the second hit of 6 brings it to 0.
    brain->AddAttacker(&hero, 4, WORM_ATTACK_PLASMA);
    frame(*brain);
    EXPECT_EQ(brain->GetHP(), 6);
    EXPECT_FALSE(brain->m_bRemoved);
    EXPECT_TRUE(puffs().empty());
    // Moved off its spawn point, with speed and pull cleared, so that the puff can be checked
    // against the exact place where it died.
    brain->SetPosition(BRAIN_X + 7, BRAIN_Y - 3, 0.0f);
    brain->SetV(0.0f, 0.0f);
    brain->SetA(0.0f, 0.0f);
    brain->AddAttacker(&hero, 6, WORM_ATTACK_WHIP);
    frame(*brain);
    EXPECT_EQ(brain->GetHP(), 0);
    EXPECT_TRUE(brain->m_bRemoved);
    ASSERT_EQ(puffs().size(), 1u);
    EXPECT_FLOAT_EQ(puffs()[0].x, BRAIN_X + 7);
    EXPECT_FLOAT_EQ(puffs()[0].y, BRAIN_Y - 3);
    EXPECT_TRUE(brain->CheckInActivate(BRAIN_X, BRAIN_Y));
}

} // namespace
