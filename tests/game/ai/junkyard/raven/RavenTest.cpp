/*
 * Covers a raven's life around its attacks: what the constructor sets up, how tuning and hit
 * points are read from the script, how its sprites load, and when it is activated or put away. The
 * script's table must be changed before a raven is built to have an effect, because the first
 * raven's constructor reads it and sizes the feather arrays by it. Loading is a later step that
 * gives the feathers their animation and can fail. Several tests first put a wrong value in place,
 * so that a check cannot pass on a leftover.
 */
#include "ai/junkyard/raven/CRaven.h"

#include "ai/junkyard/raven/CRavenStateInit.h"
#include "ai/junkyard/raven/CRavenStateNormal.h"

#include "game/ai/junkyard/raven/RavenTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using test::TaggedActor;

// An empty fixture: helpers and world come from RavenTest.
class Raven : public test::RavenTest
{
};

TEST_F(Raven, IsBuiltAliveWithItsFeathersAndItsRecordsPermissionToPeck)
{
    const struct
    {
        // Only 0 withholds the permission; -1 and 7 count as a yes just like 1.
        short field;
        bool canPeck;
    } cases[] = {{1, true}, {0, false}, {-1, true}, {7, true}};
    for (const auto& c : cases) {
        CRaven* raven = makeRaven(100.0f, 200.0f, c.field);
        EXPECT_EQ(raven->m_bCanPeck, c.canPeck) << c.field;
        EXPECT_EQ(raven->GetType(), TQ_MESSAGE_TAG_RAVEN);
        EXPECT_EQ(CRaven::CastPointer(raven), raven);
        EXPECT_FALSE(raven->m_bDead);
        EXPECT_TRUE(raven->m_bCanBounce);
        EXPECT_TRUE(raven->m_playing);
        EXPECT_TRUE(raven->HasCollision());
        EXPECT_EQ(raven->m_timer, Timer);
        EXPECT_EQ(raven->m_featherCount, 0);
        // The feathers are spread over parallel arrays with one index, so each must have the same
        // length.
        ASSERT_EQ(raven->m_feathers.size(), 20u);
        EXPECT_EQ(raven->m_featherDir.size(), 20u);
        EXPECT_EQ(raven->m_featherOrigin.size(), 20u);
        EXPECT_EQ(raven->m_featherTime.size(), 20u);
        EXPECT_EQ(raven->m_featherRedirectTime.size(), 20u);
        EXPECT_EQ(raven->m_featherSpeed.size(), 20u);
        EXPECT_EQ(raven->m_featherAngle.size(), 20u);
        EXPECT_EQ(raven->m_featherSpin.size(), 20u);
        EXPECT_EQ(raven->m_featherDir.get_granularity(), 1u);
        for (vuz::u32 i = 0; i < 20; ++i) {
            EXPECT_EQ(raven->m_featherOrigin[i], vuz::core::position2d<float>(0.0f, 0.0f)) << "never launched";
            EXPECT_EQ(raven->m_featherSpeed[i], 0.0f);
            EXPECT_EQ(raven->m_featherRedirectTime[i], 0.0f);
        }
    }
}

TEST_F(Raven, AnotherActorsMachineIsNoRaven)
{
    // This style runs the test program anew for each death test instead of only forking, which is
    // more reliable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // The text is a pattern that the dying process's error output must match.
    EXPECT_DEATH(CRaven::CastPointer(&dog), "false");
    EXPECT_DEATH(CRaven::CastPointer(nullptr), "false");
}

TEST_F(Raven, TheTuningIsReadOncePerClassAndTheHitPointsOnEveryConstruction)
{
    // Neither key is in the table. The 5 must turn into 0, which shows that a missing key
    // overwrites the old value.
    RAVEN_TARGET_OFFSET_X = 5.0f;
    RAVEN_STOP_SWOOP_DOWN_MIN_TIME = 5.0f;
    lua("RAVEN.FEATHER_NUM = 7; RAVEN.RAVEN_FLY_SPEED_X = 310.5");
    CRaven* first = makeRaven(0.0f, 0.0f);
    EXPECT_EQ(first->m_feathers.size(), 7u) << "the first raven already has the script's feather count";
    EXPECT_EQ(first->m_featherSpin.size(), 7u);
    EXPECT_FLOAT_EQ(RAVEN_FLY_SPEED_X, 310.5f);
    EXPECT_EQ(RAVEN_TARGET_OFFSET_X, 0.0f) << "a key the table lacks reads as 0";
    EXPECT_EQ(RAVEN_STOP_SWOOP_DOWN_MIN_TIME, 0.0f);
    // 90 x 0.5 = 45, the number of hit points the other raven tests count from.
    EXPECT_EQ(first->GetMaxHP(), 45) << "CROW 90 on easy (0.5)";
    EXPECT_EQ(first->GetHP(), 45);

    lua("RAVEN.FEATHER_NUM = 3; RAVEN.RAVEN_FLY_SPEED_X = 999; MAXHP.CROW = 200");
    Level->Difficulty = 2;
    // Only the constructor runs here, so the 300 hit points below are its work and not that of
    // loading.
    Ravens.emplace_back(new CRaven());
    CRaven* second = Ravens.back().get();
    EXPECT_FLOAT_EQ(RAVEN_FLY_SPEED_X, 310.5f) << "the table is read by the first raven only";
    EXPECT_EQ(second->m_feathers.size(), 7u);
    EXPECT_EQ(second->GetMaxHP(), 300) << "the hit points are read for every raven: 200 on hard (1.5)";
    EXPECT_EQ(second->GetHP(), 300);
}

