/*
 * Checks the damage tables, the gun's ammunition and refill, the hit list, and the geometry of
 * shots and whip blows. Damage is asked through static calls on tables that the fixture's Lua
 * state fills before each test, with the difficulty taken from its level. The ammunition tests use
 * weapons of their own and pass time by setting a frame's length and calling Refill(). The
 * geometry tests need a hero, because his position and m_shootDir place the shot.
 */
#include "ai/hero/CWeaponInfo.h"

#include "ai/hero/CWorm.h"

#include "game/ai/hero/HeroTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using test::BoxTarget;
using vuz::core::rect;
using vuz::core::vector2df;

// Adds nothing to its base and only gives these tests their suite name.
class WeaponRules : public test::HeroFrameTest
{
};

TEST_F(WeaponRules, AnEnemyAttackOnTheHeroTakesTheDifficultyAndTheEnemyMultiple)
{
    // The target's tag chooses the table that the attack kind indexes: the hero, walking or
    // flying, is hit by enemy attacks, a dog by the hero's weapons.
    test::TaggedActor hero(TQ_MESSAGE_TAG_WORM);
    test::TaggedActor rocket(TQ_MESSAGE_TAG_FLY_WORM);
    // The damage is the table's value times the difficulty's factor times the enemy multiple of 1,
    // with the fraction dropped: general 7 x 1.5 = 10.5 gives 10. Difficulties 0 to 3 stand for
    // easy, normal, hard and original, so 3 is the 1.25 and not the highest.
    const struct
    {
        int difficulty;
        int kind;
        std::uint16_t damage;
    } cases[] = {
        {2, ACTOR_ATTACK_DOGBITE, 15},
        // 10 x 1.25 truncated.
        {3, ACTOR_ATTACK_DOGBITE, 12},
        {1, ACTOR_ATTACK_DOGBITE, 10},
        // Outside the four difficulties: the first entry, never past the table.
        {7, ACTOR_ATTACK_DOGBITE, 5},
        {-1, ACTOR_ATTACK_DOGBITE, 5},
        {2, ACTOR_ATTACK_GENERAL, 10},
        // A negative damage in the table reads as none, not as 65531.
        {2, ACTOR_ATTACK_DOGHOP, 0},
        // An attack the table leaves out does nothing.
        {2, ACTOR_ATTACK_CROWPECK, 0},
    };
    for (const auto& c : cases) {
        // Changed between calls without reading Lua again, so the factor has to be applied when
        // the damage is asked for.
        Level->Difficulty = c.difficulty;
        EXPECT_EQ(CWeaponInfo::GetDamage(c.kind, &hero), c.damage) << c.difficulty << " " << c.kind;
        EXPECT_EQ(CWeaponInfo::GetDamage(c.kind, &rocket), c.damage) << "the flying hero too";
    }
    // 4 is the first index past the table and falls back to the easy factor.
    EXPECT_FLOAT_EQ(CWeaponInfo::GetDifficulty(4), 0.5f);
    EXPECT_FLOAT_EQ(CWeaponInfo::GetDifficulty(2), 1.5f);
}

TEST_F(WeaponRules, AHeroWeaponTakesTheColumnOfTheTargetsKindTimesTheHeroMultipleOnce)
{
    // Read a second time: the multiple applies to what Lua gives, not again.
    g_bForceRefreshLua = true;
    // Were the multiple applied to the stored values, the whip's 30 for the dog would now give 120
    // instead of 60.
    CWeaponInfo::RefreshLua();
    g_bForceRefreshLua = false;

    // The script holds officework = 99 for the whip and shadow = 77 for the gun as decoys: neither
    // may show up, and both targets get general x 2, which is 20 and 10.
    const struct
    {
        int kind;
        TQ_MESSAGE_TAG tag;
        std::uint16_t damage;
        const char* what;
    } cases[] = {
        {WORM_ATTACK_WHIP, TQ_MESSAGE_TAG_DOG, 60, "the whip's dog column"},
        {WORM_ATTACK_WHIP, TQ_MESSAGE_TAG_OFFICE_WORK, 20, "the office worker takes the general column"},
        {WORM_ATTACK_WHIP, TQ_MESSAGE_TAG_BALLOON, 20, "an unlisted kind takes the general column"},
        {WORM_ATTACK_SHOOT, TQ_MESSAGE_TAG_GARBAGE_TRUCK, 10, "the gun keeps its general value for the truck"},
        {WORM_ATTACK_SHOOT, TQ_MESSAGE_TAG_DOG, 0, "a key the gun reads but the table lacks is none"},
        {WORM_ATTACK_SHOOT, TQ_MESSAGE_TAG_RAVEN, 0, "a negative damage is none"},
        {WORM_ATTACK_SHOOT, TQ_MESSAGE_TAG_SHADOW, 10, "the gun does not read the shadow's key"},
        // 40000 x 2 = 80000, kept to 16 bits.
        {WORM_ATTACK_PLASMA, TQ_MESSAGE_TAG_DVD_TOWER, 14464, "16 bits"},
        {3, TQ_MESSAGE_TAG_DOG, 0, "the fourth row is never filled"},
    };
    for (const auto& c : cases) {
        test::TaggedActor target(c.tag);
        // The result is 16 bits wide and wraps without clamping: 80000 - 65536 = 14464.
        EXPECT_EQ(CWeaponInfo::GetDamage(c.kind, &target), c.damage) << c.what;
    }
    EXPECT_EQ(WEAPON_SHOOT_H, 6);
    // shoot_h is taken as it stands, but shoot_w is a factor: 0.5 gives 640 px.
    EXPECT_EQ(WEAPON_SHOOT_W, 640);
}

