// The bomb cat itself: what it takes from the pool and gives back, the
// sprites it refuses, waking only with main player 0 near its spawn point,
// the throw at step 8 of its animation, and ducking away and coming back.

#include "BombCatTestSupport.h"

#include "ai/fire/bombcat/CBombInitState.h"
#include "ai/framework/TQMessageTag.h"
#include "common/draw2d/ASpriteManager.h"

#include <cmath>

namespace {

using test::BombCatTest;

// Counts by walking the whole shared pool, so it also sees actors that a refused or destroyed cat
// failed to give back.
int pooledInUse()
{
    const CAttachActorManager* pool = CAttachActorManager::GetSingleton();
    int count = 0;
    for (unsigned i = 0; i < pool->m_pool.size(); ++i)
        count += pool->m_pool[i]->m_bInUse ? 1 : 0;
    return count;
}

TEST_F(BombCatTest, ACatTakesItsBombAndASinkerPerSweepPlaceFromThePoolAndGivesThemBack)
{
    CBombCat* cat = makeCat(1000, 500);
    ASSERT_NE(cat, nullptr);
    EXPECT_EQ(cat->GetType(), TQ_MESSAGE_TAG_ANY_ENEMY);
    EXPECT_TRUE(cat->HasCollision());
    EXPECT_FALSE(cat->IsAutoAimingTarget(0)) << "no weapon aims at the cat";
    ASSERT_NE(cat->m_pBomb, nullptr);
    ASSERT_EQ(cat->m_sinkers.size(), 10u);
    // The bomb and the 10 sinkers.
    EXPECT_EQ(pooledInUse(), 11);
    EXPECT_EQ(cat->m_pBomb->m_autoAimMask, 0) << "not aimed at before it is thrown";
    // The bomb joins the sinkers in one list because the same setup is expected of all eleven.
    std::vector<CAttachActor*> children(1, cat->m_pBomb);
    for (unsigned i = 0; i < cat->m_sinkers.size(); ++i)
        children.push_back(cat->m_sinkers[i]);
    for (CAttachActor* child : children) {
        EXPECT_EQ(child->m_owner, cat);
        EXPECT_EQ(child->m_collideType, CAttachActor::COLLIDE_BOUNCE_UP_BONK);
        EXPECT_EQ(child->m_bounce, 0.0f);
        EXPECT_EQ(child->m_pSprite, cat->m_pSprite) << "made from the cat's record";
        EXPECT_FALSE(child->m_bActive);
    }
    Cats.clear();
    EXPECT_EQ(pooledInUse(), 0);
}

TEST_F(BombCatTest, ASpriteWithoutTheThrowTheSinkerOrTheBombIsRefused)
{
    // Steps count from 0, so a throw at step 8 needs at least 9 of them: 9 load and 8 do not. The
    // last row has enough steps but lacks one of the three animations.
    const struct
    {
        int catSteps;
        int animations;
        bool loads;
    } cases[] = {{12, 3, true}, {9, 3, true}, {8, 3, false}, {12, 2, false}};
    for (const auto& c : cases) {
        // Loaded sprites are kept by the manager, so they are dropped first to make the next cat
        // read the file just written.
        ASpriteManager::GetSingleton()->RemoveAllASprites();
        writeClassSprite(test::BOMB_CAT_SPRITE, test::bombCatSprite(c.catSteps, c.animations));
        EXPECT_EQ(makeCat(1000, 500) != nullptr, c.loads) << c.catSteps << " steps, " << c.animations << " animations";
        Cats.clear();
        EXPECT_EQ(pooledInUse(), 0) << "a refused cat gives its actors back";
    }
    ASpriteManager::GetSingleton()->RemoveAllASprites();
}

TEST_F(BombCatTest, ItWakesOnlyWithMainPlayerZeroWithin200PxOfItsSpawnPoint)
{
    CBombCat* cat = makeCat(1000, 500);
    ASSERT_NE(cat, nullptr);
    const vuz::core::vector2df centre = Level->Centre;
    EXPECT_FALSE(cat->CheckActivate(centre.X, centre.Y)) << "nobody to wake it";

    test::MechanismHero& hero = addHero(0.0f, 0.0f);
    // The distance is measured as a circle whose edge counts as inside: (-120, 160) is exactly 200
    // px away and wakes it, while (150, 150) is about 212 px away and does not, though each axis
    // alone is below 200.
    const struct
    {
        float dx, dy;
        bool wakes;
    } cases[] = {{0, 0, true},      {200, 0, true},    {0, -200, true},  {-120, 160, true},
                 {200.5f, 0, false}, {150, 150, false}, {0, 201, false}};
    for (const auto& c : cases) {
        moveHero(hero, 1000.0f + c.dx, 500.0f + c.dy);
        EXPECT_EQ(cat->CheckActivate(centre.X, centre.Y), c.wakes) << c.dx << ", " << c.dy;
    }

    // Another hero at the spawn point does not wake it.
    moveHero(hero, 1300.0f, 500.0f);
    addHero(1000.0f, 500.0f);
    EXPECT_FALSE(cat->CheckActivate(centre.X, centre.Y));
    // Nor main player 0 near it while its spawn point is far out of view.
    moveHero(hero, 1000.0f, 500.0f);
    // The hero is near for both checks; only the view's centre moves, so the second refusal comes
    // from the view alone.
    EXPECT_TRUE(cat->CheckActivate(centre.X, centre.Y));
    EXPECT_FALSE(cat->CheckActivate(centre.X + 3000.0f, centre.Y));
}

TEST_F(BombCatTest, ItThrowsTheBombFromItsPawAtStep8AtTheLaunchSpeedWhicheverWayItLooks)
{
    addHero(1000.0f, 500.0f);
    CBombCat* cat = makeCat(1000, 500);
    ASSERT_NE(cat, nullptr);
    cat->Activate();
    cat->SetFace2(false);
    EXPECT_TRUE(cat->m_visible);
    EXPECT_EQ(cat->m_curAnim, CBombCat::ANIM_CAT);
    // Step 8 starts after 16 ticks: the frame after the one that reached it
    // lets go of the bomb.
    int count = 0;
    // The limit of 100 ends the loop if the step is never reached; the count check after it then
    // fails.
    while (cat->m_curAFrame != CBombCat::THROW_AFRAME && count < 100) {
        EXPECT_FALSE(cat->m_pBomb->m_bActive) << "step " << cat->m_curAFrame;
        frame(*cat);
        ++count;
    }
    EXPECT_EQ(count, static_cast<int>(std::ceil(16 * TICK_MS / FRAME_MS)));
    // With no time passing, the bomb is seen exactly where it is let go, 80 px right of the cat
    // and 50 px above it, with its launch speed not yet changed by gravity.
    step(0);
    frame(*cat);
    CAttachActor& bomb = *cat->m_pBomb;
    ASSERT_TRUE(bomb.m_bActive);
    EXPECT_EQ(bomb.GetCurrentState(), CBombInitState::GetSingletonPtr());
    EXPECT_FLOAT_EQ(bomb.m_pos.X, 1080.0f);
    EXPECT_FLOAT_EQ(bomb.m_pos.Y, 450.0f);
    EXPECT_FLOAT_EQ(bomb.m_v.X, 100.0f) << "not mirrored";
    EXPECT_FLOAT_EQ(bomb.m_v.Y, -1000.0f);
    EXPECT_FLOAT_EQ(bomb.m_a.Y, 2200.0f);
    EXPECT_EQ(bomb.m_curAnim, CBombCat::ANIM_BOMB);
    EXPECT_TRUE(bomb.m_visible);
    EXPECT_TRUE(bomb.m_bCollide);
    EXPECT_EQ(bomb.m_autoAimMask, -1) << "every weapon may aim at the bomb in flight";

    // While step 8 shows, every frame throws it anew from the paw; then it
    // flies on.
    step(FRAME_MS);
    int held = 0;
    while (cat->m_curAFrame == CBombCat::THROW_AFRAME) {
        frame(*cat);
        EXPECT_NEAR(bomb.m_pos.X, 1080.0f + 100.0f * 0.02f, 0.01f);
        ++held;
    }
    // Makes sure the loop above saw the throw repeated, not just once.
    EXPECT_GE(held, 3);
    frames(*cat, 10);
    EXPECT_NEAR(bomb.m_pos.X, 1082.0f + 10 * 2.0f, 0.1f);
    // From 450 at -1000 px/s, about 0.22 s under 2200 px/s^2 brings it to roughly 285.
    EXPECT_LT(bomb.m_pos.Y, 300.0f);
}

TEST_F(BombCatTest, ItDucksAwayAfterItsThrowAndComesBackAfterItsIntervalToThrowAgain)
{
    addHero(1000.0f, 500.0f);
    CBombCat* cat = makeCat(1000, 500);
    ASSERT_NE(cat, nullptr);
    cat->Activate();
    // 12 steps of 2 ticks.
    const int shown = static_cast<int>(std::ceil(24 * TICK_MS / FRAME_MS));
    frames(*cat, shown);
    EXPECT_TRUE(cat->m_visible) << "the frame that ends the animation still shows it";
    frame(*cat);
    EXPECT_FALSE(cat->m_visible);
    EXPECT_EQ(cat->m_nThrowTimer, 0);

    cat->SetBombed();
    // 15000 ms away.
    frames(*cat, 749);
    EXPECT_FALSE(cat->m_visible);
    EXPECT_TRUE(cat->m_bBombed);
    frame(*cat);
    EXPECT_TRUE(cat->m_visible);
    EXPECT_FALSE(cat->m_bBombed) << "its coming back stops a bombardment";
    EXPECT_EQ(cat->m_curAnim, CBombCat::ANIM_CAT);
    EXPECT_FALSE(cat->HasEnded());

    // Moved far from the paw, so that the position checked below can only come from a new throw.
    cat->m_pBomb->SetPosition(0.0f, 0.0f, 0.0f);
    ASSERT_GT(runToThrow(*cat), 0) << "the bomb was still in play";
    EXPECT_NEAR(cat->m_pBomb->m_pos.X, 1082.0f, 0.01f) << "thrown anew from the paw";
}

TEST_F(BombCatTest, AThrowOnTheLastStepIsNotRepeatedWhileTheCatIsAway)
{
    ASpriteManager::GetSingleton()->RemoveAllASprites();
    // With 9 steps the throwing step is also the last, so the hidden cat goes on reporting it. The
    // step alone therefore cannot decide the throw, or the bomb would be put back at the paw in
    // every frame of the cat's absence.
    writeClassSprite(test::BOMB_CAT_SPRITE, test::bombCatSprite(9));
    addHero(1000.0f, 500.0f);
    CBombCat* cat = makeCat(1000, 500);
    ASSERT_NE(cat, nullptr);
    cat->Activate();
    ASSERT_GT(runToThrow(*cat), 0);
    while (cat->m_visible)
        frame(*cat);
    ASSERT_EQ(cat->m_curAFrame, CBombCat::THROW_AFRAME) << "an ended animation holds its last step";
    const float x = cat->m_pBomb->m_pos.X;
    frames(*cat, 20);
    // 20 frames at 100 px/s move it 40 px; a bomb thrown again would still be near 1082.
    EXPECT_NEAR(cat->m_pBomb->m_pos.X, x + 20 * 2.0f, 0.1f) << "the bomb flies on";
    // The manager outlives the test, so the short sprite is dropped for the next one to load its
    // own.
    ASpriteManager::GetSingleton()->RemoveAllASprites();
}

} // namespace
