#pragma once

// The conveyor belt in tests: its sprite written where the level loads it,
// its tuning script, the scene manager and the application timer in Root,
// the attached-actor pool, the contact world when a test makes one, and a
// level whose main players are stand-ins with boxes the tests place.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CAttachActorManager.h"
#include "ai/framework/LuaTuning.h"
#include "ai/framework/Physics.h"
#include "ai/junkyard/belt/CConveyBelt.h"
#include "common/runtime/LuaScript.h"
#include "lua/LuaTinker.h"
#include "utility/Math.h"

#include "game/ai/framework/mechanisms/MechanismTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

// The game's values, the belt placed at (1000, 300): its far edge runs at
// y 340 from x 1230.4 to 1639.6, its near edge at y 1492 from x 1000 to 1870.
constexpr const char* kBeltScript = R"(
BELT = {
    SLICE_NUM = 36, CYLINDER_SLICE = 10, INCLINE_RATE = 0.2, CYLINDER_RADIO = 20,
    SLICE_HEIGHT = 32, BELT_WIDTH = 870, POSITION_X = 1000, POSITION_Y = 300, ROLL_SPEED = 100,
    STUFF_INIT_VELOCITY_Y = -800, STUFF_BROKEN_VELOCITY_X = 500, STUFF_BROKEN_VELOCITY_Y = -200,
    STUFF_INTERVAL_SLICE_NUM = 10, STUFF_INACTIVE_POS_Y = 1800,
}
function conveybelt_property() return BELT end
)";

const float BELT_FAR_Y = 340.0f;
const float BELT_NEAR_Y = 1492.0f;
const float BELT_FAR_LEFT = 1230.4f;
const float BELT_FAR_RIGHT = 1639.6f;
const float BELT_NEAR_LEFT = 1000.0f;
const float BELT_NEAR_RIGHT = 1870.0f;

// A 32 x 32 box standing on the piece's position.
const contentgen::SpriteRect BELT_JUNK_BOX = {-16, -32, 16, 0};

// Image 0 the belt, frames 0 .. frames - 1 the junk, no animation; the
// picture is written beside it unless the test writes the bytes itself.
inline contentgen::SpriteData conveyBeltSprite(int frames = 4, const char* image = "conveybelt_belt.bmp")
{
    contentgen::SpriteData s;
    s.Images = {{image, 64, 32}};
    s.Modules = {spriteModule(0, 32, 32)};
    for (int i = 0; i < frames; ++i) {
        s.Frames.push_back(boxFrame(0, BELT_JUNK_BOX));
        contentgen::fitFrameBox(s, i);
    }
    return s;
}

class BeltTest : public MechanismTest
{
protected:
    static constexpr unsigned FRAME_MS = 20;

    void SetUp() override
    {
        MechanismTest::SetUp();
        Root::GetSingleton()->m_sceneManager = Device->getSceneManager();
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::dostring(L, kBeltScript);
        Level.reset(new MechanismLevel());
        // The camera on the middle of the belt.
        Level->Centre = vuz::core::vector2df(1435.0f, 900.0f);
        writeClassSprite(CConveyBelt::SPRITE, conveyBeltSprite());
        step(FRAME_MS);
        Math::SetRandomSeed(0);
    }

    void TearDown() override
    {
        // Belts take their pieces' bodies from the world before it goes.
        Belts.clear();
        SAFE_DELETE(Physics::Instance());
        Level.reset();
        SAFE_DELETE(CAttachActorManager::Instance());
        lua_close(L);
        L = nullptr;
        Root::GetSingleton()->m_sceneManager = nullptr;
        MechanismTest::TearDown();
    }

    static void lua(const std::string& code) { lua_tinker::dostring(L, code.c_str()); }

    // A belt that reads all its tuning anew and is loaded as the level loads
    // it; kept by the test.
    CConveyBelt* makeBelt(bool expectLoaded = true)
    {
        g_bForceRefreshLua = true;
        Belts.emplace_back(new CConveyBelt());
        g_bForceRefreshLua = false;
        CConveyBelt* belt = Belts.back().get();
        const std::vector<short> fields = record(CConveyBelt::CLASS_ID, 50, 60);
        EXPECT_EQ(belt->Init(fields.data()), expectLoaded);
        return belt;
    }

    // A belt brought into play as the level does it.
    CConveyBelt* activeBelt()
    {
        CConveyBelt* belt = makeBelt();
        belt->Activate();
        return belt;
    }

    // Main player i: a stand-in whose 20 x 20 box is centred on (x, y).
    MechanismHero& hero(int i, float x, float y, bool faceRight = true)
    {
        MechanismHero& h = i == 0 ? Hero0 : Hero1;
        h.m_pos = vuz::core::vector3df(x, y, 0.0f);
        h.Box = vuz::core::rect<int>(static_cast<int>(x) - 10, static_cast<int>(y) - 10, static_cast<int>(x) + 10,
                                     static_cast<int>(y) + 10);
        h.SetFace2(faceRight);
        h.m_bActive = true;
        while (Level->Heroes.size() <= static_cast<size_t>(i))
            Level->Add(Level->Heroes.empty() ? Hero0 : Hero1);
        return h;
    }

    // The one piece in play, after the belt's first update threw it.
    static CAttachActor* onlyPiece(CConveyBelt* belt)
    {
        EXPECT_EQ(belt->m_activeStuff.size(), 1u);
        return belt->m_activeStuff.empty() ? nullptr : belt->m_activeStuff.front();
    }

    // An active belt past its first update, and the piece it threw.
    CConveyBelt* beltWithAPiece(CAttachActor*& piece)
    {
        CConveyBelt* belt = activeBelt();
        belt->Update();
        piece = onlyPiece(belt);
        return belt;
    }

    // Puts a piece at (x, y) still, and lets the belt update once.
    static void updateAt(CConveyBelt* belt, CAttachActor* piece, float x, float y)
    {
        piece->SetPosition(x, y, 0.0f);
        piece->SetV(0.0f, 0.0f);
        belt->Update();
    }

    std::unique_ptr<MechanismLevel> Level;
    MechanismHero Hero0{0};
    MechanismHero Hero1{1};
    std::vector<std::unique_ptr<CConveyBelt>> Belts;
};

} // namespace test
