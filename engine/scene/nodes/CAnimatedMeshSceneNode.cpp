/*
 * Plays an animated mesh as a scene node, turning time into a frame number and drawing that frame.
 * OnAnimate works out FrameNr from BeginTime, the loop and the speed; OnRegisterSceneNode
 * registers a solid pass, a transparent pass or both, and render draws the buffers that belong to
 * the pass. For skinned meshes, bone nodes are made on request and then follow the mesh or drive
 * it, according to JointMode. Keyframe meshes with tags hand placements down from a parent node to
 * its child.
 */
#include "scene/nodes/CAnimatedMeshSceneNode.h"

#include "core/os.h"
#include "io/IAttributes.h"
#include "scene/EDebugSceneTypes.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/IMeshCache.h"
#include "scene/meshes/md3/IAnimatedMeshMD3.h"
#include "scene/nodes/CShadowVolumeSceneNode.h"
#include "scene/nodes/DebugDrawing.h"
#include "scene/skinned/IBoneSceneNode.h"
#include "scene/skinned/ISkinnedMesh.h"
#include "scene/skinned/SSkinMeshBuffer.h"
#include "video/IVideoDriver.h"
#include "video/MaterialTransparency.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {

// Frames per millisecond: 25 frames per second.
const f32 DEFAULT_FRAMES_PER_MS = 0.025f;
const f32 MS_PER_SECOND = 1000.0f;
// Level of detail asked of keyframe meshes: the finest.
const s32 FULL_DETAIL = 255;

const video::SColor SKELETON_COLOR(0xFFFF4233);
const c8* const TAG_ARROW_MESH = "__tag_show";
const core::aabbox3df EMPTY_BOX(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);

// A millisecond count as s32, NaN as 0 and the rest clamped into range.
s32 clampedMs(f64 ms)
{
    // NaN is the one value unequal to itself. It and values out of range are caught first because
    // converting them to an integer is undefined in C++.
    if (!(ms == ms))
        return 0;
    if (ms >= 2147483647.0)
        return 0x7FFFFFFF;
    if (ms <= -2147483648.0)
        return -0x7FFFFFFF - 1;
    return static_cast<s32>(ms);
}

} // namespace

// FramesPerSecond must be set before setMesh runs, since setFrameLoop reads its sign to choose the
// first frame. A null mesh leaves the node without one: it then has no materials, draws nothing
// and reports an empty box.
CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
                                               const core::quaternion& rotation, const core::vector3df& scale)
    : IAnimatedMeshSceneNode(id, position, rotation, scale), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f),
      Mesh(nullptr), BeginTime(os::Timer::getTime()), StartFrame(0), EndFrame(0),
      FramesPerSecond(DEFAULT_FRAMES_PER_MS), FrameNr(0.0f), JointMode(EJUOR_NONE), JointsCreated(false),
      TransitionTime(0), TransitionSpeed(0.0f), TransitionBlend(0.0f), Looping(true), ReadOnlyMaterials(false),
      EndCallback(nullptr), PassCount(0), Shadow(nullptr), TransitionBeginTime(0), RenderFromIdentity(false)
{
    setMesh(mesh);
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode()
{
    releaseJointNodes();
    if (Shadow)
        Shadow->drop();
    if (EndCallback)
        EndCallback->drop();
    if (Mesh)
        Mesh->drop();
}

// Comes from the mesh as a whole. Box, which OnAnimate sets to the shown frame's box for unskinned
// meshes, serves the debug drawing.
const core::aabbox3df& CAnimatedMeshSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : EMPTY_BOX;
}

// The shadow is also taken out of the children: a node that reports it
// removed must not keep drawing it.
bool CAnimatedMeshSceneNode::removeChild(ISceneNode* child)
{
    if (child && child == Shadow) {
        Shadow->drop();
        Shadow = nullptr;
    }
    if (!ISceneNode::removeChild(child))
        return false;
    // The references taken in checkJoints keep a bone alive until here. Slots are emptied, not
    // erased, because a joint's number is its index in JointNodes, so code that walks the array
    // must expect null entries.
    for (u32 i = 0; i < JointNodes.size(); ++i) {
        if (JointNodes[i] && JointNodes[i] == child) {
            JointNodes[i]->drop();
            JointNodes[i] = nullptr;
        }
    }
    return true;
}

