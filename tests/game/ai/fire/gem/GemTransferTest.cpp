// The floating gem: its kinds and heights from the record, who counts as
// standing on it, the transfer gem switching its trigger under a hero who
// stays and carrying him sideways, the lifts started together, the sinking
// gem rising under all heroes, and its body.

#include "ai/fire/gem/CGemTransferInitState.h"
#include "ai/fire/gem/CGemTransferRollMoveState.h"
#include "ai/fire/gem/CGemTransferState.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "common/runtime/GameGlobals.h"

#include "GemTestSupport.h"

namespace {

using test::GemHero;
using test::GemTest;

// Runs real gems through hand-stepped frames, 20 ms each unless told otherwise, and checks the
// state, speed and carry offset they end up with. Riders are put back on the gem by the frame
// helper and are not moved by the gem's offset, so carrying is checked as a number and not as a
// hero's path. To the gem fixture this class adds transfer triggers: it owns them, while the
// level's list holds plain pointers to them. The frames update gems and no triggers, so a change
// seen in a trigger comes from a gem.
class GemTransfer : public GemTest
{
protected:
    // A transfer trigger standing over x.
    CTriggerTransfer& triggerAt(int x)
    {
        Triggers.emplace_back(new CTriggerTransfer());
        // The reference stays good when later calls grow the vector, since the trigger itself
        // lives on the heap.
        CTriggerTransfer& trigger = *Triggers.back();
        // The box is 40 px wide with x as its centre, the value the reach tests count from.
        trigger.m_rect = vuz::core::rect<int>(x - 20, 100, x + 20, 280);
        // Calls append in order, and that order matters where several triggers are within a gem's
        // reach.
        Level.Triggers.push_back(&trigger);
        return trigger;
    }

