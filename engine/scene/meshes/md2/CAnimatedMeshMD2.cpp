/*
 * Poses a keyframe model by blending two stored key frames into a single buffer, and turns
 * animation types or names into frame ranges. Frame numbers handed in and out carry two fraction
 * bits below the key frame number. getMesh brings the frame into range and settles the loop, then
 * updateInterpolationBuffer picks the two key frames and writes positions, normals and box. All
 * callers share that buffer, so a pose lasts only until the next getMesh. The key frames must have
 * been loaded first, which also gives the buffer its size, colours and texture coordinates.
 */
#include "scene/meshes/md2/CAnimatedMeshMD2.h"

namespace vuz {
namespace scene {

namespace md2 {
namespace {

// A frame is a key frame shifted left by this much.
const s32 FRAME_SHIFT = 2;
// Frame 13 is key frame 13 >> 2 = 3 with fraction bits 13 & 3 = 1, so it lies 0.25 of the way to
// key frame 4.
const s32 FRAME_FRACTION_MASK = (1 << FRAME_SHIFT) - 1;
const f32 FRACTION_STEP = 1.0f / (1 << FRAME_SHIFT);

// The key frames and speed of each standard animation.
struct SMD2AnimationType
{
    // Both ends are inclusive and count key frames, not shifted frames.
    s32 begin;
    s32 end;
    s32 fps;
};

// Indexed by the enum value, so the rows must keep the order of EMD2_ANIMATION_TYPE.
const SMD2AnimationType MD2AnimationTypeList[EMD2_ANIMATION_TYPE_COUNT] = {
    {0, 39, 9},     {40, 45, 10},   {46, 53, 10},   {54, 57, 7},    {58, 61, 7},    {62, 65, 7},   {66, 71, 7},
    {72, 83, 7},    {84, 94, 7},    {95, 111, 10},  {112, 122, 7},  {123, 134, 6},  {135, 153, 10}, {154, 159, 7},
    {160, 168, 10}, {169, 172, 7},  {173, 177, 5},  {178, 183, 7},  {184, 189, 7},  {190, 197, 7}, {198, 198, 5},
};

// Converts key frames to shifted frames; the end takes in the last key frame's quarter steps. Row
// {40, 45, 10} gives begin 160, end 183 and fps 40, the rate growing by the same factor so the
// playing speed is unchanged.
void setLoop(s32 beginKey, s32 endKey, s32 keyFps, s32& begin, s32& end, s32& fps)
{
    begin = beginKey << FRAME_SHIFT;
    end = (endKey << FRAME_SHIFT) + FRAME_FRACTION_MASK;
    fps = keyFps << FRAME_SHIFT;
}

} // namespace
} // namespace md2

CAnimatedMeshMD2::CAnimatedMeshMD2()
    : InterpolationBuffer(new CMeshBuffer<video::S3DVertex>()), FrameCount(0), TriangleCount(0)
{
}

// Gives back the reference that the constructor's new created.
CAnimatedMeshMD2::~CAnimatedMeshMD2() { InterpolationBuffer->drop(); }

IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(u32) const { return InterpolationBuffer; }

IMeshBuffer* CAnimatedMeshMD2::getMeshBuffer(const video::SMaterial& material) const
{
    return InterpolationBuffer->Material == material ? InterpolationBuffer : nullptr;
}

const core::aabbox3df& CAnimatedMeshMD2::getBoundingBox() const { return InterpolationBuffer->getBoundingBox(); }

void CAnimatedMeshMD2::setBoundingBox(const core::aabbox3df& box) { InterpolationBuffer->setBoundingBox(box); }

void CAnimatedMeshMD2::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue)
{
    InterpolationBuffer->Material.setFlag(flag, newvalue);
}

u32 CAnimatedMeshMD2::getFrameCount() const { return static_cast<u32>(FrameCount) << md2::FRAME_SHIFT; }

IMesh* CAnimatedMeshMD2::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
    // Without key frames there is nothing to blend.
    if (FrameCount == 0)
        return this;
    // Kept: the frame count itself is not wrapped; it shows the last key frame.
    const u32 frameCount = getFrameCount();
    // With 199 key frames the count is 796, so frame 800 becomes 4. The unsigned view makes
    // negative frames wrap into range too.
    if (static_cast<u32>(frame) > frameCount)
        frame = static_cast<s32>(static_cast<u32>(frame) % frameCount);
    // The end lies one key frame past the last, so without a given loop the last key frame is
    // held, not blended back to the first.
    if (startFrameLoop == -1 && endFrameLoop == -1) {
        startFrameLoop = 0;
        endFrameLoop = static_cast<s32>(frameCount);
    }
    updateInterpolationBuffer(frame, startFrameLoop, endFrameLoop);
    return this;
}

