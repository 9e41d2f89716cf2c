#include "scene/CDefaultSceneNodeFactory.h"

namespace vuz {
namespace scene {

CDefaultSceneNodeFactory::CDefaultSceneNodeFactory(ISceneManager* manager) : Manager(manager)
{
    static const struct
    {
        ESCENE_NODE_TYPE type;
        const c8* name;
    } TYPES[] = {
        {ESNT_CUBE, "cube"},
        {ESNT_SPHERE, "sphere"},
        {ESNT_TEXT, "text"},
        {ESNT_WATER_SURFACE, "waterSurface"},
        {ESNT_TERRAIN, "terrain"},
        {ESNT_SKY_BOX, "skyBox"},
        {ESNT_SHADOW_VOLUME, "shadowVolume"},
        {ESNT_OCT_TREE, "octTree"},
        {ESNT_MESH, "mesh"},
        {ESNT_LIGHT, "light"},
        {ESNT_EMPTY, "empty"},
        {ESNT_DUMMY_TRANSFORMATION, "dummyTransformation"},
        {ESNT_CAMERA, "camera"},
        {ESNT_BILLBOARD, "billBoard"},
        {ESNT_ANIMATED_MESH, "animatedMesh"},
        {ESNT_PARTICLE_SYSTEM, "particleSystem"},
        {ESNT_CAMERA_MAYA, "cameraMaya"},
        {ESNT_CAMERA_FPS, "cameraFPS"},
    };
    for (const auto& entry : TYPES)
        SupportedSceneNodeTypes.push_back(SSceneNodeTypePair(entry.type, entry.name));
}

// Each type is made by one of the manager's add functions; none of the
// standard node classes exists yet, so no type can be made.
ISceneNode* CDefaultSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE, ISceneNode*)
{
    return nullptr;
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
    return addSceneNode(getTypeFromName(typeName), parent);
}

u32 CDefaultSceneNodeFactory::getCreatableSceneNodeTypeCount() const
{
    return SupportedSceneNodeTypes.size();
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getCreateableSceneNodeType(u32 index) const
{
    if (index < SupportedSceneNodeTypes.size())
        return SupportedSceneNodeTypes[index].Type;
    return ESNT_UNKNOWN;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(u32 index) const
{
    if (index < SupportedSceneNodeTypes.size())
        return SupportedSceneNodeTypes[index].TypeName.c_str();
    return nullptr;
}

const c8* CDefaultSceneNodeFactory::getCreateableSceneNodeTypeName(ESCENE_NODE_TYPE type) const
{
    for (u32 i = 0; i < SupportedSceneNodeTypes.size(); ++i) {
        if (SupportedSceneNodeTypes[i].Type == type)
            return SupportedSceneNodeTypes[i].TypeName.c_str();
    }
    return nullptr;
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getTypeFromName(const c8* name) const
{
    if (!name)
        return ESNT_UNKNOWN;
    for (u32 i = 0; i < SupportedSceneNodeTypes.size(); ++i) {
        if (SupportedSceneNodeTypes[i].TypeName == name)
            return SupportedSceneNodeTypes[i].Type;
    }
    return ESNT_UNKNOWN;
}

} // namespace scene
} // namespace vuz
