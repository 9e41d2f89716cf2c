#include "nodes/TVQMaterials.h"

#include "nodes/BCCOpenGLMaterialRenderer.h"
#include "video/CCommonGLDriver.h"
#include "video/EDriverTypes.h"
#include "video/IVideoDriver.h"

using namespace vuz;

namespace {

// The GL ES 1 driver; 11 and 12 are taken as further GL drivers.
bool isGLDriverType(s32 type) { return type == video::EDT_OPENGLES1_DRIVER || type == 11 || type == 12; }

// The driver keeps the renderer; ours goes.
void addRenderer(video::IVideoDriver* driver, video::IMaterialRenderer* renderer, const char* name)
{
    driver->addMaterialRenderer(renderer, name);
    renderer->drop();
}

} // namespace

bool InitVideoDriver(video::IVideoDriver* driver)
{
    if (!driver)
        return false;
    if (!isGLDriverType(driver->getDriverType()))
        return true;

    // The renderers reach GL through the driver's GL state cache, which a
    // driver only claiming a GL type does not have.
    video::CCommonGLDriver* gl = dynamic_cast<video::CCommonGLDriver*>(driver);
    if (!gl)
        return false;

    // Registered in order, so they receive the numbers of E_GAME_MATERIAL_TYPE.
    addRenderer(driver, new BCCOpenGLMaterialRenderer_TRANSPARENT_VERTEX_ALPHA(gl), "BC vertex alpha trans");
    addRenderer(driver, new BCCOpenGLMaterialRenderer_FONT(gl), "BC Font");
    addRenderer(driver, new BCCOpenGLMaterialRenderer_SHOOT(gl), "BC shoot material");
    addRenderer(driver, new BCCOpenGLMaterialRenderer_SHOOT(gl), "BC sunlight material");
    return true;
}
