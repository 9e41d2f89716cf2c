/*
 * Holds the playback state of an animated mesh node: frame range, current frame, copied materials
 * and, for a skinned mesh, bone nodes that mirror its joints. Setting a mesh resets the frame
 * loop, and setting the loop resets the current frame, which records the pose to blend from once
 * bones exist. Bones are created on first need; posing them passes their hints to the mesh,
 * animates it at the current frame and copies the result back. The node holds references to its
 * mesh, its end callback and its bones.
 */
#include "scene/CAnimatedMeshSceneNode.h"

#include "core/os.h"
#include "scene/IBoneSceneNode.h"
#include "scene/IMeshBuffer.h"
#include "scene/ISkinnedMesh.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {

// Frames per millisecond: 25 frames per second.
const f32 DEFAULT_FRAMES_PER_MS = 0.025f;
const f32 MS_PER_SECOND = 1000.0f;

// A millisecond count as s32, NaN as 0 and the rest clamped into range.
s32 clampedMs(f64 ms)
{
    // NaN is the one value that does not equal itself.
    if (!(ms == ms))
        return 0;
    // Both limits are tested before the cast, since converting a double outside the range of s32
    // is undefined.
    if (ms >= 2147483647.0)
        return 0x7FFFFFFF;
    if (ms <= -2147483648.0)
        return -0x7FFFFFFF - 1;
    return static_cast<s32>(ms);
}

} // namespace

CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
                                               const core::quaternion& rotation, const core::vector3df& scale)
    : IAnimatedMeshSceneNode(id, position, rotation, scale), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f),
      Mesh(nullptr), BeginTime(os::Timer::getTime()), StartFrame(0), EndFrame(0),
      FramesPerSecond(DEFAULT_FRAMES_PER_MS), FrameNr(0.0f), JointMode(EJUOR_NONE), JointsCreated(false),
      TransitionTime(0), TransitionSpeed(0.0f), TransitionBlend(0.0f), Looping(true), ReadOnlyMaterials(false),
      EndCallback(nullptr), PassCount(0), RenderFromIdentity(false)
{
    // Comes after the initialisers because it runs on into setCurrentFrame and beginTransition,
    // which read FramesPerSecond and JointsCreated. A null mesh changes nothing and leaves the
    // frame range at 0 to 0.
    setMesh(mesh);
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode()
{
    releaseJointNodes();
    if (EndCallback)
        EndCallback->drop();
    if (Mesh)
        Mesh->drop();
}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CAnimatedMeshSceneNode::render(void*)
{}

bool CAnimatedMeshSceneNode::removeChild(ISceneNode* child)
{
    if (!ISceneNode::removeChild(child))
        return false;
    // A child that is one of the bones is still alive here, even if the graph held the only other
    // reference, because its entry holds one too.
    for (u32 i = 0; i < JointNodes.size(); ++i) {
        if (JointNodes[i] && JointNodes[i] == child) {
            JointNodes[i]->drop();
            // Emptied rather than erased, so that the bones after it keep their joint numbers as
            // indices.
            JointNodes[i] = nullptr;
        }
    }
    return true;
}

video::SMaterial& CAnimatedMeshSceneNode::getMaterial(u32 i)
{
    return i < Materials.size() ? Materials[i] : ISceneNode::getMaterial(i);
}

void CAnimatedMeshSceneNode::setMesh(IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    replaceHeld(Mesh, mesh);
    Box = Mesh->getBoundingBox();

    if (IMesh* frame = Mesh->getMesh(0, 0, -1, -1)) {
        Materials.clear();
        for (u32 i = 0; i < frame->getMeshBufferCount(); ++i) {
            const IMeshBuffer* buffer = frame->getMeshBuffer(i);
            // A missing buffer repeats the material before it.
            if (buffer)
                Materials.push_back(buffer->getMaterial());
            else
                Materials.push_back(Materials.empty() ? video::SMaterial() : Materials.getLast());
        }
    }
    const u32 frames = Mesh->getFrameCount();
    // The end passed is one past the last frame, and setFrameLoop clamps it: a mesh of 30 frames
    // loops from 0 to 29.
    setFrameLoop(0, frames > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<s32>(frames));
}

bool CAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
    if (!Mesh)
        return false;
    const u32 frames = Mesh->getFrameCount();
    if (frames == 0) {
        // Without frames both bounds are -1, and setCurrentFrame below then settles on -1 too.
        StartFrame = EndFrame = -1;
    } else {
        const s32 last = frames > 0x7FFFFFFF ? 0x7FFFFFFE : static_cast<s32>(frames - 1);
        // Reversed bounds are swapped before clamping: with 30 frames, a call with 40 and 10 gives
        // the loop 10 to 29.
        if (end < begin) {
            const s32 swap = begin;
            begin = end;
            end = swap;
        }
        StartFrame = core::clamp(begin, 0, last);
        EndFrame = core::clamp(end, StartFrame, last);
    }
    setCurrentFrame(static_cast<f32>(StartFrame));
    return true;
}

