/*
 * Implements the base behaviour of a scene-tree node: ownership of children and animators, its
 * transformation, searches, attribute storage and cloning. Setters only store a value and set a
 * bit in NodeFlags; getRelativeTransformation then rebuilds the local matrix on demand, and
 * updateAbsolutePosition combines it with the parent's. OnAnimate runs a node's animators, then
 * its absolute transformation, then its children, so a parent is up to date before a child reads
 * it. The lists hold one reference per entry, and removal unlinks an entry before dropping it,
 * because the drop may destroy the object. A subtree gets its scene manager from its parent
 * through setParent.
 */
#include "scene/ISceneNode.h"

#include "core/HeldEntries.h"
#include "core/os.h"
#include "io/IAttributes.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/NodeAttributeReader.h"
#include "scene/collision/ITriangleSelector.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace vuz {
namespace scene {

namespace {
// Every bit of the low byte but "absolute changed".
const s32 RELATIVE_STATE_MASK = 0xbf;
// Any of these low six bits makes getRelativeTransformation rewrite the local matrix.
// RELATIVE_STATE_MASK also has bit 0x80, which makes the absolute transformation be recomputed
// while the local matrix is reused.
const s32 RELATIVE_REBUILD_MASK = 0x03f;
const s32 ROTATION_SCALE_REBUILD = ESNF_ANIMATED_ROTATION | ESNF_ANIMATED_SCALE | ESNF_SCALE_CHANGED
                                   | ESNF_ROTATION_CHANGED;
const s32 CHANGED_MASK = ESNF_SCALE_CHANGED | ESNF_ROTATION_CHANGED | ESNF_POSITION_CHANGED;
// A new node starts with its three parts marked as changed, so the first updateAbsolutePosition
// fills both matrices.
const s32 INITIAL_FLAGS = CHANGED_MASK;

const f32 UNIT_SCALE_TOLERANCE = 0.000001f;

// Kept: rotations stored as Euler angles have always been read with this factor.
const f32 ATTRIBUTE_DEGREES_TO_RADIANS = 0.017453294f;

// Width of a LogTree line in characters.
const s32 LOG_LINE_WIDTH = 80;

bool countsAsOne(f32 s)
{
    return s + UNIT_SCALE_TOLERANCE >= 1.0f && s - UNIT_SCALE_TOLERANCE <= 1.0f;
}

// The relative transformation followed by the parent's, with a fixed last column.
void affineProduct(const core::matrix4& R, const core::matrix4& P, core::matrix4& out)
{
    // Vectors are rows here, so translation sits in elements 12 to 14 and R acts before P. With R
    // a move by (1, 0, 0) and P a doubling plus a move by (10, 0, 0), out[12] is 1 * 2 + 10 = 12.
    // The output must not be R or P, since elements are written while the inputs are still being
    // read.
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 3; ++c) {
            f32 v = R[4 * r] * P[c] + R[4 * r + 1] * P[4 + c] + R[4 * r + 2] * P[8 + c];
            // The last column of R is taken as 0, 0, 0, 1, so only the translation row picks up
            // the parent's translation.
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
bool contains(const core::list<T*>& list, const T* entry)
{
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (*it == entry)
            return true;
    }
    return false;
}

// The walks call out through these two. Entries removed by earlier calls of
// the same walk are skipped; the held references keep them, and the parent's
// children, alive until the walk ends.
template <class Fn>
void forEachAnimator(const core::list<ISceneNodeAnimator*>& animators, const Fn& fn)
{
    const core::HeldEntries<ISceneNodeAnimator> held(animators);
    for (u32 i = 0; i < held.size(); ++i) {
        // The live list is asked again before each call, because an earlier animator may have
        // removed this one. An animator added during the walk is not in the held copy and first
        // runs in the next walk.
        if (contains(animators, held[i]))
            fn(held[i]);
    }
}

template <class Fn>
void forEachChild(ISceneNode* parent, const Fn& fn)
{
    const core::HeldEntries<ISceneNode> held(parent->getChildren());
    for (u32 i = 0; i < held.size(); ++i) {
        // A child that an earlier call removed or moved to another node no longer has this parent
        // and is skipped.
        if (held[i]->getParent() == parent)
            fn(held[i]);
    }
}

// The list is emptied before any animator hears of it, so an unbind hook that
// touches the node finds a consistent list.
void unbindAndDropAll(ISceneNode* node, core::list<ISceneNodeAnimator*>& animators)
{
    // The copy takes over the references the emptied list held, so each entry is dropped exactly
    // once below without an extra grab.
    const core::list<ISceneNodeAnimator*> detached(animators);
    animators.clear();
    for (auto it = detached.begin(); it != detached.end(); ++it) {
        (*it)->onUnbind(node);
        (*it)->drop();
    }
}

// Takes out one entry at most; an animator that is not listed is left alone and gets no onUnbind.
// The entry leaves the list before the hook runs, and the loop ends there because the erased
// iterator cannot be advanced.
void unbindAndDropFirst(ISceneNode* node, core::list<ISceneNodeAnimator*>& animators,
                        ISceneNodeAnimator* animator)
{
    for (auto it = animators.begin(); it != animators.end(); ++it) {
        if (*it == animator) {
            animators.erase(it);
            animator->onUnbind(node);
            animator->drop();
            return;
        }
    }
}

// Depth first, the node itself before its children, stopping at the first match. Node is either
// ISceneNode or its const form, so both kinds of lookup share this code.
template <class Node, class Match>
Node* findInTree(Node* node, const Match& match)
{
    if (match(node))
        return node;
    for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it) {
        // The child list holds non-const pointers, so Node is named here; deduction would lose the
        // const of a const search.
        if (Node* found = findInTree<Node>(*it, match))
            return found;
    }
    return nullptr;
}

// Same length, equal after folding A-Z; other bytes compare as they are.
// A null query matches nothing, not the empty text.
template <class Node, class Text>
Node* findText(Node* start, const c8* text, const Text& textOf)
{
    if (!text)
        return nullptr;
    // An empty query is a real one: it finds the first node whose text is empty.
    const core::stringc query(text);
    return findInTree<Node>(start, [&](Node* n) { return core::stringc(textOf(n)).equals_ignore_case(query); });
}

// Culling values and their index in AutomaticCullingNames.
const E_CULLING_TYPE CULLING_BY_INDEX[] = {EAC_OFF, EAC_BOX, EAC_FRUSTUM_BOX, EAC_FRUSTUM_SPHERE, EAC_FRUSTUM_BOX_3};
// Bounds both directions: writing scans these five entries and reading accepts indices 0 to 4. A
// new culling value needs its name at the same position in AutomaticCullingNames.
const s32 CULLING_NAME_COUNT = sizeof(CULLING_BY_INDEX) / sizeof(CULLING_BY_INDEX[0]);

s32 cullingIndex(E_CULLING_TYPE type)
{
    for (s32 i = 0; i < CULLING_NAME_COUNT; ++i) {
        if (CULLING_BY_INDEX[i] == type)
            return i;
    }
    // Not a culling type: written as the default.
    return 1;
}

// A rotation needs a direction: finite and not the zero quaternion.
bool usableRotation(const core::quaternion& q)
{
    // Length does not matter: (0, 0, 0, 2) is accepted. NaN and infinity are refused because they
    // would spread through the matrices of the node and its children.
    return std::isfinite(q.X) && std::isfinite(q.Y) && std::isfinite(q.Z) && std::isfinite(q.W)
           && (q.X != 0.0f || q.Y != 0.0f || q.Z != 0.0f || q.W != 0.0f);
}

// The base node's keys beyond the plain kinds.
class AttributeReader : public NodeAttributeReader
{
public:
    explicit AttributeReader(io::IAttributes* in) : NodeAttributeReader(in) {}

