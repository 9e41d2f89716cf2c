// Posing a finalised skinned mesh for a frame and skinning its vertices.

#include "scene/skinned/CSkinnedMesh.h"

namespace vuz {
namespace scene {

namespace {

// Weights below this strength do not move their vertex.
const f32 MIN_SKIN_STRENGTH = 0.01f;

// The first key whose frame is not below the frame, found from the hint when
// the frame moved by at most one key; -1 past the last key. The hint follows.
template <class Key>
s32 findKey(const core::array<Key>& keys, f32 frame, s32& hint)
{
    // Keys must be sorted by frame. The hinted tests and the scan agree on the same key: the one
    // that closes the span after the previous key's frame up to and including its own. With keys
    // at 0, 10 and 20 and hint 1, frame 10 returns 1 by the first test and frame 12 returns 2 by
    // the second.
    const s32 count = static_cast<s32>(keys.size());
    // The hint may be -1, or left from another key list after useAnimationFrom changed the source,
    // so its range is checked before it indexes.
    if (hint >= 0 && hint < count) {
        if (hint >= 1 && frame <= keys[hint].Frame && keys[hint - 1].Frame < frame)
            return hint;
        if (hint + 1 < count && frame <= keys[hint + 1].Frame && keys[hint].Frame < frame)
            return ++hint;
    }
    // First searches, jumps backwards and jumps over more than one key end up here, as does a
    // frame at or before the first key.
    for (s32 i = 0; i < count; ++i) {
        if (frame <= keys[i].Frame) {
            hint = i;
            return i;
        }
    }
    // The hint is left alone here, and the callers leave their value alone too, so a joint past
    // its last key holds the pose it had.
    return -1;
}

// The position or scale of a key list at a frame, written to out unless no
// key applies or the mode is unknown.
template <class Key>
void vectorAtFrame(const core::array<Key>& keys, core::vector3df Key::*value, f32 frame, s32& hint,
                   E_INTERPOLATION_MODE mode, core::vector3df& out)
{
    const s32 i = findKey(keys, frame, hint);
    if (i < 0 || (mode != EIM_CONSTANT && mode != EIM_LINEAR))
        return;
    // The first key has no earlier one to blend with, so frames up to it take its value unchanged.
    if (i == 0 || mode == EIM_CONSTANT) {
        out = keys[i].*value;
        return;
    }
    // The share belongs to the earlier key: between keys at 10 and 20, frame 12 gives (12 - 20) /
    // (10 - 20) = 0.8. The divisor cannot be zero, because findKey returns a key whose predecessor
    // lies strictly before the frame.
    const f32 share = (frame - keys[i].Frame) / (keys[i - 1].Frame - keys[i].Frame);
    out = keys[i].*value + (keys[i - 1].*value - keys[i].*value) * share;
}

} // namespace

// The mesh is changed in place, so the returned pointer is this same object and holds only the
// latest pose. Detail level and loop range are ignored.
IMesh* CSkinnedMesh::getMesh(s32 frame, s32, s32, s32)
{
    if (frame == -1)
        return this;
    animateMesh(static_cast<f32>(frame), 1.0f);
    // Repeated although animateMesh ends with it, since animateMesh returns early for a frame it
    // has already posed.
    buildAll_LocalAnimatedMatrices();
    buildAll_GlobalAnimatedMatrices(nullptr, nullptr);
    skinMesh();
    return this;
}

void CSkinnedMesh::animateMesh(f32 frame, f32 blend)
{
    // Asking for the same frame again costs nothing; transferJointsToMesh resets LastAnimatedFrame
    // so that a pose taken from nodes does not count as that frame.
    if (!HasAnimation || LastAnimatedFrame == frame)
        return;
    LastAnimatedFrame = frame;
    if (blend <= 0.0f)
        return;

    for (u32 i = 0; i < AllJoints.size(); ++i) {
        SJoint* joint = AllJoints[i];
        // The search starts from the current pose, so a channel for which no key applies blends
        // towards itself and does not change.
        core::vector3df position = joint->AnimatedPosition;
        core::vector3df scale = joint->AnimatedScale;
        core::quaternion rotation = joint->AnimatedRotation;
        getFrameData(frame, joint, position, joint->PositionHint, scale, joint->ScaleHint, rotation,
                     joint->RotationHint);
        if (blend == 1.0f) {
            joint->AnimatedPosition = position;
            joint->AnimatedScale = scale;
            joint->AnimatedRotation = rotation;
        } else {
            // Moves part of the way from the old pose: from 0 towards 8 with a blend of 0.25 gives
            // 2.
            joint->AnimatedPosition += (position - joint->AnimatedPosition) * blend;
            joint->AnimatedScale += (scale - joint->AnimatedScale) * blend;
            joint->AnimatedRotation.slerp(joint->AnimatedRotation, rotation, blend);
        }
    }
    // Only the local matrices are brought up to date; the global ones follow in skinMesh.
    buildAll_LocalAnimatedMatrices();
}

void CSkinnedMesh::getFrameData(f32 frame, SJoint* joint, core::vector3df& position, s32& positionHint,
                                core::vector3df& scale, s32& scaleHint, core::quaternion& rotation,
                                s32& rotationHint)
{
    // The keys come from the source, but the hints are the caller's, so several joints can share
    // one source without disturbing each other's searches.
    const SJoint* source = joint ? joint->AnimationSource : nullptr;
    if (!source)
        return;
    vectorAtFrame(source->PositionKeys, &SPositionKey::Position, frame, positionHint, InterpolationMode, position);
    vectorAtFrame(source->ScaleKeys, &SScaleKey::Scale, frame, scaleHint, InterpolationMode, scale);

    const core::array<SRotationKey>& rotations = source->RotationKeys;
    const s32 r = findKey(rotations, frame, rotationHint);
    if (r >= 0 && (InterpolationMode == EIM_CONSTANT || InterpolationMode == EIM_LINEAR)) {
        if (r == 0 || InterpolationMode == EIM_CONSTANT) {
            rotation = rotations[r].Rotation;
        } else {
            // Like the share in vectorAtFrame, t leans towards the earlier key, which is why the
            // slerp runs from key r back to key r - 1.
            const f32 t = (rotations[r].Frame - frame) / (rotations[r].Frame - rotations[r - 1].Frame);
            rotation.slerp(rotations[r].Rotation, rotations[r - 1].Rotation, t);
        }
    }
}

void CSkinnedMesh::buildAll_LocalAnimatedMatrices()
{
    for (u32 i = 0; i < AllJoints.size(); ++i) {
        SJoint* joint = AllJoints[i];
        const SJoint* source = joint->AnimationSource;
        if (!source
            || (source->PositionKeys.empty() && source->ScaleKeys.empty() && source->RotationKeys.empty())) {
            // A joint that nothing drives stays in the pose it was read with, relative to its
            // parent.
            joint->LocalAnimatedMatrix = joint->LocalMatrix;
            continue;
        }
        core::matrix4& m = joint->LocalAnimatedMatrix;
        joint->AnimatedRotation.getMatrix(m);
        m[12] = joint->AnimatedPosition.X;
        m[13] = joint->AnimatedPosition.Y;
        m[14] = joint->AnimatedPosition.Z;
        m.setDefinitelyIdentityMatrix(false);
        // A pose built from keys is relative to the parent, so a global setting taken from a bone
        // node ends here.
        joint->GlobalSkinningSpace = false;
        // Kept: a joint without scale keys of its own is not scaled, whatever its source has.
        if (!joint->ScaleKeys.empty()) {
            // Each axis scales three consecutive elements, Y for example 4, 5 and 6, so the
            // translation in 12 to 14 is not scaled.
            const f32 axes[3] = {joint->AnimatedScale.X, joint->AnimatedScale.Y, joint->AnimatedScale.Z};
            for (u32 a = 0; a < 3; ++a)
                for (u32 e = 0; e < 3; ++e)
                    m[4 * a + e] *= axes[a];
        }
    }
}

void CSkinnedMesh::buildAll_GlobalAnimatedMatrices(SJoint* joint, SJoint* parentJoint)
{
    walkJoints(joint, joint ? parentJoint : nullptr, &CSkinnedMesh::buildGlobalAnimatedMatrix);
}

void CSkinnedMesh::buildGlobalAnimatedMatrix(SJoint* joint, SJoint* parentJoint)
{
    // The parent's global matrix must already belong to this pose, which holds because the walk
    // reaches parents before their children.
    if (!parentJoint || joint->GlobalSkinningSpace)
        joint->GlobalAnimatedMatrix = joint->LocalAnimatedMatrix;
    else
        joint->GlobalAnimatedMatrix = parentJoint->GlobalAnimatedMatrix * joint->LocalAnimatedMatrix;
}

void CSkinnedMesh::skinMesh()
{
    if (!HasAnimation)
        return;
    // Rebuilt here so that a caller who only changed local matrices, through animateMesh or
    // transferJointsToMesh, can call skinMesh directly.
    buildAll_GlobalAnimatedMatrices(nullptr, nullptr);
    if (HardwareSkinning)
        return;

    placeAttachedBuffers();

    // Must come before the walk: a flag still set from the last pass would make the first joint
    // add to the old position instead of replacing it.
    for (u32 b = 0; b < VertexMovedFlags.size(); ++b)
        for (u32 v = 0; v < VertexMovedFlags[b].size(); ++v)
            VertexMovedFlags[b][v] = false;

    SkinJoint(nullptr, nullptr);

    for (u32 b = 0; b < Buffers.size(); ++b)
        if (Buffers[b])
            Buffers[b]->setDirty(EBT_VERTEX);
}

void CSkinnedMesh::SkinJoint(SJoint* joint, SJoint* parentJoint)
{
    walkJoints(joint, joint ? parentJoint : nullptr, &CSkinnedMesh::skinJointVertices);
}

void CSkinnedMesh::skinJointVertices(SJoint* joint, SJoint*)
{
    if (joint->Weights.empty())
        return;
    // Takes a vertex from its bind position into the joint's space, then out to the posed joint.
    // With a joint bound at x = 5 and now at 7, a vertex at 6 becomes 1, then 8.
    const core::matrix4 m = joint->GlobalAnimatedMatrix * joint->InverseGlobalMatrix;
    for (u32 w = 0; w < joint->Weights.size(); ++w)
        if (joint->Weights[w].Strength >= MIN_SKIN_STRENGTH)
            skinWeight(joint->Weights[w], m);
}

void CSkinnedMesh::skinWeight(const SVertexWeight& weight, const core::matrix4& m)
{
    video::S3DVertex* vertex = weightedVertex(weight);
    // Weights bound before the buffers changed, or added after, move nothing.
    if (!vertex || !weight.MovedFlag)
        return;
    core::vector3df position;
    // Works from the stored bind position, not from the vertex, so repeated passes do not build on
    // each other's results.
    m.transformVect(position, weight.StaticPosition);
    core::vector3df normal;
    if (AnimateNormals)
        m.rotateVect(normal, weight.StaticNormal);

    if (!*weight.MovedFlag) {
        *weight.MovedFlag = true;
        // The weighted results sum up in the vertex: strengths 0.75 and 0.25 with positions x = 4
        // and x = 8 store 3, then add 2, giving 5.
        vertex->Pos = position * weight.Strength;
        if (AnimateNormals)
            vertex->Normal = normal * weight.Strength;
    } else {
        vertex->Pos += position * weight.Strength;
        if (AnimateNormals)
            vertex->Normal += normal * weight.Strength;
    }
}

} // namespace scene
} // namespace vuz
