/*
 * Drives a pool of attached objects through its whole life: loading sprites, handing objects out,
 * running them phase by phase, releasing them and rebuilding the pool for a new level. A test
 * fills an AA_PROPERTY, gets objects from CreateAttachActors and calls Update, which runs the
 * start, movement and end functions the property named. Those functions are plain pointers without
 * a context, so their calls are counted in one global that has to be cleared between tests and
 * between cases. The default movement, collision and death checks are also called on single
 * objects outside the pool. The pool needs the physics world to make its bodies, so it is created
 * after the base fixture is up and deleted before that goes down.
 */
#include "ai/framework/CAttachActorEx.h"
#include "ai/framework/CAttachActorExManager.h"
#include "ai/framework/CAttachActorSampleFunc.h"

#include "game/ai/framework/AttachActorTestSupport.h"

#include <cstring>

namespace test {
namespace attach_actor_ex {

const char* const BONUS = "data/2d/lv_common/bonus.bsprite";
const char* const SMOKE = "data/2d/lv_common/effect_smoke.bsprite";

// What the callbacks of the running test saw.
struct Calls
{
    int start = 0;
    int end = 0;
    int move = 0;
    // The end function answers true from this call on.
    int endTrueFrom = 1;
};
// Shared by all objects in a test, so the counts are sums: 140 objects that start once each leave
// start at 140.
Calls g_calls;

// Counts and ignores the object it is given, so a test can tell how often a function ran but not
// for which object.
bool countStart(CAttachActorEx*)
{
    ++g_calls.start;
    return true;
}
bool countEnd(CAttachActorEx*)
{
    ++g_calls.end;
    // The count is raised before the comparison, so endTrueFrom is a call number starting at one:
    // with 3 the answers are false, false, true.
    return g_calls.end >= g_calls.endTrueFrom;
}
bool countMove(CAttachActorEx*)
{
    ++g_calls.move;
    return true;
}

// A main player that keeps the messages it is sent.
class MessageHero : public HeroActor
{
public:
    // Player index 0 with the default worm tag.
    MessageHero() : HeroActor(0) {}
    void ReceiveMsg(TQ_MESSAGE_PACK& pack) override { Messages.push_back(pack); }
    std::vector<TQ_MESSAGE_PACK> Messages;
};

// Walks the world's linked body list. The count includes bodies of the level itself, so callers
// compare against a base figure and not against the pool size alone.
int bodyCount(b2World* world)
{
    int n = 0;
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext())
        ++n;
    return n;
}

class AttachActorExTest : public AttachActorTest
{
protected:
    void SetUp() override
    {
        AttachActorTest::SetUp();
        g_calls = Calls();
        // Has to follow the base SetUp: a pool created while there is no physics world gets
        // objects without bodies.
        ExPool = CAttachActorExManager::GetSingleton();
    }

    void TearDown() override
    {
        // The pool takes its bodies out of the world as it is deleted, so this runs while the base
        // fixture still has that world. Deleting through Instance() also lets the next
        // GetSingleton build a new pool.
        SAFE_DELETE(CAttachActorExManager::Instance());
        AttachActorTest::TearDown();
    }

    // Counted start, move and end functions, the given death check.
    static AA_PROPERTY counted(int deadCheckMode, CActor* owner = nullptr)
    {
        // Fields not set here keep the defaults of AA_PROPERTY: no sprite is asked for, and a test
        // adds what it needs to the returned copy.
        AA_PROPERTY p;
        p.owner = owner;
        p.deadCheckMode = deadCheckMode;
        p.startFunc = countStart;
        p.endFunc = countEnd;
        p.movementFunc = countMove;
        return p;
    }

    CAttachActorEx* takeOne(const AA_PROPERTY& p)
    {
        // A value count of 0 with a null list means that the object takes the value in the
        // property.
        vuz::core::array<CAttachActorEx*> got = ExPool->CreateAttachActors(p, 1, 0, nullptr);
        EXPECT_EQ(got.size(), 1u);
        // A gtest ASSERT cannot be used in a function that returns a value, so a failed hand-out
        // is recorded above and null is returned. Callers that go on to use the object depend on
        // the pool having a free one.
        return got.empty() ? nullptr : got[0];
    }

