#pragma once

#include "core/aabbox3d.h"
#include "core/matrix4.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "core/vuzList.h"
#include "core/vuzString.h"
#include "io/CKeptNames.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/ECullingTypes.h"
#include "scene/ESceneNodeTypes.h"
#include "video/SMaterial.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace scene {

class ISceneManager;
class ISceneNodeAnimator;
class ITriangleSelector;

// Bits of a node's flag word. The three animation bits force the relative
// matrix to be rebuilt at every request; the "changed" bits mark what a setter
// touched, so that transformations are recomputed only when needed.
enum E_SCENE_NODE_FLAG : s32 {
    ESNF_ANIMATED_ROTATION = 0x001,
    ESNF_ANIMATED_SCALE = 0x002,
    ESNF_ANIMATED_TRANSLATION = 0x004,
    ESNF_SCALE_CHANGED = 0x008,
    ESNF_ROTATION_CHANGED = 0x010,
    ESNF_POSITION_CHANGED = 0x020,
    // Set by an absolute recomputation; children read it during the same walk.
    ESNF_ABSOLUTE_CHANGED = 0x040,
    ESNF_PARENT_CHANGED = 0x080,
    ESNF_DEBUG_OBJECT = 0x100,
    ESNF_BOX_STALE = 0x200,
};

// What isAnimated and setIsAnimated take: the animation bits of the flag word.
enum ESCENE_NODE_ANIMATION_FLAG : s32 {
    ESNAF_ROTATION = ESNF_ANIMATED_ROTATION,
    ESNAF_SCALE = ESNF_ANIMATED_SCALE,
    ESNAF_TRANSLATION = ESNF_ANIMATED_TRANSLATION,
};

// Bits of a node's option word.
enum E_OPTION_FLAG : s32 {
    // The node and its subtree are neither animated nor given time.
    ESNO_NOT_ANIMATED = 0x1,
};

// Base of every node of the scene graph. A parent holds one reference to each
// child; the parent pointer is not a reference.
class ISceneNode : public virtual io::IAttributeExchangingObject
{
public:
    typedef core::list<ISceneNode*> ChildList;
    typedef core::list<ISceneNodeAnimator*> AnimatorList;

