#include "scene/meshes/md3/CAnimatedMeshMD3.h"

#include "core/vuzMath.h"
#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/md3/SMD3Mesh.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {

// File positions are in 1/64 units.
const f32 MD3_POSITION_SCALE = 0.015625f;
// A normal angle byte covers a full turn.
const f32 MD3_ANGLE_PER_BYTE = 2.0f * core::PI / 255.0f;

core::vector3df decodeNormal(const SMD3Vertex& v)
{
    const f32 lat = v.Normal[0] * MD3_ANGLE_PER_BYTE;
    const f32 lng = v.Normal[1] * MD3_ANGLE_PER_BYTE;
    return core::vector3df(std::cos(lng) * std::sin(lat), std::cos(lat), std::sin(lat) * std::sin(lng));
}

f32 blendCoordinate(s16 a, s16 b, f32 fraction)
{
    return (a + (static_cast<s32>(b) - a) * fraction) * MD3_POSITION_SCALE;
}

video::S3DVertex blankVertex(const SMD3TexCoord& tex)
{
    return video::S3DVertex(core::vector3df(), core::vector3df(), video::SColor(255, 255, 255, 255),
                            core::vector2df(tex.U, tex.V));
}

// Every vertex of the surface, opaque white, with its texture coordinates;
// positions and normals wait for the first frame.
IMeshBuffer* createMeshBuffer(const SMD3MeshBuffer& source)
{
    CMeshBuffer<video::S3DVertex>* dest = new CMeshBuffer<video::S3DVertex>();
    dest->Vertices.reallocate(source.Tex.size());
    for (u32 i = 0; i < source.Tex.size(); ++i)
        dest->Vertices.push_back(blankVertex(source.Tex[i]));
    // The reader keeps indices below the vertex count, which fits 16 bits.
    dest->Indices.reallocate(source.Indices.size());
    for (u32 i = 0; i < source.Indices.size(); ++i)
        dest->Indices.push_back(static_cast<u16>(source.Indices[i]));
    return dest;
}

} // namespace

CAnimatedMeshMD3::CAnimatedMeshMD3()
    : MD3(new SMD3Mesh()), IPolShift(0), LoopMode(0), Current{-1, -1, -1}
{
}

CAnimatedMeshMD3::~CAnimatedMeshMD3()
{
    if (MD3)
        MD3->drop();
}

u32 CAnimatedMeshMD3::getFrameCount() const
{
    const u64 frames = static_cast<u64>(core::max_(MD3->MD3Header.NumFrames, 0)) << IPolShift;
    return static_cast<u32>(core::min_<u64>(frames, 0x7FFFFFFF));
}

void CAnimatedMeshMD3::setInterpolationShift(u32 shift, u32 loopMode)
{
    const u32 newShift = core::min_(shift, MAX_INTERPOLATION_SHIFT);
    // The same frame numbers name other key frames now: the last mesh is stale.
    if (newShift != IPolShift || loopMode != LoopMode)
        Current = SCacheInfo{-1, -1, -1};
    IPolShift = newShift;
    LoopMode = loopMode;
}

SMD3QuaterionTagList* CAnimatedMeshMD3::getTagList(s32 frame, s32 detailLevel, s32 startFrameLoop, s32 endFrameLoop)
{
    if (!MD3)
        return nullptr;
    getMesh(frame, detailLevel, startFrameLoop, endFrameLoop);
    return &TagListIPol;
}

IMesh* CAnimatedMeshMD3::getMesh(s32 frame, s32, s32 startFrameLoop, s32 endFrameLoop)
{
    if (!MD3)
        return nullptr;
    // Without key frames there is nothing to interpolate between.
    if (MD3->MD3Header.NumFrames <= 0)
        return &MeshIPol;

    const SCacheInfo candidate{frame, startFrameLoop, endFrameLoop};
    if (candidate == Current)
        return &MeshIPol;

    const SKeyBlend keys = selectKeys(frame, startFrameLoop, endFrameLoop);
    for (u32 i = 0; i < MD3->Buffer.size(); ++i)
        buildVertexArray(keys, *MD3->Buffer[i], MeshIPol.getMeshBuffer(i));
    MeshIPol.recalculateBoundingBox();
    buildTagArray(keys);
    Current = candidate;
    return &MeshIPol;
}

