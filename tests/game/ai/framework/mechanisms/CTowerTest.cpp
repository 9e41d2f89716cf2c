/*
 * Checks which heroes a tower hurts and how much, the sensor shape it puts into the physics world,
 * and that it leaves play far from the camera and is no aiming target. The fixture writes a
 * sprite, initialises one tower from a record at a fixed point and activates it. The damage tests
 * place heroes with hand-set boxes in the level, run the tower's Update and read the attacker
 * entry left on each hero. The level has to know a hero before Update can reach it.
 */
#include "ai/framework/mechanisms/CTower.h"

#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::rect;

const int TOWER_X = 1000;
const int TOWER_Y = 500;

// A tower at (1000, 500): its collision box is (950, 200)..(1050, 500),
// its centre x 1000.
class Tower : public test::MechanismTest
{
protected:
    // The sprite is written before Init, which needs it to load. If Init fails, the assertion ends
    // the setup and the test body is not run.
    void SetUp() override
    {
        MechanismTest::SetUp();
        writeClassSprite(test::LAB_ELEMENTS, test::labElementsSprite());
        ASSERT_TRUE(tower.Init(test::MechanismTest::record(89, TOWER_X, TOWER_Y).data()));
        tower.Activate();
    }

    void TearDown() override
    {
        // `tower` is a fixture member and outlives TearDown, so its sprite is released here,
        // before the base class clears up.
        tower.m_pSprite.reset();
        MechanismTest::TearDown();
    }

    // Declared before the tower, so the level is destroyed after it.
    test::MechanismLevel level;
    CTower tower;
};

TEST_F(Tower, HurtsOnlyAHeroReachingIntoItsLeftHalf)
{
    ASSERT_EQ(tower.m_curAnim, 1) << "the tower's own animation";
    ASSERT_EQ(tower.GetActorColBoxInWorld(), rect<int>(950, 200, 1050, 500));
    struct Case
    {
        const char* what;
        rect<int> box;
        bool hurt;
    };
    // A hit needs a real overlap, not touching edges, and a centre left of 1000. The centre is
    // halved in whole numbers: 989 and 1010 add up to 1999 and give 999, a hit, while 990 and 1011
    // give 1000, a miss.
    const Case cases[] = {
        {"centre exactly at the tower's centre", {990, 400, 1010, 450}, false},
        {"centre a pixel left of it", {989, 400, 1009, 450}, true},
        {"odd width: centre 999.5 truncates to 999", {989, 400, 1010, 450}, true},
        {"odd width: centre 1000.5 truncates to 1000", {990, 400, 1011, 450}, false},
        {"right edge exactly at the tower's left edge", {930, 400, 950, 450}, false},
        {"right edge a pixel past it", {931, 400, 951, 450}, true},
        {"far right, past the tower", {1100, 400, 1120, 450}, false},
        {"bottom edge exactly at the tower's top", {960, 150, 980, 200}, false},
        {"bottom edge a pixel below it", {960, 151, 980, 201}, true},
        {"top edge exactly at the tower's bottom", {960, 500, 980, 550}, false},
    };
    for (const Case& c : cases) {
        test::MechanismHero hero(0);
        hero.Box = c.box;
        // Each hero lives for one pass of the loop only, so the level's lists are emptied before
        // the next one is added.
        level.Heroes.clear();
        level.Alive.clear();
        level.Add(hero);
        EXPECT_EQ(tower.IsCollisionWithHero(&hero), c.hurt) << c.what;
        // The same case goes through Update as well, so that the test of the box and the damage
        // that follows from it cannot drift apart.
        tower.Update();
        EXPECT_EQ(hero.HasAttacker(), c.hurt) << c.what;
    }
    level.Heroes.clear();
    level.Alive.clear();
}

TEST_F(Tower, EveryAliveHeroInReachIsHurtInTheSameFrameAtItsOwnDamage)
{
    test::MechanismHero dead(0), first(1), second(2), away(3);
    // The dead hero shares its box with the two that are hurt, so only its not being alive can
    // spare it. The box of `away` ends at x 120, far short of the tower's left edge at 950.
    dead.Box = first.Box = second.Box = rect<int>(960, 300, 980, 350);
    away.Box = rect<int>(100, 300, 120, 350);
    level.Add(dead, false);
    level.Add(first);
    level.Add(second);
    level.Add(away);

    tower.Update();

    EXPECT_FALSE(dead.HasAttacker());
    EXPECT_TRUE(dead.DamageKinds.empty());
    EXPECT_FALSE(away.HasAttacker());
    for (test::MechanismHero* hero : {&first, &second}) {
        ASSERT_TRUE(hero->HasAttacker()) << hero->GetPlayerIndex();
        const AttackerInfo& attack = hero->GetAttackerInfo(0);
        EXPECT_EQ(attack.attacker, &tower);
        EXPECT_EQ(attack.kind, ACTOR_ATTACK_TOWER) << "the tower's row of the hero's damage table";
        // The damage differs by hero, 101 for hero 1 and 102 for hero 2, which shows that each
        // one's own value is used and not the first one's for both.
        EXPECT_EQ(attack.damage, 100 + hero->GetPlayerIndex());
        EXPECT_EQ(hero->DamageKinds, std::vector<int>{ACTOR_ATTACK_TOWER});
    }
}

TEST_F(Tower, ItsBoxIsItsFrameBoxPushingLeft)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    tower.CreatePhysics(&world);
    ASSERT_NE(tower.m_shape, nullptr);
    EXPECT_EQ(tower.m_body->GetPosition().x, static_cast<float>(TOWER_X));
    EXPECT_EQ(tower.m_body->GetPosition().y, static_cast<float>(TOWER_Y));
    // The corners are relative to the body at (1000, 500), so the world box (950, 200)..(1050,
    // 500) becomes -50..50 across and -300..0 down.
    EXPECT_EQ(test::cornersOf(tower.m_shape), test::sorted({{-50, -300}, {50, -300}, {50, 0}, {-50, 0}}));
    EXPECT_TRUE(tower.m_shape->IsSensor());
    EXPECT_EQ(tower.m_shape->GetFilterData().categoryBits, PHY_BOX_TYPE_TRANSFER);
    const ShapeProperties* properties = static_cast<const ShapeProperties*>(tower.m_shape->GetUserData());
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->m_owner, &tower);
    // For a shape of the transfer category this field carries a push along x, not damage; the
    // minus sign makes it go left.
    EXPECT_EQ(properties->m_damage, -400);
    // The world is local to this test while the tower is not, so the body has to go before the
    // world does.
    tower.DestroyPhysics(&world);
    EXPECT_EQ(world.GetBodyCount(), 0);
}

TEST_F(Tower, LeavesFarFromTheCameraAndIsNoTarget)
{
    EXPECT_FALSE(tower.CheckInActivate(TOWER_X, TOWER_Y));
    EXPECT_TRUE(tower.CheckInActivate(TOWER_X + 5000.0f, TOWER_Y));
    for (int weapon = 0; weapon < 4; ++weapon)
        EXPECT_FALSE(tower.IsAutoAimingTarget(weapon)) << weapon;
}

} // namespace
