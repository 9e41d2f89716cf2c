/*
 * Turns draw requests into GL ES 1 calls. A request is first offered to batchDraw; if that
 * declines, the direct overload brings the vertices into component arrays, applies render states,
 * generates sphere map coordinates in software where needed, and then sets up arrays, draws and
 * cleans up in that order. ConversionArrays is a shared work area that several of these steps
 * overwrite, so results are copied out of it. EnabledClientArrays remembers which arrays GL has
 * switched on, so that only differences are sent. Temporary colours and coordinates come from the
 * process heap and go back in reverse order.
 */
#include "video/CCommonGLDriver.h"

#include "core/os.h"
#include "scene/meshes/IMeshBuffer.h"
#include "video/CProcessBufferHeap.h"
#include "video/GLCallCounter.h"
#include "video/SphereMapTexCoords.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace vuz {
namespace video {

namespace {

// Indexed by component type; entries 4 to 6 all give GL_FLOAT, and glComponentType gives the same
// for values past the end.
const GLenum VertexComponentTypeMap[] = {GL_BYTE, GL_UNSIGNED_BYTE, GL_SHORT, GL_UNSIGNED_SHORT,
                                         GL_FLOAT, GL_FLOAT,         GL_FLOAT};
// Entry 0 is for 16-bit and entry 1 for 32-bit indices, the same order in which IndexTypeSize is
// read below.
const GLenum IndexTypeMap[] = {GL_UNSIGNED_SHORT, GL_UNSIGNED_INT};

GLenum glComponentType(u32 type)
{
    return type < 7 ? VertexComponentTypeMap[type] : GL_FLOAT;
}

// Decides who needs a decode matrix: setupArrays pushes one for types that fail this test and
// unsetupArrays pops by the same test, so both must keep using it.
bool isFloat(u32 type)
{
    return type >= ECT_RESERVED_4;
}

// Bytes 24 to 27 of the fixed vertex layouts.
const u32 VERTEX_COLOR_OFFSET = 24;

// Counts each call, redundant or not, so callers compare with EnabledClientArrays first.
void setClientState(GLenum array, bool enable)
{
    if (enable)
        glEnableClientState(array);
    else
        glDisableClientState(array);
    ++glCallCounter().clientStateToggles;
}

void drawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    glDrawElements(mode, count, type, indices);
    ++glCallCounter().draws;
}

void drawArrays(GLenum mode, GLint first, GLsizei count)
{
    glDrawArrays(mode, first, count);
    ++glCallCounter().draws;
}

// Copies bytes instead of casting the pointer, so the index list needs no particular alignment.
// 16-bit values are widened to u32.
u32 readIndex(const void* indices, E_INDEX_TYPE type, u32 i)
{
    if (type == EIT_32BIT) {
        u32 value;
        std::memcpy(&value, static_cast<const u8*>(indices) + i * 4, 4);
        return value;
    }
    u16 value;
    std::memcpy(&value, static_cast<const u8*>(indices) + i * 2, 2);
    return value;
}

// Where primitive k of a list starts: k times this many indices (vertices
// for points); 0 for the kinds that cannot be cut into pieces.
u32 primitiveStride(E_PRIMITIVE_TYPE pType)
{
    switch (pType) {
    case EPT_POINTS:
    case EPT_POINT_SPRITES:
    // Neighbours in a strip share indices, so the next primitive starts just one index later.
    case EPT_LINE_STRIP:
    case EPT_TRIANGLE_STRIP:
        return 1;
    case EPT_LINES:
    // Quad k of a strip uses indices 2k to 2k + 3 and shares its last two with the next quad.
    case EPT_QUAD_STRIP:
        return 2;
    case EPT_TRIANGLES:
        return 3;
    case EPT_QUADS:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// Entry for ordinary draws. When batchDraw returns true it has dealt with the request and nothing
// more may be drawn; otherwise the vertices are drawn at once from client memory.
void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
                                              u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
                                              E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType, IDriverBinding** binding)
{
    if (batchDraw(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, iType, binding))
        return;
    drawVertexPrimitiveList(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType, iType, false);
}

void CCommonGLDriver::drawVertexPrimitiveList(const void* vertices, const void* indexList, u32 vertexStart,
                                              u32 vertexEnd, u32 primitiveCount, E_VERTEX_TYPE vType,
                                              E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType, bool isHardwareBuffer)
{
    // Comes before the early returns, so matrix changes are applied even when the draw itself is
    // dropped.
    applyMatricesChanges(ResetRenderStates);

    if (vertexStart == vertexEnd || primitiveCount == 0)
        return;
    // Lists whose primitives follow one another are drawn in pieces; a fan,
    // a loop or a polygon hangs on its first index and cannot be cut.
    if (primitiveStride(pType) == 0 && !checkPrimitiveCount(primitiveCount))
        return;
    // GL ES 1 reads 32-bit indices only with the extension; without it GL
    // would reject the draw.
    if (iType == EIT_32BIT && !ElementIndexUint) {
        os::Printer::log("Could not draw: 32-bit indices need GL_OES_element_index_uint.", ELL_ERROR);
        return;
    }
    CNullDriver::drawVertexPrimitiveList(vertices, indexList, vertexStart, vertexEnd, primitiveCount, vType, pType,
                                         iType, nullptr);

    void* colorArray = nullptr;
    S3DVertexComponentArrays arrays;
    if (vType == EVT_COMPONENT_ARRAYS) {
        if (!vertices)
            return;
        // A copy, so the texture coordinates generated below replace pointers here and not in the
        // caller's description.
        arrays = *static_cast<const S3DVertexComponentArrays*>(vertices);
    } else {
        if (!vertices || vType > EVT_TANGENTS)
            return;
        if (!convertVertexType(vertices, vertexStart, vertexEnd, vType, colorArray))
            return;
        // Taken out of the shared member at once, because setupArrays may write to
        // ConversionArrays again while this draw still needs the values.
        arrays = ConversionArrays;
    }

    if (RenderMode == ERM_2D)
        setRenderStates2DMode();
    else
        setRenderStates3DMode();

    // The material decides which components are used, but a position is needed in every case.
    u32 mask = getMaterialVertexMask(CurrentMaterial) | EVA_POSITION;
    // Clears bit 1 and bits 4 to 7. The shift below turns bits 4 to 7 into texture units, so
    // points never reach software texgen.
    if (pType == EPT_POINTS || pType == EPT_POINT_SPRITES)
        mask &= ~0xf2u;

    void* texGenBuffers[4] = {nullptr, nullptr, nullptr, nullptr};
    // Bit n of the result stands for unit n. A mask of 0x31 shifts to 3, and with a TexGenMask of
    // 2 only unit 1 is left.
    const u32 texGenUnits = (mask >> 4) & TexGenMask;
    if (texGenUnits) {
        if (isHardwareBuffer) {
            os::Printer::log("CCommonGLDriver::drawVertexPrimitiveList", "software texgen from VBO not supported",
                             ELL_WARNING);
        } else {
            ConversionArrays = arrays;
            softTexGen(texGenUnits, texGenBuffers, ConversionArrays, vertexStart, vertexEnd);
            arrays = ConversionArrays;
        }
    }

    bool textureMatrixModeEntered = false;
    // The returned mask can be smaller than the one asked for, since missing components are
    // dropped. unsetupArrays must get this one, or it would pop matrices that were never pushed.
    const u32 enabled = setupArrays(mask, arrays, isHardwareBuffer, &textureMatrixModeEntered);
    drawPrimitives(indexList, primitiveCount, pType, iType);
    unsetupArrays(enabled, arrays, textureMatrixModeEntered);

    // The heap is a stack: blocks go back newest first.
    for (s32 unit = 3; unit >= 0; --unit) {
        if (texGenBuffers[unit])
            vuz::releaseProcessBuffer(texGenBuffers[unit]);
    }
    // The colours were allocated before the texgen buffers, so they are released after them.
    if (colorArray)
        vuz::releaseProcessBuffer(colorArray);
}

// A buffer may hold more triangles than one draw takes (a level's curved
// surface, a dense model): it goes to GL in pieces of at most that many.
void CCommonGLDriver::drawPrimitives(const void* indexList, u32 n, E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType)
{
    const u32 stride = primitiveStride(pType);
    u32 most = getMaximalPrimitiveCount();
    // A strip's odd triangles are wound the other way: each piece starts on an even one.
    if (pType == EPT_TRIANGLE_STRIP)
        most &= ~1u;
    if (stride == 0 || n <= most) {
        drawPrimitivePiece(indexList, 0, n, pType, iType);
        return;
    }
    const u8* indices = static_cast<const u8*>(indexList);
    const u32 indexSize = IndexTypeSize[iType == EIT_32BIT ? 1 : 0];
    for (u32 done = 0; done < n; done += core::min_(most, n - done)) {
        // Counted in indices. For a strip with a limit of 4, the first piece reads indices 0 to 5
        // and the second starts at 4, so the two shared indices are read twice and no triangle is
        // lost between pieces.
        const std::size_t first = static_cast<std::size_t>(done) * stride;
        // Points may come without a list; they take their place from first instead, which equals
        // done because their stride is 1.
        drawPrimitivePiece(indices ? indices + first * indexSize : nullptr, first, core::min_(most, n - done), pType,
                           iType);
    }
}

// Draws one piece. indexList already points at the piece's first index, so only the point cases
// read firstVertex. What n counts depends on the type: triangles, quads or line segments for most,
// but indices for a loop or a polygon.
void CCommonGLDriver::drawPrimitivePiece(const void* indexList, std::size_t firstVertex, u32 n,
                                         E_PRIMITIVE_TYPE pType, E_INDEX_TYPE iType)
{
    const GLenum indexType = IndexTypeMap[iType == EIT_32BIT ? 1 : 0];
    const u32 indexSize = IndexTypeSize[iType == EIT_32BIT ? 1 : 0];
    const u8* indices = static_cast<const u8*>(indexList);
    const u32 flags = CurrentMaterial.getFlags();
    const bool wireframe = (flags & EMF_WIREFRAME) != 0;
    // Wireframe wins when both flags are set.
    const bool pointCloud = !wireframe && (flags & EMF_POINTCLOUD) != 0;
    auto at = [&](u32 i) { return indices + static_cast<std::size_t>(i) * indexSize; };
    // Client-side indices are read by GL itself: without a list only points can draw.
    if (!indices && pType != EPT_POINTS && pType != EPT_POINT_SPRITES)
        return;

    switch (pType) {
    case EPT_POINTS:
    case EPT_POINT_SPRITES:
        // No point-sprite feature is ever reported, so sprites are plain points.
        glPointSize(CurrentMaterial.getThickness());
        drawArrays(GL_POINTS, static_cast<GLint>(firstVertex), static_cast<GLsizei>(n));
        break;
    case EPT_LINE_STRIP:
        // n connected segments need one index more than there are segments.
        drawElements(GL_LINE_STRIP, static_cast<GLsizei>(n + 1), indexType, indices);
        break;
    case EPT_LINE_LOOP:
        // GL closes the loop itself, so n segments need just n indices.
        drawElements(GL_LINE_LOOP, static_cast<GLsizei>(n), indexType, indices);
        break;
    case EPT_LINES:
        drawElements(GL_LINES, static_cast<GLsizei>(2 * n), indexType, indices);
        break;
    case EPT_TRIANGLE_STRIP:
        if (wireframe) {
            // GL ES has no polygon mode for lines, so each triangle becomes a closed loop of its
            // own. Triangle k of a strip starts at index k, and n triangles cost n draw calls.
            for (u32 k = 0; k < n; ++k)
                drawElements(GL_LINE_LOOP, 3, indexType, at(k));
        } else {
            // The first triangle takes three indices and each further one adds a single index,
            // hence n + 2.
            drawElements(pointCloud ? GL_POINTS : GL_TRIANGLE_STRIP, static_cast<GLsizei>(n + 2), indexType,
                         indices);
        }
        break;
    case EPT_TRIANGLE_FAN:
        if (wireframe) {
            drawElements(GL_LINE_LOOP, static_cast<GLsizei>(n), indexType, indices);
            u32 pair[2];
            // Adds the spokes from the fan's centre. The two indices of a spoke are not neighbours
            // in the list, so they are copied into a small local array; GL reads it before the
            // draw call returns, so it need not live longer.
            for (u32 k = 2; k <= n; ++k) {
                if (iType == EIT_32BIT) {
                    pair[0] = readIndex(indices, iType, 0);
                    pair[1] = readIndex(indices, iType, k);
                    drawElements(GL_LINES, 2, indexType, pair);
                } else {
                    // The pair must have the same width as indexType, which is why the 16-bit case
                    // has its own array.
                    const u16 shortPair[2] = {static_cast<u16>(readIndex(indices, iType, 0)),
                                              static_cast<u16>(readIndex(indices, iType, k))};
                    drawElements(GL_LINES, 2, indexType, shortPair);
                }
            }
        } else {
            drawElements(pointCloud ? GL_POINTS : GL_TRIANGLE_FAN, static_cast<GLsizei>(n + 2), indexType,
                         indices);
        }
        break;
    case EPT_TRIANGLES:
        if (wireframe) {
            for (u32 k = 0; k < n; ++k)
                drawElements(GL_LINE_LOOP, 3, indexType, at(3 * k));
        } else {
            drawElements(pointCloud ? GL_POINTS : GL_TRIANGLES, static_cast<GLsizei>(3 * n), indexType, indices);
        }
        break;
    case EPT_QUAD_STRIP:
        if (wireframe) {
            for (u32 k = 0; k < n; ++k) {
                // The strip stores its corners in zigzag order, so the last two are swapped to
                // walk around the quad. Quad 1 gives indices 2, 3, 5, 4; in list order the outline
                // would cross itself.
                const u16 loop[4] = {static_cast<u16>(readIndex(indices, iType, 2 * k)),
                                     static_cast<u16>(readIndex(indices, iType, 2 * k + 1)),
                                     static_cast<u16>(readIndex(indices, iType, 2 * k + 3)),
                                     static_cast<u16>(readIndex(indices, iType, 2 * k + 2))};
                drawElements(GL_LINE_LOOP, 4, GL_UNSIGNED_SHORT, loop);
            }
        } else {
            // GL ES has no quad strips, but the same index order works as a triangle strip: n
            // quads use 2(n + 1) indices, so 3 quads use 8.
            drawElements(pointCloud ? GL_POINTS : GL_TRIANGLE_STRIP, static_cast<GLsizei>(2 * (n + 1)),
                         indexType, indices);
        }
        break;
    case EPT_QUADS:
        if (pointCloud) {
            drawElements(GL_POINTS, static_cast<GLsizei>(4 * n), indexType, indices);
        } else {
            // GL ES has no quads either. Each one is drawn as a fan of four indices starting at
            // 4k, or as a loop in wireframe, at one draw call per quad.
            for (u32 k = 0; k < n; ++k)
                drawElements(wireframe ? GL_LINE_LOOP : GL_TRIANGLE_FAN, 4, indexType, at(4 * k));
        }
        break;
    case EPT_POLYGON:
        // Here n is the number of corners, so it is passed on without adding to it.
        drawElements(wireframe ? GL_LINE_LOOP : (pointCloud ? GL_POINTS : GL_TRIANGLE_FAN),
                     static_cast<GLsizei>(n), indexType, indices);
        break;
    default:
        break;
    }
}

// Describes fixed-layout vertices in ConversionArrays and copies their colours into a tightly
// packed array. On success the caller owns colorArray and must release it; on failure it is null.
// A block passed in through colorArray is released first.
bool CCommonGLDriver::convertVertexType(const void* vertices, u32 vertexStart, u32 vertexEnd, E_VERTEX_TYPE vType,
                                        void*& colorArray)
{
    ConversionArrays.assign(vertices, vType);
    if (colorArray)
        vuz::releaseProcessBuffer(colorArray);
    // Sized from vertex 0 and not from vertexStart, so entry i belongs to vertex i and the pointer
    // needs no shift. For vertices 100 to 149 it takes 600 bytes and fills them from byte 400 on.
    colorArray = vuz::allocProcessBuffer(vertexEnd * 4);
    if (!colorArray) {
        os::Printer::log("color buffer too large", ELL_ERROR);
        return false;
    }
    const u32 stride = vType < 3 ? VertexStrides[vType] : 0;
    const u8* source = static_cast<const u8*>(vertices);
    u8* colors = static_cast<u8*>(colorArray);
    for (u32 i = vertexStart; i < vertexEnd; ++i)
        std::memcpy(colors + i * 4, source + static_cast<std::size_t>(i) * stride + VERTEX_COLOR_OFFSET, 4);
    // The four bytes were copied in their existing order, so only the pointer, type and stride of
    // the colour change.
    ConversionArrays.Color0.Type = ECT_UNSIGNED_BYTE;
    ConversionArrays.Color0.Pointer = colors;
    ConversionArrays.Color0.Stride = 4;
    return true;
}

// Points GL at the arrays in mask and returns the mask of those really in use. EnabledClientArrays
// keeps its old value throughout, as the comparisons here rely on it; unsetupArrays stores the new
// one after the draw. The position array is not toggled, so GL_VERTEX_ARRAY has to be on already.
u32 CCommonGLDriver::setupArrays(u32 mask, const S3DVertexComponentArrays& source, bool isHardwareBuffer,
                                 bool* textureMatrixModeEntered)
{
    const S3DVertexComponentArrays* arrays = &source;
    if (isHardwareBuffer) {
        // A bound buffer takes offsets from its start, which is the position.
        ConversionArrays = source;
        u8* base = source.Position.Pointer;
        // Turns an address into a distance from the position: with positions at 1000 and colours
        // at 1024 the colours get offset 24. Null entries are left alone, since subtracting the
        // base would make a false offset.
        auto rebase = [base](S3DVertexComponentArrays::SArray& a) {
            if (a.Pointer)
                a.Pointer = reinterpret_cast<u8*>(static_cast<std::size_t>(a.Pointer - base));
        };
        rebase(ConversionArrays.Normal);
        rebase(ConversionArrays.Color0);
        rebase(ConversionArrays.Color1);
        for (u32 i = 0; i < VERTEX_TEXCOORD_SETS; ++i)
            rebase(ConversionArrays.TexCoord[i]);
        ConversionArrays.Position.Pointer = nullptr;
        arrays = &ConversionArrays;
    }
    // Bits that differ between wanted and enabled. Enabled 0011 and wanted 0101 give 0110: one
    // array to switch off and one to switch on.
    const u32 changed = mask ^ EnabledClientArrays;

    const S3DVertexComponentArrays::SArray& position = arrays->Position;
    // Must come before the texture units, which may switch the matrix mode to GL_TEXTURE; a push
    // after that would land on the wrong stack.
    if (!isFloat(position.Type)) {
        // Quantised positions are decoded by the modelview, popped after the draw.
        glPushMatrix();
        const core::vector3df& s = arrays->PositionScale;
        const core::vector3df& o = arrays->PositionOffset;
        // Column by column, with the scale on the diagonal and the offset in the last column. A
        // raw X of 300 with scale 0.01 and offset 5 becomes 8.
        const GLfloat m[16] = {s.X, 0, 0, 0, 0, s.Y, 0, 0, 0, 0, s.Z, 0, o.X, o.Y, o.Z, 1};
        glMultMatrixf(m);
    }
    glVertexPointer(3, glComponentType(position.Type), static_cast<GLsizei>(position.Stride), position.Pointer);

    if (mask & EVA_NORMAL) {
        const S3DVertexComponentArrays::SArray& normal = arrays->Normal;
        // With a bound buffer a null pointer is a valid offset of zero, so only client arrays
        // count it as missing.
        if (normal.Pointer || isHardwareBuffer) {
            if (changed & EVA_NORMAL)
                setClientState(GL_NORMAL_ARRAY, true);
            glNormalPointer(glComponentType(normal.Type), static_cast<GLsizei>(normal.Stride), normal.Pointer);
        } else {
            os::Printer::log("missing normal component", ELL_WARNING);
            if (EnabledClientArrays & EVA_NORMAL)
                setClientState(GL_NORMAL_ARRAY, false);
            // Gives lighting one constant normal in place of the array. Clearing the bit
            // afterwards records that the array is off.
            glNormal3f(0, 0, 1);
            mask &= ~static_cast<u32>(EVA_NORMAL);
        }
    } else if (changed & EVA_NORMAL) {
        setClientState(GL_NORMAL_ARRAY, false);
    }

    bool textureMode = false;
    // Limited by the units GL has and by the coordinate sets the description has. unsetupArrays
    // uses the same limit, so its pops match the pushes.
    const u32 units = MaxTextureUnits < VERTEX_TEXCOORD_SETS ? MaxTextureUnits : VERTEX_TEXCOORD_SETS;
    for (u32 unit = 0; unit < units; ++unit) {
        const u32 bit = EVA_TEXCOORD0 << unit;
        // A unit that is neither wanted nor changed is already off and needs no GL call.
        if (!((mask | changed) & bit))
            continue;
        // The enable and the pointer calls below act on the unit chosen here.
        glClientActiveTexture(GL_TEXTURE0 + unit);
        // The bit is not wanted but differs, so the array must still be on from an earlier draw.
        if (!(mask & bit)) {
            setClientState(GL_TEXTURE_COORD_ARRAY, false);
            continue;
        }
        const S3DVertexComponentArrays::SScaledArray& coords = arrays->TexCoord[unit];
        if (!coords.Pointer && !isHardwareBuffer) {
            os::Printer::log("missing tex coord component", ELL_WARNING);
            if (EnabledClientArrays & bit)
                setClientState(GL_TEXTURE_COORD_ARRAY, false);
            mask &= ~bit;
            continue;
        }
        if (changed & bit)
            setClientState(GL_TEXTURE_COORD_ARRAY, true);
        if (!isFloat(coords.Type)) {
            // The mode is switched once for all units and stays on GL_TEXTURE until unsetupArrays
            // sets it back.
            if (!textureMode) {
                glMatrixMode(GL_TEXTURE);
                textureMode = true;
            }
            // Each unit has its own texture matrix stack, so the unit is made active before the
            // push.
            glActiveTexture(GL_TEXTURE0 + unit);
            glPushMatrix();
            // Decodes as scale times raw value plus offset: a raw 512 with scale 1/1024 and offset
            // 0.25 becomes 0.75.
            const GLfloat m[16] = {coords.Scale.X, 0, 0, 0, 0, coords.Scale.Y, 0, 0, 0, 0, 1, 0,
                                   coords.Offset.X, coords.Offset.Y, 0, 1};
            glMultMatrixf(m);
        }
        glTexCoordPointer(2, glComponentType(coords.Type), static_cast<GLsizei>(coords.Stride), coords.Pointer);
    }
    *textureMatrixModeEntered = textureMode;

    if (mask & EVA_COLOR0) {
        const S3DVertexComponentArrays::SArray& color = arrays->Color0;
        const bool noArray = !color.Pointer && !isHardwareBuffer;
        // The batch's rule: a lit material takes vertex colours only when it
        // asks for them, whatever the derived colour-material state says.
        const bool lightingWithoutVertexColor =
            CurrentMaterial.getFlag(EMF_LIGHTING) && !CurrentMaterial.getFlag(EMF_COLOR_MATERIAL);
        if (noArray || lightingWithoutVertexColor) {
            if (EnabledClientArrays & EVA_COLOR0)
                setClientState(GL_COLOR_ARRAY, false);
            // With the colour array off, GL uses this one colour for all vertices of the draw.
            const SColor diffuse = CurrentMaterial.getDiffuseColor();
            glColor4ub(static_cast<GLubyte>(diffuse.getRed()), static_cast<GLubyte>(diffuse.getGreen()),
                       static_cast<GLubyte>(diffuse.getBlue()), static_cast<GLubyte>(diffuse.getAlpha()));
            mask &= ~static_cast<u32>(EVA_COLOR0);
        } else {
            if (changed & EVA_COLOR0)
                setClientState(GL_COLOR_ARRAY, true);
            // While the array is on, GL takes each vertex's colour from it and not from this
            // white.
            glColor4ub(255, 255, 255, 255);
            glColorPointer(4, glComponentType(color.Type), static_cast<GLsizei>(color.Stride), color.Pointer);
        }
    } else if (changed & EVA_COLOR0) {
        setClientState(GL_COLOR_ARRAY, false);
    }
    return mask;
}

// Undoes the matrix pushes of setupArrays and records which arrays are on. It needs the mask that
// setupArrays returned and arrays with the same component types, because both decide which pushes
// took place.
void CCommonGLDriver::unsetupArrays(u32 mask, const S3DVertexComponentArrays& arrays, bool textureMatrixModeEntered)
{
    const u32 units = MaxTextureUnits < VERTEX_TEXCOORD_SETS ? MaxTextureUnits : VERTEX_TEXCOORD_SETS;
    if (textureMatrixModeEntered) {
        for (u32 unit = 0; unit < units; ++unit) {
            if ((mask & (EVA_TEXCOORD0 << unit)) && !isFloat(arrays.TexCoord[unit].Type)) {
                // The pop has to reach the stack of the unit that was pushed, so that unit is made
                // active again.
                glActiveTexture(GL_TEXTURE0 + unit);
                glPopMatrix();
            }
        }
        // Goes before the position's pop, which would otherwise take a matrix off a texture stack.
        glMatrixMode(GL_MODELVIEW);
    }
    if (!isFloat(arrays.Position.Type))
        glPopMatrix();
    EnabledClientArrays = mask;
}

// Switches arrays on and off without setting pointers, for draws that supply their own data, such
// as draw3DLine. The mask is recorded at once because no matrices wait to be popped.
void CCommonGLDriver::setupArrayEnables(u32 mask)
{
    const u32 changed = mask ^ EnabledClientArrays;
    if (changed & EVA_NORMAL)
        setClientState(GL_NORMAL_ARRAY, (mask & EVA_NORMAL) != 0);
    if (changed & EVA_COLOR0)
        setClientState(GL_COLOR_ARRAY, (mask & EVA_COLOR0) != 0);
    const u32 units = MaxTextureUnits < VERTEX_TEXCOORD_SETS ? MaxTextureUnits : VERTEX_TEXCOORD_SETS;
    for (u32 unit = 0; unit < units; ++unit) {
        const u32 bit = EVA_TEXCOORD0 << unit;
        if (changed & bit) {
            glClientActiveTexture(GL_TEXTURE0 + unit);
            setClientState(GL_TEXTURE_COORD_ARRAY, (mask & bit) != 0);
        }
    }
    EnabledClientArrays = mask;
}

// Computes sphere map coordinates on the CPU for the units asked for and points their texture
// coordinates at the results. A unit that cannot be served keeps its old coordinates. Its buffer,
// if one was allocated, stays in buffers, and the caller releases it along with the others.
void CCommonGLDriver::softTexGen(u32 units, void* buffers[4], S3DVertexComponentArrays& arrays, u32 vertexStart,
                                 u32 vertexEnd)
{
    const core::matrix4& view = Matrices[ETS_VIEW];
    const core::matrix4& world = Matrices[ETS_WORLD];
    core::matrix4 modelView;
    // The two shortcuts only save a multiplication; when one matrix is identity the product equals
    // the other.
    if (view.getDefinitelyIdentityMatrix())
        modelView = world;
    else if (world.getDefinitelyIdentityMatrix())
        modelView = view;
    else
        modelView = view * world;

    for (u32 unit = 0; unit < VERTEX_TEXCOORD_SETS; ++unit) {
        if (!(units & (1u << unit)))
            continue;
        const s32 mode = TexGenMode[unit];
        // Other modes are not computed here, so such a unit gets no buffer and keeps its
        // coordinates.
        if (mode != 1 && mode != 2)
            continue;
        if (buffers[unit])
            vuz::releaseProcessBuffer(buffers[unit]);
        // Eight bytes hold two floats per vertex, counted from vertex 0. For vertices 100 to 149
        // that makes 1200 bytes, written from byte 800 on.
        buffers[unit] = vuz::allocProcessBuffer(vertexEnd * 8);
        if (!buffers[unit]) {
            os::Printer::log("CCommonGLDriver::softTexGen", "failed to allocate process buffer for tex gen",
                             ELL_ERROR);
            continue;
        }
        // Only mode 1 reads positions, so mode 2 still works when they are quantised.
        if (mode == 1 && !isFloat(arrays.Position.Type)) {
            os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float position not supported",
                             ELL_ERROR);
            continue;
        }
        if (!arrays.Normal.Pointer) {
            os::Printer::log("COpenGLESDriver::softTexGen", "requesting sphere map tex gen with no normals", ELL_ERROR);
            continue;
        }
        if (!isFloat(arrays.Normal.Type)) {
            os::Printer::log("CCommonGLDriver::softTexGen", "software texgen from non float normals not supported",
                             ELL_ERROR);
            continue;
        }
        // The helpers write from their first element on, so every array is
        // entered at vertexStart: entry i of the buffer belongs to vertex i.
        u8* out = static_cast<u8*>(buffers[unit]);
        const u8* normals = arrays.Normal.Pointer + static_cast<std::size_t>(vertexStart) * arrays.Normal.Stride;
        auto* outCoords = reinterpret_cast<core::vector2d<f32>*>(out + static_cast<std::size_t>(vertexStart) * 8);
        if (mode == 1) {
            const u8* positions =
                arrays.Position.Pointer + static_cast<std::size_t>(vertexStart) * arrays.Position.Stride;
            computeSphereMapTexCoords(modelView, nullptr, vertexStart, vertexEnd,
                                      reinterpret_cast<const core::vector3df*>(positions), arrays.Position.Stride,
                                      reinterpret_cast<const core::vector3df*>(normals), arrays.Normal.Stride,
                                      outCoords, 8, getOrientation3D());
        } else {
            computeSimpleSphereMapTexCoords(modelView, vertexStart, vertexEnd,
                                            reinterpret_cast<const core::vector3df*>(normals), arrays.Normal.Stride,
                                            outCoords, 8, false, getOrientation3D());
        }
        // Replaced only after the coordinates are written, so an early continue above never leaves
        // a pointer to unfilled memory.
        arrays.TexCoord[unit].Type = ECT_FLOAT;
        arrays.TexCoord[unit].Pointer = out;
        arrays.TexCoord[unit].Stride = 8;
    }
}

void CCommonGLDriver::drawMeshBuffer(const scene::IMeshBuffer* mb)
{
    if (!mb)
        return;
    // While a compile target is set, hardware links are not looked up, so the buffer always takes
    // the overload that tries batchDraw.
    if (CompileTarget) {
        // A draw the compile drops must not report the previous draw's ids.
        CompileSubRangeId = -1;
    } else {
        SHWBufferLink* link = getBufferLink(mb);
        if (link) {
            drawHardwareBuffer(link);
            return;
        }
    }
    drawVertexPrimitiveList(mb->getVertices(), mb->getIndices(), mb->getVertexIndexStart(), mb->getVertexIndexEnd(),
                            mb->getIndexCount() / 3, mb->getVertexType(), mb->getPrimitiveType(),
                            mb->getIndexType(), mb->getDriverBinding());
    // Reports the buffer after its draw, so a sub-range id set during that draw is passed along;
    // -1 remains if none was set.
    if (CompileTarget)
        CompileTarget->addMeshBuffer(mb, CompileSegmentId, CompileSubRangeId);
}

// Draws one line straight from a local array, without going through batchDraw. flush comes before
// the state calls, so that work still pending does not run under the line's state.
void CCommonGLDriver::draw3DLine(const core::vector3df& start, const core::vector3df& end, SColor color)
{
    flush();
    setRenderStates3DMode();
    applyMatricesChanges(false);
    // Switches off normals, colours and texture coordinates left on by an earlier draw; GL would
    // otherwise go on reading through their old pointers.
    setupArrayEnables(EVA_POSITION);
    glColor4ub(static_cast<GLubyte>(color.getRed()), static_cast<GLubyte>(color.getGreen()),
               static_cast<GLubyte>(color.getBlue()), static_cast<GLubyte>(color.getAlpha()));
    const GLfloat points[6] = {start.X, start.Y, start.Z, end.X, end.Y, end.Z};
    // Stride 0 means tightly packed, 12 bytes per point. The array is on the stack, which suffices
    // because the draw below reads it before returning.
    glVertexPointer(3, GL_FLOAT, 0, points);
    drawArrays(GL_LINES, 0, 2);
}

} // namespace video
} // namespace vuz
