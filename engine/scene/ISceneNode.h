#pragma once

#include "core/aabbox3d.h"
#include "core/matrix4.h"
#include "core/quaternion.h"
#include "core/vector3d.h"
#include "core/vuzList.h"
#include "core/vuzString.h"
#include "io/IAttributeExchangingObject.h"
#include "scene/ESceneNodeTypes.h"

namespace vuz {
namespace scene {

class ISceneManager;
class ISceneNodeAnimator;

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

    virtual ~ISceneNode();

    virtual void render(void* userData) = 0;

    virtual const c8* getName() const { return Name.c_str(); }
    virtual void setName(const c8* name) { Name = name; }
    virtual void setName(const core::stringc& name) { Name = name; }

    // The box in the node's own space.
    virtual const core::aabbox3df& getBoundingBox() const = 0;

    virtual const core::matrix4& getAbsoluteTransformation() const { return AbsoluteTransformation; }
    // Rebuilt from position, rotation and scale when a setter marked it.
    virtual const core::matrix4& getRelativeTransformation() const;

    virtual s32 getID() const { return ID; }
    virtual void setID(s32 id) { ID = id; }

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

    virtual const core::vector3df& getScale() const { return RelativeScale; }
    virtual void setScale(const core::vector3df& scale);
    virtual const core::quaternion& getRotation() const { return RelativeRotation; }
    virtual void setRotation(const core::quaternion& rotation);
    // Relative to the parent.
    virtual const core::vector3df& getPosition() const { return RelativeTranslation; }
    virtual void setPosition(const core::vector3df& position);
    virtual core::vector3df getAbsolutePosition() const { return AbsoluteTransformation.getTranslation(); }

    virtual void updateAbsolutePosition(bool updateChildren);

    virtual ESCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }

    // Unbinds and drops every animator before any destructor runs.
    void onDelete() override;

    // Called after the node's scene manager changed.
    virtual void onChangedSceneManager() {}

    void setPosition(f32 x, f32 y, f32 z) { setPosition(core::vector3df(x, y, z)); }

    ISceneNode* getParent() const { return Parent; }
    const ChildList& getChildren() const { return Children; }
    const AnimatorList& getAnimators() const { return Animators; }
    const AnimatorList& getBindedAnimators() const { return BindedAnimators; }

    // The second half of addChild: touches no child list.
    void setParent(ISceneNode* newParent);
    // Takes the parent's manager and hands it down the subtree; only called on
    // nodes that have a parent.
    void setSceneManager(ISceneManager* manager);

protected:
    core::stringc Name;
    core::matrix4 AbsoluteTransformation;
    mutable core::matrix4 RelativeTransformation;
    core::vector3df RelativeTranslation;
    core::quaternion RelativeRotation;
    core::vector3df RelativeScale;
    ISceneNode* Parent;
    ChildList Children;
    AnimatorList Animators;
    AnimatorList BindedAnimators;
    s32 ID;
    ISceneManager* SceneManager;
    // E_SCENE_NODE_FLAG bits; the relative-matrix cache is rebuilt inside const calls.
    mutable s32 NodeFlags;
};

} // namespace scene
} // namespace vuz
