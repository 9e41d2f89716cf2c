// The rocket: its speed along the track, its flame, the sprite band and
// blinking of its angle and shield time, the hits it takes and the tilt
// steering of its racing states.

#include "SpaceTestSupport.h"

#include "ai/space/rocket/TiltSteering.h"
#include "ai/space/track/SpaceTrack.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using FlyWormTest = SpaceTest;

// Speeds are negative because the track distance falls as the rocket flies ahead. From -3000,
// gaining 1400 a second, the missing 5000 take 3.57 s, which whole frames of 0.02 s round up to
// 3.58, inside the 3.6 +/- 0.1 allowed.
TEST_F(FlyWormTest, TheRocketAcceleratesFromItsStartSpeedToTopSpeedInAboutThreeAndAHalfSeconds)
{
    CFlyWorm* hero = rocket();
    frame();
    EXPECT_NEAR(hero->m_speed, -3000.0f - 1400.0f * 0.02f, 0.5f);
    unsigned ms = FRAME_MS;
    float distance = hero->m_trackDistance;
    // The 10 s bound turns a rocket that never reaches top speed into a failed check instead of a
    // hang.
    while (hero->m_speed > -8000.0f && ms < 10000) {
        frame();
        ms += FRAME_MS;
        EXPECT_LT(hero->m_trackDistance, distance);
        distance = hero->m_trackDistance;
    }
    EXPECT_NEAR(ms / 1000.0f, 3.6f, 0.1f);
    for (int i = 0; i < 50; ++i)
        frame();
    // The comparison is exact on purpose: steps of 28 go from -7984 to -8012, so the speed has to
    // be clamped at -8000, not merely come near it.
    EXPECT_EQ(hero->m_speed, -8000.0f) << "and holds it";
    EXPECT_EQ(hero->m_pRocketEmitter->m_curAnim, CFlyWorm::FLAME_TOP_SPEED);
}

// The boost is written straight into the fields, so no accelerator object is needed. The speed is
// checked before each frame, so even the last boosted frame has to start at the full -12000.
TEST_F(FlyWormTest, AnAcceleratorHoldsTheBoostSpeedThreeSecondsThenTopSpeedWithoutASlowerFrame)
{
    CFlyWorm* hero = rocket();
    frame();
    hero->m_speed = -12000.0f;
    hero->m_acceleration = 0.0f;
    hero->m_insaneTime = 0.0f;
    hero->m_bInsaneSpeed = true;
    unsigned boosted = 0;
    while (hero->m_bInsaneSpeed && boosted < 10000) {
        EXPECT_EQ(hero->m_speed, -12000.0f);
        frame();
        boosted += FRAME_MS;
    }
    EXPECT_NEAR(boosted / 1000.0f, 3.0f, 0.03f);
    for (int i = 0; i < 100; ++i) {
        // Less means faster here: during the two seconds after the boost the speed may fall back
        // to -8000 but may not drop below top speed on the way.
        EXPECT_LE(hero->m_speed, -8000.0f);
        frame();
    }
    EXPECT_EQ(hero->m_speed, -8000.0f);
}

// Boost comes first and shows the thrust flame even without thrust. Top speed comes next and
// ignores both the thrust and the animation before it. Only below top speed does thrust decide: it
// ignites the flame, which burns steadily once the ignition has played out, and without thrust the
// flame idles.
TEST_F(FlyWormTest, TheFlameFollowsBoostTopSpeedAndThrust)
{
    CFlyWorm* hero = rocket();
    AnimObject2D* flame = hero->m_pRocketEmitter;
    const struct
    {
        float speed;
        bool boost;
        bool thrust;
        int before;
        bool ended;
        int after;
    } cases[] = {
        {-8000.0f, false, true, 0, false, CFlyWorm::FLAME_TOP_SPEED},
        {-8000.0f, false, false, 2, false, CFlyWorm::FLAME_TOP_SPEED},
        {-12000.0f, true, false, 0, false, CFlyWorm::FLAME_THRUST},
        {-5000.0f, false, true, 0, false, CFlyWorm::FLAME_IGNITE},
        {-5000.0f, false, true, 1, false, CFlyWorm::FLAME_IGNITE},
        {-5000.0f, false, true, 1, true, CFlyWorm::FLAME_THRUST},
        {-5000.0f, false, false, 2, false, CFlyWorm::FLAME_IDLE},
    };
    for (const auto& c : cases) {
        hero->m_speed = c.speed;
        hero->m_bInsaneSpeed = c.boost;
        flame->SetAnimation(c.before, 1, true);
        // Adding the animation's whole length finishes it at once, which is all that separates the
        // two thrust rows starting from animation 1.
        if (c.ended)
            flame->AddTime(flame->GetCurrentAnimationTotalTime());
        hero->SetRocketEmitterAnim(c.thrust);
        EXPECT_EQ(flame->m_curAnim, c.after) << c.speed << " thrust " << c.thrust << " from " << c.before;
    }
}

