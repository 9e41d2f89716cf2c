#pragma once

#include "core/SColor.h"
#include "core/vuzArray.h"
#include "core/vuzString.h"
#include "scene/ISceneManager.h"
#include "scene/meshes/SMesh.h"
#include "scene/terrain/ITerrainSceneNode.h"

#include <vector>

namespace vuz {

namespace io {
class IFileSystem;
class IReadFile;
} // namespace io

namespace scene {

class CDynamicMeshBuffer;

// A geomipmapped landscape: a Size x Size grid of heights from a height map,
// drawn in square patches whose level of detail follows the camera distance.
// Vertex (row x, column z) is number x * Size + z in the grid and in the
// render buffer alike; the grid keeps grid coordinates, the render buffer
// the placed ones.
class CTerrainSceneNode : public ITerrainSceneNode
{
public:
    CTerrainSceneNode(io::IFileSystem* fileSystem, s32 id, s32 maxLOD, E_TERRAIN_PATCH_SIZE patchSize,
                      const core::vector3df& position, const core::quaternion& rotation, const core::vector3df& scale);
    ~CTerrainSceneNode() override;
    CTerrainSceneNode(const CTerrainSceneNode&) = delete;
    CTerrainSceneNode& operator=(const CTerrainSceneNode&) = delete;

    // Height data and geometry
    bool loadHeightMap(io::IReadFile* file, video::SColor vertexColor, s32 smoothFactor) override;
    bool loadHeightMapRAW(io::IReadFile* file, s32 bitsPerPixel, video::SColor vertexColor,
                          s32 smoothFactor) override;
    void scaleTexture(f32 resolution, f32 resolution2) override;
    f32 getHeight(f32 x, f32 z) const override;
    const core::vector3df& getTerrainCenter() const override { return TerrainData.Center; }
    IMesh* getMesh() override { return &Mesh; }
    IDynamicMeshBuffer* getRenderBuffer() override;

    // Placement: the terrain keeps its own transform and bakes it into the
    // render buffer; the node's base transformation follows it, so that the
    // node's space is the grid's and children move with the terrain.
    const core::vector3df& getPosition() const override { return TerrainData.Position; }
    void setPosition(const core::vector3df& position) override;
    const core::quaternion& getRotation() const override { return TerrainData.Rotation; }
    void setRotation(const core::quaternion& rotation) override;
    const core::vector3df& getScale() const override { return TerrainData.Scale; }
    void setScale(const core::vector3df& scale) override;
    // The point rotations turn about from now on, instead of the centre.
    void setRotationPivot(const core::vector3df& pivot);

    u32 getMaterialCount() const override { return Mesh.getMeshBufferCount(); }
    video::SMaterial& getMaterial(u32 i) override;
    // In the node's own space, the grid's: the node's transformation places
    // it where the render buffer's vertices are.
    const core::aabbox3df& getBoundingBox() const override { return GridBox; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_TERRAIN; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // A copy loaded again from the same height-map file, added to the new
    // parent or else to this node's parent, which then holds it; with
    // neither, the caller holds the copy's one reference.
    ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);
    // An unattached copy the caller holds, as every node's clone.
    ISceneNode* clone() override;

    // Level of detail and drawing
    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    void preRenderLODCalculations();
    void preRenderIndicesCalculations();
    u32 getIndexCount() const override { return IndicesToRender; }
    const core::aabbox3df& getBoundingBox(s32 patchX, s32 patchZ) const override;
    void setLODOfPatch(s32 patchX, s32 patchZ, s32 LOD) override;
    s32 getCurrentLODOfPatches(core::array<s32>& LODs) const override;
    void setCurrentLODOfPatches(s32 LOD);
    // Patch i takes LODs[i]; patches past the array's end keep their level.
    void setCurrentLODOfPatches(const core::array<s32>& LODs);
    s32 getIndicesForPatch(core::array<u32>& indices, s32 patchX, s32 patchZ, s32 LOD) override;
    void getMeshBufferForLOD(IDynamicMeshBuffer& mb, s32 LOD) const override;
    bool overrideLODDistance(s32 LOD, f64 newDistance) override;
    void setCameraMovementDelta(f32 delta) override { CameraMovementDelta = delta; }
    void setCameraRotationDelta(f32 delta) override { CameraRotationDelta = delta; }
    // The terrain never rebuilds a triangle selector by itself.
    void setDynamicSelectorUpdate(bool) override {}

