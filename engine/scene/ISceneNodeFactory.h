#pragma once

#include "core/IReferenceCounted.h"
#include "scene/ESceneNodeTypes.h"

namespace vuz {
namespace scene {

class ISceneNode;

// Creates scene nodes by type code or type name. A created node is owned by
// its parent (the scene's root when none is given); the pointer is borrowed.
class ISceneNodeFactory : public virtual IReferenceCounted
{
public:
    virtual ~ISceneNodeFactory() {}

    virtual ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent) = 0;
    virtual ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent) = 0;

    virtual u32 getCreatableSceneNodeTypeCount() const = 0;
    // ESNT_UNKNOWN past the count.
    virtual ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const = 0;
    // Null past the count or for a type the factory does not list.
    virtual const c8* getCreateableSceneNodeTypeName(u32 index) const = 0;
    virtual const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const = 0;
};

} // namespace scene
} // namespace vuz
