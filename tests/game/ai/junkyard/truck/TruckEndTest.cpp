// The garbage truck's gun pickup, dropped beside it for a hero low on
// rounds, and its wreck: the explosions, the removal, the caption, the
// triggers banded to it and the achievement.

#include "ai/framework/triggers/CTrigger.h"
#include "ai/junkyard/truck/CGarbageTruckDie.h"
#include "ai/junkyard/truck/CGarbageTruckRun.h"

#include "TruckTestSupport.h"

#include <algorithm>

namespace test {
namespace {

class TruckEnd : public TruckTest
{
protected:
    const TruckPickups::Record& pickup(const CGarbageTruckBoss& truck)
    {
        EXPECT_TRUE(Level.Pickups.Has(truck.m_gunBonusIndex));
        return Level.Pickups.Records[truck.m_gunBonusIndex];
    }

    // A driving truck brought to HP 0 and through the frame of its wreck.
    CGarbageTruckBoss* wreckedTruck()
    {
        CGarbageTruckBoss* truck = throwingTruck(20);
        lowerTo(*truck, 0);
        EXPECT_EQ(truck->GetCurrentState(), CGarbageTruckRun::GetSingletonPtr());
        Played.clear();
        frame(*truck, 0);
        EXPECT_EQ(truck->GetCurrentState(), CGarbageTruckDie::GetSingletonPtr());
        return truck;
    }

