/*
 * Draws the bungee levels' water as one textured quad and holds slots for background sprites and
 * meteors. At each draw the fixed world rectangle is shifted by the camera's position, and a copy
 * of the shared quad material carries the texture to the renderer.
 */
#include "states/scenery/BackGroundEffectManager.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"
#include "states/Camera.h"
#include "video/IVideoDriver.h"

namespace {
// Graphics keeps the quad material and swaps only its texture.
const int MATERIAL_MODE_SWAP_TEXTURE = 2;
} // namespace

// The empty initialiser nulls the sprite slots, so the destructor can run over slots that were not
// filled.
BackGroundEffectManager::BackGroundEffectManager(const Camera* camera)
    : m_camera(camera), m_background(nullptr), m_waterTexture(nullptr), m_sprites()
{
}

BackGroundEffectManager::~BackGroundEffectManager()
{
    for (AnimObject2D*& sprite : m_sprites)
        SAFE_DELETE(sprite);
}

void BackGroundEffectManager::DrawShaderEffect()
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    if (!graphics || !driver || !m_camera)
        return;
    const auto screen = [](int world, float camera) {
        return vuz::core::truncateSaturated<int>(static_cast<float>(world) - camera);
    };
    // With the camera at (100, 9000) the quad spans x from -105 to 1915 and y from 334 to 1060.
    vuz::core::rect<int> area(screen(WATER_LEFT, m_camera->m_x), screen(WATER_TOP, m_camera->m_y),
                              screen(WATER_RIGHT, m_camera->m_x), screen(WATER_BOTTOM, m_camera->m_y));
    m_waterTexture = driver->getTexture(WATER_TEXTURE);
    // Without its texture the water would be a blank quad.
    if (!m_waterTexture)
        return;
    graphics->mMaterialMode = MATERIAL_MODE_SWAP_TEXTURE;
    // A local copy, so the texture set below does not stay in the shared material.
    vuz::video::SMaterial material = graphics->mMaterial;
    material.setTexture(0, m_waterTexture);
    graphics->RenderQuad(area, material);
}
