/*
 * Records the driver's orientations on creation and can free sounds and textures.
 */
#include "states/GSIGP.h"

#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

GSIGP::GSIGP()
    : GameState(GSManager::GS_IGP), m_orientation2D(vuz::video::EOO_0),
      m_orientation3D(vuz::video::EOO_0)
{
    if (vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver) {
        m_orientation2D = driver->getOrthoOrientation();
        m_orientation3D = driver->getOrientation3D();
    }
}

void GSIGP::ReleaseResForIGP()
{
    // Sound stops even without a driver; only the texture removal depends on one.
    CSoundManager::GetSingleton()->StopSound(0, -1);
    if (vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver)
        driver->removeAllTextures();
}
