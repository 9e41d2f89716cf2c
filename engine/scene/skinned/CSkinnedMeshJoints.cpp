// The skinned mesh's joints seen from outside: animation borrowed from
// another mesh, the exchange with bone nodes, and tangents.

#include "scene/meshes/CMeshManipulator.h"
#include "scene/meshes/MeshWalk.h"
#include "scene/nodes/IAnimatedMeshSceneNode.h"
#include "scene/skinned/CBoneSceneNode.h"
#include "scene/skinned/CSkinnedMesh.h"

#include <unordered_map>

namespace vuz {
namespace scene {

namespace {

// Joint indices start at 0, so -1 cannot be mistaken for one.
const s32 NO_PARENT = -1;

// Parent index of every joint: the first other joint, in list order, that
// names it as a child. A joint whose chain of parents leads back to itself
// loses its parent, so the bone nodes built from it form a tree.
core::array<s32> jointParents(const core::array<ISkinnedMesh::SJoint*>& joints)
{
    // Looks up a child's index by its pointer, which saves searching the joint list for each
    // child.
    std::unordered_map<const ISkinnedMesh::SJoint*, s32> indexOf;
    for (u32 i = 0; i < joints.size(); ++i)
        indexOf.emplace(joints[i], static_cast<s32>(i));

    core::array<s32> parents;
    parents.set_used(joints.size());
    for (u32 i = 0; i < joints.size(); ++i)
        parents[i] = NO_PARENT;
    for (u32 l = 0; l < joints.size(); ++l) {
        for (u32 c = 0; c < joints[l]->Children.size(); ++c) {
            const auto found = indexOf.find(joints[l]->Children[c]);
            // Skips children that are not in the list, joints that name themselves, and children
            // already claimed: if joints 0 and 2 both list joint 3, its parent is 0.
            if (found != indexOf.end() && found->second != static_cast<s32>(l) && parents[found->second] == NO_PARENT)
                parents[found->second] = static_cast<s32>(l);
        }
    }

    // Cutting one link opens a cycle. With parents 0 to 2, 2 to 1 and 1 to 0, joint 0 finds itself
    // and loses its parent; joints 1 and 2 then reach the end of the chain and keep theirs. A
    // joint that merely hangs below a cycle never meets itself, so the step limit ends its walk
    // and it keeps its parent.
    for (u32 j = 0; j < parents.size(); ++j) {
        // A chain longer than the joint count has entered a cycle.
        s32 up = parents[j];
        for (u32 steps = 0; up != NO_PARENT && up != static_cast<s32>(j) && steps < parents.size(); ++steps)
            up = parents[up];
        if (up == static_cast<s32>(j))
            parents[j] = NO_PARENT;
    }
    return parents;
}

// Joints and nodes are paired by index, so the exchange stops at the end of the shorter list.
u32 jointsWithNodes(u32 jointCount, u32 nodeCount) { return jointCount < nodeCount ? jointCount : nodeCount; }

} // namespace

bool CSkinnedMesh::useAnimationFrom(const ISkinnedMesh* mesh)
{
    // With a null mesh every joint loses its source, and the result is false unless there are no
    // joints at all.
    bool allFound = true;
    for (u32 i = 0; i < AllJoints.size(); ++i) {
        SJoint* joint = AllJoints[i];
        // Cleared first, so a joint without a match drops its earlier source and falls back to its
        // LocalMatrix. The sources are plain pointers to the other mesh's joints, so that mesh
        // must outlive their use here.
        joint->AnimationSource = nullptr;
        if (mesh && !joint->Name.empty()) {
            const core::array<SJoint*>& others = mesh->getAllJoints();
            // Kept: of several joints with the name, the last drives.
            for (u32 o = 0; o < others.size(); ++o)
                if (others[o]->Name == joint->Name)
                    joint->AnimationSource = others[o];
        }
        allFound = allFound && joint->AnimationSource;
    }
    // Needs the new sources, so it runs after all joints have been matched.
    checkForAnimation();
    return allFound;
}

void CSkinnedMesh::convertMeshToTangents()
{
    for (u32 b = 0; b < Buffers.size(); ++b) {
        SSkinMeshBuffer* buffer = Buffers[b];
        if (!buffer)
            continue;
        buffer->MoveTo_Tangents();
        // Taken only after the conversion, which is what fills VerticesTangents.
        video::S3DVertexTangents* v = buffer->VerticesTangents.pointer();
        meshwalk::forEachTriangle(buffer, [&](const u32* corners, const core::vector3df*) {
            // Each corner is computed with itself first and the other two in winding order, so
            // corner 2 is followed by 0 and 1. A vertex shared by several triangles is handed over
            // once for each of them.
            for (u32 c = 0; c < 3; ++c) {
                video::S3DVertexTangents& corner = v[corners[c]];
                const video::S3DVertexTangents& next = v[corners[(c + 1) % 3]];
                const video::S3DVertexTangents& last = v[corners[(c + 2) % 3]];
                calculateTangents(corner.Normal, corner.Tangent, corner.Binormal, corner.Pos, next.Pos, last.Pos,
                                  corner.TCoords, next.TCoords, last.TCoords);
            }
        });
    }
}

void CSkinnedMesh::calculateTangents(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
                                     const core::vector3df& vt1, const core::vector3df& vt2,
                                     const core::vector3df& vt3, const core::vector2df& tc1,
                                     const core::vector2df& tc2, const core::vector2df& tc3)
{
    CMeshManipulator::calculateTangents(normal, tangent, binormal, vt1, vt2, vt3, tc1, tc2, tc3);
}

// Copies the local pose, so the positions are right for nodes parented the way createJoints does
// it. Scale is not passed on to the node.
void CSkinnedMesh::recoverJointsFromMesh(core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
    for (u32 i = 0; i < jointsWithNodes(AllJoints.size(), jointChildSceneNodes.size()); ++i) {
        IBoneSceneNode* node = jointChildSceneNodes[i];
        if (!node)
            continue;
        const SJoint* joint = AllJoints[i];
        node->setPosition(joint->LocalAnimatedMatrix.getTranslation());
        node->setRotation(core::quaternion(joint->LocalAnimatedMatrix));
        node->PositionHint = joint->PositionHint;
        node->ScaleHint = joint->ScaleHint;
        node->RotationHint = joint->RotationHint;
    }
}

void CSkinnedMesh::transferJointsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
    for (u32 i = 0; i < jointsWithNodes(AllJoints.size(), jointChildSceneNodes.size()); ++i) {
        const IBoneSceneNode* node = jointChildSceneNodes[i];
        if (!node)
            continue;
        SJoint* joint = AllJoints[i];
        // The node's scale is not taken.
        node->getRotation().getMatrix(joint->LocalAnimatedMatrix);
        // Set after the rotation has been written, so that the node's position is what the matrix
        // ends up with.
        joint->LocalAnimatedMatrix.setTranslation(node->getPosition());
        joint->LocalAnimatedMatrix.setDefinitelyIdentityMatrix(false);
        joint->PositionHint = node->PositionHint;
        joint->ScaleHint = node->ScaleHint;
        joint->RotationHint = node->RotationHint;
        // With this set, buildGlobalAnimatedMatrix uses the local matrix as the global one and
        // leaves the parent out.
        joint->GlobalSkinningSpace = node->getSkinningSpace() == EBSS_GLOBAL;
    }
    // The matrices no longer match the last animated frame, so animateMesh must not skip that
    // frame as already posed. To show the nodes' pose, go on to skinMesh;
    // buildAll_LocalAnimatedMatrices would overwrite it for joints driven by keys.
    LastAnimatedFrame = -1.0f;
}

void CSkinnedMesh::transferOnlyJointsHintsToMesh(const core::array<IBoneSceneNode*>& jointChildSceneNodes)
{
    for (u32 i = 0; i < jointsWithNodes(AllJoints.size(), jointChildSceneNodes.size()); ++i) {
        const IBoneSceneNode* node = jointChildSceneNodes[i];
        if (!node)
            continue;
        // Hints only steer where findKey looks first, so the pose stays as it is and the next
        // search starts from the node's own last keys.
        AllJoints[i]->PositionHint = node->PositionHint;
        AllJoints[i]->ScaleHint = node->ScaleHint;
        AllJoints[i]->RotationHint = node->RotationHint;
    }
}

void CSkinnedMesh::createJoints(core::array<IBoneSceneNode*>& jointChildSceneNodes,
                                IAnimatedMeshSceneNode* animatedMeshSceneNode, ISceneManager* sceneManager)
{
    // New nodes are appended behind any already in the array. The exchange methods pair from index
    // 0, so they match these nodes only if the array was empty before.
    const u32 first = jointChildSceneNodes.size();
    for (u32 i = 0; i < AllJoints.size(); ++i)
        jointChildSceneNodes.push_back(
            new CBoneSceneNode(nullptr, sceneManager, 0, i, AllJoints[i]->Name.c_str()));

    const core::array<s32> parents = jointParents(AllJoints);
    for (u32 j = 0; j < AllJoints.size(); ++j) {
        IBoneSceneNode* node = jointChildSceneNodes[first + j];
        // Parent indices count joints, so they are shifted by first: with 3 nodes already present,
        // joint 2 under joint 0 puts node 5 under node 3. Joints without a parent go under the
        // animated node.
        ISceneNode* parentNode = parents[j] == NO_PARENT
                                     ? static_cast<ISceneNode*>(animatedMeshSceneNode)
                                     : jointChildSceneNodes[first + static_cast<u32>(parents[j])];
        // Null only for a root joint when no animated node was given.
        if (parentNode)
            parentNode->addChild(node);
    }
    // The scene graph owns the nodes now; without a parent node a node would
    // be lost, so those keep their creation reference for the caller.
    for (u32 j = 0; j < AllJoints.size(); ++j)
        if (jointChildSceneNodes[first + j]->getParent())
            jointChildSceneNodes[first + j]->drop();
}

} // namespace scene
} // namespace vuz
