/*
 * Checks a pool of attached actors: who is handed out next, what a reused actor remembers, how it
 * reacts to ground, whom it hurts and what a copy shares. The ground tests follow one path: take
 * an actor, give it a kind in m_collideType and a speed, pass CheckCollision a hand-made contact,
 * read speed, position and flags, then release the actor for the next case. A release resets
 * nothing that a later user could rely on, so each case sets up what it reads. Contacts use screen
 * coordinates with y downwards: a floor's normal has a negative y, and a negative separation is
 * the depth of the overlap.
 */
#include "ai/framework/CAttachActor.h"

#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CMySoundManager.h"
#include "ai/framework/TQMessagePack.h"

#include "game/ai/framework/AttachActorTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::POOL_GROUND;
using vuz::core::rect;
using vuz::core::vector2df;

// Takes every contact itself, so the actor's own reaction never runs.
class ClaimingState : public CActorState, public NoParamSingleton<ClaimingState>
{
public:
    // Answering true tells the actor that the contact has been dealt with.
    bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) override { return true; }
};

// A test's ball sprite: animation 0 shows frame 0, then frame 1 (squashed);
// animation 1 shows frame 0. Each step lasts 10 ticks.
contentgen::SpriteData ballSprite()
{
    contentgen::SpriteData s = test::effectSprite();
    // The added frame is a copy, so the pictures are alike and a reaction that differs between the
    // two steps must go by the animation step.
    s.Frames.push_back(s.Frames[0]);
    contentgen::SpriteAnim bounce;
    bounce.AFrames = {{0, 10, 0, 0, 0}, {1, 10, 0, 0, 0}};
    contentgen::SpriteAnim fly;
    fly.AFrames = {{0, 10, 0, 0, 0}};
    // The order fixes the animation numbers that the tests use: bounce is 0, fly is 1.
    s.Anims = {bounce, fly};
    return s;
}

class AttachActorPool : public test::AttachActorTest
{
};

TEST_F(AttachActorPool, TheTwentyFirstActorInUseIsMadeAndAResetBuildsTwentyFreshOnes)
{
    ASSERT_EQ(Pool->m_pool.size(), 20u);
    std::vector<CAttachActor*> taken;
    for (int i = 0; i < 20; ++i)
        taken.push_back(Pool->CreateAttachActor());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(taken[static_cast<unsigned>(i)], Pool->m_pool[static_cast<unsigned>(i)]) << "in pool order";
    EXPECT_EQ(Pool->m_pool.size(), 20u) << "none made while one was free";

    // With all 20 in use the pool makes another actor and appends it, so the slots of the earlier
    // ones keep their index.
    CAttachActor* extra = Pool->CreateAttachActor();
    EXPECT_EQ(Pool->m_pool.size(), 21u);
    EXPECT_EQ(Pool->m_pool[20], extra);
    EXPECT_TRUE(extra->m_bInUse);
    EXPECT_EQ(extra->GetType(), TQ_MESSAGE_TAG_ATTACH_ACTOR);
    EXPECT_EQ(extra->m_owner, nullptr);

    // A released actor is the next one handed out; the pool does not shrink.
    Pool->ReleaseAttachActor(taken[7]);
    // Releasing null is allowed and does nothing.
    Pool->ReleaseAttachActor(nullptr);
    EXPECT_FALSE(taken[7]->m_bInUse);
    // Slot 7 is the one free slot among 21, so it is reused before the pool would grow again.
    EXPECT_EQ(Pool->CreateAttachActor(), taken[7]);
    EXPECT_EQ(Pool->m_pool.size(), 21u);

    // Brings the pool back to 20 free actors, however far it had grown. From here just m_pool is
    // read, since the pointers in taken may belong to actors that were replaced.
    Pool->Reset();
    ASSERT_EQ(Pool->m_pool.size(), 20u);
    for (unsigned i = 0; i < Pool->m_pool.size(); ++i)
        EXPECT_FALSE(Pool->m_pool[i]->m_bInUse) << i;
}

