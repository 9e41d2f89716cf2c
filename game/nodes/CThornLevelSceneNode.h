#pragma once

#include "nodes/BCBackgroundSceneNode.h"

// The lightning background of the thorn levels: the painted frame is
// stretched over the whole view and its texture drifts sideways.
class CThornLevelSceneNode : public BCBackgroundSceneNode
{
public:
    static constexpr const char* SceneNodeTypeName = "ThornLevelSceneNode";

    CThornLevelSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                         const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                         const vuz::core::vector3df& scale);

    // Moves and stretches the first quad, then draws as a text node; nothing
    // before a textured frame was painted.
    void render(void* userData) override;
};
