// A computer mouse with its laser camera put into a generated electric level
// beside the hero, played by the level until it has risen and its beam is
// out, then drawn by the GL driver of a headless device; the picture is kept
// and its pixels checked: the beam and the mouse each light pixels of their
// own.

#include "states/GSLevel.h"

#include "ai/elect/lasercamera/CLaserCamera.h"
#include "ai/elect/lasercamera/CLaserCameraStateAttack.h"
#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/mouse/CComputerMouseAttackState.h"
#include "states/Game.h"

#include "engine/video/GLPixels.h"
#include "game/common/draw2d/WindowPicture.h"
#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using test::Pixel;

const int WINDOW_W = 320;
const int WINDOW_H = 480;

using ElectMousePicture = test::GeneratedLevels;

std::vector<Pixel> windowPixels()
{
    std::vector<Pixel> pixels(static_cast<size_t>(WINDOW_W * WINDOW_H));
    glReadPixels(0, 0, WINDOW_W, WINDOW_H, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

int differing(const std::vector<Pixel>& a, const std::vector<Pixel>& b)
{
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i)
        count += a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b;
    return count;
}

TEST_F(ElectMousePicture, TheMouseRisesAndSweepsItsBeam)
{
    ASSERT_TRUE(playPastTheTutorial(test::THE_CIRCUIT_BOARD_II));
    ASSERT_FALSE(Level->m_mainPlayers.empty());
    const CActor* hero = Level->m_mainPlayers[0];

    // The camera sweeps 40 degrees either way in 800 ms, seeing heroes
    // 1000 px either side.
    std::vector<short> fields(CActor::RECORD_FIELD_COUNT, 0);
    fields[CActor::RECORD_CLASS_ID] = CLaserCamera::CLASS_ID;
    const short sweep[] = {100, 40, -40, 800, -1000, 1000, 0, 2};
    for (int i = 0; i < 8; ++i)
        fields[CLaserCamera::RECORD_IDLE_TIME + i] = sweep[i];
    std::unique_ptr<CLaserCamera> camera(new CLaserCamera());
    ASSERT_TRUE(camera->Init(fields.data()));
    ASSERT_TRUE(camera->LoadRes());

    // Beside the hero, standing where he stands; the level owns it.
    CComputerMouse* mouse = new CComputerMouse();
    Level->m_actors.push_back(mouse);
    ASSERT_TRUE(mouse->LoadRes());
    ASSERT_TRUE(mouse->SetUp(CComputerMouse::WEAPON_CAMERA, std::move(camera), 0, 100, 3000, 800.0f, 500.0f));
    mouse->m_spawnPos = vuz::core::vector2df(hero->m_pos.X + 400.0f, hero->m_pos.Y - 24.0f);
    mouse->SetPosition(mouse->m_spawnPos.X, mouse->m_spawnPos.Y, 0.0f);

    for (int i = 0; i < 200 && !(mouse->GetCurrentState() == CComputerMouseAttackState::GetSingletonPtr()
                                 && mouse->m_stateTime >= 400);
         ++i)
        frame();
    ASSERT_EQ(mouse->GetCurrentState(), CComputerMouseAttackState::GetSingletonPtr());
    EXPECT_FLOAT_EQ(mouse->m_pos.Y, mouse->m_spawnPos.Y - 200.0f) << "risen";
    ASSERT_TRUE(mouse->m_weapon->m_bActive) << "the beam is out";
    EXPECT_EQ(mouse->m_weapon->GetCurrentState(), CLaserCameraStateAttack::GetSingletonPtr());

    test::GraphicsDrawingTest::clearScreen();
    Level->Draw();
    test::keepWindowPicture("elect_mouse_attack.png");
    const std::vector<Pixel> whole = windowPixels();

    // Without the beam, then without the mouse too.
    mouse->m_weapon->m_bActive = false;
    test::GraphicsDrawingTest::clearScreen();
    Level->Draw();
    const std::vector<Pixel> noBeam = windowPixels();
    mouse->m_visible = false;
    test::GraphicsDrawingTest::clearScreen();
    Level->Draw();
    const std::vector<Pixel> neither = windowPixels();
    mouse->m_weapon->m_bActive = true;
    mouse->m_visible = true;

    EXPECT_GT(differing(whole, noBeam), 100) << "the beam and its sparks";
    EXPECT_GT(differing(noBeam, neither), 150) << "the mouse";
}

} // namespace
