/*
 * Flies CFlyChicken against the heroes of the egg tests and checks its loading, chase, shots,
 * death and collisions. A hit puts it into its hurt state, and there it shoots after 150 ms: a
 * bomb, a missile or a gun refill, depending on its hit points and the target's rounds. When the
 * hurt animation is over it goes back to its initial state and pursues again. hit() and recover()
 * lead a test through that cycle, and a test sets facing, position and rounds itself where the
 * result depends on them.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/Physics.h"
#include "ai/lab/chicken/CFlyChicken.h"
#include "ai/lab/chicken/CFlyChickenHurtState.h"
#include "ai/lab/chicken/CFlyChickenInitState.h"
#include "ai/lab/egg/CChickenBombInitState.h"
#include "ai/lab/egg/CEggWeaponMissileState.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/lab/egg/EggTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using test::EggHero;

const int CHICKEN_X = 2000;
const int CHICKEN_Y = 600;

class FlyChicken : public test::EggTest
{
protected:
    void TearDown() override
    {
        // Destroyed first, because as members the chickens would otherwise outlive everything the
        // base TearDown takes apart.
        Chickens.clear();
        EggTest::TearDown();
    }

    // A chicken loaded from a record at (CHICKEN_X, CHICKEN_Y) as the level loads it.
    CFlyChicken* makeChicken()
    {
        Chickens.emplace_back(new CFlyChicken());
        // Kept in a named vector, so that the fields stay valid while Init reads them.
        const std::vector<short> fields = record(CFlyChicken::CLASS_ID, CHICKEN_X, CHICKEN_Y);
        EXPECT_TRUE(Chickens.back()->Init(fields.data()));
        return Chickens.back().get();
    }

    // Woken near the camera, its pickup prepared.
    CFlyChicken* flyingChicken()
    {
        CFlyChicken* chicken = makeChicken();
        chicken->Activate();
        // Drops sounds made on waking, so that later counts start from zero.
        Played.clear();
        return chicken;
    }

    // A hit of that damage from `by`, then the frame that takes it.
    void hit(CFlyChicken& chicken, CActor& by, int damage)
    {
        // The hit is taken in the next update, so the frame that hit() runs is already the first
        // frame of the hurt state.
        chicken.AddAttacker(&by, damage, 0);
        frame(chicken);
    }

    // Frames until the hurt animation is over and it pursues again.
    void recover(CFlyChicken& chicken)
    {
        // The limit lets a chicken that stays hurt fail the check below instead of looping without
        // end.
        for (int i = 0; i < 200 && chicken.GetCurrentState() != CFlyChickenInitState::GetSingletonPtr(); ++i)
            frame(chicken);
        ASSERT_EQ(chicken.GetCurrentState(), CFlyChickenInitState::GetSingletonPtr());
    }

    std::vector<std::unique_ptr<CFlyChicken>> Chickens;
};

TEST_F(FlyChicken, ItIsTheBirdOfItsKindWithTheHitPointsOfItsTableAndTwoSprites)
{
    CFlyChicken* chicken = makeChicken();
    EXPECT_EQ(chicken->GetType(), TQ_MESSAGE_TAG_FLY_CHICKEN);
    EXPECT_EQ(chicken->m_classId, 98);
    EXPECT_EQ(chicken->GetMaxHP(), 1000);
    EXPECT_TRUE(chicken->HasCollision());
    // The bomb is a single actor that is used again and again, while missiles are made from a
    // template, so several can fly at once. Both name the chicken as their owner.
    ASSERT_NE(chicken->m_bomb, nullptr);
    EXPECT_EQ(chicken->m_bomb->m_owner, chicken);
    EXPECT_EQ(chicken->m_bomb->GetNumAnimations(), 3);
    CAttachActor* missile = chicken->m_missiles.GetTemplate();
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->m_owner, chicken);
    EXPECT_EQ(missile->m_autoAimMask, -1);
    EXPECT_EQ(missile->GetNumAnimations(), 18);
}

TEST_F(FlyChicken, WithoutTheBombsSpriteItCannotBeLoaded)
{
    // Takes away the sprite file that the fixture provided; Init must report this by returning
    // false.
    std::remove((Dir.root() + "/" + test::CHICKEN_BOMB_SPRITE).c_str());
    CFlyChicken chicken;
    const std::vector<short> fields = record(CFlyChicken::CLASS_ID, CHICKEN_X, CHICKEN_Y);
    EXPECT_FALSE(chicken.Init(fields.data()));
}

// The share lies between 400 and 500 of the 1000 hit points, as the tests below show. With 900
// left, the chicken is above it and uses its bomb.
TEST_F(FlyChicken, AboveTheShareItDropsOneBombAtATimeEveryHundredAndFiftyMilliseconds)
{
    EggHero& h = hero(CHICKEN_X - 600.0f, CHICKEN_Y);
    CFlyChicken* chicken = flyingChicken();
    chicken->SetFace2(false);
    hit(*chicken, h, 100);
    // It jumped up and looks the other way.
    EXPECT_EQ(chicken->GetCurrentState(), CFlyChickenHurtState::GetSingletonPtr());
    EXPECT_FLOAT_EQ(chicken->m_pos.Y, CHICKEN_Y - 20.0f);
    EXPECT_TRUE(chicken->IsFace2Right());
    EXPECT_EQ(chicken->GetHP(), 900);
    EXPECT_EQ(chicken->m_boundActor, &h);
    EXPECT_EQ(played("SFX/CRASH3"), 1);
    EXPECT_EQ(played("SFX/CHICKEN2"), 1);

    // Starts at 1 for the frame inside hit(). With 20 ms frames the 150 ms are over after eight of
    // them, and the ninth shoots.
    int frames = 1;
    while (!chicken->m_bomb->m_bActive && frames < 20) {
        frame(*chicken);
        ++frames;
    }
    // 150 ms of frames, then the shot's frame.
    EXPECT_EQ(frames, 9);
    EXPECT_FLOAT_EQ(chicken->m_bomb->m_pos.X, CHICKEN_X + 50.0f);
    // The hit lifted the chicken by 20 px and the bomb starts 100 px below it: 600 - 20 + 100 =
    // 680.
    EXPECT_FLOAT_EQ(chicken->m_bomb->m_pos.Y, CHICKEN_Y - 20.0f + 100.0f);
    EXPECT_EQ(chicken->m_bomb->GetCurrentState(), CChickenBombInitState::GetSingletonPtr());
    // The next shots find it ticking and do nothing.
    const unsigned fuse = chicken->m_bomb->m_time;
    for (int i = 0; i < 20; ++i)
        frame(*chicken);
    EXPECT_EQ(chicken->m_missiles.Count(), 0);
    EXPECT_EQ(chicken->m_bomb->m_time, fuse + 20 * FRAME_MS);
}

TEST_F(FlyChicken, AtOrBelowTheShareEveryShotIsANewMissileWithoutABody)
{
    EggHero& h = hero(CHICKEN_X - 600.0f, CHICKEN_Y);
    CFlyChicken* chicken = flyingChicken();
    hit(*chicken, h, 600);
    ASSERT_EQ(chicken->GetHP(), 400);
    // Together with the frame inside hit() these are 31 frames, so the shot due at frame 36 has
    // not come yet.
    for (int i = 0; i < 30; ++i)
        frame(*chicken);
    // A shot at frames 9, 18 and 27.
    ASSERT_EQ(chicken->m_missiles.Count(), 3);
    EXPECT_FALSE(chicken->m_bomb->m_bActive);
    for (int i = 0; i < 3; ++i) {
        CAttachActor* missile = chicken->m_missiles.At(i);
        EXPECT_EQ(missile->GetCurrentState(), CEggWeaponMissileState::GetSingletonPtr());
        // Missiles fly without a Box2D body.
        EXPECT_EQ(missile->m_body, nullptr);
        EXPECT_TRUE(missile->m_bActive);
    }
}

TEST_F(FlyChicken, OnlyTheHitThatCrossesTheShareSwitchesTheForeground)
{
    EggHero& h = hero(CHICKEN_X - 600.0f, CHICKEN_Y);
    CFlyChicken* chicken = flyingChicken();
    // The hit points go 1000, 500, 400, 350, 250. The second hit passes the share and records one
    // switch; the later ones start below it and must add nothing.
    const int damages[] = {500, 100, 50, 100};
    const std::vector<bool> foreground[] = {{}, {false}, {false}, {false}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        hit(*chicken, h, damages[i]);
        EXPECT_EQ(Level.Foreground, foreground[i]);
        // Back to pursuing, so that each hit starts from the same state.
        recover(*chicken);
        // Its bomb must not hurt it here.
        chicken->m_bomb->InActivate();
    }
    EXPECT_EQ(chicken->GetHP(), 250);
}

TEST_F(FlyChicken, ATargetLowOnRoundsGetsTheGunRefillOnceUntilHeTakesIt)
{
    EggHero& h = hero(CHICKEN_X - 600.0f, CHICKEN_Y);
    CFlyChicken* chicken = flyingChicken();
    ASSERT_EQ(Level.Pickups.Records.size(), 1u);
    // Waking prepares one pickup that is not yet available. The same record is watched throughout,
    // since the chicken moves and reuses it.
    const test::TruckPickups::Record& refill = Level.Pickups.Records.begin()->second;
    EXPECT_EQ(refill.kind, CFlyChicken::GUN_REFILL);
    EXPECT_FALSE(refill.available);
    EXPECT_FALSE(chicken->IsGunBonusActive());

    // Plenty of rounds: a bomb.
    h.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 100;
    // The hit turns the chicken round, so setting its facing beforehand fixes the side on which
    // the shot appears.
    chicken->SetFace2(true);
    hit(*chicken, h, 10);
    // Eight frames after the one inside hit() reach the ninth, in which it shoots.
    for (int i = 0; i < 8; ++i)
        frame(*chicken);
    EXPECT_TRUE(chicken->m_bomb->m_bActive);
    EXPECT_FALSE(refill.available);
    recover(*chicken);
    // Put away, so that an active bomb later on can only come from a later shot.
    chicken->m_bomb->InActivate();

    // 99 rounds: the refill beside it, 50 px on the side it looks after the hit.
    h.m_weaponInfo.m_ammo[WORM_ATTACK_SHOOT] = 99;
    // Undoes the flight and the 20 px jump so far, so that the refill's place can be given in
    // numbers: x 2000 - 50 = 1950, y 600 - 20 + 100 = 680.
    chicken->SetPosition(static_cast<float>(CHICKEN_X), static_cast<float>(CHICKEN_Y), 0.0f);
    chicken->SetFace2(true);
    hit(*chicken, h, 10);
    for (int i = 0; i < 8; ++i)
        frame(*chicken);
    EXPECT_TRUE(refill.available);
    EXPECT_TRUE(chicken->IsGunBonusActive());
    EXPECT_EQ(refill.x, CHICKEN_X - 50);
    EXPECT_EQ(refill.y, CHICKEN_Y - 20 + 100);

    // While it lies there, shots are weapons again; taken, it comes back.
    EXPECT_FALSE(chicken->m_bomb->m_bActive);
    // Nine more frames bring the next shot of the same hurt state.
    for (int i = 0; i < 9; ++i)
        frame(*chicken);
    EXPECT_TRUE(chicken->m_bomb->m_bActive);
    recover(*chicken);
    chicken->m_bomb->InActivate();
    // Stands in for the hero picking it up; the next shot may then offer it again.
    Level.Pickups.SetDynamicPickupAvailable(chicken->m_gunBonusIndex, false);
    chicken->SetFace2(false);
    hit(*chicken, h, 10);
    for (int i = 0; i < 8; ++i)
        frame(*chicken);
    EXPECT_TRUE(refill.available);
    // The position was not reset this time, so the expected place is taken from where the chicken
    // is now. It looks the other way, hence plus 50.
    EXPECT_EQ(refill.x, static_cast<int>(chicken->m_pos.X) + 50);
}

TEST_F(FlyChicken, ItsOwnBombHurtsItWhenItExplodesClose)
{
    EggHero& h = hero(CHICKEN_X - 600.0f, CHICKEN_Y);
    CFlyChicken* chicken = flyingChicken();
    hit(*chicken, h, 10);
    recover(*chicken);
    ASSERT_TRUE(chicken->m_bomb->m_bActive);
    const int hp = chicken->GetHP();
    // Places the bomb 100 px to the right of the chicken and 150 px below it, close enough for the
    // blast to reach it.
    chicken->SetPosition(chicken->m_bomb->m_pos.X - 100.0f, chicken->m_bomb->m_pos.Y - 150.0f, 0.0f);
    // One 20 ms frame from 1490 is enough to set it off.
    chicken->m_bomb->m_time = 1490;
    frame(*chicken);
    ASSERT_FALSE(chicken->m_bomb->m_bActive);
    // The blast comes in the bomb's update, before the chicken's own.
    EXPECT_EQ(chicken->GetCurrentState(), CFlyChickenHurtState::GetSingletonPtr());
    // The first hit left 990, and the blast takes 131, so 859 remain.
    EXPECT_EQ(chicken->GetHP(), hp - (100 + 31));
}

TEST_F(FlyChicken, DeadItDriftsCrashingAndLeavesAfterItsFallAndTwoSecondsForTheNextLevel)
{
    EggHero& h = hero(CHICKEN_X - 600.0f, CHICKEN_Y);
    CFlyChicken* chicken = flyingChicken();
    // One frame of pursuit first, so that the speed and pull noted below are those it has aimed
    // with.
    frame(*chicken);
    const vuz::core::vector2df v = chicken->m_v;
    const vuz::core::vector2df a = chicken->m_a;
    Played.clear();
    hit(*chicken, h, 5000);
    EXPECT_TRUE(chicken->IsDead());
    EXPECT_EQ(played("SFX/CRASH1") + played("SFX/CRASH2"), 1);
    EXPECT_EQ(Level.Foreground, std::vector<bool>{false});

    // Counts the frame inside hit(), in which it died.
    unsigned ms = FRAME_MS;
    while (!chicken->m_bRemoved && ms < 10000) {
        // While it is still coming down the chicken must not be taken out of play, even at its
        // spawn point.
        EXPECT_FALSE(chicken->CheckInActivate(static_cast<float>(CHICKEN_X), static_cast<float>(CHICKEN_Y)));
        frame(*chicken);
        ms += FRAME_MS;
    }
    // Its fall (twice 750 ms) ends before its two seconds.
    EXPECT_EQ(ms, 2020u);
    EXPECT_TRUE(chicken->CheckInActivate(static_cast<float>(CHICKEN_X), static_cast<float>(CHICKEN_Y)));
    // A crash every 300 ms.
    EXPECT_EQ(played("SFX/CRASH1") + played("SFX/CRASH2"), 1 + 6);
    // Dead, it no longer aims: the last pull keeps acting on its speed for the whole time.
    EXPECT_NEAR(chicken->m_v.Y, v.Y + a.Y * ms / 1000.0f, 0.5f);
    EXPECT_FLOAT_EQ(chicken->m_a.X, a.X);
    ASSERT_EQ(Level.Saves.size(), 1u);
    const test::EggLevel::Save& save = Level.Saves[0];
    EXPECT_EQ(save.player, 0);
    EXPECT_EQ(save.achievement, 8);
    EXPECT_EQ(save.nextLevel, 17);
    EXPECT_EQ(save.ending, -1);
    EXPECT_TRUE(save.save);
    EXPECT_FALSE(save.report);
    // Granted once, however long the level takes.
    frame(*chicken);
    EXPECT_EQ(Level.Saves.size(), 1u);
}

TEST_F(FlyChicken, ItChasesTheNearestHeroReaimingEveryHalfSecond)
{
    EggHero& h = hero(CHICKEN_X + 400.0f, CHICKEN_Y + 300.0f);
    CFlyChicken* chicken = flyingChicken();
    // It looks right: its flag is clear.
    chicken->SetFace2(false);
    frame(*chicken);
    // Pulled toward the middles: his (CHICKEN_X + 400, CHICKEN_Y + 280), its (CHICKEN_X, CHICKEN_Y).
    EXPECT_FLOAT_EQ(chicken->m_a.X, 800.0f);
    // The pull is twice the distance between the middles: 400 * 2 = 800 across and 280 * 2 = 560
    // down.
    EXPECT_FLOAT_EQ(chicken->m_a.Y, 560.0f);
    // With the frame above this makes 26 frames or 520 ms, one frame past the re-aim.
    for (int i = 0; i < 25; ++i)
        frame(*chicken);
    // The re-aim after 500 ms, then 20 ms of pull.
    EXPECT_NEAR(chicken->m_v.X, 200.0f + chicken->m_a.X * 0.02f, 0.5f);
    EXPECT_LE(chicken->m_v.Y, 150.0f);

    // Far below and pulled hard: its fall never passes 150 px/s.
    h.place(CHICKEN_X + 400.0f, CHICKEN_Y + 5000.0f);
    for (int i = 0; i < 30; ++i) {
        frame(*chicken);
        ASSERT_LE(std::fabs(chicken->m_v.Y), 150.0f);
    }
}

TEST_F(FlyChicken, AHeroBehindMakesItBrakeTurnAndLookAtHimBeforeItFliesOn)
{
    hero(CHICKEN_X - 400.0f, CHICKEN_Y);
    CFlyChicken* chicken = flyingChicken();
    chicken->SetFace2(false);
    chicken->SetV(200.0f, 0.0f);
    // 26 frames are 520 ms, enough to reach the re-aim at which it notices that the hero is
    // behind. The loop stops at the frame that starts the turn, so the speed can be checked right
    // there.
    for (int i = 0; i < 26 && chicken->m_curAnim == CFlyChicken::ANIM_FLY; ++i)
        frame(*chicken);
    ASSERT_EQ(chicken->m_curAnim, CFlyChicken::ANIM_TURN);
    // Stopped, then pulled for one frame.
    EXPECT_NEAR(chicken->m_v.X, chicken->m_a.X * FRAME_MS / 1000.0f, 0.01f);
    EXPECT_FALSE(chicken->IsFace2Right());

    // Its speed takes the hero's side, it turns again and looks at him.
    for (int i = 0; i < 200 && !chicken->IsFace2Right(); ++i)
        frame(*chicken);
    ASSERT_TRUE(chicken->IsFace2Right());
    // The hero is on the left, so by the time it looks at him its speed must already point that
    // way.
    EXPECT_LT(chicken->m_v.X, 0.0f);
    for (int i = 0; i < 200 && chicken->m_curAnim != CFlyChicken::ANIM_FLY; ++i)
        frame(*chicken);
    EXPECT_EQ(chicken->m_curAnim, CFlyChicken::ANIM_FLY);
}

TEST_F(FlyChicken, ItHurtsTheHeroesItOverlapsByTouch)
{
    // Its box is CHICKEN_X - 90 .. CHICKEN_X + 90, CHICKEN_Y - 50 .. CHICKEN_Y + 50.
    EggHero& inside = hero(CHICKEN_X + 99.0f, CHICKEN_Y + 10.0f);
    // At 100 px his box just meets the chicken's left edge, which is no overlap; at 99 px the hero
    // on the other side overlaps by 1 px.
    EggHero& touching = hero(CHICKEN_X - 100.0f, CHICKEN_Y + 10.0f);
    EggHero& resting = hero(CHICKEN_X, CHICKEN_Y);
    // Touch damage does not ask whether the hero is active: he is hit like the other one.
    resting.m_bActive = false;
    CFlyChicken* chicken = flyingChicken();
    frame(*chicken);
    ASSERT_EQ(inside.Hits.size(), 1u);
    EXPECT_EQ(inside.Hits[0].attacker, chicken);
    EXPECT_EQ(inside.Hits[0].damage, 100 + 2);
    EXPECT_EQ(inside.Hits[0].kind, 2);
    EXPECT_TRUE(touching.Hits.empty());
    EXPECT_EQ(resting.Hits.size(), 1u);
}

TEST_F(FlyChicken, MissilesOutOfViewGoBackToThePoolAndLeavingPlayTakesEveryMissileButNotTheBomb)
{
    hero(CHICKEN_X - 600.0f, CHICKEN_Y);
    CFlyChicken* chicken = flyingChicken();
    // Shot directly, without a hit, so neither the hit points nor the rounds choose the weapon.
    chicken->ShootWeapon(CFlyChicken::CHICKEN_MISSILE);
    chicken->ShootWeapon(CFlyChicken::CHICKEN_MISSILE);
    chicken->ShootWeapon(CFlyChicken::CHICKEN_BOMB);
    ASSERT_EQ(chicken->m_missiles.Count(), 2);
    CAttachActor* second = chicken->m_missiles.At(1);
    chicken->m_missiles.At(0)->SetPosition(CHICKEN_X + 5000.0f, CHICKEN_Y, 0.0f);
    // Besides answering whether the chicken leaves play, this call sweeps its missiles: the far
    // one goes back to the pool and the other moves up to index 0.
    EXPECT_FALSE(chicken->CheckInActivate(static_cast<float>(CHICKEN_X), static_cast<float>(CHICKEN_Y)));
    ASSERT_EQ(chicken->m_missiles.Count(), 1);
    EXPECT_EQ(chicken->m_missiles.At(0), second);

    chicken->InActivate();
    EXPECT_EQ(chicken->m_missiles.Count(), 0);
    // The pointer can still be read, because the pool keeps its actors and just marks them as not
    // in use.
    EXPECT_FALSE(second->m_bActive);
    EXPECT_FALSE(second->m_bInUse);
    EXPECT_TRUE(chicken->m_bomb->m_bActive);
}

// From the frame's box of -90, -50 to 90, 50, the right side comes in by 45 to 45 and the top
// comes down by 16 to -34. The left and bottom sides stay.
TEST_F(FlyChicken, ItsHurtBoxIsTheFramesBoxCutAtTheTopAndRight)
{
    b2World world(b2AABB(), b2Vec2(0.0f, 0.0f), false);
    CFlyChicken* chicken = flyingChicken();
    chicken->CreatePhysics(&world);
    ASSERT_NE(chicken->m_shape, nullptr);
    // l -90, t -50, r 90, b 50: w 45, h 16.
    EXPECT_EQ(test::cornersOf(chicken->m_shape), test::sorted({{-90, -34}, {45, -34}, {45, 50}, {-90, 50}}));
    EXPECT_EQ(chicken->m_shape->GetFilterData().categoryBits, 0x40);
    EXPECT_TRUE(chicken->m_shape->IsSensor());
    EXPECT_EQ(chicken->m_shapeProperties.m_owner, chicken);
    EXPECT_EQ(chicken->m_shapeProperties.m_direction, 17);
    EXPECT_EQ(chicken->m_shapeProperties.m_damage, 10);
    // The world is local to this test while the chicken lives until TearDown, so its body must be
    // gone before the world is.
    chicken->DestroyPhysics(&world);
    EXPECT_EQ(chicken->m_body, nullptr);
}

TEST_F(FlyChicken, OnlyTheLevelsHurtBoxesPushItOut)
{
    CFlyChicken* chicken = flyingChicken();
    test::GroundContacts contacts(PHY_BOX_TYPE_HURT);
    // Another actor's hurt box, and plain ground: nothing.
    b2ContactPoint point = test::contactAt(0.0f, -1.0f, -4.0f);
    // Neither contact may move it: the first box has another actor as its owner, the second is not
    // a hurt box.
    chicken->CheckCollision(contacts.Other.m_shape, &point);
    chicken->CheckCollision(contacts.Ground.m_shape, &point);
    EXPECT_FLOAT_EQ(chicken->m_pos.Y, static_cast<float>(CHICKEN_Y));

    // The level's: out by the separation, a wall along both axes, a floor only up.
    contacts.Other.m_shapeProperties.m_owner = nullptr;
    contacts.Other.m_shapeProperties.m_direction = 0xFF;
    chicken->CheckCollision(contacts.Other.m_shape, &point);
    EXPECT_FLOAT_EQ(chicken->m_pos.Y, CHICKEN_Y - 4.0f);
    point = test::contactAt(-0.8f, 0.6f, -5.0f);
    // The normal times the overlap of 5 gives (-4, 3). It points down, so this is no floor and
    // both axes count: x 1996, y 596 + 3 = 599.
    chicken->CheckCollision(contacts.Other.m_shape, &point);
    EXPECT_FLOAT_EQ(chicken->m_pos.X, CHICKEN_X - 4.0f);
    EXPECT_FLOAT_EQ(chicken->m_pos.Y, CHICKEN_Y - 1.0f);
    point = test::contactAt(-0.6f, -0.8f, -5.0f);
    // This normal points up, so it counts as a floor: of (-3, -4) just the Y part is applied, and
    // x stays at 1996 while y becomes 595.
    chicken->CheckCollision(contacts.Other.m_shape, &point);
    EXPECT_FLOAT_EQ(chicken->m_pos.X, CHICKEN_X - 4.0f);
    EXPECT_FLOAT_EQ(chicken->m_pos.Y, CHICKEN_Y - 5.0f);
    // Fast, it sparks where it hit.
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_DIE), 0u);
    chicken->SetV(-150.0f, 0.0f);
    chicken->CheckCollision(contacts.Other.m_shape, &point);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_DIE), 1u);
    // A box that only pushes down leaves one below it alone.
    contacts.Other.m_shapeProperties.m_direction = 4;
    // Read again, since the contact just before has pushed the chicken up once more.
    const float y = chicken->m_pos.Y;
    point = test::contactAt(0.0f, -1.0f, -4.0f);
    chicken->CheckCollision(contacts.Other.m_shape, &point);
    EXPECT_FLOAT_EQ(chicken->m_pos.Y, y);
}

// The counterpart of the switch to false when the hit points pass the share: Reset records true,
// even if no switch came before.
TEST_F(FlyChicken, ARoundsRestartBringsTheForegroundBack)
{
    CFlyChicken* chicken = flyingChicken();
    chicken->Reset();
    EXPECT_EQ(Level.Foreground, std::vector<bool>{true});
}

} // namespace
