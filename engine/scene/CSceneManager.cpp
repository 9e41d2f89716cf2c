/*
 * Serves as the root node of the scene tree and as the maker of its content: it loads or builds
 * meshes through a cache, hangs new nodes in the tree, and creates animators and triangle
 * selectors. Ownership runs on reference counts. A new node ends up held by its parent and a mesh
 * by the cache, so callers get plain pointers to them, while a created animator or selector comes
 * with a reference the caller must drop. Mesh loaders and node factories are searched from the
 * newest entry back. Nodes due for removal wait in a queue until clearDeletionList runs.
 */
#include "scene/CSceneManager.h"

#include "core/os.h"
#include "gui/ICursorControl.h"
#include "gui/IGUIEnvironment.h"
#include "io/CAttributes.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "scene/nodes/CAnimatedMeshSceneNode.h"
#include "scene/meshes/b3d/CB3DMeshFileLoader.h"
#include "scene/level/CBSPMeshFileLoader.h"
#include "scene/nodes/CBillboardSceneNode.h"
#include "scene/nodes/CBillboardTextSceneNode.h"
#include "scene/cameras/CCameraSceneNode.h"
#include "scene/cameras/CCameraTargetTrackerSceneNode.h"
#include "scene/nodes/CCubeSceneNode.h"
#include "scene/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/CDefaultSceneNodeFactory.h"
#include "scene/nodes/CDummyTransformationSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/meshes/CGeometryCreator.h"
#include "scene/nodes/CLightSceneNode.h"
#include "scene/meshes/md2/CMD2MeshFileLoader.h"
#include "scene/meshes/md3/CMD3MeshFileLoader.h"
#include "scene/meshes/CMeshCache.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/collision/CMetaTriangleSelector.h"
#include "scene/meshes/obj/COBJMeshFileLoader.h"
#include "scene/octree/COctTreeSceneNode.h"
#include "scene/octree/COctTreeTriangleSelector.h"
#include "scene/particles/CParticleSystemSceneNode.h"
#include "scene/level/CBspShaderSceneNode.h"
#include "scene/collision/CSceneCollisionManager.h"
#include "scene/cameras/CSceneNodeAnimatorCameraFPS.h"
#include "scene/cameras/CSceneNodeAnimatorCameraOrbit.h"
#include "scene/collision/CSceneNodeAnimatorCollisionResponse.h"
#include "scene/animators/CSceneNodeAnimatorDelete.h"
#include "scene/animators/CSceneNodeAnimatorFlyCircle.h"
#include "scene/animators/CSceneNodeAnimatorFlyStraight.h"
#include "scene/animators/CSceneNodeAnimatorFollowSpline.h"
#include "scene/animators/CSceneNodeAnimatorRotation.h"
#include "scene/animators/CSceneNodeAnimatorTexture.h"
#include "scene/nodes/CSkyBoxSceneNode.h"
#include "scene/nodes/CSkyDomeSceneNode.h"
#include "scene/nodes/CSphereSceneNode.h"
#include "scene/terrain/CTerrainSceneNode.h"
#include "scene/terrain/CTerrainTriangleSelector.h"
#include "scene/nodes/CTextSceneNode.h"
#include "scene/collision/CTriangleBBSelector.h"
#include "scene/collision/CTriangleSelector.h"
#include "scene/nodes/CVolumeLightSceneNode.h"
#include "scene/meshes/vuz/CVuzMeshFileLoader.h"
#include "scene/nodes/CWaterSurfaceSceneNode.h"
#include "scene/meshes/x/CXMeshFileLoader.h"
#include "scene/meshes/SAnimatedMesh.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {
// The services passed to the constructor are optional, so taking and giving back references has to
// put up with null.
template <class T>
void grabIfSet(T* object)
{
    if (object)
        object->grab();
}

template <class T>
void dropIfSet(T* object)
{
    if (object)
        object->drop();
}

// Each entry stands for one reference taken when it was added. The list is emptied as well, so no
// pointer outlives its reference.
template <class T>
void dropAll(core::array<T*>& list)
{
    for (u32 i = 0; i < list.size(); ++i)
        list[i]->drop();
    list.clear();
}

const wchar_t* textOrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

const c8* const MESH_NOT_OPENED = "Could not load mesh, because file could not be opened.";
const c8* const TERRAIN_NOT_OPENED = "Could not load terrain, because file could not be opened.";
} // namespace

