/*
 * Collects 2D quads and other indexed triangle draws in one shared batch and sends them to GL
 * together, or records them into a compile target. The image and rectangle calls set texture and
 * alpha on CurrentMaterial, then pass through draw2DRectangle and drawQuads. batchDraw appends
 * geometry, and flush empties the batch before a change of material or vertex layout, since its
 * contents belong to the old state. beginCompile and beginScene2D save driver state in members
 * that endCompile and endScene2D restore, so the calls must come in pairs.
 */
#include "video/CCommonGLDriver.h"

#include "core/os.h"
#include "video/CBatchBuffer.h"
#include "video/CProcessBufferHeap.h"
#include "video/GLCallCounter.h"
#include "video/ITexture.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace vuz {
namespace video {

namespace {

// 65535 vertices of the largest batch vertex (44 bytes).
const u32 MAX_BATCH_VERTEX_BYTES = 2883540;

// One vertex of the 2D quad: position, texture coordinates, colour.
struct SQuadVertex
{
    // The members are four bytes wide, so position starts at offset 0, texture coordinates at 12
    // and colour at 20, with a stride of 24. drawQuads takes these from offsetof and sizeof, so a
    // member can move without changes there.
    f32 X, Y, Z;
    f32 U, V;
    u32 Color;
};

// Corner numbers follow the vertex order in drawQuads: 0 lower right, 1 upper right, 2 lower left,
// 3 upper left. The two triangles share the diagonal from upper left to lower right and have the
// same winding; reordering either table alone would break the quad.
const u16 QuadIndices[6] = {2, 3, 0, 0, 3, 1};

// A quad faces the viewer. A lit material (a 2D draw outside a 2D scene, or
// after a 3D material was set) asks for normals: it finds these instead of
// none, the same (0, 0, 1) GL would be given, and nothing to log per quad.
const f32 QuadNormals[4][3] = {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}};

} // namespace

// Empties the batch either into the compile target or to GL. An empty batch returns at once, so
// callers can flush before any state change without checking first.
void CCommonGLDriver::flush()
{
    scene::CBatchBuffer* batch = Batch.Buffer;
    if (batch->getIndexCount() == 0)
        return;
    if (CompileTarget) {
        // The target keeps its own copy of the segment; GL sees nothing.
        if (CompileTarget->hasData(CompileSegmentId)) {
            scene::CBatchBuffer* copy = new scene::CBatchBuffer(batch);
            // The copy starts with our reference, which the drop gives up, so from here on the
            // target alone decides how long the segment lives.
            CompileTarget->setBatchBuffer(CompileSegmentId, copy);
            copy->drop();
            // The stored segment is finished. With -1 here, the next batchDraw opens a new one
            // instead of adding ranges to a segment that already has its buffer.
            CompileSegmentId = -1;
        }
        batch->clear();
        return;
    }
    Flushing = true;
    // The batch itself must take the direct path.
    const bool batching = getOption(OPTION_BATCH_2D);
    // With the option still on, batchDraw would take the batch as one more draw to append to
    // itself. The option is put back after the draw, so callers see no change.
    if (batching)
        CNullDriver::setOption(OPTION_BATCH_2D, false);
    drawMeshBuffer(batch);
    batch->clear();
    if (batching)
        CNullDriver::setOption(OPTION_BATCH_2D, true);
    Flushing = false;
}

// Switches the batch to another vertex layout. An unchanged mask costs nothing and keeps the
// pending vertices; a changed one ends the current batch, so alternating between layouts means a
// flush at each switch.
void CCommonGLDriver::commitBatchMask(u32 mask)
{
    scene::CBatchBuffer* batch = Batch.Buffer;
    if (mask == batch->getVertexMask())
        return;
    // Pending vertices were laid out for the old mask.
    flush();
    batch->commitMaterialChanges(mask);
}