    // Joins the parent when one is given.
    ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1,
               const core::vector3df& position = core::vector3df(0.0f, 0.0f, 0.0f),
               const core::quaternion& rotation = core::quaternion(),
               const core::vector3df& scale = core::vector3df(1.0f, 1.0f, 1.0f));

    // Without parent and manager: both come when the node is added to a parent.
    ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
               const core::vector3df& scale);

    // Writes the base keys; "Camera Offset" and "Rendering Layer" only for
    // lists of the editor.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // A key that is missing, of another kind or out of range leaves its
    // setting as it was.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    virtual ~ISceneNode();

    // The base lets the children register; drawable nodes register themselves first.
    virtual void OnRegisterSceneNode();
    // Animators, then the node's transformation, then the children.
    virtual void OnAnimate(u32 timeMs);
    // Animator time only.
    virtual void OnUpdateTime(u32 timeMs);

    virtual void render(void* userData) = 0;

    // A sort key of the scene manager.
    virtual s32 getRenderVertexCount(void* /*userData*/) { return -1; }

    virtual const c8* getName() const { return Name.c_str(); }
    virtual void setName(const c8* name) { Name = name; }
    virtual void setName(const core::stringc& name) { Name = name; }

    // The box in the node's own space.
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    // The world box, refreshed only after an absolute recomputation.
    virtual const core::aabbox3df& getTransformedBoundingBox() const;

    virtual const core::matrix4& getAbsoluteTransformation() const { return AbsoluteTransformation; }
    // Marks the absolute transformation changed, so children follow; the
    // node's own world box stays as it is.
    virtual void setAbsoluteTransformation(const core::matrix4& m);
    // Rebuilt from position, rotation and scale when a setter marked it.
    virtual const core::matrix4& getRelativeTransformation() const;
    // Splits m into position, rotation and scale and keeps m as the cache.
    virtual void setRelativeTransformation(const core::matrix4& m);

    virtual bool isVisible() const { return IsVisible != 0; }
    virtual u32& getVisibility() { return IsVisible; }
    virtual void setVisible(bool visible) { IsVisible = visible ? 1 : 0; }

    virtual bool isAnimated(ESCENE_NODE_ANIMATION_FLAG flag) const { return (NodeFlags & flag) != 0; }
    virtual void setIsAnimated(ESCENE_NODE_ANIMATION_FLAG flag, bool on);

    virtual s32 getID() const { return ID; }
    virtual void setID(s32 id) { ID = id; }
    virtual const c8* getUID() const { return ""; }
    virtual const c8* getScopeID() const { return ""; }

    // The parent grabs the child; adding a child again moves it to the end.
    virtual void addChild(ISceneNode* child);
    // False when the node is not a child. The child loses parent and manager
    // and is dropped, which may destroy it.
    virtual bool removeChild(ISceneNode* child);
    virtual void removeAll();
    // Takes the node out of its parent.
    virtual void remove();

    // The same animator may be added twice; each entry holds a reference.
    virtual void addAnimator(ISceneNodeAnimator* animator);
    virtual void removeAnimator(ISceneNodeAnimator* animator);
    virtual void removeAnimators();
    // Held and released like animators but never run; each one at most once.
    virtual void addBindedAnimator(ISceneNodeAnimator* animator);
    virtual void removeBindedAnimator(ISceneNodeAnimator* animator);
    virtual void removeBindedAnimators();

    // Nodes without materials answer a default one, fresh at every call;
    // callers stay below getMaterialCount().
    virtual video::SMaterial& getMaterial(u32 i);
    virtual u32 getMaterialCount() const { return 0; }
    virtual void notifyMaterialChanged() {}

    virtual const core::vector3df& getScale() const { return RelativeScale; }
    virtual void setScale(const core::vector3df& scale);
    virtual const core::quaternion& getRotation() const { return RelativeRotation; }
    virtual void setRotation(const core::quaternion& rotation);
    // Relative to the parent.
    virtual const core::vector3df& getPosition() const { return RelativeTranslation; }
    virtual void setPosition(const core::vector3df& position);
    virtual core::vector3df getAbsolutePosition() const { return AbsoluteTransformation.getTranslation(); }

    virtual void setDebugDataVisible(s32 bits) { DebugDataVisible = bits; }

    virtual s32 getUserProperty() const { return 0; }
    virtual const c8* getUserPropertyStr() const { return nullptr; }

    virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
    // Holds the new selector and releases the old one.
    virtual void setTriangleSelector(ITriangleSelector* selector);

    // Recomputes only when the node's relative state, its parent, or the
    // parent's absolute transformation in this frame changed.
    virtual void updateAbsolutePosition(bool updateChildren);

    virtual ESCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }

    // A copy with one reference for the caller, or null for classes that
    // cannot be copied; copies use cloneMembers.
    virtual ISceneNode* clone() { return nullptr; }

    // The game's own pointer; the engine never reads it.
    virtual void setGameData(void* data) { GameData = data; }
    virtual void* getGameData() const { return GameData; }
    // Read by the scene manager when it sorts transparent nodes.
    virtual void setCameraOffset(f32 offset) { CameraOffset = offset; }
    virtual f32 getCameraOffset() const { return CameraOffset; }
    // Read by the scene manager at registration.
    virtual void setRenderingLayer(s32 layer) { RenderingLayer = layer; }
    virtual s32 getRenderingLayer() const { return RenderingLayer; }

    virtual void onMaterialChanged() {}
    virtual void resetTransform(bool /*recursive*/) {}

    // Unbinds and drops every animator before any destructor runs.
    void onDelete() override;

    virtual void notifyVisibilityChanged(bool /*visible*/) {}

    // Called after the node's scene manager changed.
    virtual void onChangedSceneManager() {}

    void setPosition(f32 x, f32 y, f32 z) { setPosition(core::vector3df(x, y, z)); }

    ISceneNode* getParent() const { return Parent; }
    const ChildList& getChildren() const { return Children; }
    const AnimatorList& getAnimators() const { return Animators; }
    const AnimatorList& getBindedAnimators() const { return BindedAnimators; }

    void setAutomaticCulling(E_CULLING_TYPE type) { AutomaticCulling = type; }
    E_CULLING_TYPE getAutomaticCulling() const { return AutomaticCulling; }
    s32 isDebugDataVisible() const { return DebugDataVisible; }
    void setIsDebugObject(bool on);
    bool isDebugObject() const { return (NodeFlags & ESNF_DEBUG_OBJECT) != 0; }

    void SetOption(E_OPTION_FLAG flag, bool on);
    bool GetOption(E_OPTION_FLAG flag) const { return (Options & flag) != 0; }
    void SetNodeFlags(s32 flags) { NodeFlags = flags; }

    // Apply to every material of the node.
    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool on);
    // Layers above 3 are ignored.
    void setMaterialTexture(u32 layer, video::ITexture* texture);
    void setMaterialType(video::E_MATERIAL_TYPE type);

    // Depth-first lookups in pre-order, starting with the node itself; the
    // first match or null. ESNT_ANY matches every type; texts match when they
    // are equal after folding A-Z to lower case.
    ISceneNode* getSceneNodeFromType(ESCENE_NODE_TYPE type);
    // Appends every match.
    void getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& out);
    ISceneNode* getSceneNodeFromName(const c8* name);
    const ISceneNode* getSceneNodeFromName(const c8* name) const;
    ISceneNode* getSceneNodeFromUID(const c8* uid);
    const ISceneNode* getSceneNodeFromUID(const c8* uid) const;
    ISceneNode* getSceneNodeFromScopeID(const c8* id);
    const ISceneNode* getSceneNodeFromScopeID(const c8* id) const;

    // Copies from's settings, children and animators onto this new copy.
    void cloneMembers(ISceneNode* from);

    // What a scene file named for this node that could not be had, and the
    // material lists it had no materials for: the next save writes them back.
    io::CKeptNames& getKeptNames() { return Kept; }
    const io::CKeptNames& getKeptNames() const { return Kept; }

    // Prints the subtree, one line per node, indented by depth.
    void LogTree(s32 depth);

    // The second half of addChild: touches no child list.
    void setParent(ISceneNode* newParent);
    // Takes the parent's manager and hands it down the subtree; only called on
    // nodes that have a parent.
    void setSceneManager(ISceneManager* manager);

protected:
    // The two halves of OnAnimate around the node's own update, for nodes
    // that animate without it.
    void runAnimators(u32 timeMs);
    void animateChildren(u32 timeMs);

    // The line LogTree prints for this node.
    core::stringc logTreeLine(s32 depth) const;

    core::stringc Name;
    core::matrix4 AbsoluteTransformation;
    mutable core::matrix4 RelativeTransformation;
    core::vector3df RelativeTranslation;
    core::quaternion RelativeRotation;
    core::vector3df RelativeScale;
    mutable core::aabbox3df TransformedBoundingBox;
    ISceneNode* Parent;
    ChildList Children;
    AnimatorList Animators;
    AnimatorList BindedAnimators;
    s32 ID;
    ISceneManager* SceneManager;
    ITriangleSelector* TriangleSelector;
    E_CULLING_TYPE AutomaticCulling;
    s32 Options;
    // E_SCENE_NODE_FLAG bits; the caches are rebuilt inside const calls.
    mutable s32 NodeFlags;
    // Non-zero means visible.
    u32 IsVisible;
    s32 DebugDataVisible;
    void* GameData;
    f32 CameraOffset;
    s32 RenderingLayer;
    io::CKeptNames Kept;
};

} // namespace scene
} // namespace vuz