video::SMaterial& CAnimatedMeshSceneNode::getMaterial(u32 i)
{
    return i < Materials.size() ? Materials[i] : ISceneNode::getMaterial(i);
}

// A null mesh is ignored, so a mesh once set can be replaced but not taken away. The loop, and the
// materials if the mesh has a first frame, are taken anew, so changes made to them earlier are
// lost.
void CAnimatedMeshSceneNode::setMesh(IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    replaceHeld(Mesh, mesh);
    // A name kept for a mesh that could not be loaded no longer counts; serializeAttributes would
    // otherwise prefer it to the new mesh's name.
    Kept.clear();
    Box = Mesh->getBoundingBox();

    if (IMesh* frame = Mesh->getMesh(0, 0, -1, -1)) {
        Materials.clear();
        // One entry for each buffer, missing ones included, so that Materials[i] belongs to buffer
        // i; bufferMaterial counts on it.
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
    // The end may lie past the last frame, as setFrameLoop clamps it: 10 frames give the loop 0 to
    // 9.
    setFrameLoop(0, frames > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<s32>(frames));
}

// Takes the bounds in either order and clamps them to the mesh: with 20 frames, 30 and 10 become
// 10 to 19. A mesh without frames gets -1 for both. Playing restarts, which also begins a
// transition if one is set up.
bool CAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
    if (!Mesh)
        return false;
    const u32 frames = Mesh->getFrameCount();
    if (frames == 0) {
        StartFrame = EndFrame = -1;
    } else {
        const s32 last = frames > 0x7FFFFFFF ? 0x7FFFFFFE : static_cast<s32>(frames - 1);
        if (end < begin) {
            const s32 swap = begin;
            begin = end;
            end = swap;
        }
        StartFrame = core::clamp(begin, 0, last);
        EndFrame = core::clamp(end, StartFrame, last);
    }
    // The loop starts where its direction of play starts.
    setCurrentFrame(static_cast<f32>(FramesPerSecond < 0.0f ? EndFrame : StartFrame));
    return true;
}

// Frames outside the loop are clamped into it, and NaN means its start. Since frameAt works from
// BeginTime and not from FrameNr, the new frame lasts only because it is turned into a shift of
// BeginTime.
void CAnimatedMeshSceneNode::setCurrentFrame(f32 frame)
{
    const f32 start = static_cast<f32>(StartFrame);
    const f32 end = static_cast<f32>(EndFrame);
    FrameNr = frame == frame ? core::clamp(frame, start, end) : start;
    // BeginTime is when the loop stood where play starts: its end when
    // playing backwards, so that time runs forwards from it either way. A
    // stopped animation stands at its frame from now on.
    const f32 from = FramesPerSecond < 0.0f ? end : start;
    // In f32, as the speed is kept: 4 frames at 0.025 per ms are 160 ms.
    const s32 sinceStart = FramesPerSecond != 0.0f ? clampedMs((FrameNr - from) / FramesPerSecond) : 0;
    // With the loop 0 to 10 played at -0.025, frame 6 gives (6 - 10) / -0.025, so 160 ms since
    // frame 10. The span is never negative, and the unsigned subtraction stays right when the
    // clock wraps.
    BeginTime = os::Timer::getTime() - static_cast<u32>(sinceStart);
    beginTransition();
}

// Remembers the present pose of the bones as the one to blend away from. updateTransition then
// raises the blend with time and animateJoints applies it.
void CAnimatedMeshSceneNode::beginTransition()
{
    if (!JointsCreated)
        return;
    if (TransitionTime != 0) {
        while (PoseBeforeTransition.size() < JointNodes.size())
            PoseBeforeTransition.push_back(core::matrix4());
        for (u32 n = 0; n < JointNodes.size(); ++n)
            if (JointNodes[n])
                PoseBeforeTransition[n] = JointNodes[n]->getRelativeTransformation();
        // With a TransitionTime of 250 the speed is 0.004 per ms, so 100 ms later the blend is
        // 0.4.
        TransitionSpeed = 1.0f / static_cast<f32>(TransitionTime);
        TransitionBeginTime = os::Timer::getTime();
    }
    TransitionBlend = 0.0f;
}

