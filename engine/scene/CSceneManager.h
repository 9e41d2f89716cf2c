/*
 * Keeps one scene tree, collects its nodes for drawing, and stores the tree as XML or builds it
 * again from such a file. Saving walks down from the manager and writes each node's attributes,
 * materials, animators and user data before its children; loading follows the nesting of the file,
 * has nodes made by type name and lets them read their own attributes. Both paths rely on the file
 * system for attribute lists and on the driver to turn materials into attributes and back.
 * Animator factories have to be registered before a scene file that names their types is loaded,
 * because an unknown type is passed over.
 */
#pragma once

#include "core/vuzArray.h"
#include "core/vuzSortedArray.h"
#include "core/vuzUnsortedArray.h"
#include "io/IXMLReader.h"
#include "scene/ISceneManager.h"
#include "scene/ISceneNode.h"

namespace vuz {

namespace io {
// Pointers to these types are enough for the declarations below, so their headers stay out of this
// one. A source file that calls into them includes the full headers itself, as the scene file code
// does.
class CAttributes;
class IXMLWriter;
} // namespace io

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

// The manager is also the root node of its own tree. Registered nodes wait in
// one fixed-capacity list per pass until drawAll draws and empties the lists.
class CSceneManager : public ISceneManager, public ISceneNode
{
public:
    // The scene file code accepts a null driver and a null file system. Without a driver,
    // materials are neither filled from a file nor written from the nodes; without a file system,
    // loading logs an error and returns false.
    CSceneManager(video::IVideoDriver* driver, io::IFileSystem* fs, gui::ICursorControl* cursorControl,
                  IMeshCache* cache = nullptr, gui::IGUIEnvironment* guiEnvironment = nullptr);
    ~CSceneManager() override;

    IAnimatedMesh* getMesh(const c8* filename) override;
    IAnimatedMesh* getMesh(io::IReadFile* file) override;
    ISceneNode* loadColladaScene(const c8* filename) override;
    ISceneNode* loadColladaScene(io::IReadFile* file) override;
    IMeshCache* getMeshCache() override { return MeshCache; }
    video::IVideoDriver* getVideoDriver() override { return Driver; }
    io::IFileSystem* getFileSystem() override { return FileSystem; }
    gui::IGUIEnvironment* getGUIEnvironment() override { return GUIEnvironment; }

