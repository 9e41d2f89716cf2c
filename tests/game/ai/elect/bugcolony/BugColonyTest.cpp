// The dormant bug colony: what building one does to the callback sprite
// pool, its idle clock, its bugs on screen and its states.

#include "ai/elect/bugcolony/CBugColony.h"
#include "ai/elect/bugcolony/CBugColonyStateAttack.h"
#include "ai/elect/bugcolony/CBugColonyStateIdle.h"
#include "ai/elect/bugcolony/CBugColonyStateInit.h"
#include "ai/framework/CAttachActorEx.h"
#include "ai/framework/CAttachActorExManager.h"
#include "common/base/SafeDelete.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace bug_colony_test {

// The tests' arithmetic rests on these values: an idle time of 300 is used up exactly by three
// frames of 100 ms or two of 150 ms.
const char* const COLONY_SCRIPT = R"(
function bugColony_params() return { BUG_AMOUNT = 12, BUG_LENGTH = 5, BUG_IDLETIME = 300 } end
)";

// Colonies of one test share a single pool of callback sprites, so a test can see what one colony
// does to the bugs of another.
class BugColony : public test::ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        lua_tinker::dostring(L, COLONY_SCRIPT);
    }

    void TearDown() override
    {
        // The pool outlives a test's own colonies, which go as the test body ends, and is deleted
        // here so that the next test counts pool size and queued sprites from a fresh start.
        SAFE_DELETE(CAttachActorExManager::Instance());
        ElectTest::TearDown();
    }

    std::unique_ptr<CBugColony> colony()
    {
        // Raised for the constructor alone, which is where the tuning is read, and lowered again
        // before the colony is handed out.
        g_bForceRefreshLua = true;
        std::unique_ptr<CBugColony> c(new CBugColony());
        g_bForceRefreshLua = false;
        return c;
    }

    // Bugs of the colony handed out of the pool at (x, y).
    void bugsAt(CBugColony& owner, int count, float x, float y)
    {
        AA_PROPERTY p;
        p.owner = &owner;
        p.deadCheckMode = CAttachActorEx::DEAD_CHECK_SUICIDE;
        vuz::core::array<CAttachActorEx*> bugs = CAttachActorExManager::GetSingleton()->CreateAttachActors(p, count, 0, nullptr);
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_EQ(bugs.size(), static_cast<vuz::u32>(count));
        for (vuz::u32 i = 0; i < bugs.size(); ++i) {
            bugs[i]->m_pos.X = x;
            bugs[i]->m_pos.Y = y;
        }
    }
};

TEST_F(BugColony, EveryColonyGrowsThePoolAndQueuesItsSpriteAgain)
{
    std::unique_ptr<CBugColony> first = colony();
    CAttachActorExManager* pool = CAttachActorExManager::Instance();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->GetPoolSize(), 140);
    ASSERT_EQ(pool->GetRequested().size(), 1u);
    EXPECT_STREQ(pool->GetRequested()[0], "data/2d/lv05/cell.bsprite");

    std::unique_ptr<CBugColony> second = colony();
    // The second colony adds 100 to the 140. The queue doesn't drop duplicates, so the same path
    // stands in it twice.
    EXPECT_EQ(pool->GetPoolSize(), 240);
    ASSERT_EQ(pool->GetRequested().size(), 2u);
    EXPECT_STREQ(pool->GetRequested()[1], "data/2d/lv05/cell.bsprite");
    EXPECT_EQ(first->GetType(), TQ_MESSAGE_TAG_BUG_COLONY);
}

TEST_F(BugColony, ItReadsItsTuningAndRunsNothing)
{
    std::unique_ptr<CBugColony> c = colony();
    EXPECT_EQ(BUG_AMOUNT, 12);
    EXPECT_EQ(BUG_LENGTH, 5);
    EXPECT_EQ(BUG_IDLETIME, 300);
    short record[CActor::RECORD_FIELD_COUNT];
    // Every field becomes -1, so loading can't depend on meaningful values in the record.
    std::memset(record, 0xff, sizeof(record));
    EXPECT_TRUE(c->Init(record));
    EXPECT_TRUE(c->LoadRes());
    EXPECT_TRUE(c->HasCollision());
    EXPECT_EQ(c->m_pSprite, nullptr);

    // The update runs no state: the colony stays where it started.
    CState* start = c->GetCurrentState();
    EXPECT_EQ(start, CBugColonyStateInit::GetSingletonPtr());
    // A marker: 20 frames last far longer than 50 ms, so a running idle state would have used it
    // up, and entering idle would have set it to 300.
    c->m_idleTime = 50;
    for (int i = 0; i < 20; ++i) {
        step(FRAME_MS);
        c->Update();
    }
    EXPECT_EQ(c->GetCurrentState(), start);
    EXPECT_EQ(c->m_idleTime, 50);
}