// Kept in frames per millisecond, so 25 becomes 0.025. A negative speed plays from the loop's end
// to its start.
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

// Does not make the bones itself: before checkJoints has run the array is empty and every number
// is refused. The slot of a removed bone gives null without a warning.
IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(u32 jointID)
{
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
    // Makes the bones on the first request, so a lookup by name works where one by number would
    // still fail.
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

IAnimatedMeshMD2* CAnimatedMeshSceneNode::md2Mesh() const
{
    if (!Mesh || Mesh->getMeshType() != EAMT_MD2)
        return nullptr;
    return dynamic_cast<IAnimatedMeshMD2*>(Mesh);
}

IAnimatedMeshMD3* CAnimatedMeshSceneNode::md3Mesh() const
{
    if (!Mesh || Mesh->getMeshType() != EAMT_MD3)
        return nullptr;
    return dynamic_cast<IAnimatedMeshMD3*>(Mesh);
}

// The mesh leaves the loop unset for types it does not know: those keep the
// loop as it is.
bool CAnimatedMeshSceneNode::setMD2Animation(EMD2_ANIMATION_TYPE animation)
{
    const IAnimatedMeshMD2* md2 = md2Mesh();
    if (!md2 || animation < EMAT_STAND || animation >= EMD2_ANIMATION_TYPE_COUNT)
        return false;
    s32 begin = 0;
    s32 end = 0;
    s32 fps = 0;
    md2->getFrameLoop(animation, begin, end, fps);
    // The speed goes first: setFrameLoop starts at one end or the other by its sign, and
    // setCurrentFrame divides by it.
    setAnimationSpeed(static_cast<f32>(fps));
    setFrameLoop(begin, end);
    return true;
}

bool CAnimatedMeshSceneNode::setMD2Animation(const c8* animationName)
{
    const IAnimatedMeshMD2* md2 = md2Mesh();
    s32 begin = 0;
    s32 end = 0;
    s32 fps = 0;
    if (!md2 || !animationName || !md2->getFrameLoop(animationName, begin, end, fps))
        return false;
    setAnimationSpeed(static_cast<f32>(fps));
    setFrameLoop(begin, end);
    return true;
}

// Makes the bone nodes once and takes a reference on each, which releaseJointNodes or removeChild
// gives back. From then on the bones follow the mesh until setJointMode says otherwise.
void CAnimatedMeshSceneNode::checkJoints()
{
    ISkinnedMesh* skinned = skinnedMesh();
    if (!skinned || JointsCreated)
        return;
    skinned->createJoints(JointNodes, this, SceneManager);
    for (u32 i = 0; i < JointNodes.size(); ++i)
        if (JointNodes[i])
            JointNodes[i]->grab();
    skinned->recoverJointsFromMesh(JointNodes);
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
    // Must come first, because making the bones sets JointMode to EJUOR_READ and would later undo
    // the mode asked for.
    checkJoints();
    JointMode = mode;
}

// The time is in seconds and kept as whole milliseconds: 0.25 becomes 250. Zero changes nothing.
// The bones are put in control because under EJUOR_READ frameMesh would overwrite their blended
// pose with the mesh's own.
void CAnimatedMeshSceneNode::setTransitionTime(f32 time)
{
    if (time == 0.0f)
        return;
    checkJoints();
    setJointMode(EJUOR_CONTROL);
    // Negative times mean no transition.
    const s32 ms = clampedMs(std::floor(static_cast<f64>(time) * MS_PER_SECOND));
    TransitionTime = ms > 0 ? static_cast<u32>(ms) : 0;
}

// Poses the mesh for the current frame, copies the pose to the bones and, while a transition runs,
// pulls them back towards their earlier pose. Under EJUOR_CONTROL render poses the mesh from the
// bones alone, so the animation moves on only as this is called or the bones are moved otherwise.
void CAnimatedMeshSceneNode::animateJoints(bool calculateAbsolutePositions)
{
    checkJoints();
    ISkinnedMesh* skinned = skinnedMesh();
    if (!skinned || !JointsCreated)
        return;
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
            // At a blend of 0.4, a bone that stood at x 0 and is now due at 10 is put at 4; its
            // rotation is blended by the same share.
            const core::vector3df before = PoseBeforeTransition[n].getTranslation();
            node->setPosition(before + (node->getPosition() - before) * TransitionBlend);
            core::quaternion rotation;
            rotation.slerp(core::quaternion(PoseBeforeTransition[n]), node->getRotation(), TransitionBlend);
            node->setRotation(rotation);
        }
    }

    if (calculateAbsolutePositions)
        updateBoneSubtrees();
}

