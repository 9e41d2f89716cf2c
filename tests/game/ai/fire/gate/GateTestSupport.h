#pragma once

// The gates and their wheels in tests: their class sprite written where the
// level loads it, the game's Lua state with the gates' table, a level of
// heroes whose boxes the tests place and of the actors in play, and the
// application timer stepped by hand.

#include "ai/fire/gate/CGate.h"
#include "ai/fire/gate/CGateControl.h"
#include "ai/framework/LuaTuning.h"
#include "ai/hero/CWeaponInfo.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

const char* const GATE_SPRITE = "data/2d/lv03/wheel.bsprite";

const char* const GATE_SCRIPT = R"(
GATE = { GATE_MOVE_UP_SPEED = 300, GATE_MOVE_DOWN_SPEED = 1000, GATE_MOVE_HEIGHT = 400 }
function gate_params() return GATE end
)";

// Frame 0 the gate, 80 x 300 px standing on its position, its lower 20 px
// the attack box; frame 1 the wheel, 100 x 100 px. Animation 0 the gate,
// 1 the turn (four steps of four ticks, 750 ms), 2 the wheel at rest.
inline contentgen::SpriteData wheelSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"wheel.bmp", 128, 512}};
    s.Modules = {spriteModule(0, 80, 300), spriteModule(0, 100, 100)};
    contentgen::SpriteFrame gate = boxFrame(0, {-40, -300, 40, 0});
    gate.Rects.push_back({-38, -20, 38, 0});
    s.Frames = {gate, boxFrame(1, {-50, -100, 50, 0})};
    for (int i = 0; i < 2; ++i)
        contentgen::fitFrameBox(s, i);
    contentgen::SpriteAnim turn;
    turn.AFrames.assign(4, contentgen::SpriteAFrame{1, 4, 0, 0, 0});
    s.Anims = {twoStepAnim(0), turn, twoStepAnim(1)};
    return s;
}

// The heroes and the actors in play, as the level lists them.
class GateLevel : public MechanismLevel
{
public:
    vuz::core::array<CActor*>& GetActiveActorList() override { return Active; }

    vuz::core::array<CActor*> Active;
};

class GateTest : public MechanismTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 600;

    void SetUp() override
    {
        MechanismTest::SetUp();
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, GATE_SCRIPT);
        writeClassSprite(GATE_SPRITE, wheelSprite());
        step(0);
    }

    void TearDown() override
    {
        Actors.clear();
        lua_close(L);
        L = nullptr;
        MechanismTest::TearDown();
    }

    // Loaded from a record at (x, y) as the level loads it, then activated
    // and listed in play.
    template <class T>
    T* make(int x, int y, bool activate = true)
    {
        g_bForceRefreshLua = true;
        T* actor = new T();
        g_bForceRefreshLua = false;
        Actors.emplace_back(actor);
        const std::vector<short> fields = record(T::CLASS_ID, x, y);
        EXPECT_TRUE(actor->Init(fields.data()));
        EXPECT_TRUE(actor->LoadRes());
        if (activate)
            bringIntoPlay(*actor);
        return actor;
    }
    CGate* makeGate(int x = X, int y = Y, bool activate = true) { return make<CGate>(x, y, activate); }
    CGateControl* makeControl(int x = X - 300, int y = Y, bool activate = true)
    {
        return make<CGateControl>(x, y, activate);
    }

    void bringIntoPlay(CActor& actor)
    {
        actor.Activate();
        Level.Active.push_back(&actor);
    }

    // Main player i, a 20 x 40 box standing on (x, y).
    MechanismHero& addHero(float x, float y)
    {
        Heroes.emplace_back(new MechanismHero(static_cast<int>(Heroes.size())));
        MechanismHero& hero = *Heroes.back();
        hero.SetPosition(x, y, 0.0f);
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(y);
        hero.Box = vuz::core::rect<int>(ix - 10, iy - 40, ix + 10, iy);
        Level.Add(hero);
        return hero;
    }

    // One frame of `ms` for every actor in play, in list order, each
    // hero's attack seen by one frame.
    void frame(unsigned ms = 20)
    {
        for (auto& hero : Heroes)
            hero->CleanAttackerInfo();
        step(ms);
        Timer->SetCurrentTime(Timer->GetCurrentTime() + ms);
        for (unsigned i = 0; i < Level.Active.size(); ++i)
            Level.Active[i]->Update();
    }
    void frames(int count)
    {
        for (int i = 0; i < count; ++i)
            frame();
    }

    // A weapon's hit on the control by a hero, seen by its next update.
    void hit(CGateControl& control, int kind) { control.AddAttacker(&Hitter, 30, kind); }

    GateLevel Level;
    std::vector<std::unique_ptr<MechanismHero>> Heroes;
    std::vector<std::unique_ptr<CActor>> Actors;
    // The hero who hits the controls; not a main player.
    MechanismHero Hitter{0};
};

} // namespace test
