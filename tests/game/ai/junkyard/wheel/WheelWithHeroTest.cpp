// The wheel with the walking hero: the hero's own hang predicate, StartHand
// and StopHand talk to the real wheel on the level's line physics, and the
// hero's shots from a wheel on a push line push it.

#include "WheelTestSupport.h"

#include "ai/hero/states/CWormStateHang.h"
#include "ai/hero/states/CWormStateJump.h"
#include "ai/hero/states/CWormStateShoot.h"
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
        // The line, and the wheel hanging 24 px below it.
        Line2DInfo* line = Level.Lines.CreateLine(lineType());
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
        // A hero still hanging lets go of the wheel while it is there.
        Hero->InActivate();
        Wheel->InActivate();
        Wheel.reset();
        HeroStateTest::TearDown();
    }

    virtual int lineType() const { return CWheel::LINE_ROLLING; }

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

    // The hero falling onto the waiting wheel takes hold, and the wheel
    // hears it in the next frame.
    void hangFromTheWheel()
    {
        inTheAir(500.0f, 424.0f, 200.0f);
        frame();
        ASSERT_EQ(state(), CWormStateHang::GetSingletonPtr());
        frame();
        ASSERT_TRUE(Wheel->m_bIsHanded);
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
    hangFromTheWheel();
    ASSERT_FALSE(HasFatalFailure());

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

// The wheel on a push line, which moves only when the hero pushes it.
class WheelOnAPushLine : public WheelWithHero
{
protected:
    int lineType() const override { return CWheel::LINE_PUSH; }
};

TEST_F(WheelOnAPushLine, AHangingHerosShotPushesThePulleyAgainstTheShotAndItBrakesToAStop)
{
    hangFromTheWheel();
    ASSERT_FALSE(HasFatalFailure());

    // One burst after another from the same wheel.
    const struct
    {
        const char* name;
        int aimKey;
        // The way the wheel travels: against the shot; a shot straight up
        // pushes nothing.
        float travel;
    } shots[] = {{"to the left", GAME_KEY_LEFT, 1.0f},
                 {"to the right", GAME_KEY_RIGHT, -1.0f},
                 {"straight up", GAME_KEY_UP, 0.0f}};
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        const float start = Wheel->m_pos.X;
        press(shot.aimKey);
        press(GAME_KEY_SHOOT);
        for (int i = 0; i < 10; ++i)
            frame();
        ASSERT_EQ(state(), CWormStateShoot::GetSingletonPtr());
        EXPECT_EQ(Wheel->m_speed, shot.travel * CWheel::WHEEL_SPEED_X) << "each push sets the speed outright";
        const float pushed = Wheel->m_pos.X;
        EXPECT_EQ(pushed > start + 20.0f, shot.travel > 0.0f) << start << " to " << pushed;
        EXPECT_EQ(pushed < start - 20.0f, shot.travel < 0.0f) << start << " to " << pushed;
        EXPECT_FLOAT_EQ(Hero->m_pos.X, Wheel->m_pos.X) << "his hand goes with the wheel";

        // The trigger let go: the wheel brakes to a stop and stays there,
        // the hero hanging from it again.
        release(GAME_KEY_SHOOT);
        release(shot.aimKey);
        for (int i = 0; i < 60; ++i)
            frame();
        EXPECT_EQ(Wheel->m_speed, 0.0f);
        const float stopped = Wheel->m_pos.X;
        if (shot.travel != 0.0f) {
            EXPECT_GT((stopped - pushed) * shot.travel, 10.0f) << "it rolls on while braking";
        }
        frame();
        EXPECT_EQ(Wheel->m_pos.X, stopped) << "and never back";
        EXPECT_EQ(state(), CWormStateHang::GetSingletonPtr());
        EXPECT_TRUE(Wheel->m_bIsHanded);
        EXPECT_EQ(Hero->m_boundActor, Wheel.get());
        EXPECT_FLOAT_EQ(Hero->m_pos.X, Wheel->m_pos.X);
    }
}

} // namespace
