/*
 * Tests the bomb's init state on one pooled actor: drop() starts it from its owner's position,
 * frames run its fuse on the game clock, and the explosion is read from the attacks dealt, the
 * effect requested and the sound played. The blast reaches 200 px and is set off by the fuse or by
 * a hit. Attacks are forgotten when the next frame begins, so the tests read them right after the
 * one that explodes.
 */
#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/CEffect.h"
#include "ai/lab/egg/CChickenBombInitState.h"
#include "ai/lab/egg/EggWeaponTuning.h"

#include "game/ai/lab/egg/EggTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::EggHero;

const float OWNER_X = 1000.0f;
const float OWNER_Y = 500.0f;

// The bomb hangs at (1050, 600).
const float BX = OWNER_X + 50.0f;
const float BY = OWNER_Y + 100.0f;

class ChickenBomb : public test::EggTest
{
protected:
    void SetUp() override
    {
        EggTest::SetUp();
        Owner.SetPosition(OWNER_X, OWNER_Y, 0.0f);
        Bomb = CAttachActorManager::GetSingleton()->CreateAttachActor();
        ASSERT_TRUE(Bomb->Load(test::CHICKEN_BOMB_SPRITE, true));
        Bomb->m_owner = &Owner;
    }

    // Dropped where the owner is, as the fly chicken drops it.
    void drop()
    {
        // The spawn point is set before the state starts, and the sounds are cleared last, so
        // played() counts what comes after the drop.
        Bomb->m_spawnPos = vuz::core::vector2df(Owner.m_pos.X, Owner.m_pos.Y);
        Bomb->Activate();
        Bomb->ChangeState(CChickenBombInitState::GetSingletonPtr());
        Played.clear();
    }

    // frame() forgets the heroes' attacks but not the owner's, so those are cleaned here first;
    // what the owner holds afterwards comes from this one frame.
    void frameOwner()
    {
        Owner.CleanAttackerInfo();
        frame(*Bomb);
    }

    test::TaggedActor Owner{TQ_MESSAGE_TAG_FLY_CHICKEN};
    CAttachActor* Bomb = nullptr;
};

TEST_F(ChickenBomb, ItHangsBelowAndRightOfItsOwnerWhicheverWayTheOwnerLooks)
{
    // Both passes drop the same actor, so the second also shows that a new start sets its clock
    // back to 0.
    for (bool looksLeft : {true, false}) {
        Owner.SetFace2(looksLeft);
        drop();
        EXPECT_FLOAT_EQ(Bomb->m_pos.X, BX);
        EXPECT_FLOAT_EQ(Bomb->m_pos.Y, BY);
        EXPECT_EQ(Bomb->m_curAnim, CChickenBombInitState::ANIM_BOMB);
        EXPECT_EQ(Bomb->m_time, 0u);
        frame(*Bomb);
        EXPECT_FLOAT_EQ(Bomb->m_pos.X, BX);
        EXPECT_FLOAT_EQ(Bomb->m_pos.Y, BY);
    }
}

TEST_F(ChickenBomb, AfterItsFuseItHurtsEveryHeroWithinRangeActiveOrNotAndItsOwner)
{
    EggHero& onIt = hero(BX, BY);
    // 120 px across and 160 down make exactly 200 px, still hurt; the next hero, at 201 px, is
    // spared.
    EggHero& atRange = hero(BX + 120.0f, BY + 160.0f);
    EggHero& beyond = hero(BX - 201.0f, BY);
    EggHero& resting = hero(BX, BY - 150.0f);
    resting.m_bActive = false;
    drop();
    // 75 frames, t from 0 to 1480: at 1500 ms the bomb is still there, and the frame after the
    // loop, to 1520 ms, explodes it.
    for (unsigned t = 0; t < 1500; t += FRAME_MS) {
        frameOwner();
        ASSERT_TRUE(Bomb->m_bActive) << t;
    }
    frameOwner();

    EXPECT_FALSE(Bomb->m_bActive);
    // The fly chicken drops the same bomb again.
    EXPECT_FALSE(Bomb->m_bRemoved);
    for (EggHero* h : {&onIt, &atRange, &resting}) {
        ASSERT_EQ(h->Hits.size(), 1u);
        EXPECT_EQ(h->Hits[0].attacker, Bomb);
        EXPECT_EQ(h->Hits[0].damage, 100 + 31);
        EXPECT_EQ(h->Hits[0].kind, 31);
    }
    EXPECT_TRUE(beyond.Hits.empty());
    // The owner, 112 px away, suffers what the first hero would, as a plain attack.
    const AttackerInfo& blast = Owner.GetAttackerInfo(0);
    EXPECT_EQ(blast.attacker, Bomb);
    EXPECT_EQ(blast.damage, 100 + 31);
    EXPECT_EQ(blast.kind, 2);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_DIE), 1u);
    EXPECT_EQ(played("SFX/EXPLOSION"), 1);
}

TEST_F(ChickenBomb, AHitExplodesItAtOnceAndAnOwnerOutOfRangeIsSpared)
{
    hero(OWNER_X - 2000.0f, OWNER_Y);
    drop();
    frameOwner();
    Owner.SetPosition(BX + 250.0f, BY, 0.0f);
    // The hit is stored on the bomb, whose attacks frameOwner() leaves alone, so it is still there
    // when the bomb updates.
    Bomb->AddAttacker(&Owner, 10, 0);
    frameOwner();
    EXPECT_FALSE(Bomb->m_bActive);
    EXPECT_FALSE(Owner.HasAttacker());
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_DIE), 1u);
}

TEST_F(ChickenBomb, WithoutHeroesOrOwnerItStillExplodes)
{
    drop();
    Bomb->m_owner = nullptr;
    for (unsigned t = 0; t <= 1500; t += FRAME_MS)
        frame(*Bomb);
    EXPECT_FALSE(Bomb->m_bActive);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_DIE), 1u);
}

} // namespace