// Wider than s32 throughout: a shift of 31 moves frame numbers by 2^30.
CAnimatedMeshMD3::SKeyBlend CAnimatedMeshMD3::selectKeys(s32 frame, s32 startFrameLoop, s32 endFrameLoop) const
{
    const s64 lastKey = MD3->MD3Header.NumFrames - 1;
    const s64 mask = s64(1) << IPolShift;

    // A loop reaching past the key frames, or starting after its end, keeps
    // to them.
    const s64 end = endFrameLoop < 0 ? lastKey : core::min_(s64(endFrameLoop) >> IPolShift, lastKey);
    const s64 start = core::min_(core::max_(s64(startFrameLoop) >> IPolShift, s64(0)), end);

    const s64 f = s64(frame) - (mask >> 1);
    const f32 fraction = static_cast<f32>(f & (mask - 1)) / static_cast<f32>(mask);
    const s64 key = f >> IPolShift;

    s64 first;
    s64 second;
    if (LoopMode) {
        // Outside the loop on either side wraps to its other end.
        first = key < start ? end : (key > end ? start : key);
        second = first + 1 > end ? start : first + 1;
    } else {
        first = core::clamp(key, start, end);
        second = core::min_(first + 1, end);
    }
    return SKeyBlend{static_cast<s32>(first), static_cast<s32>(second), fraction};
}

void CAnimatedMeshMD3::buildVertexArray(const SKeyBlend& keys, const SMD3MeshBuffer& source, IMeshBuffer* dest) const
{
    CMeshBuffer<video::S3DVertex>* buffer = static_cast<CMeshBuffer<video::S3DVertex>*>(dest);
    const u32 count = buffer->Vertices.size();
    if (count == 0) {
        buffer->recalculateBoundingBox();
        return;
    }
    const SMD3Vertex* a = &source.Vertices[keys.First * count];
    const SMD3Vertex* b = &source.Vertices[keys.Second * count];
    const f32 t = keys.Fraction;

    for (u32 i = 0; i < count; ++i) {
        video::S3DVertex& v = buffer->Vertices[i];
        // The file's y is the height: it goes to z.
        v.Pos.X = blendCoordinate(a[i].Position[0], b[i].Position[0], t);
        v.Pos.Y = blendCoordinate(a[i].Position[2], b[i].Position[2], t);
        v.Pos.Z = blendCoordinate(a[i].Position[1], b[i].Position[1], t);

        const core::vector3df na = decodeNormal(a[i]);
        const core::vector3df nb = decodeNormal(b[i]);
        v.Normal = na + (nb - na) * t;
    }
    buffer->recalculateBoundingBox();
    buffer->setDirty(EBT_VERTEX);
}

void CAnimatedMeshMD3::buildTagArray(const SKeyBlend& keys)
{
    const u32 count = TagListIPol.size();
    if (count == 0)
        return;
    const SMD3QuaterionTag* a = &MD3->TagList[keys.First * count];
    const SMD3QuaterionTag* b = &MD3->TagList[keys.Second * count];

    for (u32 i = 0; i < count; ++i) {
        SMD3QuaterionTag& tag = TagListIPol[i];
        tag.Position = a[i].Position + (b[i].Position - a[i].Position) * keys.Fraction;
        tag.Rotation.slerp(a[i].Rotation, b[i].Rotation, keys.Fraction);
    }
}

// The interpolated mesh gets one buffer per surface, the interpolated tags
// the names of key frame 0's tags.
void CAnimatedMeshMD3::setUpInterpolation()
{
    for (u32 i = 0; i < MD3->Buffer.size(); ++i) {
        IMeshBuffer* buffer = createMeshBuffer(*MD3->Buffer[i]);
        MeshIPol.addMeshBuffer(buffer);
        buffer->drop();
    }

    const u32 tags = MD3->MD3Header.NumFrames > 0 ? static_cast<u32>(MD3->MD3Header.NumTags) : 0;
    TagListIPol.Container.reallocate(tags);
    for (u32 i = 0; i < tags; ++i)
        TagListIPol.Container.push_back(MD3->TagList[i]);
}

} // namespace scene
} // namespace vuz