    ISceneNode* addVolumeLightSceneNode(ISceneNode* parent, s32 id, u32 subdivU, u32 subdivV, video::SColor foot,
                                        video::SColor tail, const core::vector3df& position,
                                        const core::vector3df& rotation, const core::vector3df& scale) override;
    IMeshSceneNode* addCubeSceneNode(f32 size, ISceneNode* parent, s32 id, const core::vector3df& position,
                                     const core::vector3df& rotation, const core::vector3df& scale) override;
    IMeshSceneNode* addSphereSceneNode(f32 radius, s32 polyCount, ISceneNode* parent, s32 id,
                                       const core::vector3df& position, const core::vector3df& rotation,
                                       const core::vector3df& scale) override;
    ISceneNode* addAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id,
                                         const core::vector3df& position, const core::vector3df& rotation,
                                         const core::vector3df& scale, bool alsoAddIfMeshPointerZero) override;
    IMeshSceneNode* addMeshSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, const core::vector3df& position,
                                     const core::vector3df& rotation, const core::vector3df& scale,
                                     bool alsoAddIfMeshPointerZero) override;
    ISceneNode* addWaterSurfaceSceneNode(IMesh* mesh, f32 waveHeight, f32 waveSpeed, f32 waveLength, ISceneNode* parent,
                                         s32 id, const core::vector3df& position, const core::vector3df& rotation,
                                         const core::vector3df& scale) override;
    ISceneNode* addOctTreeSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                    bool alsoAddIfMeshPointerZero) override;
    ISceneNode* addOctTreeSceneNode(IMesh* mesh, ISceneNode* parent, s32 id, s32 minimalPolysPerNode,
                                    bool alsoAddIfMeshPointerZero) override;
    ICameraSceneNode* addCameraSceneNode(ISceneNode* parent, const core::vector3df& position,
                                         const core::vector3df& lookat, s32 id) override;
    ICameraSceneNode* addCameraSceneNodeTargetTraker(ISceneNode* parent, const core::vector3df& position,
                                                     const ISceneNode* target, s32 id) override;
    ICameraSceneNode* addCameraSceneNodeOrbit(ISceneNode* parent, f32 rotateSpeed, f32 zoomSpeed, f32 translationSpeed,
                                             s32 id) override;
    ICameraSceneNode* addCameraSceneNodeFPS(ISceneNode* parent, f32 rotateSpeed, f32 moveSpeed, s32 id,
                                            SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement,
                                            f32 jumpSpeed) override;
    ISceneNode* addLightSceneNode(ISceneNode* parent, const core::vector3df& position, video::SColorf color, f32 radius,
                                  s32 id) override;
    ISceneNode* addBillboardSceneNode(ISceneNode* parent, const core::dimension2d<f32>& size,
                                      const core::vector3df& position, s32 id, video::SColor colorTop,
                                      video::SColor colorBottom) override;
    ISceneNode* addSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back,
                                   ISceneNode* parent, s32 id) override;
    ISceneNode* addSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                    f64 spherePercentage, ISceneNode* parent, s32 id) override;
    IParticleSystemSceneNode* addParticleSystemSceneNode(bool withDefaultEmitter, ISceneNode* parent, s32 id,
                                           const core::vector3df& position, const core::vector3df& rotation,
                                           const core::vector3df& scale) override;
    ISceneNode* addTerrainSceneNode(const c8* heightMapFileName, ISceneNode* parent, s32 id,
                                    const core::vector3df& position, const core::vector3df& rotation,
                                    const core::vector3df& scale, video::SColor vertexColor, s32 maxLOD,
                                    E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                    bool addAlsoIfHeightmapEmpty) override;
    ISceneNode* addTerrainSceneNode(io::IReadFile* heightMapFile, ISceneNode* parent, s32 id,
                                    const core::vector3df& position, const core::vector3df& rotation,
                                    const core::vector3df& scale, video::SColor vertexColor, s32 maxLOD,
                                    E_TERRAIN_PATCH_SIZE patchSize, s32 smoothFactor,
                                    bool addAlsoIfHeightmapEmpty) override;
    ISceneNode* addBspShaderSceneNode(IMeshBuffer* meshBuffer, const bspshader::SShader* shader, ISceneNode* parent,
                                   s32 id) override;
    ISceneNode* addEmptySceneNode(ISceneNode* parent, s32 id) override;
    ISceneNode* addDummyTransformationSceneNode(ISceneNode* parent, s32 id) override;
    ISceneNode* addTextSceneNode(gui::IGUIFont* font, const wchar_t* text, video::SColor color, ISceneNode* parent,
                                 const core::vector3df& position, s32 id) override;
    ISceneNode* addBillboardTextSceneNode(gui::IGUIFont* font, const wchar_t* text, ISceneNode* parent,
                                          const core::dimension2d<f32>& size, const core::vector3df& position, s32 id,
                                          video::SColor colorTop, video::SColor colorBottom) override;

    IAnimatedMesh* addHillPlaneMesh(const c8* name, const core::dimension2d<f32>& tileSize,
                                    const core::dimension2d<u32>& tileCount, video::SMaterial* material, f32 hillHeight,
                                    const core::dimension2d<f32>& countHills,
                                    const core::dimension2d<f32>& textureRepeatCount) override;
    IAnimatedMesh* addTerrainMesh(const c8* meshname, video::IImage* texture, video::IImage* heightmap,
                                  const core::dimension2d<f32>& stretchSize, f32 maxHeight,
                                  const core::dimension2d<s32>& defaultVertexBlockSize) override;
    IAnimatedMesh* addArrowMesh(const c8* name, video::SColor vtxColor0, video::SColor vtxColor1,
                                u32 tesselationCylinder, u32 tesselationCone, f32 height, f32 cylinderHeight,
                                f32 width0, f32 width1) override;
    IAnimatedMesh* addSphereMesh(const c8* name, f32 radius, u32 polyCountX, u32 polyCountY) override;

    // The root is the manager itself, so a walk that starts here meets the manager before its
    // children. The class has two bases, so its ISceneNode address may differ from its
    // ISceneManager address; compare typed pointers, which the language converts first, and not
    // addresses passed through void pointers.
    ISceneNode* getRootSceneNode() override { return this; }
    ISceneNode* getSceneNodeFromId(s32 id, ISceneNode* start) override;
    ISceneNode* getSceneNodeFromUID(const c8* uid, ISceneNode* start) override;
    ISceneNode* getSceneNodeFromName(const c8* name, ISceneNode* start) override;
    ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type, ISceneNode* start) override;
    void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& outNodes, ISceneNode* start) override;

    // Null after removeAll. No reference is taken for the caller, so code that holds on to the
    // camera needs a reference of its own.
    ICameraSceneNode* getActiveCamera() override { return ActiveCamera; }
    void setActiveCamera(ICameraSceneNode* camera) override;
    void setShadowColor(video::SColor color) override { ShadowColor = color; }
    video::SColor getShadowColor() const override { return ShadowColor; }

    bool registerNodeForRendering(ISceneNode* node, const video::SMaterial* material, void* userData,
                                  E_SCENE_NODE_RENDER_PASS pass, const core::vector3df* absPos, s32 layer) override;
    void drawAll(ISceneNode* root) override;
    void update(f32 timeStep, bool timeOnly) override;

    void enableCulling() override { CullingEnabled = true; }
    // Changes the flag and nothing else; nodes already waiting in the lists stay there.
    void disableCulling() override { CullingEnabled = false; }
    bool isCullingEnabled() const override { return CullingEnabled; }

    ISceneNodeAnimator* createRotationAnimator(const core::vector3df& rotationPerSecond) override;
    ISceneNodeAnimator* createFlyCircleAnimator(const core::vector3df& center, f32 radius, f32 speed,
                                                const core::vector3df& direction) override;
    ISceneNodeAnimator* createFlyStraightAnimator(const core::vector3df& startPoint, const core::vector3df& endPoint,
                                                  u32 timeForWay, bool loop) override;
    ISceneNodeAnimator* createTextureAnimator(const core::array<video::ITexture*>& textures, s32 timePerFrame,
                                              bool loop) override;
    ISceneNodeAnimator* createDeleteAnimator(u32 timeMs) override;
    ISceneNodeAnimatorCollisionResponse* createCollisionResponseAnimator(ITriangleSelector* world,
                                                                         ISceneNode* sceneNode,
                                                                         const core::vector3df& ellipsoidRadius,
                                                                         const core::vector3df& gravityPerSecond,
                                                                         const core::vector3df& ellipsoidTranslation,
                                                                         f32 slidingValue) override;
    ISceneNodeAnimator* createFollowSplineAnimator(s32 startTime, const core::array<core::vector3df>& points, f32 speed,
                                                   f32 tightness) override;
    ITriangleSelector* createTriangleSelector(IMesh* mesh, ISceneNode* node) override;
    ITriangleSelector* createTriangleSelectorFromBoundingBox(ISceneNode* node) override;
    ITriangleSelector* createOctTreeTriangleSelector(IMesh* mesh, ISceneNode* node, s32 minimalPolysPerNode) override;
    IMetaTriangleSelector* createMetaTriangleSelector() override;
    ITriangleSelector* createTerrainTriangleSelector(ITerrainSceneNode* node, s32 LOD) override;

    void addExternalMeshLoader(IMeshLoader* externalLoader) override;
    ISceneCollisionManager* getSceneCollisionManager() override { return CollisionManager; }
    IMeshManipulator* getMeshManipulator() override;
    void addToDeletionQueue(ISceneNode* node) override;
    bool postEventFromUser(const SEvent& event) override;
    void clear() override;
    io::IAttributes* getParameters() override;
    E_SCENE_NODE_RENDER_PASS getSceneNodeRenderPass() const override { return CurrentRenderPass; }
    void setSceneNodeRenderPass(E_SCENE_NODE_RENDER_PASS pass) override { CurrentRenderPass = pass; }

    ISceneNodeFactory* getDefaultSceneNodeFactory() override;
    void registerSceneNodeFactory(ISceneNodeFactory* factoryToAdd) override;
    u32 getRegisteredSceneNodeFactoryCount() const override;
    ISceneNodeFactory* getSceneNodeFactory(u32 index) override;
    ISceneNodeAnimatorFactory* getDefaultSceneNodeAnimatorFactory() override;
    void registerSceneNodeAnimatorFactory(ISceneNodeAnimatorFactory* factoryToAdd) override;
    u32 getRegisteredSceneNodeAnimatorFactoryCount() const override;
    ISceneNodeAnimatorFactory* getSceneNodeAnimatorFactory(u32 index) override;
    const c8* getSceneNodeTypeName(ESCENE_NODE_TYPE type) override;
    // Loading calls this with the type name found in the file and treats null as an unknown type.
    // The node returned belongs to its parent: the loader grabs it while reading and later drops
    // just that extra reference, so a caller must not drop the result as if it had created it.
    ISceneNode* addSceneNode(const char* sceneNodeTypeName, ISceneNode* parent) override;

    ISceneManager* createNewSceneManager(bool cloneContent) override;

    // False also when a write fell short.
    bool saveScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
    bool saveScene(io::IWriteFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
    // A file without the document element is refused and changes nothing; one
    // that ends early keeps what was read until then and counts as loaded.
    bool loadScene(const c8* filename, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
    // Adds to the tree that is already there, since nothing is removed first: loading the same
    // file twice gives its nodes twice. The name, id and ambient light of the manager are replaced
    // by those in the file. The file is not dropped here and stays the caller's to release.
    bool loadScene(io::IReadFile* file, ISceneUserDataSerializer* userDataSerializer = nullptr) override;
    IMeshWriter* createMeshWriter(EMESH_WRITER_TYPE type) override;

    void setAmbientLight(const video::SColorf& ambientColor) override { AmbientLight = ambientColor; }
    // Refers to the member itself, so a reference that is kept shows later changes, including
    // those made by loading a scene. Copy the color to hold on to a value.
    const video::SColorf& getAmbientLight() const override { return AmbientLight; }

    bool isCulled(const ISceneNode* node) override;
    bool isCulled(const core::aabbox3d<f32>& box, E_CULLING_TYPE cullingType) override;

    ISceneNode* getCurrentRenderedNode(void** userData, s32* layer) const override;
    ISceneNode* getNextRenderedNode(void** userData, s32* layer) const override;

    bool isTransparentPassRegisteredAsSolid() const override { return TransparentAsSolid; }
    // Changes the flag alone. Nodes registered earlier in the same frame are not moved to another
    // list, so set it before registration starts.
    void setRegisterTransparentPassAsSolid(bool asSolid) override { TransparentAsSolid = asSolid; }

    // The root side.
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override;
    void OnRegisterSceneNode() override;
    // Also forgets the active camera.
    void removeAll() override;
    // This type is not written for the root of a saved scene, which is told by its document
    // element instead.
    ESCENE_NODE_TYPE getType() const override { return ESNT_SCENE_MANAGER; }
    // The document element of a scene file: "Name", "Id" and "AmbientLight".
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Takes those three (a missing or unusable one keeps its setting) and
    // puts the root back at the origin, unrotated, unscaled and shown.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    void onDelete() override;

    // Animator factories are asked oldest first.
    virtual const c8* getAnimatorTypeName(ESCENE_NODE_ANIMATOR_TYPE type) const;

    // How deep nodes of a scene file may nest; deeper ones are left out with
    // everything inside them, so that neither loading nor the tree walks
    // that follow can run out of stack.
    enum { MAX_SCENE_FILE_DEPTH = 256 };

    // Registration calls and refusals since the last drawAll of any manager.
    struct SStats
    {
        s32 Calls;
        s32 Culled;
    };
    // One set of counters for the whole program. With two managers in use, registrations with both
    // end up in the same numbers, so they describe a single scene only when a single manager is
    // active.
    static SStats Stats;

    // The list sizes, fixed at construction.
    enum {
        CAMERA_LIST_CAPACITY = 16,
        LIGHT_LIST_CAPACITY = 32,
        SKY_BOX_LIST_CAPACITY = 16,
        // An entry here is three pointers and an s32, which takes 32 bytes with padding where
        // pointers have 8 bytes, so 1024 entries come to 32 KB.
        SOLID_LIST_CAPACITY = 1024,
        SHADOW_LIST_CAPACITY = 16,
        // Three pointers, an s32 and an f32 make 32 bytes where pointers have 8 bytes, so 4096
        // entries come to 128 KB for each manager. Raising this number costs memory even in scenes
        // with few transparent nodes.
        TRANSPARENT_LIST_CAPACITY = 4096,
    };

protected:
    // Every entry holds a reference on its node until its list is emptied,
    // so that a node removed during a pass is not destroyed under the pass.
    struct SUnsortedNodeEntry
    {
        // A plain pointer, so the entry itself does no counting: copying or moving entries while a
        // list is sorted leaves the reference count alone, and destroying an entry gives nothing
        // back. The reference has to be taken once when the entry is listed and dropped once by
        // releaseEntries.
        ISceneNode* Node;
        void* UserData;
    };

    struct SDistanceNodeEntry
    {
        ISceneNode* Node;
        void* UserData;
        // The only sort key for lights. Of two entries at 3 and 7, 3 < 7 holds and the light at 3
        // goes ahead. Equal distances compare false both ways, so neither is ordered before the
        // other. The value must not be NaN, since comparisons with it are false and the order
        // would no longer be consistent.
        f64 Distance;
        // Light entries report layer 0 while drawn.
        s32 layer() const { return 0; }
        // Nearest first.
        bool operator<(const SDistanceNodeEntry& added) const { return Distance < added.Distance; }
    };

    struct SDefaultNodeEntry
    {
        ISceneNode* Node;
        void* UserData;
        // Stored as a pointer and not as a copy, and used for sorting, so the material has to stay
        // alive and unchanged until the list is emptied.
        const video::SMaterial* Material;
        // The first sort key: an entry in layer 2 goes ahead of one in layer 1 whatever their
        // materials are. Materials group the entries within one layer, which saves state changes
        // between neighbours.
        s32 Layer;
        s32 layer() const { return Layer; }
        // Higher layers first, then by material.
        bool operator<(const SDefaultNodeEntry& added) const;
    };

    struct STransparentNodeEntry
    {
        ISceneNode* Node;
        void* UserData;
        // The last sort key, which decides only between entries of the same layer and distance. As
        // with the solid entries, the material pointed to must outlive the entry.
        const video::SMaterial* Material;
        s32 Layer;
        // The second sort key, larger values first. Within one layer an entry at 40 goes ahead of
        // one at 10, because blending needs what lies behind to be drawn already. The layer still
        // wins: an entry in layer 1 at 10 goes ahead of one in layer 0 at 40.
        f32 Distance;
        s32 layer() const { return Layer; }
        // Higher layers first, then far to near, then by material.
        bool operator<(const STransparentNodeEntry& added) const;
    };

    // The shape shared by all entry types once they are being drawn: sort keys such as material
    // and distance are left behind, and the layer is kept because the query for a rendered node
    // can report it.
    struct SRenderedSlot
    {
        ISceneNode* Node;
        void* UserData;
        s32 Layer;
    };

    // Takes whole entries so that one template serves both entry types that have a material. For
    // use inside operator< it has to be a strict order: two entries with equal materials must give
    // false in both directions, or the sort would contradict itself.
    template <class Entry>
    static bool materialComesFirst(const Entry& a, const Entry& b);

    bool addSolidEntry(ISceneNode* node, const video::SMaterial* material, void* userData, s32 layer);
    bool addTransparentEntry(ISceneNode* node, const video::SMaterial* material, void* userData,
                             const core::vector3df* absPos, s32 layer);
    void addLightEntry(ISceneNode* node, void* userData);
    bool isTransparentMaterial(const video::SMaterial* material) const;

    // Serves the camera, sky box and shadow lists, whose entries carry neither a sort key nor a
    // layer.
    void drawUnsortedList(core::unsortedarray<SUnsortedNodeEntry>& list, E_SCENE_NODE_RENDER_PASS pass);
    // Serves the light, solid and transparent lists. Their entry types share the names Node,
    // UserData and layer(), and each has an operator<; a new sorted entry type needs the same
    // members to fit in here.
    template <class Entry>
    void drawSortedList(core::sortedarray<Entry>& list, E_SCENE_NODE_RENDER_PASS pass);
    // Drops the lists' references and empties them.
    template <class List>
    void releaseEntries(List& list);
    // Needed wherever waiting entries are given up without being drawn. Merely resetting a list
    // would lose the references its entries hold, and those nodes would never be destroyed.
    void releaseAllEntries();
    // Whether a listed node is still in this manager's tree.
    bool isInScene(const ISceneNode* node) const;
    void renderSlot();

    // Adds a node made with one reference to the parent (the root when
    // null) and leaves the parent's reference only.
    template <class Node>
    Node* adopt(Node* node, ISceneNode* parent);
    ICameraSceneNode* adoptCamera(ICameraSceneNode* camera, ISceneNode* parent);
    // A camera at the origin looking along +z, steered by the controller
    // (whose creation reference it takes), made the active one.
    ICameraSceneNode* addControlledCamera(ISceneNode* parent, s32 id, ISceneNodeAnimator* controller);
    // The mesh cached under name, or the static mesh build() makes, wrapped
    // and cached under name.
    template <class Build>
    IAnimatedMesh* addProceduralMesh(const c8* name, Build build);
    IAnimatedMesh* loadMesh(io::IReadFile* file, const c8* name);
    void clearDeletionList();

    // Scene files. The reader stands on the item that decides the node; depth
    // counts the nodes enclosing it. True when the root was read in there.
    bool readSceneNode(io::IXMLReader* reader, ISceneNode* parent, ISceneUserDataSerializer* userDataSerializer,
                       u32 depth);
    // This and the next two are called with the reader on the start of their block and leave it on
    // the block's end, or at the end of the input. A null node is allowed and the block is still
    // read through; if it were not, the lists inside would reach readSceneNode and be taken for
    // attributes of the node itself.
    void readMaterials(io::IXMLReader* reader, ISceneNode* node);
    void readAnimators(io::IXMLReader* reader, ISceneNode* node);
    void readUserData(io::IXMLReader* reader, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer);
    // What the current item stands for: the root, a new node under parent, or null.
    ISceneNode* createSceneFileNode(io::IXMLReader* reader, ISceneNode* parent);
    // A list read from the "attributes" element the reader stands on; the
    // caller drops it.
    io::IAttributes* readAttributeList(io::IXMLReader* reader, bool currentElementOnly);
    // Calls itself for the children, so one call writes a whole subtree. The writer must already
    // be open, and the element is closed again before the call returns.
    void writeSceneNode(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer);
    void writeMaterials(io::IXMLWriter* writer, ISceneNode* node);
    // The list passed in is scratch space: it is cleared before each animator, so whatever it held
    // must have been written by then.
    void writeAnimators(io::IXMLWriter* writer, ISceneNode* node, io::IAttributes* attributes);
    void writeUserData(io::IXMLWriter* writer, ISceneNode* node, ISceneUserDataSerializer* userDataSerializer);

    // May be null in the scene file code, which then leaves the nodes' materials alone in both
    // directions.
    video::IVideoDriver* Driver;
    // Checked for null at the start of loading. The functions that run after that use it
    // unchecked, because the XML reader they work with was made by it.
    io::IFileSystem* FileSystem;
    gui::IGUIEnvironment* GUIEnvironment;
    gui::ICursorControl* CursorControl;
    ISceneCollisionManager* CollisionManager;
    IMeshCache* MeshCache;
    core::array<IMeshLoader*> MeshLoaderList;
    core::array<ISceneNode*> DeletionList;
    core::array<ISceneNodeFactory*> SceneNodeFactoryList;
    // Searched from index 0 until one factory returns an animator. If two factories know the same
    // type name, the one at the lower index makes the animator and the other is not asked.
    core::array<ISceneNodeAnimatorFactory*> SceneNodeAnimatorFactoryList;
    // Not recorded in a scene file: the manager writes just its name, id and ambient light, so
    // after loading a scene the camera to look through has to be chosen by other means.
    ICameraSceneNode* ActiveCamera;

    core::vector3df CamWorldPos;
    core::unsortedarray<SUnsortedNodeEntry> CameraList;
    core::sortedarray<SDistanceNodeEntry> LightList;
    core::unsortedarray<SUnsortedNodeEntry> SkyBoxList;
    core::sortedarray<SDefaultNodeEntry> SolidNodeList;
    core::unsortedarray<SUnsortedNodeEntry> ShadowNodeList;
    core::sortedarray<STransparentNodeEntry> TransparentNodeList;
    SRenderedSlot CurrentRendered;
    SRenderedSlot NextRendered;
    E_SCENE_NODE_RENDER_PASS CurrentRenderPass;
    bool CullingEnabled;
    bool TransparentAsSolid;
    video::SColorf AmbientLight;
    // Not part of a scene file either, so a loaded scene is shown with the shadow color the
    // manager had before.
    video::SColor ShadowColor;
    // Has to exist before a scene is loaded, as loadScene uses it without a null check. Loading
    // sets one parameter to false for its duration and then puts the earlier value back, so code
    // called during a load sees the changed value.
    io::CAttributes* Parameters;
    f32 CurrentTime;
};

} // namespace scene
} // namespace vuz