    CAttachActorExManager* ExPool = nullptr;
};

TEST_F(AttachActorExTest, PoolHoldsFortyAndGrowsByAHundred)
{
    EXPECT_EQ(ExPool->GetPoolSize(), 40);
    EXPECT_TRUE(ExPool->RequestHugePool());
    EXPECT_EQ(ExPool->GetPoolSize(), 140);
    // The loop runs to the new size, so it covers the 100 added objects as well as the first 40:
    // both kinds begin free and in no phase.
    for (int i = 0; i < ExPool->GetPoolSize(); ++i) {
        EXPECT_FALSE(ExPool->GetPooled(i)->m_bInUse);
        EXPECT_EQ(ExPool->GetPooled(i)->m_state, CAttachActorEx::PHASE_NONE);
    }
}

TEST_F(AttachActorExTest, EachPhaseLastsAFrameAndTheDeathCheckDecidesTheMovingOnes)
{
    struct Case
    {
        const char* name;
        int deadCheckMode;
        // The end function answers true from this call on.
        int endTrueFrom;
        // Updates until the object is free, and the calls seen then.
        int updates;
        int moves;
        int ends;
    };
    // The third row, traced: update 1 starts; updates 2, 3 and 4 each move and then ask the end
    // function, which answers true at its third call; update 5 is the ending, which calls it once
    // more. That makes 5 updates, 3 moves and 4 end calls.
    const Case cases[] = {
        // Start, one step, ending.
        {"no death check", CAttachActorEx::DEAD_CHECK_NONE, 1, 3, 1, 1},
        // The end function checks after each step and ends the object.
        {"end function, dead at once", CAttachActorEx::DEAD_CHECK_END_FUNC, 1, 3, 1, 2},
        {"end function, dead at the third", CAttachActorEx::DEAD_CHECK_END_FUNC, 3, 5, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the hand-out, because the counts of the previous case would otherwise
        // shift the call at which the end function turns true.
        g_calls = Calls();
        g_calls.endTrueFrom = c.endTrueFrom;
        CAttachActorEx* a = takeOne(counted(c.deadCheckMode));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->m_state, CAttachActorEx::PHASE_START);
        int updates = 0;
        // The limit of 20 turns an object that is never freed into a failed expectation instead of
        // an endless loop. The longest case needs 5.
        while (a->m_bInUse && updates < 20) {
            ExPool->Update();
            ++updates;
            // The first update runs the start function alone; the movement function has to wait
            // for the next one.
            if (updates == 1) {
                EXPECT_EQ(g_calls.start, 1);
                EXPECT_EQ(g_calls.move, 0);
            }
        }
        EXPECT_EQ(updates, c.updates);
        EXPECT_EQ(g_calls.start, 1);
        EXPECT_EQ(g_calls.move, c.moves);
        EXPECT_EQ(g_calls.end, c.ends);
        // Freeing leaves the last phase in place. The next hand-out is what puts the object back
        // to the start phase, as the check before the loop shows for each case.
        EXPECT_EQ(a->m_state, CAttachActorEx::PHASE_ENDING);
    }
}

TEST_F(AttachActorExTest, AHandOutGivesWhatThePoolHasAndNothingForNoCount)
{
    // A count of zero or below is answered with an empty array, and no object is used up: the 40
    // hand-outs below still find the full pool.
    for (int count : {0, -1, -40}) {
        SCOPED_TRACE(count);
        EXPECT_TRUE(ExPool->CreateAttachActors(counted(0), count, 0, nullptr).empty());
    }
    EXPECT_EQ(ExPool->CreateAttachActors(counted(0), 30, 0, nullptr).size(), 30u);
    // Asking for more than is free is no error. With 30 of 40 taken, a request for 30 yields the
    // last 10, and the caller must look at the size it got.
    vuz::core::array<CAttachActorEx*> rest = ExPool->CreateAttachActors(counted(0), 30, 0, nullptr);
    EXPECT_EQ(rest.size(), 10u);
    // Objects are handed out in pool order, so the second batch is slots 30 to 39.
    for (vuz::u32 i = 0; i < rest.size(); ++i)
        EXPECT_EQ(rest[i], ExPool->GetPooled(30 + static_cast<int>(i)));
    EXPECT_TRUE(ExPool->CreateAttachActors(counted(0), 1, 0, nullptr).empty());
}

TEST_F(AttachActorExTest, AValueListGivesEachObjectOneOfItsFirstEntries)
{
    // The list has four entries but the call passes a count of 3, so 99 lies just past the part
    // that may be used. Seeing it in an object would mean the count was ignored.
    const int values[] = {7, 8, 9, 99};
    vuz::core::array<CAttachActorEx*> got = ExPool->CreateAttachActors(counted(0), 20, 3, values);
    ASSERT_EQ(got.size(), 20u);
    for (vuz::u32 i = 0; i < got.size(); ++i) {
        EXPECT_GE(got[i]->m_value, 7);
        EXPECT_LE(got[i]->m_value, 9);
    }
    // Without a list the value comes from the property itself.
    AA_PROPERTY p = counted(0);
    p.value = 5;
    EXPECT_EQ(takeOne(p)->m_value, 5);
}

TEST_F(AttachActorExTest, ReleaseFreesByOwnerUpToTheCount)
{
    TaggedActor mine, theirs;
    ExPool->CreateAttachActors(counted(0, &mine), 5, 0, nullptr);
    ExPool->CreateAttachActors(counted(0, &theirs), 5, 0, nullptr);

    // Two of five are freed, which leaves 3 here and the other owner's 5 untouched. A null owner
    // matches any owner, hence 3 + 5 = 8 below.
    ExPool->ReleaseAttachActors(&mine, 2);
    EXPECT_EQ(ExPool->GetAttachActor(&mine).size(), 3u);
    EXPECT_EQ(ExPool->GetAttachActor(&theirs).size(), 5u);
    EXPECT_EQ(ExPool->GetAttachActor(nullptr).size(), 8u);

    ExPool->ReleaseAttachActors(&theirs, CAttachActorExManager::ALL);
    EXPECT_TRUE(ExPool->GetAttachActor(&theirs).empty());
    EXPECT_EQ(ExPool->GetAttachActor(&mine).size(), 3u);

    ExPool->ReleaseAttachActors(nullptr, CAttachActorExManager::ALL);
    EXPECT_TRUE(ExPool->GetAttachActor(nullptr).empty());
}

TEST_F(AttachActorExTest, ReleaseClearsTheUsersPartAndKeepsValueAndPhases)
{
    TaggedActor owner;
    AA_PROPERTY p = counted(CAttachActorEx::DEAD_CHECK_SUICIDE, &owner);
    p.value = 11;
    p.type = TQ_MESSAGE_TAG_BUG_COLONY;
    p.hurtable = true;
    p.vx = 1.0f;
    CAttachActorEx* a = takeOne(p);
    // Set by hand so that the check after the release can tell a kept flag from one that was false
    // all along.
    a->m_bDead = true;
    a->SetZ(3.0f);
    a->SetRestitution(0.5f);
    // One update runs the start phase and leaves the moving phase pending, which gives the release
    // a phase pair to keep.
    ExPool->Update();
    ExPool->ReleaseAttachActors(&owner, CAttachActorExManager::ALL);

    EXPECT_FALSE(a->m_bInUse);
    EXPECT_EQ(a->m_owner, nullptr);
    EXPECT_EQ(a->GetType(), TQ_MESSAGE_TAG_NONE);
    EXPECT_FALSE(a->m_bHurtable);
    EXPECT_EQ(a->GetV().X, 0.0f);
    EXPECT_EQ(a->GetZ(), 0.0f);
    // Restitution goes back to 1, not to zero like the speed and z: 1 is the neutral factor for a
    // bounce.
    EXPECT_EQ(a->GetRestitution(), 1.0f);
    EXPECT_EQ(a->m_movementFunc, nullptr);
    EXPECT_EQ(a->m_deadCheckFunc, nullptr);
    // From here on come the fields a release leaves alone. Whoever hands the object out again has
    // to expect the old value, death flag and phases in it until they are set anew.
    EXPECT_EQ(a->m_value, 11);
    EXPECT_TRUE(a->m_bDead);
    EXPECT_EQ(a->m_state, CAttachActorEx::PHASE_START);
    EXPECT_EQ(a->m_nextState, CAttachActorEx::PHASE_MOVING);
}

TEST_F(AttachActorExTest, APendingPhaseSurvivesReleaseAndStartsTheNextHandOut)
{
    CAttachActorEx* a = takeOne(counted(CAttachActorEx::DEAD_CHECK_SUICIDE));
    ExPool->Update();
    ASSERT_EQ(a->m_nextState, CAttachActorEx::PHASE_MOVING);
    ExPool->ReleaseAttachActors(nullptr, CAttachActorExManager::ALL);

    // The freed object is the first free one, so the same slot comes back with its pending phase.
    EXPECT_EQ(takeOne(counted(CAttachActorEx::DEAD_CHECK_SUICIDE)), a);
    // The first user's start call was counted too; without this the check for zero starts would
    // fail.
    g_calls = Calls();
    ExPool->Update();
    EXPECT_EQ(a->m_state, CAttachActorEx::PHASE_MOVING);
    // The object goes straight to moving, so its new start function is skipped. Code that prepares
    // something in a start function cannot count on it after a release in mid-phase.
    EXPECT_EQ(g_calls.start, 0);
    EXPECT_EQ(g_calls.move, 1);
}

TEST_F(AttachActorExTest, TheGrownPartIsUpdatedButUnseenByTheFirstFortyCalls)
{
    ExPool->RequestHugePool();
    AA_PROPERTY p = counted(CAttachActorEx::DEAD_CHECK_SUICIDE);
    p.hurtable = true;
    ASSERT_EQ(ExPool->CreateAttachActors(p, 140, 0, nullptr).size(), 140u);
    // All 140 are in use and hurtable, yet both lists stop at slot 39.
    EXPECT_EQ(ExPool->GetAttachActor(nullptr).size(), 40u);
    EXPECT_EQ(ExPool->GetAttachHurtableActor().size(), 40u);

    ExPool->Update();
    // The first update starts all 140 objects and the second moves them, so each counter reaches
    // 140 and the grown part is shown to run.
    ExPool->Update();
    EXPECT_EQ(g_calls.start, 140);
    EXPECT_EQ(g_calls.move, 140);

    // Even with a null owner and no limit the release reaches just slots 0 to 39. Slots 40 to 139
    // stay in use.
    ExPool->ReleaseAttachActors(nullptr, CAttachActorExManager::ALL);
    for (int i = 0; i < ExPool->GetPoolSize(); ++i)
        EXPECT_EQ(ExPool->GetPooled(i)->m_bInUse, i >= 40) << i;
}

TEST_F(AttachActorExTest, OnlyHurtableObjectsAreListedAsSuch)
{
    AA_PROPERTY p = counted(0);
    ExPool->CreateAttachActors(p, 3, 0, nullptr);
    p.hurtable = true;
    // Five objects are in use and the last two are hurtable; the list has to leave out the first
    // three and keep the order of the hand-out.
    vuz::core::array<CAttachActorEx*> hurtable = ExPool->CreateAttachActors(p, 2, 0, nullptr);
    vuz::core::array<CAttachActorEx*> listed = ExPool->GetAttachHurtableActor();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0], hurtable[0]);
    EXPECT_EQ(listed[1], hurtable[1]);
}

