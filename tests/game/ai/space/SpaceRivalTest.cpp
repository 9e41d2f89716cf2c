// The rival bird: its share of the distance by difficulty, what the track
// objects' messages make it do, its sweep round the tube, its arrival
// stamp and the lost race it means, its bumps, and the views it shows in.

#include "SpaceTestSupport.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyCollide.h"
#include "ai/space/rival/states/CSpaceMindRookStateFlyNormal.h"
#include "ai/space/rocket/states/CWormStateFlyInvincible.h"
#include "ai/space/rocket/states/CWormStateFlyLose.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Checks the rival against a rocket in the fake race level, where track distances grow more
// negative along the course. Tests write angles, speeds and distances straight into the actors.
// They then run whole frames, which move the rocket too, or call the rival's own Update so that
// the rocket keeps its place. Messages wait in the rival's mailbox until that Update. A first
// frame usually comes before the hand-set values, so that the bird is already in its normal state.
const char* const ROOK_SPRITE = "data/2d/lv02/mind_rook.bsprite";

class SpaceRivalTest : public SpaceTest
{
protected:
    void SetUp() override
    {
        SpaceTest::SetUp();
        // The bump plays seven steps of 4 ticks; every rocket frame has an
        // attack box as wide as its body.
        writeClassSprite(ROOK_SPRITE, boxAnimationsSprite("rook.bmp", 3, {-40, -50, 40, 50}, 7));
        contentgen::SpriteData rocketSprite = boxAnimationsSprite("rocket.bmp", 19, {-30, -40, 30, 40});
        rocketSprite.Frames[0].Rects.push_back({-30, -40, 30, 40});
        // Replaces the sprite the base set-up wrote to the same path, so it has to come after that
        // call and before a test builds its rocket.
        writeClassSprite("data/2d/lv02/qel_rocket.bsprite", rocketSprite);
    }

    void TearDown() override
    {
        // Actors owns the bird and is emptied by the base tear-down, so the level's raw pointer to
        // it is dropped first.
        Level.Rival = nullptr;
        SpaceTest::TearDown();
    }

    // The level's rival, in play and flying normally.
    CSpaceMindRook* rival()
    {
        CSpaceMindRook* rook = new CSpaceMindRook();
        // Frames update Actors in insertion order, so a test that calls rocket() first has the
        // rocket move before the rival.
        Actors.emplace_back(rook);
        const std::vector<short> fields = record(CSpaceMindRook::CLASS_ID, 640, 360);
        EXPECT_TRUE(rook->Init(fields.data()));
        Level.Rival = rook;
        rook->Activate();
        return rook;
    }

    // Hands the message over directly. Its effect is looked for after the next Update, which
    // empties the mailbox.
    void tell(CSpaceMindRook* rook, int code)
    {
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_SPACE_OBJECT;
        pack.sub = code;
        rook->ReceiveMsg(pack);
    }

    // Puts the rocket where it touches the rival: same place, same angle.
    void alongside(CFlyWorm* hero, CSpaceMindRook* rook)
    {
        // A bump needs both a small gap along the track and overlapping boxes on screen, so
        // distance and position are matched together. Callers then shift one value to test it
        // alone.
        hero->m_trackDistance = rook->m_trackDistance;
        hero->m_trackAngle = rook->m_trackAngle;
        hero->SetPosition(rook->m_pos.X, rook->m_pos.Y, 0.0f);
    }
};

TEST_F(SpaceRivalTest, ItCoversItsDifficultysShareOfEveryStep)
{
    CSpaceMindRook* rook = rival();
    // Difficulties 0, 1 and 2 take the script's shares 0.6, 0.75 and 0.9, so a step of -100
    // becomes -60, -75 and -90. The other values, 3, 9 and -1, cover the full step.
    const struct
    {
        int difficulty;
        float covered;
    } cases[] = {{0, -60.0f}, {1, -75.0f}, {2, -90.0f}, {3, -100.0f}, {9, -100.0f}, {-1, -100.0f}};
    for (const auto& c : cases) {
        Level.Difficulty = c.difficulty;
        rook->m_trackDistance = 0.0f;
        rook->AddDistance(-100.0f);
        EXPECT_NEAR(rook->m_trackDistance, c.covered, 1e-3f) << "difficulty " << c.difficulty;
    }
}

