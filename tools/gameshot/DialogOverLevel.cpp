#include "DialogOverLevel.h"

#include "common/draw2d/Graphics.h"
#include "common/input/InputManager.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "common/text/LangMgr.h"
#include "device/VuzDevice.h"
#include "scene/ISceneManager.h"

#include <cstdio>

namespace {

// Where the camera looks, in world pixels: the hills and the ground under the
// mountains of the demo level.
const float CAMERA_X = 1000.0f;
const float CAMERA_Y = 760.0f;

// The pause menu's quit question: its title and text in the language tables.
const int TITLE_STRING = 92;
const int QUIT_QUESTION_STRING = 105;
const unsigned YES_NO = 7;
const int NO_BUTTON = 1;

} // namespace

DialogOverLevel::DialogOverLevel() : m_background(nullptr)
{
}

DialogOverLevel::~DialogOverLevel()
{
    m_dialog.Hide();
    if (m_background) {
        m_background->remove();
        m_background->drop();
    }
}

bool DialogOverLevel::SetUp()
{
    vuz::scene::ISceneManager* scene = Root::GetSingleton()->m_device->getSceneManager();
    m_background = new BCLevelSceneNode(scene->getRootSceneNode(), scene, -1, &m_level, vuz::core::vector3df(),
                                        vuz::core::quaternion(), vuz::core::vector3df(1.0f, 1.0f, 1.0f));
    if (!m_background->LoadLevelData(BACKGROUND_FILE)) {
        std::fprintf(stderr, "gameshot: %s does not load\n", BACKGROUND_FILE);
        return false;
    }
    m_level.m_camera.m_x = CAMERA_X;
    m_level.m_camera.m_y = CAMERA_Y;

    const wchar_t* title = LangMgr::GetString(LangMgr::TEXT_MENU, TITLE_STRING);
    const wchar_t* text = LangMgr::GetString(LangMgr::TEXT_MENU, QUIT_QUESTION_STRING);
    if (!m_dialog.Init(title, text, YES_NO, 0)) {
        std::fprintf(stderr, "gameshot: the dialog does not set up\n");
        return false;
    }
    m_dialog.Show();
    // The touch rectangles are known once the dialog has drawn.
    m_dialog.Draw();
    RestFingerOnButton(NO_BUTTON);
    return true;
}

void DialogOverLevel::RestFingerOnButton(int button)
{
    const vuz::core::rect<float>& r = m_dialog.m_btnRect[button];
    Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse)
        return;
    // Design to logic screen: x = logic x * 2.25 + 100, y = logic y * 2.25.
    const float k = static_cast<float>(SCREEN_HEIGHT) / static_cast<float>(LOGIC_SCREEN_HEIGHT);
    mouse->m_cursorX = static_cast<int>((r.getCenter().X - (SCREEN_WIDTH - LOGIC_SCREEN_WIDTH * k) / 2) / k);
    mouse->m_cursorY = static_cast<int>(r.getCenter().Y / k);
    mouse->PressButton(0);
    InputManager::GetSingleton()->Update();
    m_dialog.Update();
}

// The level's drawing: the background in a world pass at the camera, the
// actors' slot cleared first; then the dialog over it.
void DialogOverLevel::Draw()
{
    g_Renderlayer_once = false;
    GFX_Start2DRender(m_level.m_camera.m_x, -m_level.m_camera.m_y);
    m_background->render(nullptr);
    GFX_End2DRender();
    m_dialog.Draw();
}