TEST_F(AttachActorExTest, LoadedSpritesGoToTheFirstFortyUnderCopiedNames)
{
    // Grown before the load, so slot 40 exists at that time and its empty name list means it was
    // passed over.
    ExPool->RequestHugePool();
    char name[128];
    std::strcpy(name, BONUS);
    ExPool->RequestLoadRes(name);
    std::strcpy(name, SMOKE);
    ExPool->RequestLoadRes(name);
    // The caller's buffer changes; the requests must not.
    std::strcpy(name, "data/2d/none.bsprite");
    ASSERT_TRUE(ExPool->LoadRes());
    EXPECT_TRUE(ExPool->GetRequested().empty());
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(ExPool->GetPooled(i)->m_loadedNames.size(), 2u) << i;
    EXPECT_TRUE(ExPool->GetPooled(40)->m_loadedNames.empty());

    // Handed out by an equal name at another address.
    const std::string bonus = BONUS;
    AA_PROPERTY p = counted(0);
    p.spriteName = bonus.c_str();
    // One more is asked for than can show the sprite: 40 slots have it loaded, and the 41st is
    // refused.
    vuz::core::array<CAttachActorEx*> got = ExPool->CreateAttachActors(p, 41, 0, nullptr);
    // The grown part never loaded the sprite, so it is refused there.
    ASSERT_EQ(got.size(), 40u);
    EXPECT_EQ(got[0]->GetASpritePtr(), got[0]->GetASpritePtrByName(got[0]->m_loadedNames[0]));
    EXPECT_FALSE(ExPool->GetPooled(40)->m_bInUse);
}

