// The junk pile's own fight: it flinches from hits and spits bursts of fish,
// moves once damaged, spits without end when badly damaged, flees and ends
// the level at HP 0; its loading and reset.

#include "ai/junkyard/pile/CChunkStateBoxOrGun.h"
#include "ai/junkyard/pile/CChunkStateDie.h"
#include "ai/junkyard/pile/CChunkStateInit.h"
#include "ai/junkyard/pile/CChunkStatePush.h"
#include "ai/junkyard/pile/CChunkStateShoot.h"
#include "common/draw2d/ASpriteManager.h"

#include "game/ai/junkyard/pile/PileTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::GROUND_Y;
using test::PileHero;

// Runs the pile's fight through its states: rest, flinch, spit and flight. provoked() brings a
// fresh pile as far as the flinch, until() runs it on to a given state, and spitFish() watches a
// burst from its start. Weapon hits just provoke the pile, while a smash, set through m_bBoxHit,
// costs 2 HP if the pile rests or spits. Death is reached from the spitting state alone, so a pile
// at HP 0 has to get there first.
class ChunkFight : public test::PileTest
{
protected:
    // The pile with the box lying, then hit on itself by a hero's weapon.
    CChunkManager* provoked(int weapon, int hp = test::PILE_MAX_HP)
    {
        PileHero& h = hero(0, 15800, GROUND_Y);
        CChunkManager* pile = activePile();
        landBox(pile);
        // The HP are set after the box has landed and before the hit, so the flinch begins with
        // exactly these HP.
        pile->SetHP(hp);
        pile->AddAttacker(&h, 30, weapon);
        frame(pile);
        return pile;
    }

    // Frames until the pile is in that state, at most `limit`.
    void until(CChunkManager* pile, CState* state, int limit = 500)
    {
        frameWhile(pile, [pile, state] { return pile->GetCurrentState() != state; }, limit);
        // A failed ASSERT here leaves this helper but not the test that called it, so the test's
        // later checks still run.
        ASSERT_EQ(pile->GetCurrentState(), state);
    }

    // The x accelerations of the fish spat from now until the pile rests or
    // `count` were spat.
    std::vector<float> spitFish(CChunkManager* pile, size_t count = 100)
    {
        std::vector<float> accelerations;
        // The sound is played once for each fish and serves as the counter. Earlier fish are taken
        // off, so Played need not be cleared.
        const int before = played("SFX/PUKE5");
        frameWhile(pile, [&] {
            const int spat = played("SFX/PUKE5") - before;
            // Call this at the start of a burst, since the count gives the slot: the first fish is
            // m_fish[0], the seventh m_fish[6], and the eighth is m_fish[0] again. The
            // acceleration is read in the frame of the spit, before the slot is used again.
            if (spat > static_cast<int>(accelerations.size()))
                accelerations.push_back(pile->m_fish[(spat - 1) % CChunkManager::FISH_COUNT]->m_a.X);
            return accelerations.size() < count && pile->GetCurrentState() == CChunkStateShoot::GetSingletonPtr();
        });
        return accelerations;
    }
};

