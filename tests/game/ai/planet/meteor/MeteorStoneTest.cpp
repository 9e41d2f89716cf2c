// The shower's stones: which hurt a hero and how often, a shot shatters one
// where the whip does not, landed stones are harmless and big ones break.

#include "ai/hero/CWeaponInfo.h"

#include "game/ai/planet/meteor/MeteorTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

class MeteorStones : public test::MeteorTest
{
protected:
    // Stands in as the attacker when a stone is shot or whipped; he is never added to Heroes, the
    // list the falling stones are tried against.
    test::MechanismHero Hitter{5};
};

TEST_F(MeteorStones, MiddleAndBigStonesHurtTheHeroTheyHitOnceLittleOnesOnlyBounceOff)
{
    struct Case
    {
        int anim;
        int kind;
    };
    const Case cases[] = {
        {CMeteor::ANIM_LITTLE, -1},
        {CMeteor::ANIM_MIDDLE, ACTOR_ATTACK_ROCK_MEDIUM},
        {CMeteor::ANIM_BIG, ACTOR_ATTACK_ROCK_BIG},
    };
    EXPECT_EQ(ACTOR_ATTACK_ROCK_MEDIUM, 33);
    EXPECT_EQ(ACTOR_ATTACK_ROCK_BIG, 34);
    test::MechanismHero& first = Heroes.Add(Level, 0.0f, 220.0f);
    // A thousand pixels to the side of the stone, he shows that only the hero it touches is
    // attacked.
    test::MechanismHero& second = Heroes.Add(Level, 1000.0f, 220.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.anim);
        CMeteor* meteor = quiet();
        // At y 200 the 40 px stone box covers 180 to 220, so it meets the first hero, placed at
        // 220, in the very next frame.
        CAttachActor* stone = throwStone(*meteor, 0, c.anim, 0.0f, 200.0f);
        // Kept from before the frame, since the hit turns the sideways speed round in place.
        const float vx = stone->m_v.X;
        frame(*meteor);
        // The flag is set for a little stone too, although no attack comes of it: the bounce alone
        // uses up the hit.
        EXPECT_TRUE(meteor->m_stoneHit[0]);
        EXPECT_FLOAT_EQ(stone->m_v.X, -vx) << "it bounces back";
        EXPECT_FALSE(second.HasAttacker());
        if (c.kind < 0) {
            EXPECT_FALSE(first.HasAttacker());
        } else {
            ASSERT_TRUE(first.HasAttacker());
            EXPECT_EQ(first.GetAttackerInfo(0).kind, c.kind);
            EXPECT_EQ(first.GetAttackerInfo(0).damage, 100) << "his own damage of that kind";
            EXPECT_EQ(first.GetAttackerInfo(0).attacker, meteor) << "the shower hurts, not the stone";
        }
        // Still touching him, it has had its hit.
        stone->SetPosition(0.0f, 200.0f, 0.0f);
        // frame() forgets the attacks of the frame before, so an attacker found now could only
        // come from a second hit.
        frame(*meteor);
        EXPECT_FALSE(first.HasAttacker());
        // Each case gets a new shower, so no hit flag carries over into the next.
        Meteors.clear();
    }
}

TEST_F(MeteorStones, AShotShattersAStoneTheWhipLeavesItFlying)
{
    for (int kind : {WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA}) {
        CMeteor* meteor = quiet();
        CAttachActor* stone = throwStone(*meteor, 2, CMeteor::ANIM_MIDDLE, 0.0f, -100.0f);
        EXPECT_EQ(stone->m_autoAimMask, -1) << "every weapon aims at it";
        stone->AddAttacker(&Hitter, 1, kind);
        frame(*meteor);
        EXPECT_FALSE(meteor->m_stoneActive[2]) << kind;
        EXPECT_FALSE(stone->m_visible);
        EXPECT_EQ(stone->m_autoAimMask, 0);
        // quiet() empties Played for each shower, so the one crash belongs to this stone.
        EXPECT_EQ(played("SFX/CRASH2"), 1);
        Meteors.clear();
    }
    CMeteor* meteor = quiet();
    CAttachActor* stone = throwStone(*meteor, 2, CMeteor::ANIM_BIG, 0.0f, -100.0f);
    stone->AddAttacker(&Hitter, 1, WORM_ATTACK_WHIP);
    frame(*meteor);
    EXPECT_TRUE(meteor->m_stoneActive[2]);
    EXPECT_TRUE(stone->m_visible);
    EXPECT_GT(stone->m_pos.Y, -100.0f) << "it flies on";

    // The aim mask is settled as the stone is thrown, so it can be read before a frame has run.
    CAttachActor* little = throwStone(*meteor, 4, CMeteor::ANIM_LITTLE, 0.0f, -100.0f);
    EXPECT_EQ(little->m_autoAimMask, 0) << "nothing aims at a little stone";
}

TEST_F(MeteorStones, ALandedBigStoneBreaksWhereItLiesAndIsReleasedOnceBroken)
{
    CMeteor* meteor = quiet();
    CAttachActor* big = throwStone(*meteor, 0, CMeteor::ANIM_BIG, 0.0f, 200.0f);
    CAttachActor* middle = throwStone(*meteor, 1, CMeteor::ANIM_MIDDLE, 300.0f, 200.0f);
    // Landing is set by hand. Both stones land in the same frame, so the single bonk below shows
    // that the second landing stayed silent.
    big->m_bOnGround = true;
    middle->m_bOnGround = true;
    frame(*meteor);
    EXPECT_EQ(played("SFX/BONK8"), 1) << "the first of five landings bonks";
    EXPECT_EQ(big->m_curAnim, CMeteor::ANIM_BREAK);
    EXPECT_FLOAT_EQ(big->m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(big->m_v.Y, 0.0f);
    EXPECT_FALSE(big->m_bCollide);
    EXPECT_EQ(big->m_autoAimMask, 0);
    EXPECT_EQ(middle->m_curAnim, CMeteor::ANIM_MIDDLE) << "a middle stone falls on";
    EXPECT_EQ(middle->m_autoAimMask, 0);
    // Landing sets the same flag as a hit that has been dealt.
    EXPECT_TRUE(meteor->m_stoneHit[0]);
    EXPECT_TRUE(meteor->m_stoneHit[1]);

    // A hero under the breaking stone is not hurt by it.
    test::MechanismHero& hero = Heroes.Add(Level, 0.0f, 220.0f);
    int ms = 0;
    // The limit of 2000 ms ends the loop should the slot never be freed; the check after it then
    // fails.
    while (meteor->m_stoneActive[0] && ms < 2000) {
        frame(*meteor);
        ms += FRAME_MS;
        EXPECT_FALSE(hero.HasAttacker());
    }
    EXPECT_FALSE(meteor->m_stoneActive[0]) << "released when its break has ended";
    EXPECT_FALSE(big->m_visible);
    // Time is counted in frames of 10 ms, so a release up to 20 ms away from the end of the break
    // is accepted.
    EXPECT_NEAR(static_cast<float>(ms), big->GetCurrentAnimationTotalTime(), 2.0f * FRAME_MS);
}

TEST_F(MeteorStones, AStoneThatCannotBeLoadedLeavesTheShowerOut)
{
    // The sprite has to be gone before LoadRes() looks for it. makeMeteor() does not fit here, as
    // it expects the loading to succeed.
    std::remove(Dir.path(test::METEOR_SPRITE).c_str());
    g_bForceRefreshLua = true;
    std::unique_ptr<CMeteor> meteor(new CMeteor());
    g_bForceRefreshLua = false;
    EXPECT_FALSE(meteor->LoadRes());
}

} // namespace
