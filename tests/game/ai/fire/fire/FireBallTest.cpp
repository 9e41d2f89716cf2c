// The cat boss's fire ball: hidden for its wait, flying, landing only on
// ground from above, running like a rolling fire and burning out at a
// living pillar.

#include "FireTestSupport.h"

#include "ai/fire/fire/CFireStateBall.h"
#include "ai/fire/fire/CFireStateBurn.h"
#include "ai/fire/fire/CFireStateRoll.h"
#include "ai/framework/ShapeProperties.h"

namespace {

using test::FireTest;
using test::PillarDouble;
using test::PillarOwner;

// Checks the ball fire from its throw to its burning out. Balls come from throwBall and are moved
// by single 20 ms frames, while ground contacts are built by hand and passed to CheckCollision, so
// no physics step is needed. A landing takes two steps: the contact sets m_bLanded and stops the
// ball, and the next frame switches to rolling. From then on the ball itself is hidden, and the
// child fires it lights along its way are what shows. A living pillar ends the run and a dead one
// is passed.
class FireBall : public FireTest
{
protected:
    void SetUp() override
    {
        FireTest::SetUp();
        addGround(100.0f, 700.0f, 300.0f);
    }

    void TearDown() override
    {
        // Destroying a body also destroys its shapes, and it has to happen while World still
        // exists.
        for (b2Body* body : Bodies)
            World.DestroyBody(body);
        FireTest::TearDown();
    }

    // A shape of the physics world with that category, owned by `owner`
    // (null: a ground box of the level).
    b2Shape* shape(unsigned short category, ShapeProperties* owner = nullptr)
    {
        b2BodyDef def;
        // A new body for each call, noted in Bodies for TearDown. The world owns it, and the shape
        // is valid until then.
        Bodies.push_back(World.CreateBody(&def));
        b2CircleDef disc;
        disc.radius = 20.0f;
        disc.filter.categoryBits = category;
        // This pointer tells an actor's shape from the level's ground: CheckCollision takes null
        // as ground.
        disc.userData = owner;
        return Bodies.back()->CreateShape(&disc);
    }

    // A contact with the normal from the ground to the ball.
    static b2ContactPoint contact(b2Shape* other, float nx, float ny, float separation)
    {
        // The braces zero the remaining fields. A negative separation means overlap, and since y
        // grows downwards a normal of (0, -1) points up, from ground that lies below the ball.
        b2ContactPoint point{};
        point.shape1 = other;
        point.normal = b2Vec2(nx, ny);
        point.separation = separation;
        return point;
    }

    CFireActor* landedBall(PillarOwner& owner, float x, float speed)
    {
        CFireActor* ball = throwBall(owner, x, 310.0f, 0, speed);
        // With a wait of 0 the first frame already puts the ball in flight, which has to happen
        // before it can land.
        frame(*ball);
        b2ContactPoint point = contact(shape(2), 0.0f, -1.0f, -10.0f);
        ball->CheckCollision(point.shape1, &point);
        // The contact only marks the landing; the change to rolling comes with this frame.
        frame(*ball);
        EXPECT_EQ(ball->GetCurrentState(), CFireStateRoll::GetSingletonPtr());
        return ball;
    }

