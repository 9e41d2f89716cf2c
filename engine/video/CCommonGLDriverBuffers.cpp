/*
 * Hands out memory for vertex data laid out by component, and keeps the records that link mesh
 * buffers to GL buffer objects. getProcessBuffer draws on three sources: a scratch block from the
 * process heap, a block owned by a driver binding, or vertices already stored in a compile
 * target's batch buffer. It fills the caller's component arrays and answers with a result code.
 * Base addresses are shifted back by the start vertex so that vertex numbers work unchanged, and
 * releaseProcessBuffer undoes that shift before freeing. For hardware links, updateHardwareBuffer
 * refreshes the vertex and index halves separately, on creation and again before a linked draw.
 */
#include "video/CCommonGLDriver.h"

#include "core/vuzAlloc.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/CProcessBufferHeap.h"

#include <GLES/gl.h>

#include <cstdint>

namespace vuz {
namespace video {

namespace {

// Result codes of getProcessBuffer.
const s32 PB_LAID_OUT = 4;
// The arrays now point into a compile target's batch buffer; the binding owns no block for them,
// so there is nothing to release.
const s32 PB_COMPILED = 5;
const s32 PB_EMPTY = 8;
// The binding has a buffer for another range or mask, and the caller did not allow it to be
// replaced.
const s32 PB_MISMATCH = 9;
const s32 PB_REFUSED = 16;

// The binding's base may lie before the block (vertex 0 of a range that
// starts later), so it is computed as an address, not by pointer arithmetic
// that would leave the block.
u8* offsetAddress(void* block, u32 vertexStart, u32 stride, bool backwards)
{
    // Widened before the multiplication, so a large start times a stride does not wrap at 32 bits
    // where addresses are wider.
    const std::uintptr_t shift = static_cast<std::uintptr_t>(vertexStart) * stride;
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(block);
    return reinterpret_cast<u8*>(backwards ? address - shift : address + shift);
}

// Gives null both for a missing binding and for one of another driver, so callers need a single
// test before the downcast.
CCommonGLDriver::SBinding* asGLBinding(IDriverBinding* binding)
{
    // Only this driver's bindings can hold its buffers.
    if (!binding || binding->getDriverType() != EDT_COMMON_GL)
        return nullptr;
    return static_cast<CCommonGLDriver::SBinding*>(binding);
}

// Must run before a size is computed: start 10 and end 4 would give 4294967290 vertices in u32.
bool isEmptyRequest(u32 vertexStart, u32 vertexEnd, u32 mask)
{
    // A reversed range would wrap the byte size around.
    return vertexEnd <= vertexStart || mask == 0;
}

} // namespace

// Points the component arrays at memory for vertices vertexStart to vertexEnd - 1. A scratch block
// is new on each call and belongs to the caller, while a binding keeps its block and gets it back
// on a later call with the same range and mask.
s32 CCommonGLDriver::getProcessBuffer(u32 vertexStart, u32 vertexEnd, u32 componentMask, E_PROCESS_BUFFER_TYPE type,
                                      S3DVertexComponentArrays& arrays, IDriverBinding** binding, bool allowCreate)
{
    if (type == EPBT_SCRATCH) {
        // Scratch memory is only for vertices that have no other home: a binding with its own
        // buffer or a compile target is refused, while a null or foreign binding does not stand in
        // the way.
        SBinding* held = binding ? asGLBinding(*binding) : nullptr;
        if (held && (held->Buffer || held->CompileTarget))
            return PB_REFUSED;
        if (isEmptyRequest(vertexStart, vertexEnd, componentMask))
            return PB_EMPTY;
        const u32 stride = detail::getStrides(componentMask, arrays);
        void* block = vuz::allocProcessBuffer((vertexEnd - vertexStart) * stride);
        // With vertexStart 10 and stride 24 the base is block - 240, so vertex 10 lands on the
        // block's first byte. The caller must pass the same start and stride when releasing.
        detail::assignPointers(offsetAddress(block, vertexStart, stride, true), stride, componentMask, arrays);
        return PB_LAID_OUT;
    }
    if (type != EPBT_BINDING)
        return PB_EMPTY;

    if (!binding)
        return PB_REFUSED;
    // Creates the binding on first use and stores it in the caller's slot, so the layout made
    // below is found again next time.
    SBinding* held = asGLBinding(ensureBinding(binding));
    if (!held)
        return PB_REFUSED;

    if (held->CompileTarget) {
        // The compiled vertices live in the target's batch buffer; an own
        // copy would only go stale.
        releaseProcessBuffer(EPBT_BINDING, static_cast<IDriverBinding*>(held), 0, 0);
        const IBatchCompileTarget* target = static_cast<const IBatchCompileTarget*>(held->CompileTarget);
        const scene::CBatchBuffer* stored = target->getBatchBuffer(held->SegmentId);
        u32 first = 0;
        u32 end = 0;
        // The segment may not have been handed over yet.
        if (!stored || !target->getRange(held->SegmentId, held->SubRangeId, first, end))
            return PB_REFUSED;
        const S3DVertexComponentArrays& source =
            *static_cast<const S3DVertexComponentArrays*>(stored->getVertices());
        // Vertex vertexStart of the request is the draw's first batch vertex.
        const u32 mask = componentMask & stored->getVertexMask();
        // Moves a source pointer forward by first and back by vertexStart, each in strides. With
        // first 100, vertexStart 20 and stride 24 the pointer moves by 2400 - 480 = 1920 bytes, so
        // vertex 20 reads at 2400, which is batch vertex 100.
        auto point = [&](S3DVertexComponentArrays::SArray& to, const S3DVertexComponentArrays::SArray& from) {
            to.Type = from.Type;
            to.Stride = from.Stride;
            to.Pointer = offsetAddress(offsetAddress(from.Pointer, first, from.Stride, false), vertexStart,
                                       from.Stride, true);
        };
        // Components the batch does not store have dropped out of the mask, and their entries in
        // the caller's arrays stay as they were.
        if (mask & EVA_POSITION)
            point(arrays.Position, source.Position);
        if (mask & EVA_NORMAL)
            point(arrays.Normal, source.Normal);
        if (mask & EVA_COLOR0)
            point(arrays.Color0, source.Color0);
        for (u32 i = 0; i < VERTEX_TEXCOORD_SETS; ++i) {
            if (mask & (EVA_TEXCOORD0 << i)) {
                point(arrays.TexCoord[i], source.TexCoord[i]);
                // Scale and offset are needed to decode coordinates that are not floats, so they
                // travel with the pointer.
                arrays.TexCoord[i].Scale = source.TexCoord[i].Scale;
                arrays.TexCoord[i].Offset = source.TexCoord[i].Offset;
            }
        }
        return PB_COMPILED;
    }

    if (held->Buffer && held->VertexStart == vertexStart && held->VertexEnd == vertexEnd &&
        held->Mask == componentMask) {
        // A description already laid out for this buffer keeps its pointers.
        if (!(componentMask & EVA_POSITION) || arrays.Position.Stride != held->Stride) {
            const u32 stride = detail::getStrides(componentMask, arrays);
            // Buffer already holds the shifted base, so it goes in without a second shift.
            detail::assignPointers(held->Buffer, stride, componentMask, arrays);
        }
        return PB_LAID_OUT;
    }
    // The existing layout stays untouched here; it is dropped only when the caller allows a new
    // one.
    if (!allowCreate)
        return held->Buffer ? PB_MISMATCH : PB_REFUSED;

    // The old layout is of no use any more; keeping it would leak it.
    releaseProcessBuffer(EPBT_BINDING, static_cast<IDriverBinding*>(held), 0, 0);
    // Tested after the release, so an empty request with allowCreate also gives back the binding's
    // old block.
    if (isEmptyRequest(vertexStart, vertexEnd, componentMask))
        return PB_EMPTY;

    const u32 stride = detail::getStrides(componentMask, arrays);
    void* block = VuzAlloc(static_cast<std::size_t>(vertexEnd - vertexStart) * stride, EMH_DEFAULT);
    if (!block)
        return PB_REFUSED;
    // The shifted base is stored, not the block itself. VertexStart and Stride are what lead back
    // to the block, so these fields must change together.
    held->Buffer = offsetAddress(block, vertexStart, stride, true);
    held->VertexStart = vertexStart;
    held->VertexEnd = vertexEnd;
    held->Mask = componentMask;
    held->Stride = stride;
    detail::assignPointers(held->Buffer, stride, componentMask, arrays);
    return PB_LAID_OUT;
}

// The meaning of buffer depends on type: for scratch it is the shifted base, for a binding it is
// the IDriverBinding itself. Start and stride matter only for scratch, which is why binding
// callers pass zeros.
void CCommonGLDriver::releaseProcessBuffer(E_PROCESS_BUFFER_TYPE type, void* buffer, u32 vertexStart, u32 stride)
{
    if (!buffer)
        return;
    if (type == EPBT_SCRATCH) {
        vuz::releaseProcessBuffer(offsetAddress(buffer, vertexStart, stride, false));
        return;
    }
    if (type != EPBT_BINDING)
        return;
    // The void pointer is read back as IDriverBinding, so callers must convert to that type before
    // passing it, as getProcessBuffer does.
    SBinding* held = asGLBinding(static_cast<IDriverBinding*>(buffer));
    if (!held || !held->Buffer)
        return;
    // Undoes the shift of the allocation: with VertexStart 10 and Stride 24, 240 bytes are added
    // to reach the block's start.
    VuzFree(offsetAddress(held->Buffer, held->VertexStart, held->Stride, false));
    // A null Buffer makes a second release return early and keeps getProcessBuffer from matching
    // the old range.
    held->Buffer = nullptr;
    held->VertexStart = 0;
    held->VertexEnd = 0;
    held->Mask = 0;
    held->Stride = 0;
}

IDriverBinding* CCommonGLDriver::createBinding()
{
    return new SBinding(this);
}

IDriverBinding* CCommonGLDriver::ensureBinding(IDriverBinding** binding)
{
    if (!binding)
        return nullptr;
    if (!*binding)
        *binding = createBinding();
    return *binding;
}

CNullDriver::SHWBufferLink* CCommonGLDriver::createHardwareBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb || (mb->getHardwareMappingHint_Vertex() == scene::EHM_NEVER &&
                mb->getHardwareMappingHint_Index() == scene::EHM_NEVER))
        return nullptr;

