/*
 * Holds a skinned mesh's vertices in one of three typed arrays and reads them through the standard
 * part the layouts share. VertexType names the array in use, and the count, the accessors and the
 * bounding box follow it, so the type and the filled array have to change together. The MoveTo
 * functions do this by converting the vertices first and switching the type afterwards.
 */
#include "scene/skinned/SSkinMeshBuffer.h"

namespace vuz {
namespace scene {

namespace {

// Assigns just the standard part of each vertex, so the fields Target adds keep what its default
// constructor gives them. Emptying the source leaves one array holding the vertices.
template <class Target, class Source>
void moveVertices(core::array<Source>& from, core::array<Target>& to)
{
    to.reallocate(to.size() + from.size());
    for (u32 i = 0; i < from.size(); ++i) {
        Target v;
        static_cast<video::S3DVertex&>(v) = from[i];
        to.push_back(v);
    }
    from.clear();
}

} // namespace

SSkinMeshBuffer::SSkinMeshBuffer(video::E_VERTEX_TYPE vertexType)
    : ChangedIdVertex(1), ChangedIdIndex(1), MappingHintVertex(EHM_NEVER), MappingHintIndex(EHM_NEVER),
      VertexType(vertexType), BoundingBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{
}

const void* SSkinMeshBuffer::getVertices() const { return getVertex(0); }

void* SSkinMeshBuffer::getVertices() { return getVertex(0); }

u32 SSkinMeshBuffer::getVertexCount() const
{
    switch (VertexType) {
    case video::EVT_2TCOORDS:
        return Vertices2TCoords.size();
    case video::EVT_TANGENTS:
        return VerticesTangents.size();
    default:
        return VerticesStandard.size();
    }
}

const video::S3DVertex* SSkinMeshBuffer::getVertex(u32 i) const
{
    switch (VertexType) {
    case video::EVT_2TCOORDS:
        // The index is added to the typed pointer before it turns into a base pointer, so the step
        // is the full size of the layout.
        return Vertices2TCoords.const_pointer() + i;
    case video::EVT_TANGENTS:
        return VerticesTangents.const_pointer() + i;
    default:
        return VerticesStandard.const_pointer() + i;
    }
}

video::S3DVertex* SSkinMeshBuffer::getVertex(u32 i)
{
    return const_cast<video::S3DVertex*>(static_cast<const SSkinMeshBuffer*>(this)->getVertex(i));
}

void SSkinMeshBuffer::recalculateBoundingBox()
{
    const u32 count = getVertexCount();
    if (count == 0) {
        BoundingBox.reset(0.0f, 0.0f, 0.0f);
        return;
    }
    // Starts at a real vertex, because a box grown from its old extents could never shrink.
    BoundingBox.reset(getVertex(0)->Pos);
    for (u32 i = 1; i < count; ++i)
        BoundingBox.addInternalPoint(getVertex(i)->Pos);
}

void SSkinMeshBuffer::setHardwareMappingHint(E_HARDWARE_MAPPING mapping, E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        MappingHintVertex = mapping;
    if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
        MappingHintIndex = mapping;
}

void SSkinMeshBuffer::setDirty(E_BUFFER_TYPE buffer)
{
    if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
        ++ChangedIdVertex;
    if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
        ++ChangedIdIndex;
}

void SSkinMeshBuffer::MoveTo_2TCoords()
{
    if (VertexType != video::EVT_STANDARD)
        return;
    moveVertices(VerticesStandard, Vertices2TCoords);
    VertexType = video::EVT_2TCOORDS;
}

void SSkinMeshBuffer::MoveTo_Tangents()
{
    if (VertexType == video::EVT_STANDARD)
        moveVertices(VerticesStandard, VerticesTangents);
    else if (VertexType == video::EVT_2TCOORDS)
        moveVertices(Vertices2TCoords, VerticesTangents);
    else
        return;
    // Both moves emptied their source, so getVertexCount() would answer 0 if the type stayed as it
    // was.
    VertexType = video::EVT_TANGENTS;
}

} // namespace scene
} // namespace vuz
