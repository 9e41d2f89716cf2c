/*
 * Stores a mesh deformed by a joint hierarchy and prepares it for animation. Buffers, joints,
 * weights and keys are added first through the create methods; finalize then binds them once, in
 * an order where each step uses the results of the one before. It finds the root joints, measures
 * the animation, records the bind pose in the weights, tidies the keys, computes the joint
 * matrices and finally the bounding box. Joints are visited through walkJoints, which shares one
 * stack and one visit counter among all walks.
 */
#include "scene/skinned/CSkinnedMesh.h"

#include "core/os.h"

#include <cmath>
#include <cstring>

namespace vuz {
namespace scene {

namespace {

// Positions and scales of neighbouring keys closer than this count as equal.
const f32 KEY_VALUE_TOLERANCE = 0.000001f;

// The box grows by this share of its extent on every side.
const f32 BOX_MARGIN = 0.05f;

// The largest frame count getFrameCount reports.
const f32 MAX_FRAME_COUNT = 2147483647.0f;

// Compares each axis by itself, not the distance. A coordinate that is not a number never counts
// as equal, so such keys are not merged.
bool closeVectors(const core::vector3df& a, const core::vector3df& b)
{
    return std::fabs(a.X - b.X) <= KEY_VALUE_TOLERANCE && std::fabs(a.Y - b.Y) <= KEY_VALUE_TOLERANCE
           && std::fabs(a.Z - b.Z) <= KEY_VALUE_TOLERANCE;
}

bool samePosition(const ISkinnedMesh::SPositionKey& a, const ISkinnedMesh::SPositionKey& b)
{
    return closeVectors(a.Position, b.Position);
}

bool sameScale(const ISkinnedMesh::SScaleKey& a, const ISkinnedMesh::SScaleKey& b)
{
    return closeVectors(a.Scale, b.Scale);
}

// Exact, without the tolerance used for vectors. A quaternion and its negation describe the same
// turn but count as different here.
bool sameRotation(const ISkinnedMesh::SRotationKey& a, const ISkinnedMesh::SRotationKey& b)
{
    return a.Rotation.X == b.Rotation.X && a.Rotation.Y == b.Rotation.Y && a.Rotation.Z == b.Rotation.Z
           && a.Rotation.W == b.Rotation.W;
}

// Drops the middle key of every run of three equal values, then every key
// not later than its predecessor, then pads the list to span 0..length.
template <class Key, class Same>
void cleanKeyList(core::array<Key>& keys, f32 length, const Same& same)
{
    // The index stays put after an erase, so a long run shrinks to its two ends: equal values at
    // frames 0, 10, 20 and 30 become 0, 20, 30 and then 0, 30. Keeping both ends preserves the
    // stretch in which the value holds still.
    for (u32 j = 0; j + 2 < keys.size();) {
        if (same(keys[j], keys[j + 1]) && same(keys[j + 1], keys[j + 2]))
            keys.erase(j + 1);
        else
            ++j;
    }
    // Leaves strictly rising frames: of 0, 10, 10, 20 the second 10 goes. A key whose frame is not
    // a number is dropped too, unless it comes first.
    for (u32 j = 0; j + 1 < keys.size();) {
        if (!(keys[j].Frame < keys[j + 1].Frame))
            keys.erase(j + 1);
        else
            ++j;
    }
    if (keys.empty())
        return;
    // The end values are held, not extrapolated: keys at 5 and 40 with a length of 50 gain a copy
    // of the first at 0 and a copy of the last at 50. The key is copied to a local before being
    // inserted into its own list.
    if (keys[0].Frame != 0.0f) {
        Key first = keys[0];
        first.Frame = 0.0f;
        keys.insert(first, 0);
    }
    if (keys.getLast().Frame != length) {
        Key last = keys.getLast();
        last.Frame = length;
        keys.push_back(last);
    }
}

// A new default record at the end of the list; valid until the list grows again.
template <class T>
T* appendNew(core::array<T>& list)
{
    list.push_back(T());
    return &list.getLast();
}

// Looks only at the final entry of the list, which is the latest frame when the keys are stored in
// rising order.
template <class Key>
void growToLastFrame(f32& length, const core::array<Key>& keys)
{
    if (!keys.empty() && keys[keys.size() - 1].Frame > length)
        length = keys[keys.size() - 1].Frame;
}

} // namespace

CSkinnedMesh::CSkinnedMesh()
    : HasAnimation(false), PreparedForSkinning(false), AnimationLength(0.0f), LastAnimatedFrame(0.0f),
      AnimateNormals(false), HardwareSkinning(false), InterpolationMode(EIM_LINEAR),
      BoundingBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), Finalized(false), WalkCount(0)
{
}

CSkinnedMesh::~CSkinnedMesh()
{
    // AllJoints owns the joints, while the child lists and RootJoints only point at them. Deleting
    // through this one list frees a joint once, even if several parents name it.
    for (u32 i = 0; i < AllJoints.size(); ++i)
        delete AllJoints[i];
    for (u32 i = 0; i < Buffers.size(); ++i)
        if (Buffers[i])
            Buffers[i]->drop();
}

IMeshBuffer* CSkinnedMesh::getMeshBuffer(u32 nr) const { return nr < Buffers.size() ? Buffers[nr] : nullptr; }

IMeshBuffer* CSkinnedMesh::getMeshBuffer(const video::SMaterial& material) const
{
    for (u32 i = 0; i < Buffers.size(); ++i)
        if (Buffers[i] && Buffers[i]->Material == material)
            return Buffers[i];
    return nullptr;
}

void CSkinnedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
    for (u32 i = 0; i < Buffers.size(); ++i)
        if (Buffers[i])
            Buffers[i]->Material.setFlag(flag, newvalue);
}