    // A quaternion, or a vector of Euler angles in degrees.
    bool readRotation(const c8* name, core::quaternion& out) const
    {
        // The stored type picks the form. Anything but a 3D vector goes down the quaternion path.
        if (In->getAttributeType(name) != io::EAT_VECTOR3D)
            return take(name, io::EAT_QUATERNION, [&] { return In->getAttributeAsQuaternion(name); },
                        usableRotation, out);
        core::vector3df degrees;
        if (!readVector(name, degrees))
            return false;
        // A stored 90 becomes about 1.5707965 radians. The quaternion built from the angles still
        // has to pass usableRotation before it reaches the caller.
        const core::vector3df radians = degrees * ATTRIBUTE_DEGREES_TO_RADIANS;
        return take(name, io::EAT_VECTOR3D, [&] { return core::quaternion(radians); }, usableRotation, out);
    }

    bool readCulling(const c8* name, E_CULLING_TYPE& out) const
    {
        // Read into a local first, so a refused index leaves the caller's culling type as it was.
        // Index 2, for example, gives EAC_FRUSTUM_BOX.
        s32 index = -1;
        if (!take(name, io::EAT_ENUM, [&] { return In->getAttributeAsEnumeration(name, AutomaticCullingNames); },
                  [](s32 i) { return i >= 0 && i < CULLING_NAME_COUNT; }, index))
            return false;
        out = CULLING_BY_INDEX[index];
        return true;
    }
};

// Null options count as not being the editor, so the two editor keys are then neither written nor
// read.
bool forEditor(const io::SAttributeReadWriteOptions* options)
{
    return options && options->Flags == io::ATTRIBUTE_FLAGS_EDITOR;
}
} // namespace

