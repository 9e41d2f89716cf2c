#include "nodes/BCSceneNodeFactory.h"

#include "common/base/GameAssert.h"
#include "nodes/BCTextSceneNode.h"
#include "scene/ISceneManager.h"

#include <cstring>

using vuz::scene::ESCENE_NODE_TYPE;
using vuz::scene::ISceneNode;

namespace {
// The quad node's code and name; they move to its class when it is built.
constexpr ESCENE_NODE_TYPE BC2D_SCENE_NODE_ID =
    static_cast<ESCENE_NODE_TYPE>(vuz::scene::makeSceneNodeTypeCode('b', 'c', '2', 'd'));
constexpr const char* BC2D_SCENE_NODE_TYPE_NAME = "BC2DSceneNode";
} // namespace

BCSceneNodeFactory::BCSceneNodeFactory(vuz::scene::ISceneManager* manager) : Manager(manager)
{
}

ISceneNode* BCSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
    if (!parent)
        parent = Manager->getRootSceneNode();

    // The quad node is not built yet: its code makes nothing for now.
    if (type != BCTextSceneNode::SCENE_NODE_ID)
        return nullptr;

    ISceneNode* node = new BCTextSceneNode(parent, Manager, -1, vuz::core::vector3df(0.0f, 0.0f, 0.0f),
                                           vuz::core::quaternion(0.0f, 0.0f, 0.0f, 1.0f),
                                           vuz::core::vector3df(1.0f, 1.0f, 1.0f));
    // The parent keeps the only reference.
    node->drop();
    return node;
}

ISceneNode* BCSceneNodeFactory::addSceneNode(const char* typeName, ISceneNode* parent)
{
    return addSceneNode(getTypeFromName(typeName), parent);
}

vuz::u32 BCSceneNodeFactory::getCreatableSceneNodeTypeCount() const
{
    return 1;
}

ESCENE_NODE_TYPE BCSceneNodeFactory::getCreateableSceneNodeType(vuz::u32 index) const
{
    return index == 0 ? BC2D_SCENE_NODE_ID : vuz::scene::ESNT_UNKNOWN;
}

const char* BCSceneNodeFactory::getCreateableSceneNodeTypeName(vuz::u32 index) const
{
    return index == 0 ? BC2D_SCENE_NODE_TYPE_NAME : nullptr;
}

const char* BCSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
    return type == BC2D_SCENE_NODE_ID ? BC2D_SCENE_NODE_TYPE_NAME : nullptr;
}

ESCENE_NODE_TYPE BCSceneNodeFactory::getTypeFromName(const char* name) const
{
    if (name) {
        if (std::strcmp(name, BC2D_SCENE_NODE_TYPE_NAME) == 0)
            return BC2D_SCENE_NODE_ID;
        if (std::strcmp(name, BCTextSceneNode::SceneNodeTypeName) == 0)
            return BCTextSceneNode::SCENE_NODE_ID;
    }
    return vuz::scene::ESNT_UNKNOWN;
}

void InitSceneNodeFactory(vuz::scene::ISceneManager* mgr)
{
    if (!mgr)
        GAME_ASSERT(0);
    GAME_ASSERT(mgr->getRegisteredSceneNodeFactoryCount() < 2);
    BCSceneNodeFactory* factory = new BCSceneNodeFactory(mgr);
    mgr->registerSceneNodeFactory(factory);
    factory->drop();
}