TEST_F(WeaponRules, AnAttackKindOutOfItsRangeStopsTheProgram)
{
    // This style runs the test binary anew for each death check instead of going on from a plain
    // fork, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    test::TaggedActor hero(TQ_MESSAGE_TAG_WORM);
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_DEATH(CWeaponInfo::GetDamage(ACTOR_ATTACK_NUM, &hero), "0 <= attackType && attackType < ACTOR_ATTACK_NUM");
    // The expected text names the limit that was broken, so it also shows that the dog led to the
    // weapons' range and the hero to the enemy attacks' range.
    EXPECT_DEATH(CWeaponInfo::GetDamage(-1, &dog), "0 <= attackType && attackType < WORM_ATTACK_NUM");
    EXPECT_DEATH(CWeaponInfo::GetDamage(WORM_ATTACK_NUM, &dog), "0 <= attackType && attackType < WORM_ATTACK_NUM");
}

// Frames of the game timer until the refill gave what it had.
void runFrames(CWeaponInfo& weapon, int frames)
{
    // Each call counts one frame of the length last given to setFrame(), so 5 calls at 60 ms pass
    // 300 ms.
    for (int i = 0; i < frames; ++i)
        weapon.Refill();
}

TEST_F(WeaponRules, OneShotIsRefilledAfterMoreThanItsIntervalAndFasterShotsGainNothing)
{
    CWeaponInfo weapon;
    weapon.m_ammo[WORM_ATTACK_SHOOT] = 100;
    weapon.UpdateShootCount(1);
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_SHOOT], 99);
    EXPECT_TRUE(weapon.m_bRefilling);
    // What is pending is the shortfall to 100, not the number of shots, and the HUD's figure is
    // the sum of both: 99 + 1.
    EXPECT_EQ(weapon.m_refillPending, 1);
    EXPECT_EQ(weapon.GetActualRemaing(WORM_ATTACK_SHOOT), 100) << "what the HUD shows";

    setFrame(333);
    runFrames(weapon, 1);
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_SHOOT], 99) << "exactly the interval is not more";
    // One more millisecond makes 334, the first value above the interval of 333.
    setFrame(1);
    runFrames(weapon, 1);
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_SHOOT], 100);
    EXPECT_FALSE(weapon.m_bRefilling);
    EXPECT_EQ(weapon.m_refillPending, 0);

    // A shot every 300 ms restarts the count each time.
    setFrame(60);
    // 5 x 60 ms is 300, short of 333, and the next shot sets the count back to zero. Nothing is
    // ever given back, so after ten shots 90 rounds are left.
    for (int shot = 1; shot <= 10; ++shot) {
        weapon.UpdateShootCount(1);
        runFrames(weapon, 5);
        EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_SHOOT], 100 - shot);
    }
    weapon.m_ammo[WORM_ATTACK_SHOOT] = 3;
    // Five shots from three rounds stop at 0, and the shortfall is then the full 100.
    weapon.UpdateShootCount(5);
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_SHOOT], 0) << "never below none";
    EXPECT_EQ(weapon.m_refillPending, 100);
}