// Parent starts as null and is set through addChild, which also takes the parent's reference. If
// the parent has a different scene manager, that one replaces the manager passed in.
ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                       const core::quaternion& rotation, const core::vector3df& scale)
    : RelativeTranslation(position), RelativeRotation(rotation), RelativeScale(scale), Parent(nullptr), ID(id),
      SceneManager(manager), TriangleSelector(nullptr), AutomaticCulling(EAC_BOX), Options(0),
      NodeFlags(INITIAL_FLAGS), IsVisible(1), DebugDataVisible(0), GameData(nullptr), CameraOffset(0.0f),
      RenderingLayer(0)
{
    if (parent)
        parent->addChild(this);
    updateAbsolutePosition(false);
}

// A node built this way has no scene manager until it is added under a parent that has one.
ISceneNode::ISceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                       const core::vector3df& scale)
    : ISceneNode(nullptr, nullptr, id, position, rotation, scale)
{
}

// Animators were released by onDelete; the lists only free their entries here.
ISceneNode::~ISceneNode()
{
    removeAll();
    if (TriangleSelector)
        TriangleSelector->drop();
}

// The base node registers nothing for itself and only passes the call on, so hiding a node hides
// its whole subtree.
void ISceneNode::OnRegisterSceneNode()
{
    if (!IsVisible)
        return;
    forEachChild(this, [](ISceneNode* child) { child->OnRegisterSceneNode(); });
}

void ISceneNode::OnAnimate(u32 timeMs)
{
    if (!IsVisible || (Options & ESNO_NOT_ANIMATED))
        return;
    // Animators go first so that the moves they make enter this frame's absolute transformation.
    runAnimators(timeMs);
    // The children are left out here because each one updates itself in its own OnAnimate, after
    // its own animators.
    updateAbsolutePosition(false);
    animateChildren(timeMs);
    // Cleared last: the children read it to see whether this node moved.
    NodeFlags &= ~ESNF_ABSOLUTE_CHANGED;
}

void ISceneNode::runAnimators(u32 timeMs)
{
    forEachAnimator(Animators, [this, timeMs](ISceneNodeAnimator* a) { a->animateNode(this, timeMs); });
}

void ISceneNode::animateChildren(u32 timeMs)
{
    forEachChild(this, [timeMs](ISceneNode* child) { child->OnAnimate(timeMs); });
}

// Reaches the same visible, animated nodes as OnAnimate, but only hands the time to the animators
// and leaves the transformations alone.
void ISceneNode::OnUpdateTime(u32 timeMs)
{
    if (!IsVisible || (Options & ESNO_NOT_ANIMATED))
        return;
    forEachAnimator(Animators, [timeMs](ISceneNodeAnimator* a) { a->updateTime(timeMs); });
    forEachChild(this, [timeMs](ISceneNode* child) { child->OnUpdateTime(timeMs); });
}