// Starts only from bones directly under this node, as the call covers the children below them.
void CAnimatedMeshSceneNode::updateBoneSubtrees()
{
    for (u32 n = 0; n < JointNodes.size(); ++n)
        if (JointNodes[n] && JointNodes[n]->getParent() == this)
            JointNodes[n]->updateAbsolutePositionOfAllChildren();
}

// Frames from time.

void CAnimatedMeshSceneNode::OnAnimate(u32 timeMs)
{
    // The frame is set before the base class runs, so that whatever is updated there finds the new
    // one. Keyframe meshes get it cut to a whole number: 3.7 asks for frame 3.
    if (Mesh) {
        FrameNr = frameAt(timeMs);
        // A skinned mesh keeps the box it had when it was set.
        if (Mesh->getMeshType() != EAMT_SKINNED)
            if (IMesh* frame = Mesh->getMesh(static_cast<s32>(FrameNr), FULL_DETAIL, StartFrame, EndFrame))
                Box = frame->getBoundingBox();
    }
    ISceneNode::OnAnimate(timeMs);
}

// Past the full time the speed drops to 0, which marks the transition as over and makes
// animateJoints leave the bones in the mesh's pose.
void CAnimatedMeshSceneNode::updateTransition(u32 timeMs)
{
    if (TransitionSpeed == 0.0f)
        return;
    TransitionBlend = TransitionSpeed * static_cast<f32>(timeMs - TransitionBeginTime);
    if (TransitionBlend > 1.0f) {
        TransitionSpeed = 0.0f;
        TransitionBlend = 0.0f;
    }
}

// The milliseconds of one pass through the loop, positive for either direction. The speed must not
// be zero; frameAt returns earlier in that case.
u32 CAnimatedMeshSceneNode::loopLength() const
{
    // In f32, as the speed is kept: 10 frames at 0.025 per ms are 400 ms.
    const f32 length = static_cast<f32>(EndFrame - StartFrame) / FramesPerSecond;
    const s32 ms = clampedMs(length);
    // Negated as unsigned, since the smallest s32 has no positive counterpart.
    return ms < 0 ? 0u - static_cast<u32>(ms) : static_cast<u32>(ms);
}

// Advances the transition, then finds the frame from the time since BeginTime. A loop of one frame
// or a speed of zero gives the start, without a call to EndCallback.
f32 CAnimatedMeshSceneNode::frameAt(u32 timeMs)
{
    updateTransition(timeMs);
    const f32 start = static_cast<f32>(StartFrame);
    const f32 end = static_cast<f32>(EndFrame);
    if (StartFrame == EndFrame || FramesPerSecond == 0.0f)
        return start;

    const u32 elapsedMs = timeMs - BeginTime;
    if (Looping) {
        // A whole loop within a millisecond has no frame to show but its first.
        const u32 length = loopLength();
        if (length == 0)
            return start;
        // With 0 to 10 at 0.025 a loop lasts 400 ms, so 450 ms leave 50 and show frame 1.25;
        // backwards at the same speed they show 8.75. At 400 ms the loop is back where it began.
        return (FramesPerSecond > 0.0f ? start : end) + FramesPerSecond * static_cast<f32>(elapsedMs % length);
    }

    // Kept: the callback hears of the end at every step that stands there.
    const f32 elapsed = static_cast<f32>(elapsedMs);
    // With 0 to 10 at 0.025, 300 ms give frame 7.5, which is returned; 500 ms give 12.5, past the
    // end, so control falls through to the last frame.
    if (FramesPerSecond > 0.0f) {
        const f32 frame = start + FramesPerSecond * elapsed;
        if (frame <= end)
            return frame;
    } else {
        const f32 frame = end + FramesPerSecond * elapsed;
        if (frame >= start)
            return frame;
    }
    const f32 last = FramesPerSecond > 0.0f ? end : start;
    // Stored before the callback, so that it finds the node already standing at its last frame.
    FrameNr = last;
    if (EndCallback)
        EndCallback->OnAnimationEnd(this);
    return last;
}