void CAnimatedMeshSceneNode::setCurrentFrame(f32 frame)
{
    const f32 start = static_cast<f32>(StartFrame);
    const f32 end = static_cast<f32>(EndFrame);
    FrameNr = frame == frame ? core::clamp(frame, start, end) : start;
    // A stopped animation stands at its frame from now on.
    const s32 sinceStart =
        FramesPerSecond != 0.0f ? clampedMs(static_cast<f64>(FrameNr - start) / FramesPerSecond) : 0;
    // The start time is set back by the time playback would have needed to reach the frame: frame
    // 50 of a loop from 0, at 0.025 frames per millisecond, puts it about 2000 ms ago. The
    // unsigned subtraction wraps, so a negative offset from a negative speed moves it forward.
    BeginTime = os::Timer::getTime() - static_cast<u32>(sinceStart);
    beginTransition();
}

void CAnimatedMeshSceneNode::beginTransition()
{
    if (!JointsCreated)
        return;
    if (TransitionTime != 0) {
        while (PoseBeforeTransition.size() < JointNodes.size())
            PoseBeforeTransition.push_back(core::matrix4());
        // The bones' present pose is saved as the one to blend from; an empty entry is skipped and
        // keeps its place in the array.
        for (u32 n = 0; n < JointNodes.size(); ++n)
            if (JointNodes[n])
                PoseBeforeTransition[n] = JointNodes[n]->getRelativeTransformation();
        // The share of the blend per millisecond: a transition of 200 ms gives 0.005.
        TransitionSpeed = 1.0f / static_cast<f32>(TransitionTime);
    }
    // 0 stands for the saved pose alone, 1 for the animated pose alone.
    TransitionBlend = 0.0f;
}

void CAnimatedMeshSceneNode::setAnimationSpeed(f32 framesPerSecond)
{
    FramesPerSecond = framesPerSecond / MS_PER_SECOND;
}

void CAnimatedMeshSceneNode::setAnimationEndCallback(IAnimationEndCallBack* callback)
{
    replaceHeld(EndCallback, callback);
}

ISkinnedMesh* CAnimatedMeshSceneNode::skinnedMesh() const
{
    // The type alone does not make a mesh skinned: any mesh may report it.
    if (!Mesh || Mesh->getMeshType() != EAMT_SKINNED)
        return nullptr;
    return dynamic_cast<ISkinnedMesh*>(Mesh);
}

