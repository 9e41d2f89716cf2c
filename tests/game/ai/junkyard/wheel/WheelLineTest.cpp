// The wheel on the level's lines: rolling by itself, pushed by the hero's
// shots, and falling off the end of its line.

#include "WheelTestSupport.h"

#include "ai/junkyard/wheel/CWheelStateDrop.h"
#include "ai/junkyard/wheel/CWheelStateWait.h"

#include <cmath>

namespace {

using test::HandHero;
using test::KEY_OFFSET;
using test::WheelTest;

// The line's y at x on the segment from (x0, y0) to (x1, y1).
float lineY(float x, float x0, float y0, float x1, float y1)
{
    // Plain interpolation, which needs x0 and x1 to differ. On the line from (100, 300) to (3100,
    // 600), x 200 gives 300 + 100 * 300 / 3000 = 310.
    return y0 + (x - x0) * (y1 - y0) / (x1 - x0);
}

// The tests lay their own lines before making the wheel, because the line's type decides how it
// moves: on type 8 a held wheel rolls by itself towards the last point, on type 16 it moves only
// when pushed, and on the other types tried here it stays put.
class WheelLine : public WheelTest
{
protected:
    // Adds a hero with its hand on the wheel and lets it take hold. The hold includes a frame of
    // the wheel, so on a rolling line it is already moving when this returns.
    HandHero& hanger(CWheel& wheel)
    {
        HandHero& hero = addHero();
        hero.Hand = vuz::core::position2df(wheel.m_pos.X, wheel.m_pos.Y);
        hang(hero, wheel);
        return hero;
    }

    // Frames until the wheel drops, at most `limit`; whether it did.
    bool frameUntilDrop(CWheel& wheel, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            frame(wheel);
            if (wheel.GetCurrentState() == CWheelStateDrop::GetSingletonPtr())
                return true;
        }
        return false;
    }
};

TEST_F(WheelLine, AHeldWheelRollsDownItsLineWithinTheSpeedBoundsAndSlowsToTheMinimumWhenLetGo)
{
    // Sloping down to the right, 0.1 px a px.
    addLine(8, {{100.0f, 300.0f}, {3100.0f, 600.0f}});
    // The line is at y 310 for x 200, and the key point lies 24 px above the wheel's position,
    // hence 334.
    CWheel* wheel = waitingWheel(200, 334);
    for (int i = 0; i < 10; ++i)
        frame(*wheel);
    EXPECT_FLOAT_EQ(wheel->m_pos.X, 200.0f) << "nobody hangs: it stands";
    EXPECT_FALSE(wheel->m_playing);
    EXPECT_EQ(wheel->m_curAnim, CWheel::ANIM_ON_LINE);

    HandHero& hero = hanger(*wheel);
    // 40 + 100 * 0.02 = 42, so the minimum is applied first and the acceleration on top of it in
    // the same frame.
    EXPECT_FLOAT_EQ(wheel->m_speed, 42.0f) << "raised to the minimum, then 100 px/s^2 for 20 ms";
    EXPECT_TRUE(wheel->m_playing);
    EXPECT_FALSE(wheel->IsFace2Right()) << "the line runs right";
    float x = wheel->m_pos.X;
    // At 2 px/s a frame the speed goes from 42 to 200 in 79 frames; the remaining ones check that
    // it stays at the limit.
    for (int i = 0; i < 100; ++i) {
        frame(*wheel);
        ASSERT_GE(wheel->m_speed, 40.0f);
        ASSERT_LE(wheel->m_speed, 200.0f);
        ASSERT_GT(wheel->m_pos.X, x);
        x = wheel->m_pos.X;
        ASSERT_NEAR(wheel->m_pos.Y - KEY_OFFSET, lineY(x, 100, 300, 3100, 600), 0.5f) << "on its line";
    }
    EXPECT_FLOAT_EQ(wheel->m_speed, 200.0f);
    // Moving along the line at its speed, 4 px a frame.
    const float y = wheel->m_pos.Y;
    frame(*wheel);
    // Measured along the slope, not along x: 200 px/s for 20 ms is 4 px.
    EXPECT_NEAR(std::hypot(wheel->m_pos.X - x, wheel->m_pos.Y - y), 4.0f, 0.01f);
    EXPECT_NEAR(wheel->GetV().getLength(), 200.0f, 0.01f);
    EXPECT_GT(wheel->GetV().Y, 0.0f);

    hero.tell(*wheel, CWheel::SUB_HANG_STOP);
    frame(*wheel);
    EXPECT_FLOAT_EQ(wheel->m_speed, 199.0f) << "-50 px/s^2 once nobody hangs";
    // From 199 down to 40 at 1 px/s a frame takes 159 frames, so the last ones run at the minimum.
    for (int i = 0; i < 200; ++i) {
        frame(*wheel);
        ASSERT_GE(wheel->m_speed, 40.0f);
    }
    EXPECT_FLOAT_EQ(wheel->m_speed, 40.0f) << "it never stops while the minimum is above 0.1";
    x = wheel->m_pos.X;
    frame(*wheel);
    EXPECT_GT(wheel->m_pos.X, x);
    // The hero let go by itself, so no drop is reported. The end of the line cannot cause one
    // either: at no more than 4 px a frame for some 300 frames the wheel stays short of x 1500,
    // and the line ends at 3100.
    EXPECT_EQ(hero.take(2), 0);
}