// Registration and drawing.

video::IVideoDriver* CAnimatedMeshSceneNode::driver() const
{
    return SceneManager ? SceneManager->getVideoDriver() : nullptr;
}

bool CAnimatedMeshSceneNode::isTransparent(const video::SMaterial& material) const
{
    return video::isTransparentMaterial(driver(), material);
}

void CAnimatedMeshSceneNode::OnRegisterSceneNode()
{
    if (!isVisible() || !SceneManager)
        return;
    // Counts the render calls that follow; render updates the shadow and draws the debug data only
    // when it is 1.
    PassCount = 0;
    bool solid = false;
    bool transparent = false;
    // Stops once both kinds are found. A node with both is registered and rendered twice; one
    // without materials is not registered, though the base class still runs.
    for (u32 i = 0; i < Materials.size() && !(solid && transparent); ++i) {
        if (isTransparent(Materials[i]))
            transparent = true;
        else
            solid = true;
    }
    if (solid)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_SOLID, nullptr, SCENE_NODE_OWN_LAYER);
    if (transparent)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_TRANSPARENT, nullptr, SCENE_NODE_OWN_LAYER);
    ISceneNode::OnRegisterSceneNode();
}

// Mesh must not be null. For a skinned mesh the order is fixed: pose the joints, from the bones or
// from the animation, then skin the vertices, and under EJUOR_READ hand the pose on to the bones.
IMesh* CAnimatedMeshSceneNode::frameMesh()
{
    ISkinnedMesh* skinned = skinnedMesh();
    if (!skinned)
        return Mesh->getMesh(static_cast<s32>(FrameNr), FULL_DETAIL, StartFrame, EndFrame);

    // Bone nodes drive the mesh only once they exist.
    if (JointMode == EJUOR_CONTROL && JointsCreated)
        skinned->transferJointsToMesh(JointNodes);
    else
        skinned->animateMesh(FrameNr, 1.0f);
    skinned->skinMesh();
    if (JointMode == EJUOR_READ && JointsCreated) {
        skinned->recoverJointsFromMesh(JointNodes);
        updateBoneSubtrees();
    }
    return skinned;
}

void CAnimatedMeshSceneNode::render(void*)
{
    // A driver implies a SceneManager, so the latter is used below without a check.
    video::IVideoDriver* const videoDriver = driver();
    if (!videoDriver || !Mesh)
        return;
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == RENDER_PASS_TRANSPARENT;
    ++PassCount;

    IMesh* const mesh = frameMesh();
    if (!mesh)
        return;
    videoDriver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    // Comes after frameMesh, so that the volumes are updated with the mesh already in its current
    // pose.
    if (Shadow && PassCount == 1)
        Shadow->updateShadowVolumes();

    drawBuffers(videoDriver, mesh, transparentPass);
    // drawBuffers leaves the transform of its last buffer behind, while the debug drawing starts
    // in the node's space.
    videoDriver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    if (DebugDataVisible && PassCount == 1)
        drawDebugData(videoDriver, mesh);
}

// A buffer the mesh gained after its materials were copied is drawn with its own.
const video::SMaterial& CAnimatedMeshSceneNode::bufferMaterial(u32 i, const IMeshBuffer& buffer) const
{
    return i < Materials.size() ? Materials[i] : buffer.getMaterial();
}

// A skinned buffer has a transformation of its own, which is combined with the node's; for other
// meshes the node's is enough.
core::matrix4 CAnimatedMeshSceneNode::bufferSpace(u32 i) const
{
    if (const ISkinnedMesh* skinned = skinnedMesh()) {
        const core::array<SSkinMeshBuffer*>& buffers = const_cast<ISkinnedMesh*>(skinned)->getMeshBuffers();
        if (i < buffers.size() && buffers[i])
            return AbsoluteTransformation * buffers[i]->Transformation;
    }
    return AbsoluteTransformation;
}

// With RenderFromIdentity the vertices are drawn where they stand, without the node's or the
// buffer's transformation.
core::matrix4 CAnimatedMeshSceneNode::bufferTransform(u32 i) const
{
    return RenderFromIdentity ? core::matrix4() : bufferSpace(i);
}

