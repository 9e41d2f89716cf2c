/*
 * Draws the quads listed for the grid cell under the camera centre and lets the level draw between
 * layer groups. AppendQuad collects vertices per block; MakeBuffers then allocates one index list
 * and one scratch buffer, and needs m_BlockLayers filled because it sizes m_BlockOffsets from it.
 * During render, RefreshOptimizedBlkBuffer copies the current cell's quads block after block, and
 * GetOptimizedBlkBuffer hands out each block's slice. m_CachedCell ties these steps together: -1
 * means the scratch buffer holds nothing usable, and emptying the lists or releasing the buffers
 * sets it back to that.
 */
#include "nodes/BCLevelSceneNode.h"

#include "common/base/GameAssert.h"
#include "core/vuzMath.h"
#include "nodes/AutomaticPass.h"
#include "nodes/ILevelBackgroundOwner.h"
#include "video/IVideoDriver.h"

#include <cstdlib>

using vuz::f32;
using vuz::s32;
using vuz::u16;
using vuz::u32;
using vuz::u8;
using vuz::video::S3DVertex;
using vuz::video::SMaterial;

namespace {
// Two triangles per quad of corners top-left, top-right, bottom-right,
// bottom-left.
const u16 QUAD_CORNERS[6] = {0, 1, 3, 1, 2, 3};

s32 Truncated(f32 value)
{
    return vuz::core::truncateSaturated<s32>(value);
}
} // namespace

BCLevelSceneNode::BCLevelSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, s32 id,
                                   ILevelBackgroundOwner* level, const vuz::core::vector3df& position,
                                   const vuz::core::quaternion& rotation, const vuz::core::vector3df& scale)
    : ISceneNode(parent, manager, id, position, rotation, scale), m_Level(level),
      m_BoundingBox(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), m_HeaderValue(0), m_MaterialCount(0), m_BlockCount(0),
      m_Extent(), m_GridColumns(0), m_GridRows(0), m_GridOriginX(0.0f), m_GridOriginY(0.0f), m_CellWidth(0.0f),
      m_CellHeight(0.0f), m_Alpha(255), m_IndexCount(0), m_Indices(nullptr), m_ScratchCapacity(0),
      m_Scratch(nullptr), m_CachedCell(-1)
{
    // The level is used without a null check when refreshing and rendering.
    GAME_ASSERT(level);
}

BCLevelSceneNode::~BCLevelSceneNode()
{
    ClearMeshBuffers();
    // The arrays behind m_Indices and m_Scratch are raw allocations owned by the node, so they
    // must be freed by hand.
    ReleaseBuffers();
}

vuz::video::IVideoDriver* BCLevelSceneNode::Driver() const
{
    return SceneManager ? SceneManager->getVideoDriver() : nullptr;
}

// Every block's quads start at their own first scratch vertex, so one index
// list serves them all.
void BCLevelSceneNode::MakeBuffers(u32 quads)
{
    ReleaseBuffers();
    m_BlockOffsets.set_used(0);
    // One entry more than there are blocks: the last one marks the end of the last block's quads,
    // so a count is always the next offset minus the block's own.
    m_BlockOffsets.set_used(m_BlockLayers.size() + 1);
    for (u32 b = 0; b < m_BlockOffsets.size(); ++b)
        m_BlockOffsets[b] = 0;
    // Without quads m_Scratch stays null, which turns RefreshOptimizedBlkBuffer into a no-op.
    if (quads == 0)
        return;
    m_IndexCount = quads * 6;
    m_Indices = new u16[m_IndexCount];
    // Quad 1 gets the indices 4, 5, 7, 5, 6, 7. At the limit of MAX_CELL_QUADS the last quad is
    // 16383, whose highest index is 16383 * 4 + 3 = 65535, the largest a u16 holds.
    for (u32 q = 0; q < quads; ++q)
        for (u32 i = 0; i < 6; ++i)
            m_Indices[q * 6 + i] = static_cast<u16>(q * 4 + QUAD_CORNERS[i]);
    m_ScratchCapacity = quads * 4;
    m_Scratch = new S3DVertex[m_ScratchCapacity];
    // Depth and colour are set once here, because a refill writes only x, y and the texture
    // coordinates.
    for (u32 v = 0; v < m_ScratchCapacity; ++v) {
        m_Scratch[v].Pos.Z = 0.0f;
        m_Scratch[v].Color = vuz::video::SColor(0xFFFFFFFF);
    }
}