TEST_F(AttachActorExTest, AFailedLoadKeepsTheRequests)
{
    ExPool->RequestLoadRes(BONUS);
    ExPool->RequestLoadRes("data/2d/lv05/none.bsprite");
    // One missing file fails the whole call. The good name stays in the list as well, in its place
    // before the bad one.
    EXPECT_FALSE(ExPool->LoadRes());
    ASSERT_EQ(ExPool->GetRequested().size(), 2u);
    EXPECT_STREQ(ExPool->GetRequested()[1], "data/2d/lv05/none.bsprite");
}

TEST_F(AttachActorExTest, AHandOutOfASpriteNeverLoadedIsRefusedAndTheObjectStaysFree)
{
    AA_PROPERTY p = counted(0);
    p.spriteName = BONUS;
    p.movementFunc = nullptr;
    // The sprite was not requested beforehand, so no object has it and the array is empty although
    // 40 objects are free.
    EXPECT_TRUE(ExPool->CreateAttachActors(p, 3, 0, nullptr).empty());
    for (int i = 0; i < ExPool->GetPoolSize(); ++i) {
        EXPECT_FALSE(ExPool->GetPooled(i)->m_bInUse);
        EXPECT_EQ(ExPool->GetPooled(i)->m_movementFunc, nullptr);
    }
    // Nothing handed out, so nothing runs without its movement function.
    ExPool->Update();
}