// Gives the batch new vertex and index storage, each sized in bytes; a size of zero allocates
// nothing for that half.
void CCommonGLDriver::allocateDynamicBatch(u32 vertexBytes, u32 indexBytes)
{
    // A second beginScene without endScene must not strand the first storage.
    if (DynamicVertexStorage || DynamicIndexStorage)
        releaseDynamicBatch();
    if (vertexBytes) {
        // The cap keeps the storage within 65535 vertices of 44 bytes, 65535 * 44 = 2883540, which
        // matches the reach of 16-bit indices.
        const u32 bytes = std::min(vertexBytes, MAX_BATCH_VERTEX_BYTES);
        DynamicVertexStorage = vuz::allocProcessBuffer(bytes);
        // A failed allocation is reported to the batch as capacity 0. batchDraw then finds no room
        // and refuses the draw instead of writing through a null pointer.
        Batch.Buffer->setVertexBuffer(DynamicVertexStorage, DynamicVertexStorage ? bytes : 0, false, false);
    }
    if (indexBytes) {
        DynamicIndexStorage = vuz::allocProcessBuffer(indexBytes);
        Batch.Buffer->setIndexBuffer(DynamicIndexStorage, DynamicIndexStorage ? indexBytes : 0, false, false);
    }
}

void CCommonGLDriver::releaseDynamicBatch(u32* vertexCapacity, u32* indexCapacity)
{
    scene::CBatchBuffer* batch = Batch.Buffer;
    // The capacities must be read before the buffers are detached below. beginCompile keeps them
    // so that endCompile can allocate storage of the same size again.
    if (vertexCapacity)
        *vertexCapacity = batch->getVertexCapacity();
    // Indices take two bytes each, so an odd byte count is rounded down: 101 becomes 100, or 50
    // indices.
    if (indexCapacity)
        *indexCapacity = batch->getIndexCapacity() & ~1u;
    // The batch lets go of its pointers before the memory is released, so it never refers to
    // storage that has been given back. Pending geometry is not drawn here; beginCompile and
    // endCompile flush first.
    batch->setVertexBuffer(nullptr, 0, false, false);
    batch->setIndexBuffer(nullptr, 0, false, false);
    // Last taken, first given back, so the heap's top comes right back.
    vuz::releaseProcessBuffer(DynamicIndexStorage);
    vuz::releaseProcessBuffer(DynamicVertexStorage);
    DynamicIndexStorage = nullptr;
    DynamicVertexStorage = nullptr;
}

