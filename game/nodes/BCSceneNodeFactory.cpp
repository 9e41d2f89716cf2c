/*
 * Creates quad and text nodes from a type number or a name. The name route first looks up the type
 * with getTypeFromName and then uses the type route, so both give the same defaults and ownership.
 * InitSceneNodeFactory builds the factory and registers it with the scene manager.
 */
#include "nodes/BCSceneNodeFactory.h"

#include "common/base/GameAssert.h"
#include "nodes/BC2DSceneNode.h"
#include "nodes/BCTextSceneNode.h"
#include "scene/ISceneManager.h"

#include <cstring>

using vuz::scene::ESCENE_NODE_TYPE;
using vuz::scene::ISceneNode;

namespace {
// The quad node's size when the factory makes it.
const vuz::s32 QUAD_NODE_SIZE = 100;
} // namespace

BCSceneNodeFactory::BCSceneNodeFactory(vuz::scene::ISceneManager* manager) : Manager(manager)
{
}

ISceneNode* BCSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
    // The parent must be settled before the node is built, since the drop below relies on a parent
    // holding the node.
    if (!parent)
        parent = Manager->getRootSceneNode();

    const vuz::core::vector3df position(0.0f, 0.0f, 0.0f);
    // (0, 0, 0, 1) is the identity quaternion, so a new node is unrotated.
    const vuz::core::quaternion rotation(0.0f, 0.0f, 0.0f, 1.0f);
    const vuz::core::vector3df scale(1.0f, 1.0f, 1.0f);
    ISceneNode* node = nullptr;
    if (type == BC2DSceneNode::SCENE_NODE_ID)
        node = new BC2DSceneNode(parent, Manager, -1, QUAD_NODE_SIZE, QUAD_NODE_SIZE, position, rotation, scale);
    else if (type == BCTextSceneNode::SCENE_NODE_ID)
        node = new BCTextSceneNode(parent, Manager, -1, position, rotation, scale);
    else
        return nullptr;

    // The parent keeps the only reference.
    node->drop();
    // Still valid after the drop because of the parent's reference; the caller has none of its own
    // to release.
    return node;
}

ISceneNode* BCSceneNodeFactory::addSceneNode(const char* typeName, ISceneNode* parent)
{
    // A null or unknown name arrives as ESNT_UNKNOWN and is turned down like other types not
    // handled there.
    return addSceneNode(getTypeFromName(typeName), parent);
}

vuz::u32 BCSceneNodeFactory::getCreatableSceneNodeTypeCount() const
{
    return 1;
}

ESCENE_NODE_TYPE BCSceneNodeFactory::getCreateableSceneNodeType(vuz::u32 index) const
{
    // Index 0 is the only one listed, in step with the count of 1.
    return index == 0 ? BC2DSceneNode::SCENE_NODE_ID : vuz::scene::ESNT_UNKNOWN;
}

const char* BCSceneNodeFactory::getCreateableSceneNodeTypeName(vuz::u32 index) const
{
    return index == 0 ? BC2DSceneNode::SceneNodeTypeName : nullptr;
}

const char* BCSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
    // The text node's type gives null here, although getTypeFromName accepts its name.
    return type == BC2DSceneNode::SCENE_NODE_ID ? BC2DSceneNode::SceneNodeTypeName : nullptr;
}

ESCENE_NODE_TYPE BCSceneNodeFactory::getTypeFromName(const char* name) const
{
    // strcmp must not be given null, so a null name skips both comparisons.
    if (name) {
        if (std::strcmp(name, BC2DSceneNode::SceneNodeTypeName) == 0)
            return BC2DSceneNode::SCENE_NODE_ID;
        if (std::strcmp(name, BCTextSceneNode::SceneNodeTypeName) == 0)
            return BCTextSceneNode::SCENE_NODE_ID;
    }
    return vuz::scene::ESNT_UNKNOWN;
}

void InitSceneNodeFactory(vuz::scene::ISceneManager* mgr)
{
    if (!mgr)
        GAME_ASSERT(0);
    // The count is 1 with only the default factory present and 2 after this registration, so a
    // repeated call fails here.
    GAME_ASSERT(mgr->getRegisteredSceneNodeFactoryCount() < 2);
    BCSceneNodeFactory* factory = new BCSceneNodeFactory(mgr);
    mgr->registerSceneNodeFactory(factory);
    factory->drop();
}
