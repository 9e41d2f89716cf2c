#pragma once

#include "scene/nodes/IMeshSceneNode.h"

namespace vuz {

namespace scene {

class ISceneManager;

// A sphere of the given radius; the mesh comes from the geometry creator.
// It does not join the parent it is given: the scene manager adds it.
class CSphereSceneNode : public IMeshSceneNode
{
public:
    // The rotation is Euler angles in radians; parent and manager are unused.
    CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent, ISceneManager* manager, s32 id,
                     const core::vector3df& position, const core::vector3df& rotation, const core::vector3df& scale);
    ~CSphereSceneNode() override;

    // "Radius", "PolyCountX" and "PolyCountY", after the base keys.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // "PolyCount" stands for both counts when "PolyCountX" and "PolyCountY"
    // are both 0. The mesh is rebuilt only for a new radius or count.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Registers with user data 1: render draws only when it gets it back.
    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override;
    // The first buffer's material; any other index gets the base's default.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_SPHERE; }

    // The sphere keeps its own mesh and materials.
    void setMesh(IMesh*) override {}
    IMesh* getMesh() override { return Mesh; }
    void setReadOnlyMaterials(bool) override {}
    bool isReadOnlyMaterials() const override { return false; }

    // A copy without a parent, whose one reference is the caller's, so that
    // a copied tree keeps its spheres.
    ISceneNode* clone() override { return clone(nullptr, nullptr); }
    // The same; null arguments stand for this node's parent and manager,
    // which the copy does not use.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

    f32 getRadius() const { return Radius; }
    u32 getPolyCountX() const { return PolyCountX; }
    u32 getPolyCountY() const { return PolyCountY; }

    static constexpr f32 MIN_RADIUS = 0.0001f;
    // Radii closer than this keep the mesh.
    static constexpr f32 RADIUS_TOLERANCE = 0.000001f;

private:
    IMesh* Mesh;
    // Without a mesh.
    core::aabbox3df Box;
    f32 Radius;
    u32 PolyCountX;
    u32 PolyCountY;
};

} // namespace scene
} // namespace vuz