// Returns true when the draw has been dealt with, whether appended or dropped, and false when the
// caller has to draw it directly.
bool CCommonGLDriver::batchDraw(const void* vertices, const void* indexList, u32 vertexStart, u32 vertexEnd,
                                u32 primitiveCount, E_VERTEX_TYPE vType, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType,
                                IDriverBinding** binding)
{
    if (!getOption(OPTION_BATCH_2D))
        return false;
    scene::CBatchBuffer* batch = Batch.Buffer;
    const u32 count = vertexEnd > vertexStart ? vertexEnd - vertexStart : 0;

    // The batch is a triangle list: only indexed triangles, strips and fans
    // can be turned into one; anything else would vanish from it.
    bool batchable = vertices && indexList && count > 0 && primitiveCount > 0 && iType == EIT_16BIT &&
                     (pType == EPT_TRIANGLES || pType == EPT_TRIANGLE_STRIP || pType == EPT_TRIANGLE_FAN) &&
                     vType <= EVT_COMPONENT_ARRAYS;
    if (batchable) {
        // This must come before any size check: the stride depends on the mask, and a change of
        // mask flushes the batch. The flush can therefore happen even if the draw is then refused.
        commitBatchMask(getMaterialVertexMask(CurrentMaterial) | EVA_POSITION);
        const u32 stride = batch->getStride();
        const u32 vertexCapacity = batch->getVertexCapacity();
        // The tighter of the two limits applies. With 48000 bytes and a stride of 24 the storage
        // holds 2000 vertices, so a draw of 1999 passes the strict comparison below and one of
        // 2000 does not.
        const u32 segmentLimit = std::min(MaxBatchSegmentSize, vertexCapacity / stride);
        // Each primitive becomes a separate triangle with three indices, also for strips and fans.
        // A strip of two triangles has four source indices but needs six slots.
        const u32 indexSlots = batch->getIndexCapacity() / 2;
        // A draw larger than the whole storage would not fit even an empty batch.
        batchable = count < segmentLimit && count * stride <= vertexCapacity && 3 * primitiveCount <= indexSlots;
    }
    if (!batchable) {
        // A compile records batched draws only; the rest is dropped.
        if (CompileTarget)
            return true;
        // Keep the unbatched draw after the batched ones.
        if (!getOption(OPTION_SOLID_PASS))
            flush();
        // With OPTION_SOLID_PASS set, the pending batch stays as it is and the direct draw goes
        // ahead of it.
        return false;
    }

    const u32 stride = batch->getStride();
    const u32 used = batch->getUsedVertexBytes();
    const u32 freeBytes = batch->getVertexCapacity() - used;
    const u32 freeSlots = batch->getIndexCapacity() / 2 - batch->getIndexCount();
    // Flushes when the draw fits the storage but not what is left of it. The middle test keeps the
    // batch within 65535 vertices: with 65530 pending, a quad of 4 still fits, while 6 more would
    // make 65536 and force a flush.
    if (count * stride > freeBytes || used + count * stride > 65535 * stride || 3 * primitiveCount > freeSlots)
        flush();

    void* colorArray = nullptr;
    S3DVertexComponentArrays arrays;
    if (vType == EVT_COMPONENT_ARRAYS) {
        arrays = *static_cast<const S3DVertexComponentArrays*>(vertices);
    } else {
        // A failed conversion drops the draw. It still returns true, so the caller does not try to
        // draw the same vertices directly.
        if (!convertVertexType(vertices, vertexStart, vertexEnd, vType, colorArray)) {
            vuz::releaseProcessBuffer(colorArray);
            return true;
        }
        arrays = ConversionArrays;
    }
    // The segment is opened only now because either flush above may have closed the previous one
    // and reset the id to -1. Opening it earlier could leave this draw without a segment.
    if (CompileTarget && CompileSegmentId == -1)
        CompileSegmentId = CompileTarget->beginSegment();
    const u32 firstIndex = batch->append(static_cast<const u16*>(indexList), vertexStart, primitiveCount, pType);
    const u32 firstVertex = batch->append(arrays, vertexStart, vertexEnd);
    // The colour array may be a source for the append above, so it must outlive it. For component
    // arrays nothing was converted and the pointer is still null.
    vuz::releaseProcessBuffer(colorArray);
    if (CompileTarget) {
        // The range ends are one past the last element. A quad appended at vertex 8 and index 12
        // is recorded as vertices 8 to 12 and indices 12 to 18.
        CompileSubRangeId = CompileTarget->addRange(CompileSegmentId, firstVertex, firstVertex + count, firstIndex,
                                                    firstIndex + 3 * primitiveCount);
        if (binding) {
            IDriverBinding* made = ensureBinding(binding);
            // The driver type is checked before the static cast, since only a binding of this
            // driver is an SBinding. The binding then remembers where in the compile target its
            // geometry went.
            if (made && made->getDriverType() == EDT_COMMON_GL) {
                SBinding* held = static_cast<SBinding*>(made);
                held->CompileTarget = CompileTarget;
                held->SegmentId = CompileSegmentId;
                held->SubRangeId = CompileSubRangeId;
            }
        }
    }
    return true;
}

void CCommonGLDriver::beginCompile(ICompileData* data)
{
    // A null pointer also ends up in the warning branch, because dynamic_cast of null gives null.
    const SBatchCompileData* batchData = dynamic_cast<const SBatchCompileData*>(data);
    if (!batchData) {
        os::Printer::log("beginCompile: the compile data holds no batch compile target", ELL_WARNING);
        return;
    }
    beginCompile(*batchData);
}

void CCommonGLDriver::beginCompile(const SBatchCompileData& data)
{
    // Nested compiles would lose the saved state; a null target compiles nothing.
    if (CompileTarget || !data.Target)
        return;
    // Must run before CompileTarget is set, so that draws already pending go to GL and not into
    // the new target.
    flush();
    SavedCompileBatchOption = getOption(OPTION_BATCH_2D);
    CNullDriver::setOption(OPTION_BATCH_2D, true);
    CompileTarget = data.Target;
    CompileSegmentId = -1;
    CompileSubRangeId = -1;
    // Stores the present capacities in the saved members, then swaps the storage for one of the
    // size the compile asks for.
    releaseDynamicBatch(&SavedDynamicVertexBytes, &SavedDynamicIndexBytes);
    allocateDynamicBatch(data.VertexBytes, data.IndexBytes);
    SavedSegmentSize = MaxBatchSegmentSize;
    // Only an upper bound: batchDraw takes the smaller of this and capacity divided by stride. For
    // 48000 bytes this gives 4000, but with a stride of 24 the real limit is 2000.
    MaxBatchSegmentSize = Batch.Buffer->getVertexCapacity() / 12;
}