// Any of the services may be null; the methods that need one test for it. The root has no parent
// and carries the id -1. Services are grabbed first, then the collision manager, the mesh loaders
// and the default factories are made from them.
CSceneManager::CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                             IMeshCache* cache, gui::IGUIEnvironment* guiEnvironment)
    : ISceneNode(nullptr, nullptr, -1, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(0.0f, 0.0f, 0.0f, 1.0f),
                 core::vector3df(1.0f, 1.0f, 1.0f)),
      Driver(driver), FileSystem(fs), GUIEnvironment(guiEnvironment), CursorControl(cursorControl),
      CollisionManager(nullptr), MeshCache(cache), ActiveCamera(nullptr), CamWorldPos(0.0f, 0.0f, 0.0f),
      CameraList(CAMERA_LIST_CAPACITY), LightList(LIGHT_LIST_CAPACITY), SkyBoxList(SKY_BOX_LIST_CAPACITY),
      SolidNodeList(SOLID_LIST_CAPACITY), ShadowNodeList(SHADOW_LIST_CAPACITY),
      TransparentNodeList(TRANSPARENT_LIST_CAPACITY), CurrentRendered(), NextRendered(),
      CurrentRenderPass(RENDER_PASS_NONE), CullingEnabled(true), TransparentAsSolid(false),
      AmbientLight(0.0f, 0.0f, 0.0f, 0.0f), ShadowColor(150, 0, 0, 0), Parameters(new io::CAttributes(nullptr)),
      CurrentTime(0.0f)
{
    // The base class was built with a null manager, so the root has to name itself as its own
    // manager.
    ISceneNode::SceneManager = this;

    grabIfSet(Driver);
    grabIfSet(FileSystem);
    grabIfSet(CursorControl);
    grabIfSet(GUIEnvironment);

    // A cache passed in is shared with its other users and needs a reference of its own; a new one
    // already has its creator's. Either way exactly one reference is held here, and the
    // destructor's single drop fits both cases.
    if (MeshCache)
        MeshCache->grab();
    else
        MeshCache = new CMeshCache();

    // Takes the driver as it is now, null included; the coordinate queries then return their
    // fallback values.
    CollisionManager = new CSceneCollisionManager(this, Driver);

    // Asked last first, so the readers of the commonest formats come last.
    MeshLoaderList.push_back(new CVuzMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CBSPMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CMD2MeshFileLoader());
    MeshLoaderList.push_back(new CXMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new COBJMeshFileLoader(this, FileSystem));
    MeshLoaderList.push_back(new CMD3MeshFileLoader());
    MeshLoaderList.push_back(new CB3DMeshFileLoader(this));

    // Factory 0 of each list; the game's come after them.
    ISceneNodeFactory* nodeFactory = new CDefaultSceneNodeFactory(this);
    registerSceneNodeFactory(nodeFactory);
    // Registering took a reference for the list, so the creator's is given back and the list alone
    // keeps the factory alive.
    nodeFactory->drop();

    ISceneNodeAnimatorFactory* animatorFactory = new CDefaultSceneNodeAnimatorFactory(this, CursorControl);
    registerSceneNodeAnimatorFactory(animatorFactory);
    animatorFactory->drop();
}

// The order matters. Queued nodes go first, while every service is still held; then the services,
// loaders and factories are released, then the tree is emptied, and the driver goes after the
// nodes.
CSceneManager::~CSceneManager()
{
    clearDeletionList();
    releaseAllEntries();

    dropIfSet(FileSystem);
    dropIfSet(CursorControl);
    dropIfSet(CollisionManager);
    dropIfSet(GUIEnvironment);
    dropAll(MeshLoaderList);

    setActiveCamera(nullptr);
    dropIfSet(MeshCache);

    dropAll(SceneNodeFactoryList);
    dropAll(SceneNodeAnimatorFactoryList);

    // Also clears the active camera, which is already null at this point, so that part changes
    // nothing here.
    removeAll();
    removeAnimators();

    // Last: nodes may still use it while they go.
    dropIfSet(Driver);
    // Needs no test for null, because the constructor makes this object itself.
    Parameters->drop();
}

void CSceneManager::onDelete()
{
    ISceneNode::onDelete();
}

// Meshes.

IAnimatedMesh* CSceneManager::getMesh(const c8* filename)
{
    if (!filename)
        return nullptr;
    // A hit returns before any file is opened. The mesh stays the cache's: the caller gets no
    // reference and must grab it to keep it beyond the cache's hold.
    if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(filename))
        return cached;

    // A missing file system is treated like a file that cannot be opened: the error is logged and
    // null returned.
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        os::Printer::log(MESH_NOT_OPENED, filename, ELL_ERROR);
        return nullptr;
    }
    IAnimatedMesh* mesh = loadMesh(file, filename);
    // Opened here, so released here, whether or not a loader made a mesh from it.
    file->drop();
    return mesh;
}

// Works like the overload above with a file the caller has opened and still owns afterwards. The
// file's own name is the cache key, so a file whose name is already cached is not read at all.
IAnimatedMesh* CSceneManager::getMesh(io::IReadFile* file)
{
    if (!file)
        return nullptr;
    const c8* name = file->getFileName();
    if (IAnimatedMesh* cached = MeshCache->getMeshByFilename(name))
        return cached;
    return loadMesh(file, name);
}

