/*
 * Loads, draws and drops one full-screen picture and drives the fader kept by Root for the states
 * built on it. The picture pointer links the steps: loading sets it, drawing does nothing without
 * it, and releasing clears it so that the next load asks the cache again.
 */
#include "states/GSPictureState.h"

#include "common/base/LoadFault.h"
#include "common/draw2d/FadeInOut.h"
#include "common/draw2d/TextureCache.h"
#include "common/runtime/Root.h"
#include "core/position2d.h"
#include "video/IVideoDriver.h"

namespace {
const int FADE_MS = 500;
const vuz::u32 CLEAR_BLACK = 0x00000000u;
const vuz::u32 OPAQUE_BLACK = 0xFF000000u;
} // namespace

GSPictureState::GSPictureState(GSManager::GameStateName id, const char* pictureFile)
    : GameState(id), m_picture(nullptr), m_pictureFile(pictureFile), m_pictureNamed(false)
{
}

bool GSPictureState::LoadPicture()
{
    if (m_picture)
        return true;
    // Through the cache, which records why a picture could not be loaded.
    m_picture = TextureCache::GetSingleton()->getTexture(m_pictureFile);
    return m_picture != nullptr;
}

bool GSPictureState::LoadPictureOrName()
{
    const unsigned faultMark = LoadFault::Mark();
    if (LoadPicture())
        return true;
    if (!m_pictureNamed)
        LoadFault::Name(faultMark, m_pictureFile);
    // Nothing here clears the flag, so a second failed call on the same object returns false
    // without naming the file again.
    m_pictureNamed = true;
    return false;
}

void GSPictureState::DrawPicture() const
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    if (!m_picture || !driver)
        return;
    driver->beginScene2D();
    driver->draw2DImage(m_picture, vuz::core::position2d<vuz::s32>(0, 0));
    driver->endScene2D();
}

void GSPictureState::ReleasePicture()
{
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    if (m_picture && driver)
        driver->removeTexture(m_picture);
    // Cleared even when there is no driver to remove the texture from, so that DrawPicture cannot
    // use a dropped picture.
    m_picture = nullptr;
}

int GSPictureState::FrameInterval()
{
    return static_cast<int>(FrameIntervalTime());
}

void GSPictureState::FadeToBlack()
{
    if (FadeInOut* fader = Root::GetSingleton()->m_fader) {
        fader->setColor(vuz::video::SColor(CLEAR_BLACK), vuz::video::SColor(OPAQUE_BLACK));
        fader->fadeOut(FADE_MS);
    }
}

bool GSPictureState::IsFadeDone()
{
    const FadeInOut* fader = Root::GetSingleton()->m_fader;
    // Without a fader FadeToBlack does nothing, so a caller waiting for the fade must not be held
    // up here.
    return !fader || fader->isReady();
}

void GSPictureState::ResetFade()
{
    if (FadeInOut* fader = Root::GetSingleton()->m_fader)
        fader->reset();
}
