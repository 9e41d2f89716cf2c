// The electric honeycomb on a level of test heroes: its bees, hatching while
// a hero is near, the hits it takes and the blast on the walls around it.

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/honeycomb/CElectHoneycomb.h"
#include "ai/elect/honeycomb/CElectHoneycombStateDead.h"
#include "ai/elect/honeycomb/CElectHoneycombStateHurt.h"
#include "ai/elect/honeycomb/CElectHoneycombStateIdle.h"
#include "ai/elect/wall/CWall.h"
#include "ai/framework/CAttachActorManager.h"
#include "common/base/SafeDelete.h"

#include "game/ai/elect/ElectTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace elect_honeycomb_test {

const char* const HIVE_BEE_SPRITE = "data/2d/lv_elect/elect_bee.bsprite";
const char* const HONEYCOMB_SPRITE = "data/2d/lv_elect/elect_honeycomb.bsprite";
// Must equal ELECT_HONEYCOMB in the script below: the tests subtract hits from this number, while
// the hive gets its hit points from actor_maxhp.
const int HONEYCOMB_HP = 30;

const char* const HONEYCOMB_SCRIPT = R"(
function actor_maxhp() return { SPIDER = 100, VENOM = 1, ELECT_BEE = 100, ELECT_HONEYCOMB = 30 } end
-- The bees wait unhatched or just out: their tuning plays no part.
function electbee_params() return {} end
)";

const vuz::core::rect<int> HIVE_BEE_BOX(-20, -20, 20, 20);
const vuz::core::rect<int> HIVE_BOX(-40, -50, 40, 50);

class ElectHoneycomb : public test::ElectTest
{
protected:
    void SetUp() override
    {
        ElectTest::SetUp();
        // Destroys the old bank before the new one is constructed. A single reset taking the new
        // bank would build it while the old one still lived and destroy the old one last.
        Sound.reset();
        Sound.reset(new test::NamedSoundBank(Dir, {"SFX/FART4", "SFX/SPLOCH"}));
        lua_tinker::dostring(L, test::ELECT_SCRIPT);
        // Runs after the shared script, so its actor_maxhp and electbee_params replace functions
        // of the same name defined there.
        lua_tinker::dostring(L, HONEYCOMB_SCRIPT);
        writeClassSprite(HIVE_BEE_SPRITE, test::framesSprite("bee.bmp", 1, HIVE_BEE_BOX, std::vector<std::vector<int>>(8, {0, 0})));
        writeClassSprite(HONEYCOMB_SPRITE, test::framesSprite("hive.bmp", 1, HIVE_BOX, {{0, 0}}));
    }

    void TearDown() override
    {
        // The hive goes first, while the bees it points to still exist; then the bees, which the
        // test must delete since it stands in for the level that would own them. The attach
        // manager goes before the base fixture is torn down.
        Comb.reset();
        for (CActor* bee : Bees)
            delete bee;
        Bees.clear();
        SAFE_DELETE(CAttachActorManager::Instance());
        ElectTest::TearDown();
    }

    // A hive at the camera centre with its bees taken by the level, in play
    // after one level frame.
    CElectHoneycomb& comb()
    {
        Comb = make<CElectHoneycomb>(record(CElectHoneycomb::CLASS_ID, X, Y));
        EXPECT_TRUE(Comb);
        // Copied before a frame runs, because Release empties m_childActors and these pointers are
        // then what is left to delete the bees by.
        Bees = Comb->m_childActors;
        levelFrame(*Comb);
        EXPECT_TRUE(Comb->m_bActive);
        return *Comb;
    }

    int hatched() const
    {
        // Bees are built with m_bRemoved set, so a fresh hive gives 0; a bee counts once it is
        // active and that mark is gone.
        int n = 0;
        for (CActor* bee : Bees)
            n += bee->m_bActive && !bee->m_bRemoved ? 1 : 0;
        return n;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            levelFrame(*Comb);
    }

    void hit(int damage)
    {
        // The hit is filed first and the frame makes the hive act on it, so one call costs 20 ms
        // of level time, which the timings of the hurt state have to count in.
        Comb->AddAttacker(&Shooter, damage, 1);
        levelFrame(*Comb);
    }

    CState* state() const { return Comb->GetCurrentState(); }