// The world box is cached and refreshed only when updateAbsolutePosition has marked it stale. The
// returned reference points to that cache, so its contents change at a later refresh.
const core::aabbox3df& ISceneNode::getTransformedBoundingBox() const
{
    if (NodeFlags & ESNF_BOX_STALE) {
        TransformedBoundingBox = getBoundingBox();
        AbsoluteTransformation.transformBox(TransformedBoundingBox);
        NodeFlags &= ~ESNF_BOX_STALE;
    }
    return TransformedBoundingBox;
}

// The flag tells the children to recompute. It lies outside RELATIVE_STATE_MASK, so the node's own
// next update keeps this matrix unless the parent moved or a bit of that mask is set.
void ISceneNode::setAbsoluteTransformation(const core::matrix4& m)
{
    AbsoluteTransformation = m;
    NodeFlags |= ESNF_ABSOLUTE_CHANGED;
}

const core::matrix4& ISceneNode::getRelativeTransformation() const
{
    if (!(NodeFlags & RELATIVE_REBUILD_MASK))
        return RelativeTransformation;

    // A change of position alone skips this block and rewrites only the translation. The rotation
    // must be written afresh before scaling, because the scale is multiplied in place and would
    // otherwise build up from call to call.
    if (NodeFlags & ROTATION_SCALE_REBUILD) {
        RelativeRotation.getMatrix(RelativeTransformation);
        if (!countsAsOne(RelativeScale.X) || !countsAsOne(RelativeScale.Y) || !countsAsOne(RelativeScale.Z)) {
            const f32 scale[3] = {RelativeScale.X, RelativeScale.Y, RelativeScale.Z};
            // Scaling rows applies the scale before the rotation: a scale of (2, 1, 1) doubles
            // elements 0, 1 and 2.
            for (u32 row = 0; row < 3; ++row) {
                for (u32 col = 0; col < 3; ++col)
                    RelativeTransformation[4 * row + col] *= scale[row];
            }
        }
    }
    RelativeTransformation[12] = RelativeTranslation.X;
    RelativeTransformation[13] = RelativeTranslation.Y;
    RelativeTransformation[14] = RelativeTranslation.Z;
    // If the matrix were still marked as identity, updateAbsolutePosition would take the parent's
    // matrix alone and lose this node's offset.
    RelativeTransformation.setDefinitelyIdentityMatrix(false);

    // Only the changed bits are cleared. Any other bit of RELATIVE_REBUILD_MASK stays set and
    // makes the next call rebuild again.
    NodeFlags &= ~CHANGED_MASK;
    return RelativeTransformation;
}

// The rotation is taken from the unscaled elements; nothing marks the
// absolute transformation, which follows at the next recomputation.
void ISceneNode::setRelativeTransformation(const core::matrix4& m)
{
    setPosition(m.getTranslation());
    setRotation(core::quaternion(m));
    setScale(m.getScale());
    // Stored after the setters, with their flags cleared, so the given matrix is used exactly,
    // even with shear that the three parts cannot express. The next setRotation or setScale leads
    // to a rebuild from the parts.
    RelativeTransformation = m;
    NodeFlags &= ~CHANGED_MASK;
}

void ISceneNode::setIsAnimated(ESCENE_NODE_ANIMATION_FLAG flag, bool on)
{
    if (on)
        NodeFlags |= flag;
    else
        NodeFlags &= ~flag;
}

void ISceneNode::addChild(ISceneNode* child)
{
    if (!child || child == this)
        return;
    // This reference becomes the child list's own. It is taken before remove, since the old parent
    // may hold the last one.
    child->grab();
    // Clears the child's Parent, so the remove inside setParent does nothing and leaves the new
    // entry below in place. Adding a node that is already a child here moves it to the end.
    child->remove();
    Children.push_back(child);
    child->setParent(this);
}

// Unlinked before the drop, which may destroy the child and run its hooks.
bool ISceneNode::removeChild(ISceneNode* child)
{
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
        if (*it == child) {
            Children.erase(it);
            child->Parent = nullptr;
            // With the manager cleared, a later setParent sees a difference from a parent that has
            // one and passes it down the subtree.
            child->SceneManager = nullptr;
            child->drop();
            return true;
        }
    }
    return false;
}