TEST_F(WheelLine, OnALineRunningLeftTheWheelRollsLeftAndFacesRight)
{
    // The line is flat and its first point is the right one, so the order of the points alone sets
    // the direction.
    addLine(8, {{700.0f, 300.0f}, {100.0f, 300.0f}});
    CWheel* wheel = waitingWheel(400, 324);
    hanger(*wheel);
    for (int i = 0; i < 5; ++i)
        frame(*wheel);
    EXPECT_LT(wheel->m_pos.X, 400.0f);
    EXPECT_TRUE(wheel->IsFace2Right());
    EXPECT_FLOAT_EQ(wheel->m_pos.Y, 324.0f);
}

TEST_F(WheelLine, WithAMinimumOfZeroAHeroDoesNotStartTheWheel)
{
    // The old function is kept in a local, because the new one calls it under that name; calling
    // wheel_params itself would recurse without end. This runs before the wheel is made so that
    // the wheel reads the changed value.
    lua_tinker::dostring(L, "local p = wheel_params; wheel_params = function() local t = p(); "
                            "t.WHEEL_AUTO_SPEED_MIN = 0; return t end");
    addLine(8, {{100.0f, 300.0f}, {700.0f, 300.0f}});
    CWheel* wheel = waitingWheel(400, 324);
    hanger(*wheel);
    for (int i = 0; i < 10; ++i)
        frame(*wheel);
    EXPECT_FLOAT_EQ(wheel->m_pos.X, 400.0f);
    // If the acceleration worked from a standstill, ten frames would have brought it to at least
    // 20 px/s.
    EXPECT_EQ(wheel->m_speed, 0.0f);
    EXPECT_FALSE(wheel->m_playing);
}

