#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/SEvent.h"
#include "core/aabbox3d.h"
#include "core/dimension2d.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "scene/ECullingTypes.h"
#include "scene/ESceneNodeAnimatorTypes.h"
#include "scene/ESceneNodeTypes.h"

namespace vuz {

namespace io {
class IAttributes;
class IFileSystem;
class IReadFile;
class IWriteFile;
} // namespace io

namespace gui {
class IGUIEnvironment;
class IGUIFont;
} // namespace gui

namespace video {
class IImage;
class ITexture;
class IVideoDriver;
class SMaterial;
} // namespace video

struct SKeyMap;

namespace scene {

namespace bspshader {
struct SShader;
} // namespace bspshader

class IAnimatedMesh;
class ICameraSceneNode;
class IMesh;
class IMeshBuffer;
class IMeshCache;
class IMeshLoader;
class IMeshManipulator;
class IMeshSceneNode;
class IMeshWriter;
class IParticleSystemSceneNode;
class ISceneCollisionManager;
class ISceneNode;
class ISceneNodeAnimator;
class ISceneNodeAnimatorCollisionResponse;
class ISceneNodeAnimatorFactory;
class ISceneNodeFactory;
class ITerrainSceneNode;
class ISceneUserDataSerializer;
class ITriangleSelector;
class IMetaTriangleSelector;

// The passes drawAll draws, in this order (the automatic pass picks the
// solid or the transparent list per registration). Values outside 0 to 7
// count as the camera pass.
enum E_SCENE_NODE_RENDER_PASS : s32 {
    RENDER_PASS_CAMERA = 0,
    RENDER_PASS_LIGHT = 1,
    RENDER_PASS_SKY_BOX = 2,
    RENDER_PASS_AUTOMATIC = 3,
    RENDER_PASS_SOLID = 4,
    RENDER_PASS_SHADOW = 5,
    RENDER_PASS_TRANSPARENT = 6,
    RENDER_PASS_NONE = 7,
};

// The layer argument of registerNodeForRendering that stands for the node's
// own rendering layer.
const s32 SCENE_NODE_OWN_LAYER = 0x7FFFFFFF;

// Patch sizes of the terrain node, in vertices along a side.
enum E_TERRAIN_PATCH_SIZE : s32 {
    ETPS_9 = 9,
    ETPS_17 = 17,
    ETPS_33 = 33,
    ETPS_65 = 65,
    ETPS_129 = 129,
};

enum EMESH_WRITER_TYPE : s32 {
    EMWT_VUZ_MESH = 0,
    EMWT_COLLADA,
    EMWT_STL,
};

// Owns the scene-node tree, sorts the visible nodes into render passes and
// draws them; creates nodes, animators, selectors and meshes, and keeps the
// node and animator factories.
class ISceneManager : public virtual IReferenceCounted
{
public:
    virtual ~ISceneManager() {}

    // Meshes: from the cache, or read by a mesh loader and then cached. The
    // manager keeps them; null when no loader reads the file.
    virtual IAnimatedMesh* getMesh(const c8* filename) = 0;
    virtual IAnimatedMesh* getMesh(io::IReadFile* file) = 0;
    virtual ISceneNode* loadColladaScene(const c8* filename) = 0;
    virtual ISceneNode* loadColladaScene(io::IReadFile* file) = 0;
    virtual IMeshCache* getMeshCache() = 0;
    virtual video::IVideoDriver* getVideoDriver() = 0;
    // The file system the manager loads meshes and scenes through; borrowed.
    virtual io::IFileSystem* getFileSystem() = 0;
    virtual gui::IGUIEnvironment* getGUIEnvironment() = 0;

