#pragma once

#include "scene/nodes/IMeshSceneNode.h"

namespace vuz {

namespace scene {

class SMesh;

// A cube of the given edge size around its origin: one buffer of 12 vertices
// and 36 indices, drawn in the automatic pass with the buffer's material.
class CCubeSceneNode : public IMeshSceneNode
{
public:
    // The rotation is Euler angles in radians.
    CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::vector3df& rotation,
                   const core::vector3df& scale);
    ~CCubeSceneNode() override;

    // "Size", after the base keys.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // "Size" rebuilds the cube; sizes below MIN_SIZE count as MIN_SIZE.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override;
    // The one buffer's material, whatever i is.
    video::SMaterial& getMaterial(u32 i) override;
    u32 getMaterialCount() const override { return 1; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_CUBE; }
    // Without a parent; the caller holds the one reference.
    ISceneNode* clone() override;

    // The cube keeps its own mesh and materials.
    void setMesh(IMesh*) override {}
    IMesh* getMesh() override;
    void setReadOnlyMaterials(bool) override {}
    bool isReadOnlyMaterials() const override { return false; }

    f32 getSize() const { return Size; }

    static constexpr f32 MIN_SIZE = 0.0001f;

private:
    // Rebuilds the vertices and the box for Size; the indices stay.
    void setSize();

    // Held by reference count, so that a holder of getMesh() keeps it alive.
    SMesh* Mesh;
    f32 Size;
};

} // namespace scene
} // namespace vuz
