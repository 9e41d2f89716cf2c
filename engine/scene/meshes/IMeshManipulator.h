#pragma once

#include "core/IReferenceCounted.h"
#include "core/SColor.h"
#include "core/matrix4.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "scene/meshes/IAnimatedMesh.h"

namespace vuz {
namespace scene {

class IMesh;
class IMeshBuffer;
class SAnimatedMesh;
class SMesh;

// Operations on meshes: some change a mesh in place, the create* ones build a
// new mesh that the caller owns (one reference). The driver makes one and
// lends it out. Nothing here raises a buffer's change ids: a caller whose
// buffers live in hardware buffers calls setDirty itself.
class IMeshManipulator : public virtual IReferenceCounted
{
public:
    // Reverses the winding of every triangle.
    virtual void flipSurfaces(IMesh* mesh) const = 0;

    // The alpha byte of every vertex colour becomes the low byte of alpha.
    virtual void setVertexColorAlpha(IMesh* mesh, s32 alpha) const = 0;
    virtual void setVertexColors(IMesh* mesh, video::SColor color) const = 0;

    // Flat normals (each triangle's own), or smooth ones summed over the
    // triangles at a vertex, optionally weighted by the corner's angle.
    virtual void recalculateNormals(IMesh* mesh, bool smooth, bool angleWeighted) const = 0;
    virtual void recalculateNormals(IMeshBuffer* buffer, bool smooth, bool angleWeighted) const = 0;

    // Positions multiplied component by component; boxes recomputed.
    virtual void scale(IMesh* mesh, const core::vector3df& factor) const = 0;
    virtual void scale(IMeshBuffer* buffer, const core::vector3df& factor) const = 0;
    void scaleMesh(IMesh* mesh, const core::vector3df& factor) const { scale(mesh, factor); }

    // Level 1 scales the first texture coordinates, any other level the second.
    virtual void scaleTCoords(IMesh* mesh, const core::vector2df& factor, u32 level) const = 0;
    virtual void scaleTCoords(IMeshBuffer* buffer, const core::vector2df& factor, u32 level) const = 0;

    // Positions and (renormalised) normals through the matrix; boxes recomputed.
    virtual void transform(IMesh* mesh, const core::matrix4& m) const = 0;
    virtual void transform(IMeshBuffer* buffer, const core::matrix4& m) const = 0;
    void transformMesh(IMesh* mesh, const core::matrix4& m) const { transform(mesh, m); }

    virtual SMesh* createMeshCopy(IMesh* mesh) const = 0;

    // First texture coordinates projected onto the axis plane each triangle
    // faces most, times resolution.
    virtual void makePlanarTextureMapping(IMesh* mesh, f32 resolution) const = 0;

    virtual SMesh* createMeshWithTangents(IMesh* mesh, bool recalculateNormals, bool smooth,
                                          bool angleWeighted) const = 0;
    virtual SMesh* createMeshWith2TCoords(IMesh* mesh) const = 0;
    // One vertex for every triangle corner.
    virtual SMesh* createMeshUniquePrimitives(IMesh* mesh) const = 0;
    // Equal vertices merged; tolerance applies to positions, normals, tangents
    // and binormals.
    virtual SMesh* createMeshWelded(IMesh* mesh, f32 tolerance) const = 0;

    virtual u32 getPolyCount(IMesh* mesh) const = 0;
    virtual u32 getPolyCount(IAnimatedMesh* mesh) const = 0;

    // The mesh, grabbed, as frame 0 of a new animated mesh.
    virtual SAnimatedMesh* createAnimatedMesh(IMesh* mesh, E_ANIMATED_MESH_TYPE type) const = 0;

    ~IMeshManipulator() override {}
};

} // namespace scene
} // namespace vuz
