#pragma once

#include "scene/meshes/IMeshManipulator.h"

namespace vuz {
namespace scene {

// The engine's mesh manipulator. Keeps no state: every operation is const.
// Its code is built into the video library, whose driver constructs it (see
// engine/scene/MeshCoreSources.cmake).
//
// Buffers are read through IMeshBuffer. A triangle naming a vertex its buffer
// lacks is left out of the in-place operations. The conversions and welding
// look vertices up by index: they give no counterpart (and log why) to a
// buffer with such an index, or one whose result would hold more vertices
// than 16-bit indices name.
class CMeshManipulator : public IMeshManipulator
{
public:
    void flipSurfaces(IMesh* mesh) const override;
    void setVertexColorAlpha(IMesh* mesh, s32 alpha) const override;
    void setVertexColors(IMesh* mesh, video::SColor color) const override;

    void recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const override;
    void recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const override;

    void scale(IMesh* mesh, const core::vector3df& factor) const override;
    void scale(IMeshBuffer* buffer, const core::vector3df& factor) const override;

    void scaleTCoords(IMesh* mesh, const core::vector2df& factor, u32 level) const override;
    void scaleTCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 level) const override;

    void transform(IMesh* mesh, const core::matrix4& m) const override;
    void transform(IMeshBuffer* buffer, const core::matrix4& m) const override;

    void makePlanarTextureMapping(IMesh* mesh, f32 resolution) const override;

    u32 getPolyCount(IMesh* mesh) const override;
    u32 getPolyCount(IAnimatedMesh* mesh) const override;

    SMesh* createMeshCopy(IMesh* mesh) const override;
    SMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                  bool angleWeighted) const override;
    SMesh* createMeshWith2TCoords(IMesh* mesh) const override;
    SMesh* createMeshUniquePrimitives(IMesh* mesh) const override;
    SMesh* createMeshWelded(IMesh* mesh, f32 tolerance) const override;
    SAnimatedMesh* createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const override;

    // The unit normal of the triangle P, Q, R and the tangent and binormal at
    // P from the texture coordinates of the three corners.
    static void calculateTangents(core::vector3df& normal, core::vector3df& tangent, core::vector3df& binormal,
                                  const core::vector3df& vt1, const core::vector3df& vt2, const core::vector3df& vt3,
                                  const core::vector2df& tc1, const core::vector2df& tc2,
                                  const core::vector2df& tc3);
};

} // namespace scene
} // namespace vuz
