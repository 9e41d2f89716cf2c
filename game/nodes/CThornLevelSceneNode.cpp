#include "nodes/CThornLevelSceneNode.h"

#include <cmath>

namespace {
// Texture widths the lightning drifts per frame.
const float DRIFT = 0.37f;
// Half the view the quad is stretched over, in pixels.
const float HALF_WIDTH = 540.0f;
const float HALF_HEIGHT = 460.0f;
} // namespace

CThornLevelSceneNode::CThornLevelSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager,
                                           vuz::s32 id, const vuz::core::vector3df& position,
                                           const vuz::core::quaternion& rotation, const vuz::core::vector3df& scale)
    : BCBackgroundSceneNode(parent, manager, id, position, rotation, scale, 0.0f, 0.0f)
{
}

void CThornLevelSceneNode::render(void* userData)
{
    vuz::video::S3DVertex* quad = PrepareFirstQuad();
    if (!quad)
        return;

    float u = quad[0].TCoords.X - DRIFT;
    if (u < 0.0f || u > 1.0f)
        u -= std::trunc(u);

    // Corners TL, TR, BR, BL; z stays as it was painted.
    const float x[4] = {-HALF_WIDTH, HALF_WIDTH, HALF_WIDTH, -HALF_WIDTH};
    const float y[4] = {HALF_HEIGHT, HALF_HEIGHT, -HALF_HEIGHT, -HALF_HEIGHT};
    const float tu[4] = {u, u + 1.0f, u + 1.0f, u};
    const float tv[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        quad[i].Pos.X = x[i];
        quad[i].Pos.Y = y[i];
        quad[i].TCoords.X = tu[i];
        quad[i].TCoords.Y = tv[i];
    }

    BCTextSceneNode::render(userData);
}
