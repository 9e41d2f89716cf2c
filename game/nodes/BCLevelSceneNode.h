#pragma once

#include "core/vuzArray.h"
#include "scene/ISceneNode.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace vuz {
namespace video {
class IVideoDriver;
} // namespace video
} // namespace vuz

class ILevelBackgroundOwner;

// A level's scenery: textured quads in blocks of one texture each, drawn in
// file order. Blocks belong to layer groups (runs of blocks with the same
// layer byte); at every change of group the node calls back into its level,
// which draws its actors between the groups. The file carries a screen grid
// listing, per cell and block, the quads to draw while the camera centre is in
// that cell; only those are copied to a scratch buffer, whenever the camera
// centre enters another cell.
class BCLevelSceneNode : public vuz::scene::ISceneNode
{
public:
    // What the node keeps of a background vertex: z, normal and colour are
    // the same for all (0, none, opaque white).
    struct VertexData
    {
        vuz::f32 x, y, u, v;
    };

    static constexpr vuz::scene::ESCENE_NODE_TYPE SCENE_NODE_ID =
        static_cast<vuz::scene::ESCENE_NODE_TYPE>(vuz::scene::makeSceneNodeTypeCode('b', 'c', 't', 'x'));
    static constexpr const char* SceneNodeTypeName = "BCLevelSceneNode";

    // Quads the busiest cell may hold: their vertices are addressed by
    // 16-bit indices.
    static constexpr vuz::u32 MAX_CELL_QUADS = 16384;
    // Texture path lengths a file may give, in characters.
    static constexpr vuz::s32 MAX_TEXTURE_PATH = 2047;

    // The level must not be null.
    BCLevelSceneNode(vuz::scene::ISceneNode* parent, vuz::scene::ISceneManager* manager, vuz::s32 id,
                     ILevelBackgroundOwner* level, const vuz::core::vector3df& position,
                     const vuz::core::quaternion& rotation, const vuz::core::vector3df& scale);
    ~BCLevelSceneNode() override;

    // Replaces what the node holds with the background file, read through
    // the scene manager's file system; textures come from its driver. A
    // missing file or texture stops the program, as a missing sprite does. A
    // file whose counts, indices or grid do not fit leaves the node empty and
    // gives false. A null or empty path loads nothing and gives true.
    bool LoadLevelData(const char* path);

    // Draws the blocks of the shown groups and calls the level at every
    // change of group and once at the end, hidden groups included.
    void render(void* userData) override;
    // Registers for the automatic pass when visible.
    void OnRegisterSceneNode() override;

    // One entry per layer group; false and ignored outside the list.
    bool GetLayerViewStatus(int group) const;
    void SetLayerViewStatus(int group, bool shown);
    int GetLayerCount() const { return static_cast<int>(m_LayerViewStatus.size()); }

    // The grid cell of a game point, or -1 outside the grid. Columns and
    // rows are truncated toward zero, so up to one cell before the origin
    // still counts as column or row 0.
    vuz::s32 GetScreenBlockIndex(vuz::f32 x, vuz::f32 y) const;
    // Refills the scratch buffer when the level's camera centre entered
    // another cell.
    void RefreshOptimizedBlkBuffer();
    // The block's quads in the scratch buffer, and its first vertex or its
    // indices; 0 and null without a current cell, a buffer or such a block.
    vuz::u32 GetOptimizedBlkBuffer(int block, vuz::video::S3DVertex** out) const;
    vuz::u32 GetOptimizedBlkBuffer(int block, vuz::u16** out) const;

    // Adds the vertices' positions and texture coordinates to the block and
    // copies the material to it; the index arguments are not used.
    void AppendQuad(vuz::video::SMaterial& material, void* vertices, vuz::u32 vertexCount, const vuz::u16* indices,
                    vuz::u32 indexCount, int block);
    // Empties the per-block and per-group lists; the buffers stay.
    void ClearMeshBuffers();

    vuz::u32 getMaterialCount() const override { return m_Materials.size(); }
    vuz::video::SMaterial& getMaterial(vuz::u32 i) override;
    const vuz::core::aabbox3df& getBoundingBox() const override { return m_BoundingBox; }
    vuz::scene::ESCENE_NODE_TYPE getType() const override { return SCENE_NODE_ID; }
    // An empty node with the same level under this node's parent; the caller
    // holds one reference.
    vuz::scene::ISceneNode* clone() override;

    void setAlpha(vuz::u8 alpha) { m_Alpha = alpha; }
    // Moves every quad down by a wave of the amplitude along x, for good.
    void SetWaveUnderWater(vuz::f32 amplitude);
    // Whether a quad of a shown group in the scratch buffer covers the point.
    bool BeCovered(vuz::f32 x, vuz::f32 y) const;

    vuz::s32 GetHeaderValue() const { return m_HeaderValue; }
    // Blocks loaded; 0 after ClearMeshBuffers.
    vuz::u32 GetBlockCount() const { return m_BlockLayers.size(); }
    // i from 0 to 3; the level reads the first and the third as its area's
    // left and top.
    vuz::f32 GetExtent(int i) const { return m_Extent[i]; }
    // 0 outside the blocks.
    vuz::u8 GetBlockFlags(int block) const;
    vuz::u8 GetBlockLayer(int block) const;
    // Quads of the block, whichever cell is current.
    vuz::u32 GetBlockQuadCount(int block) const;

private:
    class FileReader;

    vuz::video::IVideoDriver* Driver() const;
    bool ReadBackground(FileReader& file);
    bool ReadMaterials(FileReader& file, vuz::core::array<vuz::video::SMaterial>& materials);
    bool ReadBlocks(FileReader& file, vuz::core::array<vuz::video::SMaterial>& materials);
    bool ReadLayers(FileReader& file);
    bool ReadGrid(FileReader& file);
    bool ReadCellLists(FileReader& file);
    // Index and scratch buffers for cells of up to this many quads.
    void MakeBuffers(vuz::u32 quads);
    void ReleaseBuffers();
    // Block b's quads listed for the cell, or null for a block without quads.
    const vuz::core::array<vuz::u16>* CellQuads(vuz::u32 block, vuz::s32 cell) const;

    ILevelBackgroundOwner* m_Level;
    vuz::core::array<vuz::video::SMaterial> m_Materials;
    vuz::core::array<vuz::u8> m_BlockFlags;
    vuz::core::array<vuz::u8> m_BlockLayers;
    vuz::core::array<vuz::u8> m_LayerViewStatus;
    vuz::core::aabbox3df m_BoundingBox;
    vuz::s32 m_HeaderValue;
    vuz::s32 m_MaterialCount;
    vuz::s32 m_BlockCount;
    vuz::f32 m_Extent[4];
    vuz::s32 m_GridColumns;
    vuz::s32 m_GridRows;
    vuz::f32 m_GridOriginX;
    vuz::f32 m_GridOriginY;
    vuz::f32 m_CellWidth;
    vuz::f32 m_CellHeight;
    vuz::core::array<vuz::core::array<vuz::core::array<vuz::u16>>> m_CellQuads;
    vuz::u8 m_Alpha;
    vuz::u32 m_IndexCount;
    vuz::u16* m_Indices;
    vuz::u32 m_ScratchCapacity;
    vuz::video::S3DVertex* m_Scratch;
    vuz::s32 m_CachedCell;
    vuz::core::array<vuz::u32> m_BlockOffsets;
    vuz::core::array<vuz::core::array<VertexData>> m_BlockVertices;
};
