#pragma once

#include "nodes/BCTextSceneNode.h"

// A text node used as a baked background: a sprite frame is painted into it
// once, and every frame its owner moves the first quad's texture or geometry
// and draws it.
class BCBackgroundSceneNode : public BCTextSceneNode
{
public:
    // True once something was painted into the node.
    bool IsBackGroundPainted() const { return getMaterialCount() > 0; }
    // Turns the node by the angle about -Z.
    void SetAlpha(float degrees);
    void init();

    float GetScrollStep() const { return m_ScrollStep; }
    void SetScrollStep(float step) { m_ScrollStep = step; }
    float GetAngle() const { return m_Angle; }

protected:
    BCBackgroundSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                          const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                          const vuz::core::vector3df& scale, float scrollStep, float angle);

    // The first quad of batch 0, with its material set up for a repeating,
    // unlit, depth-writing draw; null while there is no textured quad.
    vuz::video::S3DVertex* PrepareFirstQuad();

    float m_ScrollStep;
    // Radians.
    float m_Angle;
};
