/*
 * Creates scene nodes with default settings from a type code or a type name. The constructor fills
 * a table of codes and names that serves all the queries and the name lookup, while a separate
 * switch does the creation. Most kinds go through the scene manager's add functions. The others
 * are constructed here and linked to the given parent, or to the root when there is none. Either
 * way the caller receives a pointer without a reference of its own for the nodes built here.
 */
#include "scene/CDefaultSceneNodeFactory.h"

#include "scene/ISceneManager.h"
#include "scene/cameras/ICameraSceneNode.h"
#include "scene/level/CBspShaderSceneNode.h"
#include "scene/nodes/CBillboardTextSceneNode.h"
#include "scene/nodes/CTextSceneNode.h"
#include "scene/nodes/CWaterSurfaceSceneNode.h"
#include "scene/nodes/IMeshSceneNode.h"
#include "scene/nodes/TextNodeFont.h"
#include "scene/particles/IParticleSystemSceneNode.h"

namespace vuz {
namespace scene {

// Copies the table into the member list in the order written. That order defines the public index,
// so moving an entry changes what an index means to callers. A new type needs an entry here for
// lookup by name and a case in addSceneNode for creation.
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
        {ESNT_CAMERA_ORBIT, "cameraOrbit"},
        {ESNT_CAMERA_FPS, "cameraFPS"},
        {ESNT_VOLUME_LIGHT, "volumeLight"},
        {ESNT_SKY_DOME, "skyDome"},
        {ESNT_CAMERA_TARGET_TRACKER, "cameraTargetTracker"},
        {ESNT_BILLBOARD_TEXT, "billboardText"},
        {ESNT_BSP_SHADER, "bspShader"},
    };
    for (const auto& entry : TYPES)
        SupportedSceneNodeTypes.push_back(SSceneNodeTypePair(entry.type, entry.name));
}

// Expects a freshly constructed node that still has its creation reference, and a non-null Manager
// whenever parent is null.
ISceneNode* CDefaultSceneNodeFactory::adopt(ISceneNode* node, ISceneNode* parent)
{
    (parent ? parent : Manager->getRootSceneNode())->addChild(node);
    // The drop must follow addChild: the parent's reference then keeps the node alive, whereas
    // dropping first would destroy it. The returned pointer is valid as long as the parent, or
    // someone else, holds the node.
    node->drop();
    return node;
}

