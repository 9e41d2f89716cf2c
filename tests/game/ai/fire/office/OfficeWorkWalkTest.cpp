// The office worker walking: his patrol about the spawn point and its shared
// reach, turning to a hero behind him, when he throws, touching heroes, and
// when he leaves play.

#include "OfficeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace test {
namespace {

// Tests of the walking state: how far he goes, what he turns to and throws at, and when he is
// taken out of play.
class OfficeWalk : public OfficeTest
{
protected:
    struct Span
    {
        float left;
        float right;
    };

    // The x range he walks over in `frames` frames of 20 ms.
    Span walkedSpan(COfficeWork& worker, int frames = 600)
    {
        // Starting from his present position keeps the range valid even if he never moves to one
        // of the sides.
        Span span{worker.m_pos.X, worker.m_pos.X};
        // The default of 600 frames is 12 s, or 3600 px at 300 px/s. A full round of the widest
        // patrol, 500 px to each side, is 2000 px, so both ends are reached.
        for (int i = 0; i < frames; ++i) {
            frame(worker);
            span.left = std::min(span.left, worker.m_pos.X);
            span.right = std::max(span.right, worker.m_pos.X);
        }
        return span;
    }
};

TEST_F(OfficeWalk, HePacesAboutHisSpawnPointWithinHisRecordsReachAndFiveHundredForNone)
{
    // Each side is settled by itself: a zero in the record means 500 px for that side alone. With
    // 0 and 120 he walks 500 px to the left and 120 px to the right.
    const struct
    {
        short left;
        short right;
        float reachLeft;
        float reachRight;
    } cases[] = {{0, 0, 500.0f, 500.0f}, {200, 350, 200.0f, 350.0f}, {0, 120, 500.0f, 120.0f}};
    for (const auto& c : cases) {
        COfficeWork* worker = activeWorker(X, Y, c.left, c.right);
        EXPECT_EQ(state(*worker), COfficeWorkStateInit::GetSingletonPtr());
        EXPECT_EQ(worker->m_curAnim, COfficeWork::ANIM_WALK);
        const Span span = walkedSpan(*worker);
        // 6 px a frame at 300 px/s: he turns within a step past each end.
        EXPECT_NEAR(span.right, X + c.reachRight, 6.0f) << c.left << " " << c.right;
        EXPECT_NEAR(span.left, X - c.reachLeft, 6.0f) << c.left << " " << c.right;
        EXPECT_FLOAT_EQ(worker->m_pos.Y, static_cast<float>(Y));
        worker->InActivate();
    }
}

TEST_F(OfficeWalk, TheWorkerActivatedLastSetsTheReachOfEveryWorker)
{
    // Both are made before either is activated, so the order of the two Activate calls decides.
    // The reach is static, and the far worker's 400 replaces the near one's 100 on both sides.
    COfficeWork* near = makeWorker(X, Y, 100, 100);
    COfficeWork* far = makeWorker(3000, Y, 400, 400);
    near->Activate();
    far->Activate();
    EXPECT_EQ(COfficeWork::OFFICEWORK_MOVE_LEFT_X, 400);
    EXPECT_EQ(COfficeWork::OFFICEWORK_MOVE_RIGHT_X, 400);
    // Only the near worker is run. He still turns 400 px from his own spawn point, so the reach is
    // shared but the centre of the patrol is not.
    const Span span = walkedSpan(*near);
    EXPECT_NEAR(span.right, X + 400.0f, 6.0f) << "the near worker walks the far one's reach";
    EXPECT_NEAR(span.left, X - 400.0f, 6.0f);
}

TEST_F(OfficeWalk, HeThrowsOnlyAtAHeroInFrontBeyondFiftyAndWithinTheThrowReach)
{
    // Both limits are exclusive: 50 and 300 give no throw, 60 and 299 do. The negative distances
    // lie behind him, as the check that he faces right makes sure.
    const struct
    {
        float dx;
        bool throws;
    } cases[] = {{40.0f, false}, {50.0f, false}, {60.0f, true}, {299.0f, true}, {300.0f, false}, {-60.0f, false},
                 {-200.0f, false}};
    for (const auto& c : cases) {
        COfficeWork* worker = activeWorker();
        ASSERT_TRUE(worker->IsFace2Right());
        addHero(static_cast<float>(X) + c.dx);
        // A frame of zero length keeps him at X, so the distance tested is exactly the one in the
        // table.
        frame(*worker, 0);
        EXPECT_EQ(state(*worker) == COfficeWorkStateShoot::GetSingletonPtr(), c.throws) << c.dx;
        // Worker and hero both leave before the next case, or an earlier hero could still be
        // chosen as the target.
        worker->InActivate();
        Level.Players.clear();
    }
}

TEST_F(OfficeWalk, HeThrowsAgainOnlyOnceTheIntervalHasPassedSinceTheLastThrowStarted)
{
    DogHero* hero = nullptr;
    COfficeWork* worker = throwingWorker(hero);
    // The interval is taken from the start of the throw, so this time is read before the throwing
    // animation runs.
    const unsigned started = Timer->GetCurrentTime();
    frameWhile(*worker, [worker] { return state(*worker) == COfficeWorkStateShoot::GetSingletonPtr(); });
    ASSERT_EQ(state(*worker), COfficeWorkStateInit::GetSingletonPtr()) << "back to walking after the throw";
    frameWhile(*worker, [worker] { return state(*worker) != COfficeWorkStateShoot::GetSingletonPtr(); }, 1000);
    const unsigned again = Timer->GetCurrentTime();
    // Frames are 20 ms long, so the first one at or after 3000 ms comes before 3020. Counting from
    // the end of the throw would overshoot this window.
    EXPECT_GE(again - started, 3000u);
    EXPECT_LT(again - started, 3020u);
}

TEST_F(OfficeWalk, AHeroCloseBehindTurnsHimOnlyWhenNotInvincibleAndTheIntervalHasPassed)
{
    // The first case meets all the conditions and turns him. Each of the others breaks just one:
    // the hero is invincible, the throw was recent, or 320 px is too far behind.
    const struct
    {
        float invincible;
        bool recentThrow;
        float behind;
        bool turns;
    } cases[] = {{0.0f, false, 200.0f, true},  {1.5f, false, 200.0f, false}, {0.0f, true, 200.0f, false},
                 {0.0f, false, 320.0f, false}};
    for (const auto& c : cases) {
        COfficeWork* worker = activeWorker();
        DogHero& hero = addHero(static_cast<float>(X) - c.behind);
        hero.m_invincibleTime = c.invincible;
        if (c.recentThrow)
            worker->SetIfCanShoot(false);
        frame(*worker);
        EXPECT_EQ(!worker->IsFace2Right(), c.turns) << c.invincible << " " << c.recentThrow << " " << c.behind;
        // He must walk the new way in the same frame, not just face it, so the sign of his speed
        // is checked too.
        EXPECT_EQ(worker->GetV().X < 0.0f, c.turns);
        worker->InActivate();
        Level.Players.clear();
    }
}

TEST_F(OfficeWalk, TouchingHimHurtsAHeroWithHisAttackInEveryStateAndHeAimsAtTheHeroFurthestRight)
{
    COfficeWork* worker = activeWorker();
    // Without walking he stays in touch with the hero 15 px away for every update of this test.
    COfficeWork::OFFICEWORK_SPEED_X = 0;
    DogHero& left = addHero(static_cast<float>(X) - 800.0f);
    DogHero& toucher = addHero(static_cast<float>(X) + 15.0f);
    frame(*worker, 0);
    ASSERT_EQ(toucher.Hits.size(), 1u);
    EXPECT_EQ(toucher.Hits[0].attacker, worker);
    EXPECT_EQ(toucher.Hits[0].kind, COfficeWork::ATTACK_KIND);
    EXPECT_EQ(toucher.Hits[0].damage, CWeaponInfo::GetDamage(COfficeWork::ATTACK_KIND, &toucher));
    EXPECT_GT(toucher.Hits[0].damage, 0);
    EXPECT_TRUE(left.Hits.empty());
    // The target is an index into the heroes in the order they were added: 1 is the one on the
    // right, 0 the one 800 px to the left.
    EXPECT_EQ(worker->m_targetHero, 1);

    hit(*worker, WORM_ATTACK_WHIP);
    ASSERT_EQ(state(*worker), COfficeWorkStateHurt::GetSingletonPtr());
    // Each update in which they touch adds a hit: one from the first frame, one from the update in
    // which he was whipped.
    EXPECT_EQ(toucher.Hits.size(), 2u) << "reeling, he still hurts";
}

TEST_F(OfficeWalk, HeStaysInPlayWhileAHeroIsNearAndLeavesItFarFromAllOrDead)
{
    COfficeWork* worker = activeWorker();
    EXPECT_TRUE(worker->CheckInActivate(0.0f, 0.0f)) << "no hero at all";
    // Just inside both limits: under 1500 px across and under 1000 px in height. The two places
    // below reach one limit each, and reaching it is enough for him to leave.
    DogHero& hero = addHero(static_cast<float>(X) + 1499.0f, static_cast<float>(Y) - 999.0f);
    EXPECT_FALSE(worker->CheckInActivate(50000.0f, 50000.0f)) << "the camera is not asked";
    hero.place(static_cast<float>(X) - 1500.0f, static_cast<float>(Y));
    EXPECT_TRUE(worker->CheckInActivate(0.0f, 0.0f));
    hero.place(static_cast<float>(X), static_cast<float>(Y) + 1000.0f);
    EXPECT_TRUE(worker->CheckInActivate(0.0f, 0.0f));
    hero.place(static_cast<float>(X) - 500.0f, static_cast<float>(Y));
    // The hero is now 500 px away, which alone would keep him in play, so the result comes from
    // his having no HP left.
    worker->SetHP(0);
    EXPECT_TRUE(worker->CheckInActivate(0.0f, 0.0f));
}

TEST_F(OfficeWalk, FloorsPushHimUpAndWallsAndOtherActorsLeaveHimBe)
{
    // The world is needed only to give the two boxes real shapes; it is never stepped. The
    // contacts are made up by hand below.
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    TaggedActor ground;
    TaggedActor other;
    for (TaggedActor* box : {&ground, &other}) {
        box->InitActorColBox();
        box->CreatePhysics(&world);
    }
    // A shape without an owner counts as part of the level, while the other box keeps its owner
    // and so counts as an actor.
    ground.m_shapeProperties.m_owner = nullptr;
    COfficeWork* worker = activeWorker();
    worker->SetV(300.0f, 200.0f);
    // Hands him one contact with the given box. A separation of -4 means that the two overlap by 4
    // px, and a normal of (0, -1) points up, as from a floor.
    auto touch = [worker](TaggedActor& box, float nx, float ny) {
        b2ContactPoint point;
        point.shape1 = box.m_shape;
        point.normal = b2Vec2(nx, ny);
        point.separation = -4.0f;
        worker->CheckCollision(box.m_shape, &point);
    };

    // An actor touched from above and a wall touched from the side come first, while he is still
    // at his starting place, so any push from either would show.
    touch(other, 0.0f, -1.0f);
    touch(ground, -1.0f, 0.0f);
    EXPECT_FLOAT_EQ(worker->m_pos.X, static_cast<float>(X));
    EXPECT_FLOAT_EQ(worker->m_pos.Y, static_cast<float>(Y));
    EXPECT_FLOAT_EQ(worker->GetV().Y, 200.0f);

    // The floor lifts him by the 4 px of overlap and stops his fall from 200 to 0, but leaves his
    // walking speed of 300 as it was.
    touch(ground, 0.0f, -1.0f);
    EXPECT_FLOAT_EQ(worker->m_pos.Y, static_cast<float>(Y) - 4.0f);
    EXPECT_FLOAT_EQ(worker->GetV().Y, 0.0f);
    EXPECT_FLOAT_EQ(worker->GetV().X, 300.0f);
    for (TaggedActor* box : {&ground, &other})
        box->DestroyPhysics(&world);
}

} // namespace
} // namespace test