    std::vector<std::unique_ptr<CTriggerTransfer>> Triggers;
};

TEST_F(GemTransfer, TheRecordGivesItsKindHeightsAndFacingWithUnknownKindsAsATransferGem)
{
    // All cases share y 300 and range 100. Kinds 1 to 3 get 200..300, the range above the record's
    // point; kind 4 gets 300..400, the range below it; kind 0 gets 300..500. Types 7 and -1 fall
    // back to kind 0. The lowest flag bit turns the gem left: flags 1 and 3 do, 2 does not.
    const struct
    {
        int type, flags;
        int kind, minY, maxY;
        float rollSpeed;
        bool faceRight;
    } cases[] = {
        {0, 0, 0, 300, 500, 480.0f, true},  {1, 0, 1, 200, 300, 480.0f, true}, {2, 1, 2, 200, 300, 0.0f, false},
        {3, 0, 3, 200, 300, 480.0f, true},  {4, 3, 4, 300, 400, 480.0f, false}, {7, 0, 0, 300, 500, 480.0f, true},
        {-1, 2, 0, 300, 500, 480.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CGemTransfer* gem = make(c.type, 100, 400, 300, c.flags);
        // This is the actor's message tag, a separate thing from the gem's kind in m_gemType.
        EXPECT_EQ(gem->GetType(), TQ_MESSAGE_TAG_NONE);
        EXPECT_EQ(gem->m_gemType, c.kind);
        EXPECT_EQ(gem->m_minY, c.minY);
        EXPECT_EQ(gem->m_maxY, c.maxY);
        EXPECT_EQ(gem->m_rollSpeed, c.rollSpeed);
        EXPECT_EQ(gem->m_spawnFaceRight, c.faceRight);
        EXPECT_EQ(gem->m_autoAimMask, 0);
        EXPECT_EQ(gem->m_carryRate, 0.0f);
        EXPECT_TRUE(gem->HasCollision());
    }
}

TEST_F(GemTransfer, AHeroStandsOnItOnlyOnTheGroundAboveItNotHangingAndNotMovingUp)
{
    CGemTransfer* gem = place(4);
    // Feet at 276 are exactly on the top: the gem's y of 300 less the 24 px its box reaches up.
    GemHero& hero = addHero(400.0f, 276.0f);
    // The gem's box is 352..448 x 276..324; the hero 20 x 40 on its feet.
    const struct
    {
        const char* what;
        float x, y, vy;
        bool onGround, hanging;
        bool touching, near;
    } cases[] = {
        {"feet on the top", 400, 276, 0, true, false, true, true},
        {"landing", 400, 276, 300, true, false, true, true},
        {"jumping up through it", 400, 276, -1, true, false, false, false},
        {"hanging by the hands", 400, 276, 0, true, true, false, false},
        {"in the air", 400, 276, 0, false, false, false, false},
        {"beyond the middle half", 448, 276, 0, true, false, false, false},
        {"just within it", 447, 276, 0, true, false, true, true},
        {"high above it", 400, 200, 0, true, false, false, true},
        {"sunk into it", 400, 300, 0, true, false, false, false},
    };
    // One hero serves all cases, so each pass sets position, speed and both footing flags anew.
    // Sideways the distance between centres counts: 47 px is in, 48, half the gem's width, is out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::GemTest::putAt(hero, c.x, c.y);
        hero.m_v.Y = c.vy;
        hero.OnGround = c.onGround;
        hero.Hanging = c.hanging;
        // With true the hero has to be at the gem's top; with false a hero 76 px above it still
        // counts, but one sunk 24 px into it does not.
        EXPECT_EQ(gem->IsCollisionWithWorm(&hero, true), c.touching);
        EXPECT_EQ(gem->IsCollisionWithWorm(&hero, false), c.near);
    }
    EXPECT_FALSE(gem->IsCollisionWithWorm(nullptr, false));
}

TEST_F(GemTransfer, ItTakesTheLastTransferTriggerWithinHalfItsWidthAndKeepsIt)
{
    CGemTransfer* gem = make(0);
    // The empty result must not be remembered, or the triggers added below would not be found.
    EXPECT_EQ(gem->GetAttachTrigger(), nullptr);
    EXPECT_FALSE(gem->CheckActivate(400.0f, 300.0f)) << "a transfer gem without a trigger never comes";

    triggerAt(448); // centre 48 px off: out of reach
    CTriggerTransfer& first = triggerAt(353);
    CTrigger other(vuz::core::rect<int>(380, 100, 420, 280));
    // It stands right over the gem, so its tag alone keeps it from being taken.
    other.m_tag = TQ_MESSAGE_TAG_CAMERA_LOCK;
    Level.Triggers.push_back(&other);
    CTriggerTransfer& last = triggerAt(447);
    // 48 px off on the left side and last in the list, so it would win if the limit itself were
    // within reach.
    triggerAt(352);
    EXPECT_EQ(gem->GetAttachTrigger(), &last);
    EXPECT_TRUE(gem->CheckActivate(400.0f, 300.0f));

    // The list now offers a different trigger within reach, which a fresh search would return.
    Level.Triggers.clear();
    Level.Triggers.push_back(&first);
    EXPECT_EQ(gem->GetAttachTrigger(), &last) << "found once, never looked for again";
}

TEST_F(GemTransfer, ATransferGemCarriesAStandingHeroAndAfterHalfASecondSwitchesItsTriggerOn)
{
    CTriggerTransfer& trigger = triggerAt(400);
    CGemTransfer* gem = place(0);
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferInitState::GetSingletonPtr());
    EXPECT_EQ(gem->m_curAnim, CGemTransfer::ANIM_REST);
    EXPECT_FALSE(trigger.m_bActive) << "off until a hero stays";
    EXPECT_EQ(trigger.m_time, CTriggerTransfer::NEVER);