    SHWBufferLink_opengl* link = new SHWBufferLink_opengl(mb);
    // Registered before the first update, so a failed update has to go through
    // deleteHardwareBuffer rather than a plain delete.
    HWBufferLinks.insert(mb, link);
    link->ChangedID_Vertex = mb->getChangedID_Vertex();
    link->ChangedID_Index = mb->getChangedID_Index();
    link->Mapped_Vertex = mb->getHardwareMappingHint_Vertex();
    link->Mapped_Index = mb->getHardwareMappingHint_Index();
    if (!updateHardwareBuffer(link)) {
        deleteHardwareBuffer(link);
        return nullptr;
    }
    return link;
}

bool CCommonGLDriver::updateHardwareBuffer(SHWBufferLink* baseLink)
{
    if (!baseLink)
        return false;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(baseLink);
    const scene::IMeshBuffer* mb = link->MeshBuffer;

    // A half is refreshed when its change id differs or it has no buffer name yet. The name test
    // matters for a new link, whose ids were just copied from the mesh buffer and therefore match.
    if (link->Mapped_Vertex != scene::EHM_NEVER &&
        (link->ChangedID_Vertex != mb->getChangedID_Vertex() || !link->VertexBufferName)) {
        link->ChangedID_Vertex = mb->getChangedID_Vertex();
        if (!updateVertexHardwareBuffer(link))
            return false;
    }
    if (link->Mapped_Index != scene::EHM_NEVER &&
        (link->ChangedID_Index != mb->getChangedID_Index() || !link->IndexBufferName)) {
        link->ChangedID_Index = mb->getChangedID_Index();
        return updateIndexHardwareBuffer(link);
    }
    return true;
}

