/*
 * Exercises a dog from its first hit to its reset: the HP it loses, the sparkles it gives the
 * hero, the pieces it breaks into, and the tuning it is built from. A test adds a hero, makes a
 * dog, puts it in play with activateOnGround and calls hit, whose single frame takes the dog into
 * the hurt. Further frames then lead back to waiting or on to the death. Timer, level and sparkle
 * effect belong to the fixture and are shared by the dogs of one test.
 */
#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogHurt.h"
#include "ai/junkyard/dog/CDogToDie.h"
#include "ai/junkyard/dog/CDogWaiting.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/junkyard/dog/DogTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

using test::DOG_X;
using test::DOG_Y;

int visibleSparkles(CDogHPBonusEffect& effect)
{
    // A particle without a sprite counts as not shown.
    int n = 0;
    for (const CDogHPBonusEffect::SParticle& p : effect.m_particles)
        n += p.sprite && p.sprite->m_visible ? 1 : 0;
    return n;
}

int visiblePieces(const CDog& dog)
{
    int n = 0;
    for (const AnimObject2D* piece : dog.m_piecesA)
        n += piece->m_visible ? 1 : 0;
    for (const AnimObject2D* piece : dog.m_piecesB)
        n += piece->m_visible ? 1 : 0;
    return n;
}

class DogLife : public test::DogTest
{
protected:
    // A waiting dog hit once by the hero for `damage`; the hurt entered.
    void hit(CDog& dog, test::DogHero& hero, int damage)
    {
        // The hit is only judged in the update that frame runs, so the state is checked after it.
        // A failed assertion here ends this helper but not the calling test.
        dog.AddAttacker(&hero, damage, 0);
        frame(dog);
        ASSERT_EQ(dog.GetCurrentState(), CDogHurt::GetSingletonPtr());
    }
};

TEST_F(DogLife, AHitCostsHPTurnsTheDogAwayAndCries)
{
    test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    EXPECT_EQ(dog->GetMaxHP(), 100);
    EXPECT_EQ(dog->GetHP(), 100);
    activateOnGround(*dog);
    // Drops whatever sounded during activation, so that the comparison below sees the cry alone.
    Played.clear();
    hit(*dog, hero, 15);
    EXPECT_EQ(dog->GetHP(), 85);
    EXPECT_FALSE(dog->HasAttacker());
    EXPECT_EQ(dog->m_curAnim, CDog::ANIM_HURT);
    EXPECT_TRUE(dog->IsFace2Right()) << "the hero on the right: the flag it does not face it with";
    EXPECT_EQ(Played, Strings{"SFX/TIBBETCRY"});

    // Hurt, it takes no further hit; the hurt plays twice, then it waits.
    dog->AddAttacker(&hero, 50, 0);
    frame(*dog);
    EXPECT_EQ(dog->GetHP(), 85);
    // Starts at 1 for the frame already spent on the refused hit.
    int frames = 1;
    while (dog->GetCurrentState() == CDogHurt::GetSingletonPtr() && frames < 100) {
        frame(*dog);
        ++frames;
    }
    EXPECT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
    // Two hurt steps played twice make 4 x 93.75 = 375 ms, and the tolerance of two frames accepts
    // 17 to 20 frames.
    EXPECT_NEAR(frames * 20.0f, 4 * test::DOG_STEP_MS, 40.0f);
}