    GemHero& hero = riderOf(*gem);
    // One frame in the first state carries 336 x 0.02 = 6.72 px; after the switch it is 480 x 0.02
    // = 9.6 px.
    frame({gem});
    // 0.7 x 480 px/s.
    EXPECT_FLOAT_EQ(gem->m_carryOffset.X, 336.0f * 0.02f);
    EXPECT_EQ(gem->GetFrameMovement(), gem->m_carryOffset);
    EXPECT_EQ(hero.Carried, 1);
    // Together with the frame above this makes 25 frames of 20 ms, exactly 500 ms, which is not
    // yet enough.
    frames(24, {gem});
    EXPECT_EQ(gem->m_time, 500u);
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferInitState::GetSingletonPtr()) << "only past 500 ms";
    frames(2, {gem});
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferState::GetSingletonPtr());
    EXPECT_EQ(gem->m_curAnim, CGemTransfer::ANIM_CARRY);
    EXPECT_TRUE(trigger.m_bActive);
    EXPECT_EQ(trigger.m_time, 200) << "the trigger's wait";
    EXPECT_EQ(trigger.m_elapsed, 0);
    EXPECT_FLOAT_EQ(gem->m_carryOffset.X, 480.0f * 0.02f);
    frames(10, {gem});
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferState::GetSingletonPtr());
    EXPECT_EQ(gem->m_pos.Y, 300.0f) << "it springs back to its top under the hero";

    // The hero steps off: the trigger goes off again.
    hero.Riding = nullptr;
    // Clearing Riding just stops the helper from placing him; he would still be standing on the
    // gem if he were not moved away.
    test::GemTest::putAt(hero, 0.0f, 0.0f);
    frame({gem});
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferInitState::GetSingletonPtr());
    EXPECT_FALSE(trigger.m_bActive);
    EXPECT_EQ(trigger.m_time, CTriggerTransfer::NEVER);
    EXPECT_EQ(gem->m_time, 0u);
}

TEST_F(GemTransfer, ALandingHeroPushesATransferGemDownWhichSpringsBackFacingLeftItCarriesLeft)
{
    triggerAt(400);
    CGemTransfer* gem = place(0, 100, 400, 300, CGemTransfer::FLAG_FACE_LEFT);
    GemHero& hero = riderOf(*gem);
    hero.m_v.Y = 500.0f;
    frame({gem});
    // The pull is upward, since y grows downward: it brakes the dip and brings the gem back to its
    // top.
    EXPECT_EQ(gem->m_a.Y, -1000.0f);
    EXPECT_GT(gem->m_pos.Y, 300.0f) << "it dips";
    EXPECT_FLOAT_EQ(gem->m_carryOffset.X, -336.0f * 0.02f);
    // The offset is the gem's own movement in the frame plus 1 px down, which keeps the rider
    // pressed onto it.
    EXPECT_FLOAT_EQ(gem->m_carryOffset.Y, gem->m_v.Y * 0.02f + 1.0f);
    // The frames place the rider but leave his speed alone, so it is cleared here to end the
    // landing.
    hero.m_v.Y = 0.0f;
    frames(30, {gem});
    EXPECT_EQ(gem->m_pos.Y, 300.0f);
    EXPECT_EQ(gem->m_a.Y, 0.0f) << "stopped at its top";
}

TEST_F(GemTransfer, WithoutATriggerARewardGemStillChangesStateAndTouchesNoTrigger)
{
    // Triggers of other kinds only: nothing to switch.
    CTrigger other(vuz::core::rect<int>(380, 100, 420, 280));
    other.m_tag = TQ_MESSAGE_TAG_CAMERA_LOCK;
    Level.Triggers.push_back(&other);
    CGemTransfer* gem = make(3);
    EXPECT_FALSE(gem->CheckActivate(400.0f, 300.0f)) << "only the snowman brings it";
    // The snowman places it where it died.
    gem->m_spawnPos = vuz::core::vector2df(600.0f, 250.0f);
    // Activation takes position and heights from m_spawnPos, so that has to be set first. The
    // 200..300 read from the record becomes 250..450.
    gem->Activate();
    EXPECT_EQ(gem->m_minY, 250);
    EXPECT_EQ(gem->m_maxY, 450);
    EXPECT_EQ(gem->m_pos.X, 600.0f);
    riderOf(*gem);
    frames(27, {gem});
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferState::GetSingletonPtr());
    EXPECT_EQ(gem->GetAttachTrigger(), nullptr);
    EXPECT_TRUE(other.m_bActive) << "untouched";
    EXPECT_FLOAT_EQ(gem->m_carryOffset.X, 480.0f * 0.02f);
}

