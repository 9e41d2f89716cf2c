/*
 * Assembles skinned meshes by hand for tests. The functions add vertices, weights and keys through
 * the mesh's own create calls and fill in the new records, so a test describes its mesh in a few
 * lines before it finalizes it. MeshHolder owns the mesh meanwhile and releases it when the test
 * leaves its scope. Buffer and vertex numbers are stored unchecked, which lets a test name
 * vertices that do not exist.
 */
#pragma once

// Small pieces for building skinned meshes in tests.

#include "scene/skinned/CSkinnedMesh.h"

#include <initializer_list>

namespace test {

// A buffer of standard vertices at the given positions, normals +Z, no indices.
inline vuz::scene::SSkinMeshBuffer* addPoints(vuz::scene::CSkinnedMesh* mesh,
                                              std::initializer_list<vuz::core::vector3df> positions)
{
    vuz::scene::SSkinMeshBuffer* buffer = mesh->createBuffer();
    for (const vuz::core::vector3df& p : positions)
        buffer->VerticesStandard.push_back(vuz::video::S3DVertex(p, vuz::core::vector3df(0.0f, 0.0f, 1.0f),
                                                                 vuz::video::SColor(255, 255, 255, 255),
                                                                 vuz::core::vector2df(0.0f, 0.0f)));
    return buffer;
}

// The joint must not be null: createWeight answers null for that, and the result is written
// through at once. Strengths on a vertex need not add up to one.
inline vuz::scene::SVertexWeight* addWeight(vuz::scene::CSkinnedMesh* mesh, vuz::scene::ISkinnedMesh::SJoint* joint,
                                     vuz::u16 buffer, vuz::u32 vertex, vuz::f32 strength)
{
    vuz::scene::SVertexWeight* weight = mesh->createWeight(joint);
    weight->BufferIndex = buffer;
    weight->VertexIndex = vertex;
    weight->Strength = strength;
    return weight;
}

inline void addPositionKey(vuz::scene::CSkinnedMesh* mesh, vuz::scene::ISkinnedMesh::SJoint* joint,
                           vuz::f32 frame, const vuz::core::vector3df& position)
{
    vuz::scene::ISkinnedMesh::SPositionKey* key = mesh->createPositionKey(joint);
    key->Frame = frame;
    key->Position = position;
}

inline void addRotationKey(vuz::scene::CSkinnedMesh* mesh, vuz::scene::ISkinnedMesh::SJoint* joint,
                           vuz::f32 frame, const vuz::core::quaternion& rotation)
{
    vuz::scene::ISkinnedMesh::SRotationKey* key = mesh->createRotationKey(joint);
    key->Frame = frame;
    key->Rotation = rotation;
}

inline vuz::core::quaternion turnAboutZ(vuz::f32 radians)
{
    vuz::core::quaternion q;
    q.fromAngleAxis(radians, vuz::core::vector3df(0.0f, 0.0f, 1.0f));
    return q;
}

// Drops the mesh at the end of the scope.
class MeshHolder
{
public:
    // Takes over the caller's reference without grabbing another. The default argument runs anew
    // for each holder, so two holders never share a default mesh.
    explicit MeshHolder(vuz::scene::CSkinnedMesh* mesh = new vuz::scene::CSkinnedMesh()) : Mesh(mesh) {}
    ~MeshHolder() { Mesh->drop(); }
    // A copy would drop the same single reference a second time.
    MeshHolder(const MeshHolder&) = delete;
    MeshHolder& operator=(const MeshHolder&) = delete;
    vuz::scene::CSkinnedMesh* operator->() const { return Mesh; }
    vuz::scene::CSkinnedMesh* get() const { return Mesh; }

private:
    vuz::scene::CSkinnedMesh* Mesh;
};

} // namespace test