// Normally each pass draws the buffers of its kind; half transparency draws
// them all, additively, in the first pass.
void CAnimatedMeshSceneNode::drawBuffers(video::IVideoDriver* videoDriver, IMesh* mesh, bool transparentPass)
{
    const bool halfTransparent = (DebugDataVisible & EDS_HALF_TRANSPARENCY) && PassCount == 1;
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        const video::SMaterial& material = bufferMaterial(i, *buffer);
        // The same test as in OnRegisterSceneNode, so that a buffer is drawn in the pass
        // registered for its kind.
        if (!halfTransparent && isTransparent(material) != transparentPass)
            continue;
        videoDriver->setTransform(video::ETS_WORLD, bufferTransform(i));
        if (halfTransparent) {
            // Changed on a copy, so that the node's material keeps its type.
            video::SMaterial additive = material;
            additive.setMaterialType(video::EMT_TRANS_ADD);
            videoDriver->setMaterial(additive);
        } else {
            videoDriver->setMaterial(material);
        }
        videoDriver->drawMeshBuffer(buffer);
    }
}

// The order matters: normals come before the depth test is switched off, then boxes, skeleton and
// tags are drawn without it so that the mesh does not hide them, and the wires switch it on again.
// Each change of flags needs a new setMaterial to reach the driver.
void CAnimatedMeshSceneNode::drawDebugData(video::IVideoDriver* videoDriver, IMesh* mesh)
{
    video::SMaterial debugMaterial;
    debugMaterial.setFlag(video::EMF_LIGHTING, false);
    videoDriver->setMaterial(debugMaterial);
    if (DebugDataVisible & EDS_NORMALS)
        drawNormals(videoDriver, mesh);

    debugMaterial.setFlag(video::EMF_ZBUFFER, false);
    debugMaterial.setFlag(video::EMF_LIGHTING, false);
    videoDriver->setMaterial(debugMaterial);
    if (DebugDataVisible & EDS_BBOX)
        videoDriver->draw3DBox(Box, DEBUG_BOX_COLOR);
    if (DebugDataVisible & EDS_BBOX_BUFFERS)
        drawBufferBoxes(videoDriver, mesh);
    if (DebugDataVisible & EDS_SKELETON) {
        drawSkeleton(videoDriver);
        // Leaves the last tag's transform set, so it comes after what is drawn in the node's
        // space; the wire overlay sets its own for each buffer.
        drawTags(videoDriver);
    }
    if (DebugDataVisible & EDS_MESH_WIRE_OVERLAY) {
        debugMaterial.setFlag(video::EMF_LIGHTING, false);
        debugMaterial.setFlag(video::EMF_WIREFRAME, true);
        debugMaterial.setFlag(video::EMF_ZBUFFER, true);
        videoDriver->setMaterial(debugMaterial);
        drawWireOverlay(videoDriver, mesh);
    }
}