u32 CSkinnedMesh::getFrameCount() const
{
    // Negated so that a length that is not a number gives 0 too.
    if (!(AnimationLength > 0.0f))
        return 0;
    // As a float the limit rounds to 2147483648. Anything below it converts without overflow, and
    // a length of 29.97 gives 29.
    if (AnimationLength >= MAX_FRAME_COUNT)
        return 0x7FFFFFFF;
    return static_cast<u32>(std::floor(AnimationLength));
}

const c8* CSkinnedMesh::getJointName(u32 number) const
{
    return number < AllJoints.size() ? AllJoints[number]->Name.c_str() : nullptr;
}

// When several joints share a name, the one created first is found. A null name gives -1, like an
// unknown one.
s32 CSkinnedMesh::getJointNumber(const c8* name) const
{
    if (!name)
        return -1;
    const core::stringc wanted(name);
    for (u32 i = 0; i < AllJoints.size(); ++i)
        if (AllJoints[i]->Name == wanted)
            return static_cast<s32>(i);
    return -1;
}

bool CSkinnedMesh::setHardwareSkinning(bool on)
{
    if (HardwareSkinning == on)
        return HardwareSkinning;
    // Only a prepared mesh knows its bind pose; before that the vertices hold it.
    if (on && PreparedForSkinning) {
        // Puts every weighted vertex back to the bind pose that prepareWeights saved. A vertex
        // with several weights is written several times with the same values, since all of them
        // were recorded from the same unmoved vertex.
        for (u32 j = 0; j < AllJoints.size(); ++j) {
            const core::array<SVertexWeight>& weights = AllJoints[j]->Weights;
            for (u32 w = 0; w < weights.size(); ++w) {
                if (video::S3DVertex* vertex = weightedVertex(weights[w])) {
                    vertex->Pos = weights[w].StaticPosition;
                    vertex->Normal = weights[w].StaticNormal;
                }
            }
        }
    }
    HardwareSkinning = on;
    return HardwareSkinning;
}

// The mesh keeps the reference that new creates and drops it in the destructor, so the caller must
// not drop the buffer without grabbing it first.
SSkinMeshBuffer* CSkinnedMesh::createBuffer()
{
    SSkinMeshBuffer* buffer = new SSkinMeshBuffer();
    Buffers.push_back(buffer);
    return buffer;
}

// Without a parent the joint simply joins AllJoints, and finalize later finds it as a root if no
// child list names it.
ISkinnedMesh::SJoint* CSkinnedMesh::createJoint(SJoint* parent)
{
    SJoint* joint = new SJoint();
    AllJoints.push_back(joint);
    if (parent)
        parent->Children.push_back(joint);
    return joint;
}

// The returned pointer lasts only until the same joint gets another weight, because the array may
// then move. Fill in the record before asking for the next; the same goes for the key methods
// below.
SVertexWeight* CSkinnedMesh::createWeight(SJoint* joint) { return joint ? appendNew(joint->Weights) : nullptr; }

