#include "nodes/CSpaceLevelSceneNode.h"

#include <cmath>

namespace {
// Texture widths the picture moves per frame: whole ones, so it stands still.
const float SCROLL_STEP = 50.0f;
// 30 degrees.
const float ANGLE = 0.5235988f;
// How far the right edge's v leans away from the left edge's.
const float V_SLANT = 0.1f;
} // namespace

CSpaceLevelSceneNode::CSpaceLevelSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager,
                                           vuz::s32 id, const vuz::core::vector3df& position,
                                           const vuz::core::quaternion& rotation, const vuz::core::vector3df& scale)
    : BCBackgroundSceneNode(parent, manager, id, position, rotation, scale, SCROLL_STEP, ANGLE)
{
}

void CSpaceLevelSceneNode::render(void* userData)
{
    vuz::video::S3DVertex* quad = PrepareFirstQuad();
    if (!quad)
        return;

    float left = quad[0].TCoords.X - m_ScrollStep;
    float right = quad[1].TCoords.X - m_ScrollStep;
    if (left < -1.0f) {
        left += 1.0f;
        right += 1.0f;
    }
    // The texture repeats: dropping whole widths keeps the picture and the
    // float precision, which the step would otherwise use up within minutes.
    const float wholeWidths = std::floor(left);
    left -= wholeWidths;
    right -= wholeWidths;

    quad[0].TCoords.X = left;
    quad[3].TCoords.X = left;
    quad[1].TCoords.X = right;
    quad[2].TCoords.X = right;
    quad[1].TCoords.Y = quad[0].TCoords.Y + V_SLANT;
    quad[2].TCoords.Y = quad[3].TCoords.Y - V_SLANT;

    BCTextSceneNode::render(userData);
}
