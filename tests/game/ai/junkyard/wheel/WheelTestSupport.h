#pragma once

// The pulley wheel in tests: its sprite written where the level loads it, a
// tuning script of its own beside the hero's, the level's real line physics,
// stand-in heroes whose hand points the tests place and who post what the
// hero posts, and the application timer stepped by hand.

#include "ai/framework/CLinePhysics.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/junkyard/wheel/CWheel.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"
#include "game/ai/hero/HeroTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace test {

const char* const PULLEY_SPRITE = "data/2d/lv_common/pulley.bsprite";

// Round numbers: a grab box of 20 px about the position widened by a tenth
// of a second of the hero's travel, the line 24 px above the position.
constexpr const char* kWheelScript = R"(
function wheel_params()
    return {
        WHEEL_CHECK_HAND_X1 = -20, WHEEL_CHECK_HAND_X2 = 20, WHEEL_CHECK_HAND_Y1 = -20, WHEEL_CHECK_HAND_Y2 = 20,
        WHEEL_CHECK_HAND_COEFFICIENT_V = 0.1,
        WHEEL_AUTO_ACCELERATE = 100, WHEEL_AUTO_DECELERATE = -50,
        WHEEL_AUTO_SPEED_MIN = 40, WHEEL_AUTO_SPEED_MAX = 200,
        WHEEL_SPEED_X = 150, WHEEL_SLOW_SPEED_X = 50, WHEEL_ACCELERATE = 300,
        WHEEL_G = 1000, WHEEL_KEY_POINT_Y_OFFSET_SLOPE = 24,
    }
end
)";
const float KEY_OFFSET = 24.0f;

// Animations 0 to 2, each frame's box from the grip up over the wheel; the
// picture is the effects' one, which the hero's tests write too.
inline contentgen::SpriteData pulleySprite()
{
    contentgen::SpriteData s;
    s.Images = {{"fx.bmp", 64, 64}};
    s.Modules = {spriteModule(0, 32, 54)};
    s.Frames = {boxFrame(0, {-16, -54, 16, 0})};
    contentgen::fitFrameBox(s, 0);
    s.Anims = {twoStepAnim(0), twoStepAnim(0), twoStepAnim(0)};
    return s;
}

// A main player whose hand point the test places; it keeps the messages it
// was sent and posts to the wheel what the hero posts.
class HandHero : public MechanismHero
{
public:
    explicit HandHero(int player) : MechanismHero(player) {}

    vuz::core::position2df GetKeyPoint(LINE_TYPE type) override
    {
        KeyTypes.push_back(type);
        return Hand;
    }

    void tell(CWheel& wheel, int sub)
    {
        TQ_MESSAGE_PACK pack;
        pack.tag = TQ_MESSAGE_TAG_WORM;
        pack.sub = sub;
        pack.sender = static_cast<CActor*>(this);
        wheel.ReceiveMsg(pack);
    }

    // The wheel's messages of that sub since the last call.
    int take(int sub)
    {
        int n = 0;
        for (const TQ_MESSAGE_PACK& m : Messages)
            n += m.tag == TQ_MESSAGE_TAG_WHEEL && m.sub == sub ? 1 : 0;
        Messages.clear();
        return n;
    }

    vuz::core::position2df Hand{-5000.0f, -5000.0f};
    std::vector<LINE_TYPE> KeyTypes;
};

class WheelTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Lua = new HeroLuaState();
        lua_tinker::dostring(L, kWheelScript);
        Level = new MechanismLevel();
        Level->Centre = vuz::core::vector2df(400.0f, 300.0f);
        writeClassSprite(PULLEY_SPRITE, pulleySprite());
        step(FRAME_MS);
        Timer->SetCurrentTime(10000);
    }

    void TearDown() override
    {
        Wheels.clear();
        SAFE_DELETE(Level);
        SAFE_DELETE(Lua);
        MechanismTest::TearDown();
    }

    // A wheel of a record at (x, y) that reads the tuning anew, loaded as the
    // level loads it; kept by the test.
    CWheel* makeWheel(int x, int y)
    {
        g_bForceRefreshLua = true;
        Wheels.emplace_back(new CWheel());
        g_bForceRefreshLua = false;
        CWheel* wheel = Wheels.back().get();
        std::vector<short> fields = record(CWheel::CLASS_ID, x, y);
        EXPECT_TRUE(wheel->Init(fields.data()));
        return wheel;
    }

    // A wheel activated on a line through its first two updates: waiting.
    CWheel* waitingWheel(int x, int y)
    {
        CWheel* wheel = makeWheel(x, y);
        wheel->Activate();
        frame(*wheel);
        return wheel;
    }

    Line2DInfo* addLine(int type, std::vector<std::pair<float, float>> points)
    {
        Line2DInfo* line = Level->Lines.CreateLine(type);
        int index = 0;
        for (const auto& p : points)
            Level->Lines.AddPoint(p.first, p.second, index++, line);
        Level->Lines.AddLine(line);
        return line;
    }

    HandHero& addHero()
    {
        Heroes.emplace_back(new HandHero(static_cast<int>(Heroes.size())));
        Level->Add(*Heroes.back());
        return *Heroes.back();
    }

    // One frame as the level runs it: the line physics tells the wheel where
    // its line is, then the wheel updates.
    void frame(CWheel& wheel)
    {
        Timer->SetCurrentTime(Timer->GetCurrentTime() + FRAME_MS);
        Level->Lines.Update();
        wheel.Update();
    }

    // The hero hangs on the wheel as CWorm::StartHand tells it; the wheel
    // hears it in its next frame.
    void hang(HandHero& hero, CWheel& wheel)
    {
        hero.tell(wheel, CWheel::SUB_HANG_START);
        frame(wheel);
        ASSERT_TRUE(wheel.m_bIsHanded);
        ASSERT_EQ(wheel.m_boundActor, &hero);
    }

    HeroLuaState* Lua = nullptr;
    MechanismLevel* Level = nullptr;
    std::vector<std::unique_ptr<HandHero>> Heroes;
    std::vector<std::unique_ptr<CWheel>> Wheels;
};

} // namespace test
