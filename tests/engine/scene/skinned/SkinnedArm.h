#pragma once

// The arm: a quad two units long along +X, from the root joint at the origin
// to its far edge, with an "arm" joint at (1, 0, 0) holding the two far
// vertices. The arm's rotation keys turn it from 0 at frame 0 to a quarter
// turn about +Z at frame 10, so getMesh(0) shows the quad straight and
// getMesh(10) bent upwards at its middle.

#include "scene/skinned/CSkinnedMesh.h"

namespace test {

struct SkinnedArm
{
    static constexpr vuz::u32 NEAR_BOTTOM = 0;
    static constexpr vuz::u32 FAR_BOTTOM = 1;
    static constexpr vuz::u32 FAR_TOP = 2;
    static constexpr vuz::u32 NEAR_TOP = 3;
    static constexpr vuz::u32 ROOT = 0;
    static constexpr vuz::u32 ARM = 1;
    static constexpr vuz::s32 LAST_FRAME = 10;

    // Finalised, with one reference for the caller.
    static vuz::scene::CSkinnedMesh* create()
    {
        using namespace vuz;
        using namespace vuz::scene;
        CSkinnedMesh* mesh = new CSkinnedMesh();

        SSkinMeshBuffer* quad = mesh->createBuffer();
        const video::SColor white(255, 255, 255, 255);
        const core::vector3df normal(0.0f, 0.0f, 1.0f);
        const f32 corners[4][2] = {{0.0f, -0.5f}, {2.0f, -0.5f}, {2.0f, 0.5f}, {0.0f, 0.5f}};
        for (const auto& c : corners)
            quad->VerticesStandard.push_back(video::S3DVertex(core::vector3df(c[0], c[1], 0.0f), normal, white,
                                                              core::vector2df(c[0] / 2.0f, 0.5f - c[1])));
        for (u16 index : {0, 1, 2, 0, 2, 3})
            quad->Indices.push_back(index);
        quad->Material.setFlag(video::EMF_LIGHTING, false);

        ISkinnedMesh::SJoint* root = mesh->createJoint();
        root->Name = "root";
        ISkinnedMesh::SJoint* arm = mesh->createJoint(root);
        arm->Name = "arm";
        arm->LocalMatrix.setTranslation(core::vector3df(1.0f, 0.0f, 0.0f));
        for (u32 vertex : {FAR_BOTTOM, FAR_TOP}) {
            SVertexWeight* weight = mesh->createWeight(arm);
            weight->VertexIndex = vertex;
            weight->Strength = 1.0f;
        }
        mesh->createPositionKey(arm)->Position.set(1.0f, 0.0f, 0.0f);
        // Straight at frame 0: a new key is frame 0 without rotation.
        mesh->createRotationKey(arm);
        ISkinnedMesh::SRotationKey* bent = mesh->createRotationKey(arm);
        bent->Frame = static_cast<f32>(LAST_FRAME);
        bent->Rotation.fromAngleAxis(core::PI / 2.0f, core::vector3df(0.0f, 0.0f, 1.0f));

        mesh->finalize();
        return mesh;
    }
};

} // namespace test