void CCommonGLDriver::endCompile()
{
    // Without a compile there is no saved state to restore.
    if (!CompileTarget)
        return;
    // CompileTarget must still be set here, so that the last open segment is stored in the target.
    // Cleared first, the leftover geometry would be drawn by GL instead.
    flush();
    CompileTarget = nullptr;
    CompileSegmentId = -1;
    CompileSubRangeId = -1;
    releaseDynamicBatch();
    allocateDynamicBatch(SavedDynamicVertexBytes, SavedDynamicIndexBytes);
    MaxBatchSegmentSize = SavedSegmentSize;
    CNullDriver::setOption(OPTION_BATCH_2D, SavedCompileBatchOption);
}

bool CCommonGLDriver::beginScene2D()
{
    // Draws pending from before the scene need the old transforms and material, so they go out
    // before either changes.
    flush();
    SavedBatchOption = getOption(OPTION_BATCH_2D);
    if (!SavedBatchOption)
        CNullDriver::setOption(OPTION_BATCH_2D, true);
    // There is one set of saved values, so 2D scenes cannot be nested. World, view and projection
    // are restored by endScene2D; the texture transforms set to identity below are not.
    Saved2DProjection = getTransform(ETS_PROJECTION);
    Saved2DWorld = getTransform(ETS_WORLD);
    Saved2DView = getTransform(ETS_VIEW);
    const core::matrix4 identity;
    setTransform(ETS_VIEW, identity);
    setTransform(ETS_WORLD, identity);
    setTransform(ETS_TEXTURE_0, identity);
    setTransform(ETS_TEXTURE_1, identity);
    RenderMode = ERM_2D;

    SMaterial material;
    material.setFlag(EMF_ZBUFFER, false);
    material.setFlag(EMF_LIGHTING, false);
    material.setFlag(EMF_BACK_FACE_CULLING, false);
    set2DMaterial(material);
    setBasicRenderStates(material, LastMaterial, true);

    const core::dimension2d<s32>& size = getCurrentRenderTargetSize();
    const f32 w = static_cast<f32>(size.Width);
    const f32 h = static_cast<f32>(size.Height);
    core::matrix4 projection;
    for (u32 i = 0; i < 16; ++i)
        projection[i] = 0.0f;
    // Maps pixels to clip space with the origin at the upper left; the negative Y scale turns the
    // axis downwards. For a width of 480, x = 0 lands at -1 + 0.0015625 and x = 240 at 0.0015625,
    // a shift of 0.375 pixel. Quads have z = 0, which ends up at depth 0.5.
    projection[0] = 2.0f / w;
    projection[5] = -2.0f / h;
    projection[10] = 0.5f;
    // Pixel centres: the quads' integer edges fall between pixels.
    projection[12] = -1.0f + 0.75f / w;
    projection[13] = 1.0f - 0.75f / h;
    projection[14] = 0.5f;
    projection[15] = 1.0f;
    setTransform(ETS_PROJECTION, projection);
    return true;
}

bool CCommonGLDriver::endScene2D()
{
    // The last quads must be drawn while the 2D projection and render mode are still in force.
    flush();
    if (!SavedBatchOption)
        CNullDriver::setOption(OPTION_BATCH_2D, false);
    RenderMode = ERM_3D;
    ResetRenderStates = true;
    setTransform(ETS_WORLD, Saved2DWorld);
    setTransform(ETS_VIEW, Saved2DView);
    setTransform(ETS_PROJECTION, Saved2DProjection);
    return true;
}

// Changes the caller's material in place: if any depth, lighting or culling flag is set, all four
// are cleared and the type is chosen again from the alpha flags. A material with none of them
// keeps its type.
void CCommonGLDriver::set2DMaterial(SMaterial& material)
{
    const u32 threeDFlags = EMF_LIGHTING | EMF_ZBUFFER | EMF_ZWRITE_ENABLE | EMF_BACK_FACE_CULLING;
    if (material.getFlags() & threeDFlags) {
        const bool alpha = material.getFlag(EMF_2D_USE_VERTEX_ALPHA) || material.getFlag(EMF_2D_USE_TEXTURE_ALPHA);
        material.setMaterialType(alpha ? EMT_2D_ALPHA : EMT_SOLID);
        material.setFlag(EMF_ZBUFFER, false);
        material.setFlag(EMF_ZWRITE_ENABLE, false);
        material.setFlag(EMF_LIGHTING, false);
        material.setFlag(EMF_BACK_FACE_CULLING, false);
    }
    // Both keys are refreshed before the comparison, so that neither side is compared with a key
    // from before its last change. Equal materials return early and the batch goes on growing.
    material.refreshSortKey();
    CurrentMaterial.refreshSortKey();
    if (material.equalsForBatch(CurrentMaterial))
        return;
    flush();
    setCurrentMaterial(material);
}

