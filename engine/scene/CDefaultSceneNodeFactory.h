#pragma once

#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "scene/ISceneNodeFactory.h"

namespace vuz {
namespace scene {

class ISceneManager;

// The engine's node factory, registered first by the scene manager: knows the
// standard node types by code and name.
class CDefaultSceneNodeFactory : public ISceneNodeFactory
{
public:
    // The manager owns the factory, so the factory does not grab it.
    explicit CDefaultSceneNodeFactory(ISceneManager* manager);

    ISceneNode* addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent) override;
    ISceneNode* addSceneNode(const c8* typeName, ISceneNode* parent) override;

    u32 getCreatableSceneNodeTypeCount() const override;
    ESCENE_NODE_TYPE getCreateableSceneNodeType(u32 index) const override;
    const c8* getCreateableSceneNodeTypeName(u32 index) const override;
    const c8* getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const override;

    // Exact, case-sensitive; ESNT_UNKNOWN for null or an unknown name.
    ESCENE_NODE_TYPE getTypeFromName(const c8* name) const;

protected:
    // Under the parent, the root when null; the parent's reference only.
    ISceneNode* adopt(ISceneNode* node, ISceneNode* parent);

    struct SSceneNodeTypePair
    {
        SSceneNodeTypePair(ESCENE_NODE_TYPE type, const c8* name) : Type(type), TypeName(name) {}

        ESCENE_NODE_TYPE Type;
        core::stringc TypeName;
    };

    core::array<SSceneNodeTypePair> SupportedSceneNodeTypes;
    ISceneManager* Manager;
};

} // namespace scene
} // namespace vuz