TEST_F(AttachActorPool, AReissuedActorIsResetButKeepsWhereItIsWhatItShowsAndItsState)
{
    CAttachActor* actor = take(300.0f, 400.0f);
    // Each field from here to the mask gets a value other than its starting one, so a field that
    // the next hand-out forgets to reset would show.
    actor->SetV(100.0f, -50.0f);
    actor->SetA(10.0f, 20.0f);
    actor->m_collideType = CAttachActor::COLLIDE_REFLECT_RIGHT;
    actor->m_bounce = 0.1f;
    actor->m_bCollide = false;
    actor->m_bOnGround = true;
    actor->m_autoAimMask = 0;
    actor->m_time = 1234;
    actor->SetAnimation(3, -1, true);
    Pool->ReleaseAttachActor(actor);

    // The reset happens for the new user, but position, animation, sprite, state and time are left
    // as they were. Code that takes an actor has to set those itself.
    CAttachActor* again = Pool->CreateAttachActor();
    ASSERT_EQ(again, actor);
    EXPECT_TRUE(again->m_bInUse);
    EXPECT_EQ(again->GetV(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(again->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_EQ(again->m_collideType, 1);
    // 0.5 is the bounce factor that the expected speeds in the ground tests are worked out with.
    EXPECT_FLOAT_EQ(again->m_bounce, 0.5f);
    EXPECT_TRUE(again->m_bCollide);
    EXPECT_FALSE(again->m_bOnGround);
    EXPECT_EQ(again->m_autoAimMask, -1);
    // What the previous user left.
    EXPECT_EQ(again->GetWorldPos(), vector2df(300.0f, 400.0f));
    EXPECT_EQ(again->m_curAnim, 3);
    EXPECT_NE(again->GetASpritePtr(), nullptr);
    EXPECT_EQ(again->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
    EXPECT_EQ(again->m_time, 1234u);
}

TEST_F(AttachActorPool, OnlyActorsInUseAndActiveAreListedInPoolOrder)
{
    CAttachActor* first = take(0.0f, 0.0f);
    CAttachActor* inactive = take(0.0f, 0.0f);
    // Still in use, so its slot is not handed out again, but it is left out of the list.
    inactive->m_bActive = false;
    CAttachActor* released = take(0.0f, 0.0f);
    Pool->ReleaseAttachActor(released);
    CAttachActor* last = take(0.0f, 0.0f);
    ASSERT_EQ(last, released) << "the freed slot is taken again";
    CAttachActor* fourth = take(0.0f, 0.0f);

    // Returned by reference and rebuilt by each call, so it has to be read before the list is
    // asked for again.
    vuz::core::array<CAttachActor*>& list = Pool->GetActiveAttachActorList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0], first);
    EXPECT_EQ(list[1], last);
    EXPECT_EQ(list[2], fourth);

    Pool->ReleaseAttachActor(first);
    EXPECT_EQ(Pool->GetActiveAttachActorList().size(), 2u) << "rebuilt on each call";
}

// ---- The ground reaction ----------------------------------------------------

struct ReactionCase
{
    const char* what;
    int kind;
    vector2df normal;
    vector2df v;
    vector2df vAfter;
    vector2df aAfter;
    bool armedAfter;
    vector2df moved;
};

TEST_F(AttachActorPool, EachKindReactsToTheGroundAsItsTableSays)
{
    // An overlap of 4 px. The actor moves along the normal by that depth: (0, -1) gives a move of
    // (0, -4).
    const float s = -4.0f;
    const vector2df gravity(0.0f, 1000.0f);
    // A bounce doubles the downward acceleration; rows that expect this also expect the actor to
    // be disarmed.
    const vector2df bounced(0.0f, 2000.0f);
    const vector2df floor(0.0f, -1.0f);
    const vector2df ceiling(0.0f, 1.0f);
    // A slope too steep to be a floor, and one flat enough.
    const vector2df steep(0.8944272f, -0.4472136f);
    // On a slope this flat only the y part of the push is applied, 0.8 * 4 = 3.2 px upwards. On
    // the steep one the x part counts as well: 0.894 * 4 = 3.58 px sideways.
    const vector2df slope(0.6f, -0.8f);
    const vector2df uphill(-0.6f, -0.8f);
    // Bounces use the factor 0.5, so 300 down becomes 150 up. Sliding removes the part of the
    // speed along the normal: (0, 500) on (0.6, -0.8) has -400 along it, which leaves (240, 180).
    // Kind 4 halves x but keeps it at 250 or more: 2000 gives 1000, and -1000 gives 250. For kind
    // 8, gravity along the slope is (-480, 360); the gentle row is that times 2 in x and 0.8 in y,
    // and the climbing row is five times the gentle one.
    const ReactionCase cases[] = {
        {"bounces up straight", 1, floor, {100, 300}, {0, -150}, bounced, false, {0, -4}},
        {"reacts to a ceiling too", 1, ceiling, {100, -300}, {0, 150}, bounced, false, {0, 4}},
        {"bonks as it bounces", 6, floor, {100, 300}, {0, -150}, bounced, false, {0, -4}},
        {"keeps its x speed", 3, floor, {100, 300}, {100, -150}, bounced, false, {0, -4}},
        {"sticks to ground below", 5, floor, {100, 300}, {0, 0}, {0, 0}, false, {0, -4}},
        {"does not stick to a ceiling", 5, ceiling, {100, -300}, {100, -300}, gravity, true, {0, 4}},
        {"lands on a floor", 2, floor, {100, 300}, {100, 0}, gravity, true, {0, -4}},
        {"stops on a steep slope", 2, steep, {100, 300}, {0, 0}, gravity, true, {3.577709f, -1.788854f}},
        {"passes a ceiling", 2, ceiling, {100, -300}, {100, -300}, gravity, true, {0, 4}},
        {"slides along a slope", 9, slope, {0, 500}, {240, 180}, gravity, true, {0, -3.2f}},
        {"slides under no ceiling", 9, ceiling, {0, -500}, {0, -500}, gravity, true, {0, 4}},
        {"leaves to the right at least", 4, floor, {-1000, 300}, {250, -150}, gravity, true, {0, -4}},
        {"leaves faster when faster", 4, floor, {2000, 300}, {1000, -150}, gravity, true, {0, -4}},
        {"reflects off a ceiling", 4, ceiling, {-100, -300}, {250, 150}, gravity, true, {0, 4}},
        {"rolls back hard while climbing", 8, uphill, {100, 0}, {100, 0}, {-4800, 1440}, true, {0, -3.2f}},
        {"rolls back gently otherwise", 8, uphill, {-100, 0}, {-100, 0}, {-960, 288}, true, {0, -3.2f}},
        {"kind 0 is only pushed out", 0, floor, {100, 300}, {100, 300}, gravity, true, {0, -4}},
    };
    for (const ReactionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The factor, the armed flag and the ground flag are back at their starting values here,
        // so no case sees what the one before it left.
        CAttachActor* actor = take(1000.0f, 500.0f);
        actor->m_collideType = c.kind;
        actor->SetV(c.v);
        actor->SetA(gravity);
        const b2ContactPoint point = contact(c.normal.X, c.normal.Y, s);
        actor->CheckCollision(box(POOL_GROUND), &point);
        EXPECT_NEAR(actor->GetV().X, c.vAfter.X, 1e-3f);
        EXPECT_NEAR(actor->GetV().Y, c.vAfter.Y, 1e-3f);
        // Accelerations run into the thousands, so their tolerance is wider than that for speeds.
        EXPECT_NEAR(actor->GetA().X, c.aAfter.X, 0.5f);
        EXPECT_NEAR(actor->GetA().Y, c.aAfter.Y, 0.5f);
        EXPECT_EQ(actor->m_bCollide, c.armedAfter);
        // Whether the actor is on the ground follows from the normal's direction alone, in all
        // rows, even for kind 0, which does not change its speed.
        EXPECT_EQ(actor->m_bOnGround, c.normal.Y < 0.0f);
        EXPECT_NEAR(actor->m_pos.X, 1000.0f + c.moved.X, 1e-3f);
        EXPECT_NEAR(actor->m_pos.Y, 500.0f + c.moved.Y, 1e-3f);
        // Sticking to the ground also switches to animation 2. The row with the ceiling is the
        // same kind but stays armed and is skipped here.
        if (c.kind == CAttachActor::COLLIDE_STICK && !c.armedAfter) {
            EXPECT_EQ(actor->m_curAnim, 2);
        }
        Pool->ReleaseAttachActor(actor);
    }
}

TEST_F(AttachActorPool, OnlyArmedContactsWithOwnerlessSolidGroundReact)
{
    // Another actor's shape, of the ground's category.
    CAttachActor* other = take(1000.0f, 500.0f);
    other->InitActorColBox();
    // Set before AddActor, which makes the shape from this definition. The shape then has the
    // ground's category and differs from real ground by having an owner.
    other->m_shapeDef->filter.categoryBits = PHY_BOX_TYPE_GROUND;
    Physics::GetSingleton()->AddActor(other);
    ASSERT_NE(other->m_shape, nullptr);

    const struct
    {
        const char* what;
        b2Shape* shape;
        float separation;
        bool armed;
        bool stopped;
        bool claimed;
        bool reacts;
    } cases[] = {
        {"ground", box(POOL_GROUND), -4.0f, true, false, false, true},
        {"ground of value -99", box(test::POOL_LAST_SOLID), -4.0f, true, false, false, true},
        {"ground of value -100", box(test::POOL_PASSABLE), -4.0f, true, false, false, false},
        {"a solid box", box(test::POOL_SOLID), -4.0f, true, false, false, false},
        {"another actor's shape", other->m_shape, -4.0f, true, false, false, false},
        {"no separation", box(POOL_GROUND), 0.0f, true, false, false, false},
        {"disarmed", box(POOL_GROUND), -4.0f, false, false, false, false},
        {"a stopped machine", box(POOL_GROUND), -4.0f, true, true, false, false},
        {"a state that takes the contact", box(POOL_GROUND), -4.0f, true, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAttachActor* actor = take(1000.0f, 500.0f);
        actor->SetV(100.0f, 300.0f);
        actor->m_bCollide = c.armed;
        if (c.stopped)
            actor->ChangeState(nullptr);
        // The contact is good ground and the actor is armed, so the state's claim is all that can
        // keep the reaction from running.
        if (c.claimed)
            actor->ChangeState(ClaimingState::GetSingletonPtr());
        const b2ContactPoint point = contact(0.0f, -1.0f, c.separation);
        actor->CheckCollision(c.shape, &point);
        // Speed, position and ground flag are checked together: a contact that is turned down must
        // leave no partial effect, not even the push out of the ground.
        EXPECT_EQ(actor->GetV() != vector2df(100.0f, 300.0f), c.reacts);
        EXPECT_EQ(actor->m_pos.Y != 500.0f, c.reacts) << "pushed out only when it reacts";
        EXPECT_EQ(actor->m_bOnGround, c.reacts);
        Pool->ReleaseAttachActor(actor);
    }
    // Takes the extra body out of the world again while its actor is still there.
    Physics::GetSingleton()->RemoveActor(other);
}

TEST_F(AttachActorPool, AFastEnoughLandingPuffsSmokeWhereTheActorIsPushedOut)
{
    // At 20 ms a frame and 1000 px/s^2 the landing must be at least 40 px/s.
    const struct
    {
        int kind;
        float vy;
        bool smoke;
    } cases[] = {
        {1, 40.0f, true}, {1, 39.0f, false}, {6, 500.0f, true}, {2, 500.0f, true}, {9, 500.0f, true},
        {7, 500.0f, true}, {3, 500.0f, false}, {4, 500.0f, false}, {5, 500.0f, false}, {8, 500.0f, false},
    };
    const CEffect* smoke = Level.Effects.GetEffect(CEffect::TQ_EFFECT_SMOKE);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << ", vy " << c.vy);
        // Requests pile up over the cases, so each case compares with the number before it.
        const std::size_t before = smoke->GetRequests().size();
        CAttachActor* actor = take(1000.0f, 500.0f);
        actor->m_collideType = c.kind;
        actor->SetV(0.0f, c.vy);
        actor->SetA(0.0f, 1000.0f);
        const b2ContactPoint point = contact(0.6f, -0.8f, -5.0f);
        actor->CheckCollision(box(POOL_GROUND), &point);
        ASSERT_EQ(smoke->GetRequests().size(), before + (c.smoke ? 1u : 0u));
        if (c.smoke) {
            // Pushed out by (0, 4): x as it was, y where it was, z where it goes.
            const CEffect::PlayRequest& puff = smoke->GetRequests().back();
            EXPECT_FLOAT_EQ(puff.x, 1000.0f);
            EXPECT_FLOAT_EQ(puff.y, 500.0f);
            EXPECT_FLOAT_EQ(puff.z, 496.0f);
            EXPECT_EQ(puff.flags, 0);
        }
        Pool->ReleaseAttachActor(actor);
    }
}

TEST_F(AttachActorPool, ABouncingBallBouncesOnItsSquashedFrameAtItsLeastSpeeds)
{
    // Must be in the test's file system before the first Load below asks for it.
    write("data/2d/lv_common/ball.bsprite", test::spriteBytes(ballSprite()));
    const struct
    {
        const char* what;
        int anim;
        int step;
        vector2df at;
        vector2df normal;
        vector2df v;
        vector2df vAfter;
        bool armedAfter;
    } cases[] = {
        {"another animation stops it", 1, 0, {1000, 3000}, {0, -1}, {100, 400}, {0, 0}, true},
        {"frame 0 keeps its speed", 0, 0, {1000, 3000}, {0, -1}, {100, 400}, {100, 400}, true},
        {"up at least 1100 and right at 300", 0, 1, {1000, 3000}, {0, -1}, {100, 400}, {300, -1100}, true},
        {"up at most 1400", 0, 1, {1000, 3000}, {0, -1}, {-1000, 3000}, {-500, -1400}, true},
        {"straight up stays straight", 0, 1, {1000, 3000}, {0, -1}, {0, 400}, {0, -1100}, true},
        {"deep down: up at least 1000, left 200", 0, 1, {1000, 4500}, {0, -1}, {-100, 400}, {-200, -1000}, true},
        {"deep down: up at most 1200, right 250", 0, 1, {1000, 4500}, {0, -1}, {100, 3000}, {250, -1200}, true},
        {"drops through near its hole", 0, 1, {320, 3770}, {0, -1}, {100, 400}, {300, -1100}, false},
        {"a ceiling changes nothing", 0, 1, {1000, 3000}, {0, 1}, {100, 400}, {100, 400}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CAttachActor* ball = take(c.at.X, c.at.Y);
        ASSERT_TRUE(ball->Load("data/2d/lv_common/ball.bsprite", true));
        ball->m_collideType = CAttachActor::COLLIDE_BALL_BOUNCE;
        ball->SetAnimation(c.anim, -1, true);
        // Either no time or 500 ms, which is long enough to reach the second step and too short to
        // come round again; the assertion below holds the test to that.
        ball->AddTime(500.0f * static_cast<float>(c.step));
        ASSERT_EQ(ball->m_curAFrame, c.step);
        ball->SetV(c.v);
        const b2ContactPoint point = contact(c.normal.X, c.normal.Y, -2.0f);
        ball->CheckCollision(box(POOL_GROUND), &point);
        EXPECT_NEAR(ball->GetV().X, c.vAfter.X, 1e-3f);
        EXPECT_NEAR(ball->GetV().Y, c.vAfter.Y, 1e-3f);
        EXPECT_EQ(ball->m_bCollide, c.armedAfter);
        // The row that began in animation 1 has been stopped and switched over, which is how a
        // flying ball gets to bounce at its next contact.
        EXPECT_EQ(ball->m_curAnim, 0) << "animation 0 runs after any ground contact";
        Pool->ReleaseAttachActor(ball);
    }
}

// ---- Hits on the heroes -----------------------------------------------------

TEST_F(AttachActorPool, BoxesOverlapOnlyWhenTheyShareMoreThanAnEdge)
{
    // The actor's box is 990..1010 x 490..510.
    CAttachActor* actor = take(1000.0f, 500.0f);
    const struct
    {
        rect<int> box;
        bool overlaps;
    } cases[] = {
        {{1009, 509, 1100, 1100}, true}, {{1010, 400, 1100, 600}, false}, {{900, 400, 990, 600}, false},
        {{900, 510, 1100, 600}, false},  {{900, 400, 1100, 490}, false},  {{995, 495, 1005, 505}, true},
    };
    for (const auto& c : cases) {
        test::BoxHero hero(0, c.box);
        EXPECT_EQ(actor->IsCollisionWithHero(&hero), c.overlaps)
            << c.box.UpperLeftCorner.X << "," << c.box.UpperLeftCorner.Y;
    }
    // No hero counts as no overlap, so callers may pass the result of GetHero unchecked.
    EXPECT_FALSE(actor->IsCollisionWithHero(nullptr));
}

TEST_F(AttachActorPool, AnAttackOfAKindHitsTheActiveHeroesItTouchesAtTheirDamage)
{
    CAttachActor* actor = take(1000.0f, 500.0f);
    test::BoxHero touched(0, rect<int>(1000, 500, 1040, 540));
    test::BoxHero inactive(1, rect<int>(1000, 500, 1040, 540));
    inactive.m_bActive = false;
    test::BoxHero away(2, rect<int>(2000, 500, 2040, 540));
    // The second and third hero each miss one condition: one stands in the right place but is
    // inactive, the other is active but far away.
    Level.Players = {&touched, &inactive, &away};

    // The first player in the level's list.
    EXPECT_EQ(CAttachActor::GetHero(), &touched);
    EXPECT_TRUE(actor->TryToAttack(4));
    EXPECT_EQ(touched.m_attacker.attacker, actor);
    // The expected damages, 14 for kind 4 here and 11 for kind 1 in the touch test below, are both
    // ten above the kind.
    EXPECT_EQ(touched.m_attacker.damage, 14);
    EXPECT_EQ(touched.m_attacker.kind, 4);
    EXPECT_EQ(inactive.m_attacker.attacker, nullptr);
    EXPECT_EQ(away.m_attacker.attacker, nullptr);

    touched.m_bActive = false;
    // The hero still holds the attacker from the first hit, so here the return value alone tells
    // that nobody was hit.
    EXPECT_FALSE(actor->TryToAttack(4));

    Level.Players.clear();
    EXPECT_EQ(CAttachActor::GetHero(), nullptr);
    // With an empty player list the attack finds nobody and returns false.
    EXPECT_FALSE(actor->TryToAttack(4));
}

TEST_F(AttachActorPool, ATouchHitsEveryHeroItOverlapsActiveOrNotUnlessItIsUpsideDown)
{
    CAttachActor* actor = take(1000.0f, 500.0f);
    test::BoxHero inactive(0, rect<int>(1000, 500, 1040, 540));
    inactive.m_bActive = false;
    test::BoxHero away(1, rect<int>(2000, 500, 2040, 540));
    Level.Players = {&inactive, &away};

    // Tried first, because a hit recorded by the other case would stay in the hero and hide a
    // wrong one here.
    actor->m_drawFlags = 2;
    actor->TryToAttack();
    EXPECT_EQ(inactive.m_attacker.attacker, nullptr) << "flipped upside down it hurts nobody";

    actor->m_drawFlags = 1;
    actor->TryToAttack();
    // Unlike an attack with a kind, a touch does not ask whether the hero is active. It is
    // recorded as kind 1.
    EXPECT_EQ(inactive.m_attacker.attacker, actor);
    EXPECT_EQ(inactive.m_attacker.damage, 11);
    EXPECT_EQ(inactive.m_attacker.kind, 1);
    EXPECT_EQ(away.m_attacker.attacker, nullptr);
}

TEST_F(AttachActorPool, OnlyTheHerosCatchMessageBindsItToTheActor)
{
    CAttachActor* actor = take(1000.0f, 500.0f);
    test::BoxHero hero(0, rect<int>(0, 0, 1, 1));
    const struct
    {
        TQ_MESSAGE_TAG tag;
        int sub;
        bool binds;
    } cases[] = {
        {TQ_MESSAGE_TAG_WORM, 0x8000, true},
        {TQ_MESSAGE_TAG_WORM, -1, false},
        {TQ_MESSAGE_TAG_DOG, 0x8000, false},
    };
    for (const auto& c : cases) {
        // Cleared for each row, or the binding made by the first would make the others look bound.
        actor->m_boundActor = nullptr;
        TQ_MESSAGE_PACK pack;
        pack.tag = c.tag;
        pack.sub = c.sub;
        pack.sender = static_cast<CActor*>(&hero);
        actor->ReceiveMsg(pack);
        EXPECT_EQ(actor->m_boundActor, c.binds ? &hero : nullptr) << c.sub;
    }
}

// ---- Copies -----------------------------------------------------------------

TEST_F(AttachActorPool, ACloneTakesTheFirstFreeSlotWithItsOwnSoundsAndNoBody)
{
    CAttachActor* src = take(1000.0f, 500.0f);
    test::BoxHero owner(0, rect<int>(0, 0, 1, 1));
    src->m_owner = &owner;
    src->m_collideType = CAttachActor::COLLIDE_SLIDE;
    src->m_bounce = 0.2f;
    src->m_time = 77;
    src->SetV(30.0f, -40.0f);
    src->SetAnimation(5, -1, true);
    // Gives the source a shape and a body of its own, so that a copy which merely took over the
    // pointers would be noticed.
    src->InitActorColBox();
    Physics::GetSingleton()->AddActor(src);
    ASSERT_NE(src->m_body, nullptr);
    // Takes and frees slot 1 to learn which actor the copy will land in, and its sound manager is
    // noted before the copy can overwrite it.
    CAttachActor* slot = Pool->CreateAttachActor();
    Pool->ReleaseAttachActor(slot);
    ASSERT_EQ(slot, Pool->m_pool[1]);
    CMySoundManager* slotSounds = slot->m_soundManager;

    CAttachActor* copy = src->Clone();
    ASSERT_EQ(copy, slot) << "the first free slot";
    EXPECT_EQ(Pool->m_pool.size(), 20u);
    EXPECT_TRUE(copy->m_bInUse);
    EXPECT_EQ(copy->m_owner, &owner);
    EXPECT_EQ(copy->m_collideType, CAttachActor::COLLIDE_SLIDE);
    EXPECT_FLOAT_EQ(copy->m_bounce, 0.2f);
    EXPECT_EQ(copy->m_time, 77u);
    EXPECT_EQ(copy->GetV(), vector2df(30.0f, -40.0f));
    EXPECT_EQ(copy->GetWorldPos(), vector2df(1000.0f, 500.0f));
    EXPECT_EQ(copy->m_curAnim, 5);
    EXPECT_EQ(copy->GetASpritePtr(), src->GetASpritePtr()) << "the sprite is shared";
    EXPECT_EQ(copy->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
    // If the source's pointer were copied, two actors would share one sound list and the slot's
    // own would be lost.
    EXPECT_EQ(copy->m_soundManager, slotSounds) << "the slot keeps its own sound list";
    EXPECT_NE(copy->m_soundManager, src->m_soundManager);
    // The source's body stays the source's: removing both bodies destroys
    // each once.
    EXPECT_EQ(copy->m_body, nullptr);
    EXPECT_EQ(copy->m_shape, nullptr);
    ASSERT_NE(copy->m_shapeDef, nullptr);
    EXPECT_NE(copy->m_shapeDef, src->m_shapeDef);
    // The shape definition is duplicated and its owner redirected. Left as copied, the new shape
    // would name the source as its owner.
    EXPECT_EQ(copy->m_shapeProperties.m_owner, copy);
    // The copy starts without a body and has to be added to the physics itself before it can
    // collide.
    Physics::GetSingleton()->AddActor(copy);
    EXPECT_NE(copy->m_body, src->m_body);
    Physics::GetSingleton()->RemoveActor(copy);
    Physics::GetSingleton()->RemoveActor(src);
    EXPECT_EQ(src->m_body, nullptr);
}

TEST_F(AttachActorPool, ACloneWithNoFreeSlotGrowsThePoolAndIsInUseOnlyWhenItsSourceIs)
{
    CAttachActor* src = take(1000.0f, 500.0f);
    src->m_collideType = CAttachActor::COLLIDE_LAND;
    Physics::GetSingleton()->AddActor(src);
    // Fills slots 1 to 19; the source has slot 0, so none is left free.
    for (int i = 1; i < 20; ++i)
        Pool->CreateAttachActor();
    ASSERT_EQ(Pool->m_pool.size(), 20u);

    CAttachActor* copy = src->Clone();
    ASSERT_EQ(Pool->m_pool.size(), 21u);
    EXPECT_EQ(Pool->m_pool[20], copy);
    // Copied from the source along with the other fields, not set by the act of cloning.
    EXPECT_TRUE(copy->m_bInUse);
    EXPECT_EQ(copy->GetType(), TQ_MESSAGE_TAG_ATTACH_ACTOR);
    EXPECT_EQ(copy->m_collideType, CAttachActor::COLLIDE_LAND);
    ASSERT_NE(copy->m_soundManager, nullptr);
    EXPECT_NE(copy->m_soundManager, src->m_soundManager);
    EXPECT_EQ(copy->m_body, nullptr);
    // The default collision circle, prepared for the copy.
    ASSERT_NE(copy->m_shapeDef, nullptr);
    // The source was not given a collision box, so it has the default shape, a circle with radius
    // 20, and the copy gets a definition of the same kind.
    ASSERT_EQ(copy->m_shapeDef->type, b2compat::e_circleShape);
    EXPECT_FLOAT_EQ(static_cast<b2CircleDef*>(copy->m_shapeDef)->radius, 20.0f);
    Physics::GetSingleton()->RemoveActor(src);

    // A free source is copied into another slot, and the copy is free too.
    Pool->ReleaseAttachActor(src);
    Pool->ReleaseAttachActor(Pool->m_pool[5]);
    CAttachActor* freeCopy = Pool->Clone(src);
    EXPECT_EQ(freeCopy, Pool->m_pool[5]);
    // A copy of a free actor stays free, so the pool may hand it out again at the next request.
    EXPECT_FALSE(freeCopy->m_bInUse);
    // Null in gives null out, with no slot used.
    EXPECT_EQ(Pool->Clone(nullptr), nullptr);
}

} // namespace