TEST_F(WheelLine, APushSetsTheSpeedOutrightAgainstTheShotAndTheWheelBrakesToExactlyZero)
{
    const struct
    {
        int sub;
        float sign;
        bool faceRight;
    } cases[] = {{CWheel::SUB_PUSH_LEFT, -1.0f, false}, {CWheel::SUB_PUSH_RIGHT, 1.0f, true}};
    addLine(16, {{100.0f, 300.0f}, {700.0f, 300.0f}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sub);
        CWheel* wheel = waitingWheel(400, 324);
        // It starts out facing the other way, so the push has to turn it.
        wheel->SetFace2(!c.faceRight);
        HandHero& hero = hanger(*wheel);
        EXPECT_EQ(wheel->m_speed, 0.0f) << "held, unpushed: still";
        EXPECT_FLOAT_EQ(wheel->m_pos.X, 400.0f);

        // Three pushes in a row, each followed by a frame: were they added up, the speed would
        // near 450 instead of staying at 150.
        for (int i = 0; i < 3; ++i) {
            hero.tell(*wheel, c.sub);
            frame(*wheel);
            EXPECT_FLOAT_EQ(wheel->m_speed, c.sign * 150.0f) << "set, not added";
        }
        // On a push line the facing flag agrees with the motion, unlike on a rolling line, where a
        // wheel going left faces right.
        EXPECT_EQ(wheel->IsFace2Right(), c.faceRight);
        EXPECT_TRUE(wheel->m_playing);
        EXPECT_NEAR(wheel->m_pos.X, 400.0f + c.sign * 9.0f, 0.01f) << "3 px a frame";
        EXPECT_FLOAT_EQ(wheel->GetV().X, c.sign * 150.0f);

        // 300 px/s^2 of braking: 6 px/s a frame, 25 frames to stop.
        float speed = wheel->m_speed;
        int frames = 0;
        // The bound of 100 keeps a wheel that never stops from hanging the test; 150 / 6 gives the
        // 25 frames expected below.
        while (wheel->m_speed != 0.0f && frames < 100) {
            frame(*wheel);
            ++frames;
            ASSERT_GE(wheel->m_speed * c.sign, 0.0f) << "never reverses";
            ASSERT_LT(std::fabs(wheel->m_speed), std::fabs(speed));
            speed = wheel->m_speed;
        }
        EXPECT_EQ(frames, 25);
        // Compared exactly, because a tiny leftover speed would keep the wheel playing and
        // creeping.
        EXPECT_EQ(wheel->m_speed, 0.0f);
        EXPECT_FALSE(wheel->m_playing);
        EXPECT_EQ(wheel->GetV().X, 0.0f);
        // The first 24 braking frames go from 150 to 6 px/s, a mean of 78 over 0.48 s, which is
        // 37.44 px. The last frame, from 6 to 0, would add 0.06 px if it moved the wheel, more
        // than the tolerance allows.
        const float x = wheel->m_pos.X;
        // 3 px a push, then braking frames of (s + s') / 2 * 20 ms but for
        // the last, which ends at 0 and stands: 37.44 px.
        EXPECT_NEAR(x, 400.0f + c.sign * (9.0f + 37.44f), 0.01f);
        for (int i = 0; i < 10; ++i)
            frame(*wheel);
        EXPECT_EQ(wheel->m_pos.X, x);
        // Both passes share one level and one line, so the first wheel and its hero are taken out
        // before the next pair comes.
        wheel->InActivate();
        Level->Heroes.clear();
        Level->Alive.clear();
    }
}