    // Node creation: the new node is owned by its parent (the root when the
    // parent is null); the pointer is borrowed. Rotations are Euler angles in
    // radians.
    virtual ISceneNode* addVolumeLightSceneNode(ISceneNode* parent = nullptr, s32 id = -1, u32 subdivU = 32,
                                                u32 subdivV = 32, video::SColor foot = video::SColor(51, 0, 230, 180),
                                                video::SColor tail = video::SColor(0, 0, 0, 0),
                                                const core::vector3df& position = core::vector3df(0, 0, 0),
                                                const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                                const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual IMeshSceneNode* addCubeSceneNode(f32 size = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
                                             const core::vector3df& position = core::vector3df(0, 0, 0),
                                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                             const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual IMeshSceneNode* addSphereSceneNode(f32 radius = 5.0f, s32 polyCount = 16, ISceneNode* parent = nullptr,
                                               s32 id = -1, const core::vector3df& position = core::vector3df(0, 0, 0),
                                               const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                               const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    // Null without a mesh unless alsoAddIfMeshPointerZero.
    virtual ISceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                                 const core::vector3df& position = core::vector3df(0, 0, 0),
                                                 const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                                 const core::vector3df& scale = core::vector3df(1, 1, 1),
                                                 bool alsoAddIfMeshPointerZero = false) = 0;
    virtual IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                             const core::vector3df& position = core::vector3df(0, 0, 0),
                                             const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                             const core::vector3df& scale = core::vector3df(1, 1, 1),
                                             bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight = 2.0f, f32 waveSpeed = 300.0f,
                                                 f32 waveLength = 10.0f, ISceneNode* parent = nullptr, s32 id = -1,
                                                 const core::vector3df& position = core::vector3df(0, 0, 0),
                                                 const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                                 const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                            s32 minimalPolysPerNode = 512, bool alsoAddIfMeshPointerZero = false) = 0;
    virtual ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent = nullptr, s32 id = -1,
                                            s32 minimalPolysPerNode = 256, bool alsoAddIfMeshPointerZero = false) = 0;
    // The camera forms make the new camera the active one.
    virtual ICameraSceneNode* addCameraSceneNode(ISceneNode* parent = nullptr,
                                                 const core::vector3df& position = core::vector3df(0, 0, 0),
                                                 const core::vector3df& lookat = core::vector3df(0, 0, 100),
                                                 s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent = nullptr,
                                                             const core::vector3df& position = core::vector3df(0, 0, 0),
                                                             const ISceneNode* target = nullptr, s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeOrbit(ISceneNode* parent = nullptr, f32 rotateSpeed = -1500.0f,
                                                     f32 zoomSpeed = 200.0f, f32 translationSpeed = 1500.0f,
                                                     s32 id = -1) = 0;
    virtual ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent = nullptr, f32 rotateSpeed = 100.0f,
                                                    f32 moveSpeed = 500.0f, s32 id = -1, SKeyMap* keyMapArray = nullptr,
                                                    s32 keyMapSize = 0, bool noVerticalMovement = false,
                                                    f32 jumpSpeed = 0.0f) = 0;
    virtual ISceneNode* addLightSceneNode(ISceneNode* parent = nullptr,
                                          const core::vector3df& position = core::vector3df(0, 0, 0),
                                          video::SColorf color = video::SColorf(1.0f, 1.0f, 1.0f), f32 radius = 100.0f,
                                          s32 id = -1) = 0;
    virtual ISceneNode* addBillboardSceneNode(ISceneNode* parent = nullptr,
                                              const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
                                              const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
                                              video::SColor colorTop = video::SColor(0xFFFFFFFF),
                                              video::SColor colorBottom = video::SColor(0xFFFFFFFF)) = 0;
    virtual ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                           video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                           ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                            f64 spherePercentage, ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter = true, ISceneNode* parent = nullptr,
                                                   s32 id = -1,
                                                   const core::vector3df& position = core::vector3df(0, 0, 0),
                                                   const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                                   const core::vector3df& scale = core::vector3df(1, 1, 1)) = 0;
    virtual ISceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent = nullptr, s32 id = -1,
                                            const core::vector3df& position = core::vector3df(0, 0, 0),
                                            const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                            const core::vector3df& scale = core::vector3df(1, 1, 1),
                                            video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                                            s32 maxLOD = 5, E_TERRAIN_PATCH_SIZE patchSize = ETPS_17,
                                            s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
    virtual ISceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent = nullptr, s32 id = -1,
                                            const core::vector3df& position = core::vector3df(0, 0, 0),
                                            const core::vector3df& rotation = core::vector3df(0, 0, 0),
                                            const core::vector3df& scale = core::vector3df(1, 1, 1),
                                            video::SColor vertexColor = video::SColor(255, 255, 255, 255),
                                            s32 maxLOD = 5, E_TERRAIN_PATCH_SIZE patchSize = ETPS_17,
                                            s32 smoothFactor = 0, bool addAlsoIfHeightmapEmpty = false) = 0;
    virtual ISceneNode* addBspShaderSceneNode(IMeshBuffer* meshBuffer, const bspshader::SShader* shader,
                                           ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addEmptySceneNode(ISceneNode* parent = nullptr, s32 id = -1) = 0;
    virtual ISceneNode* addDummyTransformationSceneNode(ISceneNode* parent = nullptr, s32 id = -1) = 0;
    // Null without a font.
    virtual ISceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text,
                                         video::SColor color = video::SColor(100, 255, 255, 255),
                                         ISceneNode* parent = nullptr,
                                         const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1) = 0;
    virtual ISceneNode*
    addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent = nullptr,
                              const core::dimension2d<f32>& size = core::dimension2d<f32>(10.0f, 10.0f),
                              const core::vector3df& position = core::vector3df(0, 0, 0), s32 id = -1,
                              video::SColor colorTop = video::SColor(0xFFFFFFFF),
                              video::SColor colorBottom = video::SColor(0xFFFFFFFF)) = 0;

    // Procedural meshes, cached under their name: a name already cached
    // answers the cached mesh. Null for a null name or when nothing is built.
    virtual IAnimatedMesh*
    addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize, const core::dimension2d<u32>& tileCount,
                     video::SMaterial* material = nullptr, f32 hillHeight = 0.0f,
                     const core::dimension2d<f32>& countHills = core::dimension2d<f32>(0.0f, 0.0f),
                     const core::dimension2d<f32>& textureRepeatCount = core::dimension2d<f32>(1.0f, 1.0f)) = 0;
    virtual IAnimatedMesh*
    addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                   const core::dimension2d<f32>& stretchSize = core::dimension2d<f32>(10.0f, 10.0f),
                   f32 maxHeight = 200.0f,
                   const core::dimension2d<s32>& defaultVertexBlockSize = core::dimension2d<s32>(64, 64)) = 0;
    virtual IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0 = video::SColor(0xFFFFFFFF),
                                        video::SColor vtxColor1 = video::SColor(0xFFFFFFFF),
                                        u32 tesselationCylinder = 4, u32 tesselationCone = 8, f32 height = 1.0f,
                                        f32 cylinderHeight = 0.6f, f32 width0 = 0.05f, f32 width1 = 0.3f) = 0;
    virtual IAnimatedMesh* addSphereMesh(const c8* name, f32 radius = 5.0f, u32 polyCountX = 16,
                                         u32 polyCountY = 16) = 0;

    // The manager itself.
    virtual ISceneNode* getRootSceneNode() = 0;

    // Lookups from start (the root when null), start first, then depth first.
    virtual ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start = nullptr) = 0;
    virtual ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start = nullptr) = 0;
    // A-Z match their small letters.
    virtual ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start = nullptr) = 0;
    // ESNT_ANY matches every node.
    virtual ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start = nullptr) = 0;
    virtual void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes,
                                       ISceneNode* start = nullptr) = 0;

    // Null when no camera is active.
    virtual ICameraSceneNode* getActiveCamera() = 0;
    // Holds the camera; null leaves none active.
    virtual void setActiveCamera(ICameraSceneNode* camera) = 0;
    virtual void setShadowColor(video::SColor color = video::SColor(150, 0, 0, 0)) = 0;
    virtual video::SColor getShadowColor() const = 0;

    // Called by nodes from OnRegisterSceneNode. False when refused (culled,
    // a camera already listed, or the none pass). A full list drops the entry
    // and still answers true. layer SCENE_NODE_OWN_LAYER takes the node's own.
    virtual bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material = nullptr,
                                          void* userData = nullptr,
                                          E_SCENE_NODE_RENDER_PASS pass = RENDER_PASS_AUTOMATIC,
                                          const core::vector3df* absPos = nullptr,
                                          s32 layer = SCENE_NODE_OWN_LAYER) = 0;
    // Registers the tree under root (the manager's own when null) and draws
    // every pass.
    virtual void drawAll(ISceneNode* root = nullptr) = 0;
    // A step of exactly TIME_STEP_DEVICE_CLOCK takes the device clock.
    virtual void update(f32 timeStep, bool timeOnly) = 0;

    virtual void enableCulling() = 0;
    virtual void disableCulling() = 0;
    virtual bool isCullingEnabled() const = 0;

    // Animators and selectors: the caller gets the one reference.
    virtual ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) = 0;
    virtual ISceneNodeAnimator*
    createFlyCircleAnimator(const core::vector3df& center = core::vector3df(0, 0, 0), f32 radius = 100.0f,
                            f32 speed = 0.001f, const core::vector3df& direction = core::vector3df(0, 1, 0)) = 0;
    virtual ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint,
                                                          const core::vector3df& endPoint, u32 timeForWay,
                                                          bool loop = false) = 0;
    virtual ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
                                                      bool loop = true) = 0;
    virtual ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) = 0;
    virtual ISceneNodeAnimatorCollisionResponse*
    createCollisionResponseAnimator(ITriangleSelector* world, ISceneNode* sceneNode,
                                    const core::vector3df& ellipsoidRadius = core::vector3df(30, 60, 30),
                                    const core::vector3df& gravityPerSecond = core::vector3df(0, -100.0f, 0),
                                    const core::vector3df& ellipsoidTranslation = core::vector3df(0, 0, 0),
                                    f32 slidingValue = 0.0005f) = 0;
    virtual ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points,
                                                           f32 speed = 1.0f, f32 tightness = 0.5f) = 0;
    virtual ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) = 0;
    virtual ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) = 0;
    virtual ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node,
                                                             s32 minimalPolysPerNode = 32) = 0;
    virtual IMetaTriangleSelector* createMetaTriangleSelector() = 0;
    virtual ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD = 0) = 0;

    // Asked before the loaders added earlier; null is ignored.
    virtual void addExternalMeshLoader(IMeshLoader* externalLoader) = 0;
    virtual ISceneCollisionManager* getSceneCollisionManager() = 0;
    // The driver's; borrowed.
    virtual IMeshManipulator* getMeshManipulator() = 0;
    // Removes and drops the node after the next drawAll; null is ignored.
    virtual void addToDeletionQueue(ISceneNode* node) = 0;
    // Input goes to the active camera; without one nothing takes it.
    virtual bool postEventFromUser(const SEvent& event) = 0;
    // Removes every scene node.
    virtual void clear() = 0;
    // Draw statistics ("drawn", "calls", "culled") and switches.
    virtual io::IAttributes* getParameters() = 0;
    // The pass being drawn; RENDER_PASS_NONE outside drawAll.
    virtual E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const = 0;
    virtual void setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) = 0;

    // The factories in registration order, the manager's own first. A null
    // factory is ignored; the list holds a reference to each.
    virtual ISceneNodeFactory* getDefaultSceneNodeFactory() = 0;
    virtual void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredSceneNodeFactoryCount() const = 0;
    // Null past the end.
    virtual ISceneNodeFactory* getSceneNodeFactory(u32 index) = 0;
    virtual ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() = 0;
    virtual void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) = 0;
    virtual u32 getRegisteredSceneNodeAnimatorFactoryCount() const = 0;
    virtual ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) = 0;
    // Node factories are asked newest first.
    virtual const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) = 0;
    virtual ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent = nullptr) = 0;

    // A manager on the same driver, file system, cursor and mesh cache; the
    // caller owns it.
    virtual ISceneManager* createNewSceneManager(bool cloneContent = false) = 0;

    // Scene files: the whole tree as XML. Loading adds the file's nodes under
    // the root; the serializer, when given, keeps its own data with each node.
    virtual bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
    virtual bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
    virtual bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
    virtual bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) = 0;
    virtual IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type) = 0;

    virtual void setAmbientLight(const video::SColorf& ambientColor) = 0;
    virtual const video::SColorf& getAmbientLight() const = 0;

    // True: do not draw. Nothing is culled without an active camera.
    virtual bool isCulled(const ISceneNode* node) = 0;
    virtual bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE cullingType) = 0;

    // The node being drawn and the one after it, with their user data and
    // layer; each out-pointer may be null.
    virtual ISceneNode* getCurrentRenderedNode(void** userData = nullptr, s32* layer = nullptr) const = 0;
    virtual ISceneNode* getNextRenderedNode(void** userData = nullptr, s32* layer = nullptr) const = 0;

    virtual bool isTransparentPassRegisteredAsSolid() const = 0;
    virtual void setRegisterTransparentPassAsSolid(bool asSolid) = 0;
};

// The update step that makes the manager take the device clock.
const f32 TIME_STEP_DEVICE_CLOCK = -123456.0f;

} // namespace scene
} // namespace vuz