void BCLevelSceneNode::ReleaseBuffers()
{
    delete[] m_Indices;
    m_Indices = nullptr;
    m_IndexCount = 0;
    delete[] m_Scratch;
    m_Scratch = nullptr;
    m_ScratchCapacity = 0;
    // Forces a refill of the next buffer even if the camera centre stays in the same cell.
    m_CachedCell = -1;
}

void BCLevelSceneNode::AppendQuad(SMaterial& material, void* vertices, u32 vertexCount, const u16*, u32, int block)
{
    if (block < 0 || (!vertices && vertexCount))
        return;
    const u32 index = static_cast<u32>(block);
    // Fills the gap up to the block: if the first quad goes to block 2, blocks 0 and 1 get empty
    // vertex lists and default materials.
    while (m_BlockVertices.size() <= index)
        m_BlockVertices.push_back(vuz::core::array<VertexData>());
    while (m_Materials.size() <= index)
        m_Materials.push_back(SMaterial());
    // The latest call for a block decides its material.
    m_Materials[index] = material;

    const S3DVertex* source = static_cast<const S3DVertex*>(vertices);
    vuz::core::array<VertexData>& list = m_BlockVertices[index];
    for (u32 i = 0; i < vertexCount; ++i)
        list.push_back({source[i].Pos.X, source[i].Pos.Y, source[i].TCoords.X, source[i].TCoords.Y});
}

void BCLevelSceneNode::ClearMeshBuffers()
{
    m_Materials.clear();
    m_BlockFlags.clear();
    // With no layers left the block count is 0, so render returns before it touches the emptied
    // lists.
    m_BlockLayers.clear();
    m_LayerViewStatus.clear();
    m_CellQuads.clear();
    m_BlockVertices.clear();
    // The scratch buffer holds quads of the lists just emptied.
    m_CachedCell = -1;
}

u32 BCLevelSceneNode::GetBlockQuadCount(int block) const
{
    return block >= 0 && static_cast<u32>(block) < m_BlockVertices.size() ? m_BlockVertices[block].size() / 4 : 0;
}

u8 BCLevelSceneNode::GetBlockFlags(int block) const
{
    return block >= 0 && static_cast<u32>(block) < m_BlockFlags.size() ? m_BlockFlags[block] : 0;
}

u8 BCLevelSceneNode::GetBlockLayer(int block) const
{
    return block >= 0 && static_cast<u32>(block) < m_BlockLayers.size() ? m_BlockLayers[block] : 0;
}

bool BCLevelSceneNode::GetLayerViewStatus(int group) const
{
    return group >= 0 && static_cast<u32>(group) < m_LayerViewStatus.size() && m_LayerViewStatus[group] != 0;
}

void BCLevelSceneNode::SetLayerViewStatus(int group, bool shown)
{
    if (group >= 0 && static_cast<u32>(group) < m_LayerViewStatus.size())
        m_LayerViewStatus[group] = shown ? 1 : 0;
}

s32 BCLevelSceneNode::GetScreenBlockIndex(f32 x, f32 y) const
{
    // The constructor leaves the cell size at 0 together with the column and row counts, so this
    // test also keeps the divisions below away from a zero size.
    if (m_GridColumns <= 0 || m_GridRows <= 0)
        return -1;
    const f32 column = (x - m_GridOriginX) / m_CellWidth;
    const f32 row = (y - m_GridOriginY) / m_CellHeight;
    // Truncation toward zero: everything above -1 is column (or row) 0.
    // NaN fails every comparison.
    if (!(column > -1.0f && column < static_cast<f32>(m_GridColumns) && row > -1.0f
          && row < static_cast<f32>(m_GridRows)))
        return -1;
    const s32 c = static_cast<s32>(column);
    const s32 r = static_cast<s32>(row);
    if (c >= m_GridColumns || r >= m_GridRows)
        return -1;
    // Cells are numbered row by row: in a grid of 8 columns, column 2 of row 1 is cell 2 + 1 * 8 =
    // 10.
    return c + r * m_GridColumns;
}