// Offers the file to each loader that accepts the name's extension, from the last in the list to
// the first, until one delivers a mesh. A refusal does not end the search: a later candidate for
// the same extension still gets its turn. The mesh goes into the cache before it is returned; a
// failure leaves nothing there, so the next request tries again.
IAnimatedMesh* CSceneManager::loadMesh(io::IReadFile* file, const c8* name)
{
    // Loaders see the name in small letters; the cache keys it so too, and
    // keeps the caller's spelling beside it for the scene files.
    core::stringc lowered(name);
    lowered.make_lower();

    IAnimatedMesh* mesh = nullptr;
    bool recognised = false;
    // The index is tested before it is lowered, which keeps the unsigned count from running below
    // zero. With the seven built-in loaders the body sees 6 down to 0, and an empty list skips it.
    for (u32 i = MeshLoaderList.size(); i-- > 0 && !mesh;) {
        if (!MeshLoaderList[i]->isALoadableFileExtension(lowered.c_str()))
            continue;
        // Tells the two failures apart in the log: a known extension whose content was refused,
        // and an extension no loader accepts.
        recognised = true;
        // A loader that refused the file may have read part of it, so each one starts again from
        // the beginning.
        file->seek(0);
        mesh = MeshLoaderList[i]->createMesh(file);
        if (mesh) {
            MeshCache->addMesh(name, mesh);
            // Gives back the loader's reference. The cache has its own by now, and that one keeps
            // the returned pointer valid.
            mesh->drop();
        }
    }

    // A reader that knows the format and refuses the file has said why.
    if (mesh)
        os::Printer::log("Loaded mesh", name, ELL_INFORMATION);
    else if (recognised)
        os::Printer::log("Could not load mesh, its reader refused the file", name, ELL_ERROR);
    else
        os::Printer::log("Could not load mesh, file format seems to be unsupported", name, ELL_ERROR);
    return mesh;
}

// The new loader lands at the end of the list and is therefore asked before the built-in ones, so
// it can take over an extension they also accept. The list holds its own reference, and the caller
// may drop theirs.
void CSceneManager::addExternalMeshLoader(IMeshLoader* externalLoader)
{
    if (!externalLoader)
        return;
    externalLoader->grab();
    MeshLoaderList.push_back(externalLoader);
}

ISceneNode* CSceneManager::loadColladaScene(const c8* filename)
{
    io::IReadFile* file = FileSystem && filename ? FileSystem->createAndOpenFile(filename) : nullptr;
    if (!file) {
        os::Printer::log(MESH_NOT_OPENED, filename ? filename : "", ELL_ERROR);
        return nullptr;
    }
    loadColladaScene(file);
    file->drop();
    return nullptr;
}

// No reader of such scenes exists.
ISceneNode* CSceneManager::loadColladaScene(io::IReadFile*)
{
    return nullptr;
}

IMeshWriter* CSceneManager::createMeshWriter(EMESH_WRITER_TYPE)
{
    return nullptr;
}

IMeshManipulator* CSceneManager::getMeshManipulator()
{
    return Driver ? Driver->getMeshManipulator() : nullptr;
}

// Gives the procedural meshes one way into the cache. The name alone is the key: if it is taken,
// the cached mesh comes back and build never runs, whatever the other arguments say. Asking for a
// sphere "ball" of radius 5 and then for "ball" of radius 10 returns the first one twice. Null
// comes back for a null name or when build makes nothing, and then nothing is cached.
template <class Build>
IAnimatedMesh* CSceneManager::addProceduralMesh(const c8* name, Build build)
{
    if (!name)
        return nullptr;
    if (MeshCache->isMeshLoaded(name))
        return MeshCache->getMeshByFilename(name);

    IMesh* mesh = build();
    if (!mesh)
        return nullptr;
    SAnimatedMesh* animated = new SAnimatedMesh();
    animated->addMesh(mesh);
    // The animated wrapper holds the mesh from here on, so the reference that build handed over is
    // given back.
    mesh->drop();
    // Must follow addMesh, since the box is worked out from the meshes in the wrapper.
    animated->recalculateBoundingBox();
    MeshCache->addMesh(name, animated);
    // The cache's reference keeps the wrapper alive, which is why it can still be returned after
    // this drop.
    animated->drop();
    return animated;
}

IAnimatedMesh* CSceneManager::addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
                                               const core::dimension2d<u32>& tileCount, video::SMaterial* material,
                                               f32 hillHeight, const core::dimension2d<f32>& countHills,
                                               const core::dimension2d<f32>& textureRepeatCount)
{
    // Capturing by reference is enough, because the lambda runs, if at all, before
    // addProceduralMesh returns.
    return addProceduralMesh(name, [&]() {
        return CGeometryCreator::createHillPlaneMesh(tileSize, tileCount, material, hillHeight, countHills,
                                                     textureRepeatCount);
    });
}