// Angles past HALF_PI mirror those before it: the same sprite, the rotation with its sign changed,
// the other side faced. So PI - 0.1 pairs with 0.1, and 3.4, about PI + 0.26, pairs with -0.26;
// both of the latter lie beyond the ends and stay in the outermost band. HALF_PI itself still
// faces right.
TEST_F(FlyWormTest, TheAngleChoosesTheSpritesBandTheFlamesTurnAndTheSideItFaces)
{
    CFlyWorm* hero = rocket();
    const struct
    {
        float angle;
        int anim;
        float rotation;
        bool right;
    } cases[] = {{HALF_PI, 13, 15.0f, true},       {HALF_PI + 0.001f, 13, -15.0f, false}, {0.1f, 1, 100.0f, true},
                 {PI - 0.1f, 1, -100.0f, false},   {0.9f, 5, 70.0f, true},               {1.4f, 11, 25.0f, true},
                 {-0.26f, 1, 100.0f, true},        {3.4f, 1, -100.0f, false}};
    for (const auto& c : cases) {
        hero->m_trackAngle = c.angle;
        hero->SetAnimationByDegree();
        EXPECT_EQ(hero->m_curAnim, c.anim) << c.angle;
        EXPECT_FLOAT_EQ(hero->m_rocketRotation, c.rotation) << c.angle;
        EXPECT_EQ(hero->IsFace2Right(), c.right) << c.angle;
    }
}

// The whole tenths left decide: 0.25 and 0.05 hold 2 and 0, even, so hidden; 0.35 and 1.15 hold 3
// and 11, odd, so shown. A time of zero or less is not a blink phase and shows the sprite.
TEST_F(FlyWormTest, WhileInvulnerableTheSpriteBlinksEveryTenthOfASecond)
{
    CFlyWorm* hero = rocket();
    const struct
    {
        float time;
        bool shown;
    } cases[] = {{0.25f, false}, {0.35f, true}, {0.0f, true}, {-0.1f, true}, {0.05f, false}, {1.15f, true}};
    for (const auto& c : cases) {
        hero->m_invincibleTime = c.time;
        EXPECT_EQ(hero->IsBlinkShown(), c.shown) << c.time;
    }
}

TEST_F(FlyWormTest, AHitStartsAnInvulnerablePeriodOnlyWhenNoneRuns)
{
    CFlyWorm* hero = rocket();
    frame();
    hero->m_invincibleTime = 0.0f;
    CActor source;
    source.m_classId = 17;
    hero->AddAttacker(&source, 0, 0);
    EXPECT_FALSE(hero->HasAttacker()) << "an attacker without an enemy tag is not a hit";
    CSpaceObject* rock = object(CSpaceObject::CLASS_OBSTACLE, 0.0f, -90000.0f);
    hero->AddAttacker(rock, 10, ACTOR_ATTACK_SPACE_ROCK);
    ASSERT_TRUE(hero->HasAttacker());
    frame();
    // The full 2 s are still there because the frame that takes the hit does not also count the
    // period down.
    EXPECT_FLOAT_EQ(hero->m_invincibleTime, 2.0f);
    EXPECT_FALSE(hero->HasAttacker()) << "the mailbox is emptied by the update";
    EXPECT_EQ(hero->GetAttackerInfo(0).attacker, nullptr);
    EXPECT_EQ(hero->GetAttackerInfo(0).kind, -1);
    hero->m_invincibleTime = 0.5f;
    hero->AddAttacker(rock, 10, ACTOR_ATTACK_SPACE_ROCK);
    hero->Update();
    // 0.5 less one frame of 0.02 s is 0.48; a renewed period would read 2.0.
    EXPECT_NEAR(hero->m_invincibleTime, 0.48f, 1e-4f) << "a running period is not renewed";
    EXPECT_EQ(hero->GetHP(), hero->GetMaxHP()) << "hits never cost hit points";
}