ISkinnedMesh::SPositionKey* CSkinnedMesh::createPositionKey(SJoint* joint)
{
    return joint ? appendNew(joint->PositionKeys) : nullptr;
}

ISkinnedMesh::SScaleKey* CSkinnedMesh::createScaleKey(SJoint* joint)
{
    return joint ? appendNew(joint->ScaleKeys) : nullptr;
}

ISkinnedMesh::SRotationKey* CSkinnedMesh::createRotationKey(SJoint* joint)
{
    return joint ? appendNew(joint->RotationKeys) : nullptr;
}

void CSkinnedMesh::finalize()
{
    // Decided: a mesh is finalised once; a repeat would bind everything twice.
    if (Finalized)
        return;
    Finalized = true;
    LastAnimatedFrame = -1.0f;

    // These boxes must be current before computeBoundingBox merges them at the end.
    for (u32 i = 0; i < Buffers.size(); ++i)
        if (Buffers[i])
            Buffers[i]->recalculateBoundingBox();

    // Roots already listed are kept. Otherwise a fresh WalkCount value marks every joint that is
    // somebody's child, and the joints left without that mark become the roots.
    if (RootJoints.empty()) {
        // A joint some list names as a child is no root.
        ++WalkCount;
        for (u32 i = 0; i < AllJoints.size(); ++i)
            for (u32 c = 0; c < AllJoints[i]->Children.size(); ++c)
                if (AllJoints[i]->Children[c])
                    AllJoints[i]->Children[c]->WalkMark = WalkCount;
        for (u32 i = 0; i < AllJoints.size(); ++i)
            if (AllJoints[i]->WalkMark != WalkCount)
                RootJoints.push_back(AllJoints[i]);
    }
    for (u32 i = 0; i < AllJoints.size(); ++i)
        AllJoints[i]->AnimationSource = AllJoints[i];

    // All flag arrays must reach their final size before checkForAnimation, because prepareWeights
    // stores pointers to single flags. Resizing them later would leave those pointers dangling. A
    // null buffer still gets an empty entry, so that the indices match Buffers.
    for (u32 i = 0; i < Buffers.size(); ++i) {
        VertexMovedFlags.push_back(core::array<bool>());
        VertexMovedFlags.getLast().set_used(Buffers[i] ? Buffers[i]->getVertexCount() : 0);
    }

    checkForAnimation();

    if (HasAnimation)
        for (u32 i = 0; i < AllJoints.size(); ++i)
            cleanKeys(AllJoints[i]);

    // Null for both joints means the whole hierarchy. This has to come before
    // placeAttachedBuffers, which copies the joint matrices, and that in turn before the box,
    // which uses the buffer transformations.
    CalculateGlobalMatrices(nullptr, nullptr);

    placeAttachedBuffers();
    computeBoundingBox();
}

// A buffer attached to several joints ends up with the matrix of the last one in AllJoints.
// Indices without a buffer are skipped.
void CSkinnedMesh::placeAttachedBuffers()
{
    for (u32 i = 0; i < AllJoints.size(); ++i) {
        const SJoint* joint = AllJoints[i];
        for (u32 a = 0; a < joint->AttachedBuffers.size(); ++a) {
            const u32 b = joint->AttachedBuffers[a];
            if (b < Buffers.size() && Buffers[b])
                Buffers[b]->Transformation = joint->GlobalAnimatedMatrix;
        }
    }
}

void CSkinnedMesh::checkForAnimation()
{
    HasAnimation = false;
    for (u32 i = 0; i < AllJoints.size() && !HasAnimation; ++i) {
        const SJoint* source = AllJoints[i]->AnimationSource;
        HasAnimation = source
                       && (!source->PositionKeys.empty() || !source->ScaleKeys.empty()
                           || !source->RotationKeys.empty());
    }
    // Weights alone are enough to count as animated, since joints can also be moved without keys.
    // The length then stays 0, but the weights still get prepared.
    for (u32 i = 0; i < AllJoints.size() && !HasAnimation; ++i)
        HasAnimation = !AllJoints[i]->Weights.empty();
    if (!HasAnimation)
        return;

    // The length is the latest final key over all three kinds of key: lists ending at 40, 55 and
    // 30 give 55.
    AnimationLength = 0.0f;
    for (u32 i = 0; i < AllJoints.size(); ++i) {
        if (const SJoint* source = AllJoints[i]->AnimationSource) {
            growToLastFrame(AnimationLength, source->PositionKeys);
            growToLastFrame(AnimationLength, source->ScaleKeys);
            growToLastFrame(AnimationLength, source->RotationKeys);
        }
    }

    // Done only once, since a second pass would record the vertices' current positions as the bind
    // pose, even if skinning had moved them.
    if (!PreparedForSkinning) {
        PreparedForSkinning = true;
        prepareWeights();
    }
}