TEST_F(ChunkFight, AHitOnThePileAtFullHPMakesItFlinchAndSpitABurstOfSevenFishAtNoCost)
{
    const struct
    {
        int weapon;
        int anim;
        int loops;
    } cases[] = {
        {WORM_ATTACK_WHIP, CChunkManager::ANIM_HIT, 1},
        {WORM_ATTACK_SHOOT, CChunkManager::ANIM_GUN_HIT, 10},
        {WORM_ATTACK_PLASMA, CChunkManager::ANIM_GUN_HIT, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weapon);
        // The sounds are counted anew for each weapon; otherwise the second flinch would count as
        // two.
        Played.clear();
        CChunkManager* pile = provoked(c.weapon);
        EXPECT_EQ(pile->GetCurrentState(), CChunkStateBoxOrGun::GetSingletonPtr());
        EXPECT_EQ(pile->m_curAnim, c.anim);
        // The whip's flinch plays once, the one for gun or plasma ten times, so until() has longer
        // to wait there.
        EXPECT_EQ(pile->m_loops, c.loops);
        EXPECT_EQ(played("SFX/FAT1"), 1);
        EXPECT_EQ(pile->m_hitInfo.kind, c.weapon);

        until(pile, CChunkStateShoot::GetSingletonPtr());
        EXPECT_FALSE(pile->m_bWhipHit || pile->m_bGunHit) << "spent";
        const std::vector<float> accelerations = spitFish(pile);
        ASSERT_EQ(accelerations.size(), 7u);
        float divisor = 1.0f;
        for (size_t i = 0; i < accelerations.size(); ++i) {
            // Each fish gets the one before divided by 1.5: 5000, 3333.3, 2222.2 and so on, down
            // to 5000 / 11.39 = 439 for the seventh.
            EXPECT_NEAR(accelerations[i], 5000.0f / divisor, 0.01f) << "fish " << i;
            divisor *= 1.5f;
        }
        EXPECT_EQ(pile->GetCurrentState(), CChunkStateInit::GetSingletonPtr()) << "then it rests";
        EXPECT_EQ(pile->GetHP(), test::PILE_MAX_HP);
        for (CAttachActor* fish : pile->m_fish)
            EXPECT_TRUE(fish->m_visible);
    }
}

TEST_F(ChunkFight, AFishLeavesTheLeftEdgeOfThePileFlyingLeftAndUp)
{
    CChunkManager* pile = provoked(WORM_ATTACK_WHIP);
    until(pile, CChunkStateShoot::GetSingletonPtr());
    EXPECT_EQ(pile->m_curAnim, CChunkManager::ANIM_OPEN);
    // The mouth opens first; the spit animation and the first fish come together after that.
    frameWhile(pile, [pile] { return !pile->m_fish[0]->m_visible; });
    CAttachActor* fish = pile->m_fish[0];
    EXPECT_EQ(pile->m_curAnim, CChunkManager::ANIM_SPIT);
    EXPECT_EQ(fish->m_curAnim, CChunkManager::ANIM_FISH);
    EXPECT_EQ(fish->m_loops, -1);
    // One frame of flight from (16500 - 150, 1200 - 80).
    EXPECT_NEAR(fish->m_pos.X, 16350.0f - 1000.0f * 0.02f, 2.0f);
    EXPECT_NEAR(fish->m_pos.Y, 1120.0f - 200.0f * 0.02f, 1.0f);
    // The acceleration points right and down, against the flight to the left and up. At 1000 px/s
    // the first fish would stop going left after 1000 / 5000 = 0.2 s.
    EXPECT_EQ(fish->m_a, vuz::core::vector2df(5000.0f, 1500.0f));
    EXPECT_EQ(played("SFX/PUKE5"), 1);
}

TEST_F(ChunkFight, HitsWhileItFlinchesAreSpentAndASmashThenCostsNothing)
{
    PileHero& h = hero(0, 15800, GROUND_Y);
    CChunkManager* pile = provoked(WORM_ATTACK_SHOOT);
    // Set directly, as if a smash had come in the middle of the flinch. The end of the flinch
    // clears the hit marks without taking HP and without a second flinch, so the sound is heard
    // once.
    pile->m_bBoxHit = true;
    pile->AddAttacker(&h, 30, WORM_ATTACK_WHIP);
    until(pile, CChunkStateShoot::GetSingletonPtr());
    EXPECT_FALSE(pile->m_bBoxHit);
    EXPECT_EQ(pile->GetHP(), test::PILE_MAX_HP);
    EXPECT_EQ(played("SFX/FAT1"), 1);
}

TEST_F(ChunkFight, ASmashWhileItSpitsCostsHPAtOnce)
{
    CChunkManager* pile = provoked(WORM_ATTACK_WHIP);
    until(pile, CChunkStateShoot::GetSingletonPtr());
    pile->m_bBoxHit = true;
    // While it spits, the pile takes the smash in its next frame: 20 - 2 = 18 HP, with no flinch
    // in between.
    frame(pile);
    EXPECT_EQ(pile->GetHP(), test::PILE_MAX_HP - 2);
    EXPECT_FALSE(pile->m_bBoxHit);
    EXPECT_EQ(pile->GetCurrentState(), CChunkStateShoot::GetSingletonPtr()) << "the burst goes on";
}