    size_t explosions() { return Effects.GetEffect(CEffect::TQ_EFFECT_SHOOT)->GetRequests().size(); }
};

// The truck at (1000, 500) with its 200 px wide box; the pickup's box is 32
// x 32: it drops from 500 - 32 - 792 and rests at 500 - 32 - 20.
const int DROP_Y = -324;
const int REST_Y = 448;

TEST_F(TruckEnd, EachActivationKeepsOnePickupAndARestartedLevelGetsAFreshOne)
{
    CGarbageTruckBoss* truck = activeTruck();
    ASSERT_EQ(Level.Pickups.Records.size(), 1u);
    const int handle = truck->m_gunBonusIndex;
    const TruckPickups::Record& first = pickup(*truck);
    EXPECT_EQ(first.kind, 3);
    EXPECT_EQ(first.x, X);
    EXPECT_FALSE(first.available);

    // Deactivated and activated again: the same record.
    truck->InActivate();
    truck->Activate();
    EXPECT_EQ(truck->m_gunBonusIndex, handle);
    EXPECT_EQ(Level.Pickups.Records.size(), 1u);

    // Another pickup made before it went keeps it in place.
    Level.Pickups.AddDynamicPickup(4, 0, 0, true);
    truck->InActivate();
    truck->Activate();
    EXPECT_EQ(truck->m_gunBonusIndex, handle);
    EXPECT_EQ(Level.Pickups.Records.size(), 2u);

    // A restart empties the level's pickups: the old handle names nothing.
    truck->InActivate();
    truck->Reset();
    Level.Pickups.Restart();
    truck->Activate();
    EXPECT_NE(truck->m_gunBonusIndex, handle);
    EXPECT_EQ(Level.Pickups.Records.size(), 1u);
    EXPECT_FALSE(pickup(*truck).available);
}

TEST_F(TruckEnd, AHeroLowOnRoundsGetsThePickupDroppedBesideTheTruckFromAboveTheView)
{
    struct Case
    {
        float heroX;
        int x;
    };
    // Half the truck's width, the pickup's width and 10 px beside it.
    const Case cases[] = {{600.0f, 1000 - 100 - 32 - 10}, {1400.0f, 1000 + 100 + 32 + 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroX);
        CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED = 0.0f;
        Level.Players.clear();
        DogHero& hero = addHero(c.heroX, 700.0f);
        CGarbageTruckBoss* truck = activeTruck();
        frame(*truck);
        EXPECT_FALSE(pickup(*truck).available) << "a full gun";

        hero.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 99;
        frame(*truck, 20);
        EXPECT_TRUE(pickup(*truck).available);
        EXPECT_EQ(pickup(*truck).x, c.x);
        EXPECT_EQ(pickup(*truck).y, DROP_Y + 20) << "1 px/ms in its first update";
        EXPECT_FLOAT_EQ(CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED, 1.5f);
        frame(*truck, 20);
        EXPECT_EQ(pickup(*truck).y, DROP_Y + 20 + 30);
        EXPECT_FLOAT_EQ(CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED, 2.0f);

        frameWhile(*truck, [] { return CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED != 0.0f; });
        EXPECT_EQ(pickup(*truck).y, REST_Y);
        EXPECT_EQ(pickup(*truck).x, c.x);

        // Lying ready it stays, whatever the rounds.
        hero.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 10;
        frame(*truck);
        EXPECT_EQ(pickup(*truck).y, REST_Y);
        EXPECT_FLOAT_EQ(CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED, 0.0f);
    }
}

TEST_F(TruckEnd, NoPickupFallsWhileTheFirstHeroesRefillRuns)
{
    DogHero& first = addHero(600.0f, 700.0f);
    DogHero& second = addHero(1400.0f, 700.0f);
    first.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 50;
    second.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 50;
    first.m_weaponInfo.SetRefilling(true, true);
    CGarbageTruckBoss* truck = activeTruck();
    for (int i = 0; i < 5; ++i)
        frame(*truck);
    EXPECT_FALSE(pickup(*truck).available);
    EXPECT_FLOAT_EQ(CGarbageTruckBoss::GUN_BONUS_FALLING_SPEED, 0.0f);

    // Without the refill the first low hero, left of the truck, calls it.
    first.m_weaponInfo.SetRefilling(false, false);
    frame(*truck);
    EXPECT_TRUE(pickup(*truck).available);
    EXPECT_EQ(pickup(*truck).x, 1000 - 142);
}

TEST_F(TruckEnd, ATakenPickupDropsAgainTheNextTimeAHeroRunsLow)
{
    DogHero& hero = addHero(1400.0f, 700.0f);
    hero.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 40;
    CGarbageTruckBoss* truck = activeTruck();
    frameWhile(*truck, [truck, this] { return !pickup(*truck).available || pickup(*truck).y != REST_Y; });
    ASSERT_EQ(pickup(*truck).y, REST_Y);

    // Taken: the refill runs, and nothing drops.
    Level.Pickups.SetDynamicPickupAvailable(truck->m_gunBonusIndex, false);
    hero.m_weaponInfo.SetRefilling(true, true);
    frame(*truck);
    EXPECT_FALSE(pickup(*truck).available);
    hero.m_weaponInfo.SetRefilling(false, false);
    hero.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 200;
    frame(*truck);
    EXPECT_FALSE(pickup(*truck).available);
    hero.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 99;
    frame(*truck, 0);
    EXPECT_TRUE(pickup(*truck).available);
    EXPECT_EQ(pickup(*truck).y, DROP_Y);
}

TEST_F(TruckEnd, TheWreckExplodesEveryThreeHundredMsAndIsRemovedAfterItsAnimationAndASecond)
{
    CTrigger banded;
    banded.m_id = 5;
    CTrigger other;
    other.m_id = 6;
    CGarbageTruckBoss* truck = wreckedTruck();
    truck->BandTrigger(&banded);
    EXPECT_EQ(truck->m_curAnim, static_cast<int>(CGarbageTruckBoss::ANIM_WRECK));
    EXPECT_EQ(explosions(), 1u);
    EXPECT_EQ(std::count(Played.begin(), Played.end(), "SFX/CRASH2"), 1);

    // Explosions at 300, 600 and 900 ms; the wreck animation (188 ms) is
    // long over, but the boss stays to the second.
    for (int i = 0; i < 50; ++i)
        frame(*truck);
    EXPECT_EQ(truck->m_stateTime, 1000u);
    EXPECT_EQ(explosions(), 4u);
    EXPECT_EQ(std::count(Played.begin(), Played.end(), "SFX/CRASH2"), 4);
    EXPECT_FALSE(truck->m_visible);
    EXPECT_FALSE(truck->m_bRemoved);
    EXPECT_TRUE(banded.m_bActive);
    EXPECT_TRUE(Level.Captions.empty());

    frame(*truck);
    EXPECT_TRUE(truck->m_bRemoved);
    EXPECT_FALSE(truck->m_playing);
    EXPECT_FALSE(banded.m_bActive);
    EXPECT_TRUE(other.m_bActive);
    EXPECT_EQ(Level.Captions, std::vector<int>{12});
    const std::vector<CEffect::PlayRequest>& dies = Effects.GetEffect(CEffect::TQ_EFFECT_DIE)->GetRequests();
    ASSERT_EQ(dies.size(), 1u);
    EXPECT_FLOAT_EQ(dies[0].x, truck->m_pos.X);
    EXPECT_FLOAT_EQ(dies[0].y, truck->m_pos.Y);

    // The achievement comes when the level takes the removed boss out.
    EXPECT_TRUE(Level.Achievements.empty());
    ASSERT_TRUE(truck->CheckInActivate(0.0f, 0.0f));
    truck->InActivate();
    ASSERT_EQ(Level.Achievements.size(), 1u);
    EXPECT_EQ(Level.Achievements[0].player, 0);
    EXPECT_EQ(Level.Achievements[0].id, 0);
}

TEST_F(TruckEnd, ALongWreckAnimationHoldsTheRemovalUntilItEnds)
{
    CGarbageTruckBoss* truck = wreckedTruck();
    truck->SetAnimation(CGarbageTruckBoss::ANIM_WRECK, 8, true);
    for (int i = 0; i < 60; ++i)
        frame(*truck);
    EXPECT_GT(truck->m_stateTime, 1000u);
    EXPECT_FALSE(truck->m_bRemoved);
    EXPECT_TRUE(truck->m_visible);
    frameWhile(*truck, [truck] { return !truck->m_bRemoved; });
    EXPECT_TRUE(truck->m_bRemoved);
    EXPECT_GE(truck->m_stateTime, static_cast<unsigned>(8 * 2 * TRUCK_STEP_MS));
}

TEST_F(TruckEnd, TheExplosionsFollowTheGamesDrawsXFirst)
{
    CGarbageTruckBoss* truck = throwingTruck(20);
    lowerTo(*truck, 0);
    Math::SetRandomSeed(11);
    const int dx = Math::Rand(-50, 50, 0);
    const int dy = Math::Rand(-100, 20, 0);
    Math::SetRandomSeed(11);
    frame(*truck, 0);
    ASSERT_EQ(truck->GetCurrentState(), CGarbageTruckDie::GetSingletonPtr());
    const std::vector<CEffect::PlayRequest>& shots = Effects.GetEffect(CEffect::TQ_EFFECT_SHOOT)->GetRequests();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0].x, truck->m_pos.X + static_cast<float>(dx));
    EXPECT_FLOAT_EQ(shots[0].y, truck->m_pos.Y + static_cast<float>(dy));
}

} // namespace
} // namespace test
