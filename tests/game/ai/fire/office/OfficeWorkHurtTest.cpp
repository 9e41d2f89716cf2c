// The office worker hit: the whip and the gun make him reel, whatever
// interrupts a throw, the deaths by the plasma gun and by a shot while he
// reels and the pickup he drops, a restart after his death, hits of kinds
// no hero weapon makes, and a sprite he cannot be played with.

#include "OfficeTestSupport.h"

#include <gtest/gtest.h>

namespace test {
namespace {

// Tests of what a hit does to the worker in each state he can be hit in. A helper that checks a
// death and a count of pooled actors are shared here, so that each test sets up only the hit
// itself.
class OfficeHurt : public OfficeTest
{
protected:
    // A walking worker with a hero far behind him as his target.
    COfficeWork* walkingWorker()
    {
        // The hero is added at X + 2000, far outside the throwing reach, and one frame of zero
        // length is run. So the worker has done an update with a hero present but has neither
        // walked nor begun a throw when the caller hits him.
        COfficeWork* worker = activeWorker();
        addHero(static_cast<float>(X) + 2000.0f);
        frame(*worker, 0);
        return worker;
    }

    // Checks all that a death leaves at once: the flags, the stop, and exactly one pickup. The
    // count takes in the whole level, so the caller must have no other pickup there, and a test
    // that kills twice has to restart the pickups in between. A failed ASSERT leaves this helper,
    // not the test that called it.
    void expectDead(COfficeWork& worker)
    {
        EXPECT_TRUE(worker.IsDead());
        EXPECT_TRUE(worker.m_bRemoved);
        EXPECT_TRUE(worker.CheckInActivate(0.0f, 0.0f));
        EXPECT_FLOAT_EQ(worker.GetV().X, 0.0f);
        EXPECT_FLOAT_EQ(worker.GetA().Y, 0.0f);
        ASSERT_EQ(Level.Pickups.Records.size(), 1u) << "one pickup";
        // The drop is looked up by the handle the worker kept, so the handle has to be known to
        // the level before the record is read.
        ASSERT_TRUE(Level.Pickups.Has(worker.m_droppedBonus));
        const TruckPickups::Record& drop = Level.Pickups.Records.at(worker.m_droppedBonus);
        EXPECT_EQ(drop.kind, COfficeWork::DROP_PICKUP_KIND) << "plasma rounds";
        EXPECT_EQ(drop.x, static_cast<int>(worker.m_pos.X));
        // Y grows downwards, so the pickup lies 100 px above him. His position is cut to a whole
        // number first: at 420.7 the drop would be at 320.
        EXPECT_EQ(drop.y, static_cast<int>(worker.m_pos.Y) - 100);
        EXPECT_TRUE(drop.available);
    }