const vuz::core::array<u16>* BCLevelSceneNode::CellQuads(u32 block, s32 cell) const
{
    // m_BlockVertices reaches only as far as the highest block that received a quad, so a valid
    // block number can still lie beyond it.
    if (block >= m_CellQuads.size() || block >= m_BlockVertices.size() || cell < 0
        || static_cast<u32>(cell) >= m_CellQuads[block].size())
        return nullptr;
    return &m_CellQuads[block][static_cast<u32>(cell)];
}

void BCLevelSceneNode::RefreshOptimizedBlkBuffer()
{
    if (!m_Scratch)
        return;
    const vuz::core::vector2df centre = m_Level->GetCameraCentre();
    const s32 cell = GetScreenBlockIndex(centre.X, centre.Y);
    if (cell == m_CachedCell)
        return;
    // Stored even when it is -1, so that outside the grid GetOptimizedBlkBuffer reports no quads
    // instead of those of the cell just left.
    m_CachedCell = cell;
    if (cell < 0)
        return;

    const u32 blocks = m_BlockLayers.size();
    u32 total = 0;
    for (u32 b = 0; b < blocks; ++b) {
        // Set before the block can be skipped, so a block without quads gets a count of 0. Blocks
        // with 3, 0 and 2 quads give the offsets 0, 3, 3 and, after the loop, 5.
        m_BlockOffsets[b] = total;
        const vuz::core::array<u16>* quads = CellQuads(b, cell);
        if (!quads)
            continue;
        const vuz::core::array<VertexData>& vc = m_BlockVertices[b];
        GAME_ASSERT(vc.size() % 4 == 0);
        GAME_ASSERT((quads->size() + total) * 4 <= m_ScratchCapacity);
        for (u32 i = 0; i < quads->size(); ++i) {
            // The cell list holds quad numbers within the block; quad 5 starts at vertex 20.
            const VertexData* from = &vc[(*quads)[i] * 4u];
            S3DVertex* to = m_Scratch + total * 4;
            for (u32 k = 0; k < 4; ++k) {
                to[k].Pos.X = from[k].x;
                to[k].Pos.Y = from[k].y;
                to[k].TCoords.X = from[k].u;
                to[k].TCoords.Y = from[k].v;
            }
            ++total;
        }
    }
    m_BlockOffsets[blocks] = total;
}

u32 BCLevelSceneNode::GetOptimizedBlkBuffer(int block, S3DVertex** out) const
{
    *out = nullptr;
    if (m_CachedCell < 0 || !m_Scratch || block < 0 || static_cast<u32>(block) >= m_BlockLayers.size())
        return 0;
    const u32 first = m_BlockOffsets[block];
    *out = m_Scratch + first * 4;
    return m_BlockOffsets[block + 1] - first;
}

u32 BCLevelSceneNode::GetOptimizedBlkBuffer(int block, u16** out) const
{
    S3DVertex* vertices = nullptr;
    // The vertex overload does the checks; its null pointer is the sign that m_BlockOffsets must
    // not be read for this block.
    const u32 quads = GetOptimizedBlkBuffer(block, &vertices);
    *out = vertices ? m_Indices + m_BlockOffsets[block] * 6 : nullptr;
    return quads;
}

void BCLevelSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    RegisterInAutomaticPass(this, SceneManager);
    ISceneNode::OnRegisterSceneNode();
}