IAnimatedMesh* CSceneManager::addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                                             const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                             const core::dimension2d<s32>& defaultVertexBlockSize)
{
    return addProceduralMesh(meshname, [&]() {
        return CGeometryCreator::createTerrainMesh(texture, heightmap, stretchSize, maxHeight, Driver,
                                                   defaultVertexBlockSize, false);
    });
}

IAnimatedMesh* CSceneManager::addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                           u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                           f32 width0, f32 width1)
{
    return addProceduralMesh(name, [&]() {
        // Mind the order: the colours come right after the name in this method but last in the
        // geometry creator's call.
        return CGeometryCreator::createArrowMesh(tesselationCylinder, tesselationCone, height, cylinderHeight, width0,
                                                 width1, vtxColor0, vtxColor1);
    });
}

IAnimatedMesh* CSceneManager::addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY)
{
    return addProceduralMesh(name,
                             [&]() { return CGeometryCreator::createSphereMesh(radius, polyCountX, polyCountY); });
}

// Nodes.

template <class Node>
Node* CSceneManager::adopt(Node* node, ISceneNode* parent)
{
    (parent ? parent : this)->addChild(node);
    // The parent, or the root when none was given, now holds the node, so the creator's reference
    // goes. The pointer stays valid only while the tree or someone else keeps the node. Returning
    // the concrete type lets callers go on using the node's own methods.
    node->drop();
    return node;
}

// A new camera takes over at once, so the one added last is active. It is then held twice, by its
// parent and as the active camera.
ICameraSceneNode* CSceneManager::adoptCamera(ICameraSceneNode* camera, ISceneNode* parent)
{
    adopt(camera, parent);
    setActiveCamera(camera);
    return camera;
}

ISceneNode* CSceneManager::addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV,
                                                   video::SColor foot, video::SColor tail,
                                                   const core::vector3df& position, const core::vector3df& rotation,
                                                   const core::vector3df& scale)
{
    return adopt(new CVolumeLightSceneNode(id, subdivU, subdivV, foot, tail, position, rotation, scale), parent);
}

IMeshSceneNode* CSceneManager::addCubeSceneNode(f32 size, ISceneNode* parent, s32 id, const core::vector3df& position,
                                                const core::vector3df& rotation, const core::vector3df& scale)
{
    return adopt(new CCubeSceneNode(size, id, position, rotation, scale), parent);
}

IMeshSceneNode* CSceneManager::addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
                                                  const core::vector3df& position, const core::vector3df& rotation,
                                                  const core::vector3df& scale)
{
    // A negative count becomes 0. Cast directly, -1 would turn into 4294967295 segments.
    const u32 count = polyCount > 0 ? static_cast<u32>(polyCount) : 0;
    return adopt(
        new CSphereSceneNode(radius, count, count, parent ? parent : this, this, id, position, rotation, scale),
        parent);
}

// A null mesh is refused unless the last argument asks for the node anyway, for instance to give
// it a mesh later. Nothing is created or logged on refusal.
ISceneNode* CSceneManager::addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                                    const core::vector3df& position, const core::vector3df& rotation,
                                                    const core::vector3df& scale, bool alsoAddIfMeshPointerZero)
{
    if (!mesh && !alsoAddIfMeshPointerZero)
        return nullptr;
    return adopt(new CAnimatedMeshSceneNode(mesh, id, position, core::quaternion(rotation), scale), parent);
}

IMeshSceneNode* CSceneManager::addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id,
                                                const core::vector3df& position, const core::vector3df& rotation,
                                                const core::vector3df& scale, bool alsoAddIfMeshPointerZero)
{
    if (!mesh && !alsoAddIfMeshPointerZero)
        return nullptr;
    return adopt(new CMeshSceneNode(mesh, id, position, core::quaternion(rotation), scale), parent);
}

ISceneNode* CSceneManager::addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength,
                                                    ISceneNode* parent, s32 id, const core::vector3df& position,
                                                    const core::vector3df& rotation, const core::vector3df& scale)
{
    // Unlike the plain mesh nodes this one has no switch to allow a missing mesh.
    if (!mesh)
        return nullptr;
    return adopt(new CWaterSurfaceSceneNode(waveHeight, waveSpeed, waveLength, mesh, parent ? parent : this, this, id,
                                            position, rotation, scale),
                 parent);
}