// The list is emptied before the first drop, so code run by a child's destruction sees no
// half-removed entries. Children that someone else still holds live on without a parent or
// manager.
void ISceneNode::removeAll()
{
    const ChildList detached(Children);
    Children.clear();
    for (ChildList::ConstIterator it = detached.begin(); it != detached.end(); ++it) {
        (*it)->Parent = nullptr;
        (*it)->SceneManager = nullptr;
        (*it)->drop();
    }
}

// The parent's reference may be the last, so the node may be gone on return unless the caller
// holds one of its own.
void ISceneNode::remove()
{
    if (Parent)
        Parent->removeChild(this);
}

// Duplicates are accepted: an animator added twice runs twice per frame, holds two references and
// needs two removals. onBind comes last, so the hook already finds the animator in the list.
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

// Unlike addAnimator, this lists an animator at most once and does not call onBind. OnAnimate and
// OnUpdateTime walk Animators only, so these entries are held but not run there; removing one
// still calls onUnbind.
void ISceneNode::addBindedAnimator(ISceneNodeAnimator* animator)
{
    if (!animator || contains(BindedAnimators, animator))
        return;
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

// The answer for a node without materials of its own. The object is shared between such nodes and
// reset by the next call, so the reference should not be kept.
video::SMaterial& ISceneNode::getMaterial(u32)
{
    // Reset at every call, so that a write through it never reaches the next caller.
    static video::SMaterial none;
    none = video::SMaterial();
    return none;
}

// This and the next two setters leave the matrices alone. Several changes in a row cost one
// rebuild, and the absolute transformation shows them only after updateAbsolutePosition.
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

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
    // Grabbed before the old one is dropped, so setting the selector already in place is harmless:
    // a count of 1 goes to 2 and back to 1 instead of reaching 0.
    if (selector)
        selector->grab();
    if (TriangleSelector)
        TriangleSelector->drop();
    TriangleSelector = selector;
}

void ISceneNode::updateAbsolutePosition(bool updateChildren)
{
    // Only the direct parent's flag is read and the parent itself is not updated, so callers must
    // work from the top of the tree down.
    const bool parentMoved = Parent && (Parent->NodeFlags & ESNF_ABSOLUTE_CHANGED);
    if (parentMoved || (NodeFlags & RELATIVE_STATE_MASK)) {
        if (Parent) {
            const core::matrix4& P = Parent->getAbsoluteTransformation();
            const core::matrix4& R = getRelativeTransformation();
            // Identity matrices skip the product. Otherwise a child at (1, 0, 0) under an
            // unrotated, unscaled parent at (10, 0, 0) ends up at (11, 0, 0).
            if (P.getDefinitelyIdentityMatrix())
                AbsoluteTransformation = R;
            else if (R.getDefinitelyIdentityMatrix())
                AbsoluteTransformation = P;
            else
                affineProduct(R, P, AbsoluteTransformation);
        } else {
            AbsoluteTransformation = getRelativeTransformation();
        }
        // The flag stays set until the end of OnAnimate, so children updated after this see the
        // move and recompute too. The box is only marked, and is computed when someone asks for
        // it.
        NodeFlags |= ESNF_ABSOLUTE_CHANGED | ESNF_BOX_STALE;
        NodeFlags &= ~ESNF_PARENT_CHANGED;
    }

    if (updateChildren) {
        for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->updateAbsolutePosition(true);
    }
}

// Done here rather than in the destructor, where the derived part of the node is already gone and
// an onUnbind hook would be handed an incomplete object.
void ISceneNode::onDelete()
{
    removeBindedAnimators();
    removeAnimators();
}

void ISceneNode::setIsDebugObject(bool on)
{
    if (on)
        NodeFlags |= ESNF_DEBUG_OBJECT;
    else
        NodeFlags &= ~ESNF_DEBUG_OBJECT;
}

void ISceneNode::SetOption(E_OPTION_FLAG flag, bool on)
{
    if (on)
        Options |= flag;
    else
        Options &= ~flag;
}

// This and the next two setters change the materials through getMaterial, so a node that reports a
// count above zero must override it; the base version returns a throwaway. With a count of zero
// nothing happens.
void ISceneNode::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool on)
{
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setFlag(flag, on);
}