void BCLevelSceneNode::render(void*)
{
    const u32 blocks = m_BlockLayers.size();
    vuz::video::IVideoDriver* const driver = Driver();
    // The first layer byte is read below, so at least one block is needed. An empty node does not
    // call its level either.
    if (blocks == 0 || !driver)
        return;
    driver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, false);
    setMaterialFlag(vuz::video::EMF_BACK_FACE_CULLING, false);
    setMaterialFlag(vuz::video::EMF_FRONT_FACE_CULLING, false);
    setMaterialFlag(vuz::video::EMF_LIGHTING, false);
    setMaterialFlag(vuz::video::EMF_ZBUFFER, false);
    driver->setTransform(vuz::video::ETS_WORLD, AbsoluteTransformation);
    // Must come before the loop, which takes its slices from the refilled buffer.
    RefreshOptimizedBlkBuffer();

    int group = 0;
    u8 current = m_BlockLayers[0];
    for (u32 j = 0; j < blocks; ++j) {
        if (m_BlockLayers[j] != current) {
            // Called for the group just finished, before the first block of the next. Layer bytes
            // 0, 0, 1 give RenderLayer(0, false) ahead of the third block and RenderLayer(1, true)
            // after the loop. The group number counts runs, while visibility is looked up by the
            // layer byte.
            m_Level->RenderLayer(group, false);
            // The level's drawing may have moved the world transform.
            driver->setTransform(vuz::video::ETS_WORLD, AbsoluteTransformation);
            ++group;
            current = m_BlockLayers[j];
        }
        // A block that never received a quad has no material of its own.
        if (!GetLayerViewStatus(current) || j >= m_Materials.size())
            continue;
        SMaterial& material = m_Materials[j];
        // 255 gives exactly 1.0, where the vertex-alpha material uses the vertex alpha; a lower
        // value such as 51 gives 0.2 and fades the whole block.
        material.setConstantAlpha(m_Alpha / 255.0f);
        driver->setMaterial(material);
        driver->setOption(vuz::video::OPTION_ZWRITE_ON_TRANSPARENT, true);
        S3DVertex* vertices = nullptr;
        const u32 quads = GetOptimizedBlkBuffer(static_cast<int>(j), &vertices);
        if (vertices && quads > 0)
            driver->drawVertexPrimitiveList(vertices, m_Indices, 0, quads * 4, quads * 2, vuz::video::EVT_STANDARD,
                                            vuz::video::EPT_TRIANGLES, vuz::video::EIT_16BIT, nullptr);
    }
    // No change of layer follows the last group, so it gets its call here.
    m_Level->RenderLayer(group, true);
}

SMaterial& BCLevelSceneNode::getMaterial(u32 i)
{
    GAME_ASSERT(i < getMaterialCount());
    return m_Materials[i];
}

vuz::scene::ISceneNode* BCLevelSceneNode::clone()
{
    BCLevelSceneNode* copy = new BCLevelSceneNode(Parent, SceneManager, ID, m_Level, RelativeTranslation,
                                                  vuz::core::quaternion(0.0f, 0.0f, 0.0f, 1.0f),
                                                  vuz::core::vector3df(1.0f, 1.0f, 1.0f));
    copy->cloneMembers(this);
    // Copying the members forgets the manager; the copy still hangs in its parent's tree.
    copy->setSceneManager(SceneManager);
    return copy;
}

void BCLevelSceneNode::SetWaveUnderWater(f32 amplitude)
{
    for (u32 b = 0; b < m_BlockVertices.size(); ++b) {
        vuz::core::array<VertexData>& list = m_BlockVertices[b];
        for (u32 q = 0; q + 3 < list.size(); q += 4) {
            // The remainder keeps the sign of x, as the wave always had.
            const s32 x = Truncated(list[q].x);
            // The wave repeats every 1008 units in steps of 48. For x = 500 the step is 10, d is 0
            // and the drop is 6 amplitudes; for x = 0 d is 10 and the drop is 4; for x = 240 d is
            // 5 and the drop is 1.
            const s32 d = std::abs((x % 1008) / 48 - 10);
            const f32 drop = static_cast<f32>(std::abs(d - 6)) * amplitude;
            // All four corners move by the amount found for the first one, so the quad keeps its
            // shape.
            for (u32 k = 0; k < 4; ++k)
                list[q + k].y += drop;
        }
    }
}

bool BCLevelSceneNode::BeCovered(f32 x, f32 y) const
{
    const s32 px = Truncated(x);
    const s32 py = Truncated(y);
    for (u32 b = 0; b < m_BlockLayers.size(); ++b) {
        if (!GetLayerViewStatus(m_BlockLayers[b]))
            continue;
        S3DVertex* vertices = nullptr;
        // Before the first refresh, or with the camera centre outside the grid, this yields 0
        // quads and the point counts as uncovered.
        const u32 quads = GetOptimizedBlkBuffer(static_cast<int>(b), &vertices);
        for (u32 q = 0; q < quads; ++q) {
            const S3DVertex* v = vertices + q * 4;
            // Edges count as covered, and both sides are compared as whole numbers: a quad whose
            // right edge is at 20.2 still covers x = 20.9, since both become 20. Corners 0 and 1
            // bound x, corners 2 and 0 bound y.
            if (Truncated(v[0].Pos.X) <= px && px <= Truncated(v[1].Pos.X) && Truncated(v[2].Pos.Y) <= py
                && py <= Truncated(v[0].Pos.Y))
                return true;
        }
    }
    return false;
}