// Picks a still mesh out of the animated one and leaves the rest to the overload below. A null
// mesh and one without frames are treated alike: null is returned, or a node without a tree if the
// last argument allows it.
ISceneNode* CSceneManager::addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                               bool alsoAddIfMeshPointerZero)
{
    // Without frames there is no mesh either.
    if (!mesh || mesh->getFrameCount() == 0) {
        if (!alsoAddIfMeshPointerZero)
            return nullptr;
        // The cast selects the overload for still meshes; a bare nullptr would fit both and not
        // compile.
        return addOctTreeSceneNode(static_cast<IMesh*>(nullptr), parent, id, minimalPolysPerNode, true);
    }
    // Asks for frame 0, so the tree is built from that one pose and does not follow the animation.
    return addOctTreeSceneNode(mesh->getMesh(0, 255, -1, -1), parent, id, minimalPolysPerNode,
                               alsoAddIfMeshPointerZero);
}

ISceneNode* CSceneManager::addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                               bool alsoAddIfMeshPointerZero)
{
    if (!mesh && !alsoAddIfMeshPointerZero)
        return nullptr;
    // The node joins the scene first and gets its tree second. Without a mesh it stays in the
    // scene with no tree built.
    COctTreeSceneNode* node = adopt(new COctTreeSceneNode(id, minimalPolysPerNode), parent);
    if (mesh)
        node->createTree(mesh);
    return node;
}

ICameraSceneNode* CSceneManager::addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
                                                    const core::vector3df& lookat, s32 id)
{
    return adoptCamera(new CCameraSceneNode(id, position, lookat), parent);
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
                                                                const ISceneNode* target, s32 id)
{
    return adoptCamera(new CCameraTargetTrackerSceneNode(id, position, target), parent);
}

// Shared by the orbit and FPS cameras. It takes over the controller's creation reference, so the
// controller must not be null and the caller must not drop it. The camera starts at the origin,
// looking along the z axis at (0, 0, 100).
ICameraSceneNode* CSceneManager::addControlledCamera(ISceneNode* parent, s32 id, ISceneNodeAnimator* controller)
{
    ICameraSceneNode* camera =
        adopt(new CCameraSceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::vector3df(0.0f, 0.0f, 100.0f)), parent);
    // The animator is attached before the camera becomes active, so the active camera is never
    // without its controller. The camera's own reference keeps the controller after the drop.
    camera->addAnimator(controller);
    controller->drop();
    setActiveCamera(camera);
    return camera;
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeOrbit(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed,
                                                        f32 translationSpeed, s32 id)
{
    return addControlledCamera(
        parent, id, new CSceneNodeAnimatorCameraOrbit(CursorControl, rotateSpeed, zoomSpeed, translationSpeed));
}

ICameraSceneNode* CSceneManager::addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
                                                       SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement,
                                                       f32 jumpSpeed)
{
    // The jump speed is the last argument of this method but goes before the key map in the
    // animator's constructor.
    return addControlledCamera(parent, id,
                               new CSceneNodeAnimatorCameraFPS(CursorControl, rotateSpeed, moveSpeed, jumpSpeed,
                                                               keyMapArray, keyMapSize, noVerticalMovement));
}

ISceneNode* CSceneManager::addLightSceneNode(ISceneNode* parent, const core::vector3df& position, video::SColorf color,
                                             f32 radius, s32 id)
{
    return adopt(new CLightSceneNode(id, position, color, radius), parent);
}

ISceneNode* CSceneManager::addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
                                                 const core::vector3df& position, s32 id, video::SColor colorTop,
                                                 video::SColor colorBottom)
{
    return adopt(new CBillboardSceneNode(id, position, size, colorTop, colorBottom), parent);
}

ISceneNode* CSceneManager::addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                              video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                              ISceneNode* parent, s32 id)
{
    return adopt(new CSkyBoxSceneNode(top, bottom, left, right, front, back, id), parent);
}

ISceneNode* CSceneManager::addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes,
                                               f64 texturePercentage, f64 spherePercentage, ISceneNode* parent, s32 id)
{
    return adopt(new CSkyDomeSceneNode(texture, horiRes, vertRes, texturePercentage, spherePercentage, id), parent);
}

IParticleSystemSceneNode* CSceneManager::addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent, s32 id,
                                                      const core::vector3df& position, const core::vector3df& rotation,
                                                      const core::vector3df& scale)
{
    return adopt(new CParticleSystemSceneNode(withDefaultEmitter, id, position, rotation, scale), parent);
}

