/*
 * Records the owner and sets up GL for a 480 x 320 viewport, then passes the perspective and
 * culling switches straight to lumora::gl, keeping no copy of them.
 */
#include "client/graphics/CLumoraGlRenderer.h"

#include "client/graphics/LumoraGL.h"

namespace {
// The landscape screen the client sets up.
const int VIEWPORT_WIDTH = 480;
const int VIEWPORT_HEIGHT = 320;
} // namespace

bool CLumoraGlRenderer::Init(CLumora* owner, lumora::CLumoraMutableImage*)
{
    m_owner = owner;
    lumora::gl::SetupScreen(VIEWPORT_WIDTH, VIEWPORT_HEIGHT);
    return true;
}

void CLumoraGlRenderer::PerspectiveCorrection(bool on)
{
    lumora::gl::SetPerspectiveCorrection(on);
}

void CLumoraGlRenderer::BackFaceCulling(bool on)
{
    lumora::gl::SetFaceCulling(on);
}