void CCommonGLDriver::set2DTexture(const ITexture* texture, bool useAlphaChannel)
{
    // Repeated draws with the same texture and alpha setting stop here, which lets them share one
    // batch.
    if (texture == CurrentMaterial.getTexture(0) &&
        useAlphaChannel == CurrentMaterial.getFlag(EMF_2D_USE_TEXTURE_ALPHA))
        return;
    if (getOption(OPTION_BATCH_2D))
        flush();
    // Either alpha source is enough for blending. Turning texture alpha off while vertex alpha is
    // on still gives EMT_2D_ALPHA; set2DUseVertexAlpha applies the same rule from the other side.
    const bool alpha = useAlphaChannel || CurrentMaterial.getFlag(EMF_2D_USE_VERTEX_ALPHA);
    CurrentMaterial.setMaterialType(alpha ? EMT_2D_ALPHA : EMT_SOLID);
    CurrentMaterial.setFlag(EMF_2D_USE_TEXTURE_ALPHA, useAlphaChannel);
    CurrentMaterial.setTexture(0, const_cast<ITexture*>(texture));
    commitBatchMask(getMaterialVertexMask(CurrentMaterial) | EVA_POSITION);
}

void CCommonGLDriver::set2DUseVertexAlpha(bool use)
{
    if (use == CurrentMaterial.getFlag(EMF_2D_USE_VERTEX_ALPHA))
        return;
    // The pending quads were meant for the old alpha setting, so they leave before CurrentMaterial
    // is touched.
    if (getOption(OPTION_BATCH_2D))
        flush();
    const bool alpha = use || CurrentMaterial.getFlag(EMF_2D_USE_TEXTURE_ALPHA);
    CurrentMaterial.setMaterialType(alpha ? EMT_2D_ALPHA : EMT_SOLID);
    CurrentMaterial.setFlag(EMF_2D_USE_VERTEX_ALPHA, use);
    commitBatchMask(getMaterialVertexMask(CurrentMaterial) | EVA_POSITION);
}

// Draws one quad with a colour for each corner. The colors array must hold four entries in the
// order upper left, lower left, lower right, upper right, which differs from the vertex order
// below.
void CCommonGLDriver::drawQuads(const core::rect<s32>& destRect, const core::rect<f32>& textureRect,
                                const SColor* colors)
{
    const f32 left = static_cast<f32>(destRect.UpperLeftCorner.X);
    const f32 top = static_cast<f32>(destRect.UpperLeftCorner.Y);
    const f32 right = static_cast<f32>(destRect.LowerRightCorner.X);
    const f32 bottom = static_cast<f32>(destRect.LowerRightCorner.Y);
    const f32 u0 = textureRect.UpperLeftCorner.X, v0 = textureRect.UpperLeftCorner.Y;
    const f32 u1 = textureRect.LowerRightCorner.X, v1 = textureRect.LowerRightCorner.Y;
    const SQuadVertex quad[4] = {
        {right, bottom, 0.0f, u1, v1, colors[2].color},
        {right, top, 0.0f, u1, v0, colors[3].color},
        {left, bottom, 0.0f, u0, v1, colors[1].color},
        {left, top, 0.0f, u0, v0, colors[0].color},
    };
    S3DVertexComponentArrays arrays;
    // The arrays point into the local quad, so the vertices have to be drawn or copied before this
    // method returns.
    u8* base = const_cast<u8*>(reinterpret_cast<const u8*>(quad));
    arrays.Position.Type = ECT_FLOAT;
    arrays.Position.Pointer = base + offsetof(SQuadVertex, X);
    arrays.Position.Stride = sizeof(SQuadVertex);
    arrays.Normal.Type = ECT_FLOAT;
    arrays.Normal.Pointer = const_cast<u8*>(reinterpret_cast<const u8*>(QuadNormals));
    arrays.Normal.Stride = sizeof(QuadNormals[0]);
    arrays.TexCoord[0].Type = ECT_FLOAT;
    arrays.TexCoord[0].Pointer = base + offsetof(SQuadVertex, U);
    arrays.TexCoord[0].Stride = sizeof(SQuadVertex);
    arrays.TexCoord[0].Scale = core::vector3df(1.0f, 1.0f, 1.0f);
    arrays.Color0.Type = ECT_UNSIGNED_BYTE;
    arrays.Color0.Pointer = base + offsetof(SQuadVertex, Color);
    arrays.Color0.Stride = sizeof(SQuadVertex);
    arrays.PositionScale = core::vector3df(1.0f, 1.0f, 1.0f);
    drawVertexPrimitiveList(&arrays, QuadIndices, 0, 4, 2, EVT_COMPONENT_ARRAYS, EPT_TRIANGLES, EIT_16BIT,
                            static_cast<IDriverBinding**>(nullptr));
}