void CAnimatedMeshSceneNode::drawNormals(video::IVideoDriver* videoDriver, IMesh* mesh)
{
    const IMesh* arrow = debugNormalArrow(SceneManager);
    if (!arrow)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        drawNormalArrows(videoDriver, mesh->getMeshBuffer(b), arrow, bufferSpace(b));
    // Puts the node's transform back, as the box and the skeleton drawn later rely on it.
    videoDriver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

void CAnimatedMeshSceneNode::drawBufferBoxes(video::IVideoDriver* videoDriver, IMesh* mesh)
{
    const bool skinned = skinnedMesh() != nullptr;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (!buffer)
            continue;
        if (skinned)
            videoDriver->setTransform(video::ETS_WORLD, bufferSpace(b));
        videoDriver->draw3DBox(buffer->getBoundingBox(), DEBUG_BUFFER_BOX_COLOR);
    }
    // What follows is drawn in the node's space, not the last buffer's.
    if (skinned)
        videoDriver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

// A line from every joint to each of its children, in the mesh's space.
void CAnimatedMeshSceneNode::drawSkeleton(video::IVideoDriver* videoDriver)
{
    ISkinnedMesh* skinned = skinnedMesh();
    if (!skinned)
        return;
    const core::array<ISkinnedMesh::SJoint*>& joints = skinned->getAllJoints();
    for (u32 j = 0; j < joints.size(); ++j) {
        const ISkinnedMesh::SJoint* joint = joints[j];
        for (u32 c = 0; joint && c < joint->Children.size(); ++c)
            if (const ISkinnedMesh::SJoint* child = joint->Children[c])
                videoDriver->draw3DLine(joint->GlobalAnimatedMatrix.getTranslation(),
                                        child->GlobalAnimatedMatrix.getTranslation(), SKELETON_COLOR);
    }
}

// An arrow on every tag of the current frame, placed by the tag alone.
void CAnimatedMeshSceneNode::drawTags(video::IVideoDriver* videoDriver)
{
    IAnimatedMeshMD3* md3 = md3Mesh();
    if (!md3)
        return;
    const IMesh* arrow = debugArrowMesh(SceneManager, TAG_ARROW_MESH, video::SColor(255, 0, 0, 255),
                                        video::SColor(255, 0, 0, 136), 4, 8, 5.0f, 4.0f, 0.5f, 1.0f);
    // The frame is cut to a whole number as in frameMesh, so that the tags belong to the frame
    // that is drawn.
    const SMD3QuaterionTagList* tags =
        md3->getTagList(static_cast<s32>(getFrameNr()), FULL_DETAIL, getStartFrame(), getEndFrame());
    if (!arrow || !tags)
        return;
    for (u32 t = 0; t < tags->size(); ++t) {
        core::matrix4 placement = (*tags)[t].Rotation.getMatrix();
        placement.setTranslation((*tags)[t].Position);
        videoDriver->setTransform(video::ETS_WORLD, placement);
        for (u32 a = 0; a < arrow->getMeshBufferCount(); ++a)
            videoDriver->drawMeshBuffer(arrow->getMeshBuffer(a));
    }
}

void CAnimatedMeshSceneNode::drawWireOverlay(video::IVideoDriver* videoDriver, IMesh* mesh)
{
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        // The same transform as in drawBuffers, so that the wires lie on the surfaces drawn there.
        videoDriver->setTransform(video::ETS_WORLD, bufferTransform(b));
        videoDriver->drawMeshBuffer(mesh->getMeshBuffer(b));
    }
}

// Shadow.

IShadowVolumeSceneNode* CAnimatedMeshSceneNode::addShadowVolumeSceneNode(const IMesh* shadowMesh, s32 id,
                                                                         bool zfailMethod, f32 infinity)
{
    // Needs a driver with a stencil buffer and allows one shadow at a time. The reference made by
    // new stays with Shadow until removeChild or the destructor drops it, so the caller must not
    // drop the returned pointer.
    video::IVideoDriver* const videoDriver = driver();
    if (!videoDriver || !videoDriver->queryFeature(video::EVDF_STENCIL_BUFFER))
        return nullptr;
    if (Shadow) {
        os::Printer::log("This node already has a shadow.", ELL_WARNING);
        return nullptr;
    }
    Shadow = new CShadowVolumeSceneNode(shadowMesh ? shadowMesh : Mesh, this, SceneManager, id, zfailMethod,
                                        infinity);
    return Shadow;
}

// Tags.

const SMD3QuaterionTag* CAnimatedMeshSceneNode::getMD3TagTransformation(const core::stringc& tagName)
{
    // An unknown name does not fail: a tag of that name is added at the node's own place, and the
    // next request finds it. The pointer leads into the array and may not outlast its next growth.
    if (const SMD3QuaterionTag* tag = MD3Data.AbsoluteTags.get(tagName))
        return tag;
    SMD3QuaterionTag tag;
    tag.Name = tagName;
    tag.Position = AbsoluteTransformation.getTranslation();
    tag.Rotation = core::quaternion(AbsoluteTransformation);
    MD3Data.AbsoluteTags.Container.push_back(tag);
    return &MD3Data.AbsoluteTags.Container.getLast();
}