    // Has no gravity and isn't stepped here; it serves to create shapes.
    b2World World{b2AABB(), b2Vec2(0.0f, 0.0f), false};
    std::vector<b2Body*> Bodies;
    PillarOwner Owner;
};

TEST_F(FireBall, TheBallFireHasTenChildFiresAt35FramesASecondAndAnotherFireNone)
{
    CFireActor ball;
    EXPECT_EQ(ball.m_fireType, CFireActor::FIRE_BALL);
    EXPECT_FLOAT_EQ(ball.m_rollSpeed, 800.0f);
    EXPECT_FLOAT_EQ(ball.m_ballV.X, -700.0f);
    EXPECT_FLOAT_EQ(ball.m_ballV.Y, 300.0f);
    ball.m_owner = &Owner;
    ball.InitBallFire();
    ASSERT_EQ(ball.m_fires.size(), 10u);
    EXPECT_EQ(ball.m_lineOffset, 60);
    // The time the ball needs for one line offset: 60 px at 800 px/s is 75 ms.
    EXPECT_EQ(ball.EmissionInterval(), 75u);
    for (unsigned i = 0; i < 10; ++i) {
        EXPECT_EQ(ball.m_fires[i]->m_owner, &ball);
        EXPECT_FLOAT_EQ(ball.m_fires[i]->m_fps, 35.0f);
    }
    // The same call on another kind of fire has to leave its list of children empty.
    CFireActor* spout = makeFire(CFireActor::FIRE_SPOUT, 300, 300);
    spout->InitBallFire();
    EXPECT_EQ(spout->m_fires.size(), 0u);
}

TEST_F(FireBall, AThrownBallStaysHiddenAndStillUntilItsWaitIsPassedThenFlies)
{
    CFireActor* ball = throwBall(Owner, 400.0f, 100.0f, 500, 800.0f);
    EXPECT_EQ(ball->GetCurrentState(), CFireStateBall::GetSingletonPtr());
    EXPECT_EQ(ball->m_curAnim, CFireActor::ANIM_BALL);
    EXPECT_TRUE(ball->IsFace2Right()) << "the ball's picture looks left unmirrored";
    EXPECT_NE(ball->GetRenderFX()->m_flags & RenderFX::FLAG_ROTATE, 0u);
    // 25 frames of 20 ms: the timer reaches 500, which is not past the wait.
    for (int i = 0; i < 25; ++i) {
        frame(*ball);
        EXPECT_FALSE(ball->m_visible) << i;
        EXPECT_FLOAT_EQ(ball->m_pos.X, 400.0f) << i;
    }
    // The 26th frame brings the timer to 520, past the wait of 500. The ball shows and moves in
    // that same frame, to (386, 106).
    frame(*ball);
    EXPECT_TRUE(ball->m_visible);
    EXPECT_TRUE(ball->m_playing);
    EXPECT_FLOAT_EQ(ball->m_pos.X, 400.0f - 700.0f * 0.02f);
    EXPECT_FLOAT_EQ(ball->m_pos.Y, 100.0f + 300.0f * 0.02f);
}

TEST_F(FireBall, ABallLandsOnlyOnGroundFromAboveAndIsPushedOutOfEveryGroundContact)
{
    ShapeProperties heroShape;
    CActor other;
    // With an owner set, the shape belongs to an actor and is refused even though its category is
    // the ground's.
    heroShape.m_owner = &other;
    const struct
    {
        const char* what;
        unsigned short category;
        bool actor;
        float ny, separation;
        // The two are separate: ground overhead pushes the ball out without landing it.
        bool landed, pushed;
    } cases[] = {
        {"ground below", 2, false, -1.0f, -4.0f, true, true},
        {"ground above", 2, false, 1.0f, -4.0f, false, true},
        {"a ground box's side", 2, false, 0.0f, -4.0f, false, true},
        {"a contact without separation", 2, false, -1.0f, 0.0f, false, false},
        {"a box of another category", 4, false, -1.0f, -4.0f, false, false},
        {"another actor's shape", 2, true, -1.0f, -4.0f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Played.clear();
        CFireActor* ball = throwBall(Owner, 400.0f, 100.0f, 0, 800.0f);
        frame(*ball);
        // Read after the frame, because the ball has already flown its first step by then.
        const float x = ball->m_pos.X;
        const float y = ball->m_pos.Y;
        b2Shape* s = shape(c.category, c.actor ? &heroShape : nullptr);
        b2ContactPoint point = contact(s, 0.0f, c.ny, c.separation);
        ball->CheckCollision(s, &point);
        EXPECT_EQ(ball->m_bLanded, c.landed);
        // Ground below: the push is -4 * -1 = 4, so y shrinks by 4 and the ball moves up. Ground
        // above: -4 * 1 = -4, so it moves down by 4.
        EXPECT_FLOAT_EQ(ball->m_pos.Y, c.pushed ? y - c.separation * c.ny : y);
        EXPECT_FLOAT_EQ(ball->m_pos.X, x);
        EXPECT_EQ(Played, c.landed ? std::vector<std::string>{"SFX/FIRE"} : std::vector<std::string>{});
        if (c.landed) {
            EXPECT_FLOAT_EQ(ball->GetV().X, 0.0f);
            EXPECT_FLOAT_EQ(ball->GetV().Y, 0.0f);
            // Rolling starts one frame after the contact, and the ball's own picture goes out with
            // it.
            frame(*ball);
            EXPECT_EQ(ball->GetCurrentState(), CFireStateRoll::GetSingletonPtr());
            EXPECT_FALSE(ball->m_visible);
            // Landed, it ignores the ground.
            ball->CheckCollision(s, &point);
            // Still the single push from the first contact; a second one would have moved the ball
            // another 4 px up.
            EXPECT_FLOAT_EQ(ball->m_pos.Y, y - c.separation * c.ny);
        }
    }
}

TEST_F(FireBall, ALandedBallRunsLightingAFlameEvery75Ms)
{
    CFireActor* ball = landedBall(Owner, 300.0f, -800.0f);
    EXPECT_FALSE(ball->IsFace2Right());
    const float x = ball->m_pos.X;
    std::vector<float> lit;
    int frames = 0;
    // A flame counts as lit when the number of burning children grows within a frame. The limit of
    // 50 frames ends the loop if nothing is lit.
    while (lit.size() < 3 && frames < 50) {
        const size_t before = litX(*ball).size();
        frame(*ball);
        ++frames;
        if (litX(*ball).size() > before)
            lit.push_back(ball->m_pos.X);
    }
    ASSERT_EQ(lit.size(), 3u);
    // At 800 px/s four frames cover 64 px, yet the ball stands at whole steps of 60 px when it
    // lights a flame, so the flames are evenly spaced. Three flames at four frames each take 12
    // frames.
    for (size_t i = 0; i < lit.size(); ++i)
        EXPECT_NEAR(lit[i], x - 60.0f * static_cast<float>(i + 1), 0.1f) << i;
    // 60 px at 800 px/s: one each 75 ms passed, every fourth frame.
    EXPECT_LE(frames, 13);
    // Children that aren't burning are skipped, since the run has lit just a few of the ten.
    for (unsigned i = 0; i < ball->m_fires.size(); ++i)
        if (ball->m_fires[i]->m_bActive) {
            EXPECT_EQ(ball->m_fires[i]->m_curAnim, CFireActor::ANIM_ROLL_FLAME);
        }
}

TEST_F(FireBall, ABallReachingALivingPillarHurtsItAndBurnsOutThereButPassesADeadOne)
{
    PillarDouble pillar;
    // Centre x 500.
    pillar.Box = vuz::core::rect<int>(480, 100, 520, 300);
    Owner.Pillar = &pillar;
    for (bool dead : {true, false}) {
        SCOPED_TRACE(dead ? "dead" : "living");
        pillar.Dead = dead;
        // Forgets hits from the previous round, so the attacker checked below is this round's
        // ball.
        pillar.CleanAttackerInfo();
        CFireActor* ball = landedBall(Owner, 300.0f, 800.0f);
        Played.clear();
        // Stops at the hit or, for a dead pillar, once the ball is well past its right edge at
        // 520.
        ASSERT_GT(runUntil(*ball, [&] { return ball->m_bHitPillar || ball->m_pos.X >= 600.0f; }), 0);
        if (dead) {
            EXPECT_FALSE(ball->m_bHitPillar);
            EXPECT_EQ(pillar.m_attacker.attacker, nullptr);
            continue;
        }
        EXPECT_EQ(pillar.m_attacker.attacker, ball);
        EXPECT_EQ(pillar.m_attacker.kind, 2);
        EXPECT_EQ(pillar.m_attacker.damage, static_cast<int>(ENEMY_MULTIPLE * 5.0f));
        // The ball is put 10 px short of the pillar's centre at 500, on the side it came from.
        EXPECT_FLOAT_EQ(ball->m_pos.X, 490.0f);
        // As with the landing, the hit sets a flag and the state changes on the following frame.
        // The ball, hidden while it rolled, shows again to burn out.
        frame(*ball);
        EXPECT_EQ(ball->GetCurrentState(), CFireStateBurn::GetSingletonPtr());
        EXPECT_EQ(ball->m_curAnim, CFireActor::ANIM_BURN_OUT);
        EXPECT_TRUE(ball->m_visible);
        EXPECT_EQ(Played, std::vector<std::string>{"SFX/FART4"});
        ASSERT_GT(runUntil(*ball, [&] { return ball->m_bRemoved; }), 0);
        EXPECT_FALSE(ball->m_visible);
        EXPECT_TRUE(ball->CheckInActivate(400.0f, 300.0f)) << "the level takes it out of play";
        // Taking the ball out of play resets the landing and puts out its flames, so that it can
        // be thrown again.
        ball->InActivate();
        EXPECT_FALSE(ball->m_bLanded);
        EXPECT_TRUE(litX(*ball).empty());
    }
}

} // namespace