ISceneNode* CSceneManager::addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                               const core::vector3df& position, const core::vector3df& rotation,
                                               const core::vector3df& scale, video::SColor vertexColor, s32 maxLOD,
                                               E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                               bool addAlsoIfHeightmapEmpty)
{
    // The file may be null from here on if the caller allows an empty terrain; the overload below
    // then makes the node without a height map to read.
    io::IReadFile* file = FileSystem && heightMapFileName ? FileSystem->createAndOpenFile(heightMapFileName) : nullptr;
    if (!file && !addAlsoIfHeightmapEmpty) {
        os::Printer::log(TERRAIN_NOT_OPENED, heightMapFileName ? heightMapFileName : "", ELL_ERROR);
        return nullptr;
    }
    ISceneNode* node = addTerrainSceneNode(file, parent, id, position, rotation, scale, vertexColor, maxLOD, patchSize,
                                           smoothFactor, addAlsoIfHeightmapEmpty);
    // The file was opened here and its loading is over, so it goes on success and failure alike.
    dropIfSet(file);
    return node;
}

// Builds the node, puts it in the scene and only then loads the heights, so a failed load has to
// take it out again. With addAlsoIfHeightmapEmpty set, neither a null file nor a failed load stops
// the node from being kept.
ISceneNode* CSceneManager::addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
                                               const core::vector3df& position, const core::vector3df& rotation,
                                               const core::vector3df& scale, video::SColor vertexColor, s32 maxLOD,
                                               E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                               bool addAlsoIfHeightmapEmpty)
{
    if (!heightMapFile && !addAlsoIfHeightmapEmpty) {
        os::Printer::log(TERRAIN_NOT_OPENED, ELL_ERROR);
        return nullptr;
    }
    CTerrainSceneNode* node =
        new CTerrainSceneNode(FileSystem, id, maxLOD, patchSize, position, core::quaternion(rotation), scale);
    (parent ? parent : this)->addChild(node);
    const bool loaded = node->loadHeightMap(heightMapFile, vertexColor, smoothFactor);
    // Undoes both holds on the node: remove takes it from its parent, and the drop gives up the
    // creator's reference, which has kept it alive until now.
    if (!loaded && !addAlsoIfHeightmapEmpty) {
        node->remove();
        node->drop();
        return nullptr;
    }
    node->drop();
    return node;
}

ISceneNode* CSceneManager::addBspShaderSceneNode(IMeshBuffer* meshBuffer, const bspshader::SShader* shader,
                                              ISceneNode* parent, s32 id)
{
    // Only the shader is required here; the mesh buffer is passed on as it is.
    if (!shader)
        return nullptr;
    // The node joins its parent itself.
    ISceneNode* node = new CBspShaderSceneNode(parent ? parent : this, this, id, FileSystem, meshBuffer, shader);
    // The constructor was given the parent, so adopt is not used: only its second half, giving
    // back the creator's reference, is needed.
    node->drop();
    return node;
}

ISceneNode* CSceneManager::addEmptySceneNode(ISceneNode* parent, s32 id)
{
    return adopt(new CEmptySceneNode(id), parent);
}

ISceneNode* CSceneManager::addDummyTransformationSceneNode(ISceneNode* parent, s32 id)
{
    return adopt(new CDummyTransformationSceneNode(id), parent);
}

ISceneNode* CSceneManager::addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color,
                                            ISceneNode* parent, const core::vector3df& position, s32 id)
{
    // A font is required, while a null text is replaced by an empty one.
    if (!font)
        return nullptr;
    return adopt(new CTextSceneNode(id, font, getSceneCollisionManager(), position, textOrEmpty(text), color),
                 parent);
}

ISceneNode* CSceneManager::addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent,
                                                     const core::dimension2d<f32>& size,
                                                     const core::vector3df& position, s32 id, video::SColor colorTop,
                                                     video::SColor colorBottom)
{
    if (!font)
        return nullptr;
    return adopt(new CBillboardTextSceneNode(id, font, textOrEmpty(text), position, size, colorTop, colorBottom),
                 parent);
}

// Lookups.

namespace {
// Searches depth first and tests a node before its children. Where several nodes share an id, the
// first one met in that order wins, which may be a deep node in an early branch rather than a
// shallow one in a later branch.
ISceneNode* findById(ISceneNode* start, s32 id)
{
    if (start->getID() == id)
        return start;
    const ISceneNode::ChildList& children = start->getChildren();
    for (ISceneNode::ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        if (ISceneNode* found = findById(*it, id))
            return found;
    }
    return nullptr;
}
} // namespace

// Without a start the whole scene is searched, the root included. Looking for -1 that way returns
// the root itself, because it was built with that id.
ISceneNode* CSceneManager::getSceneNodeFromId(s32 id, ISceneNode* start)
{
    return findById(start ? start : this, id);
}

ISceneNode* CSceneManager::getSceneNodeFromUID(const c8* uid, ISceneNode* start)
{
    // The choice between start and this has the node type, so the call with one argument goes to
    // the node's own search and not back into this method. The name and type lookups below rely on
    // the same thing.
    return uid ? (start ? start : this)->getSceneNodeFromUID(uid) : nullptr;
}

ISceneNode* CSceneManager::getSceneNodeFromName(const c8* name, ISceneNode* start)
{
    return name ? (start ? start : this)->getSceneNodeFromName(name) : nullptr;
}