u32 CAnimatedMeshSceneNode::getJointCount() const
{
    const ISkinnedMesh* skinned = skinnedMesh();
    return skinned ? skinned->getJointCount() : 0;
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(u32 jointID)
{
    // Unlike the lookup by name, this does not create the bones: until checkJoints has run for a
    // skinned mesh, the list is empty and every ID is refused. An entry whose bone was removed
    // gives null without a warning.
    if (jointID >= JointNodes.size()) {
        os::Printer::log("Joint not loaded into node", ELL_WARNING);
        return nullptr;
    }
    return JointNodes[jointID];
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(const c8* jointName)
{
    ISkinnedMesh* skinned = skinnedMesh();
    if (!skinned)
        return nullptr;
    checkJoints();
    const s32 number = skinned->getJointNumber(jointName);
    if (number == -1) {
        os::Printer::log("Joint with specified name not found in skinned mesh.", jointName, ELL_WARNING);
        return nullptr;
    }
    if (static_cast<u32>(number) >= JointNodes.size()) {
        os::Printer::log("Joint was found in mesh, but is not loaded into node", jointName, ELL_WARNING);
        return nullptr;
    }
    return getJointNode(static_cast<u32>(number));
}

ISceneNode* CAnimatedMeshSceneNode::getMS3DJointNode(const c8* jointName) { return getJointNode(jointName); }

ISceneNode* CAnimatedMeshSceneNode::getXJointNode(const c8* jointName) { return getJointNode(jointName); }

// Only keyframe models carry named animation loops.
bool CAnimatedMeshSceneNode::setMD2Animation(EMD2_ANIMATION_TYPE) { return false; }

bool CAnimatedMeshSceneNode::setMD2Animation(const c8*) { return false; }

void CAnimatedMeshSceneNode::checkJoints()
{
    ISkinnedMesh* skinned = skinnedMesh();
    if (!skinned || JointsCreated)
        return;
    skinned->createJoints(JointNodes, this, SceneManager);
    // These references belong to the list, apart from those of the scene graph; removeChild and
    // releaseJointNodes give them back.
    for (u32 i = 0; i < JointNodes.size(); ++i)
        if (JointNodes[i])
            JointNodes[i]->grab();
    skinned->recoverJointsFromMesh(JointNodes);
    // From here on checkJoints returns early, so the bones are not created twice.
    JointsCreated = true;
    JointMode = EJUOR_READ;
}

void CAnimatedMeshSceneNode::releaseJointNodes()
{
    for (u32 i = 0; i < JointNodes.size(); ++i)
        if (JointNodes[i])
            JointNodes[i]->drop();
    JointNodes.clear();
}

void CAnimatedMeshSceneNode::setJointMode(E_JOINT_UPDATE_ON_RENDER mode)
{
    // Must come before the assignment: creating the bones sets JointMode to EJUOR_READ, which
    // would overwrite the requested mode if it happened later.
    checkJoints();
    JointMode = mode;
}

void CAnimatedMeshSceneNode::setTransitionTime(f32 time)
{
    if (time == 0.0f)
        return;
    checkJoints();
    setJointMode(EJUOR_CONTROL);
    // Negative times mean no transition.
    const s32 ms = clampedMs(std::floor(static_cast<f64>(time) * MS_PER_SECOND));
    // 0.25 seconds becomes 250 ms. Rounding down takes a tiny negative time to -1, which ends as 0
    // here, as does NaN.
    TransitionTime = ms > 0 ? static_cast<u32>(ms) : 0;
}

void CAnimatedMeshSceneNode::animateJoints(bool calculateAbsolutePositions)
{
    checkJoints();
    ISkinnedMesh* skinned = skinnedMesh();
    if (!skinned || !JointsCreated)
        return;
    // The order matters: hints go from the bones into the mesh before it is animated, and the
    // bones take the new pose from it before the blend below adjusts them.
    skinned->transferOnlyJointsHintsToMesh(JointNodes);
    skinned->animateMesh(getFrameNr(), 1.0f);
    skinned->recoverJointsFromMesh(JointNodes);

    if (TransitionSpeed != 0.0f) {
        while (PoseBeforeTransition.size() < JointNodes.size())
            PoseBeforeTransition.push_back(core::matrix4());
        for (u32 n = 0; n < JointNodes.size(); ++n) {
            IBoneSceneNode* node = JointNodes[n];
            if (!node)
                continue;
            const core::vector3df before = PoseBeforeTransition[n].getTranslation();
            // With a blend of 0.25, a bone saved at x = 4 and animated to x = 8 is placed at 4 + 4
            // * 0.25 = 5.
            node->setPosition(before + (node->getPosition() - before) * TransitionBlend);
            core::quaternion rotation;
            rotation.slerp(core::quaternion(PoseBeforeTransition[n]), node->getRotation(), TransitionBlend);
            node->setRotation(rotation);
        }
    }

    // Only bones directly under this node start an update, which carries on down to their
    // children; starting at deeper bones as well would repeat the work.
    if (calculateAbsolutePositions)
        for (u32 n = 0; n < JointNodes.size(); ++n)
            if (JointNodes[n] && JointNodes[n]->getParent() == this)
                JointNodes[n]->updateAbsolutePositionOfAllChildren();
}

} // namespace scene
} // namespace vuz
