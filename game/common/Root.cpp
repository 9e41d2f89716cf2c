#include "common/Root.h"

#include "common/SafeDelete.h"
#include "scene/ISceneManager.h"

// The other fields start at zero: every allocation is zero-filled.
Root::Root() : m_device(nullptr), m_driver(nullptr), m_graphics(nullptr), m_keyboard(nullptr), m_mouse(nullptr), m_touchPad(nullptr)
{
}

void Root::RegisterSceneManager(vuz::scene::ISceneManager* sceneManager)
{
    m_sceneManager = sceneManager;
    m_camera = sceneManager ? sceneManager->getActiveCamera() : nullptr;
}

void ReleaseAllSingleton()
{
    SAFE_DELETE(Root::Instance());
}
