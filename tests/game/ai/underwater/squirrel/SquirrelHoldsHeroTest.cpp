// The squirrel with the real hero: his states answer its grab, take its
// slams and its throw.

#include "ai/framework/CMessagePool.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/squirrel/CSquirrelAttack.h"
#include "ai/underwater/squirrel/CSquirrelWait.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/TrackTestSupport.h"
#include "game/ai/hero/HeroStateTestSupport.h"
#include "game/ai/underwater/squirrel/SquirrelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The hero waiting at (500, 500) as a main player, and a squirrel on the
// same spot.
class SquirrelHoldsHero : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        lua_tinker::dostring(L, test::SQUIRREL_SCRIPT);
        write(test::SQUIRREL_SPRITE, test::spriteBytes(test::boxAnimationsSprite("red_monster.bmp", 6, test::SQUIRREL_BOX, 2, 4)));
        Level.Players = {Hero.get()};
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        Squirrel.reset(new CSquirrel());
        ASSERT_TRUE(Squirrel->Load(test::SQUIRREL_SPRITE, false));
        Squirrel->m_spawnPos = vuz::core::vector2df(500.0f, 500.0f);
        Squirrel->Activate();
    }

    void TearDown() override
    {
        Squirrel.reset();
        HeroStateTest::TearDown();
    }

    // The squirrel's update, then the hero's, over one frame; the pose of a
    // slam the hero got in it, or 0.
    int frame()
    {
        Timer->SetIntervalTime(FRAME_MS);
        Squirrel->Update();
        const TQ_MESSAGE_PACK* slam = Hero->m_msgPool->GetMsg(0, TQ_MESSAGE_TAG_SQUIRREL, CSquirrel::SUB_SLAM);
        const int pose = slam ? slam->param2 : 0;
        step();
        return pose;
    }

    std::unique_ptr<CSquirrel> Squirrel;
};

TEST_F(SquirrelHoldsHero, TheHeroIsSlammedFourTimesInOnePoseOnceInTheOtherThenThrownAndFree)
{
    frame();
    ASSERT_EQ(state(), CWormStateBindHurt::GetSingletonPtr()) << "he takes the grab";
    EXPECT_EQ(Hero->m_boundActor, Squirrel.get());
    frame();
    ASSERT_EQ(Squirrel->GetCurrentState(), CSquirrelAttack::GetSingletonPtr()) << "it has his answer";

    // Each slam's pose, and the hero's animation after it; the first slam
    // came with the answer.
    std::vector<int> poses{1};
    std::vector<int> anims{Hero->m_curAnim};
    for (int i = 0; i < 500 && Squirrel->GetCurrentState() == CSquirrelAttack::GetSingletonPtr(); ++i) {
        if (const int pose = frame()) {
            poses.push_back(pose);
            anims.push_back(Hero->m_curAnim);
        }
        // Kept: the squirrel's grabs are ignored while it slams.
        EXPECT_EQ(state(), CWormStateBindHurt::GetSingletonPtr());
    }
    EXPECT_EQ(poses, (std::vector<int>{1, 1, 1, 1, 2}));
    EXPECT_EQ(anims, (std::vector<int>{74, 74, 74, 74, 77}));

    // Thrown: punched out, his holder forgotten, and free once he has flown.
    EXPECT_EQ(Squirrel->GetCurrentState(), CSquirrelWait::GetSingletonPtr());
    EXPECT_EQ(Squirrel->m_boundActor, nullptr);
    EXPECT_EQ(Hero->m_boundActor, nullptr);
    EXPECT_EQ(Hero->m_curAnim, 76);
    for (int i = 0; i < 50 && state() == CWormStateBindHurt::GetSingletonPtr(); ++i)
        step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
}

TEST_F(SquirrelHoldsHero, AHeroWhoDiesInItsClawsIsLetGoWithoutAThrow)
{
    frame();
    frame();
    ASSERT_EQ(Squirrel->GetCurrentState(), CSquirrelAttack::GetSingletonPtr());
    Hero->SetHP(0);
    frame();
    EXPECT_EQ(Squirrel->GetCurrentState(), CSquirrelWait::GetSingletonPtr());
    EXPECT_FALSE(Squirrel->m_bAttacking);
    EXPECT_EQ(Squirrel->m_boundActor, nullptr);
    EXPECT_EQ(Hero->m_msgPool->GetMsg(0, TQ_MESSAGE_TAG_SQUIRREL, CSquirrel::SUB_THROW), nullptr);
}

} // namespace
