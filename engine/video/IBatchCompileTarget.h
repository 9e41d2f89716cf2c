#pragma once

#include "core/vuzTypes.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {
class CBatchBuffer;
class IMeshBuffer;
} // namespace scene
namespace video {

// Receives the batched draws of the GL driver while it compiles: instead of
// reaching GL, the batch is cut into segments that the target keeps, so the
// same draws can later be replayed from its stored batch buffers.
class IBatchCompileTarget
{
public:
    virtual ~IBatchCompileTarget() = default;

    // A new segment for the draws that follow.
    virtual s32 beginSegment() = 0;
    // Batch vertices [vertexStart, vertexEnd) and indices [indexStart,
    // indexEnd) of one draw in the segment; returns its sub-range id.
    virtual s32 addRange(s32 segmentId, u32 vertexStart, u32 vertexEnd, u32 indexStart, u32 indexEnd) = 0;
    // Whether the segment has draws that need the batch buffer kept.
    virtual bool hasData(s32 segmentId) const = 0;
    // Takes over a copy of the batch buffer holding the segment (grabs it).
    virtual void setBatchBuffer(s32 segmentId, scene::CBatchBuffer* buffer) = 0;
    // The segment's stored batch buffer; null when none was handed over.
    virtual const scene::CBatchBuffer* getBatchBuffer(s32 segmentId) const = 0;
    // The batch vertex range of a sub-range; false when unknown.
    virtual bool getRange(s32 segmentId, s32 subRangeId, u32& vertexStart, u32& vertexEnd) const = 0;
    // A mesh buffer drawn while compiling, with the ids its draw was given.
    virtual void addMeshBuffer(const scene::IMeshBuffer* meshBuffer, s32 segmentId, s32 subRangeId) = 0;
};

// What beginCompile takes: the target and the batch storage to compile into.
struct SBatchCompileData : public IVideoDriver::ICompileData
{
    SBatchCompileData(IBatchCompileTarget* target = nullptr, u32 vertexBytes = 0, u32 indexBytes = 0)
        : Target(target), VertexBytes(vertexBytes), IndexBytes(indexBytes)
    {
    }

    // Forgets the target: a compile begun with the data records nothing.
    void clear() override
    {
        Target = nullptr;
        VertexBytes = 0;
        IndexBytes = 0;
    }

    IBatchCompileTarget* Target;
    u32 VertexBytes;
    u32 IndexBytes;
};

} // namespace video
} // namespace vuz