// Works in two passes: the first redirects weights with bad indices to vertex 0 of buffer 0, and
// the second binds each weight to its vertex or erases it. Normalising comes last, when every
// remaining index is known to be valid.
void CSkinnedMesh::prepareWeights()
{
    for (u32 j = 0; j < AllJoints.size(); ++j) {
        core::array<SVertexWeight>& weights = AllJoints[j]->Weights;
        for (u32 w = 0; w < weights.size(); ++w) {
            SVertexWeight& weight = weights[w];
            if (weight.BufferIndex >= Buffers.size()) {
                os::Printer::log("Skinned Mesh: Weight buffer id too large", ELL_WARNING);
                weight.BufferIndex = 0;
                weight.VertexIndex = 0;
            } else if (!Buffers[weight.BufferIndex]
                       || weight.VertexIndex >= Buffers[weight.BufferIndex]->getVertexCount()) {
                os::Printer::log("Skinned Mesh: Weight vertex id too large", ELL_WARNING);
                weight.BufferIndex = 0;
                weight.VertexIndex = 0;
            }
        }
    }

    for (u32 b = 0; b < VertexMovedFlags.size(); ++b)
        for (u32 v = 0; v < VertexMovedFlags[b].size(); ++v)
            VertexMovedFlags[b][v] = false;

    for (u32 j = 0; j < AllJoints.size(); ++j) {
        core::array<SVertexWeight>& weights = AllJoints[j]->Weights;
        for (u32 w = 0; w < weights.size();) {
            SVertexWeight& weight = weights[w];
            const video::S3DVertex* vertex = weightedVertex(weight);
            // A mesh without vertex 0 of buffer 0 has nowhere to redirect to.
            if (!vertex || weight.BufferIndex >= VertexMovedFlags.size()
                || weight.VertexIndex >= VertexMovedFlags[weight.BufferIndex].size()) {
                weights.erase(w);
                continue;
            }
            // Weights of the same vertex share one flag, so a change made through one of them is
            // seen by the others.
            weight.MovedFlag = &VertexMovedFlags[weight.BufferIndex][weight.VertexIndex];
            weight.StaticPosition = vertex->Pos;
            weight.StaticNormal = vertex->Normal;
            ++w;
        }
    }

    normalizeWeights();
}

void CSkinnedMesh::normalizeWeights()
{
    core::array<core::array<f32>> sums;
    sums.set_used(Buffers.size());
    for (u32 b = 0; b < Buffers.size(); ++b) {
        sums[b].set_used(Buffers[b] ? Buffers[b]->getVertexCount() : 0);
        for (u32 v = 0; v < sums[b].size(); ++v)
            sums[b][v] = 0.0f;
    }

    for (u32 j = 0; j < AllJoints.size(); ++j) {
        core::array<SVertexWeight>& weights = AllJoints[j]->Weights;
        for (u32 w = 0; w < weights.size();) {
            // Negated so that a strength that is not a number goes too.
            if (!(weights[w].Strength > 0.0f)) {
                weights.erase(w);
                continue;
            }
            sums[weights[w].BufferIndex][weights[w].VertexIndex] += weights[w].Strength;
            ++w;
        }
    }

    // Needs a loop of its own, because a sum is complete only after the weights of every joint
    // have been added.
    for (u32 j = 0; j < AllJoints.size(); ++j) {
        core::array<SVertexWeight>& weights = AllJoints[j]->Weights;
        for (u32 w = 0; w < weights.size(); ++w) {
            const f32 sum = sums[weights[w].BufferIndex][weights[w].VertexIndex];
            if (sum != 0.0f && sum != 1.0f)
                weights[w].Strength /= sum;
        }
    }
}

void CSkinnedMesh::cleanKeys(SJoint* joint)
{
    cleanKeyList(joint->PositionKeys, AnimationLength, samePosition);
    cleanKeyList(joint->ScaleKeys, AnimationLength, sameScale);
    cleanKeyList(joint->RotationKeys, AnimationLength, sameRotation);
}