// The other rectangle and image calls end here. It draws with whatever texture is current, so they
// set the texture first; null colors mean opaque white.
void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& destRect, const core::rect<s32>& sourceRect,
                                      const SColor* colors, const core::rect<s32>* clipRect)
{
    const SColor white[4] = {SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF), SColor(0xFFFFFFFF)};
    if (!colors)
        colors = white;
    core::rect<s32> dest(destRect);
    const ITexture* texture = CurrentMaterial.getTexture(0);
    if (texture) {
        const core::dimension2d<s32>& size = texture->getOriginalSize();
        // A texture without pixels maps everything to its origin.
        const f32 w = size.Width ? static_cast<f32>(size.Width) : 0.0f;
        const f32 h = size.Height ? static_cast<f32>(size.Height) : 0.0f;
        auto ratio = [](s32 value, f32 extent) { return extent != 0.0f ? static_cast<f32>(value) / extent : 0.0f; };
        // Source pixels are divided by the original texture size: 32 to 64 on a texture 128 wide
        // becomes 0.25 to 0.5.
        core::rect<f32> texRect(ratio(sourceRect.UpperLeftCorner.X, w), ratio(sourceRect.UpperLeftCorner.Y, h),
                                ratio(sourceRect.LowerRightCorner.X, w), ratio(sourceRect.LowerRightCorner.Y, h));
        // Render targets are sampled upside down, so V is mirrored: 0 becomes 1 and 0.25 becomes
        // 0.75. This comes before clipping, so that clip adjusts the coordinates actually used.
        if (texture->isRenderTarget()) {
            texRect.UpperLeftCorner.Y = 1.0f - texRect.UpperLeftCorner.Y;
            texRect.LowerRightCorner.Y = 1.0f - texRect.LowerRightCorner.Y;
        }
        if (clipRect && !clip(dest, texRect, *clipRect, nullptr))
            return;
        drawQuads(dest, texRect, colors);
        return;
    }
    if (clipRect) {
        dest.LowerRightCorner.X = std::min(dest.LowerRightCorner.X, clipRect->LowerRightCorner.X);
        dest.LowerRightCorner.Y = std::min(dest.LowerRightCorner.Y, clipRect->LowerRightCorner.Y);
        dest.UpperLeftCorner.X = std::max(dest.UpperLeftCorner.X, clipRect->UpperLeftCorner.X);
        dest.UpperLeftCorner.Y = std::max(dest.UpperLeftCorner.Y, clipRect->UpperLeftCorner.Y);
        // Keeps a rectangle outside the clip area from turning inside out. With X from 10 to 20
        // and a clip from 30 to 40, the right edge stays 20 and the left becomes 30; this line
        // pulls it back to 20, leaving zero width.
        dest.UpperLeftCorner.X = std::min(dest.UpperLeftCorner.X, dest.LowerRightCorner.X);
        dest.UpperLeftCorner.Y = std::min(dest.UpperLeftCorner.Y, dest.LowerRightCorner.Y);
    }
    drawQuads(dest, core::rect<f32>(0.0f, 0.0f, 0.0f, 0.0f), colors);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& position,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, SColor color,
                                  bool useAlphaChannel)
{
    set2DTexture(texture, useAlphaChannel);
    // A source rectangle with swapped corners gives a mirrored image: the destination keeps a
    // positive size while the texture coordinates run backwards.
    const s32 width = std::abs(sourceRect.getWidth());
    const s32 height = std::abs(sourceRect.getHeight());
    const core::rect<s32> dest(position.X, position.Y, position.X + width, position.Y + height);
    const SColor colors[4] = {color, color, color, color};
    draw2DRectangle(dest, sourceRect, colors, clipRect);
}