    // Counts the actors of the shared pool that are marked as in use. The pool is a singleton, so
    // the tests that expect 0 or 1 rely on nothing else holding an actor from it.
    static int pooledInUse()
    {
        const CAttachActorManager& pool = *CAttachActorManager::GetSingleton();
        int n = 0;
        for (vuz::u32 i = 0; i < pool.m_pool.size(); ++i)
            n += pool.m_pool[i]->m_bInUse ? 1 : 0;
        return n;
    }
};

TEST_F(OfficeHurt, TheWhipMakesHimReelWithAHopAndTheGunDoublesHimUpBothFacingTheAttacker)
{
    // Both kinds lead to the same hurt state; what differs is the animation and whether the hop is
    // heard.
    const struct
    {
        int kind;
        int anim;
    } cases[] = {{WORM_ATTACK_WHIP, COfficeWork::ANIM_REEL}, {WORM_ATTACK_SHOOT, COfficeWork::ANIM_SHOT}};
    for (const auto& c : cases) {
        COfficeWork* worker = walkingWorker();
        // Moved to his left just before the hit. He starts out facing right, so facing left
        // afterwards can only come from turning to the attacker.
        Hero.m_pos.X = static_cast<float>(X) - 100.0f;
        hit(*worker, c.kind);
        ASSERT_EQ(state(*worker), COfficeWorkStateHurt::GetSingletonPtr()) << c.kind;
        EXPECT_EQ(worker->m_curAnim, c.anim);
        EXPECT_FALSE(worker->IsFace2Right()) << "the attacker is on his left";
        EXPECT_FLOAT_EQ(worker->GetV().X, 0.0f);
        EXPECT_EQ(played("SFX/WORMHOP"), c.kind == WORM_ATTACK_WHIP ? 1 : 0);
        // Runs the whole hurt animation. The state that follows is checked after the loop, and it
        // is walking here because the hero added at X + 2000 is out of reach.
        frameWhile(*worker, [worker] { return state(*worker) == COfficeWorkStateHurt::GetSingletonPtr(); });
        EXPECT_EQ(state(*worker), COfficeWorkStateInit::GetSingletonPtr()) << "walking once it is over";
        EXPECT_FALSE(worker->IsDead());
        if (c.kind == WORM_ATTACK_WHIP) {
            EXPECT_GT(played("SFX/WORMHOP"), 1) << "and the hop of its step 10";
        }
        // The next case needs an empty hero list and a fresh sound count, or the hops of the whip
        // would be counted for the gun.
        worker->InActivate();
        Level.Players.clear();
        Played.clear();
    }
}

TEST_F(OfficeHurt, AfterTheReelHeThrowsAtOnceAtATargetInReach)
{
    // His speed is set to zero so that he stays at X, and the hero is brought to 200 px only while
    // he reels. When the reel ends he must go straight to throwing, without a walking frame in
    // between.
    COfficeWork* worker = walkingWorker();
    COfficeWork::OFFICEWORK_SPEED_X = 0;
    hit(*worker, WORM_ATTACK_WHIP);
    Heroes[0]->place(static_cast<float>(X) - 200.0f, static_cast<float>(Y));
    frameWhile(*worker, [worker] { return state(*worker) == COfficeWorkStateHurt::GetSingletonPtr(); });
    EXPECT_EQ(state(*worker), COfficeWorkStateShoot::GetSingletonPtr());
}

TEST_F(OfficeHurt, AWhipDoesNotStopAThrowAndAShotJoltsHimThenDoublesHimUp)
{
    // The pointer starts out null and is filled in by throwingWorker, which is also why the second
    // worker below gets a hero of his own through the same variable.
    DogHero* hero = nullptr;
    COfficeWork* worker = throwingWorker(hero);
    hit(*worker, WORM_ATTACK_WHIP, hero);
    EXPECT_EQ(state(*worker), COfficeWorkStateShoot::GetSingletonPtr());
    // Stops when the bundle shows or the throw animation ends. The bundle may already have reached
    // the hero and vanished by then, so a recorded hit counts as proof that it left as well.
    frameWhile(*worker, [worker] { return !bundle(*worker).m_visible && worker->m_curAnim == COfficeWork::ANIM_THROW; });
    EXPECT_TRUE(bundle(*worker).m_visible || !hero->Hits.empty()) << "the bundle still left";

    COfficeWork* shot = throwingWorker(hero);
    hit(*shot, WORM_ATTACK_SHOOT, hero);
    ASSERT_EQ(state(*shot), COfficeWorkStateHurt::GetSingletonPtr());
    // A shot during a throw plays two animations in turn within one hurt state: first the jolt
    // with the throw broken off, then the same doubling up as for a shot while walking.
    EXPECT_EQ(shot->m_curAnim, COfficeWork::ANIM_SHOT_THROWING);
    frameWhile(*shot, [shot] { return shot->m_curAnim == COfficeWork::ANIM_SHOT_THROWING; });
    EXPECT_EQ(shot->m_curAnim, COfficeWork::ANIM_SHOT);
    EXPECT_EQ(state(*shot), COfficeWorkStateHurt::GetSingletonPtr());
    EXPECT_FALSE(shot->IsDead());
}

TEST_F(OfficeHurt, AShotWhileHeReelsFromTheWhipKillsHimWithACrashAndAPlasmaPickupAbove)
{
    COfficeWork* worker = walkingWorker();
    hit(*worker, WORM_ATTACK_WHIP);
    // One frame passes between the two hits, so that the shot arrives while the reel is playing
    // and not together with the whip.
    frame(*worker);
    ASSERT_EQ(worker->m_curAnim, COfficeWork::ANIM_REEL);
    hit(*worker, WORM_ATTACK_SHOOT);
    expectDead(*worker);
    EXPECT_EQ(played("SFX/CRASH2"), 1);
    EXPECT_EQ(state(*worker), COfficeWorkStateHurt::GetSingletonPtr());

    // Hit again while the level has yet to take him away.
    hit(*worker, WORM_ATTACK_SHOOT);
    EXPECT_EQ(Level.Pickups.Records.size(), 1u) << "the dead drop nothing more";
    // The condition is constantly true, so the limit of 50 frames ends the loop. That gives a dead
    // worker ample updates in which a wrong change of state would show.
    frameWhile(*worker, [] { return true; }, 50);
    EXPECT_EQ(state(*worker), COfficeWorkStateHurt::GetSingletonPtr()) << "the dead stay as they are";
}

TEST_F(OfficeHurt, APlasmaShotKillsHimAtOnceWalkingOrThrowingWithoutACrash)
{
    for (bool throwing : {false, true}) {
        // The pickup of the first pass has to go, since expectDead allows a single one in the
        // level.
        Level.Pickups.Restart();
        DogHero* hero = nullptr;
        COfficeWork* worker = throwing ? throwingWorker(hero) : walkingWorker();
        hit(*worker, WORM_ATTACK_PLASMA);
        expectDead(*worker);
        EXPECT_EQ(played("SFX/CRASH2"), 0);
        worker->InActivate();
        Level.Players.clear();
    }
}

TEST_F(OfficeHurt, ARestartBringsAKilledWorkerBackAndRemovesOnlyHisPickup)
{
    // One pickup is added before his death and one after it, so his own lies between them. Of the
    // three, Reset must take out the middle one and leave both neighbours reachable by the handles
    // handed out earlier.
    const int before = Level.Pickups.AddDynamicPickup(3, 10, 10, true);
    COfficeWork* worker = walkingWorker();
    hit(*worker, WORM_ATTACK_PLASMA);
    const int after = Level.Pickups.AddDynamicPickup(3, 20, 20, true);
    ASSERT_TRUE(worker->IsDead());
    worker->InActivate();

    worker->Reset();
    // A value of -1 means that he holds no pickup, so a later restart has nothing to remove.
    EXPECT_EQ(worker->m_droppedBonus, -1);
    EXPECT_EQ(Level.Pickups.Records.size(), 2u);
    EXPECT_TRUE(Level.Pickups.Has(before));
    EXPECT_TRUE(Level.Pickups.Has(after)) << "the others' handles still hold";
    EXPECT_FALSE(worker->IsDead());
    EXPECT_FALSE(worker->m_bRemoved) << "he may come back";
    worker->Activate();
    frame(*worker);
    EXPECT_EQ(state(*worker), COfficeWorkStateInit::GetSingletonPtr());
    EXPECT_EQ(worker->m_curAnim, COfficeWork::ANIM_WALK);
}

TEST_F(OfficeHurt, AHitOfAKindNoHeroWeaponMakesPassesAndHeWalksOn)
{
    COfficeWork* worker = walkingWorker();
    // The hit still puts him into the hurt state, but no animation is chosen for it. He keeps the
    // walking one, and the next frame takes him back to walking.
    hit(*worker, 5);
    ASSERT_EQ(state(*worker), COfficeWorkStateHurt::GetSingletonPtr());
    EXPECT_EQ(worker->m_curAnim, COfficeWork::ANIM_WALK);
    frame(*worker);
    EXPECT_EQ(state(*worker), COfficeWorkStateInit::GetSingletonPtr());
    EXPECT_FALSE(worker->IsDead());
}

TEST_F(OfficeHurt, AHitInTheFrameHeStartsAThrowIsLost)
{
    COfficeWork* worker = activeWorker();
    addHero(static_cast<float>(X) + 150.0f);
    // No frame has run since the hero came within reach, so the update made by this hit is the one
    // that starts the throw. The extra frame of zero length below shows that the hit was dropped
    // and not merely put off.
    hit(*worker, WORM_ATTACK_SHOOT);
    EXPECT_EQ(state(*worker), COfficeWorkStateShoot::GetSingletonPtr());
    frame(*worker, 0);
    EXPECT_EQ(state(*worker), COfficeWorkStateShoot::GetSingletonPtr());
}

TEST_F(OfficeHurt, ASpriteWithoutEveryAnimationIsRefusedAndTheBundleGoesBackToThePool)
{
    // Writes a sprite one animation short of the full set in place of his own, which Init must
    // refuse.
    writeClassSprite(OFFICE_SPRITE, officeWorkerSprite(COfficeWork::ANIM_COUNT - 1));
    std::unique_ptr<COfficeWork> worker(new COfficeWork());
    std::vector<short> fields = record(COfficeWork::CLASS_ID, X, Y);
    EXPECT_FALSE(worker->Init(fields.data()));
    // Destroying the refused worker must leave no pooled actor behind, which the count of 0
    // checks.
    worker.reset();
    EXPECT_EQ(pooledInUse(), 0);
}

TEST_F(OfficeHurt, LoadedTwiceAsTheLevelDoesHeKeepsOneBundleAndHisNotes)
{
    COfficeWork* worker = makeWorker();
    CAttachActor* first = worker->m_moneyBundle;
    AnimObject2D* note = worker->m_moneyPieces[0];
    // The resources are loaded a second time on the same worker. Equal pointers and a single
    // pooled actor show that nothing was taken or built anew.
    EXPECT_TRUE(worker->LoadRes());
    EXPECT_EQ(worker->m_moneyBundle, first);
    EXPECT_EQ(worker->m_moneyPieces[0], note);
    EXPECT_EQ(pooledInUse(), 1);
}

} // namespace
} // namespace test