TEST_F(AttachActorExTest, BodiesCarryNoUserDataAndFollowTheLevelsWorld)
{
    b2World* first = Physics::GetSingleton()->GetWorld();
    // Each pooled object has one body, so what is left after taking off 40 belongs to the level.
    const int ground = bodyCount(first) - 40;
    for (int i = 0; i < 40; ++i) {
        b2Body* body = ExPool->GetPooled(i)->GetBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetUserData(), nullptr);
        EXPECT_TRUE(ExPool->GetPooled(i)->GetShape()->IsSensor());
    }
    // The physics step passes them over.
    Physics::GetSingleton()->Update();

    // A new level: a new world, and the pool reset with it.
    ExPool->RequestHugePool();
    // Leaves a request open so that the reset can be seen to drop it.
    ExPool->RequestLoadRes(BONUS);
    // The same map is loaded again, so the new world has as many bodies of its own as the first
    // and the figure in ground still holds.
    ASSERT_TRUE(Physics::GetSingleton()->Create(Dir.path("level/map.bin").c_str()));
    // Has to come after the new world exists: the reset builds its 40 objects, and their bodies,
    // in the world that is current. It also undoes the growth to 140.
    ExPool->Reset();
    b2World* second = Physics::GetSingleton()->GetWorld();
    EXPECT_EQ(ExPool->GetPoolSize(), 40);
    EXPECT_TRUE(ExPool->GetRequested().empty());
    EXPECT_EQ(bodyCount(second), ground + 40);

    SAFE_DELETE(CAttachActorExManager::Instance());
    EXPECT_EQ(bodyCount(second), ground);
    // Between levels there is no world and so no body.
    Physics::GetSingleton()->Destroy();
    // ExPool still held the address of the deleted pool. A pool made without a world works but its
    // objects have no bodies.
    ExPool = CAttachActorExManager::GetSingleton();
    EXPECT_EQ(ExPool->GetPooled(0)->GetBody(), nullptr);
}