void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::rect<s32>& destRect,
                                  const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect,
                                  const SColor* colors, bool useAlphaChannel)
{
    // Leaves before set2DTexture, so a null texture draws nothing and the current material and
    // batch stay as they were.
    if (!texture)
        return;
    set2DTexture(texture, useAlphaChannel);
    draw2DRectangle(destRect, sourceRect, colors, clipRect);
}

// Draws a row of rectangles from one texture, as for the glyphs of a text, each starting where the
// previous one ended.
void CCommonGLDriver::draw2DImage(const ITexture* texture, const core::position2d<s32>& position,
                                  const core::array<core::rect<s32>>& sourceRects, const core::array<s32>& indices,
                                  const core::rect<s32>* clipRect, SColor color, bool useAlphaChannel)
{
    if (!texture)
        return;
    set2DTexture(texture, useAlphaChannel);
    const SColor colors[4] = {color, color, color, color};
    s32 x = position.X;
    for (u32 i = 0; i < indices.size(); ++i) {
        // An index outside the rectangles would read past them.
        if (indices[i] < 0 || static_cast<u32>(indices[i]) >= sourceRects.size())
            continue;
        const core::rect<s32>& source = sourceRects[static_cast<u32>(indices[i])];
        // An inverted rectangle ends the whole row, while a bad index above skips just that entry
        // without moving x.
        if (source.LowerRightCorner.X < source.UpperLeftCorner.X ||
            source.LowerRightCorner.Y < source.UpperLeftCorner.Y)
            break;
        const core::rect<s32> dest(x, position.Y, x + source.getWidth(), position.Y + source.getHeight());
        draw2DRectangle(dest, source, colors, clipRect);
        // With x at 100 and widths of 10 and 12, the second image starts at 110 and x ends at 122.
        // The step is taken even when the image was clipped away.
        x = dest.LowerRightCorner.X;
    }
}

void CCommonGLDriver::draw2DRectangle(SColor color, const core::rect<s32>& rect, const core::rect<s32>* clipRect)
{
    // Without a texture draw2DRectangle takes its plain colour branch, so the empty source
    // rectangle passed below is not used.
    set2DTexture(nullptr, false);
    const SColor colors[4] = {color, color, color, color};
    draw2DRectangle(rect, core::rect<s32>(0, 0, 0, 0), colors, clipRect);
}

void CCommonGLDriver::draw2DRectangle(const core::rect<s32>& rect, SColor c0, SColor c1, SColor c2, SColor c3,
                                      const core::rect<s32>* clipRect)
{
    set2DTexture(nullptr, false);
    // Upper-left, lower-left, lower-right, upper-right.
    const SColor colors[4] = {c0, c1, c3, c2};
    draw2DRectangle(rect, core::rect<s32>(0, 0, 0, 0), colors, clipRect);
}

// Goes straight to GL, because the batch holds triangles only. Render states and matrices
// therefore have to be applied here by hand before the draw.
void CCommonGLDriver::draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end, SColor color)
{
    set2DTexture(nullptr, false);
    setRenderStates2DMode();
    applyMatricesChanges(false);
    setupArrayEnables(EVA_POSITION);
    // Only the position array is enabled, so both ends of the line take this current colour.
    glColor4ub(static_cast<GLubyte>(color.getRed()), static_cast<GLubyte>(color.getGreen()),
               static_cast<GLubyte>(color.getBlue()), static_cast<GLubyte>(color.getAlpha()));
    const GLfloat points[6] = {static_cast<GLfloat>(start.X), static_cast<GLfloat>(start.Y), 0.0f,
                               static_cast<GLfloat>(end.X),   static_cast<GLfloat>(end.Y),   0.0f};
    glVertexPointer(3, GL_FLOAT, 0, points);
    glDrawArrays(GL_LINES, 0, 2);
    ++glCallCounter().draws;
}

} // namespace video
} // namespace vuz