// A keyframe model hangs on the tag of its parent: each tag of the mesh
// becomes parent tag, then mesh tag, then the node's own placement.
void CAnimatedMeshSceneNode::updateAbsolutePosition(bool updateChildren)
{
    ISceneNode::updateAbsolutePosition(updateChildren);
    IAnimatedMeshMD3* md3 = md3Mesh();
    if (!md3)
        return;

    // Filled by copy, since the parent's tag array may move when it grows. Without a tag from a
    // parent it keeps its default values.
    SMD3QuaterionTag parentTag;
    if (Parent && Parent->getType() == ESNT_ANIMATED_MESH)
        if (IAnimatedMeshSceneNode* parent = dynamic_cast<IAnimatedMeshSceneNode*>(Parent))
            if (const SMD3QuaterionTag* tag = parent->getMD3TagTransformation(MD3Data.TagName))
                parentTag = *tag;

    const SMD3QuaterionTagList* tags =
        md3->getTagList(static_cast<s32>(getFrameNr()), FULL_DETAIL, getStartFrame(), getEndFrame());
    if (!tags)
        return;
    // Grown entries have empty names; the mesh's names are not copied.
    core::array<SMD3QuaterionTag>& absolute = MD3Data.AbsoluteTags.Container;
    absolute.set_used(tags->size());
    for (u32 i = 0; i < tags->size(); ++i) {
        // With a parent tag at x 10, a mesh tag at 5 and the node at 1, the tag ends up at 16.
        absolute[i].Position = parentTag.Position + (*tags)[i].Position + RelativeTranslation;
        absolute[i].Rotation = parentTag.Rotation * (*tags)[i].Rotation * RelativeRotation;
    }
}

// Attributes and copies.

void CAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!out)
        return;
    ISceneNode::serializeAttributes(out, options);
    const IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    // A name kept from a failed load is preferred, so that saving the node does not lose it.
    out->addString("Mesh", Kept.valueOr("Mesh", cachedMeshName(cache, Mesh)).c_str(), false);
    out->addBool("Looping", Looping, false);
    out->addBool("ReadOnlyMaterials", ReadOnlyMaterials, false);
    // Written in frames per millisecond, 0.025 for 25 per second; deserializeAttributes assigns it
    // back without scaling.
    out->addFloat("FramesPerSecond", FramesPerSecond, false);
}

void CAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    if (!in)
        return;
    ISceneNode::deserializeAttributes(in, options);
    const IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    const core::stringc oldName = cachedMeshName(cache, Mesh);
    const core::stringc newName = in->getAttributeAsString("Mesh");
    Looping = in->getAttributeAsBool("Looping");
    ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
    // Read before the mesh is set, because setMesh chooses the first frame by the sign of the
    // speed.
    FramesPerSecond = in->getAttributeAsFloat("FramesPerSecond");

    // An unchanged name does not reach setMesh, which would reset the loop and the materials. If
    // loading fails a present mesh stays; only a node without one keeps the name, for
    // serializeAttributes to write back.
    if (newName.size() && newName != oldName && SceneManager) {
        if (IAnimatedMesh* loaded = SceneManager->getMesh(newName.c_str()))
            setMesh(loaded);
        else if (!Mesh)
            Kept.keep("Mesh", newName);
    }
}

// The copy holds its own reference to the callback, and neither the shadow
// nor the bone nodes of this node: its bones are made when first asked for,
// as for a new node.
ISceneNode* CAnimatedMeshSceneNode::clone()
{
    // The constructor runs setMesh, which takes fresh materials, loop and start time, so the
    // assignments below have to come after it.
    CAnimatedMeshSceneNode* copy =
        new CAnimatedMeshSceneNode(Mesh, ID, RelativeTranslation, RelativeRotation, RelativeScale);
    copy->cloneMembers(this);
    copy->Materials = Materials;
    copy->Box = Box;
    // Start time, loop, speed and frame all go over, so that the copy plays in step with this
    // node.
    copy->BeginTime = BeginTime;
    copy->StartFrame = StartFrame;
    copy->EndFrame = EndFrame;
    copy->FramesPerSecond = FramesPerSecond;
    copy->FrameNr = FrameNr;
    copy->TransitionTime = TransitionTime;
    copy->Looping = Looping;
    copy->ReadOnlyMaterials = ReadOnlyMaterials;
    copy->setAnimationEndCallback(EndCallback);
    copy->PassCount = PassCount;
    copy->RenderFromIdentity = RenderFromIdentity;
    copy->MD3Data.TagName = MD3Data.TagName;
    copy->MD3Data.AbsoluteTags.Container = MD3Data.AbsoluteTags.Container;
    return copy;
}

} // namespace scene
} // namespace vuz
