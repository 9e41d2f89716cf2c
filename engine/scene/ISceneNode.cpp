#include "scene/ISceneNode.h"

#include "scene/ISceneNodeAnimator.h"

namespace vuz {
namespace scene {

namespace {
// Every bit of the low byte but "absolute changed".
const s32 RELATIVE_STATE_MASK = 0xbf;
const s32 RELATIVE_REBUILD_MASK = 0x03f;
const s32 ROTATION_SCALE_REBUILD = ESNF_ANIMATED_ROTATION | ESNF_ANIMATED_SCALE | ESNF_SCALE_CHANGED
                                   | ESNF_ROTATION_CHANGED;
const s32 CHANGED_MASK = ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED;
const s32 INITIAL_FLAGS = CHANGED_MASK;

const f32 UNIT_SCALE_TOLERANCE = 0.000001f;

bool countsAsOne(f32 s)
{
    return s + UNIT_SCALE_TOLERANCE >= 1.0f && s - UNIT_SCALE_TOLERANCE <= 1.0f;
}


// The relative transformation followed by the parent's, with a fixed last column.
void affineProduct(const core::matrix4& R, const core::matrix4& P, core::matrix4& out)
{
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 3; ++c) {
            f32 v = R[4 * r] * P[c] + R[4 * r + 1] * P[4 + c] + R[4 * r + 2] * P[8 + c];
            if (r == 3)
                v += P[12 + c];
            out[4 * r + c] = v;
        }
    }
    out[3] = out[7] = out[11] = 0.0f;
    out[15] = 1.0f;
    out.setDefinitelyIdentityMatrix(false);
}

template <class T>
void unbindAndDropAll(ISceneNode* node, core::list<T*>& animators)
{
    for (auto it = animators.begin(); it != animators.end(); ++it) {
        (*it)->onUnbind(node);
        (*it)->drop();
    }
    animators.clear();
}

template <class T>
void unbindAndDropFirst(ISceneNode* node, core::list<T*>& animators, T* animator)
{
    for (auto it = animators.begin(); it != animators.end(); ++it) {
        if (*it == animator) {
            animator->onUnbind(node);
            animator->drop();
            animators.erase(it);
            return;
        }
    }
}
} // namespace

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                       const core::quaternion& rotation, const core::vector3df& scale)
    : RelativeTranslation(position), RelativeRotation(rotation), RelativeScale(scale), Parent(nullptr), ID(id),
      SceneManager(manager), NodeFlags(INITIAL_FLAGS)
{
    if (parent)
        parent->addChild(this);
    updateAbsolutePosition(false);
}

ISceneNode::ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                       const core::vector3df& scale)
    : ISceneNode(nullptr, nullptr, id, position, rotation, scale)
{
}

// Animators were released by onDelete; the lists only free their entries here.
ISceneNode::~ISceneNode()
{
    removeAll();
}

const core::matrix4& ISceneNode::getRelativeTransformation() const
{
    if (!(NodeFlags & RELATIVE_REBUILD_MASK))
        return RelativeTransformation;

    if (NodeFlags & ROTATION_SCALE_REBUILD) {
        RelativeRotation.getMatrix(RelativeTransformation);
        if (!countsAsOne(RelativeScale.X) || !countsAsOne(RelativeScale.Y) || !countsAsOne(RelativeScale.Z)) {
            const f32 scale[3] = {RelativeScale.X, RelativeScale.Y, RelativeScale.Z};
            for (u32 row = 0; row < 3; ++row) {
                for (u32 col = 0; col < 3; ++col)
                    RelativeTransformation[4 * row + col] *= scale[row];
            }
        }
    }
    RelativeTransformation[12] = RelativeTranslation.X;
    RelativeTransformation[13] = RelativeTranslation.Y;
    RelativeTransformation[14] = RelativeTranslation.Z;
    RelativeTransformation.setDefinitelyIdentityMatrix(false);

    NodeFlags &= ~CHANGED_MASK;
    return RelativeTransformation;
}