ISceneNode* CSceneManager::getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start)
{
    return (start ? start : this)->getSceneNodeFromType(type);
}

void CSceneManager::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes, ISceneNode* start)
{
    (start ? start : this)->getSceneNodesFromType(type, outNodes);
}

// Camera, events and deletion.

void CSceneManager::setActiveCamera(ICameraSceneNode* camera)
{
    // The new camera is grabbed before the old one is dropped. If both are the same and this was
    // the last reference, the other order would delete the camera just before it is stored.
    grabIfSet(camera);
    dropIfSet(ActiveCamera);
    ActiveCamera = camera;
}

bool CSceneManager::postEventFromUser(const SEvent& event)
{
    // Only the active camera sees user events. Without one the event counts as not handled.
    return ActiveCamera ? ActiveCamera->OnEvent(event) : false;
}

// Clears the camera as well as the tree. Otherwise the manager's reference would keep a camera
// alive that no longer belongs to the scene, and events would still reach it.
void CSceneManager::removeAll()
{
    ISceneNode::removeAll();
    setActiveCamera(nullptr);
}

void CSceneManager::clear()
{
    removeAll();
}

// Lets a node be removed later, for example from inside its own animation, where removing it at
// once would pull it out of the list being walked. The reference taken here keeps it valid until
// then, even if its parent lets it go first. Null is ignored.
void CSceneManager::addToDeletionQueue(ISceneNode* node)
{
    if (!node)
        return;
    node->grab();
    DeletionList.push_back(node);
}

void CSceneManager::clearDeletionList()
{
    // Leaves early to spare the copy of the list when nothing is queued.
    if (DeletionList.empty())
        return;
    // A node going may queue others: they wait for the next round.
    core::array<ISceneNode*> queued(DeletionList);
    // Emptied before the loop, so that entries queued by a node on its way out land in a fresh
    // list and are not wiped afterwards.
    DeletionList.clear();
    for (u32 i = 0; i < queued.size(); ++i) {
        // Removing gives up the parent's hold and the drop gives up the queue's. In this order the
        // node stays valid throughout its own removal.
        queued[i]->remove();
        queued[i]->drop();
    }
}

// Returned without an extra reference; the object belongs to the manager and goes with it.
io::IAttributes* CSceneManager::getParameters()
{
    return Parameters;
}

// Animators and selectors.

ISceneNodeAnimator* CSceneManager::createRotationAnimator(const core::vector3df& rotationPerSecond)
{
    // The clock is read at creation, so the animator's time starts now and not when it is attached
    // to a node. The circle, straight flight and texture animators below are started the same way.
    return new CSceneNodeAnimatorRotation(os::Timer::getTime(), core::quaternion(rotationPerSecond));
}

ISceneNodeAnimator* CSceneManager::createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
                                                           const core::vector3df& direction)
{
    return new CSceneNodeAnimatorFlyCircle(os::Timer::getTime(), center, radius, speed, direction);
}

ISceneNodeAnimator* CSceneManager::createFlyStraightAnimator(const core::vector3df& startPoint,
                                                             const core::vector3df& endPoint, u32 timeForWay, bool loop)
{
    return new CSceneNodeAnimatorFlyStraight(startPoint, endPoint, timeForWay, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createTextureAnimator(const core::array<video::ITexture*>& textures,
                                                         s32 timePerFrame, bool loop)
{
    return new CSceneNodeAnimatorTexture(textures, timePerFrame, loop, os::Timer::getTime());
}

ISceneNodeAnimator* CSceneManager::createDeleteAnimator(u32 timeMs)
{
    // Turns a delay into a point in time: created at 12000 with a delay of 500, the animator is
    // given 12500.
    return new CSceneNodeAnimatorDelete(this, os::Timer::getTime() + timeMs);
}

ISceneNodeAnimatorCollisionResponse* CSceneManager::createCollisionResponseAnimator(
    ITriangleSelector* world, ISceneNode* sceneNode, const core::vector3df& ellipsoidRadius,
    const core::vector3df& gravityPerSecond, const core::vector3df& ellipsoidTranslation, f32 slidingValue)
{
    return new CSceneNodeAnimatorCollisionResponse(this, world, sceneNode, ellipsoidRadius, gravityPerSecond,
                                                   ellipsoidTranslation, slidingValue);
}

// The start time comes from the caller here, not from the clock as with the animators above, which
// lets several followers be staggered along one spline.
ISceneNodeAnimator* CSceneManager::createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
                                                              f32 speed, f32 tightness)
{
    return new CSceneNodeAnimatorFollowSpline(static_cast<u32>(startTime), points, speed, tightness);
}

// Needs both the mesh and the node, and returns null if either is missing, so callers have to test
// the result. The octree version below keeps the same rule.
ITriangleSelector* CSceneManager::createTriangleSelector(IMesh* mesh, ISceneNode* node)
{
    if (!mesh || !node)
        return nullptr;
    return new CTriangleSelector(mesh, node);
}

ITriangleSelector* CSceneManager::createTriangleSelectorFromBoundingBox(ISceneNode* node)
{
    // Takes no mesh, so the node is the only thing that must be there.
    return node ? new CTriangleBBSelector(node) : nullptr;
}

ITriangleSelector* CSceneManager::createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode)
{
    if (!mesh || !node)
        return nullptr;
    return new COctTreeTriangleSelector(mesh, node, minimalPolysPerNode);
}