    // Nothing the level would file is left behind.
    void expectFailedLoadWithout(const char* sprite)
    {
        ASSERT_EQ(std::remove(Dir.path(sprite).c_str()), 0);
        std::unique_ptr<CElectHoneycomb> c(new CElectHoneycomb());
        EXPECT_FALSE(c->Init(record(CElectHoneycomb::CLASS_ID, X, Y).data()));
        EXPECT_TRUE(c->m_childActors.empty());
    }

    std::unique_ptr<CElectHoneycomb> Comb;
    std::vector<CActor*> Bees;
    test::TaggedActor Shooter;
};

TEST_F(ElectHoneycomb, ItBuildsFourRemovedBeesAtItsSpawnPoint)
{
    CElectHoneycomb& c = comb();
    EXPECT_EQ(c.GetType(), TQ_MESSAGE_TAG_ELECT_HONEYCOMB);
    EXPECT_FALSE(c.HasCollision());
    EXPECT_EQ(c.GetHP(), HONEYCOMB_HP);
    ASSERT_EQ(Bees.size(), 4u);
    for (CActor* bee : Bees) {
        ASSERT_NE(bee, nullptr);
        EXPECT_EQ(bee->GetType(), TQ_MESSAGE_TAG_ELECT_BEE);
        EXPECT_EQ(bee->m_classId, CElectBee::CLASS_ID);
        EXPECT_EQ(bee->m_spawnPos, vuz::core::vector2df(X, Y));
        // The record the hive makes for a bee carries -1 as its HP, and the unhatched bee has 0
        // hit points although the script gives ELECT_BEE 100.
        EXPECT_EQ(bee->m_params[CActor::RECORD_HP_ID], -1);
        EXPECT_TRUE(bee->m_bRemoved);
        EXPECT_FALSE(bee->m_visible);
        EXPECT_EQ(bee->GetHP(), 0);
    }
    EXPECT_EQ(state(), CElectHoneycombStateIdle::GetSingletonPtr());
    // The level owns the bees: giving the hive up forgets them.
    c.Release();
    EXPECT_TRUE(c.m_childActors.empty());
}

TEST_F(ElectHoneycomb, AHiveWhoseBeesCannotLoadFailsAndLeavesNoBees)
{
    expectFailedLoadWithout(HIVE_BEE_SPRITE);
}

TEST_F(ElectHoneycomb, AHiveWithoutItsSpriteFailsAndLeavesNoBees)
{
    expectFailedLoadWithout(HONEYCOMB_SPRITE);
}

