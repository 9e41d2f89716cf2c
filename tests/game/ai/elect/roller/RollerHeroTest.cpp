// A real hero falling into a real roller's box through the physics world.

#include "ai/elect/roller/CRoller.h"
#include "ai/framework/Physics.h"
#include "common/base/SafeDelete.h"
#include "contentgen/PhysicsMap.h"

#include "game/ai/elect/ElectTestSupport.h"
#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The fixture puts one roller and the hero into the Physics singleton, and the test moves them on
// by Physics updates alone. Positions and speeds are set by hand, so the correction of one update
// can be read straight off the hero's position.
class RollerHero : public test::HeroStateTest
{
protected:
    // With its ends unset the roller's box starts 170 px right of RX and 34 px below RY and
    // measures 550 x 200 px: x 1170 to 1720, y 434 to 634.
    static constexpr int RX = 1000;
    static constexpr int RY = 400;

    void SetUp() override
    {
        HeroStateTest::SetUp();
        lua_tinker::dostring(L, "function roller_params() return { ROLLER_FALL_SPEED = 400, "
                                "ROLLER_PHYSICS_TOP = 34, ROLLER_PHYSICS_HEIGHT = 200 } end");
        write(test::TRANSISTOR_SPRITE, test::spriteBytes(test::transistorSprite()));
        vuz::video::IImage* image = Driver->createImage(vuz::video::ECF_A8R8G8B8, {64, 64});
        ASSERT_TRUE(Driver->writeImageToFile(image, "data/2d/lv_elect/transistor.bmp"));
        image->drop();
        contentgen::PhysicsMapData map;
        map.Records = {contentgen::physicsRect(PHY_BOX_TYPE_GROUND, 64, 0, 0, 2000, 400, 2020)};
        std::string error;
        const std::vector<std::uint8_t> bytes = contentgen::writePhysicsMap(map, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        ASSERT_TRUE(Physics::GetSingleton()->Create(Dir.write("level/map.bin", std::string(bytes.begin(), bytes.end())).c_str()));

        std::vector<short> fields(CActor::RECORD_FIELD_COUNT, -1);
        fields[CActor::RECORD_CLASS_ID] = CRoller::CLASS_ID;
        fields[CActor::RECORD_POSX] = RX;
        fields[CActor::RECORD_POSY] = RY;
        fields[CActor::RECORD_FRAME_ID] = 0;
        // Raised around the constructor so that the roller takes its tuning from the script above,
        // not from values an earlier test left behind.
        g_bForceRefreshLua = true;
        Roller.reset(new CRoller());
        g_bForceRefreshLua = false;
        ASSERT_TRUE(Roller->Init(fields.data()) && Roller->LoadRes());
        Roller->InitActorColBox();
        Roller->Activate();
        Physics::GetSingleton()->AddActor(Roller.get());
        // The init state holds contacts off while the hero arrives.
        Hero->m_bCollide = true;
        Physics::GetSingleton()->AddActor(Hero.get());
    }

    void TearDown() override
    {
        // Both actors leave the physics before it is deleted and before they are freed themselves.
        // The checks cover a SetUp that stopped at a failed assertion, with no physics or no
        // roller made yet.
        if (Physics* physics = Physics::Instance()) {
            physics->RemoveActor(Hero.get());
            if (Roller)
                physics->RemoveActor(Roller.get());
        }
        Roller.reset();
        SAFE_DELETE(Physics::Instance());
        HeroStateTest::TearDown();
    }

    std::unique_ptr<CRoller> Roller;
};

TEST_F(RollerHero, AFallingHeroSinksThroughTheBoxAlongTheDrumsRoundProfile)
{
    ASSERT_FLOAT_EQ(Roller->GetRadio(), 200.0f);
    ASSERT_FLOAT_EQ(Roller->GetFallSpeed(), 400.0f);
    const float dt = FRAME_MS / 1000.0f;
    const float vy = 100.0f;
    // Depth below the drum's top where the frame started, and the sink of
    // one frame: dt x 400 x sqrt(1 - (1 - h / 200)^2).
    for (float h : {40.0f, 100.0f, 200.0f}) {
        Hero->SetV(0.0f, vy);
        Hero->SetA(0.0f, 0.0f);
        // The position already holds the frame's own move, 0.02 s x 100 = 2 px; the update takes
        // it back and puts the sink in its place. For h = 100, r is 0.5 and the sink 8 x 0.866 =
        // 6.93 px; at h = 200 it is the full 8 px.
        Hero->SetPosition(RX + 400.0f, RY + h + dt * vy, 0.0f);
        Physics::GetSingleton()->Update();
        const float r = 1.0f - h / 200.0f;
        EXPECT_NEAR(Hero->m_pos.Y, RY + h + dt * 400.0f * std::sqrt(1.0f - r * r), 0.01f) << h;
        EXPECT_TRUE(Hero->m_groundFlags & PHY_BOX_TYPE_ROLLER) << h;
    }
    // Rising, the hero passes through.
    Hero->SetV(0.0f, -100.0f);
    Hero->SetPosition(RX + 400.0f, RY + 100.0f, 0.0f);
    Physics::GetSingleton()->Update();
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, RY + 100.0f);
    // Beside the box nothing holds him.
    Hero->m_groundFlags = 0;
    Hero->SetV(0.0f, vy);
    // x 1100 lies 70 px left of the box's edge.
    Hero->SetPosition(RX + 100.0f, RY + 100.0f, 0.0f);
    Physics::GetSingleton()->Update();
    EXPECT_FLOAT_EQ(Hero->m_pos.Y, RY + 100.0f);
    // The flags were zeroed before this update, so a roller bit left by the sinking frames cannot
    // be mistaken for a new contact.
    EXPECT_FALSE(Hero->m_groundFlags & PHY_BOX_TYPE_ROLLER);
}

} // namespace