// The turning points are x 16100 and 16500. At or beyond the right one the pile leaves to the
// left, at or beyond the left one to the right. 11 HP is the highest value that lets it move, 20 -
// 9.
TEST_F(ChunkFight, ItMovesBetweenItsTurningPointsFromMaxHPLessNineRestingAtEach)
{
    const struct
    {
        int hp;
        float x;
        float vx; // after the rest
    } cases[] = {{11, 16500, -100}, {11, 16600, -100}, {11, 16100, 100}, {11, 16050, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x);
        hero(0, 15000, GROUND_Y);
        CChunkManager* pile = activePile();
        pile->SetHP(c.hp);
        pile->SetPosition(c.x, static_cast<float>(test::PILE_Y), 0.0f);
        frame(pile);
        EXPECT_EQ(pile->m_v, vuz::core::vector2df(0.0f, 0.0f));
        // The start of the rest is kept as a time, and 0 means that no rest is running. It goes
        // back to 0 when the pile sets off.
        EXPECT_EQ(pile->m_movePauseStart, Timer->GetCurrentTime());
        // 2000 ms of rest: 99 more frames still, the 100th sets off.
        const int still = frameWhile(pile, [pile] { return pile->m_v.X == 0.0f; }, 200);
        EXPECT_EQ(still, 100);
        EXPECT_EQ(pile->m_v.X, c.vx);
        EXPECT_EQ(pile->m_movePauseStart, 0u);
    }
    // Between the turning points a standing pile sets off left.
    CChunkManager* pile = Piles.back().get();
    pile->SetPosition(16300.0f, static_cast<float>(test::PILE_Y), 0.0f);
    pile->SetV(0.0f, 0.0f);
    frame(pile);
    EXPECT_EQ(pile->m_v.X, -100.0f);

    // Above max HP - 9 it stays.
    CChunkManager* healthy = activePile();
    // One HP above the limit. 150 frames are 3000 ms, longer than the 2000 ms rest, so a pile that
    // meant to move would have done so.
    healthy->SetHP(12);
    for (int i = 0; i < 150; ++i)
        frame(healthy);
    EXPECT_EQ(healthy->m_pos.X, 16500.0f);
    EXPECT_EQ(healthy->m_movePauseStart, 0u);
}

// After one step of 100 px/s x 0.02 s = 2 px the pile is at 16598, still right of 16500, so it
// stops and rests again.
TEST_F(ChunkFight, ARestingPileRightOfItsRightTurningPointMovesOneStepEveryTwoSeconds)
{
    hero(0, 15000, GROUND_Y);
    CChunkManager* pile = activePile();
    pile->SetHP(11);
    pile->SetPosition(16600.0f, static_cast<float>(test::PILE_Y), 0.0f);
    std::vector<float> steps;
    float last = pile->m_pos.X;
    // 4100 ms leave room for two rests of 2000 ms and the step after each, but not for a third.
    for (int i = 0; i < 205; ++i) {
        frame(pile);
        if (pile->m_pos.X != last)
            steps.push_back(last - pile->m_pos.X);
        last = pile->m_pos.X;
    }
    ASSERT_EQ(steps.size(), 2u);
    for (float step : steps)
        EXPECT_FLOAT_EQ(step, 2.0f) << "one frame at 100 px/s";
}

