/*
 * Stands in for a terrain with data that can be predicted from a vertex's row and column. The
 * constructor fills the render buffer row by row, then builds each patch's box from those vertices
 * and the whole box from the patch boxes. Levels start at 0 and change only when a caller sets
 * them; getIndicesForPatch reads them at the time of the call. Boxes and levels are both stored at
 * patchX * PatchCount + patchZ, so the two lists must be filled in the same order.
 */
#pragma once

// A small terrain for tests of what reads terrains: placed vertices in a
// render buffer, patch boxes, patch levels and per-patch index lists, with
// no height map, drawing or level choice of its own.

#include "scene/meshes/CDynamicMeshBuffer.h"
#include "scene/terrain/ITerrainSceneNode.h"

#include <initializer_list>

namespace test {

class GridTerrain : public vuz::scene::ITerrainSceneNode
{
public:
    // patchesPerSide² patches of patchSize vertices a side; vertex (row x,
    // column z) sits at offset + (x, height(x, z), z).
    GridTerrain(vuz::s32 patchesPerSide, vuz::s32 patchSize, const vuz::core::vector3df& offset,
                vuz::s32 maxLOD = 4)
        : ITerrainSceneNode(-1, vuz::core::vector3df(0, 0, 0), vuz::core::quaternion(),
                            vuz::core::vector3df(1, 1, 1)),
          PatchCount(patchesPerSide), PatchSize(patchSize), CalcPatchSize(patchSize - 1),
          Size(patchesPerSide * (patchSize - 1) + 1), MaxLOD(maxLOD),
          RenderBuffer(new vuz::scene::CDynamicMeshBuffer(vuz::video::EVT_2TCOORDS, vuz::video::EIT_16BIT))
    {
        // Rows on the outside and columns within give vertex (x, z) the position x * Size + z,
        // which vertex() relies on.
        for (vuz::s32 x = 0; x < Size; ++x)
            for (vuz::s32 z = 0; z < Size; ++z)
                RenderBuffer->getVertexBuffer().push_back(vuz::video::S3DVertex2TCoords(
                    offset + vuz::core::vector3df(static_cast<vuz::f32>(x), height(x, z), static_cast<vuz::f32>(z)),
                    vuz::core::vector3df(0, 1, 0), vuz::video::SColor(255, 255, 255, 255),
                    vuz::core::vector2df(0, 0), vuz::core::vector2df(0, 0)));

        // Starting from a real vertex keeps the box from taking in the origin when the offset puts
        // the terrain elsewhere.
        Box.reset(*RenderBuffer->getPosition(0));
        PatchBoxes.set_used(static_cast<vuz::u32>(PatchCount * PatchCount));
        for (vuz::s32 x = 0; x < PatchCount; ++x) {
            for (vuz::s32 z = 0; z < PatchCount; ++z) {
                vuz::core::aabbox3df& box = PatchBoxes[static_cast<vuz::u32>(x * PatchCount + z)];
                box.reset(*RenderBuffer->getPosition(vertex(CalcPatchSize * x, CalcPatchSize * z)));
                // Both ends are included, because the border vertices belong to the boxes of both
                // neighbouring patches.
                for (vuz::s32 r = CalcPatchSize * x; r <= CalcPatchSize * (x + 1); ++r)
                    for (vuz::s32 c = CalcPatchSize * z; c <= CalcPatchSize * (z + 1); ++c)
                        box.addInternalPoint(*RenderBuffer->getPosition(vertex(r, c)));
                Box.addInternalBox(box);
                Levels.push_back(0);
            }
        }
        Center = Box.getCenter();
    }

    ~GridTerrain() override { RenderBuffer->drop(); }

    // Whole-number bumps from 0 to 4, so that an 8-bit height map holds them too.
    static vuz::u8 height(vuz::s32 x, vuz::s32 z) { return static_cast<vuz::u8>((x * 7 + z * 3) % 5); }

    vuz::u32 vertex(vuz::s32 row, vuz::s32 column) const { return static_cast<vuz::u32>(row * Size + column); }

    void render(void*) override {}
    const vuz::core::aabbox3df& getBoundingBox() const override { return Box; }
    // The patch numbers are not checked here, unlike in getIndicesForPatch, so they must lie in
    // 0..PatchCount - 1.
    const vuz::core::aabbox3df& getBoundingBox(vuz::s32 patchX, vuz::s32 patchZ) const override
    {
        return PatchBoxes[static_cast<vuz::u32>(patchX * PatchCount + patchZ)];
    }

    vuz::scene::IDynamicMeshBuffer* getRenderBuffer() override { return RenderBuffer; }