// With max HP 100 and a hero at 50 of 100: the dog's HP after the hit
// chooses the band; the sparkles left and the hero's need the count.
TEST_F(DogLife, SparklesDependOnTheDogsHPTheHerosNeedAndTheSparklesLeft)
{
    // From 50 HP up a row gives one sparkle while any is left. At 30 and 25 the last one is held
    // back: 3 or 2 left give 1, but 1 left gives none. At 10 all that are left go, so 3 left give
    // 3, unless the hero needs less: lacking only 4 HP he gets 1, and at full HP none.
    const struct
    {
        // The damage dealt is 100 minus this, so 60 means a hit of 40.
        int hpAfter;
        int heroHP;
        int left;
        int sparkles;
    } cases[] = {
        {60, 50, 3, 1}, {50, 50, 3, 1}, {60, 50, 1, 1}, {60, 100, 3, 0},
        {30, 50, 3, 1}, {30, 50, 2, 1}, {30, 50, 1, 0}, {25, 50, 2, 1}, {30, 100, 3, 0},
        {10, 50, 3, 3}, {10, 50, 2, 2}, {24, 97, 3, 1}, {10, 96, 3, 1}, {10, 100, 3, 0}, {10, 50, 0, 0},
    };
    for (const auto& c : cases) {
        Level.Players.clear();
        sparkles()->ClearAll();
        // Forgotten by hand, or a row that gives no sparkles could still show the hero of the row
        // before.
        sparkles()->m_target = nullptr;
        test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
        hero.m_hp = c.heroHP;
        CDog* dog = makeDog(DOG_X, DOG_Y);
        activateOnGround(*dog);
        dog->m_hpBonusLeft = c.left;
        hit(*dog, hero, 100 - c.hpAfter);
        const std::string what = std::to_string(c.hpAfter) + " HP, hero " + std::to_string(c.heroHP) + ", " +
                                 std::to_string(c.left) + " left";
        EXPECT_EQ(dog->m_hpBonusLeft, c.left - c.sparkles) << what;
        EXPECT_EQ(visibleSparkles(*sparkles()), c.sparkles) << what;
        EXPECT_EQ(sparkles()->m_target, c.sparkles ? &hero : nullptr) << what;
    }
}

TEST_F(DogLife, WithoutTheLevelsSparklesTheCountIsKept)
{
    Level.Effects = nullptr;
    test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    activateOnGround(*dog);
    // Leaves 10 HP, where this hero would otherwise get all three sparkles, so an unchanged count
    // can only come from the absent effects.
    hit(*dog, hero, 90);
    EXPECT_EQ(dog->m_hpBonusLeft, 3);
    EXPECT_EQ(dog->GetHP(), 10);
}

