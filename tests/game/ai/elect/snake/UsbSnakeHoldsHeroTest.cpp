// The USB snake with the real hero: its grab puts him in his held state, its
// release 2 s later lets him go hurt, and a perch killed meanwhile lets him
// go unhurt.

#include "ai/elect/snake/CUsbSnakeFall.h"
#include "ai/elect/snake/CUsbSnakeFall_Group.h"
#include "ai/elect/snake/CUsbSnakeLeave.h"
#include "ai/elect/snake/CUsbSnakeMove.h"
#include "ai/elect/snake/CUsbSnakeWrap.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/hero/states/CWormStateBindHurt.h"
#include "ai/hero/states/CWormStateWait.h"
#include "common/base/SafeDelete.h"

#include "game/ai/elect/snake/UsbSnakeTestSupport.h"
#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

namespace {

const int ANIM_HELD = 72;

// The hero waiting at (500, 500) as the main player, and a perch above him
// whose snake has just landed on him.
class UsbSnakeHoldsHero : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        lua_tinker::dostring(L, test::SNAKE_SCRIPT);
        write("data/2d/lv_elect/usbsnake.bsprite", test::spriteBytes(test::snakeSprite()));
        vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {64, 64});
        ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/lv_elect/snake.bmp"));
        image->drop();
        Level.Players = {Hero.get()};
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());

        std::vector<short> fields(CActor::RECORD_FIELD_COUNT, -1);
        fields[CActor::RECORD_CLASS_ID] = CUsbSnake::CLASS_ID;
        fields[CActor::RECORD_POSX] = 500;
        fields[CActor::RECORD_POSY] = 500;
        fields[CActor::RECORD_FRAME_ID] = 0;
        Perch = test::makeSnake(fields);
        ASSERT_TRUE(Perch);
        Perch->InitActorColBox();
        Perch->Activate();
        // The level brings the snake into play as it drops.
        Perch->m_pSnake->InitActorColBox();
        Perch->m_pSnake->Activate();
        Perch->DropSnake();
        Perch->ChangeState(CUsbSnakeFall_Group::GetSingletonPtr());
        Perch->m_pSnake->m_bOnGround = true;
    }

    void TearDown() override
    {
        Perch.reset();
        SAFE_DELETE(CAttachActorManager::Instance());
        HeroStateTest::TearDown();
    }

    // The perch (and its snake), then the hero, over one frame.
    void frame()
    {
        Timer->SetIntervalTime(FRAME_MS);
        Perch->Update();
        step();
    }

    CState* snakeState() const { return Perch->m_pSnake->GetCurrentState(); }

    std::unique_ptr<CUsbSnake> Perch;
};

TEST_F(UsbSnakeHoldsHero, TheGrabWrapsHimAndTheRelease2000MsLaterLetsHimGoHurtBy20)
{
    frame();
    ASSERT_EQ(snakeState(), CUsbSnakeMove::GetSingletonPtr());
    ASSERT_EQ(state(), CWormStateBindHurt::GetSingletonPtr()) << "he takes the grab";
    EXPECT_EQ(Hero->m_boundActor, Perch->m_pSnake);
    EXPECT_EQ(Hero->m_curAnim, ANIM_HELD);
    EXPECT_EQ(Perch->m_pSnake->m_boundActor, Hero.get()) << "his answer reached the snake";

    frame();
    ASSERT_EQ(snakeState(), CUsbSnakeWrap::GetSingletonPtr());
    const unsigned wrapped = Timer->GetCurrentTime();
    int frames = 0;
    while (state() == CWormStateBindHurt::GetSingletonPtr() && frames < 500) {
        EXPECT_EQ(Hero->m_curAnim, ANIM_HELD);
        EXPECT_EQ(Hero->m_pendingDamage, 0);
        frame();
        ++frames;
    }
    EXPECT_EQ(Timer->GetCurrentTime() - wrapped, 2000u);
    EXPECT_NE(state(), CWormStateBindHurt::GetSingletonPtr());
    EXPECT_EQ(Hero->m_boundActor, nullptr);
    EXPECT_EQ(Hero->m_pendingDamage, 20) << "the hurt his next update takes";
    EXPECT_EQ(snakeState(), CUsbSnakeLeave::GetSingletonPtr());

    // Standing under the perch, he makes it drop the snake again at once.
    frame();
    EXPECT_EQ(snakeState(), CUsbSnakeFall::GetSingletonPtr());
    EXPECT_EQ(Perch->GetCurrentState(), CUsbSnakeFall_Group::GetSingletonPtr());
}

TEST_F(UsbSnakeHoldsHero, APerchKilledWhileHeHangsInTheCoilsLetsHimGoUnhurt)
{
    frame();
    frame();
    ASSERT_EQ(snakeState(), CUsbSnakeWrap::GetSingletonPtr());
    ASSERT_EQ(state(), CWormStateBindHurt::GetSingletonPtr());
    test::TaggedActor attacker;
    Perch->AddAttacker(&attacker, 1000, 0);
    frame();
    EXPECT_TRUE(Perch->m_bRemoved);
    EXPECT_NE(state(), CWormStateBindHurt::GetSingletonPtr()) << "free at once";
    EXPECT_EQ(Hero->m_boundActor, nullptr);
    EXPECT_EQ(Hero->m_pendingDamage, 0);
}

} // namespace