TEST_F(WheelLine, OffTheEndOfItsLineTheWheelFallsAndItsHeroIsToldOnce)
{
    const struct
    {
        const char* what;
        int type;
        int sub;
        float vxSign;
    } cases[] = {
        {"the far end of a rolling line", 8, 0, 1.0f},
        {"the first point of a push line", 16, CWheel::SUB_PUSH_LEFT, -1.0f},
        {"the last point of a push line", 16, CWheel::SUB_PUSH_RIGHT, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The line of the previous case has to go, since the next wheel starts at the same spot
        // and could lock onto it.
        Level->Lines.Release();
        Level->Heroes.clear();
        Level->Alive.clear();
        addLine(c.type, {{300.0f, 300.0f}, {500.0f, 300.0f}});
        CWheel* wheel = waitingWheel(400, 324);
        HandHero& hero = hanger(*wheel);
        hero.Messages.clear();
        bool dropped = false;
        for (int i = 0; i < 200 && !dropped; ++i) {
            // The push is repeated each frame because one alone carries the wheel only about 40
            // px, and either end is 100 px away. The rolling line has sub 0 and needs none.
            if (c.sub)
                hero.tell(*wheel, c.sub);
            frame(*wheel);
            // The loop stops in the very frame that enters the drop state, so the checks below see
            // its first fall step only.
            dropped = wheel->GetCurrentState() == CWheelStateDrop::GetSingletonPtr();
        }
        ASSERT_TRUE(dropped);
        EXPECT_EQ(hero.take(2), 1);
        EXPECT_FALSE(wheel->m_bIsHanded);
        EXPECT_EQ(wheel->m_boundActor, nullptr);
        EXPECT_EQ(wheel->m_curAnim, CWheel::ANIM_FALL);
        EXPECT_TRUE(wheel->m_playing);
        EXPECT_FLOAT_EQ(wheel->GetA().Y, 1000.0f);
        EXPECT_GT(wheel->GetV().X * c.vxSign, 0.0f) << "it keeps its speed along the line";
        EXPECT_GT(wheel->GetV().Y, 0.0f) << "the first fall step is in the frame that saw the end";

        const vuz::core::vector2df v = wheel->GetV();
        const float y = wheel->m_pos.Y;
        // A hang start sent in mid-fall has to be ignored; the same frame also measures gravity,
        // 1000 px/s^2 for 20 ms being 20 px/s.
        hero.tell(*wheel, CWheel::SUB_HANG_START);
        frame(*wheel);
        EXPECT_NEAR(wheel->GetV().Y - v.Y, 20.0f, 0.01f);
        EXPECT_FLOAT_EQ(wheel->GetV().X, v.X);
        EXPECT_GT(wheel->m_pos.Y, y);
        EXPECT_FALSE(wheel->m_bIsHanded) << "a falling wheel takes nobody";
        // Neither a new offer nor a second drop message follows while it falls.
        EXPECT_EQ(hero.take(1) + hero.take(2), 0);
        wheel->InActivate();
    }
}

TEST_F(WheelLine, OnOtherLinesOrWithoutALineTheWheelStaysWhereItIs)
{
    for (int type : {4, 32, 64, 1}) {
        SCOPED_TRACE(type);
        Level->Lines.Release();
        addLine(type, {{100.0f, 300.0f}, {700.0f, 300.0f}});
        // At y 327 the key point is at 303, 3 px below the line: near enough to be locked to it,
        // yet off it, so a snap would show.
        CWheel* wheel = waitingWheel(400, 327);
        ASSERT_TRUE(Level->Lines.IsActorLocked(wheel));
        for (int i = 0; i < 5; ++i)
            frame(*wheel);
        EXPECT_FLOAT_EQ(wheel->m_pos.Y, 327.0f) << "not snapped onto it";
        EXPECT_EQ(wheel->GetCurrentState(), CWheelStateWait::GetSingletonPtr());
        wheel->InActivate();
    }

    // On a push line it is snapped onto it by the reported distance.
    Level->Lines.Release();
    addLine(16, {{100.0f, 300.0f}, {700.0f, 300.0f}});
    CWheel* snapped = waitingWheel(400, 327);
    // The same 3 px are taken away here: 327 becomes 324 and the key point lies on the line at
    // 300.
    EXPECT_FLOAT_EQ(snapped->m_pos.Y, 324.0f);
    snapped->InActivate();

    Level->Lines.Release();
    // With all lines released there is nothing to lock onto, and the waiting wheel is not pulled
    // down by gravity either.
    CWheel* alone = waitingWheel(400, 327);
    for (int i = 0; i < 5; ++i)
        frame(*alone);
    EXPECT_FALSE(Level->Lines.IsActorLocked(alone));
    EXPECT_FLOAT_EQ(alone->m_pos.Y, 327.0f);
    EXPECT_EQ(alone->GetCurrentState(), CWheelStateWait::GetSingletonPtr()) << "no line: no drop either";
}

} // namespace