TEST_F(WeaponRules, APickupReplacesTheAutomaticRefillAndASecondAddsToIt)
{
    CWeaponInfo weapon;
    weapon.m_ammo[WORM_ATTACK_SHOOT] = 100;
    weapon.UpdateShootCount(10);
    ASSERT_EQ(weapon.m_refillPending, 10);
    // The 10 rounds still owed are dropped for the pickup's 250, which come one every 20 ms
    // instead of one every 333.
    weapon.SetRefilling(true, true);
    EXPECT_EQ(weapon.m_refillPending, 250);
    EXPECT_EQ(weapon.m_refillInterval, 20);
    EXPECT_TRUE(weapon.m_bBonusRefill);
    weapon.SetRefilling(true, true);
    EXPECT_EQ(weapon.m_refillPending, 500);
    // 90 rounds in the gun plus 500 pending.
    EXPECT_EQ(weapon.GetActualRemaing(WORM_ATTACK_SHOOT), 590);

    // Shots during a bonus refill leave it running.
    weapon.UpdateShootCount(1);
    // The shot takes the gun to 89 but leaves the pending rounds alone; the automatic refill would
    // have set them to 11.
    EXPECT_EQ(weapon.m_refillPending, 500);
    setFrame(60);
    runFrames(weapon, 1);
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_SHOOT], 92) << "three rounds in 60 ms";
    EXPECT_EQ(weapon.m_refillTimer, 0);
    // 497 rounds are left at three a frame, which takes 166 frames; the other calls find nothing
    // to give. 92 + 497 = 589.
    runFrames(weapon, 200);
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_SHOOT], 589) << "beyond 100";
    EXPECT_FALSE(weapon.m_bRefilling);
    EXPECT_FALSE(weapon.m_bBonusRefill);

    weapon.SetRefilling(false, false);
    EXPECT_EQ(weapon.m_refillPending, 0);
    // Leaves the gun with 1000 rounds, far above the 100 that the automatic refill counts towards.
    weapon.Reset();
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_WHIP], -1);
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_SHOOT], 1000);
    EXPECT_EQ(weapon.m_ammo[WORM_ATTACK_PLASMA], 0);
}

TEST_F(WeaponRules, ATargetEntersTheHitListOnce)
{
    CWeaponInfo weapon;
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    EXPECT_TRUE(weapon.AddToHitList(&dog, vector2df(1.0f, 2.0f)));
    // False tells the caller that this target was already hit, yet the stored point still moves to
    // the new one.
    EXPECT_FALSE(weapon.AddToHitList(&dog, vector2df(3.0f, 4.0f)));
    ASSERT_EQ(weapon.m_hitList.size(), 1u);
    EXPECT_EQ(weapon.m_hitList[0].point, vector2df(3.0f, 4.0f)) << "the point is updated";
    // Until this call the same target cannot count as a new hit.
    weapon.ClearHitList();
    EXPECT_TRUE(weapon.AddToHitList(&dog, vector2df(1.0f, 2.0f)));
}

