// The wheel with the walking hero: the hero's own hang predicate, StartHand
// and StopHand talk to the real wheel on the level's line physics.

#include "WheelTestSupport.h"

#include "ai/hero/states/CWormStateHang.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/junkyard/wheel/CWheelStateDrop.h"

#include "game/ai/hero/HeroStateTestSupport.h"

namespace {

class WheelWithHero : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        lua_tinker::dostring(L, test::kWheelScript);
        write(test::PULLEY_SPRITE, test::spriteBytes(test::pulleySprite()));
        Level.Centre = vuz::core::vector2df(500.0f, 500.0f);
        Level.Players = {Hero.get()};
        // A rolling line, and the wheel hanging 24 px below it.
        Line2DInfo* line = Level.Lines.CreateLine(8);
        Level.Lines.AddPoint(300.0f, 400.0f, 0, line);
        Level.Lines.AddPoint(700.0f, 400.0f, 1, line);
        Level.Lines.AddLine(line);
        g_bForceRefreshLua = true;
        Wheel.reset(new CWheel());
        g_bForceRefreshLua = false;
        std::vector<short> fields(CActor::RECORD_FIELD_COUNT, -1);
        fields[CActor::RECORD_CLASS_ID] = CWheel::CLASS_ID;
        fields[CActor::RECORD_POSX] = 500;
        fields[CActor::RECORD_POSY] = 424;
        ASSERT_TRUE(Wheel->Init(fields.data()));
        Wheel->Activate();
    }

    void TearDown() override
    {
        Wheel->InActivate();
        Wheel.reset();
        HeroStateTest::TearDown();
    }

    // A frame as the level runs it: lines, the wheel, then the hero.
    void frame()
    {
        Level.Lines.Update();
        Wheel->Update();
        step();
    }

    // The hero in the air with its hand point (12 px above its feet) at
    // (x, y), moving at vy.
    void inTheAir(float x, float y, float vy)
    {
        Hero->m_bCanStand = false;
        Hero->ChangeState(CWormStateJump::GetSingletonPtr());
        Hero->SetPosition(x, y + 12.0f, 0.0f);
        Hero->SetV(0.0f, vy);
    }

    std::unique_ptr<CWheel> Wheel;
};

TEST_F(WheelWithHero, AFallingHeroTakesHoldIsCarriedAndFallsWhenTheWheelRunsOffItsLine)
{
    // Rising through the grab box: offered, not caught.
    inTheAir(505.0f, 430.0f, -100.0f);
    frame();
    EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());
    EXPECT_FALSE(Wheel->m_bIsHanded);

    inTheAir(505.0f, 430.0f, 200.0f);
    frame();
    ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
    EXPECT_EQ(Hero->m_boundActor, Wheel.get());
    frame();
    EXPECT_TRUE(Wheel->m_bIsHanded) << "the hang start is heard in the next frame";
    EXPECT_EQ(Wheel->m_boundActor, Hero.get());

    // Carried along, its hand on the wheel.
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_GT(Wheel->m_pos.X, 500.0f);
    EXPECT_FLOAT_EQ(Hero->m_pos.X, Wheel->m_pos.X);
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, Wheel->m_pos.Y + 12.0f);
    EXPECT_EQ(state(), CWormStateHang::GetSingletonPtr());

    // Off the end of the line the wheel falls and the hero with it.
    for (int i = 0; i < 400 && Wheel->GetCurrentState() != CWheelStateDrop::GetSingletonPtr(); ++i)
        frame();
    ASSERT_EQ(Wheel->GetCurrentState(), CWheelStateDrop::GetSingletonPtr());
    EXPECT_NE(state(), CWormStateHang::GetSingletonPtr());
    EXPECT_FALSE(Hero->m_bHanging);
    EXPECT_EQ(Hero->m_boundActor, nullptr);
    EXPECT_FALSE(Wheel->m_bIsHanded);
}

TEST_F(WheelWithHero, TheJumpKeyLetsGoAndTheHeroIsNotCaughtAgainUntilItsHandLeftTheBox)
{
    inTheAir(500.0f, 424.0f, 200.0f);
    frame();
    ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
    frame();
    ASSERT_TRUE(Wheel->m_bIsHanded);

    press(GAME_KEY_JUMP);
    frame();
    release(GAME_KEY_JUMP);
    EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());
    frame();
    EXPECT_FALSE(Wheel->m_bIsHanded);
    EXPECT_EQ(Wheel->m_boundActor, nullptr);

    // Falling back through the box at once: no offer, no hold.
    inTheAir(Wheel->m_pos.X, Wheel->m_pos.Y, 200.0f);
    frame();
    EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());
}

} // namespace