TEST_F(SpaceRivalTest, StartsAtAThirdOfItsSpeedAndCruisesAtItsCap)
{
    // The script sets this to 0, which would hold the bird at its starting speed.
    SPACE_MINDROOK_NORMAL_ACCELERATE = -2000.0f;
    rocket();
    CSpaceMindRook* rook = rival();
    frame(FRAME_MS);
    EXPECT_EQ(rook->GetCurrentState(), CSpaceMindRookStateFlyNormal::GetSingletonPtr()) << "normal in the first frame";
    // A third of the cap of -6000 is -2000, and 20 ms at -2000 per second adds another -40, giving
    // -2040.
    EXPECT_NEAR(rook->m_speed, -2000.0f - 2000.0f * 0.02f, 1e-2f);
    // At 40 a frame the cap is about 99 frames away, so a limit of 200 leaves room.
    ASSERT_TRUE(frameUntil([&] { return rook->m_speed == SPACE_MINDROOK_MAX_SPEED; }, 200));
    // The acceleration is still in force, so a speed that stays equal to the cap shows that it is
    // clamped.
    for (int i = 0; i < 10; ++i) {
        frame();
        EXPECT_EQ(rook->m_speed, SPACE_MINDROOK_MAX_SPEED);
    }
}

TEST_F(SpaceRivalTest, MessagesOfTheTrackObjectsChangeItsSpeedAndCourse)
{
    rocket();
    CSpaceMindRook* rook = rival();
    frame();
    // A rock and an accelerator in the same frame: the accelerator wins.
    tell(rook, CSpaceObject::ROOK_TAKE_BALL);
    // Sent after the ball: if the last message decided, the speed would be -3000 instead of
    // -12000.
    tell(rook, CSpaceObject::ROOK_HIT_ROCK);
    frame();
    EXPECT_EQ(rook->m_speed, SPACE_WORM_INSANE_SPEED);
    // Negating -2800 gives +2800, which works against the forward speed and wears the burst down.
    EXPECT_EQ(rook->m_acceleration, -SPACE_WORM_ACCEBALL_DECELERATE);
    tell(rook, CSpaceObject::ROOK_HIT_ROCK);
    frame();
    EXPECT_EQ(rook->m_speed, SPACE_WORM_NORMAL_SPEED);

    // The swerve is pi/20. A rock flips the drift and moves the bird the new way, so from 1.0
    // going down it ends at 1.157 going up. In the first row the ball would flip the drift back if
    // it were obeyed too. From 3.35 a full swerve would reach 3.507, so the angle stops at the
    // upper limit.
    const struct
    {
        std::vector<int> codes;
        bool down;
        float angle;
        bool downAfter;
        float angleAfter;
    } cases[] = {
        // A rock ahead and a ball: only the swerve round the rock.
        {{CSpaceObject::ROOK_AVOID_ROCK, CSpaceObject::ROOK_AVOID_BALL}, true, 1.0f, false, 1.0f + 0.15707964f},
        {{CSpaceObject::ROOK_AVOID_ROCK}, false, 1.0f, true, 1.0f - 0.15707964f},
        // At a limit the swerve goes back inward, and stays within the limits.
        {{CSpaceObject::ROOK_AVOID_ROCK}, true, CSpaceMindRook::HIGH_LIMIT, false, CSpaceMindRook::HIGH_LIMIT - 0.15707964f},
        {{CSpaceObject::ROOK_AVOID_ROCK}, false, CSpaceMindRook::LOW_LIMIT, true, CSpaceMindRook::LOW_LIMIT + 0.15707964f},
        {{CSpaceObject::ROOK_AVOID_ROCK}, true, 3.35f, false, CSpaceMindRook::HIGH_LIMIT},
        // A ball ahead only turns the drift.
        {{CSpaceObject::ROOK_AVOID_BALL}, true, 1.0f, false, 1.0f},
    };
    // Without a state only the mailbox acts: no drift in these frames.
    rook->ChangeState(nullptr);
    for (const auto& c : cases) {
        rook->m_bAngleDown = c.down;
        rook->m_trackAngle = c.angle;
        for (int code : c.codes)
            tell(rook, code);
        rook->Update();
        EXPECT_EQ(rook->m_pMsgPool->GetCount(), 0) << "the mailbox is emptied";
        EXPECT_EQ(rook->m_bAngleDown, c.downAfter) << c.angle;
        EXPECT_FLOAT_EQ(rook->m_trackAngle, c.angleAfter) << c.angle;
    }
}

