#pragma once

#include "scene/ISceneNodeFactory.h"

namespace vuz {
namespace scene {
class ISceneManager;
} // namespace scene
} // namespace vuz

// Makes the game's quad node ("BC2DSceneNode") and text node
// ("BCTextSceneNode") creatable through the scene manager.
class BCSceneNodeFactory : public vuz::scene::ISceneNodeFactory
{
public:
    // The manager owns the factory, so the factory does not grab it.
    explicit BCSceneNodeFactory(vuz::scene::ISceneManager* manager);

    // The node goes under the parent (the scene root when null), which holds
    // the only reference; null for a type the factory does not make.
    vuz::scene::ISceneNode* addSceneNode(vuz::scene::ESCENE_NODE_TYPE type, vuz::scene::ISceneNode* parent) override;
    vuz::scene::ISceneNode* addSceneNode(const char* typeName, vuz::scene::ISceneNode* parent) override;

    // Only the quad node is listed, although the text node is made too.
    vuz::u32 getCreatableSceneNodeTypeCount() const override;
    vuz::scene::ESCENE_NODE_TYPE getCreateableSceneNodeType(vuz::u32 index) const override;
    const char* getCreateableSceneNodeTypeName(vuz::u32 index) const override;
    const char* getCreateableSceneNodeTypeName(vuz::scene::ESCENE_NODE_TYPE type) const override;

    // Exact, case-sensitive; ESNT_UNKNOWN for any other name.
    vuz::scene::ESCENE_NODE_TYPE getTypeFromName(const char* name) const;

private:
    vuz::scene::ISceneManager* Manager;
};

// Registers the game's node factory as the manager's second one; the manager
// owns it afterwards.
void InitSceneNodeFactory(vuz::scene::ISceneManager* mgr);