TEST_F(WeaponRules, AShotReportsTheSideItEntersAndWhereByItsDirection)
{
    // Without a sprite the band starts at the hero's position; it is 12 px
    // thick and 640 px long.
    CWorm* hero = makeHero(100.0f, 100.0f);
    // The band runs from the hero at x 100 to 740, so a box at 741 is out of reach. Shooting right
    // it covers y 94 to 106: a box ending at y 100 is grazed, one ending at 90 is missed. Starting
    // inside a box, the shot reports the box's centre in whole pixels, (80 + 161) / 2 = 120.
    const struct
    {
        const char* what;
        vector2df dir;
        TQ_MESSAGE_TAG tag;
        rect<int> box;
        // 1 is the left edge, 2 the right, 3 the top, 4 the bottom, and 0 means no hit.
        int side;
        // On a straight hit this lies on the band's first long side, which turns with the shot: y
        // 94 going right, 106 going left, x 94 going up, 106 going down. (0, 0) beside a hit marks
        // a diagonal whose point is checked separately.
        vector2df point;
    } cases[] = {
        {"right into the left edge", {1, 0}, TQ_MESSAGE_TAG_DOG, {200, 80, 260, 120}, 1, {200, 94}},
        {"right, starting inside: the far side at the centre", {1, 0}, TQ_MESSAGE_TAG_DOG, {80, 80, 161, 120}, 2,
         {120, 100}},
        {"the snowman counts the near side", {1, 0}, TQ_MESSAGE_TAG_SNOWMAN, {80, 80, 161, 120}, 1, {120, 100}},
        {"right, grazing the bottom edge", {1, 0}, TQ_MESSAGE_TAG_DOG, {200, 20, 260, 100}, 1, {200, 94}},
        {"right, passing above", {1, 0}, TQ_MESSAGE_TAG_DOG, {200, 20, 260, 90}, 0, {0, 0}},
        {"right, missing", {1, 0}, TQ_MESSAGE_TAG_DOG, {200, 200, 260, 260}, 0, {0, 0}},
        {"right, out of reach", {1, 0}, TQ_MESSAGE_TAG_DOG, {741, 80, 800, 120}, 0, {0, 0}},
        {"left into the right edge", {-1, 0}, TQ_MESSAGE_TAG_DOG, {0, 80, 60, 120}, 2, {60, 106}},
        {"left, starting inside", {-1, 0}, TQ_MESSAGE_TAG_DOG, {40, 80, 120, 120}, 1, {80, 100}},
        {"left, starting inside the snowman", {-1, 0}, TQ_MESSAGE_TAG_SNOWMAN, {40, 80, 120, 120}, 2, {80, 100}},
        {"up into the bottom edge", {0, -1}, TQ_MESSAGE_TAG_DOG, {90, 0, 110, 50}, 4, {94, 50}},
        {"down into the top edge", {0, 1}, TQ_MESSAGE_TAG_DOG, {90, 150, 110, 200}, 3, {106, 150}},
        {"down-right into the top edge", {1, 1}, TQ_MESSAGE_TAG_DOG, {150, 150, 250, 250}, 3, {0, 0}},
        {"up-right into the left edge", {1, -1}, TQ_MESSAGE_TAG_DOG, {150, -100, 250, 60}, 1, {0, 0}},
        {"no direction", {0, 0}, TQ_MESSAGE_TAG_DOG, {80, 80, 160, 120}, 0, {0, 0}},
    };
    for (const auto& c : cases) {
        hero->m_shootDir = c.dir;
        BoxTarget target(c.tag, c.box);
        // A value that no case expects, so a miss has to write (0, 0) itself to pass.
        vector2df point(-1.0f, -1.0f);
        EXPECT_EQ(hero->m_weaponInfo.CheckAttackedShoot(hero, &target, point, WORM_ATTACK_SHOOT), c.side) << c.what;
        // Diagonal crossings are checked for lying on the edge.
        if (c.side != 0 && c.point == vector2df(0.0f, 0.0f) && c.side == 3)
            EXPECT_FLOAT_EQ(point.Y, static_cast<float>(c.box.UpperLeftCorner.Y)) << c.what;
        else if (c.side != 0 && c.point == vector2df(0.0f, 0.0f) && c.side == 1)
            EXPECT_FLOAT_EQ(point.X, static_cast<float>(c.box.UpperLeftCorner.X)) << c.what;
        else
            EXPECT_EQ(point, c.point) << c.what;
    }

    // The last case left the hero without a direction, so it is set again.
    hero->m_shootDir = vector2df(1.0f, 0.0f);
    BoxTarget target(TQ_MESSAGE_TAG_DOG, rect<int>(200, 80, 260, 120));
    vector2df point;
    hero->m_weaponInfo.CheckAttackedShoot(hero, &target, point, WORM_ATTACK_SHOOT);
    const CWeaponInfo::QuadCorner* quad = hero->m_weaponInfo.m_shotQuad;
    // The corners go round the band: 0 at the hero, 1 at the far end of the same side at 100 +
    // 640, and 3 back on the other side, 12 px lower.
    EXPECT_EQ(quad[0].x, 100);
    EXPECT_EQ(quad[0].y, 94);
    EXPECT_EQ(quad[1].x, 740);
    EXPECT_EQ(quad[3].y, 106);
    // The same box that the gun hits from here, so only the absent beam can make this 0.
    EXPECT_EQ(hero->m_weaponInfo.CheckAttackedShoot(hero, &target, point, WORM_ATTACK_PLASMA), 0)
        << "no plasma beam is playing";
    // makeHero() leaves the hero to the test, which deletes him while the fixture's level and Lua
    // state still exist.
    delete hero;
}

TEST_F(WeaponRules, TheWhipNeedsAnAttackBoxOverlappingTheTarget)
{
    CWorm* hero = makeHero(100.0f, 100.0f);
    // The box surrounds the hero's position, so distance cannot be why the whip misses.
    BoxTarget target(TQ_MESSAGE_TAG_DOG, rect<int>(90, 90, 110, 110));
    EXPECT_FALSE(CWeaponInfo::CheckAttackedWhip(hero, &target)) << "a frame without an attack box";
    // Without an attacker the answer is a plain miss.
    EXPECT_FALSE(CWeaponInfo::CheckAttackedWhip(nullptr, &target));
    delete hero;
}

} // namespace