TEST_F(SpaceRivalTest, SweepsRoundTheTubeBetweenItsLimits)
{
    rocket();
    CSpaceMindRook* rook = rival();
    frame();
    // Just under the upper limit and climbing: the next step would overshoot, so the bird lands on
    // the limit and turns in the same frame.
    rook->m_trackAngle = 3.40f;
    rook->m_bAngleDown = false;
    frame();
    EXPECT_FLOAT_EQ(rook->m_trackAngle, 3.403392f);
    EXPECT_TRUE(rook->m_bAngleDown);
    frame();
    EXPECT_FLOAT_EQ(rook->m_trackAngle, 3.403392f - CSpaceMindRook::DRIFT_STEP);
    // The drift still points down after the turn above, so one step from here crosses the lower
    // limit.
    rook->m_trackAngle = -0.26f;
    frame();
    EXPECT_FLOAT_EQ(rook->m_trackAngle, CSpaceMindRook::LOW_LIMIT);
    EXPECT_FALSE(rook->m_bAngleDown);
}

TEST_F(SpaceRivalTest, StampsItsArrivalOnceAndARocketArrivingLaterLoses)
{
    CFlyWorm* hero = rocket();
    CSpaceMindRook* rook = rival();
    frame();
    Timer->SetCurrentTime(5000);
    // Forward is negative, so this is 10 units short of the line and the next frame carries the
    // bird across.
    rook->m_trackDistance = FINISH + 10.0f;
    frame();
    EXPECT_EQ(rook->m_arriveTime, 5000u);
    Timer->SetCurrentTime(6000);
    frame();
    EXPECT_EQ(rook->m_arriveTime, 5000u) << "stamped once";

    // The rival's stamp is already set, so the rocket comes in second.
    hero->m_trackDistance = FINISH + 10.0f;
    ASSERT_TRUE(frameUntil([&] { return hero->m_bArrived; }, 50));
    EXPECT_FALSE(hero->m_bWon);
    ASSERT_TRUE(frameUntil([&] { return hero->GetCurrentState() == CWormStateFlyLose::GetSingletonPtr(); }, 500));
}

TEST_F(SpaceRivalTest, ABumpPushesAnUnshieldedRocketAsideAndLocksItsSteering)
{
    CFlyWorm* hero = rocket();
    // Without this the rocket could still be invincible from its start, and the bump would take
    // the shielded course.
    hero->m_invincibleTime = 0.0f;
    CSpaceMindRook* rook = rival();
    frame();
    rook->m_trackAngle = 1.5f;
    // Starting with an upward drift makes the later check for a downward one show that the bump
    // turned it.
    rook->m_bAngleDown = false;
    frame();
    alongside(hero, rook);
    // Changes the angle alone. The screen position copied from the rival stays, so the boxes still
    // overlap while the rocket counts as the higher one.
    hero->m_trackAngle = 1.6f;
    // Forward speeds are negative, so -7000 is slower than the cap of -8000, and the rival takes
    // the cap.
    hero->m_speed = -7000.0f;
    ASSERT_TRUE(rook->IsCollideWithHero(0));
    // Only the rival flies in these frames: the rocket stays where it was put.
    rook->Update();
    ASSERT_EQ(rook->GetCurrentState(), CSpaceMindRookStateFlyCollide::GetSingletonPtr());
    EXPECT_EQ(playedCount("SFX/BUZZARD2"), 1);
    EXPECT_FALSE(rook->m_bShieldBump);
    EXPECT_EQ(rook->m_speed, SPACE_WORM_MAX_SPEED) << "the rocket is not faster than the cap";
    // The rocket above the rival is pushed up, the rival down.
    EXPECT_FALSE(rook->m_bPushHeroDown);
    EXPECT_TRUE(rook->m_bAngleDown);
    EXPECT_TRUE(hero->m_bSteerLocked);
    for (int i = 0; i < 100 && rook->GetCurrentState() == CSpaceMindRookStateFlyCollide::GetSingletonPtr(); ++i)
        rook->Update();
    ASSERT_EQ(rook->GetCurrentState(), CSpaceMindRookStateFlyNormal::GetSingletonPtr());
    EXPECT_FALSE(hero->m_bSteerLocked) << "steering comes back late in the bump";
    EXPECT_GT(hero->m_trackAngle, 1.6f);
    // The bird had drifted slightly above 1.5 before the bump, so ending below it means a real
    // push down.
    EXPECT_LT(rook->m_trackAngle, 1.5f);
}