// Eleven pieces fly from the dog, each velocity from two draws in turn,
// falling at 1000 px/s^2; the dog is out of play once all are below 2500.
TEST_F(DogLife, DiesIntoElevenFallingPiecesAndIsRemovedWhenTheyAreGone)
{
    test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
    hero.m_hp = 100;
    CDog* dog = makeDog(DOG_X, DOG_Y);
    activateOnGround(*dog);
    hit(*dog, hero, 100);
    EXPECT_EQ(dog->GetHP(), 0);
    EXPECT_EQ(dog->m_hpBonusLeft, 3) << "a hero at full HP gets none";

    // The same seed is set twice: here to foretell the draws, and again before the death frame so
    // that the dog repeats them. Another draw ahead of the pieces' in that frame would shift every
    // expected velocity.
    Math::SetRandomSeed(11);
    std::vector<vuz::core::vector2df> launch;
    // The last piece to reach y 2500 from the dog's y, thrown up the most.
    float lastOut = 0.0f;
    for (int i = 0; i < CDog::PIECES_A + CDog::PIECES_B; ++i) {
        // Two statements fix which draw comes first, since C++ leaves the order of evaluating call
        // arguments open. Draws ending in 7 and 3 give a velocity of (200, -300).
        const int a = Math::Rand();
        const int b = Math::Rand();
        launch.emplace_back(static_cast<float>((a % 10 - 5) * 100), static_cast<float>(b % 10 * -100));
        const float vy = launch.back().Y;
        // Solves 500 + vy t + 500 t^2 = 2500 for t in seconds. A piece launched at vy 0 needs 2 s,
        // one at -900 about 3.09 s.
        lastOut = std::max(lastOut, (-vy + std::sqrt(vy * vy + 2.0f * 1000.0f * (2500.0f - DOG_Y))) / 1000.0f);
    }
    Math::SetRandomSeed(11);
    // The hurt was entered with 0 HP, so its next update goes to the death instead of playing on.
    frame(*dog);
    ASSERT_EQ(dog->GetCurrentState(), CDogToDie::GetSingletonPtr());
    EXPECT_FALSE(dog->m_visible);
    EXPECT_EQ(dog->GetV(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(dog->GetA(), vuz::core::vector2df(0.0f, 0.0f));
    EXPECT_EQ(visiblePieces(*dog), 11);
    for (int i = 0; i < CDog::PIECES_A + CDog::PIECES_B; ++i) {
        const bool a = i < CDog::PIECES_A;
        const vuz::core::vector2df v = a ? dog->m_piecesAVel[i] : dog->m_piecesBVel[i - CDog::PIECES_A];
        const AnimObject2D* piece = a ? dog->m_piecesA[i] : dog->m_piecesB[i - CDog::PIECES_A];
        EXPECT_EQ(v.X, launch[i].X) << i;
        EXPECT_FLOAT_EQ(v.Y, launch[i].Y + 20.0f) << i << ": one frame of gravity";
        EXPECT_FLOAT_EQ(piece->m_pos.X, DOG_X + 0.02f * launch[i].X) << i;
        // The move uses the mean of the velocities before and after the frame: from -300 to -280
        // the piece moves 0.02 x -290 = -5.8 px.
        EXPECT_FLOAT_EQ(piece->m_pos.Y, dog->m_pos.Y + 0.02f * (launch[i].Y + 10.0f)) << i;
        EXPECT_EQ(piece->m_curAnim, a ? CDog::ANIM_PIECE_A : CDog::ANIM_PIECE_B) << i;
        EXPECT_LT(piece->m_loops, 0) << i << ": endless";
    }

    // Far from the camera it stays while a piece flies.
    Level.Centre = vuz::core::vector2df(-10000.0f, -10000.0f);
    int frames = 0;
    // The longest flight takes about 155 frames, so the limit only ends the loop if the dog is
    // never removed.
    while (!dog->m_bRemoved && frames < 1000) {
        EXPECT_FALSE(dog->CheckInActivate(-10000.0f, -10000.0f));
        EXPECT_GT(visiblePieces(*dog), 0);
        frame(*dog);
        ++frames;
    }
    ASSERT_TRUE(dog->m_bRemoved);
    EXPECT_EQ(visiblePieces(*dog), 0) << "removed in the frame the last piece went";
    EXPECT_TRUE(dog->CheckInActivate(-10000.0f, -10000.0f));
    // The death frame and those after it, 20 ms each.
    EXPECT_NEAR((frames + 1) * 20.0f, lastOut * 1000.0f, 20.0f);
}

TEST_F(DogLife, KilledLowInTheLevelItIsRemovedInTheDeathFrame)
{
    // Already below 2500: even a piece thrown up at -900 rises only 17.8 px in the first frame and
    // stays out.
    test::DogHero& hero = addHero(DOG_X + 300, 2600);
    CDog* dog = makeDog(DOG_X, 2600);
    activateOnGround(*dog);
    hit(*dog, hero, 100);
    frame(*dog);
    EXPECT_EQ(dog->GetCurrentState(), CDogToDie::GetSingletonPtr());
    EXPECT_TRUE(dog->m_bRemoved);
    EXPECT_EQ(visiblePieces(*dog), 0);
}

// A level reset brings the dog back whole, with no sparkles to give once
// it gave its three.
TEST_F(DogLife, AResetDogHasFullHPAndNoSparklesLeft)
{
    test::DogHero& hero = addHero(DOG_X + 300, DOG_Y);
    CDog* dog = makeDog(DOG_X, DOG_Y);
    activateOnGround(*dog);
    hit(*dog, hero, 95);
    EXPECT_EQ(dog->m_hpBonusLeft, 0);
    EXPECT_EQ(visibleSparkles(*sparkles()), 3);
    // The hurt has to run out first, because a dog takes no hit during it.
    for (int i = 0; i < 100 && dog->GetCurrentState() == CDogHurt::GetSingletonPtr(); ++i)
        frame(*dog);
    hit(*dog, hero, 100);
    frame(*dog);
    ASSERT_EQ(dog->GetCurrentState(), CDogToDie::GetSingletonPtr());
    // Pieces must still be flying, or finding none after the reset would prove nothing.
    ASSERT_GT(visiblePieces(*dog), 0);

    dog->InActivate();
    dog->Reset();
    EXPECT_EQ(dog->GetHP(), 100);
    EXPECT_FALSE(dog->m_bRemoved);
    EXPECT_EQ(dog->m_hpBonusLeft, 0);
    EXPECT_EQ(visiblePieces(*dog), 0);
    EXPECT_EQ(visibleSparkles(*sparkles()), 0) << "the level's sparkles cleared";

    activateOnGround(*dog);
    EXPECT_EQ(dog->GetCurrentState(), CDogWaiting::GetSingletonPtr());
    hit(*dog, hero, 10);
    EXPECT_EQ(visibleSparkles(*sparkles()), 0);
}

// The tuning is read by the first dog of the run; every dog reads its HP.
TEST_F(DogLife, TuningIsReadOncePerClassAndHPOnEveryConstruction)
{
    makeDog(DOG_X, DOG_Y);
    EXPECT_EQ(DOG_RUN_SPEED_X, 300);
    lua_tinker::dostring(L, R"(
        function dog_params() return { DOG_RUN_SPEED_X = 777, DOG_DISTANCE_START_TO_HOP = 9 } end
        function actor_maxhp() return { DOG = 40 } end
    )");
    Level.Factor = 1.5f;
    // Built without the refresh flag that makeDog raises, so the new dog_params is not read while
    // actor_maxhp is: 40 x 1.5 = 60.
    CDog second;
    EXPECT_EQ(DOG_RUN_SPEED_X, 300) << "the first values kept";
    EXPECT_EQ(DOG_DISTANCE_START_TO_HOP, 50);
    EXPECT_EQ(second.GetMaxHP(), 60) << "DOG x the level's factor";
    EXPECT_EQ(second.GetHP(), 60);

    // Read again, a key the table lacks reads 0: the dog runs on the spot.
    g_bForceRefreshLua = true;
    // The flag matters during construction, so it is raised for this one dog and lowered straight
    // after.
    CDog third;
    g_bForceRefreshLua = false;
    EXPECT_EQ(DOG_RUN_SPEED_X, 777);
    EXPECT_EQ(DOG_DISTANCE_START_TO_HOP, 9);
    EXPECT_EQ(DOG_DISTANCE_START_TO_RUN_X, 0);
    EXPECT_EQ(DOG_RUN_SPEED_Y, 0);
    lua_tinker::dostring(L, "function actor_maxhp() return { } end");
    // A missing DOG entry yields 0 HP, not an error.
    CDog fourth;
    EXPECT_EQ(fourth.GetMaxHP(), 0);
}

// A dog sprite without the pieces' animations cannot be loaded.
TEST_F(DogLife, ASpriteWithoutThePiecesAnimationsFailsToLoad)
{
    for (int animations : {5, 6}) {
        // The manager goes before the file is rewritten, so that the next dog loads the new sprite
        // and not one kept from an earlier pass.
        SAFE_DELETE(ASpriteManager::Instance());
        writeClassSprite(test::DOG_SPRITE, test::dogSprite(animations));
        CDog dog;
        const std::vector<short> fields = record(CDog::CLASS_ID, DOG_X, DOG_Y);
        // Either step may be the one that fails; LoadRes is not called once Init has.
        EXPECT_FALSE(dog.Init(fields.data()) && dog.LoadRes()) << animations;
    }
    SAFE_DELETE(ASpriteManager::Instance());
    writeClassSprite(test::DOG_SPRITE, test::dogSprite());
    CDog dog;
    const std::vector<short> fields = record(CDog::CLASS_ID, DOG_X, DOG_Y);
    EXPECT_TRUE(dog.Init(fields.data()));
    EXPECT_TRUE(dog.LoadRes()) << "twice, as the level asks";
    EXPECT_EQ(visiblePieces(dog), 0);
}

} // namespace