void ISceneNode::setMaterialTexture(u32 layer, video::ITexture* texture)
{
    // A layer past the last texture slot is ignored for the whole node.
    if (layer >= video::MATERIAL_MAX_TEXTURES)
        return;
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setTexture(layer, texture);
}

void ISceneNode::setMaterialType(video::E_MATERIAL_TYPE type)
{
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setMaterialType(type);
}

ISceneNode* ISceneNode::getSceneNodeFromType(ESCENE_NODE_TYPE type)
{
    // ESNT_ANY matches at once, so the search then returns this node.
    return findInTree<ISceneNode>(this, [type](ISceneNode* n) { return type == ESNT_ANY || n->getType() == type; });
}

// Appends in depth-first order, this node first, and does not clear the array, so results of
// several calls can be gathered. No references are taken for the caller.
void ISceneNode::getSceneNodesFromType(ESCENE_NODE_TYPE type, core::array<ISceneNode*>& out)
{
    if (type == ESNT_ANY || getType() == type)
        out.push_back(this);
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->getSceneNodesFromType(type, out);
}

ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name)
{
    return findText<ISceneNode>(this, name, [](ISceneNode* n) { return n->getName(); });
}

const ISceneNode* ISceneNode::getSceneNodeFromName(const c8* name) const
{
    return findText<const ISceneNode>(this, name, [](const ISceneNode* n) { return n->getName(); });
}

ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid)
{
    return findText<ISceneNode>(this, uid, [](ISceneNode* n) { return n->getUID(); });
}

const ISceneNode* ISceneNode::getSceneNodeFromUID(const c8* uid) const
{
    return findText<const ISceneNode>(this, uid, [](const ISceneNode* n) { return n->getUID(); });
}

ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* id)
{
    return findText<ISceneNode>(this, id, [](ISceneNode* n) { return n->getScopeID(); });
}

const ISceneNode* ISceneNode::getSceneNodeFromScopeID(const c8* id) const
{
    return findText<const ISceneNode>(this, id, [](const ISceneNode* n) { return n->getScopeID(); });
}

// Writes this node's own values only; children and animators are not visited. The matrices are
// left out because deserializeAttributes recomputes them from position, rotation and scale.
void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    out->addString("Name", Name.c_str(), false);
    out->addInt("Id", ID, false);
    out->addVector3d("Position", getPosition(), false);
    out->addQuaternion("Rotation", getRotation(), false);
    out->addVector3d("Scale", getScale(), false);
    out->addBool("Visible", isVisible(), false);
    out->addEnum("AutomaticCulling", cullingIndex(AutomaticCulling), AutomaticCullingNames, false);
    out->addInt("DebugDataVisible", DebugDataVisible, false);
    out->addBool("IsDebugObject", isDebugObject(), false);
    // Equality, not a bit test: other flags write neither.
    if (forEditor(options)) {
        out->addFloat("Camera Offset", getCameraOffset(), false);
        out->addInt("Rendering Layer", getRenderingLayer(), false);
    }
}

// A value is applied only when its read succeeds, so a partial set of attributes changes just
// those parts of the node.
void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    const AttributeReader read(in);

    core::stringc name;
    if (read.readString("Name", name))
        setName(name);
    read.readInt("Id", ID);

    core::vector3df v;
    if (read.readVector("Position", v))
        setPosition(v);
    core::quaternion rotation;
    if (read.readRotation("Rotation", rotation))
        setRotation(rotation);
    if (read.readVector("Scale", v))
        setScale(v);

    bool flag = false;
    if (read.readBool("Visible", flag))
        IsVisible = flag ? 1 : 0;
    read.readCulling("AutomaticCulling", AutomaticCulling);
    read.readInt("DebugDataVisible", DebugDataVisible);
    if (read.readBool("IsDebugObject", flag))
        setIsDebugObject(flag);

    if (forEditor(options)) {
        f32 offset = 0.0f;
        if (read.readFloat("Camera Offset", offset))
            setCameraOffset(offset);
        s32 layer = 0;
        if (read.readInt("Rendering Layer", layer))
            setRenderingLayer(layer);
    }

    // Called once, after the three parts are in place. The children are not updated here, but the
    // flag it sets makes them follow at their next update.
    updateAbsolutePosition(false);
}