TEST_F(GemTransfer, TwoHundredMillisecondsOnOneLiftGemStartsEveryLift)
{
    CGemTransfer* a = place(1, 100, 400, 300);
    CGemTransfer* b = place(1, 60, 800, 300);
    EXPECT_EQ(a->m_curAnim, CGemTransfer::ANIM_LIFT);
    // He is not a rider, so he stays at 276 while the lift climbs away, and does not stand on it
    // through the later frames.
    GemHero& hero = addHero(400.0f, 276.0f);
    frames(9, {a, b});
    EXPECT_FALSE(CGemTransfer::bTriggered);
    EXPECT_EQ(a->m_v.Y, 0.0f);
    // The tenth frame completes 200 ms. The flag is shared by all gems, so b, updated after a,
    // starts in the same frame although nobody stands on it.
    frame({a, b});
    EXPECT_TRUE(CGemTransfer::bTriggered);
    EXPECT_EQ(hero.Carried, 0) << "a lift carries without marking";
    for (CGemTransfer* gem : {a, b}) {
        EXPECT_EQ(gem->m_v.Y, -100.0f);
        EXPECT_EQ(gem->m_carryOffset.Y, -100.0f * 0.02f + 1.0f);
        EXPECT_EQ(gem->m_carryOffset.X, 0.0f) << "a lift's rate is 0";
    }
    // The shorter lift reaches its top first and goes down again.
    frames(30, {a, b});
    EXPECT_EQ(b->m_v.Y, 150.0f);
    EXPECT_EQ(a->m_v.Y, -100.0f);

    // Any gem's activation stops the lifts at the end they are going to.
    place(4, 100, 2000, 300);
    EXPECT_FALSE(CGemTransfer::bTriggered);
    // Two seconds are far more than either needs, so the positions show that both stopped: a at
    // its top, b at its bottom.
    frames(100, {a, b});
    EXPECT_EQ(a->m_pos.Y, 200.0f);
    EXPECT_EQ(b->m_pos.Y, 300.0f);
    EXPECT_EQ(a->GetCurrentState(), CGemTransferInitState::GetSingletonPtr());
}

TEST_F(GemTransfer, ASinkingGemRisesOnlyWhileEveryHeroStandsOnIt)
{
    CGemTransfer* gem = place(2, 100, 400, 300);
    // Halfway between its ends at 200 and 300, so it has room to sink and to rise.
    gem->SetPosition(400.0f, 250.0f, 0.0f);
    EXPECT_FLOAT_EQ(gem->m_carryRate, 0.3f);
    GemHero& one = addHero(0.0f, 0.0f);
    GemHero& two = addHero(0.0f, 0.0f);
    // Nobody on it: it sinks slowly.
    frames(5, {gem});
    EXPECT_EQ(gem->m_v.Y, 20.0f);
    EXPECT_GT(gem->m_pos.Y, 250.0f);
    one.Riding = two.Riding = gem;
    frame({gem});
    EXPECT_EQ(gem->m_v.Y, 0.0f) << "it stops under the heroes";
    EXPECT_EQ(gem->m_carryOffset.X, 0.0f) << "it carries nobody sideways";
    // These make 41 frames with both heroes on it, 820 ms, without a change; the 42nd brings it,
    // one frame later than a bare count past 800 ms would give.
    frames(40, {gem});
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferInitState::GetSingletonPtr()) << "only past 800 ms";
    frame({gem});
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferRollMoveState::GetSingletonPtr());
    EXPECT_EQ(gem->m_curAnim, CGemTransfer::ANIM_CARRY);
    const float y = gem->m_pos.Y;

    // One hero steps off before it rises: it waits.
    two.Riding = nullptr;
    test::GemTest::putAt(two, 0.0f, 0.0f);
    // 300 ms is longer than the 200 ms the rise takes to start, so one hero alone does not run the
    // time on: it is held at 0.
    frames(15, {gem});
    EXPECT_EQ(gem->m_v.Y, 0.0f);
    EXPECT_EQ(gem->m_pos.Y, y);
    EXPECT_EQ(gem->m_time, 0u);
    // Both on it for 200 ms: it rises, up to its highest point.
    two.Riding = gem;
    frames(10, {gem});
    EXPECT_EQ(gem->m_v.Y, -100.0f);
    // From about 250 the top is some 25 frames away at 2 px a frame; the rest show that it stays
    // there.
    frames(100, {gem});
    EXPECT_EQ(gem->m_pos.Y, 200.0f);
    EXPECT_GT(one.Carried, 100);

    // Nobody on it: back to sinking.
    one.Riding = two.Riding = nullptr;
    test::GemTest::putAt(one, 0.0f, 0.0f);
    test::GemTest::putAt(two, 0.0f, 0.0f);
    frames(2, {gem});
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferInitState::GetSingletonPtr());
    EXPECT_EQ(gem->m_v.Y, 20.0f);
}