TEST_F(ChunkFight, BadlyDamagedItSpitsWithoutEndOtherwiseBurstsOfSeven)
{
    // 20 - 5 x 2 = 10.
    const struct
    {
        int hp;
        bool endless;
    } cases[] = {{11, false}, {10, true}, {3, true}};
    // Endless spitting begins at 10 HP, so 11 still gives one burst and then rest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp);
        CChunkManager* pile = provoked(WORM_ATTACK_WHIP, c.hp);
        until(pile, CChunkStateShoot::GetSingletonPtr());
        // Sixteen fish are two rounds of seven and two more, enough to see the divisor start again
        // twice, at fish 7 and 14. The limit also ends the watching, as an endless burst would
        // not.
        const std::vector<float> accelerations = spitFish(pile, 16);
        if (!c.endless) {
            EXPECT_EQ(accelerations.size(), 7u);
            EXPECT_EQ(pile->GetCurrentState(), CChunkStateInit::GetSingletonPtr());
            continue;
        }
        ASSERT_EQ(accelerations.size(), 16u);
        EXPECT_EQ(pile->GetCurrentState(), CChunkStateShoot::GetSingletonPtr());
        // The divisor starts again at each fish 0.
        EXPECT_NEAR(accelerations[7], 5000.0f, 0.01f);
        EXPECT_NEAR(accelerations[8], 5000.0f / 1.5f, 0.01f);
        EXPECT_NEAR(accelerations[14], 5000.0f, 0.01f);
    }
}

TEST_F(ChunkFight, AtHPZeroWhileSpittingItFleesWithExplosionsAndEndsTheLevel)
{
    PileHero& h = hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    landBox(pile);
    // The last smash while it rests: a flinch and a spit first.
    pile->SetHP(2);
    pile->m_bBoxHit = true;
    frame(pile);
    EXPECT_EQ(pile->GetHP(), 0);
    EXPECT_EQ(pile->GetCurrentState(), CChunkStateBoxOrGun::GetSingletonPtr());
    until(pile, CChunkStateShoot::GetSingletonPtr());
    // Cleared just before the fatal frame, so the crash counts below take in the explosions of the
    // death alone.
    Played.clear();
    frame(pile);
    ASSERT_EQ(pile->GetCurrentState(), CChunkStateDie::GetSingletonPtr());
    EXPECT_EQ(pile->m_curAnim, CChunkManager::ANIM_PUSH_ON);
    EXPECT_EQ(pile->m_diePhase, 0);
    EXPECT_FLOAT_EQ(pile->m_dieStartX, 16500.0f);
    EXPECT_TRUE(pile->m_deadEffects[0]->m_visible);
    // The first explosion sits 60 px right of the pile and 170 px above its y of 1200.
    EXPECT_EQ(pile->m_deadEffects[0]->m_pos, vuz::core::vector3df(16560.0f, 1030.0f, 0.0f));
    EXPECT_NEAR(pile->m_deadEffects[0]->GetRenderFX()->GetScaleX(), 1.3f, 1e-4f);
    EXPECT_EQ(played("SFX/CRASH2"), 1);
    EXPECT_EQ(Level.Shakes, std::vector<int>{1});

    // Its run: the x where each leg turned.
    std::vector<float> turns;
    float vx = pile->m_v.X;
    EXPECT_EQ(vx, -400.0f);
    int frames = 0;
    // The flight has four legs: left to 15780, back to 16500, left to 16220, then right past
    // 16950, where the level ends. A turn is noted when the speed changes, which gives three.
    frameWhile(pile, [&] {
        ++frames;
        if (pile->m_v.X != vx) {
            turns.push_back(pile->m_pos.X);
            vx = pile->m_v.X;
        }
        // The first pass is left out; from the second on the box, truck and magnet must be hidden.
        if (frames > 1) {
            EXPECT_FALSE(pile->m_box->m_visible || pile->m_trump->m_visible || pile->m_magnet->m_visible);
        }
        return Level.Ends.empty();
    }, 2000);
    ASSERT_EQ(turns.size(), 3u);
    // The pile turns once it has passed the point, so it may be a step beyond: 400 px/s x 0.02 s =
    // 8 px.
    EXPECT_NEAR(turns[0], 16500.0f - 720.0f, 8.0f);
    EXPECT_NEAR(turns[1], 16500.0f, 8.0f);
    EXPECT_NEAR(turns[2], 16500.0f - 280.0f, 8.0f);
    EXPECT_GE(pile->m_pos.X, 16950.0f);
    EXPECT_LT(pile->m_pos.X, 16950.0f + 16.0f) << "ended as it passed, a step on in the frame";
    ASSERT_EQ(Level.Ends.size(), 1u);
    EXPECT_EQ(Level.Ends[0].level, 3) << "the next level";
    EXPECT_EQ(Level.Ends[0].animation, 1);
    EXPECT_TRUE(Level.Ends[0].save);
    EXPECT_TRUE(pile->m_bRemoved);
    // Once removed, the pile is ready to leave play wherever the view is.
    EXPECT_TRUE(pile->CheckInActivate(0.0f, 0.0f));
    // An explosion every 150 ms: one each 8 frames of 20 ms.
    EXPECT_NEAR(played("SFX/CRASH2"), 1 + frames / 8, 1);
    EXPECT_EQ(Level.Shakes.size(), static_cast<size_t>(played("SFX/CRASH2")));

    // The level lets it go at its next pass; until then it ends nothing more.
    frame(pile);
    // The pile is still past 16950 in this frame, so without the removed mark it would end the
    // level again.
    EXPECT_EQ(Level.Ends.size(), 1u);
    (void)h;
}