// The children and animators are taken from lists fixed before the first
// copy is added, so a node can be cloned onto itself.
void ISceneNode::cloneMembers(ISceneNode* from)
{
    if (!from)
        return;
    if (from != this)
        Name = from->Name;
    // The matrices are copied together with NodeFlags below, so a rebuild still pending in the
    // source is also pending in the copy.
    AbsoluteTransformation = from->AbsoluteTransformation;
    RelativeTransformation = from->RelativeTransformation;
    RelativeTranslation = from->RelativeTranslation;
    RelativeRotation = from->RelativeRotation;
    RelativeScale = from->RelativeScale;
    ID = from->ID;

    // The selector is shared with the source, not cloned; the copy takes its own reference.
    setTriangleSelector(from->TriangleSelector);

    AutomaticCulling = from->AutomaticCulling;
    DebugDataVisible = from->DebugDataVisible;
    NodeFlags = from->NodeFlags;
    IsVisible = from->IsVisible;
    // The copy belongs to no manager until it is added to a parent, when setParent hands that
    // parent's manager to it and its cloned children.
    SceneManager = nullptr;
    Kept = from->Kept;

    const core::HeldEntries<ISceneNode> children(from->Children);
    const core::HeldEntries<ISceneNodeAnimator> animators(from->Animators);
    for (u32 i = 0; i < children.size(); ++i) {
        if (ISceneNode* copy = children[i]->clone()) {
            addChild(copy);
            // The clone arrives with one reference and addChild takes a second, so this drop
            // leaves the new parent as the only owner. Clones of animators are handled the same
            // way, and a null clone is skipped.
            copy->drop();
        }
    }
    for (u32 i = 0; i < animators.size(); ++i) {
        if (ISceneNodeAnimator* copy = animators[i]->createClone()) {
            addAnimator(copy);
            copy->drop();
        }
    }
}

core::stringc ISceneNode::logTreeLine(s32 depth) const
{
    // Deeper lines start at the last column instead of past the line's end.
    if (depth < 0)
        depth = 0;
    if (depth > LOG_LINE_WIDTH - 1)
        depth = LOG_LINE_WIDTH - 1;

    c8 line[LOG_LINE_WIDTH + 1];
    std::memset(line, ' ', LOG_LINE_WIDTH);
    line[LOG_LINE_WIDTH] = 0;
    // The size shrinks with the indent, so long names are cut to fit. At depth 3 there are 3
    // spaces and up to 76 characters of text; at depth 79 only the terminator fits and the line is
    // blank.
    std::snprintf(line + depth, static_cast<size_t>(LOG_LINE_WIDTH - depth), "%s %s %s", getUID(), getName(),
                  getScopeID());
    return core::stringc(line);
}

void ISceneNode::LogTree(s32 depth)
{
    os::Printer::print(logTreeLine(depth).c_str());
    // Stops growing at 79, where logTreeLine clamps anyway, so a deep tree cannot push the number
    // further up.
    const s32 childDepth = depth < LOG_LINE_WIDTH - 1 ? depth + 1 : depth;
    for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
        (*it)->LogTree(childDepth);
}

// Sets the link on the child's side only. addChild puts the node into the parent's list first, so
// calling this alone leaves the parent without an entry for it.
void ISceneNode::setParent(ISceneNode* newParent)
{
    // Keeps the node alive while its old parent drops it.
    grab();
    remove();
    Parent = newParent;
    // Makes the next updateAbsolutePosition recompute the node even if neither it nor the new
    // parent has moved.
    NodeFlags |= ESNF_PARENT_CHANGED;
    if (newParent && newParent->SceneManager != SceneManager) {
        // Must be set before the loop, because each child's setSceneManager reads the manager from
        // its parent.
        SceneManager = newParent->SceneManager;
        for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it)
            (*it)->setSceneManager(SceneManager);
        onChangedSceneManager();
    }
    drop();
}

// The value comes from the parent, not from the argument, which is only passed on; this works
// because each level is set before its children are visited. onChangedSceneManager therefore runs
// from the leaves upward, with the managers above already in place.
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