    // Two triangles per quad of the patch's rows and columns at a step of
    // 2^LOD, as the terrain's index pass writes them; no stitching.
    vuz::s32 getIndicesForPatch(vuz::core::array<vuz::u32>& indices, vuz::s32 patchX, vuz::s32 patchZ,
                                vuz::s32 LOD) override
    {
        // A level of -1 is allowed and means the patch's current one. The answer -1 marks a
        // request out of range, while -2 below marks a patch whose stored level is negative and so
        // has no indices.
        if (patchX < 0 || patchX >= PatchCount || patchZ < 0 || patchZ >= PatchCount || LOD < -1 ||
            LOD > MaxLOD - 1)
            return -1;
        const vuz::s32 level = LOD == -1 ? Levels[static_cast<vuz::u32>(patchX * PatchCount + patchZ)] : LOD;
        if (level < 0)
            return -2;
        // Makes room for more than the finest level needs and does not shrink it afterwards, so
        // callers must go by the returned count. With 5 vertices a side there are 150 slots; level
        // 0 fills 4 * 4 * 6 = 96 of them and level 1 fills 24.
        indices.set_used(static_cast<vuz::u32>(PatchSize * PatchSize * 6));
        const vuz::s32 step = 1 << level;
        vuz::u32 n = 0;
        for (vuz::s32 vz = 0; vz < CalcPatchSize; vz += step) {
            for (vuz::s32 vx = 0; vx < CalcPatchSize; vx += step) {
                const vuz::u32 i11 = patchVertex(patchX, patchZ, vx, vz);
                const vuz::u32 i21 = patchVertex(patchX, patchZ, vx + step, vz);
                const vuz::u32 i12 = patchVertex(patchX, patchZ, vx, vz + step);
                const vuz::u32 i22 = patchVertex(patchX, patchZ, vx + step, vz + step);
                // The two triangles share the diagonal from i11 to i22 and wind the same way.
                for (vuz::u32 i : {i12, i11, i22, i22, i11, i21})
                    indices[n++] = i;
            }
        }
        return static_cast<vuz::s32>(n);
    }

    vuz::s32 getCurrentLODOfPatches(vuz::core::array<vuz::s32>& LODs) const override
    {
        LODs = Levels;
        return static_cast<vuz::s32>(Levels.size());
    }
    // The level is stored unchecked. A negative one switches the patch off for requests that ask
    // for the current level.
    void setLODOfPatch(vuz::s32 patchX, vuz::s32 patchZ, vuz::s32 LOD) override
    {
        Levels[static_cast<vuz::u32>(patchX * PatchCount + patchZ)] = LOD;
    }
    const vuz::core::vector3df& getTerrainCenter() const override { return Center; }

    // Not asked of a terrain by the code under test: neutral answers.
    vuz::u32 getIndexCount() const override { return 0; }
    vuz::scene::IMesh* getMesh() override { return nullptr; }
    void getMeshBufferForLOD(vuz::scene::IDynamicMeshBuffer&, vuz::s32) const override {}
    vuz::f32 getHeight(vuz::f32, vuz::f32) const override { return 0; }
    void setCameraMovementDelta(vuz::f32) override {}
    void setCameraRotationDelta(vuz::f32) override {}
    void setDynamicSelectorUpdate(bool) override {}
    bool overrideLODDistance(vuz::s32, vuz::f64) override { return false; }
    void scaleTexture(vuz::f32, vuz::f32) override {}
    bool loadHeightMap(vuz::io::IReadFile*, vuz::video::SColor, vuz::s32) override { return false; }
    bool loadHeightMapRAW(vuz::io::IReadFile*, vuz::s32, vuz::video::SColor, vuz::s32) override { return false; }

    // Neighbouring patches share a row of vertices, so 2 patches of 5 a side give a CalcPatchSize
    // of 4 and a Size of 2 * 4 + 1 = 9.
    const vuz::s32 PatchCount;
    const vuz::s32 PatchSize;
    const vuz::s32 CalcPatchSize;
    const vuz::s32 Size;
    const vuz::s32 MaxLOD;

private:
    // Patch columns run along the grid's columns (z), local vx with them.
    vuz::u32 patchVertex(vuz::s32 patchX, vuz::s32 patchZ, vuz::s32 vx, vuz::s32 vz) const
    {
        // A coarse step can reach past the patch: at level 3 the step is 8, and in a patch of 4
        // quads a side the far corner is pulled back from 8 to 4. One quad then covers the whole
        // patch, and no index strays into the next one.
        const vuz::s32 cx = vx > CalcPatchSize ? CalcPatchSize : vx;
        const vuz::s32 cz = vz > CalcPatchSize ? CalcPatchSize : vz;
        // With Size 9 and CalcPatchSize 4, patch (1, 0) at vx 1, vz 2 is row 6, column 1, which is
        // vertex 6 * 9 + 1 = 55.
        return vertex(CalcPatchSize * patchX + cz, CalcPatchSize * patchZ + cx);
    }

    // Created by the constructor and dropped in the destructor; getRenderBuffer lends it out
    // without adding a reference.
    vuz::scene::CDynamicMeshBuffer* RenderBuffer;
    vuz::core::aabbox3df Box;
    vuz::core::array<vuz::core::aabbox3df> PatchBoxes;
    vuz::core::array<vuz::s32> Levels;
    vuz::core::vector3df Center;
};

} // namespace test