bool CCommonGLDriver::updateVertexHardwareBuffer(SHWBufferLink_opengl* link)
{
    if (!link)
        return false;
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const E_VERTEX_TYPE vType = mb->getVertexType();
    const u32 count = mb->getVertexCount();

    S3DVertexComponentArrays arrays;
    if (vType == EVT_COMPONENT_ARRAYS) {
        arrays.assign(mb->getVertices(), vType);
    } else {
        void* colorArray = nullptr;
        // The conversion is needed here only for the position stride; the arrays are copied out
        // because ConversionArrays is shared with the draw path.
        const bool converted = convertVertexType(mb->getVertices(), 0, count, vType, colorArray);
        arrays = ConversionArrays;
        // Nothing is uploaded from the converted colours, so they go back now.
        if (colorArray)
            vuz::releaseProcessBuffer(colorArray);
        if (!converted)
            return false;
    }

    if (!link->VertexBufferName)
        return false;
    // The recorded size only grows: 100 vertices of stride 36 raise it to 3600, and a later 50
    // leave it there.
    const u32 size = count * arrays.Position.Stride;
    if (size > link->VertexBufferSize)
        link->VertexBufferSize = size;
    return glGetError() == GL_NO_ERROR;
}

bool CCommonGLDriver::updateIndexHardwareBuffer(SHWBufferLink_opengl* link)
{
    if (!link || !link->IndexBufferName)
        return false;
    const scene::IMeshBuffer* mb = link->MeshBuffer;
    const E_INDEX_TYPE iType = mb->getIndexType();
    const u32 indexSize = iType == EIT_32BIT ? IndexTypeSize[EIT_32BIT] : IndexTypeSize[EIT_16BIT];
    const u32 size = mb->getIndexCount() * indexSize;
    if (size > link->IndexBufferSize)
        link->IndexBufferSize = size;
    return glGetError() == GL_NO_ERROR;
}

void CCommonGLDriver::drawHardwareBuffer(SHWBufferLink* baseLink)
{
    if (!baseLink)
        return;
    updateHardwareBuffer(baseLink);
    baseLink->LastUsed = 0;
    const scene::IMeshBuffer* mb = baseLink->MeshBuffer;
    const void* indices = baseLink->Mapped_Index != scene::EHM_NEVER ? nullptr : mb->getIndices();
    // The bool as last argument selects the overload that does not try batchDraw, so a linked
    // buffer is drawn directly.
    drawVertexPrimitiveList(mb->getVertices(), indices, 0, mb->getVertexCount(), mb->getIndexCount() / 3,
                            mb->getVertexType(), mb->getPrimitiveType(), mb->getIndexType(),
                            baseLink->Mapped_Vertex != scene::EHM_NEVER);
}

void CCommonGLDriver::deleteHardwareBuffer(SHWBufferLink* baseLink)
{
    if (!baseLink)
        return;
    SHWBufferLink_opengl* link = static_cast<SHWBufferLink_opengl*>(baseLink);
    link->VertexBufferName = 0;
    link->IndexBufferName = 0;
    CNullDriver::deleteHardwareBuffer(link);
}

} // namespace video
} // namespace vuz