TEST_F(Raven, EachFeatherShowsTheFeatherAnimationOfTheRavensSprite)
{
    CRaven* raven = makeRaven(0.0f, 0.0f);
    ASSERT_NE(raven->m_pSprite, nullptr);
    for (const AnimObject2D& feather : raven->m_feathers) {
        // Comparing the pointers proves that a feather holds the raven's own sprite and not an
        // equal copy.
        EXPECT_EQ(feather.m_pSprite, raven->m_pSprite) << "one sprite, shared by name";
        EXPECT_EQ(feather.m_curAnim, 10);
        EXPECT_LT(feather.m_loops, 0) << "endless";
        EXPECT_TRUE(feather.m_playing);
    }
}

TEST_F(Raven, AFeatherSpriteThatFailsFailsTheLoading)
{
    // The class's own sprite comes from another file here, so that only the
    // feathers miss theirs: first a sprite without the feather animation,
    // then none at all.
    writeClassSprite("data/2d/lv_scrapvale/dog.bsprite", test::birdSprite());
    contentgen::SpriteData fewer = test::birdSprite();
    // Ten animations are numbered 0 to 9, so the feathers' animation 10 is missing.
    fewer.Anims.resize(10);
    writeClassSprite(CRaven::SPRITE, fewer);
    // The pass with the file present has to come first, as the other one deletes it.
    for (bool present : {true, false}) {
        // Sprites are shared by name, so one loaded earlier would hide the change to the file.
        ASpriteManager::GetSingleton()->RemoveAllASprites();
        if (!present) {
            ASSERT_EQ(std::remove(CRaven::SPRITE), 0);
        }
        Ravens.emplace_back(new CRaven());
        CRaven* raven = Ravens.back().get();
        raven->m_classId = 13;
        EXPECT_FALSE(raven->LoadRes()) << present;
    }
}

TEST_F(Raven, ActivationStartsStillFacingLeftAndAimedAtThenChases)
{
    // The hero is far to the right, yet activation leaves the raven facing left; it turns only
    // once it chases.
    boxHero(2000.0f, 1000.0f);
    CRaven* raven = makeRaven(1000.0f, 1000.0f);
    // Cleared so that the -1 below can come only from Activate().
    raven->m_autoAimMask = 0;
    raven->Activate();
    EXPECT_EQ(raven->GetCurrentState(), CRavenStateInit::GetSingletonPtr());
    EXPECT_FALSE(raven->IsFace2Right());
    EXPECT_EQ(raven->m_autoAimMask, -1);
    EXPECT_EQ(raven->m_pos, vuz::core::vector3df(1000.0f, 1000.0f, 0.0f));

    raven->Update();
    EXPECT_EQ(raven->GetCurrentState(), CRavenStateNormal::GetSingletonPtr());
    EXPECT_EQ(raven->m_curAnim, 2);

    raven->ResetActorState();
    EXPECT_EQ(raven->GetCurrentState(), CRavenStateInit::GetSingletonPtr());
}

TEST_F(Raven, DeactivatesOnlyFarFromTheCameraCentreRemovedOrNot)
{
    const struct
    {
        // The limits themselves still count as near. Sideways it is 2460 px either way; with the
        // camera above the raven it is 5400, with the camera below only 2700.
        float cx, cy;
        bool out;
    } cases[] = {
        {1000.0f + 2460.0f, 1000.0f, false}, {1000.0f + 2461.0f, 1000.0f, true},
        {1000.0f - 2460.0f, 1000.0f, false}, {1000.0f - 2461.0f, 1000.0f, true},
        {1000.0f, 1000.0f - 5400.0f, false}, {1000.0f, 1000.0f - 5401.0f, true},
        {1000.0f, 1000.0f + 2700.0f, false}, {1000.0f, 1000.0f + 2701.0f, true},
    };
    CRaven* raven = makeRaven(1000.0f, 1000.0f);
    raven->Activate();
    // Being removed must not shorten the distance, or a dead raven would vanish in the middle of
    // its fall.
    for (bool removed : {false, true}) {
        raven->m_bRemoved = removed;
        for (const auto& c : cases)
            EXPECT_EQ(raven->CheckInActivate(c.cx, c.cy), c.out) << c.cx << ", " << c.cy << ", removed " << removed;
    }
}

} // namespace