TEST_F(SpaceRivalTest, ABumpWithAShieldedRocketLeavesItsAngleAndSlowsTheRival)
{
    CFlyWorm* hero = rocket();
    CSpaceMindRook* rook = rival();
    frame();
    hero->ChangeState(CWormStateFlyInvincible::GetSingletonPtr());
    alongside(hero, rook);
    hero->m_trackAngle = rook->m_trackAngle + 0.1f;
    // Cleared by hand so that a lock seen in the loop below could come from nowhere but the bump.
    hero->m_bSteerLocked = false;
    const float heroAngle = hero->m_trackAngle;
    // Only the rival flies in these frames: the rocket stays where it was put.
    rook->Update();
    ASSERT_EQ(rook->GetCurrentState(), CSpaceMindRookStateFlyCollide::GetSingletonPtr());
    EXPECT_TRUE(rook->m_bShieldBump);
    // An unshielded bump leaves the rival at -8000; here it drops to -6000.
    EXPECT_EQ(rook->m_speed, -6000.0f);
    const float rookAngle = rook->m_trackAngle;
    int frames = 0;
    for (; frames < 100 && rook->GetCurrentState() == CSpaceMindRookStateFlyCollide::GetSingletonPtr(); ++frames) {
        rook->Update();
        EXPECT_EQ(hero->m_trackAngle, heroAngle);
        EXPECT_FALSE(hero->m_bSteerLocked);
    }
    EXPECT_GT(frames, 5);
    // The loop ran more than five frames, so a push in each of them adds up to more than five
    // steps.
    EXPECT_LT(rook->m_trackAngle, rookAngle - 5 * CSpaceMindRook::BUMP_STEP) << "pushed the whole bump long";
}

TEST_F(SpaceRivalTest, OnlyARocketWithAnAttackBoxOverlappingWithinNinetyNineUnitsIsBumped)
{
    CFlyWorm* hero = rocket();
    CSpaceMindRook* rook = rival();
    frame();
    // Along the track 99.9 either way still counts and 100 does not. Sideways the half widths are
    // 40 and 30, so boxes 69 apart overlap by one unit, while at 70 they merely touch and there is
    // no bump.
    const struct
    {
        float apart;
        float dx;
        bool bumped;
    } cases[] = {{0.0f, 0.0f, true}, {99.9f, 0.0f, true}, {-99.9f, 0.0f, true}, {100.0f, 0.0f, false},
                 {0.0f, 69.0f, true}, {0.0f, 70.0f, false}};
    for (const auto& c : cases) {
        alongside(hero, rook);
        hero->m_trackDistance += c.apart;
        hero->SetPosition(rook->m_pos.X + c.dx, rook->m_pos.Y, 0.0f);
        EXPECT_EQ(rook->IsCollideWithHero(0), c.bumped) << c.apart << " apart, " << c.dx << " aside";
    }
    // The level returns null for an index outside its list of heroes, and the rival has to take
    // that as no collision.
    EXPECT_FALSE(rook->IsCollideWithHero(1)) << "no such hero";
    EXPECT_FALSE(rook->IsCollideWithHero(-1));
}

TEST_F(SpaceRivalTest, ShowsInAHerosViewOnlyBetweenNearLimitAndTenThousandPiAhead)
{
    CFlyWorm* hero = rocket();
    CSpaceMindRook* rook = rival();
    frame();
    hero->m_trackDistance = -1000.0f;
    // Adding 500 to the lead gives the depth from the eye. A lead of 30900 makes 31400, under
    // 10000 pi (about 31416), while 31000 makes 31500 and is hidden with scale -0.001. At the near
    // end -375 makes 125 and still shows; -376 makes 124 and gives scale 0.
    const struct
    {
        float ahead;
        float scale;
    } cases[] = {{31000.0f, -0.001f}, {30900.0f, 500.0f / (500.0f + 30900.0f * 0.9659258f)},
                 {0.0f, 1.0f}, {-375.0f, 500.0f / (500.0f - 375.0f * 0.9659258f)}, {-376.0f, 0.0f}};
    for (const auto& c : cases) {
        rook->m_trackDistance = hero->m_trackDistance - c.ahead;
        rook->CalculatePosAndScale();
        EXPECT_NEAR(rook->m_viewScale[0], c.scale, 1e-4f) << c.ahead << " ahead";
    }
}

} // namespace
} // namespace test
