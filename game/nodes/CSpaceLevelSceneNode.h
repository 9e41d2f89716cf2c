#pragma once

#include "nodes/BCBackgroundSceneNode.h"

// The space race's background, one per player: the painted frame scrolls
// sideways by whole texture widths, turned by 30 degrees.
class CSpaceLevelSceneNode : public BCBackgroundSceneNode
{
public:
    static constexpr const char* SceneNodeTypeName = "SpaceLevelSceneNode";

    CSpaceLevelSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                         const vuz::core::vector3df& position, const vuz::core::quaternion& rotation,
                         const vuz::core::vector3df& scale);

    // Scrolls the first quad, then draws as a text node; nothing before a
    // textured frame was painted.
    void render(void* userData) override;
};