// The reach is longer downwards than sideways: 400 px beside counts and 500 does not, while 900 px
// below counts and 1000 does not. At 20 ms a frame the checks fall after 49, 50, 100 and 500
// frames, the one inside comb() included. A bee hatches at each full second until the four are
// out, hence 4 at 10 s and not 10.
TEST_F(ElectHoneycomb, AHeroInRangeGetsABeeASecondWhileOneIsFree)
{
    struct Case
    {
        const char* name;
        float dx;
        float dy;
        // Bees out after 0.98 s, 1 s, 2 s and 10 s.
        int out[4];
    };
    const Case cases[] = {
        {"400 px beside", 400.0f, 0.0f, {0, 1, 2, 4}},
        {"400 px to the left", -400.0f, 0.0f, {0, 1, 2, 4}},
        {"900 px below", 0.0f, 900.0f, {0, 1, 2, 4}},
        {"500 px beside", 500.0f, 0.0f, {0, 0, 0, 0}},
        {"1000 px below", 0.0f, 1000.0f, {0, 0, 0, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A hero left from the case before would still be in range: the one 900 px below would
        // make the 500 px case hatch bees.
        Level.Heroes.clear();
        Level.Alive.clear();
        Heroes.List.clear();
        hero(X + k.dx, Y + k.dy);
        comb();
        // One frame of 20 ms has passed.
        frames(48);
        EXPECT_EQ(hatched(), k.out[0]);
        frames(1);
        EXPECT_EQ(hatched(), k.out[1]);
        frames(50);
        EXPECT_EQ(hatched(), k.out[2]);
        frames(400);
        EXPECT_EQ(hatched(), k.out[3]);
        for (CActor* bee : Bees)
            if (bee->m_bActive && !bee->m_bRemoved) {
                EXPECT_EQ(bee->m_spawnPos, vuz::core::vector2df(X, Y));
            }
        // The next comb() overwrites Bees, so this case's hive and bees are freed here, in the
        // order TearDown uses.
        Comb.reset();
        for (CActor* bee : Bees)
            delete bee;
        Bees.clear();
    }
}

TEST_F(ElectHoneycomb, ASurvivedHitHurtsLongOnlyTheFirstTime)
{
    hero(X + 2000.0f, Y);
    comb();
    hit(5);
    EXPECT_EQ(Comb->GetHP(), HONEYCOMB_HP - 5);
    EXPECT_EQ(played("SFX/FART4"), 1);
    EXPECT_EQ(state(), CElectHoneycombStateHurt::GetSingletonPtr());
    // Hits while hurt are not taken.
    Comb->AddAttacker(&Shooter, 5, 1);
    // 200 ms: the hit's frame and nine more of 20 ms.
    frames(9);
    EXPECT_EQ(state(), CElectHoneycombStateHurt::GetSingletonPtr());
    frames(1);
    EXPECT_EQ(state(), CElectHoneycombStateIdle::GetSingletonPtr());
    EXPECT_EQ(Comb->GetHP(), HONEYCOMB_HP - 5);
    EXPECT_EQ(played("SFX/FART4"), 1);

    // Kept: the hurt time is never reset, so the next stay lasts a frame.
    hit(5);
    EXPECT_EQ(state(), CElectHoneycombStateHurt::GetSingletonPtr());
    frames(1);
    EXPECT_EQ(state(), CElectHoneycombStateIdle::GetSingletonPtr());
    EXPECT_EQ(played("SFX/FART4"), 2);
}

TEST_F(ElectHoneycomb, TheKillingHitLeavesItDeadForGoodAndBarren)
{
    // In hatching range, where a living hive puts out its four bees well within the 500 frames (10
    // s) that follow.
    hero(X + 400.0f, Y);
    comb();
    hit(HONEYCOMB_HP);
    EXPECT_EQ(state(), CElectHoneycombStateDead::GetSingletonPtr());
    EXPECT_EQ(played("SFX/FART4"), 1);
    frames(500);
    // Kept: the animation it waits for never ends.
    EXPECT_EQ(state(), CElectHoneycombStateDead::GetSingletonPtr());
    EXPECT_FALSE(Comb->m_bRemoved);
    EXPECT_EQ(hatched(), 0);
    EXPECT_FALSE(Comb->CanHatch());
}

// The range is the straight distance and its bound is excluded: 600 and 799 give about 999.2 px
// and a hit, 600 and 800 give exactly 1000 and none.
TEST_F(ElectHoneycomb, TheBlastGivesEveryWallInRangeItsFullHP)
{
    CElectHoneycomb& c = comb();
    struct Case
    {
        const char* name;
        float dx;
        float dy;
        bool blasted;
    };
    const Case cases[] = {
        {"beside", 100.0f, 0.0f, true},
        {"just in range", 600.0f, 799.0f, true},
        {"at 1000 px", 600.0f, 800.0f, false},
        {"far", 0.0f, -3000.0f, false},
    };
    std::vector<std::unique_ptr<CWall>> walls;
    for (const Case& k : cases) {
        walls.emplace_back(new CWall());
        walls.back()->SetPosition(X + k.dx, Y + k.dy, 0.0f);
        Level.Actors.push_back(walls.back().get());
    }
    // Nearer than the walls, at distance 0, yet it is left alone: distance by itself does not make
    // an actor a target of the blast.
    test::TaggedActor bystander;
    bystander.SetPosition(X, Y, 0.0f);
    Level.Actors.push_back(&bystander);

    c.Explode();
    for (size_t i = 0; i < walls.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const AttackerInfo& info = walls[i]->GetAttackerInfo(0);
        if (!cases[i].blasted) {
            EXPECT_EQ(info.attacker, nullptr);
            continue;
        }
        EXPECT_EQ(info.attacker, &c);
        EXPECT_EQ(info.damage, CWall::FULL_HP);
        EXPECT_EQ(info.kind, 2);
    }
    EXPECT_EQ(bystander.GetAttackerInfo(0).attacker, nullptr);
    // The level holds bare pointers to the walls and the bystander, which die at the end of this
    // test while the level lives on into TearDown.
    Level.Actors.clear();
}

} // namespace elect_honeycomb_test
