/*
 * Turns the node about its z axis by a stored angle and readies the material and texture of its
 * first quad for a repeating background. Both the constructor and SetAlpha store m_Angle in
 * radians before init builds the rotation from it.
 */
#include "nodes/BCBackgroundSceneNode.h"

#include "video/ITexture.h"

#include <cmath>

namespace {
const float PI = 3.1415927f;
} // namespace

BCBackgroundSceneNode::BCBackgroundSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager,
                                             vuz::s32 id, const vuz::core::vector3df& position,
                                             const vuz::core::quaternion& rotation, const vuz::core::vector3df& scale,
                                             float scrollStep, float angle)
    : BCTextSceneNode(parent, manager, id, position, rotation, scale), m_ScrollStep(scrollStep), m_Angle(angle)
{
    init();
}

// Takes an angle in degrees, not an opacity: 90 is stored as about 1.571. The constructor takes
// radians.
void BCBackgroundSceneNode::SetAlpha(float degrees)
{
    m_Angle = degrees / 180.0f * PI;
    init();
}

void BCBackgroundSceneNode::init()
{
    // A quaternion holds half the angle; a quarter turn gives about (0, 0, -0.707, 0.707), the
    // minus sign reversing the direction.
    setRotation(vuz::core::quaternion(0.0f, 0.0f, -std::sin(m_Angle / 2.0f), std::cos(m_Angle / 2.0f)));
}

vuz::video::S3DVertex* BCBackgroundSceneNode::PrepareFirstQuad()
{
    if (!IsBackGroundPainted())
        return nullptr;
    vuz::video::SMaterial& material = getMaterial(0);
    vuz::video::ITexture* texture = material.getTexture(0);
    vuz::video::S3DVertex* quad = FirstQuad();
    if (!texture || !quad)
        return nullptr;

    material.setFlag(vuz::video::EMF_LIGHTING, false);
    material.setFlag(vuz::video::EMF_ZWRITE_ENABLE, true);
    material.setFlag(vuz::video::EMF_BACK_FACE_CULLING, false);
    // Marked even when unchanged, so the next bind sends them whatever the GL holds.
    texture->WrapU = vuz::video::ETWRAP_REPEAT;
    // Wrapping is kept on the texture, so other users of the same texture object get it too.
    texture->WrapV = vuz::video::ETWRAP_REPEAT;
    texture->Flags |= vuz::video::ETF_WRAP_U_CHANGED | vuz::video::ETF_WRAP_V_CHANGED;
    return quad;
}