TEST_F(BugColony, TheIdleClockRunsDownByTheFrame)
{
    std::unique_ptr<CBugColony> c = colony();
    c->ResetIdleTime();
    EXPECT_EQ(c->m_idleTime, 300);
    EXPECT_FALSE(c->IsIdleEnd());
    // One step sets the frame time, and each update takes that same 100 ms off again: 300, 200,
    // 100, then 0, which already counts as ended.
    step(100);
    c->UpdateIdleTime();
    c->UpdateIdleTime();
    EXPECT_EQ(c->m_idleTime, 100);
    EXPECT_FALSE(c->IsIdleEnd());
    c->UpdateIdleTime();
    EXPECT_TRUE(c->IsIdleEnd());
}

TEST_F(BugColony, ItsStatesGoFromStartToIdleToAttackAndNoFurther)
{
    std::unique_ptr<CBugColony> c = colony();
    // The states are called by hand on the colony as a state machine, because its own update runs
    // none of them.
    CStateMachine* m = c.get();
    EXPECT_EQ(CBugColonyStateInit::GetSingletonPtr()->GeneralCheck(m), CBugColonyStateIdle::GetSingletonPtr());

    CBugColonyStateIdle* idle = CBugColonyStateIdle::GetSingletonPtr();
    idle->Enter(m);
    EXPECT_EQ(c->m_idleTime, 300);
    // Two updates of 150 ms bring 300 to 150, where a null check means stay, and then to 0, where
    // attack follows.
    step(150);
    idle->Update(m);
    EXPECT_EQ(idle->GeneralCheck(m), nullptr);
    idle->Update(m);
    EXPECT_EQ(idle->GeneralCheck(m), CBugColonyStateAttack::GetSingletonPtr());

    // The way back is written but not registered.
    EXPECT_EQ(CBugColonyStateAttack::GetSingletonPtr()->GeneralCheck(m), nullptr);
    EXPECT_EQ(CBugColonyStateAttack::IsIdle(m), CBugColonyStateIdle::GetSingletonPtr());
}

TEST_F(BugColony, BugsCountAsOnScreenOnlyStrictlyInsideTheCamera)
{
    std::unique_ptr<CBugColony> c = colony();
    std::unique_ptr<CBugColony> other = colony();
    // Owning none is all off screen.
    EXPECT_TRUE(c->IsAllBugOutOfScreen());

    // The camera: 1080 x 720 about (X, Y).
    const float left = X - 540.0f;
    // In the middle of the camera, but owned by the other colony, so it doesn't count for this
    // one.
    bugsAt(*other, 1, X, Y);
    EXPECT_TRUE(c->IsAllBugOutOfScreen());
    bugsAt(*c, 2, left, Y);
    EXPECT_TRUE(c->IsAllBugOutOfScreen());
    // One bug a pixel inside is enough, though the two on the edge itself still count as outside.
    bugsAt(*c, 1, left + 1.0f, Y);
    EXPECT_FALSE(c->IsAllBugOutOfScreen());
}

TEST_F(BugColony, ItGivesItsBugsBackWhenItGoes)
{
    std::unique_ptr<CBugColony> c = colony();
    std::unique_ptr<CBugColony> other = colony();
    bugsAt(*c, 3, X, Y);
    bugsAt(*other, 2, X, Y);
    CAttachActorExManager* pool = CAttachActorExManager::GetSingleton();
    c.reset();
    // With a null owner the pool lists the bugs of all owners: of the five handed out, the two of
    // the other colony are left.
    EXPECT_EQ(pool->GetAttachActor(nullptr).size(), 2u);
    EXPECT_EQ(pool->GetAttachActor(other.get()).size(), 2u);
    // The pool gone first leaves nothing for a colony to give back.
    SAFE_DELETE(CAttachActorExManager::Instance());
    // The destructor has to cope with a missing pool and must not bring a new one into being,
    // which the null instance below confirms.
    other.reset();
    EXPECT_EQ(CAttachActorExManager::Instance(), nullptr);
}

} // namespace bug_colony_test