// One call of the manager's add functions per type, with fixed defaults.
// Kinds that the manager makes only from a mesh, a font or a level's buffer
// are made empty here, so that a scene file's keys can fill them.
ISceneNode* CDefaultSceneNodeFactory::addSceneNode(ESCENE_NODE_TYPE type, ISceneNode* parent)
{
    // Needed before the switch, since the cases below and adopt use Manager without testing it.
    if (!Manager)
        return nullptr;
    const core::vector3df zero(0.0f, 0.0f, 0.0f);
    const core::vector3df one(1.0f, 1.0f, 1.0f);
    // Every node gets the id -1. In the cases that call the manager, a null parent is passed on
    // unchanged; the fallback to the root is applied here just for the nodes constructed in this
    // function.
    switch (type) {
    case ESNT_CUBE:
        return Manager->addCubeSceneNode(10.0f, parent, -1, zero, zero, one);
    case ESNT_SPHERE:
        return Manager->addSphereSceneNode(5.0f, 16, parent, -1, zero, zero, one);
    case ESNT_TEXT:
        return adopt(new CTextSceneNode(-1, textNodeFont(Manager, ""), Manager->getSceneCollisionManager(), zero,
                                        L"example", video::SColor(0x64ffffff)),
                     parent);
    case ESNT_BILLBOARD_TEXT:
        return adopt(new CBillboardTextSceneNode(-1, textNodeFont(Manager, ""), L"example", zero,
                                                 core::dimension2d<f32>(10.0f, 10.0f), video::SColor(0xffffffff),
                                                 video::SColor(0xffffffff)),
                     parent);
    case ESNT_WATER_SURFACE:
        return adopt(new CWaterSurfaceSceneNode(2.0f, 300.0f, 10.0f, nullptr, parent, Manager, -1, zero, zero, one),
                     parent);
    case ESNT_BSP_SHADER: {
        // It joins its parent itself.
        ISceneNode* node = new CBspShaderSceneNode(parent ? parent : Manager->getRootSceneNode(), Manager, -1,
                                                   Manager->getFileSystem(), nullptr, nullptr);
        // Gives up the creation reference and leaves the one the parent took in the constructor.
        // Passing this node to adopt would add it to the parent a second time.
        node->drop();
        return node;
    }
    case ESNT_TERRAIN:
        // The typed null makes the argument a character pointer, so overload resolution cannot
        // pick a version that takes another pointer type.
        return Manager->addTerrainSceneNode(static_cast<const c8*>(nullptr), parent, -1, zero, zero, one,
                                            video::SColor(0xffffffff), 4, ETPS_17, 0, true);
    case ESNT_SKY_BOX:
        return Manager->addSkyBoxSceneNode(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, parent, -1);
    case ESNT_OCT_TREE:
        // Typed for the same reason: this selects the version that takes an IMesh.
        return Manager->addOctTreeSceneNode(static_cast<IMesh*>(nullptr), parent, -1, 128, true);
    case ESNT_MESH:
        return Manager->addMeshSceneNode(nullptr, parent, -1, zero, zero, one, true);
    case ESNT_LIGHT:
        return Manager->addLightSceneNode(parent, zero, video::SColorf(1.0f, 1.0f, 1.0f, 1.0f), 100.0f, -1);
    case ESNT_EMPTY:
        return Manager->addEmptySceneNode(parent, -1);
    case ESNT_DUMMY_TRANSFORMATION:
        return Manager->addDummyTransformationSceneNode(parent, -1);
    case ESNT_CAMERA:
        return Manager->addCameraSceneNode(parent, zero, core::vector3df(0.0f, 0.0f, 100.0f), -1);
    case ESNT_CAMERA_TARGET_TRACKER:
        return Manager->addCameraSceneNodeTargetTraker(parent, zero, nullptr, -1);
    case ESNT_BILLBOARD:
        return Manager->addBillboardSceneNode(parent, core::dimension2d<f32>(10.0f, 10.0f), zero, -1,
                                              video::SColor(0xffffffff), video::SColor(0xffffffff));
    case ESNT_ANIMATED_MESH:
        return Manager->addAnimatedMeshSceneNode(nullptr, parent, -1, zero, zero, one, true);
    case ESNT_PARTICLE_SYSTEM:
        return Manager->addParticleSystemSceneNode(true, parent, -1, zero, zero, one);
    case ESNT_CAMERA_ORBIT:
        return Manager->addCameraSceneNodeOrbit(parent, -1500.0f, 200.0f, 1500.0f, -1);
    case ESNT_CAMERA_FPS:
        return Manager->addCameraSceneNodeFPS(parent, 100.0f, 500.0f, -1, nullptr, 0, false, 0.0f);
    case ESNT_VOLUME_LIGHT:
        return Manager->addVolumeLightSceneNode(parent, -1, 32, 32, video::SColor(51, 0, 230, 180),
                                                video::SColor(0, 0, 0, 0), zero, zero, one);
    case ESNT_SKY_DOME:
        return Manager->addSkyDomeSceneNode(nullptr, 16, 8, 0.9, 2.0, parent, -1);
    default:
        // Shadow volumes and unknown types cannot be made here.
        return nullptr;
    }
}

ISceneNode* CDefaultSceneNodeFactory::addSceneNode(const c8* typeName, ISceneNode* parent)
{
    // A null or unknown name turns into ESNT_UNKNOWN, which ends in the default case and yields
    // null.
    return addSceneNode(getTypeFromName(typeName), parent);
}

u32 CDefaultSceneNodeFactory::getCreatableSceneNodeTypeCount() const
{
    return SupportedSceneNodeTypes.size();
}

ESCENE_NODE_TYPE CDefaultSceneNodeFactory::getCreateableSceneNodeType(u32 index) const
{
    // The index is a position in the table, not a type code: 0 gives ESNT_CUBE and 2 gives
    // ESNT_TEXT, whatever their enum values are. The code is therefore read from the entry and not
    // cast from the index.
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
    // Type codes are not used as positions, so the table is searched; a code without an entry
    // gives null.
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
        // Compares contents, not pointers. The spelling in the table counts: "billBoard" is found
        // but "billboard" is not, although "billboardText" has a small b.
        if (SupportedSceneNodeTypes[i].TypeName == name)
            return SupportedSceneNodeTypes[i].Type;
    }
    return ESNT_UNKNOWN;
}

} // namespace scene
} // namespace vuz
