#pragma once

#include "scene/ISceneManager.h"

// The game's own nodes register for the automatic pass without a material,
// so the manager draws them with the solid ones, in their own rendering layer.
inline void RegisterInAutomaticPass(vuz::scene::ISceneNode* node, vuz::scene::ISceneManager* manager)
{
    // Stands for the node's own rendering layer.
    const vuz::s32 ownLayer = 0x7FFFFFFF;
    // Out of a manager's tree nothing can take the registration.
    if (manager)
        manager->registerNodeForRendering(node, nullptr, nullptr, vuz::scene::RENDER_PASS_AUTOMATIC, nullptr,
                                          ownLayer);
}