// One step is 0.02 s of 337.5 degrees a second, 6.75 degrees. Three steps short of the target,
// 20.25 degrees away, a frame turns only half a step, 3.375 degrees, which keeps the rocket from
// swinging past 195.
TEST_F(FlyWormTest, FullTiltTurnsTheRocketTowardOneHundredAndNinetyFiveDegrees)
{
    CFlyWorm* hero = rocket();
    frame();
    const float step = 0.02f * TiltSteering::TURN_SPEED;
    SetAccelerometerOverride(0.0f, 1.0f, 0.0f);
    float before = hero->m_trackAngle;
    frame();
    EXPECT_NEAR(hero->m_trackAngle - before, step, 1e-4f) << "337.5 degrees a second beyond four steps";
    const float target = HALF_PI + TiltSteering::TILT_RANGE;
    hero->m_trackAngle = target - 3.0f * step;
    before = hero->m_trackAngle;
    frame();
    EXPECT_NEAR(hero->m_trackAngle - before, step / 2.0f, 1e-4f) << "half that between two and four steps";
    ASSERT_TRUE(frameUntil([&] { return std::fabs(hero->m_trackAngle - target) < 0.7f * step; }, 200));
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_NEAR(hero->m_trackAngle, target, step) << "it settles near 195 degrees";
    // Once settled the angle must stand still: a small remainder within one step of the target is
    // left alone instead of being chased back and forth.
    before = hero->m_trackAngle;
    frame();
    EXPECT_NEAR(hero->m_trackAngle, before, 1e-3f);

    SetMotionSensor(-0.5f);
    SetAccelerometerOverride(0.0f, 0.2f, 0.0f);
    hero->m_trackAngle = HALF_PI;
    frame();
    frame();
    // The least setting picks the factor 1.4: 0.28 of 105 degrees.
    const float gentle = HALF_PI + 0.28f * TiltSteering::TILT_RANGE;
    ASSERT_TRUE(frameUntil([&] { return std::fabs(hero->m_trackAngle - gentle) < step; }, 200));
}