TEST_F(GemTransfer, AHeroOutOfTheGameNeitherStopsNorHoldsASinkingGem)
{
    CGemTransfer* gem = place(2, 100, 400, 300);
    gem->SetPosition(400.0f, 250.0f, 0.0f);
    GemHero& on = riderOf(*gem);
    riderOf(*gem);
    // The index follows the order of addHero, so this is the second rider, who is still kept on
    // the gem.
    Level.GameOver[1] = true;
    frames(42, {gem});
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferRollMoveState::GetSingletonPtr());
    // 11 frames are 220 ms, past the 200 ms before the rise. With the 42 above they make the 53 in
    // which the first hero must be marked.
    frames(11, {gem});
    EXPECT_EQ(gem->m_v.Y, -100.0f) << "the one hero still playing is every hero";
    EXPECT_GE(on.Carried, 53) << "marked in every frame";
}

TEST_F(GemTransfer, ARestingGemStandsStill)
{
    CGemTransfer* gem = place(4, 100, 400, 300);
    GemHero& hero = riderOf(*gem);
    // A falling speed like this would make a transfer gem dip; here a whole second of it moves
    // nothing.
    hero.m_v.Y = 400.0f;
    frames(50, {gem});
    EXPECT_EQ(gem->m_pos, vuz::core::vector3df(400.0f, 300.0f, 0.0f));
    EXPECT_EQ(gem->GetCurrentState(), CGemTransferInitState::GetSingletonPtr());
    EXPECT_EQ(hero.Carried, 0);
    EXPECT_EQ(gem->m_carryOffset.Y, 1.0f) << "the hero is pressed onto it";
}