TEST_F(AttachActorExTest, TheStraightStepAddsSpeedAndAccelerationTerms)
{
    Timer->SetIntervalTime(10);
    // Both default movements take the same step. With 10 ms, x goes from 100 by 10 * (0.5 + 0.1)
    // to 106 and y from 50 by 10 * (-0.25 + 0.2) to 49.5.
    for (auto move : {CAttachActorSampleFunc::DefaultNormalMovementFunc,
                      CAttachActorSampleFunc::DefaultBounceMovementFunc}) {
        CAttachActorEx a;
        a.SetPos(100.0f, 50.0f);
        a.SetV(0.5f, -0.25f);
        a.SetA(0.01f, 0.02f);
        EXPECT_TRUE(move(&a));
        EXPECT_FLOAT_EQ(a.GetPos().X, 100.0f + 10.0f * (0.5f + 10.0f * 0.01f));
        EXPECT_FLOAT_EQ(a.GetPos().Y, 50.0f + 10.0f * (-0.25f + 10.0f * 0.02f));
        // The acceleration enters the step but is not added to the speed, so the x speed is still
        // what was set.
        EXPECT_FLOAT_EQ(a.GetV().X, 0.5f);
    }
}

TEST_F(AttachActorExTest, TheNormalCollisionPushesOutOfGroundAndHurtsAsItsAttackModeSays)
{
    MessageHero hero;
    hero.InitActorColBox();
    hero.CreatePhysics(Physics::GetSingleton()->GetWorld());
    Level.Players = {&hero};
    TaggedActor owner(TQ_MESSAGE_TAG_BUG_COLONY);
    // Has a shape in the world just as the hero does, but is not among the level's players and is
    // no main player.
    TaggedActor stranger;
    stranger.InitActorColBox();
    stranger.CreatePhysics(Physics::GetSingleton()->GetWorld());
    const b2ContactPoint point = contact(0.0f, 1.0f, -4.0f);
    CAttachActorEx a;
    struct Case
    {
        const char* name;
        CActor* touched;
        int attackMode;
        bool hurtHero;
        // TQ_MESSAGE_TAG_NONE: no message.
        TQ_MESSAGE_TAG tag;
        // Untyped, because the sender is the attached object in one row and its owner in another.
        const void* sender;
    };
    const Case cases[] = {
        {"as itself", &hero, CAttachActorEx::ATTACK_AS_OBJECT, true, TQ_MESSAGE_TAG_DOG, &a},
        {"as its owner", &hero, CAttachActorEx::ATTACK_AS_OWNER, true, TQ_MESSAGE_TAG_BUG_COLONY, &owner},
        {"no attack mode", &hero, 3, true, TQ_MESSAGE_TAG_NONE, nullptr},
        {"harmless", &hero, CAttachActorEx::ATTACK_AS_OBJECT, false, TQ_MESSAGE_TAG_NONE, nullptr},
        {"not a hero", &stranger, CAttachActorEx::ATTACK_AS_OBJECT, true, TQ_MESSAGE_TAG_NONE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hero.Messages.clear();
        AA_PROPERTY p;
        p.owner = &owner;
        p.type = TQ_MESSAGE_TAG_DOG;
        p.attackMode = c.attackMode;
        p.hurtHero = c.hurtHero;
        p.collisionMode = CAttachActorEx::COLLISION_NORMAL;
        ASSERT_TRUE(a.InitAttachActor(p));
        a.CheckCollision(c.touched->m_shape, &point);
        // Touching an actor does not push the object out, whether or not it hurts; only ground
        // does that.
        EXPECT_EQ(a.GetPos().Y, 0.0f);
        if (c.tag == TQ_MESSAGE_TAG_NONE) {
            EXPECT_TRUE(hero.Messages.empty());
            continue;
        }
        ASSERT_EQ(hero.Messages.size(), 1u);
        EXPECT_EQ(hero.Messages[0].tag, c.tag);
        EXPECT_EQ(hero.Messages[0].sub, 1);
        EXPECT_EQ(hero.Messages[0].param1, 0);
        EXPECT_EQ(hero.Messages[0].sender, c.sender);
    }
    // Ground pushes it out along the normal, again at every contact.
    a.SetPos(10.0f, 20.0f);
    // The object still has the normal collision from the last row. Each contact adds normal times
    // separation, 1 * -4, so y goes 20, 16, 12 while x stays.
    a.CheckCollision(box(POOL_GROUND), &point);
    a.CheckCollision(box(POOL_GROUND), &point);
    EXPECT_FLOAT_EQ(a.GetPos().Y, 12.0f);
    EXPECT_FLOAT_EQ(a.GetPos().X, 10.0f);
    hero.DestroyPhysics(Physics::GetSingleton()->GetWorld());
    stranger.DestroyPhysics(Physics::GetSingleton()->GetWorld());
}

TEST_F(AttachActorExTest, TheBounceCollisionBouncesOffGroundOnce)
{
    CAttachActorEx a;
    AA_PROPERTY p;
    p.collisionMode = CAttachActorEx::COLLISION_BOUNCE;
    p.vx = 0.4f;
    p.vy = 0.3f;
    ASSERT_TRUE(a.InitAttachActor(p));
    a.SetRestitution(0.5f);
    a.SetPos(0.0f, 100.0f);
    const b2ContactPoint point = contact(0.0f, 1.0f, -6.0f);

    // Shapes of actors are not ground.
    TaggedActor stranger;
    stranger.InitActorColBox();
    stranger.CreatePhysics(Physics::GetSingleton()->GetWorld());
    a.CheckCollision(stranger.m_shape, &point);
    // The speed is unchanged and the collision function is still set, so the ground contact below
    // can bounce.
    EXPECT_EQ(a.GetV().Y, 0.3f);
    stranger.DestroyPhysics(Physics::GetSingleton()->GetWorld());

    // Position moves by 1 * -6 from 100 to 94. Both speeds are scaled by the restitution of 0.5
    // and the one along the normal is reversed: 0.4 becomes 0.2 and 0.3 becomes -0.15.
    a.CheckCollision(box(POOL_GROUND), &point);
    EXPECT_FLOAT_EQ(a.GetPos().Y, 94.0f);
    EXPECT_FLOAT_EQ(a.GetV().X, 0.2f);
    EXPECT_FLOAT_EQ(a.GetV().Y, -0.15f);
    EXPECT_EQ(a.m_movementFunc, &CAttachActorSampleFunc::DefaultBounceMovementFunc);
    // The bounce takes its own collision function away, which is why the second contact below
    // leaves the position at 94.
    EXPECT_EQ(a.m_collisionFunc, nullptr);
    a.CheckCollision(box(POOL_GROUND), &point);
    EXPECT_FLOAT_EQ(a.GetPos().Y, 94.0f);
}

TEST_F(AttachActorExTest, TheModesChooseTheCollisionAndDeathChecks)
{
    struct Case
    {
        int collisionMode;
        AttachActorExCollisionFunc collision;
    };
    // Captures nothing, so it converts to the plain function pointer that the property takes.
    auto custom = [](CAttachActorEx*, b2Shape*, const b2ContactPoint*) { return true; };
    const Case collisions[] = {
        {0, nullptr},
        {1, CAttachActorSampleFunc::DefaultNormalCollisionFunc},
        {2, CAttachActorSampleFunc::DefaultBounceCollisionFunc},
        {3, custom},
        {7, nullptr},
    };
    CAttachActorEx a;
    for (const Case& c : collisions) {
        SCOPED_TRACE(c.collisionMode);
        AA_PROPERTY p;
        p.collisionMode = c.collisionMode;
        // Given in each row, but used in mode 3 alone. An unknown mode such as 7 ends up with no
        // collision function.
        p.collisionFunc = custom;
        ASSERT_TRUE(a.InitAttachActor(p));
        EXPECT_EQ(a.m_collisionFunc, c.collision);
    }
    struct Check
    {
        int deadCheckMode;
        AttachActorExFunc check;
    };
    // One object goes through these rows, so their order counts: mode 0 comes after mode 1 to show
    // that it clears a check, and mode 5 after mode 4 to show that it leaves the end function in
    // place.
    const Check checks[] = {
        {1, CAttachActorSampleFunc::DefaultOutCameraCheckDeadFunc},
        {0, nullptr},
        {2, CAttachActorSampleFunc::DefaultOneTouchCheckDeadFunc},
        {3, CAttachActorSampleFunc::DefaultSuicideCheckDeadFunc},
        {4, countEnd},
        // Above 4 the check stays as it was.
        {5, countEnd},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(c.deadCheckMode);
        AA_PROPERTY p;
        p.deadCheckMode = c.deadCheckMode;
        p.endFunc = countEnd;
        ASSERT_TRUE(a.InitAttachActor(p));
        EXPECT_EQ(a.m_deadCheckFunc, c.check);
        EXPECT_EQ(a.m_movementFunc, &CAttachActorSampleFunc::DefaultNormalMovementFunc);
    }
    // Null start and end functions leave the previous ones.
    AA_PROPERTY p;
    p.startFunc = countStart;
    p.endFunc = countEnd;
    ASSERT_TRUE(a.InitAttachActor(p));
    // Initialising with an empty property does not clear the start and end functions, so a reused
    // object can still call those of its previous user.
    ASSERT_TRUE(a.InitAttachActor(AA_PROPERTY()));
    EXPECT_EQ(a.m_startFunc, countStart);
    EXPECT_EQ(a.m_endFunc, countEnd);
}

TEST_F(AttachActorExTest, OutOfCameraMeansDeadOrNoStrictOverlap)
{
    // The camera: 1080 x 720 about (1000, 500), so x 460..1540, y 140..860.
    // The object's box is 20 x 20 about its sprite position.
    struct Case
    {
        const char* name;
        float x;
        float y;
        bool dead;
        bool out;
    };
    // The box reaches 10 px from the position. At x 450 its right side is 460, the camera's edge,
    // which counts as out; at 451 it is 461 and overlaps. At the bottom, y 870 gives a top side of
    // 860 and y 869 gives 859.
    const Case cases[] = {
        {"centre", 1000.0f, 500.0f, false, false},
        {"dead in the centre", 1000.0f, 500.0f, true, true},
        {"touching the left edge", 450.0f, 500.0f, false, true},
        {"a pixel in on the left", 451.0f, 500.0f, false, false},
        {"touching the bottom", 1000.0f, 870.0f, false, true},
        {"a pixel in at the bottom", 1000.0f, 869.0f, false, false},
        {"far above", 1000.0f, -500.0f, false, true},
    };
    ExPool->RequestLoadRes(BONUS);
    ASSERT_TRUE(ExPool->LoadRes());
    // Used without being handed out: the check looks at the death flag and the box, not at whether
    // the object is in use.
    CAttachActorEx* a = ExPool->GetPooled(0);
    a->SetAnimation(0, -1, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a->m_pos.X = c.x;
        a->m_pos.Y = c.y;
        a->m_bDead = c.dead;
        EXPECT_EQ(CAttachActorSampleFunc::DefaultOutCameraCheckDeadFunc(a), c.out);
    }
    // The object still stands where the last row put it, so the box is 10 px to each side of
    // (1000, -500).
    EXPECT_EQ(a->GetWorldPos(), vuz::core::vector2df(1000.0f, -500.0f));
    EXPECT_EQ(a->GetActorColBoxInWorld(), vuz::core::rect<int>(990, -510, 1010, -490));
}

} // namespace attach_actor_ex
} // namespace test