// The second rocket drawn in the first one's view: projected only from 125
// to 10000 pi units ahead and not once both have arrived; the drawing leaves
// it at its own view's place and scale, its flame where it was drawn.
TEST_F(FlyWormTest, AnotherRocketIsDrawnInAViewOnlyWhenAheadWithinItsWindow)
{
    CFlyWorm* viewer = rocket(0);
    CFlyWorm* other = rocket(1);
    frame();
    // Ahead means a smaller track distance, so the gap is viewerAt - otherAt. 10000 pi is about
    // 31415.93, which the third row just meets and 31420 passes. The last three rows keep the gap
    // at 5000, so only the arrival flags decide them.
    const struct
    {
        float viewerAt, otherAt;
        bool viewerArrived, otherArrived;
        bool shown;
    } cases[] = {
        {0.0f, -124.9f, false, false, false},        {0.0f, -125.0f, false, false, true},
        {0.0f, -31415.928f, false, false, true},     {0.0f, -31420.0f, false, false, false},
        {0.0f, 0.0f, false, false, false},           {0.0f, 2000.0f, false, false, false}, // level, behind
        {-1000.0f, -6000.0f, true, true, false},     {-1000.0f, -6000.0f, false, true, true},
        {-1000.0f, -6000.0f, true, false, true},
    };
    Level.View = 0;
    for (const auto& c : cases) {
        viewer->m_trackDistance = c.viewerAt;
        viewer->m_bArrived = c.viewerArrived;
        other->m_trackDistance = c.otherAt;
        other->m_bArrived = c.otherArrived;
        other->m_trackAngle = 1.0f;
        SpacePoint point;
        EXPECT_EQ(other->ProjectInView(0, point), c.shown) << c.viewerAt << " " << c.otherAt;

        const vuz::core::vector3df own = other->m_pos;
        // A marker position: a flame still found there after Draw() shows that a hidden rocket
        // placed nothing.
        const vuz::core::vector3df unseen(-9999.0f, -9999.0f, 0.0f);
        other->m_pRocketEmitter->m_pos = unseen;
        other->Draw();
        // Draw() may move and scale the rocket for the other view, but has to put both back, since
        // its own view and the next case start from them.
        EXPECT_EQ(other->m_pos, own) << c.otherAt;
        EXPECT_EQ(other->GetRenderFX()->GetScaleX(), 1.0f) << c.otherAt;
        EXPECT_EQ(other->m_pRocketEmitter->GetRenderFX()->GetScaleX(), 1.0f) << c.otherAt;
        if (!c.shown) {
            EXPECT_EQ(other->m_pRocketEmitter->m_pos, unseen) << c.otherAt;
            continue;
        }
        const SpacePoint expected = SpaceTrack::ProjectOffset(1.0f, c.viewerAt - c.otherAt);
        EXPECT_EQ(point.x, expected.x);
        EXPECT_EQ(point.y, expected.y);
        EXPECT_EQ(point.scale, expected.scale);
        const vuz::core::vector2df box = other->ColBoxCentre();
        // The flame sits at the projected point plus the collision box's centre offset, shrunk by
        // the same scale as the rocket.
        EXPECT_NEAR(other->m_pRocketEmitter->m_pos.X, expected.x + box.X * expected.scale, 1e-3f) << c.otherAt;
        EXPECT_NEAR(other->m_pRocketEmitter->m_pos.Y, expected.y + box.Y * expected.scale, 1e-3f) << c.otherAt;
    }
    // A view without a rocket shows none.
    SpacePoint point;
    EXPECT_FALSE(other->ProjectInView(2, point));
    EXPECT_FALSE(other->ProjectInView(1, point)) << "its own view is not a projection";
}

// Beyond 4 the result is 2, between 2 and 4 it is 1, and 1.9 still gives its exact half, 0.95,
// each with the sign of the input. These results also empty the buffer, so the 0.3 entries put in
// beforehand must neither blend in nor survive.
TEST(TiltSteering, SmallRemainingTurnsAreAveragedAndLargeOnesTakenWhole)
{
    TiltSteering steering;
    const struct
    {
        float c;
        float u;
    } whole[] = {{15.0f, 2.0f}, {-4.5f, -2.0f}, {3.0f, 1.0f}, {-2.5f, -1.0f}, {1.9f, 0.95f}};
    for (const auto& w : whole) {
        steering.m_avrage.assign(3, 0.3f);
        EXPECT_FLOAT_EQ(steering.ChooseStep(w.c), w.u) << w.c;
        EXPECT_TRUE(steering.m_avrage.empty()) << w.c;
    }
    // A remaining half step turns no more once the buffer has forgotten the
    // last larger one.
    steering.Clear();
    EXPECT_NEAR(steering.ChooseStep(1.0f), 0.3f, 1e-6f);
    float last = 1.0f;
    // The first call leaves 0.3 in the buffer and each 0.5 adds nothing, so the mean runs 0.15,
    // 0.1, 0.075, 0.06 and, when the 0.3 drops out of the five entries, 0.
    for (int i = 0; i < 5; ++i) {
        const float u = steering.ChooseStep(0.5f);
        EXPECT_LT(u, last);
        last = u;
    }
    EXPECT_EQ(last, 0.0f);
    EXPECT_EQ(steering.m_avrage.size(), 5u);
    EXPECT_NEAR(steering.ChooseStep(1.5f), 0.75f / 5.0f, 1e-6f) << "0.5 c, averaged over the last five";
}

} // namespace
} // namespace test