void ISceneNode::addChild(ISceneNode* child)
{
    if (!child || child == this)
        return;
    child->grab();
    child->remove();
    Children.push_back(child);
    child->setParent(this);
}

bool ISceneNode::removeChild(ISceneNode* child)
{
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
        if (*it == child) {
            child->Parent = nullptr;
            child->SceneManager = nullptr;
            child->drop();
            Children.erase(it);
            return true;
        }
    }
    return false;
}

void ISceneNode::removeAll()
{
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
        (*it)->Parent = nullptr;
        (*it)->SceneManager = nullptr;
        (*it)->drop();
    }
    Children.clear();
}

void ISceneNode::remove()
{
    if (Parent)
        Parent->removeChild(this);
}

void ISceneNode::addAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    Animators.push_back(animator);
    animator->grab();
    animator->onBind(this);
}

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator)
{
    unbindAndDropFirst(this, Animators, animator);
}

void ISceneNode::removeAnimators()
{
    unbindAndDropAll(this, Animators);
}

void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator)
{
    if (!animator)
        return;
    for (AnimatorList::Iterator it = BindedAnimators.begin(); it != BindedAnimators.end(); ++it) {
        if (*it == animator)
            return;
    }
    animator->grab();
    BindedAnimators.push_back(animator);
}

void ISceneNode::removeBindedAnimator(ISceneNodeAnimator* animator)
{
    unbindAndDropFirst(this, BindedAnimators, animator);
}

void ISceneNode::removeBindedAnimators()
{
    unbindAndDropAll(this, BindedAnimators);
}

void ISceneNode::setScale(const core::vector3df& scale)
{
    RelativeScale = scale;
    NodeFlags |= ESNF_SCALE_CHANGED;
}

void ISceneNode::setRotation(const core::quaternion& rotation)
{
    RelativeRotation = rotation;
    NodeFlags |= ESNF_ROTATION_CHANGED;
}

void ISceneNode::setPosition(const core::vector3df& position)
{
    RelativeTranslation = position;
    NodeFlags |= ESNF_POSITION_CHANGED;
}

void ISceneNode::updateAbsolutePosition(bool updateChildren)
{
    const bool parentMoved = Parent && (Parent->NodeFlags & ESNF_ABSOLUTE_CHANGED);
    if (parentMoved || (NodeFlags & RELATIVE_STATE_MASK)) {
        if (Parent) {
            const core::matrix4& P = Parent->getAbsoluteTransformation();
            const core::matrix4& R = getRelativeTransformation();
            if (P.getDefinitelyIdentityMatrix())
                AbsoluteTransformation = R;
            else if (R.getDefinitelyIdentityMatrix())
                AbsoluteTransformation = P;
            else
                affineProduct(R, P, AbsoluteTransformation);
        } else {
            AbsoluteTransformation = getRelativeTransformation();
        }
        NodeFlags |= ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE;
        NodeFlags &= ~ESNF_PARENT_CHANGED;
    }

    if (updateChildren) {
        for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->updateAbsolutePosition(true);
    }
}

void ISceneNode::onDelete()
{
    removeBindedAnimators();
    removeAnimators();
}

void ISceneNode::setParent(ISceneNode* newParent)
{
    // Keeps the node alive while its old parent drops it.
    grab();
    remove();
    Parent = newParent;
    NodeFlags |= ESNF_PARENT_CHANGED;
    if (newParent && newParent->SceneManager != SceneManager) {
        SceneManager = newParent->SceneManager;
        for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->setSceneManager(SceneManager);
        onChangedSceneManager();
    }
    drop();
}

void ISceneNode::setSceneManager(ISceneManager* manager)
{
    if (Parent)
        SceneManager = Parent->SceneManager;
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->setSceneManager(manager);
    onChangedSceneManager();
}

} // namespace scene
} // namespace vuz