// Needs at least one key frame, as the upper limit would otherwise be -1; getMesh returns early in
// that case.
s32 CAnimatedMeshMD2::clampKeyFrame(s32 key) const
{
    if (key < 0)
        return 0;
    return key < FrameCount ? key : FrameCount - 1;
}

void CAnimatedMeshMD2::updateInterpolationBuffer(s32 frame, s32 startFrame, s32 endFrame)
{
    s32 first;
    s32 second;
    f32 fraction;
    // A loop of one frame shows a single key frame. Both ends of the blend are the same, so the
    // fraction does not affect the vertices.
    if (startFrame == endFrame) {
        first = second = clampKeyFrame(frame >> md2::FRAME_SHIFT);
        fraction = 1.0f;
    } else {
        first = frame >> md2::FRAME_SHIFT;
        // In the loop 160 to 183, frame 182 has first 45 and second 46. The end's key frame is 45,
        // so second becomes 40 and the blend is halfway, 0.5.
        second = first + 1;
        // Past the loop's last key frame the blend goes back to its first.
        if (static_cast<u32>(endFrame >> md2::FRAME_SHIFT) < static_cast<u32>(second))
            second = startFrame >> md2::FRAME_SHIFT;
        // Clamped only after the loop test, because a loop from the standard table may name key
        // frames this model does not have.
        first = clampKeyFrame(first);
        second = clampKeyFrame(second);
        fraction = static_cast<f32>(frame & md2::FRAME_FRACTION_MASK) * md2::FRACTION_STEP;
    }

    const core::array<video::S3DVertex>& from = FrameList[static_cast<u32>(first)];
    const core::array<video::S3DVertex>& to = FrameList[static_cast<u32>(second)];
    core::array<video::S3DVertex>& target = InterpolationBuffer->Vertices;
    // Colours and texture coordinates are left alone: they are the same in every key frame and
    // were copied from key frame 0 on loading.
    for (u32 v = 0; v < from.size(); ++v) {
        target[v].Pos = from[v].Pos + (to[v].Pos - from[v].Pos) * fraction;
        target[v].Normal = from[v].Normal + (to[v].Normal - from[v].Normal) * fraction;
    }

    // addFrame stores no box for a frame without vertices, so the list may be shorter than the
    // frame count and must not be indexed then.
    if (BoxList.size() == static_cast<u32>(FrameCount)) {
        const core::aabbox3df& fromBox = BoxList[static_cast<u32>(first)];
        const core::aabbox3df& toBox = BoxList[static_cast<u32>(second)];
        InterpolationBuffer->setBoundingBox(
            core::aabbox3df(toBox.MinEdge * fraction + fromBox.MinEdge * (1.0f - fraction),
                            toBox.MaxEdge * fraction + fromBox.MaxEdge * (1.0f - fraction)));
    }
    InterpolationBuffer->setDirty(EBT_VERTEX_AND_INDEX);
}

void CAnimatedMeshMD2::calculateBoundingBox()
{
    core::aabbox3df box(core::vector3df(0, 0, 0));
    if (FrameCount > 0) {
        const core::array<video::S3DVertex>& vertices = FrameList[FrameCount > 1 ? 1 : 0];
        for (u32 v = 0; v < vertices.size(); ++v)
            box.addInternalPoint(vertices[v].Pos);
    }
    // Holds until the next getMesh, which sets a blended box if every key frame has one.
    InterpolationBuffer->setBoundingBox(box);
}

void CAnimatedMeshMD2::getFrameLoop(EMD2_ANIMATION_TYPE type, s32& begin, s32& end, s32& fps) const
{
    // An unknown type leaves begin, end and fps as the caller had them.
    if (static_cast<u32>(type) >= EMD2_ANIMATION_TYPE_COUNT)
        return;
    const md2::SMD2AnimationType& row = md2::MD2AnimationTypeList[type];
    md2::setLoop(row.begin, row.end, row.fps, begin, end, fps);
}

bool CAnimatedMeshMD2::getFrameLoop(const c8* name, s32& begin, s32& end, s32& fps) const
{
    if (!name)
        return false;
    // The first match wins; a name can occur twice when its frames are not consecutive in the
    // file.
    for (u32 i = 0; i < AnimationData.size(); ++i) {
        const SFrameData& animation = AnimationData[i];
        if (animation.name == name) {
            md2::setLoop(animation.begin, animation.end, animation.fps, begin, end, fps);
            return true;
        }
    }
    return false;
}

const c8* CAnimatedMeshMD2::getAnimationName(s32 nr) const
{
    // The cast makes a negative number fail the same test. The pointer returned belongs to
    // AnimationData and does not outlive a reload.
    if (static_cast<u32>(nr) >= AnimationData.size())
        return nullptr;
    return AnimationData[static_cast<u32>(nr)].name.c_str();
}

} // namespace scene
} // namespace vuz