IMetaTriangleSelector* CSceneManager::createMetaTriangleSelector()
{
    return new CMetaTriangleSelector();
}

ITriangleSelector* CSceneManager::createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD)
{
    return new CTerrainTriangleSelector(node, LOD);
}

// Factories.

ISceneNodeFactory* CSceneManager::getDefaultSceneNodeFactory()
{
    // Entry 0 is the factory the constructor registered. Later ones are only appended, so it keeps
    // that place.
    return getSceneNodeFactory(0);
}

// Appended factories are searched first when a node is created by type name, so a game's factory
// can replace a default type. The same factory registered twice is held and listed twice.
void CSceneManager::registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    factoryToAdd->grab();
    SceneNodeFactoryList.push_back(factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeFactoryCount() const
{
    return SceneNodeFactoryList.size();
}

ISceneNodeFactory* CSceneManager::getSceneNodeFactory(u32 index)
{
    // An index past the end gives null. The factory is returned without a reference for the
    // caller.
    return index < SceneNodeFactoryList.size() ? SceneNodeFactoryList[index] : nullptr;
}

ISceneNodeAnimatorFactory* CSceneManager::getDefaultSceneNodeAnimatorFactory()
{
    return getSceneNodeAnimatorFactory(0);
}

void CSceneManager::registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd)
{
    if (!factoryToAdd)
        return;
    factoryToAdd->grab();
    SceneNodeAnimatorFactoryList.push_back(factoryToAdd);
}

u32 CSceneManager::getRegisteredSceneNodeAnimatorFactoryCount() const
{
    return SceneNodeAnimatorFactoryList.size();
}

ISceneNodeAnimatorFactory* CSceneManager::getSceneNodeAnimatorFactory(u32 index)
{
    return index < SceneNodeAnimatorFactoryList.size() ? SceneNodeAnimatorFactoryList[index] : nullptr;
}

const c8* CSceneManager::getSceneNodeTypeName(ESCENE_NODE_TYPE type)
{
    // Runs from the newest factory to the default one, in step with addSceneNode, so the name
    // reported comes from the factory that is asked first.
    for (u32 i = SceneNodeFactoryList.size(); i-- > 0;) {
        if (const c8* name = SceneNodeFactoryList[i]->getCreateableSceneNodeTypeName(type))
            return name;
    }
    return nullptr;
}

// Each factory is tried until one returns a node; null means it does not make that type and the
// search goes on. The parent is handed over unchanged, null included.
ISceneNode* CSceneManager::addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent)
{
    for (u32 i = SceneNodeFactoryList.size(); i-- > 0;) {
        if (ISceneNode* node = SceneNodeFactoryList[i]->addSceneNode(sceneNodeTypeName, parent))
            return node;
    }
    return nullptr;
}

const c8* CSceneManager::getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const
{
    // Goes from the oldest entry to the newest, the other way round from the node types, so the
    // default factory's name wins if two factories name the same type.
    for (u32 i = 0; i < SceneNodeAnimatorFactoryList.size(); ++i) {
        if (const c8* name = SceneNodeAnimatorFactoryList[i]->getCreateableSceneNodeAnimatorTypeName(type))
            return name;
    }
    return nullptr;
}

// The new manager shares this one's services and mesh cache, so a mesh loaded by either is found
// by both. It starts with the built-in loaders and default factories only; those added to this
// manager later are not passed on. The caller owns the result and must drop it.
ISceneManager* CSceneManager::createNewSceneManager(bool cloneContent)
{
    CSceneManager* manager = new CSceneManager(Driver, FileSystem, CursorControl, MeshCache, GUIEnvironment);
    if (cloneContent) {
        manager->cloneMembers(this);
        // Copying members unlinks the root from its manager; the copies
        // belong to the new one.
        manager->ISceneNode::SceneManager = manager;
        // The children have to be pointed at the new manager as well, or they would go on working
        // with the one they were copied from.
        const ChildList& children = manager->getChildren();
        for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it)
            (*it)->setSceneManager(manager);
    }
    return manager;
}

} // namespace scene
} // namespace vuz