    // The squared camera distance at which each level begins.
    const core::array<f64>& getLODDistanceThresholds() const { return TerrainData.LODDistanceThreshold; }
    s32 getSize() const { return TerrainData.Size; }
    s32 getPatchCount() const { return TerrainData.PatchCount; }
    s32 getMaxLOD() const { return TerrainData.MaxLOD; }

protected:
    struct STerrainPatch
    {
        s32 CurrentLOD = -1;
        core::aabbox3df BoundingBox{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};
        core::vector3df Center{0.0f, 0.0f, 0.0f};
        STerrainPatch* Top = nullptr;
        STerrainPatch* Bottom = nullptr;
        STerrainPatch* Right = nullptr;
        STerrainPatch* Left = nullptr;
    };

    struct STerrainData
    {
        STerrainData(s32 patchSize, s32 maxLOD, const core::vector3df& position, const core::quaternion& rotation,
                     const core::vector3df& scale);

        s32 Size = 0;
        core::vector3df Position;
        core::quaternion Rotation;
        core::vector3df RotationPivot{0.0f, 0.0f, 0.0f};
        core::vector3df Scale;
        core::vector3df Center{0.0f, 0.0f, 0.0f};
        s32 PatchSize;
        s32 CalcPatchSize;
        s32 PatchCount = 0;
        s32 MaxLOD;
        core::aabbox3df BoundingBox;
        core::array<f64> LODDistanceThreshold;
        std::vector<STerrainPatch> Patches;
    };

    // The grid (mesh buffer 0), or null before a successful load.
    IDynamicMeshBuffer* grid() const;
    // Shared steps of both loaders once the heights are read.
    void buildTerrain(const std::vector<f32>& heights, video::SColor vertexColor, s32 smoothFactor);
    void clearMesh();
    void clampMaxLODToPatchSize();
    // Re-places the render buffer's vertices and redoes what depends on them.
    void applyTransformation();
    // The base transformation, made to place grid points as the vertices are.
    void placeNode();

    void calculateDistanceThresholds();
    void createPatches();
    void calculatePatchData();
    // Patch index of (x, z), or -1 off the grid.
    s32 patchIndex(s32 patchX, s32 patchZ) const;
    // The distance between drawn vertices at a level, capped at the patch.
    s32 lodStep(s32 LOD) const;
    // Appends the quads of one patch at a step; returns the number written.
    template <class Sink>
    void writePatchIndices(s32 patchColumn, s32 patchRow, s32 index, s32 step, Sink&& sink) const;
    // The grid vertex of a patch's local vertex after stitching to coarser neighbours.
    u32 getIndex(s32 patchColumn, s32 patchRow, s32 index, u32 vx, u32 vz) const;

    STerrainData TerrainData;
    // The pivot the vertices were last placed with: the stored one moves to
    // each new centre before the next placement.
    core::vector3df PlacedPivot{0.0f, 0.0f, 0.0f};
    // The grid's box over the vertices the patches cover.
    core::aabbox3df GridBox{99999.9f, 99999.9f, 99999.9f, -99999.9f, -99999.9f, -99999.9f};
    SMesh Mesh;
    CDynamicMeshBuffer* RenderBuffer;
    u32 IndicesToRender = 0;
    bool OverrideDistanceThreshold = false;
    bool UseDefaultRotationPivot = true;
    bool ForceRecalculation = false;
    core::vector3df OldCameraPosition{-99999.9f, -99999.9f, -99999.9f};
    core::vector3df OldCameraRotation{-99999.9f, -99999.9f, -99999.9f};
    f32 OldCameraFOV = 0.0f;
    f32 CameraMovementDelta = 10.0f;
    f32 CameraRotationDelta = 1.0f;
    f32 CameraFOVDelta = 0.1f;
    f32 TCoordScale1 = 1.0f;
    f32 TCoordScale2 = 1.0f;
    core::stringc HeightmapFile;
    io::IFileSystem* FileSystem;
};

} // namespace scene
} // namespace vuz