void CSkinnedMesh::CalculateGlobalMatrices(SJoint* joint, SJoint* parentJoint)
{
    // A null joint would otherwise make walkJoints start again from the roots, although the caller
    // asked for the child of a given parent.
    if (!joint && parentJoint)
        return;
    walkJoints(joint, parentJoint, &CSkinnedMesh::calculateGlobalMatrix);
}

// Reads the parent's global matrix, so the parent must have been computed first. walkJoints
// ensures this inside a walk; for a starting joint with a parent, the caller must.
void CSkinnedMesh::calculateGlobalMatrix(SJoint* joint, SJoint* parentJoint)
{
    joint->GlobalMatrix = parentJoint ? parentJoint->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;
    joint->LocalAnimatedMatrix = joint->LocalMatrix;
    joint->GlobalAnimatedMatrix = joint->GlobalMatrix;
    // A matrix without inverse is left as the copy.
    if (joint->InverseGlobalMatrix.isIdentity()) {
        joint->InverseGlobalMatrix = joint->GlobalMatrix;
        joint->InverseGlobalMatrix.makeInverse();
    }
}

void CSkinnedMesh::computeBoundingBox()
{
    if (Buffers.empty()) {
        BoundingBox.reset(0.0f, 0.0f, 0.0f);
        return;
    }
    bool first = true;
    for (u32 i = 0; i < Buffers.size(); ++i) {
        if (!Buffers[i])
            continue;
        // A copy, because transformBox changes its argument and the buffer's own box must stay in
        // buffer space.
        core::aabbox3df box = Buffers[i]->BoundingBox;
        Buffers[i]->Transformation.transformBox(box);
        if (first)
            BoundingBox = box;
        else
            BoundingBox.addInternalBox(box);
        first = false;
    }
    // Computed once before either edge moves, so both sides grow equally: an extent of 2 gains 0.1
    // on each side and becomes 2.2.
    const core::vector3df margin = (BoundingBox.MaxEdge - BoundingBox.MinEdge) * BOX_MARGIN;
    BoundingBox.MinEdge -= margin;
    BoundingBox.MaxEdge += margin;
}

// Visits a joint before its children, using a stack instead of recursion. Each walk has its own
// number, and a joint marked with it is skipped, so a cycle ends and a joint with two parents is
// visited once, under the parent reached first. Since the stack and counter are members, a visit
// must not start another walk.
void CSkinnedMesh::walkJoints(SJoint* joint, SJoint* parentJoint, JointVisit visit)
{
    if (++WalkCount == 0) {
        // The marks start over once the counter wraps.
        for (u32 i = 0; i < AllJoints.size(); ++i)
            AllJoints[i]->WalkMark = 0;
        WalkCount = 1;
    }
    WalkStack.clear();
    if (joint) {
        WalkStack.push_back({joint, parentJoint});
    } else {
        // Pushed from last to first so that the first root is popped first; the children below
        // follow the same scheme.
        for (u32 r = RootJoints.size(); r-- > 0;)
            WalkStack.push_back({RootJoints[r], nullptr});
    }
    while (!WalkStack.empty()) {
        // Copied, not referenced, because the pop and the later pushes would invalidate a
        // reference into the stack.
        const std::pair<SJoint*, SJoint*> next = WalkStack.back();
        WalkStack.pop_back();
        SJoint* current = next.first;
        if (!current || current->WalkMark == WalkCount)
            continue;
        current->WalkMark = WalkCount;
        (this->*visit)(current, next.second);
        for (u32 c = current->Children.size(); c-- > 0;)
            WalkStack.push_back({current->Children[c], current});
    }
}

// Gives null when the buffer or vertex does not exist. Callers rely on that as their range check,
// so weights may be passed before their indices have been verified.
video::S3DVertex* CSkinnedMesh::weightedVertex(const SVertexWeight& weight)
{
    if (weight.BufferIndex >= Buffers.size() || !Buffers[weight.BufferIndex])
        return nullptr;
    SSkinMeshBuffer* buffer = Buffers[weight.BufferIndex];
    return weight.VertexIndex < buffer->getVertexCount() ? buffer->getVertex(weight.VertexIndex) : nullptr;
}

} // namespace scene
} // namespace vuz