// Nothing provokes this pile, so it never spits, and a whole second at HP 0 goes by without death
// or the end of the level.
TEST_F(ChunkFight, ItDiesOnlyWhileSpitting)
{
    hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    pile->SetHP(0);
    for (int i = 0; i < 50; ++i)
        frame(pile);
    EXPECT_NE(pile->GetCurrentState(), CChunkStateDie::GetSingletonPtr());
    EXPECT_TRUE(Level.Ends.empty());
}

TEST_F(ChunkFight, ResetPutsTheDeliveriesBackToTheStart)
{
    PileHero& h = hero(0, 15800, GROUND_Y);
    CChunkManager* pile = activePile();
    landBox(pile);
    // This takes the delivery beyond its first phase, so that the reset has something to undo.
    hitBox(pile, h);
    pile->SetHP(5);
    pile->InActivate();
    pile->Reset();
    EXPECT_EQ(pile->m_goodsPhase, CChunkManager::GOODS_BOX_IN);
    EXPECT_EQ(pile->m_boxState, CChunkManager::BOX_CARRIED);
    EXPECT_FALSE(pile->m_box->m_bCollide);
    EXPECT_FALSE(pile->m_box->m_bOnGround);
    EXPECT_EQ(pile->m_box->m_autoAimMask, 0);
    EXPECT_EQ(pile->GetHP(), test::PILE_MAX_HP);
    // The pile was taken out of play before the reset and has to be activated again before its
    // frames bring in the next box.
    pile->Activate();
    frame(pile);
    EXPECT_EQ(pile->m_box->m_v, vuz::core::vector2df(-300.0f, 0.0f)) << "a new box comes in";
}

TEST_F(ChunkFight, APileWhosePropsCannotBeHadIsNotLoadedAndGivesBackWhatItTook)
{
    const struct
    {
        const char* why;
        const char* sprite;
        contentgen::SpriteData data;
    } cases[] = {
        {"the truck's sprite without the dropped object", CChunkManager::TRUMP_SPRITE, test::truckSprite(3)},
        {"a pile sprite of 16 animations", CChunkManager::SPRITE, test::chunkSprite(16)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Sprites already held are let go, so the ones written below are the ones the pile meets.
        ASpriteManager::GetSingleton()->RemoveAllASprites();
        writeClassSprite(CChunkManager::SPRITE, test::chunkSprite());
        writeClassSprite(CChunkManager::TRUMP_SPRITE, test::truckSprite());
        // Written over one of the two good sprites, so a case has exactly one fault and the fault
        // of the case before is gone.
        writeClassSprite(c.sprite, c.data);
        makePile(false);
        // The pile itself is gone before the pool is looked at. An actor still marked in use would
        // be lost to later piles, as no one is left to give it back.
        Piles.clear();
        CAttachActorManager* pool = CAttachActorManager::GetSingleton();
        for (vuz::u32 i = 0; i < pool->m_pool.size(); ++i)
            EXPECT_FALSE(pool->m_pool[i]->m_bInUse) << "actor " << i;
    }
}

} // namespace