TEST_F(GemTransfer, ItsBodyIsAGroundTrapezoidUnderAStandingStripCutFromItsBox)
{
    // Corners are relative to the gem's position. From a box of 96 x 48 the trapezoid's top keeps
    // 72 px, 12 px below the box's top, and narrows to 24 px. The strip starts 8 px above the box
    // and ends 1 px above the trapezoid. For type 4 all of it moves down by 2 x 0.02 x 500 = 20
    // px, so -12 becomes 8.
    const struct
    {
        int type;
        test::Corners body, strip;
    } cases[] = {
        {0, {{-36, -12}, {36, -12}, {12, 20}, {-12, 20}}, {{-36, -32}, {36, -32}, {36, -13}, {-36, -13}}},
        // A resting gem sits two frames' fall at 500 px/s lower.
        {4, {{-36, 8}, {36, 8}, {12, 40}, {-12, 40}}, {{-36, -12}, {36, -12}, {36, 7}, {-36, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        CGemTransfer* gem = place(c.type);
        ASSERT_NE(gem->m_body, nullptr);
        EXPECT_EQ(gem->m_body->GetUserData(), gem);
        // The physics world is in pixels: x is the gem's own 400, not scaled.
        EXPECT_EQ(gem->m_body->GetPosition().x, 400.0f);
        int shapes = 0;
        for (b2Shape* s = gem->m_body->GetShapeList(); s; s = s->GetNext())
            ++shapes;
        EXPECT_EQ(shapes, 2);
        ASSERT_NE(gem->m_shape, nullptr);
        EXPECT_EQ(gem->m_shape->GetUserData(), &gem->m_shapeProperties);
        EXPECT_EQ(gem->m_shapeProperties.m_owner, gem);
        EXPECT_EQ(gem->m_shape->GetFilterData().categoryBits, 2);
        // A Box2D sensor reports contacts without pushing bodies apart.
        EXPECT_TRUE(gem->m_shape->IsSensor());
        // Both sides are sorted, so the order in which the corners were given to the shape does
        // not matter.
        EXPECT_EQ(test::cornersOf(gem->m_shape), test::sorted(c.body));
        for (b2Shape* s = gem->m_body->GetShapeList(); s; s = s->GetNext()) {
            if (s == gem->m_shape)
                continue;
            EXPECT_EQ(s->GetUserData(), &gem->m_topShapeProperties);
            EXPECT_EQ(gem->m_topShapeProperties.m_owner, gem);
            EXPECT_EQ(s->GetFilterData().categoryBits, 1);
            EXPECT_EQ(test::cornersOf(s), test::sorted(c.strip));
        }
        b2Body* body = gem->m_body;
        gem->CreatePhysics(&World);
        EXPECT_EQ(gem->m_body, body) << "one body per gem";
        // TearDown calls this again for the same gem, so it has to accept one whose body is
        // already gone.
        gem->DestroyPhysics(&World);
        EXPECT_EQ(gem->m_body, nullptr);
        EXPECT_EQ(gem->m_shape, nullptr);
    }
}

TEST_F(GemTransfer, ASpriteBoxTooSmallToCutGivesNoBodyInsteadOfABrokenShape)
{
    // A flat box: the trapezoid would have no height.
    contentgen::SpriteData sprite = test::gemSprite();
    sprite.Frames[0].Rects[0] = {-20, 2, 20, 2};
    // Replaces the sprite written by SetUp, and must come before the gem is made, which loads its
    // box from it.
    writeClassSprite(test::GEM_SPRITE, sprite);
    // Comparing with an earlier count leaves out bodies the world already holds, such as Box2D's
    // own ground body.
    const int bodies = World.GetBodyCount();
    CGemTransfer* gem = place(0);
    // Shows that the flat box was really loaded, so the missing body is not due to a missing
    // sprite.
    EXPECT_EQ(gem->GetActorColBox(), vuz::core::rect<int>(-20, 2, 20, 2));
    EXPECT_EQ(gem->m_body, nullptr);
    EXPECT_EQ(gem->m_shape, nullptr);
    EXPECT_EQ(World.GetBodyCount(), bodies);
}

TEST_F(GemTransfer, ItLeavesPlayOnlyWhenItsBoxIsFarOutOfTheCamerasReach)
{
    CGemTransfer* gem = place(4, 100, 400, 300);
    const int half = CAMERA_HEIGHT / 2;
    // The camera at (0, 0); the gem's box reaches 48 px sideways, 24 up and down.
    const struct
    {
        float x, y;
        bool out;
    } cases[] = {
        {-868, 0, false}, {-869, 0, true}, {868, 0, false}, {869, 0, true},
        {0, static_cast<float>(-564 - half), false}, {0, static_cast<float>(-565 - half), true},
        {0, static_cast<float>(564 + half), false}, {0, static_cast<float>(565 + half), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        gem->SetPosition(c.x, c.y, 0.0f);
        EXPECT_EQ(gem->CheckInActivate(0.0f, 0.0f), c.out);
    }
    gem->SetPosition(0.0f, 0.0f, 0.0f);
    // At the camera's centre the distance would keep it in play, so the removed flag alone decides
    // here.
    gem->m_bRemoved = true;
    EXPECT_TRUE(gem->CheckInActivate(0.0f, 0.0f));
}

} // namespace
